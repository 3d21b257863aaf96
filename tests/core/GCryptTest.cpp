/*
 * Checks text encryption with AES and RSA and the Base64 form that carries the cipher bytes. The
 * AES tests compare with fixed cipher texts first and then cover round trips, lengths and rejected
 * input. The RSA tests share one key pair, made once for the suite and passed on as PEM text. Bad
 * input shows as a GCryptError from the throwing calls and as a result that tests false from
 * TryAES_decrypt and Base64Decode.
 */
#include "core/GCrypt.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include "core/GCryptPlayerPrefs.h"

namespace lumo {
namespace {

// AES-256 needs 32 bytes of key, which is the length of this text. The preferences' own pass
// phrase is checked to be equal to it.
const std::string kKey = "q7Lm!x2Vz#R8tW4k^N6p*J3s@H9c&D5f";

// Reference values from the openssl command line:
//   openssl enc -aes-256-cbc -K <hex of the key> -iv 0...0 -nosalt -base64 -A
TEST(GCryptAES, MatchesReferenceCipherTexts) {
    struct Case {
        const char* plain;
        const char* cipher;
    };
    // Fixed cipher texts catch a change made to both directions at once, which a round trip would
    // still pass and which would make stored data unreadable.
    const Case cases[] = {
        {"gold", "gZ7ZrO86bTamuuzl1/+s5w=="},
        {"1500", "qC/BjrOVqay6+beZXaRciw=="},
        {"0123456789abcdef", "nKrhjssJ2pHx58oM27mr+LuDhKya7/BRry/mwAB7F+Y="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GCrypt::AES_encrypt(c.plain, kKey), c.cipher) << c.plain;
        EXPECT_EQ(GCrypt::AES_decrypt(c.cipher, kKey), c.plain) << c.plain;
    }
}

TEST(GCryptAES, DefaultPassPhraseIsTheBuildSetting) { EXPECT_EQ(GCryptPlayerPrefs::key(), kKey); }

TEST(GCryptAES, RoundTripsAnyText) {
    // The explicit length of 10 keeps the NUL byte inside the text; without it the string would
    // end at "nul".
    const std::string texts[] = {"a", "hello world", "\xEA\xB3\xA8\xEB\x93\x9C", "\xE0\xB8\x97\xE0\xB8\xAD\xE0\xB8\x87",
                                 std::string(1000, 'z'), std::string("nul\0inside", 10), "line\nbreak\r\n"};
    for (const auto& text : texts) {
        const std::string cipher = GCrypt::AES_encrypt(text, kKey);
        // The preferences rely on this, since they look entries up by their encrypted name.
        EXPECT_EQ(cipher, GCrypt::AES_encrypt(text, kKey)) << "the same text encrypts the same way";
        EXPECT_EQ(cipher.find('\n'), std::string::npos) << "no line breaks in the Base64 text";
        EXPECT_EQ(GCrypt::AES_decrypt(cipher, kKey), text);
    }
}

TEST(GCryptAES, CipherLengthFollowsPadding) {
    struct Case {
        size_t plainLength;
        size_t base64Length;
    };
    // Padding adds 1 to 16 bytes, so 15 bytes become 16 and 16 become 32. Base64 then writes 4
    // characters for every 3 bytes begun: 16 bytes give 24, 32 give 44 and 48 give 64.
    for (const Case c : {Case{1, 24}, Case{15, 24}, Case{16, 44}, Case{17, 44}, Case{32, 64}}) {
        const std::string cipher = GCrypt::AES_encrypt(std::string(c.plainLength, 'q'), kKey);
        EXPECT_EQ(cipher.size(), c.base64Length) << c.plainLength;
        if (c.base64Length == 24) {
            EXPECT_EQ(cipher.substr(22), "==");
        }
    }
}

TEST(GCryptAES, EmptyTextPassesUnchanged) {
    EXPECT_EQ(GCrypt::AES_encrypt("", kKey), "");
    EXPECT_EQ(GCrypt::AES_decrypt("", kKey), "");
}

TEST(GCryptAES, UndecryptableInputIsAnError) {
    const std::string cipher = GCrypt::AES_encrypt("gold", kKey);
    const std::string otherKey = "00000000000000000000000000000000";
    // "abc" is not a multiple of four characters, and the last entry has padding in the middle
    // because the cipher text already ends in "==".
    const std::string bad[] = {"not base64!", "abc", "Z29sZA==" /* 4 bytes, no whole block */, cipher + "AAAA"};
    for (const auto& input : bad) {
        EXPECT_FALSE(GCrypt::TryAES_decrypt(input, kKey)) << input;
        EXPECT_THROW(GCrypt::AES_decrypt(input, kKey), GCryptError) << input;
    }
    // Under another key the padding check fails (or, rarely, gives other bytes).
    auto other = GCrypt::TryAES_decrypt(cipher, otherKey);
    // Wrong bytes can end in valid padding by chance, so the test demands no more than that the
    // text does not come back.
    EXPECT_TRUE(!other || *other != "gold");
    EXPECT_THROW(GCrypt::AES_encrypt("x", "short"), GCryptError);
}

TEST(GCryptBase64, StandardAlphabetWithPadding) {
    struct Case {
        std::string bytes, text;
    };
    const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xFB\xFF", "+/8="}};
    for (const auto& c : cases) {
        EXPECT_EQ(GCrypt::Base64Encode(c.bytes), c.text);
        EXPECT_EQ(GCrypt::Base64Decode(c.text), c.bytes);
    }
    // In turn: a short group, too much padding, padding before a letter, the URL-safe alphabet and
    // a trailing line break.
    for (const char* bad : {"Zg=", "Z===", "Zg=a", "-_8=", "Zm9v\n"}) EXPECT_FALSE(GCrypt::Base64Decode(bad)) << bad;
}

// Holds the key pair in static members, because generating a 2048-bit key is too slow to repeat
// for each test.
class GCryptRSA : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        EVP_PKEY* key = EVP_RSA_gen(2048);
        ASSERT_NE(key, nullptr);
        s_public = Pem(key, false);
        s_private = Pem(key, true);
        EVP_PKEY_free(key);
    }
    static std::string Pem(EVP_PKEY* key, bool isPrivate) {
        BIO* bio = BIO_new(BIO_s_mem());
        if (isPrivate)
            PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
        else
            PEM_write_bio_PUBKEY(bio, key);
        char* data = nullptr;
        long len = BIO_get_mem_data(bio, &data);
        // The data pointer belongs to the BIO, so the text must be copied before BIO_free.
        std::string pem(data, static_cast<size_t>(len));
        BIO_free(bio);
        return pem;
    }
    static inline std::string s_public, s_private;
};

TEST_F(GCryptRSA, RoundTripsText) {
    // The 200-byte text stays below the 245 bytes that fit one block, which is 256 less 11 of
    // padding.
    for (const std::string& text : std::vector<std::string>{"coupon-1234", "\xED\x95\x9C\xEA\xB5\xAD", std::string(200, 'r')}) {
        const std::string cipher = GCrypt::RSA_encrypt(text, s_public);
        EXPECT_EQ(cipher.size(), 344u);  // one 256-byte block in Base64
        EXPECT_EQ(GCrypt::RSA_decrypt(cipher, s_private), text);
    }
}

TEST_F(GCryptRSA, RejectsBadKeysAndTexts) {
    EXPECT_THROW(GCrypt::RSA_encrypt("x", "not a key"), GCryptError);
    EXPECT_THROW(GCrypt::RSA_decrypt("AAAA", "not a key"), GCryptError);
    EXPECT_THROW(GCrypt::RSA_decrypt("not base64", s_private), GCryptError);
    EXPECT_THROW(GCrypt::RSA_decrypt(GCrypt::Base64Encode("garbage"), s_private), GCryptError);
    // PKCS#1 v1.5 leaves 11 bytes of a 256-byte block for padding.
    EXPECT_THROW(GCrypt::RSA_encrypt(std::string(246, 'x'), s_public), GCryptError);
}

}  // namespace
}  // namespace lumo
