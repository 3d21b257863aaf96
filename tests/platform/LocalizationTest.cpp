/*
 * Checks text lookup, fallback, formatting and change notices against a small table that replaces
 * the game's own. Localization keeps its language, table and listeners in static state, so the
 * fixture sets them up before each test and puts language and table back afterwards. Bad tables
 * and missing texts do not stop a lookup; they show in the log, which the tests capture. The last
 * test stands apart: it parses the shipped table directly and checks that it is complete.
 */
#include "platform/Localization.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "tests/TestSupport.h"

namespace lumo {
namespace {

// The gaps matter to the tests: "Title" has English only, "Half done" has an empty Korean text,
// and "Korean only" has no English to fall back to. Filling one in would break the tests that rely
// on it.
constexpr const char* kTable = R"({
    "Play": {"EN": "Play", "KO": "플레이", "JA": "プレイ", "TH": "เล่น"},
    "Title": {"EN": "Lumo"},
    "Half done": {"EN": "Half done", "KO": "", "JA": "半分"},
    "Korean only": {"KO": "한국어"},
    "Level {0}": {"EN": "Level {0}", "KO": "레벨 {0}"},
    "{1} of {0}": {"EN": "{1} of {0}"}
})";

// The search resumes one character after the start of each match, so overlapping matches count
// too: "aa" occurs twice in "aaa".
size_t Count(const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

class LocalizationTest : public test::PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        m_resources->Set("Localization/Text", kTable);
        Localization::SetLanguage("EN");
        // Reading the table anew also forgets which missing texts were reported, so the log counts
        // in a test do not depend on the tests before it.
        Localization::Reload();
    }
    void TearDown() override {
        Localization::SetLanguage("EN");
        // The base class has to take the test's resources away before the reload; in the other
        // order the reload would read kTable again and leave it to later tests.
        PlatformFixture::TearDown();
        Localization::Reload();  // back to the game's own table
    }
};

TEST_F(LocalizationTest, TextsComeInTheCurrentLanguageAndFallBackToEnglish) {
    LogCapture quiet;  // the English fallbacks are logged
    struct Case {
        const char* language;
        const char* key;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"EN", "Play", "Play"}, {"KO", "Play", "플레이"}, {"JA", "Play", "プレイ"}, {"TH", "Play", "เล่น"},
        {"KO", "Title", "Lumo"},          // no Korean text
        {"KO", "Half done", "Half done"},  // an empty text is a missing one
        {"JA", "Half done", "半分"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Localization::SetLanguage(c.language));
        EXPECT_EQ(Localization::Get(c.key), c.text) << c.language << " " << c.key;
    }
    // The loop has already asked for "Title" in Korean and then moved to Japanese. Coming back and
    // asking again must add no second line.
    Localization::SetLanguage("KO");
    Localization::Get("Title");
    EXPECT_EQ(Count(quiet.text(), "info: text \"Title\" has no KO text in Localization/Text; showing EN"), 1u)
        << "a fallback is reported once per key and language: " << quiet.text();
}

TEST_F(LocalizationTest, AMissingKeyShowsItselfAndIsLoggedOncePerKey) {
    LogCapture log;
    // The two keys alternate, so remembering only the last one reported would not be enough to
    // keep each at a single line.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Localization::Get("No such text"), "No such text");
        EXPECT_EQ(Localization::Get("Another"), "Another");
    }
    EXPECT_EQ(Count(log.text(), "error: text \"No such text\" has no entry in Localization/Text"), 1u) << log.text();
    EXPECT_EQ(Count(log.text(), "text \"Another\" has no entry"), 1u) << log.text();

    // The entry exists but has neither the current language nor English, so the key is shown
    // rather than the Korean text. Has still says true below, as it asks for the entry and not for
    // a usable text.
    EXPECT_EQ(Localization::Get("Korean only"), "Korean only") << "no English to fall back to";
    EXPECT_TRUE(log.Contains("text \"Korean only\" has no EN text in Localization/Text")) << log.text();
    EXPECT_FALSE(Localization::Has("No such text"));
    EXPECT_TRUE(Localization::Has("Korean only"));

    // The same capture goes on, so one report before the reload and one after it make 2.
    Localization::Reload();
    Localization::Get("No such text");
    EXPECT_EQ(Count(log.text(), "text \"No such text\" has no entry"), 2u) << "a reload reports again";
}

TEST_F(LocalizationTest, ABrokenTableIsLoggedWithItsFileAndLeavesKeysShowing) {
    struct Case {
        const char* name;
        std::optional<std::string> table;
        std::string log;
    };
    // The trailing comma stands on the second line, which is the line the message must name. The
    // number 1e99999 is well-formed JSON but too large for a double, so it fails as an overflow
    // and not as a syntax error.
    const std::vector<Case> cases = {
        {"syntax", "{\n  \"Title\": {\"EN\": \"Lumo\",}\n}", "error: Localization/Text: parse error at line 2"},
        {"number too large", R"({"Title": {"EN": 1e99999}})", "error: Localization/Text: number overflow"},
        {"not an object", R"(["Title", "Lumo"])", "error: Localization/Text: expected an object of texts by key"},
        {"missing", std::nullopt, "error: Localization/Text: not found"},
    };
    for (const auto& c : cases) {
        if (c.table) {
            m_resources->Set("Localization/Text", *c.table);
        } else {
            m_resources->Remove("Localization/Text");
        }
        LogCapture log;
        Localization::Reload();
        EXPECT_TRUE(log.Contains(c.log)) << c.name << ": " << log.text();
        // The table loaded by SetUp had "Lumo" for this key. Getting the key back shows that a
        // failed reload drops the old texts instead of keeping them.
        EXPECT_EQ(Localization::Get("Title"), "Title") << c.name;
    }
}

TEST_F(LocalizationTest, BadEntriesAreLoggedAndTheRestOfTheTableLoads) {
    // A fault costs only the part it is in: "Title" loses its FR and KO texts but keeps EN, and
    // "Loose" is dropped while "Play" after it still loads.
    m_resources->Set("Localization/Text", R"({
        "Title": {"EN": "Lumo", "FR": "Lumo", "KO": 7},
        "Loose": "text",
        "Play": {"EN": "Play", "ko": "플레이"}
    })");
    LogCapture log;
    Localization::Reload();
    EXPECT_TRUE(log.Contains("error: Localization/Text: \"Title\".FR: unknown language")) << log.text();
    EXPECT_TRUE(log.Contains("error: Localization/Text: \"Title\".KO: expected a text")) << log.text();
    EXPECT_TRUE(log.Contains("error: Localization/Text: \"Loose\": expected an object of texts by language"))
        << log.text();
    EXPECT_TRUE(log.Contains("\"Play\".ko: unknown language")) << "table codes are written in capitals";
    EXPECT_EQ(Localization::Get("Title"), "Lumo");
    EXPECT_EQ(Localization::Get("Play"), "Play");
}

TEST_F(LocalizationTest, FormatFillsNumberedPlaces) {
    Localization::SetLanguage("KO");
    // The key is first looked up in the current language and the places are filled in the text
    // found, so the number lands in the Korean wording.
    EXPECT_EQ(Localization::Format("Level {0}", {"7"}), "레벨 7");
    Localization::SetLanguage("EN");
    // Here {1} becomes the text "{0}" and {0} becomes 10. Filling {1} first and then searching the
    // result again would give "10 of 10".
    EXPECT_EQ(Localization::Format("{1} of {0}", {"10", "{0}"}), "{0} of 10") << "arguments are not filled again";
    EXPECT_EQ(Localization::Format("Level {0}", {}), "Level {0}") << "a place without an argument stays";
}

TEST_F(LocalizationTest, AnUnknownLanguageIsRefusedAndKnownOnesNotifyListeners) {
    int calls = 0;
    // The listener holds a reference to a local variable, so it has to be removed before the test
    // returns.
    const auto id = Localization::AddListener([&] { ++calls; });
    const auto revision = Localization::revision();
    {
        LogCapture log;
        EXPECT_FALSE(Localization::SetLanguage("FR"));
        EXPECT_FALSE(Localization::SetLanguage(""));
        EXPECT_TRUE(log.Contains("error: language \"FR\" is none of EN, KO, JA, TH; keeping EN")) << log.text();
    }
    EXPECT_EQ(Localization::language(), "EN");
    // Choosing the current language succeeds, yet it calls no listener and leaves the revision
    // alone, as the count of one step further down confirms.
    EXPECT_TRUE(Localization::SetLanguage("EN"));
    EXPECT_EQ(calls, 0) << "the same language is no change";
    // Lower case is accepted here and stored as capitals, unlike the codes inside a table.
    EXPECT_TRUE(Localization::SetLanguage("ja"));
    EXPECT_EQ(Localization::language(), "JA");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Localization::revision(), revision + 1);
    Localization::Reload();
    EXPECT_EQ(calls, 2) << "a reload may change every text";
    Localization::RemoveListener(id);
    Localization::SetLanguage("TH");
    EXPECT_EQ(calls, 2);
}

TEST_F(LocalizationTest, LocalizeKeepsItsLabelInTheCurrentLanguage) {
    LogCapture quiet;  // the English fallbacks are logged
    m_resources->Set("Prefabs/Button", R"({"name": "Button", "components": [
        {"type": "Label", "text": "placeholder"}, {"type": "Localize", "key": "Play"}]})");
    Engine engine;
    GameObject* button = engine.Instantiate("Prefabs/Button");
    ASSERT_NE(button, nullptr);
    auto* label = button->GetComponent<Label>();
    EXPECT_EQ(label->text(), "Play") << "set when enabled";

    Localization::SetLanguage("JA");
    EXPECT_EQ(label->text(), "プレイ") << "set again when the language changes";

    auto* localize = button->GetComponent<Localize>();
    // Setting the key rewrites the label at once; no engine step is needed.
    localize->key("Level {0}");
    EXPECT_EQ(label->text(), "Level {0}") << "no Japanese text: English";

    localize->enabled(false);
    Localization::SetLanguage("KO");
    EXPECT_EQ(label->text(), "Level {0}") << "a disabled Localize leaves its label";
    // The language changed to Korean while the component was disabled, so enabling it has to fetch
    // the text again. The place {0} stays as it is because no arguments are given.
    localize->enabled(true);
    EXPECT_EQ(label->text(), "레벨 {0}");

    GameObject* other = engine.CreateObject("Other");
    other->AddComponent<Label>()->text("kept");
    other->AddComponent<Localize>()->key("Title");
    engine.Destroy(other);
    // The step lets Destroy finish, so the language change that follows comes when the object and
    // its Localize are gone.
    engine.Step(0.01);
    Localization::SetLanguage("TH");  // must not reach the destroyed one (the sanitizer build sees it)
    EXPECT_EQ(label->text(), "Level {0}");
}

// Uses no fixture, so no test resources stand in for the shipped file.
TEST(LocalizationTable, EveryShippedTextHasAllLanguagesAndItsPlaces) {
    auto dir = Platform::GameResourcesDir();
    ASSERT_TRUE(dir);
    auto text = ReadTextFile(*dir / "Localization" / "Text.json");
    ASSERT_TRUE(text);
    const auto table = nlohmann::json::parse(*text);
    ASSERT_TRUE(table.is_object());
    // Without a lower bound an empty table would pass, since the loop would have nothing to check.
    EXPECT_GE(table.size(), 12u);
    const std::regex place(R"(\{\d+\})");
    for (const auto& [key, entry] : table.items()) {
        ASSERT_TRUE(entry.is_object()) << key;
        const std::string english = entry.value("EN", "");
        std::vector<std::string> places;
        // The English text decides which places exist, and each must appear in every language.
        // Their order is free, because word order differs between languages.
        for (std::sregex_iterator it(english.begin(), english.end(), place), end; it != end; ++it)
            places.push_back(it->str());
        for (std::string_view lang : Localization::kLanguages) {
            const std::string value = entry.value(std::string(lang), "");
            EXPECT_FALSE(value.empty()) << key << " has no " << lang << " text";
            for (const auto& p : places) EXPECT_NE(value.find(p), std::string::npos) << key << " " << lang << " lacks " << p;
        }
        // Every known language was found with a text above, so an equal count leaves no room for
        // an unknown one.
        EXPECT_EQ(entry.size(), Localization::kLanguages.size()) << key << " has other languages";
    }
}

}  // namespace
}  // namespace lumo
