/*
 * Checks the way into the game: the loading scene a stage gets, the pieces pooled for it, what the
 * title does with a stored profile, and how a failed table download is tried again. The profile
 * tests write preferences, create the intro component and step a frame so that it does its work,
 * then compare both the live state and the stored text. The download test runs the loading
 * component against a local HTTP server. Settings, resources, the language and several flags are
 * shared by the whole process, so their order of setting and clearing matters between tests.
 */
#include "screens/LumoScenes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <thread>

#include "core/GCryptPlayerPrefs.h"
#include "data/LumoCSVManager.h"
#include "data/LumoDataHost.h"
#include "platform/Headless.h"
#include "platform/Localization.h"
#include "platform/Web.h"
#include "profile/LumoProfileStore.h"
#include "tests/TestHttpServer.h"
#include "screens/LumoChangeScene.h"
#include "stage/LumoStageManager.h"
#include "tests/profile/ProfileTestSupport.h"
#include "worldmap/GameComponents.h"

namespace lumo {
namespace {

using namespace std::chrono_literals;
using Prefs = GCryptPlayerPrefs;

// The second argument tells whether the boss is already beaten. It turns 175 back to the plain
// look, and the neighbouring 174 shows that the boss look belongs to the one stage and not to a
// range.
TEST(SceneSwitch, TheBossLevelLoadsWithTheBossLookUntilTheBossIsBeaten) {
    EXPECT_EQ(LumoChangeScene::LoadingSceneFor(175, false), "Loading (Boss)");
    EXPECT_EQ(LumoChangeScene::LoadingSceneFor(175, true), "Loading");
    EXPECT_EQ(LumoChangeScene::LoadingSceneFor(174, false), "Loading");
    EXPECT_EQ(LumoChangeScene::LoadingSceneFor(1, false), "Loading");
}

TEST(SceneLoading, AStagesPoolsCoverAFullBoardPerColour) {
    Platform::SetResources(nullptr);
    const LumoSceneLoading::PoolPlan one = LumoSceneLoading::PlanFor(1, false);
    // This has to stop the test, since the number of colours is the divisor below.
    ASSERT_FALSE(one.colours.empty());
    const int n = static_cast<int>(one.colours.size());
    // The 36 cells are shared among the colours, rounded up, with 5 spare pieces each. With 5
    // colours that is (36 + 4) / 5 = 8, plus 5 = 13; with 4 it is 39 / 4 = 9, plus 5 = 14.
    EXPECT_EQ(one.perColour, (36 + n - 1) / n + 5) << "stage 1 is 6x6";
    EXPECT_FALSE(one.summon);
    const LumoSceneLoading::PoolPlan none = LumoSceneLoading::PlanFor(381, false);  // no map
    // Without a map there are no colours to share the cells among, so the plan has to come back as
    // zero instead of dividing.
    EXPECT_TRUE(none.colours.empty());
    EXPECT_EQ(none.perColour, 0);
}

// The title's first steps on a returning player's profile: the login dates
// and, after more than 30 days away, the knight's guide bubbles again.
class IntroTest : public test::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        RegisterGameComponents();
        StartIntro();
    }
    // A player who last came `away` ago and saw `seen` guide bubbles.
    void Returning(std::chrono::seconds away, int seen) {
        // A stored false is what marks a profile as played before; with no such entry the title
        // takes the player for a new one.
        user().isInit(false);
        prefs().SaveInit();
        user().gmLogin(clock().UtcNow() - away);
        prefs().SaveLoginTime();
        user().GuidCheckNum(seen);
        prefs().GuideCheckNum();
        // Each bubble has its own key, numbered from 0, beside the stored count; the title has to
        // drop or keep both together.
        for (int i = 0; i < seen; ++i) Prefs::SetString(LumoPlayerPrefs::KnightGuideKey(i), "Guide" + std::to_string(i));
        Frame();
    }
    // Only creates the component. Callers step a frame before they look at its results.
    LumoSceneIntro* Intro() {
        GameObject* go = m_engine->CreateObject("SceneIntro");
        return go->AddComponent<LumoSceneIntro>();
    }
};

TEST_F(IntroTest, MoreThanThirtyDaysAwayShowsTheGuideBubblesAgain) {
    struct Case {
        std::chrono::seconds away;
        int seen;
        bool kept;
    };
    // Only whole days count: 30 days and 23 hours are still 30, which is not more than 30, so the
    // bubbles stay, while 31 days clear them. The last row has no bubbles and checks just the
    // login date and the first-run flag.
    const Case cases[] = {{std::chrono::days(31), 3, false}, {std::chrono::days(30), 3, true},
                          {std::chrono::days(30) + 23h, 2, true}, {std::chrono::days(40), 0, true}};
    for (const Case& c : cases) {
        Restart();
        StartIntro();
        Returning(c.away, c.seen);
        Restart();  // a new run: the login flag is down again
        LumoSceneIntro* intro = Intro();
        Frame();
        EXPECT_FALSE(intro->IsFirst);
        EXPECT_EQ(Stored("gamelogin"), GValueParse::DateToText(clock().UtcNow())) << "the login is now";
        for (int i = 0; i < c.seen; ++i)
            EXPECT_EQ(Prefs::HasKey(LumoPlayerPrefs::KnightGuideKey(i)), c.kept) << c.away.count() << " s, bubble " << i;
        if (c.seen > 0) {
            EXPECT_EQ(Prefs::HasKey("GuideNum"), c.kept) << c.away.count() << " s";
        }
    }
}

// The language a run shows: the system's on a first run that chose none,
// else the chosen one (it survives a restart); a run's own language
// (lumo --language) wins for that run and is not kept.
TEST_F(IntroTest, TheChosenLanguageComesBackAfterARestart) {
    struct Case {
        const char* name;
        bool first;
        const char* stored;    // nullptr: never chosen
        const char* override;  // "": none
        std::string shown;
        std::optional<std::string> kept;
    };
    // Asked for instead of written down, so the first row holds whatever language the machine runs
    // in.
    const std::string system = LumoSceneIntro::SettingLanguage();
    const Case cases[] = {
        {"a first run takes the system's", true, nullptr, "", system, system},
        {"a first run keeps what was chosen on the title", true, "TH", "", "TH", "TH"},
        {"a returning player gets the chosen one", false, "JA", "", "JA", "JA"},
        {"the run's own language wins and is not kept", false, "JA", "KO", "KO", "JA"},
        {"an unknown stored language is left alone", false, "XX", "", "EN", "XX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Wipes what the row before stored; a leftover "init" or "mylang" would turn a first run
        // into a returning one.
        GCryptPlayerPrefs::DeleteAll();
        if (!c.first) Prefs::SetBool("init", false);
        if (c.stored) Prefs::SetString("mylang", c.stored);
        // The known starting point: the row with "XX" expects this language to stay because the
        // stored one is not taken up.
        Localization::SetLanguage("EN");
        LumoSceneIntro::g_strLanguageOverride = c.override;
        Intro();
        Frame();
        // The override is static and would otherwise reach into the next row.
        LumoSceneIntro::g_strLanguageOverride.clear();
        EXPECT_EQ(Localization::language(), c.shown);
        // Compared apart from the shown language: with JA stored and KO as the run's own, KO is
        // shown and JA must still be stored.
        EXPECT_EQ(Stored("mylang"), c.kept);
    }
    Localization::SetLanguage("EN");
}

TEST_F(IntroTest, ANewPlayersStartGoesStraightIntoTheFirstStage) {
    LumoSceneIntro* intro = Intro();
    Frame();
    ASSERT_TRUE(intro->IsFirst);
    intro->OnClickStart();
    EXPECT_EQ(user().nStageIDNow(), 1);
    EXPECT_EQ(Stored("stageIdNow"), "1");
    EXPECT_EQ(LumoStageManager::g_nStageID, 1);
    EXPECT_FALSE(LumoStageManager::g_IsRewardMap);
    // The flag is static and outlives this test, so it is lowered for those that follow.
    LumoStageManager::g_IsWorldMap = false;
}

}  // namespace
}  // namespace lumo

namespace lumo {
namespace {

// The loading screen's table download: a failed one shows the
// connection-failed popup, and its Retry starts all six again.
TEST(SceneLoadingDownload, AFailedDownloadAsksAndItsRetryStartsAgain) {
    Platform::SetSettings(std::make_unique<MemoryStoredSettings>());
    auto resources = std::make_unique<MemoryTextResources>();
    // The popup's template is cut down to its one component, which is enough for it to be created
    // and for its Retry to be called.
    resources->Set("Prefabs_v2/Loading/ServerConnect (Fail)",
                   R"J({"name": "ServerConnect (Fail)", "components": [{"type": "LumoUIPopupConnectFailed"}]})J");
    Platform::SetResources(std::move(resources));
    const std::string quests = "level,level_reward,id,type,target_id,amount,reward_gold,descKo,descEn,descJa,descTh\n";
    const std::map<std::string, std::string> tables = {
        {"Quest", quests + "1,0,1,16,1,1,10,a,b,c,d\n"},
        {"Mission", quests + "1,0,11,1,0,1,0,a,b,c,d\n"},
        {"Item", "id,price,nameEn,descEn,got_msgEn,nameKo,descKo,got_msgKo,nameJa,descJa,got_msgJa,nameTh,descTh,got_msgTh\n"
                 "1,20,n,d,g,n,d,g,n,d,g,n,d,g\n"},
        {"StageItem", "level,level_reward,item1,item2\n1,0,1,4\n"},
        {"StageLock", "id,star\n1,45\n"},
        {"WorldHistory", "Level,worldNum,histroyKey\n1,1,History.World1.1\n"}};
    test::TestHttpServer server;
    // Only Quest fails; the other five tables are served properly, so a single failure has to be
    // enough to bring up the popup.
    for (const auto& [name, text] : tables)
        server.Set("/game-data/" + name + ".csv", test::HttpResponse(name == "Quest" ? "500 Oops" : "200 OK", text));
    // Has to be set before the loading component starts its downloads, as it points them at the
    // local server.
    setenv(LumoDataHost::ENV_NAME, server.Url().c_str(), 1);
    RegisterGameComponents();
    HeadlessRunner runner;
    OpenMemoryProfile();
    GameObject* popupParent = runner.engine().CreateObject("Popup");
    LumoSceneLoading::type = LumoSceneLoading::E_TYPE::Intro;
    auto* loading = runner.engine().CreateObject("SceneLoading")->AddComponent<LumoSceneLoading>();
    // Given before the first step, so the parent is in place by the time a download can fail.
    loading->goPopup = popupParent;

    const auto failed = [&] { return LumoUIPopupConnectFailed::Inst() != nullptr; };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The answers arrive in real time while a step is simulated time, so the loop sleeps briefly
    // between steps and is limited by the wall clock, not by a number of steps.
    while (!failed() && std::chrono::steady_clock::now() < deadline) {
        runner.Step();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    ASSERT_TRUE(failed()) << "the failed download asks";
    EXPECT_EQ(server.Requests("/game-data/Quest.csv"), 1);
    // Thirty further steps would bring out a retry that starts by itself.
    runner.Step(30);
    EXPECT_EQ(server.Requests("/game-data/Quest.csv"), 1) << "nothing again until Retry";

    // The good answer is in place before Retry is pressed, or the second round would fail like the
    // first.
    server.Set("/game-data/Quest.csv", test::HttpResponse("200 OK", tables.at("Quest")));
    LumoUIPopupConnectFailed::Inst()->OnClickRetry();
    const auto done = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!LumoCSVManager::Inst().AllLoaded() && std::chrono::steady_clock::now() < done) {
        runner.Step();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    EXPECT_TRUE(LumoCSVManager::Inst().AllLoaded());
    EXPECT_EQ(server.Requests("/game-data/Quest.csv"), 2);
    // Item had already arrived in the first round, so a second request shows that Retry does not
    // fetch just the failed table.
    EXPECT_EQ(server.Requests("/game-data/Item.csv"), 2) << "all six start again";
    // Done while the local server still exists; it goes only at the end of the test.
    Web::Shutdown();
    unsetenv(LumoDataHost::ENV_NAME);
    Platform::SetResources(nullptr);
    Platform::SetSettings(nullptr);
}

}  // namespace
}  // namespace lumo
