/*
 * Typed settings access in which the entry name and the value text both pass through AES under one
 * process-wide phrase. The setters turn their value into text and end in SetString. The getters
 * start from ReadText, which looks the entry up by its encrypted name and decrypts it, and then
 * parse the text or fall back to the caller's default. Entries written under one phrase are not
 * found under another, because the name encrypts differently.
 */
#include "core/GCryptPlayerPrefs.h"

#include <charconv>

#include "LumoBuildConfig.h"
#include "core/GValueParse.h"
#include "platform/Log.h"
#include "platform/Platform.h"

namespace lumo {
namespace {

// The phrase is built on the first call, and the reference lets SetKey replace what key() returns
// from then on.
std::string& PassPhrase() {
    static std::string phrase = LUMO_STORE_PASSPHRASE;
    return phrase;
}

}  // namespace

GCryptPlayerPrefs::DecryptError::DecryptError(const std::string& keyName)
    : GCryptError("stored value of \"" + keyName + "\" cannot be decrypted"), m_keyName(keyName) {}

const std::string& GCryptPlayerPrefs::key() { return PassPhrase(); }
void GCryptPlayerPrefs::SetKey(std::string passPhrase) { PassPhrase() = std::move(passPhrase); }

StoredSettings& GCryptPlayerPrefs::Store() { return Platform::Settings(); }

// Lookups, HasKey and DeleteKey depend on equal names giving equal cipher text, which the zero IV
// ensures.
std::string GCryptPlayerPrefs::StoredKey(const std::string& K) { return GCrypt::AES_encrypt(K, key()); }

void GCryptPlayerPrefs::SetString(const std::string& K, const std::string& V) {
    Store().SetText(StoredKey(K), GCrypt::AES_encrypt(V, key()));
}

void GCryptPlayerPrefs::SetInt(const std::string& K, int V) { SetString(K, std::to_string(V)); }
void GCryptPlayerPrefs::SetBool(const std::string& K, bool V) { SetString(K, V ? "1" : "0"); }
void GCryptPlayerPrefs::SetFloat(const std::string& K, float V) { SetString(K, FloatText(V)); }

// to_chars without a precision gives the shortest text that reads back as the same float, whatever
// the locale: 0.1f becomes "0.1".
std::string GCryptPlayerPrefs::FloatText(float V) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, V);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::optional<std::string> GCryptPlayerPrefs::ReadText(const std::string& K) {
    auto stored = Store().GetText(StoredKey(K));
    if (!stored) return std::nullopt;
    auto plain = GCrypt::TryAES_decrypt(*stored, key());
    // A damaged value is logged and thrown, so it is not mistaken for a missing entry and replaced
    // by a default.
    if (!plain) {
        Log::Error("encrypted store: the value of \"" + K + "\" cannot be decrypted");
        throw DecryptError(K);
    }
    return plain;
}

std::string GCryptPlayerPrefs::GetString(const std::string& K, const std::string& D) {
    auto text = ReadText(K);
    return text && !text->empty() ? *text : D;
}

int GCryptPlayerPrefs::GetInt(const std::string& K, int D) {
    auto text = ReadText(K);
    if (!text || text->empty()) return D;
    // Text outside the 32-bit range, such as "2147483648", also gives D.
    return GValueParse::TryInteger<std::int32_t>(*text).value_or(D);
}

bool GCryptPlayerPrefs::GetBool(const std::string& K, bool D) {
    auto text = ReadText(K);
    if (!text || text->empty()) return D;
    auto value = GValueParse::TryInteger<std::int32_t>(*text);
    // Only the integer 1 is true: "0" and "2" give false, while "true" is no integer and gives D.
    return value ? *value == 1 : D;
}

float GCryptPlayerPrefs::GetFloat(const std::string& K, float D) {
    auto text = ReadText(K);
    if (!text || text->empty()) return D;
    return GValueParse::TryFloat(*text).value_or(D);
}

bool GCryptPlayerPrefs::HasKey(const std::string& K) { return Store().HasKey(StoredKey(K)); }
void GCryptPlayerPrefs::DeleteKey(const std::string& K) { Store().DeleteKey(StoredKey(K)); }
void GCryptPlayerPrefs::DeleteAll() { Store().DeleteAll(); }
bool GCryptPlayerPrefs::Save() { return Store().Save(); }

}  // namespace lumo
