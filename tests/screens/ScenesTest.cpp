#include "screens/LumoScenes.h"

#include <gtest/gtest.h>

#include "core/GCryptPlayerPrefs.h"
#include "screens/LumoChangeScene.h"
#include "stage/LumoStageManager.h"
#include "tests/profile/ProfileTestSupport.h"
#include "worldmap/GameComponents.h"

namespace lumo {
namespace {

using namespace std::chrono_literals;
using Prefs = GCryptPlayerPrefs;

TEST(SceneSwitch, TheBossLevelLoadsWithTheBossLookUntilTheBossIsBeaten) {
    EXPECT_EQ(LumoChangeScene::LoadingSceneFor(175, false), "Loading (Boss)");
    EXPECT_EQ(LumoChangeScene::LoadingSceneFor(175, true), "Loading");
    EXPECT_EQ(LumoChangeScene::LoadingSceneFor(174, false), "Loading");
    EXPECT_EQ(LumoChangeScene::LoadingSceneFor(1, false), "Loading");
}

TEST(SceneLoading, AStagesPoolsCoverAFullBoardPerColour) {
    Platform::SetResources(nullptr);
    const LumoSceneLoading::PoolPlan one = LumoSceneLoading::PlanFor(1, false);
    ASSERT_FALSE(one.colours.empty());
    const int n = static_cast<int>(one.colours.size());
    EXPECT_EQ(one.perColour, (36 + n - 1) / n + 5) << "stage 1 is 6x6";
    EXPECT_FALSE(one.summon);
    const LumoSceneLoading::PoolPlan none = LumoSceneLoading::PlanFor(379, false);  // no map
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
        user().isInit(false);
        prefs().SaveInit();
        user().gmLogin(clock().UtcNow() - away);
        prefs().SaveLoginTime();
        user().GuidCheckNum(seen);
        prefs().GuideCheckNum();
        for (int i = 0; i < seen; ++i) Prefs::SetString(LumoPlayerPrefs::KnightGuideKey(i), "Guide" + std::to_string(i));
        Frame();
    }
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
        if (c.seen > 0) EXPECT_EQ(Prefs::HasKey("GuideNum"), c.kept) << c.away.count() << " s";
    }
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
    LumoStageManager::g_IsWorldMap = false;
}

}  // namespace
}  // namespace lumo
