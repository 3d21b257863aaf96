/*
 * Encrypts or decrypts one text given on the command line with the current preferences key and
 * prints the result on standard output.
 */
#include <iostream>

#include "core/GCrypt.h"
#include "core/GCryptPlayerPrefs.h"
#include "tools/lumo-tool/Commands.h"

namespace lumo::tool {

int CryptCommand(const ToolArgs& args) {
    const auto& words = args.positional();
    if (words.size() != 3 || (words[1] != "encrypt" && words[1] != "decrypt"))
        return Fail("usage: crypt encrypt TEXT | crypt decrypt BASE64 [--key K]");
    const std::string& key = GCryptPlayerPrefs::key();  // --key replaced it already
    if (words[1] == "encrypt") {
        std::cout << GCrypt::AES_encrypt(words[2], key) << "\n";
        return 0;
    }
    // A failed decryption gives an empty result, which ends in Fail and prints no text.
    auto plain = GCrypt::TryAES_decrypt(words[2], key);
    if (!plain) return Fail("not a text encrypted under this key (bad Base64 or padding)");
    std::cout << *plain << "\n";
    return 0;
}

}  // namespace lumo::tool
