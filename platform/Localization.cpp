/*
 * Resolves text keys to strings in the current language and keeps labels in step when the language
 * or the table changes. The state is one process-wide object: lookups go through Loaded(), which
 * parses the JSON table on first use, and then pick a column by the language's position in
 * kLanguages. SetLanguage() and Reload() end in Changed(), which runs the listeners, and a
 * Localize component is such a listener between OnEnable and OnDisable.
 */
#include "platform/Localization.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <unordered_map>

#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Screen.h"
#include "platform/Sprite.h"
#include "platform/Text.h"

namespace lumo {
namespace {

using Texts = std::array<std::string, Localization::kLanguages.size()>;  // "" where missing

struct LocalizationState {
    std::optional<std::string> language;  // unset: the system's
    bool loaded = false;
    // Each row is indexed like kLanguages: slot 0 is EN, 1 KO, 2 JA and 3 TH.
    std::unordered_map<std::string, Texts> table;
    std::set<std::string> reported;  // keys (and key + language) already logged
    std::uint64_t revision = 0;
    // Ids start at 1 because Localize uses 0 for "not registered".
    Localization::ListenerId nextListener = 1;
    // Ordered by id, and ids only grow, so listeners run in the order they were added.
    std::map<Localization::ListenerId, std::function<void()>> listeners;
};

// Never destroyed, so components torn down at exit may still unregister.
LocalizationState& State() {
    static LocalizationState* state = new LocalizationState();
    return *state;
}

// Upper-cases the ASCII letters of `code` and compares them with the codes, so "ko" gives 1. The
// whole code must match: "ko-KR" fails on its length and gives nullopt.
std::optional<size_t> LanguageIndex(std::string_view code) {
    for (size_t i = 0; i < Localization::kLanguages.size(); ++i) {
        const std::string_view lang = Localization::kLanguages[i];
        if (code.size() != lang.size()) continue;
        bool same = true;
        for (size_t k = 0; k < code.size() && same; ++k) {
            char c = code[k];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            same = c == lang[k];
        }
        if (same) return i;
    }
    return std::nullopt;
}

void Load(LocalizationState& s) {
    // Set before reading, so a missing or malformed table is tried and logged once instead of on
    // every lookup; only Reload() tries again.
    s.loaded = true;
    s.table.clear();
    const std::string table(Localization::kTable);
    auto text = Platform::Resources().Read(table);
    if (!text) {
        Log::Error(table + ": not found; texts show their keys");
        return;
    }
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {  // also a number too large to hold
        std::string what = e.what();
        // Cuts the library's own prefix: "[json.exception.parse_error.101] parse error ..."
        // becomes "parse error ...". The 2 skips the "] " that was found.
        if (auto at = what.find("] "); what.rfind("[json.exception", 0) == 0 && at != std::string::npos)
            what = what.substr(at + 2);
        Log::Error(table + ": " + what + "; texts show their keys");
        return;
    }
    if (!root.is_object()) {
        Log::Error(table + ": expected an object of texts by key; texts show their keys");
        return;
    }
    // A bad entry or language is logged and skipped, and the rest of the table still loads.
    for (const auto& [key, entry] : root.items()) {
        const std::string where = table + ": \"" + key + "\"";
        if (!entry.is_object()) {
            Log::Error(where + ": expected an object of texts by language (\"EN\": \"...\")");
            continue;
        }
        Texts texts;
        for (const auto& [lang, value] : entry.items()) {
            auto index = LanguageIndex(lang);
            // Codes in the table must be in upper case, although LanguageIndex accepts any: "ko"
            // finds index 1, differs from "KO" and is refused.
            if (!index || lang != Localization::kLanguages[*index]) {
                Log::Error(where + "." + lang + ": unknown language (EN, KO, JA or TH)");
                continue;
            }
            if (!value.is_string()) {
                Log::Error(where + "." + lang + ": expected a text");
                continue;
            }
            texts[*index] = value.get<std::string>();
        }
        // Stored even when no text in it was accepted, so Has() is true for such a key and Get()
        // reports a missing EN text instead of a missing entry.
        s.table[key] = std::move(texts);
    }
}

LocalizationState& Loaded() {
    LocalizationState& s = State();
    if (!s.loaded) Load(s);
    return s;
}

void Changed(LocalizationState& s) {
    ++s.revision;
    // The ids are copied first because a listener may add or remove listeners, which would upset a
    // loop over the map itself. One added during this pass is first called at the next change.
    std::vector<Localization::ListenerId> ids;
    for (const auto& [id, fn] : s.listeners) ids.push_back(id);
    for (auto id : ids) {
        auto it = s.listeners.find(id);  // an earlier listener may have removed it
        if (it == s.listeners.end()) continue;
        auto fn = it->second;  // a copy: the listener may remove itself
        fn();
    }
}

}  // namespace

namespace Localization {

bool SetLanguage(std::string_view code) {
    auto index = LanguageIndex(code);
    if (!index) {
        Log::Error("language \"" + std::string(code) + "\" is none of EN, KO, JA, TH; keeping " + language());
        return false;
    }
    LocalizationState& s = State();
    const std::string next(kLanguages[*index]);
    // Must be read before the assignment below. language() also settles the system's language if
    // none is set yet, so the comparison is with the language in use so far, and choosing that one
    // again notifies nobody.
    const bool same = language() == next;
    s.language = next;
    if (!same) Changed(s);
    return true;
}

const std::string& language() {
    LocalizationState& s = State();
    // The system is asked once and its answer kept, so a later change there goes unnoticed. An
    // unsupported language becomes EN.
    if (!s.language) {
        const std::string system = Screen::systemLanguage();
        s.language = LanguageIndex(system) ? system : std::string("EN");
    }
    return *s.language;
}

std::string Get(std::string_view key) {
    LocalizationState& s = Loaded();
    const std::string k(key);
    // Dereferenced unchecked: the stored language is either a code that LanguageIndex accepted or
    // one taken from kLanguages.
    const size_t lang = *LanguageIndex(language());
    auto it = s.table.find(k);
    if (it != s.table.end()) {
        const Texts& texts = it->second;
        if (!texts[lang].empty()) return texts[lang];
        if (!texts[0].empty()) {
            // Key and language together make the entry, so a gap is logged once per language:
            // "Play" missing in KO and in TH gives two lines.
            if (s.reported.insert(k + "\n" + language()).second)
                Log::Info("text \"" + k + "\" has no " + language() + " text in " + std::string(kTable) +
                          "; showing EN");
            return texts[0];
        }
    }
    if (s.reported.insert(k).second) {
        Log::Error("text \"" + k + "\" has no " + (it == s.table.end() ? "entry" : "EN text") + " in " +
                   std::string(kTable));
    }
    return k;
}

std::string Format(std::string_view key, const std::vector<std::string>& args) {
    // Arguments go in after the lookup, so a missing key is filled in as well: "Level {0}" with
    // "3" still shows "Level 3".
    const std::vector<TextArg> list(args.begin(), args.end());
    return FormatTextArgs(Get(key), list);
}

bool Has(std::string_view key) { return Loaded().table.count(std::string(key)) > 0; }

void Reload() {
    LocalizationState& s = State();
    // Forgotten first, so texts still missing after the reload are logged again. Listeners run
    // even if loading failed, since the old texts are gone by then.
    s.reported.clear();
    Load(s);
    Changed(s);
}

std::uint64_t revision() { return State().revision; }

ListenerId AddListener(std::function<void()> onChange) {
    LocalizationState& s = State();
    const ListenerId id = s.nextListener++;
    s.listeners.emplace(id, std::move(onChange));
    return id;
}

void RemoveListener(ListenerId id) { State().listeners.erase(id); }

}  // namespace Localization

// ---- Localize ---------------------------------------------------------------------

Localize::~Localize() {
    // The listener captured `this`, so it must not outlive the component, even one destroyed while
    // enabled.
    if (m_listener) Localization::RemoveListener(m_listener);
}

void Localize::key(std::string value) {
    m_strKey = std::move(value);
    // On an inactive object the key is only stored; OnEnable applies it later.
    if (isActiveAndEnabled()) Refresh();
}

void Localize::Refresh() {
    if (m_strKey.empty()) return;
    if (auto* label = GetComponent<Label>()) label->text(Localization::Get(m_strKey));
}

void Localize::OnEnable() {
    // Catches up with changes made while disabled, when no listener was registered.
    Refresh();
    if (!m_listener) m_listener = Localization::AddListener([this] { Refresh(); });
}

void Localize::OnDisable() {
    if (m_listener) Localization::RemoveListener(m_listener);
    // Back to 0 so that the next OnEnable registers again and the destructor has nothing left to
    // remove.
    m_listener = 0;
}

void RegisterLocalizationComponents(ComponentRegistry& r) {
    r.Register<Localize>("Localize").Field("key", &Localize::m_strKey);
}

}  // namespace lumo
