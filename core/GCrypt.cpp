/*
 * Wraps OpenSSL's AES-256-CBC and RSA for strings, with cipher text carried as Base64. Encrypting
 * runs the cipher and then Base64Encode; decrypting goes through Base64Decode first. The OpenSSL
 * objects sit in smart pointers, so early returns and exceptions free them too. Failures surface
 * as GCryptError, except that Base64Decode and TryAES_decrypt return no value for malformed input.
 */
#include "core/GCrypt.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>

namespace lumo {
namespace {

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;
using PKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using PKeyCtx = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// Serves both directions. A key of the wrong length throws, so that also escapes from
// TryAES_decrypt, while a failing cipher call gives nullopt.
std::optional<std::string> AesRun(bool encrypt, std::string_view input, const std::string& key) {
    if (key.size() != 32) throw GCryptError("AES key must be 32 bytes, got " + std::to_string(key.size()));
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    const unsigned char iv[16] = {};
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, Bytes(key), iv, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Leaves room for one more block than the input, because padding adds 1 to 16 bytes: 16 bytes
    // of plain text become 32, and 5 become 16.
    std::string out(input.size() + 16, '\0');
    int len = 0, tail = 0;
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), outBytes, &len, Bytes(input), static_cast<int>(input.size())) != 1)
        return std::nullopt;
    // Writes the last block behind the len bytes already there. When decrypting, this step checks
    // and strips the padding, and fails if the padding is malformed.
    if (EVP_CipherFinal_ex(ctx.get(), outBytes + len, &tail) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(len + tail));
    return out;
}

// Returns a null key when the PEM text can't be read, which the callers must test. The public form
// expected is a "PUBLIC KEY" block, not "RSA PUBLIC KEY".
PKey ReadKey(const std::string& pem, bool isPrivate) {
    Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
    if (!bio) return PKey(nullptr, EVP_PKEY_free);
    EVP_PKEY* key = isPrivate ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr)
                              : PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr);
    return PKey(key, EVP_PKEY_free);
}

}  // namespace

std::string GCrypt::Base64Encode(std::string_view bytes) {
    if (bytes.empty()) return {};
    // Every 3 bytes started take 4 characters, and EVP_EncodeBlock also writes a terminating zero,
    // hence the extra byte. For 16 bytes that is 25, cut to 24 afterwards.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), Bytes(bytes), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<std::string> GCrypt::Base64Decode(std::string_view text) {
    if (text.empty()) return std::string();
    if (text.size() % 4 != 0) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        // An equals sign may stand last, or second to last if another follows: "QQ==" passes and
        // "Q=Q=" does not. Blanks and line breaks are rejected as well.
        bool pad = c == '=' && i + 2 >= text.size() && (i + 1 == text.size() || text[i + 1] == '=');
        if (!alpha && !pad) return std::nullopt;
    }
    std::string out(3 * text.size() / 4, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()), Bytes(text), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock keeps the bytes that stand for the padding; drop them.
    size_t pad = 0;
    if (text.back() == '=') ++pad;
    if (text.size() >= 2 && text[text.size() - 2] == '=') ++pad;
    // "QQ==" decodes to 3 bytes, of which 2 stand for padding, leaving 1.
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

std::string GCrypt::AES_encrypt(const std::string& input, const std::string& key) {
    // Empty text stays empty in both directions, and the key is not checked then.
    if (input.empty()) return input;
    auto cipher = AesRun(true, input, key);
    if (!cipher) throw GCryptError("AES encryption failed");
    return Base64Encode(*cipher);
}

std::optional<std::string> GCrypt::TryAES_decrypt(const std::string& input, const std::string& key) {
    if (input.empty()) return input;
    auto cipher = Base64Decode(input);
    // CBC cipher text comes in whole 16-byte blocks, so any other length is refused before the key
    // is looked at.
    if (!cipher || cipher->empty() || cipher->size() % 16 != 0) return std::nullopt;
    return AesRun(false, *cipher, key);
}

std::string GCrypt::AES_decrypt(const std::string& input, const std::string& key) {
    auto plain = TryAES_decrypt(input, key);
    if (!plain) throw GCryptError("AES decryption failed");
    return *plain;
}

std::string GCrypt::RSA_encrypt(const std::string& input, const std::string& publicKeyPem) {
    PKey key = ReadKey(publicKeyPem, false);
    if (!key) throw GCryptError("RSA: not a public key");
    PKeyCtx ctx(EVP_PKEY_CTX_new(key.get(), nullptr), EVP_PKEY_CTX_free);
    size_t len = 0;
    // With no output buffer, this call just reports the size needed, which for RSA is the key's
    // size: 256 bytes for a 2048-bit key. The padding takes at least 11 of them, so such a key
    // holds up to 245 bytes of text.
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1 ||
        EVP_PKEY_encrypt(ctx.get(), nullptr, &len, Bytes(input), input.size()) != 1)
        throw GCryptError("RSA encryption failed");
    std::string out(len, '\0');
    if (EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len, Bytes(input), input.size()) != 1)
        throw GCryptError("RSA encryption failed (text too long for the key?)");
    out.resize(len);
    return Base64Encode(out);
}

std::string GCrypt::RSA_decrypt(const std::string& input, const std::string& privateKeyPem) {
    PKey key = ReadKey(privateKeyPem, true);
    if (!key) throw GCryptError("RSA: not a private key");
    auto cipher = Base64Decode(input);
    if (!cipher || cipher->empty()) throw GCryptError("RSA: cipher text is not Base64");
    PKeyCtx ctx(EVP_PKEY_CTX_new(key.get(), nullptr), EVP_PKEY_CTX_free);
    size_t len = 0;
    if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1 ||
        EVP_PKEY_decrypt(ctx.get(), nullptr, &len, Bytes(*cipher), cipher->size()) != 1)
        throw GCryptError("RSA decryption failed");
    // The first call gave an upper bound; the second sets len to the real length of the plain
    // text, so the string must be cut to it.
    std::string out(len, '\0');
    if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len, Bytes(*cipher),
                         cipher->size()) != 1)
        throw GCryptError("RSA decryption failed");
    out.resize(len);
    return out;
}

}  // namespace lumo
