/*
 * Exercises how the player's profile is loaded from and saved to an encrypted key-value store. A
 * typical test plants values through Prefs or straight into the store, lets StartIntro load them
 * into the user manager and enable the saver, and then compares the two sides. Saves travel the
 * other way: a save puts its value in the store and leaves a flush pending, and the next Frame
 * sends the pending ones out together. The awake hook, the pass phrase and the platform's settings
 * are shared by all of this, so a test that changes the hook or the phrase has to put it back.
 */
#include "profile/LumoPlayerPrefs.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "core/GCrypt.h"
#include "platform/Log.h"
#include "tests/platform/EngineTestSupport.h"
#include "tests/profile/ProfileTestSupport.h"

namespace lumo {
namespace {

using namespace std::chrono_literals;
using test::Utc;
using Prefs = GCryptPlayerPrefs;

// The saver on its own: no quest manager attaches to it.
class PrefsTest : public test::ProfileFixture {
protected:
    // The hook is emptied before the base fixture sets up, so that no saver created from then on
    // can run it. In the other order, one created during the base SetUp would already have its
    // quest callbacks attached.
    void SetUp() override {
        m_attach = std::exchange(LumoPlayerPrefs::g_onAwake, nullptr);
        ProfileFixture::SetUp();
    }
    // Mirrors SetUp in reverse: the base fixture tears down while the hook is still empty, and
    // only then is the hook put back for the suites that run later in the same process.
    void TearDown() override {
        ProfileFixture::TearDown();
        LumoPlayerPrefs::g_onAwake = std::move(m_attach);
    }
    // Holds the hook that was installed before the test, from SetUp to TearDown.
    std::function<void(LumoPlayerPrefs&)> m_attach;
};

// ---- loading ------------------------------------------------------------------

TEST_F(PrefsTest, AnEmptyStoreLoadsTheDefaults) {
    // With an offset of nine hours, UTC and local time cannot be mistaken for each other. The
    // clock stands at 10:00 UTC, so a missing charge time loads as 10:00 and a missing init time
    // as 19:00.
    clock().SetLocalOffset(9h);
    StartIntro();
    LumoUserManager& u = user();
    EXPECT_EQ(u.gold(), 30);
    EXPECT_EQ(u.heart(), 3);
    EXPECT_EQ(u.Star(), 0);
    EXPECT_EQ(u.nStageIDNow(), -1);
    EXPECT_EQ(u.nStageIDNext(), -1);
    EXPECT_EQ(u.PlayerFootCount(), 3);
    EXPECT_EQ(u.myLanguage(), "") << "the intro then picks the system's language";
    // A lock without a stored value counts as closed, so true is the default here, unlike for the
    // map flags checked below.
    for (int k = 0; k < LumoConfig::LOCKSTAGE_COUNT; ++k) EXPECT_TRUE(u.GetIsLockStage(k)) << "lock " << k;
    EXPECT_TRUE(u.isFirstUpgrade());
    EXPECT_TRUE(u.isInit());
    EXPECT_FALSE(u.LastPrincess() || u.LastMerchant() || u.BossMap());
    EXPECT_EQ(u.dtCharge(), Utc(2027, 3, 15, 10));
    EXPECT_EQ(u.dtInitTime(), Utc(2027, 3, 15, 19)) << "local time";
    EXPECT_EQ(u.dtLogin(), GValueParse::MinDate());
    EXPECT_EQ(u.gmLogin(), GValueParse::MinDate());
    EXPECT_EQ(u.GetScoreData(), "");
    EXPECT_EQ(u.GuidCheckNum(), 0);
    EXPECT_TRUE(prefs().unreadableKeys().empty());
    EXPECT_TRUE(m_settings->Keys().empty()) << "loading writes nothing";
}

// The saver is created by the first call of prefs(), so the stored flags and the mute link have to
// be in place before it. No value is stored for "sfx", which therefore reads as not muted, and
// "gold" is stored only to show that 77 is not picked up yet.
TEST_F(PrefsTest, TheSaverReadsTheFirstRunAndMuteFlagsWhenCreatedAndStartsDisabled) {
    Prefs::SetBool("init", false);
    Prefs::SetBool("bgm", true);
    Prefs::SetBool("evs", true);
    Prefs::SetInt("gold", 77);
    std::vector<std::string> muted;
    user().links.bgmMute = [&](bool m) { muted.push_back(m ? "bgm on" : "bgm off"); };
    LumoPlayerPrefs& saver = prefs();
    EXPECT_FALSE(saver.enabled());
    EXPECT_FALSE(user().isInit());
    EXPECT_TRUE(user().isBGMMute());
    EXPECT_FALSE(user().isSFXMute());
    EXPECT_TRUE(user().isEVSMute());
    EXPECT_EQ(muted, (std::vector<std::string>{"bgm on"})) << "the sound manager hears of it";
    EXPECT_EQ(user().gold(), 30) << "the rest waits for Load";
}

// The daily check compares the last login with today's local date. Before loading, the login is
// still the minimum date, so the first frame raises the flag by itself. Loading replaces the date
// and clears the flag, and the next frame raises it again from the stored date, this time also
// setting the loaded count of 3 back to 0.
TEST_F(PrefsTest, YesterdaysLoginRaisesTheGiftFlagOnTheNextFrame) {
    clock().SetLocalOffset(-5h);
    // The login is kept in local time. At 10:00 UTC with an offset of minus five hours it is 05:00
    // on the 15th, so the stored text says 05:00 on the 14th.
    Prefs::SetString("login", GValueParse::DateToText(clock().LocalNow() - 24h));
    Prefs::SetInt("dailyLvClearCount", 3);
    ASSERT_FALSE(user().isRewardDaily());
    Frame();  // the first-touch date (day 1) is not the 15th
    ASSERT_TRUE(user().isRewardDaily());
    StartIntro();
    EXPECT_FALSE(user().isRewardDaily()) << "loading the date clears it";
    EXPECT_EQ(user().dayClearLvCount(), 3);
    Frame();
    EXPECT_TRUE(user().isRewardDaily());
    EXPECT_EQ(user().dayClearLvCount(), 0);
    EXPECT_EQ(Stored("dailyLvClearCount"), "0") << "the reset is saved";
}

// A value that cannot be decrypted or a date that does not parse reads as
// missing, is logged by its name only, and the loader goes on to the end.
TEST_F(PrefsTest, UnreadableValuesAndDatesReadAsMissing) {
    const std::string other = "abcdefghijklmnopqrstuvwxyz012345";
    StoredSettings& store = Platform::Settings();
    // StoredKey gives the name under the current pass phrase, so the loader finds this entry and
    // fails only on its value. An entry whose name is also under another phrase is not found at
    // all, which a later test covers.
    store.SetText(Prefs::StoredKey("gold"), GCrypt::AES_encrypt("99", other));  // another pass phrase
    store.SetText(Prefs::StoredKey("Star"), "%%% not base64 %%%");
    Prefs::SetString("charge", "yesterday-ish");
    Prefs::SetString("login", "2027-02-30T10:00:00");  // no such day
    // An empty text is not the same as a missing key: a missing init time loads as the current
    // local time, while an empty one gives the minimum date.
    Prefs::SetString("initTime", "");
    // These two are stored to show that the failures above do not stop the loader before it has
    // read the remaining keys.
    Prefs::SetInt("GuideNum", 4);  // the last keys still load
    Prefs::SetInt("footstepCount", 6);
    LogCapture log;
    StartIntro();
    LumoUserManager& u = user();
    EXPECT_EQ(u.gold(), 30);
    EXPECT_EQ(u.Star(), 0);
    EXPECT_EQ(u.dtCharge(), clock().UtcNow()) << "a missing charge time is now";
    EXPECT_EQ(u.dtLogin(), GValueParse::MinDate());
    EXPECT_EQ(u.dtInitTime(), GValueParse::MinDate()) << "an empty date is the minimum date";
    EXPECT_EQ(u.GuidCheckNum(), 4);
    EXPECT_EQ(u.PlayerFootCount(), 6);
    // Only values that could not be decrypted are listed. The two bad dates decrypt well and fail
    // later, when parsed, so they are logged but not counted here.
    EXPECT_EQ(prefs().unreadableKeys(), (std::vector<std::string>{"gold", "Star"}));
    EXPECT_EQ(prefs().unreadableEntries(), 2);
    for (const char* key : {"\"gold\"", "\"Star\"", "\"charge\"", "\"login\""}) EXPECT_TRUE(log.Contains(key)) << key;
    EXPECT_FALSE(log.Contains("99")) << "values are never logged";
    EXPECT_FALSE(log.Contains("yesterday-ish"));
}

// A footstep count of 0 once left the stage waiting for footsteps it never
// showed. Numbers outside what the game can hold read as the default.
TEST_F(PrefsTest, StoredNumbersOutsideTheirRangeReadAsTheDefault) {
    // One stored text and what the game must see after loading it. The read function picks the
    // value out of the user manager, and logged tells whether the loader has to report the key as
    // out of range.
    struct Case {
        std::string key, stored;
        std::function<int(LumoUserManager&)> read;
        int expected;
        bool logged;
    };
    auto foot = [](LumoUserManager& u) { return u.PlayerFootCount(); };
    auto now = [](LumoUserManager& u) { return u.nStageIDNow(); };
    auto next = [](LumoUserManager& u) { return u.nStageIDNext(); };
    // Rows come in pairs around a limit where there is one. Footsteps run from 1 to 18, so 0 and
    // 19 fall back to 3. For the current stage 380 and 10012 are accepted, while 381 and 10013
    // give -1. Gold may be 0 but not negative, and the guide number may be 5 but not 6.
    const std::vector<Case> cases = {
        {"footstepCount", "0", foot, 3, true},
        {"footstepCount", "-2", foot, 3, true},
        {"footstepCount", "19", foot, 3, true},
        {"footstepCount", "1", foot, 1, false},
        {"footstepCount", "18", foot, 18, false},
        {"gold", "-1", [](LumoUserManager& u) { return u.gold(); }, 30, true},
        {"gold", "0", [](LumoUserManager& u) { return u.gold(); }, 0, false},
        {"heart", "-3", [](LumoUserManager& u) { return u.heart(); }, 3, true},
        {"heart", "9", [](LumoUserManager& u) { return u.heart(); }, 9, false},
        {"Star", "-7", [](LumoUserManager& u) { return u.Star(); }, 0, true},
        {"stageIdNow", "-2", now, -1, true},
        {"stageIdNow", "381", now, -1, true},
        {"stageIdNow", "10013", now, -1, true},
        {"stageIdNow", "380", now, 380, false},
        {"stageIdNow", "10012", now, 10012, false},
        {"stageIdNext", "0", next, 0, false},
        {"stageIdNext", "10000", next, -1, true},
        {"newQuestCount", "-1", [](LumoUserManager& u) { return u.newQuestCount(); }, 0, true},
        {"dailyLvClearCount", "-1", [](LumoUserManager& u) { return u.dayClearLvCount(); }, 0, true},
        {"Manyscore", "-100", [](LumoUserManager& u) { return u.GetManyScore(); }, 0, true},
        {"item_2", "-1", [](LumoUserManager& u) { return u.GetItemAmount(2); }, 0, true},
        {"RewardFirst3", "7", [](LumoUserManager& u) { return u.GetRewardFirst(3); }, 0, true},
        {"RewardFirst3", "10004", [](LumoUserManager& u) { return u.GetRewardFirst(3); }, 10004, false},
        {"ClearWorld_1", "8", [](LumoUserManager& u) { return u.GetWorldClearNum(1); }, 0, true},
        {"ClearWorld_1", "2", [](LumoUserManager& u) { return u.GetWorldClearNum(1); }, 2, false},
        {"updateGuidePopCount_4", "-1", [](LumoUserManager& u) { return u.GetUpgradePopCount(4); }, 0, true},
        {"updateGuideDoneCount_0", "-1", [](LumoUserManager& u) { return u.GetUpgradeDoneCount(0); }, 0, true},
        {"GuideNum", "6", [](LumoUserManager& u) { return u.GuidCheckNum(); }, 0, true},
        {"GuideNum", "5", [](LumoUserManager& u) { return u.GuidCheckNum(); }, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " = " + c.stored);
        // Leaves the case's own key as the only one in the store. The user manager is not reset,
        // so a rejected value must actively be replaced by the default: the stageIdNext row with
        // "0" leaves 0 behind, and the next row, with "10000", must still end at -1.
        Platform::Settings().DeleteAll();
        Prefs::SetString(c.key, c.stored);
        LogCapture log;
        // Load is called directly, without the intro, so only the loader is at work and the saver
        // stays disabled.
        prefs().Load();
        EXPECT_EQ(c.read(user()), c.expected);
        EXPECT_EQ(log.Contains("\"" + c.key + "\" is outside"), c.logged) << log.text();
        // The semicolon keeps the search narrow, since a bare "0" or "1" could match a digit
        // anywhere in the log.
        EXPECT_FALSE(log.Contains(c.stored + ";")) << "the value is not logged: " << log.text();
    }
}

TEST_F(PrefsTest, EntriesWrittenWholeUnderAnotherPassPhraseAreCountedAndLogged) {
    // The pass phrase is static and decides both the names and the values of entries. It is
    // switched just for the two foreign entries and put back before "Star" is written, which then
    // loads normally beside them.
    const std::string ours = Prefs::key();
    Prefs::SetKey("abcdefghijklmnopqrstuvwxyz012345");
    Prefs::SetInt("gold", 99);
    Prefs::SetInt("heart", 1);
    Prefs::SetKey(ours);
    Prefs::SetInt("Star", 5);
    {
        LogCapture log;
        StartIntro();
        EXPECT_EQ(user().gold(), 30) << "their names do not even match";
        EXPECT_EQ(user().Star(), 5);
        // Looking up "gold" under our phrase finds no entry, so there is no failed key to list.
        // The two foreign entries show up only in the count over the whole store.
        EXPECT_TRUE(prefs().unreadableKeys().empty());
        EXPECT_EQ(prefs().unreadableEntries(), 2);
        EXPECT_TRUE(log.Contains("2 stored entries cannot be read")) << log.text();
    }
    LogCapture again;
    prefs().Load();  // the loading screen loads again: said once is enough
    // Still 2 and not 4: each load counts afresh instead of adding to the earlier result.
    EXPECT_EQ(prefs().unreadableEntries(), 2);
    EXPECT_FALSE(again.Contains("cannot be read")) << again.text();
}

// ---- saving ---------------------------------------------------------------------

struct SaveCase {
    const char* key;
    std::function<void(LumoPlayerPrefs&)> save;
    // True when the save must write nothing while the saver is disabled.
    bool gated;
};

// Every save writes its own key (numbered families: the index right after the
// prefix, with or without an underscore as the key's name has it) and nothing
// else; the gated ones write nothing before the intro starts the saver.
TEST_F(PrefsTest, EachSaveWritesItsKeyAndTheGatedOnesWaitForTheIntro) {
    using P = LumoPlayerPrefs;
    const std::vector<SaveCase> cases = {
        {"init", &P::SaveInit, true},
        {"bgm", &P::SaveBGM, true},
        {"sfx", &P::SaveSFX, true},
        {"evs", &P::SaveEVS, true},
        {"gold", &P::SaveGold, true},
        {"heart", &P::SaveHeart, false},
        {"Star", &P::SavePlayerGetStar, true},
        {"score", &P::SaveScore, true},
        {"stageIdNow", &P::SaveStageIdNow, true},
        {"stageIdNext", &P::SaveStageIDNext, true},
        {"footstepCount", &P::SavePlayerFootCount, true},
        {"isFirstUpgrade", &P::SaveFirstUpgrade, false},
        {"LastPrincessMap", &P::LastMapPrincess, false},
        {"LastMerchantMap", &P::LastMapMerchant, false},
        {"BossMap", &P::BossMapClear, false},
        {"mylang", &P::SaveLang, false},
        {"newQuestCount", &P::SaveNewQuestCount, true},
        {"dailyLvClearCount", &P::SaveDailyLvCleartCount, true},
        {"Manyscore", &P::SaveManyScore, true},
        {"item_2", [](P& p) { p.SaveItem(2); }, true},
        {"isLockStage_13", [](P& p) { p.SaveLockStage(13); }, true},
        {"RewardFirst3", [](P& p) { p.SaveFirstReward(3); }, false},
        {"ClearWorld_2", [](P& p) { p.SaveWorldClear(2); }, true},
        {"charge", &P::SaveCharge, true},
        {"login", &P::SaveLogin, true},
        {"gamelogin", &P::SaveLoginTime, false},
        {"questAccept", &P::SaveQuestAccept, true},
        {"questComplete", &P::SaveQuestComplete, true},
        {"updateGuidePopCount_4", [](P& p) { p.SaveUpdateGuideCount(4); }, true},
        {"updateGuideDoneCount_0", [](P& p) { p.SaveUpdateDoneCount(0); }, true},
        {"KnightGuide2", [](P& p) { p.SaveKnightGuide(2); }, false},
        {"GuideNum", &P::GuideCheckNum, false},
    };
    LumoPlayerPrefs& saver = prefs();
    // The quest saves write no key unless these functions are set, so without them the two quest
    // rows would fail even with the saver enabled.
    saver.quests.acceptData = [] { return std::string("1@2"); };
    saver.quests.completeData = [] { return std::string("3"); };
    user().SetKnightGuideHide(2, "Guide-Key");
    for (bool enabled : {false, true}) {
        // The switch is set directly rather than through StartIntro, so no loading takes place and
        // the same saver serves both passes.
        saver.enabled(enabled);
        for (const SaveCase& c : cases) {
            SCOPED_TRACE(std::string(c.key) + (enabled ? " (enabled)" : " (before the intro)"));
            // Emptying the store for each row lets the number of keys below speak for this one
            // save. The flush count is read after it, so that only flushes made by the save itself
            // would show.
            m_settings->DeleteAll();
            const int flushes = m_settings->saveCount();
            c.save(saver);
            // For example "heart" is not gated and writes in both passes, while "gold" writes only
            // in the second.
            const bool writes = enabled || !c.gated;
            EXPECT_EQ(Prefs::HasKey(c.key), writes);
            // "init" goes with "initTime"; every other save writes one key.
            EXPECT_EQ(m_settings->Keys().size(), writes ? (std::string(c.key) == "init" ? 2u : 1u) : 0u);
            EXPECT_EQ(m_settings->saveCount(), flushes) << "a save never flushes by itself";
        }
    }
    // The names of the numbered families, the other way round, do not exist.
    m_settings->DeleteAll();
    // The loop's last pass left the saver enabled. That matters for SaveWorldClear and SaveItem,
    // which are gated: disabled, they would write nothing, and the missing names would prove
    // nothing.
    saver.SaveFirstReward(3);
    saver.SaveKnightGuide(2);
    saver.SaveWorldClear(2);
    saver.SaveItem(2);
    for (const char* wrong : {"RewardFirst_3", "KnightGuide_2", "ClearWorld2", "item2"}) EXPECT_FALSE(Prefs::HasKey(wrong)) << wrong;
    EXPECT_EQ(Stored("KnightGuide2"), "Guide-Key");
}

TEST_F(PrefsTest, FamilyIndexesOutsideTheirRangeWriteNoKey) {
    // The saver must be enabled first, otherwise the gate alone would keep SaveItem and
    // SaveLockStage from writing, and their index checks would not be tested.
    StartIntro();
    LogCapture log;
    // Items run from 0 to 4, locks from 0 to 13, first rewards from 0 to 11 and knight guides from
    // 0 to 4, so each call is one step outside its family.
    prefs().SaveItem(5);
    prefs().SaveLockStage(-1);
    prefs().SaveFirstReward(12);
    prefs().SaveKnightGuide(5);
    EXPECT_TRUE(m_settings->Keys().empty());
    EXPECT_TRUE(log.Contains("no key RewardFirst12")) << log.text();
}

// With no quest functions attached, a save must not replace the stored quests with an empty text,
// as that would lose the player's progress. Once the setters are there, the next load hands the
// stored texts over.
TEST_F(PrefsTest, QuestKeysAreLeftAloneUntilTheQuestManagerIsThere) {
    Prefs::SetString("questAccept", "101@0@1");
    StartIntro();
    prefs().SaveQuestAccept();
    prefs().SaveQuestComplete();
    EXPECT_EQ(Stored("questAccept"), "101@0@1");
    EXPECT_FALSE(Prefs::HasKey("questComplete"));

    // The dash tells a call with an empty text from no call at all: the missing questComplete key
    // must still reach its setter, as "".
    std::string accepted = "-", completed = "-";
    prefs().quests.setAcceptData = [&](const std::string& t) { accepted = t; };
    prefs().quests.setCompleteData = [&](const std::string& t) { completed = t; };
    prefs().Load();
    EXPECT_EQ(accepted, "101@0@1");
    EXPECT_EQ(completed, "");
}

// ---- flushing ---------------------------------------------------------------------

TEST_F(PrefsTest, SavesOfOneFrameGoOutInOneFlush) {
    LumoPlayerPrefs& saver = prefs();
    // The change is put in the store at once and isSave stays true, but three frames pass without
    // a flush because the saver is disabled. The first frame after the intro sends it out.
    saver.SaveHeart();  // not gated, but no flush before the intro
    Frame(3);
    EXPECT_EQ(m_settings->saveCount(), 0);
    EXPECT_TRUE(saver.isSave());

    StartIntro();
    Frame();
    EXPECT_EQ(m_settings->saveCount(), 1) << "pending since before the intro";
    EXPECT_FALSE(saver.isSave());

    saver.SaveGold();
    saver.SaveHeart();
    saver.SaveItem(3);
    Frame();
    EXPECT_EQ(m_settings->saveCount(), 2);
    Frame(5);
    EXPECT_EQ(m_settings->saveCount(), 2) << "no save, no flush";

    // Saves made by other objects during the frame are flushed in it.
    GameObject* go = m_engine->CreateObject("Shop");
    auto* shop = go->AddComponent<test::Recorder>();
    // Runs in the frame's update, on an object created after the saver. Both of its saves must
    // still leave in that same frame, so the flush has to come after the updates. Gold goes from
    // the default 30 to 26.
    shop->onUpdate = [&] {
        user().gold(user().gold() - 4);
        prefs().SaveGold();
        user().heart(user().heart() + 1);
        prefs().SaveHeart();
    };
    Frame();
    EXPECT_EQ(m_settings->saveCount(), 3);
    EXPECT_EQ(Stored("gold"), "26");
    EXPECT_FALSE(saver.isSave());
}

// A store that refuses its first flushes.
class RefusingStore : public MemoryStoredSettings {
public:
    // The old value is tested and then lowered: calls one and two see 2 and 1 and fail, the third
    // sees 0 and succeeds, as do later ones. The save count rises on refused calls too, so it
    // counts attempts.
    int refuse = 2;
    bool Save() override {
        ++m_nSaveCount;
        return refuse-- <= 0;
    }
};

TEST_F(PrefsTest, AFailedFlushIsLoggedOnceAndTriedAgainEveryFrame) {
    auto store = std::make_unique<RefusingStore>();
    // The plain pointer is taken before the move, because the platform owns the store afterwards.
    // The store is swapped before StartIntro, so that the load and the flushes both use it.
    RefusingStore* refusing = store.get();
    Platform::SetSettings(std::move(store));
    StartIntro();
    LogCapture log;
    prefs().SaveGold();
    Frame();
    Frame();
    EXPECT_EQ(refusing->saveCount(), 2);
    EXPECT_TRUE(prefs().isSave()) << "the changes stay pending";
    Frame();
    EXPECT_EQ(refusing->saveCount(), 3);
    EXPECT_FALSE(prefs().isSave());
    Frame();
    EXPECT_EQ(refusing->saveCount(), 3);
    size_t lines = 0;
    // Counts how often the message occurs; stepping one past each hit keeps find from returning
    // the same one again. Two refused flushes must leave a single line.
    for (size_t at = 0; (at = log.text().find("could not be written", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, 1u);
}

TEST_F(PrefsTest, TheLastFramesSavesAreFlushedWhenTheGameEnds) {
    StartIntro();
    user().gold(12);
    prefs().SaveGold();
    // No frame runs after the save, so the one flush counted below can only come from taking the
    // engine down.
    m_engine.reset();
    EXPECT_EQ(m_settings->saveCount(), 1);
}

// ---- a save and a reload of every key ------------------------------------------------

TEST_F(PrefsTest, EverySavedValueComesBackAfterARestart) {
    // With an offset other than zero, a date converted between UTC and local time on only one side
    // of the round trip would come back two hours off.
    clock().SetLocalOffset(2h);
    StartIntro();
    LumoUserManager& u = user();
    LumoPlayerPrefs& p = prefs();
    // Both functions read these strings by reference, and the same strings are compared with what
    // the setters receive after the restart.
    std::string accept = "101@1 102@0", complete = "7@8";
    p.quests.acceptData = [&] { return accept; };
    p.quests.completeData = [&] { return complete; };

    u.isInit(false);
    u.dtInitTime(Utc(2026, 12, 24, 18, 30, 15));
    u.isBGMMute(true);
    u.isSFXMute(false);
    u.isEVSMute(true);
    u.gold(123);
    u.heartLoad(5);
    u.Star(44);
    u.SetScoreData("5&100,10012&40,3&7");
    u.nStageIDNow(17);
    u.nStageIDNext(18);
    u.PlayerFootCount(6);
    u.isFirstUpgrade(false);
    u.LastPrincess(true);
    u.LastMerchant(true);
    u.BossMap(true);
    u.myLanguage("TH");
    u.newQuestCount(3);
    u.dayClearLvCount(2);
    u.manyScoreLoad(999);
    // Values differ by index so that mixed-up keys show. Items hold 10 to 14, and locks are closed
    // at 0, 3, 6, 9 and 12 and open elsewhere, against a default of all closed. Odd first rewards
    // hold 10001 + k, so index 11 holds 10012, and worlds hold 1, 2, 3, 4 and then zeros.
    for (int k = 0; k < 5; ++k) u.UpdateItem(k, 10 + k, false);
    for (int k = 0; k < 14; ++k) u.SetLockStage(k, k % 3 == 0);
    for (int k = 0; k < 12; ++k) u.SetRewardFirst(k, k % 2 ? 10001 + k : 0);
    for (int k = 0; k < 7; ++k) u.SetWorldClearNum(k, k < 4 ? k + 1 : 0);
    u.dtCharge(Utc(2027, 3, 15, 9, 55, 1));
    u.dtLogin(Utc(2027, 3, 15, 8, 0, 59));  // today: the frame below makes no daily reset
    u.gmLogin(Utc(2027, 3, 15, 11, 59, 58));
    for (int k = 0; k < 5; ++k) {
        // The two counters run in opposite directions, 1 to 5 and 5 to 1, so exchanging them would
        // be noticed at each index but the middle one.
        u.SetUpgradePopCount(k, k + 1);
        u.SetUpgradeDoneCount(k, 5 - k);
        u.SetKnightGuideHide(k, k < 3 ? "Guide-" + std::to_string(k) : "");
    }
    u.GuidCheckNum(3);

    p.SaveInit();
    p.SaveBGM();
    p.SaveSFX();
    p.SaveEVS();
    p.SaveGold();
    p.SaveHeart();
    p.SavePlayerGetStar();
    p.SaveScore();
    p.SaveStageIdNow();
    p.SaveStageIDNext();
    p.SavePlayerFootCount();
    p.SaveFirstUpgrade();
    p.LastMapPrincess();
    p.LastMapMerchant();
    p.BossMapClear();
    p.SaveLang();
    p.SaveNewQuestCount();
    p.SaveDailyLvCleartCount();
    p.SaveManyScore();
    for (int k = 0; k < 5; ++k) p.SaveItem(k);
    for (int k = 0; k < 14; ++k) p.SaveLockStage(k);
    for (int k = 0; k < 12; ++k) p.SaveFirstReward(k);
    for (int k = 0; k < 7; ++k) p.SaveWorldClear(k);
    p.SaveCharge();
    p.SaveLogin();
    p.SaveLoginTime();
    p.SaveQuestAccept();
    p.SaveQuestComplete();
    for (int k = 0; k < 5; ++k) {
        p.SaveUpdateGuideCount(k);
        p.SaveUpdateDoneCount(k);
        p.SaveKnightGuide(k);
    }
    p.GuideCheckNum();
    // Gives the saver a frame to flush the pending saves before the restart.
    Frame();

    Restart();
    std::string gotAccept, gotComplete;
    // Set before StartIntro, because the quest texts are handed over during the load and a setter
    // attached later would miss them.
    prefs().quests.setAcceptData = [&](const std::string& t) { gotAccept = t; };
    prefs().quests.setCompleteData = [&](const std::string& t) { gotComplete = t; };
    StartIntro();
    LumoUserManager& v = user();
    EXPECT_FALSE(v.isInit());
    EXPECT_EQ(v.dtInitTime(), Utc(2026, 12, 24, 18, 30, 15));
    EXPECT_TRUE(v.isBGMMute());
    EXPECT_FALSE(v.isSFXMute());
    EXPECT_TRUE(v.isEVSMute());
    EXPECT_EQ(v.gold(), 123);
    EXPECT_EQ(v.heart(), 5);
    EXPECT_EQ(v.Star(), 44);
    EXPECT_EQ(v.GetScoreData(), "5&100,10012&40,3&7");
    EXPECT_EQ(v.nStageIDNow(), 17);
    EXPECT_EQ(v.nStageIDNext(), 18);
    EXPECT_EQ(v.PlayerFootCount(), 6);
    EXPECT_FALSE(v.isFirstUpgrade());
    EXPECT_TRUE(v.LastPrincess());
    EXPECT_TRUE(v.LastMerchant());
    EXPECT_TRUE(v.BossMap());
    EXPECT_EQ(v.myLanguage(), "TH");
    EXPECT_EQ(v.newQuestCount(), 3);
    EXPECT_EQ(v.dayClearLvCount(), 2);
    EXPECT_EQ(v.GetManyScore(), 999);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(v.GetItemAmount(k), 10 + k) << k;
    for (int k = 0; k < 14; ++k) EXPECT_EQ(v.GetIsLockStage(k), k % 3 == 0) << k;
    for (int k = 0; k < 12; ++k) EXPECT_EQ(v.GetRewardFirst(k), k % 2 ? 10001 + k : 0) << k;
    for (int k = 0; k < 7; ++k) EXPECT_EQ(v.GetWorldClearNum(k), k < 4 ? k + 1 : 0) << k;
    EXPECT_EQ(v.dtCharge(), Utc(2027, 3, 15, 9, 55, 1));
    EXPECT_EQ(v.dtLogin(), Utc(2027, 3, 15, 8, 0, 59));
    EXPECT_EQ(v.gmLogin(), Utc(2027, 3, 15, 11, 59, 58));
    EXPECT_EQ(gotAccept, accept);
    EXPECT_EQ(gotComplete, complete);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(v.GetUpgradePopCount(k), k + 1);
        EXPECT_EQ(v.GetUpgradeDoneCount(k), 5 - k);
        EXPECT_EQ(v.GetKnightGuideHide(k), k < 3 ? "Guide-" + std::to_string(k) : "");
    }
    EXPECT_EQ(v.GuidCheckNum(), 3);
    EXPECT_TRUE(prefs().unreadableKeys().empty());
}

// ---- the write after a cloud load --------------------------------------------------

TEST_F(PrefsTest, TheWholeProfileIsWrittenOnceAfterACloudLoad) {
    int questSaves = 0;
    // Returns true on its first call only, so that the second SaveWholeProfile below gets no new
    // quest data and has no reason to flush.
    prefs().quests.save = [&] { return ++questSaves == 1; };
    user().changed(true);
    EXPECT_FALSE(user().Save(false)) << "a disabled saver writes nothing";
    EXPECT_TRUE(user().changed()) << "so the change waits";
    EXPECT_TRUE(m_settings->Keys().empty());

    StartIntro();
    user().gold(55);
    user().SetLockStage(4, false);
    // Read after the intro, so the difference below belongs to SaveWholeProfile alone. Unlike the
    // single saves, it flushes by itself, without waiting for a frame.
    const int flushes = m_settings->saveCount();
    prefs().SaveWholeProfile();
    EXPECT_EQ(m_settings->saveCount(), flushes + 1);
    EXPECT_FALSE(user().changed());
    EXPECT_EQ(Stored("gold"), "55");
    EXPECT_EQ(Stored("isLockStage_4"), "0");
    // Only gold and one lock were changed, yet the untouched values must be written as well. The
    // numbered names are the last of their families, which shows that the writing goes through to
    // the end of each.
    for (const char* key : {"heart", "Star", "score", "stageIdNow", "stageIdNext", "footstepCount", "isFirstUpgrade",
                            "LastPrincessMap", "LastMerchantMap", "BossMap", "mylang", "newQuestCount", "bgm", "sfx",
                            "evs", "Manyscore", "dailyLvClearCount", "item_4", "isLockStage_13", "RewardFirst11",
                            "ClearWorld_6"})
        EXPECT_TRUE(Prefs::HasKey(key)) << key;
    EXPECT_FALSE(Prefs::HasKey("charge")) << "dates keep their own writers";

    prefs().SaveWholeProfile();  // nothing changed since
    EXPECT_EQ(m_settings->saveCount(), flushes + 1);
    EXPECT_EQ(questSaves, 2);
    EXPECT_FALSE(user().Save(true)) << "no cloud store yet: nothing was written";
}

}  // namespace
}  // namespace lumo
