#pragma once
// Text encryption: AES-256-CBC with PKCS#7 padding and a zero IV, as Base64
// (standard alphabet, "=" padding, no line breaks); and RSA PKCS#1 v1.5.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

class GCryptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GCrypt {
public:
    // The empty text is returned unchanged. The key's UTF-8 bytes must be 32
    // bytes long.
    static std::string AES_encrypt(const std::string& input, const std::string& key);
    // Throws GCryptError when the input is no Base64 text or does not decrypt
    // (bad padding, e.g. written under another key).
    static std::string AES_decrypt(const std::string& input, const std::string& key);
    // As AES_decrypt, but nothing instead of an error.
    static std::optional<std::string> TryAES_decrypt(const std::string& input, const std::string& key);

    // RSA PKCS#1 v1.5 on text: the public key and the private key in PEM
    // form; the cipher text is Base64. Throws GCryptError on a bad key or text.
    static std::string RSA_encrypt(const std::string& input, const std::string& publicKeyPem);
    static std::string RSA_decrypt(const std::string& input, const std::string& privateKeyPem);

    static std::string Base64Encode(std::string_view bytes);
    static std::optional<std::string> Base64Decode(std::string_view text);
};

}  // namespace lumo
