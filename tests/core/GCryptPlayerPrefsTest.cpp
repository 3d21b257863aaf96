/*
 * Checks preferences whose names and values are stored as cipher text, read back as numbers, flags
 * or text. Values go in through the setters under one shared pass phrase, and the tests look into
 * m_settings, the store beneath, to see what was really written. A missing entry gives the
 * caller's default, while a value that cannot be decrypted throws. The pass phrase is static
 * state, so the test that replaces it puts the earlier one back.
 */
#include "core/GCryptPlayerPrefs.h"

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "tests/TestSupport.h"

namespace lumo {
namespace {

using Prefs = GCryptPlayerPrefs;

class GCryptPlayerPrefsTest : public test::PlatformFixture {};

TEST_F(GCryptPlayerPrefsTest, MissingEntriesGiveTheDefault) {
    EXPECT_EQ(Prefs::GetInt("gold", 30), 30);
    EXPECT_EQ(Prefs::GetString("mylang", "EN"), "EN");
    EXPECT_TRUE(Prefs::GetBool("bgm", true));
    EXPECT_FLOAT_EQ(Prefs::GetFloat("volume", 0.5f), 0.5f);
    // A stored 0 has to win over the default of 30, so the getter must tell a missing entry from a
    // zero.
    Prefs::SetInt("gold", 0);
    EXPECT_EQ(Prefs::GetInt("gold", 30), 0);
}

TEST_F(GCryptPlayerPrefsTest, EmptyTextCountsAsMissing) {
    // The entry exists for HasKey, yet text and number reads treat its empty value as absent and
    // return the default.
    Prefs::SetString("mylang", "");
    EXPECT_TRUE(Prefs::HasKey("mylang"));
    EXPECT_EQ(Prefs::GetString("mylang", "KO"), "KO");
    EXPECT_EQ(Prefs::GetString("mylang", ""), "");
    EXPECT_EQ(Prefs::GetInt("mylang", 7), 7);
}

TEST_F(GCryptPlayerPrefsTest, NamesAndValuesAreStoredEncrypted) {
    Prefs::SetString("nickname", "Aria");
    const auto keys = m_settings->Keys();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0], GCrypt::AES_encrypt("nickname", Prefs::key()));
    EXPECT_EQ(m_settings->GetText(keys[0]), GCrypt::AES_encrypt("Aria", Prefs::key()));
    EXPECT_EQ(Prefs::GetString("nickname", ""), "Aria");
}

TEST_F(GCryptPlayerPrefsTest, TypedReadsOfStoredTexts) {
    struct Case {
        const char* stored;
        int asInt;      // GetInt with default -1
        bool asBool;    // GetBool with default true
    };
    // The defaults -1 and true show where parsing failed. "2" does parse, so it gives false and
    // not the default, as 1 alone counts as true; 99999999999 does not fit an int.
    const Case cases[] = {
        {"1", 1, true}, {"0", 0, false}, {"2", 2, false}, {"-7", -7, false}, {" 12 ", 12, false},
        {"+3", 3, false}, {"abc", -1, true}, {"1.5", -1, true}, {"99999999999", -1, true}, {"True", -1, true},
    };
    for (const auto& c : cases) {
        Prefs::SetString("k", c.stored);
        EXPECT_EQ(Prefs::GetInt("k", -1), c.asInt) << c.stored;
        EXPECT_EQ(Prefs::GetBool("k", true), c.asBool) << c.stored;
    }
    Prefs::SetBool("bgm", true);
    EXPECT_EQ(Prefs::GetInt("bgm", 0), 1);
    Prefs::SetBool("bgm", false);
    EXPECT_EQ(Prefs::GetString("bgm", ""), "0");
    Prefs::SetFloat("f", 0.25f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("f", 0), 0.25f);
    Prefs::SetString("f", "x");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("f", 2.0f), 2.0f);
}

TEST_F(GCryptPlayerPrefsTest, UndecryptableValueIsAnErrorNotADefault) {
    // The encrypted name puts the broken value exactly where GetInt("gold") will look.
    const std::string stored = Prefs::StoredKey("gold");
    // Written under another pass phrase, and a value that is no Base64 at all.
    for (const std::string& value : std::vector<std::string>{
             GCrypt::AES_encrypt("100", "abcdefghijklmnopqrstuvwxyz012345"), "plain text"}) {
        m_settings->SetText(stored, value);
        LogCapture log;
        EXPECT_THROW(Prefs::GetInt("gold", 30), Prefs::DecryptError);
        try {
            Prefs::GetString("gold", "");
            // Reached when GetString returns normally; without it a missing exception would go
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const Prefs::DecryptError& e) {
            EXPECT_EQ(e.keyName(), "gold");
        }
        EXPECT_TRUE(log.Contains("\"gold\""));
        EXPECT_FALSE(log.Contains(value)) << "the stored value is never logged";
        EXPECT_FALSE(log.Contains("100"));
    }
}

TEST_F(GCryptPlayerPrefsTest, DeleteKeyAndDeleteAll) {
    Prefs::SetInt("gold", 5);
    Prefs::SetInt("heart", 2);
    // DeleteKey leaves this foreign entry alone, but DeleteAll empties the whole store, whoever
    // wrote to it.
    m_settings->SetText("written-in-plain", "by someone else");
    Prefs::DeleteKey("gold");
    EXPECT_FALSE(Prefs::HasKey("gold"));
    EXPECT_EQ(Prefs::GetInt("heart", 0), 2);
    EXPECT_TRUE(m_settings->HasKey("written-in-plain"));
    Prefs::DeleteAll();
    EXPECT_TRUE(m_settings->Keys().empty());
}

TEST_F(GCryptPlayerPrefsTest, SetsDoNotFlushUntilSave) {
    Prefs::SetInt("gold", 5);
    EXPECT_EQ(m_settings->saveCount(), 0);
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(m_settings->saveCount(), 1);
}

TEST_F(GCryptPlayerPrefsTest, ReplacedPassPhraseChangesTheStoredKey) {
    const std::string original = Prefs::key();
    Prefs::SetInt("gold", 1);
    Prefs::SetKey("abcdefghijklmnopqrstuvwxyz012345");
    // Names are encrypted too, so under another phrase "gold" maps to a different stored name. The
    // old entry is hidden, not deleted, and shows up again below.
    EXPECT_FALSE(Prefs::HasKey("gold"));
    Prefs::SetKey(original);
    EXPECT_EQ(Prefs::GetInt("gold", 0), 1);
}

}  // namespace
}  // namespace lumo
