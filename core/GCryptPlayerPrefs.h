#pragma once
// Typed entries in the stored-settings store with both the key name and the
// value text AES-encrypted under the store's pass phrase. Set operations
// change the store in memory; Save() makes them durable.
#include <optional>
#include <string>

#include "core/GCrypt.h"

namespace lumo {

class StoredSettings;

class GCryptPlayerPrefs {
public:
    // A stored value that is no Base64 text or does not decrypt under the pass
    // phrase. what() names the key, never the value.
    class DecryptError : public GCryptError {
    public:
        explicit DecryptError(const std::string& keyName);
        const std::string& keyName() const { return m_keyName; }

    private:
        std::string m_keyName;
    };

    // The pass phrase (a build setting); tools may replace it.
    static const std::string& key();
    static void SetKey(std::string passPhrase);

    static void SetString(const std::string& K, const std::string& V);
    static void SetInt(const std::string& K, int V);
    static void SetBool(const std::string& K, bool V);
    static void SetFloat(const std::string& K, float V);

    // Missing entries, empty texts and (for numbers) texts that do not parse
    // give the default D; a value that cannot be decrypted throws DecryptError.
    static std::string GetString(const std::string& K, const std::string& D);
    static int GetInt(const std::string& K, int D);
    static bool GetBool(const std::string& K, bool D);
    static float GetFloat(const std::string& K, float D);

    static bool HasKey(const std::string& K);
    static void DeleteKey(const std::string& K);
    // Removes every entry of the store, also those not written by this class.
    static void DeleteAll();
    static bool Save();

    // The decrypted text of an entry: nothing when missing; throws
    // DecryptError when it cannot be decrypted.
    static std::optional<std::string> ReadText(const std::string& K);
    // The store's own key of an entry name.
    static std::string StoredKey(const std::string& K);

    static std::string FloatText(float V);

private:
    static StoredSettings& Store();
};

}  // namespace lumo
