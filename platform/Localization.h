#pragma once
// The game's texts in its four languages. The table is the resource
// "Localization/Text" (JSON):
//
//   { "Play": { "EN": "Play", "KO": "플레이", "JA": "プレイ", "TH": "เล่น" },
//     "Level {0}": { "EN": "Level {0}", ... } }
//
// Get(key) gives the text in the current language; a text missing in that
// language (absent or empty) falls back to English, and a key missing
// entirely shows as the key itself (logged once per key). The table loads on
// first use; Reload() reads it again (after the resources changed).
//
// A Localize component keeps the Label on its object in the current
// language: it sets the text when enabled and again whenever the language or
// the table changes.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SceneObject.h"

namespace lumo {

namespace Localization {

inline constexpr std::array<std::string_view, 4> kLanguages = {"EN", "KO", "JA", "TH"};
inline constexpr std::string_view kTable = "Localization/Text";

// Switches the language ("KO"; any letter case). False, leaving the language
// as it was, for a code that is none of kLanguages.
bool SetLanguage(std::string_view code);
// The current language; until SetLanguage, the system's (Screen::systemLanguage).
const std::string& language();

std::string Get(std::string_view key);
// Get(key) with "{0}", "{1}", ... replaced by the arguments ("{0:N0}" writes
// a number with thousands separators; see FormatText).
std::string Format(std::string_view key, const std::vector<std::string>& args);
// True when the table has the key (in any language).
bool Has(std::string_view key);

void Reload();

// Counts changes of language and reloads of the table.
std::uint64_t revision();
// Called after each such change, on the thread that made it.
using ListenerId = std::uint64_t;
ListenerId AddListener(std::function<void()> onChange);
void RemoveListener(ListenerId id);

}  // namespace Localization

class Localize : public Component {
public:
    ~Localize() override;

    const std::string& key() const { return m_strKey; }
    // Changes the key and sets the label's text at once.
    void key(std::string value);
    // Sets the text of the Label on this object (nothing without one or without a key).
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

    std::string m_strKey;

private:
    Localization::ListenerId m_listener = 0;
};

}  // namespace lumo
