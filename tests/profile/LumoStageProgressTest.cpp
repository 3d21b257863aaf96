#include "profile/LumoStageProgress.h"

#include <gtest/gtest.h>

#include "tests/profile/ProfileTestSupport.h"

namespace lumo {
namespace {

class StageProgressTest : public test::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        StartIntro();
    }
};

TEST_F(StageProgressTest, AStageTakesAHeartAndAWinGivesItBack) {
    ASSERT_EQ(LumoStageProgress::TakeHeart(), 3);
    EXPECT_EQ(user().heart(), 2);
    EXPECT_EQ(Stored("heart"), "2");
    EXPECT_EQ(Stored("charge"), GValueParse::DateToText(clock().UtcNow())) << "the refill clock starts";

    user().dayClearLvCount(1);
    EXPECT_TRUE(LumoStageProgress::Won(4, false, 1200, 3));
    EXPECT_EQ(user().heart(), 3);
    EXPECT_EQ(Stored("heart"), "3");
    EXPECT_EQ(user().dayClearLvCount(), 2);
    EXPECT_EQ(Stored("dailyLvClearCount"), "2");
    EXPECT_EQ(Stored("Manyscore"), "1200");
    EXPECT_EQ(Stored("score"), "4&1200");

    // A lower score on another stage: no new record, the best of that stage
    // still kept.
    const int before = LumoStageProgress::TakeHeart();
    EXPECT_FALSE(LumoStageProgress::Won(3, true, 800, before));
    EXPECT_EQ(Stored("score"), "4&1200,10003&800");
    EXPECT_EQ(Stored("Manyscore"), "1200");
    Frame();
    EXPECT_FALSE(prefs().isSave()) << "flushed";
}

TEST_F(StageProgressTest, OnlyAHeartActuallyTakenIsGivenBack) {
    struct Case {
        const char* what;
        bool testBuild;
        int hearts;
        bool taken;
        int duringPlay;  // hearts after the refill clock ran during play; -1: none ran
        int afterWin;
    };
    for (const Case c : {Case{"normal", false, 3, true, -1, 3}, Case{"test build", true, 3, false, -1, 3},
                         Case{"no heart left", false, 0, false, -1, 0}, Case{"bought hearts", false, 6, true, -1, 6},
                         Case{"refilled while playing", false, 3, true, 3, 3},
                         Case{"one refill on a low count", false, 1, true, 1, 2},
                         Case{"refilled to full from low", false, 1, true, 3, 3}}) {
        SCOPED_TRACE(c.what);
        user().IsCheatMode(c.testBuild);
        user().heartLoad(c.hearts);
        const int before = LumoStageProgress::TakeHeart();
        EXPECT_EQ(before, c.taken ? c.hearts : 0);
        EXPECT_EQ(user().heart(), c.taken ? c.hearts - 1 : c.hearts);
        if (c.duringPlay >= 0) user().heartLoad(c.duringPlay);
        LumoStageProgress::Won(1, false, 10, before);
        EXPECT_EQ(user().heart(), c.afterWin) << "never a heart more than the player had or the refill allows";
    }
}

TEST_F(StageProgressTest, TheFirstWinAndTheStoryMarks) {
    ASSERT_TRUE(user().isInit());
    EXPECT_FALSE(LumoStageProgress::Success(12, false));
    EXPECT_FALSE(user().isInit());
    EXPECT_EQ(Stored("init"), "0");
    EXPECT_TRUE(Stored("initTime").has_value());

    // The last merchant stage: its mark wins over the boss mark.
    LumoStageProgress::Success(280, true);
    EXPECT_TRUE(user().LastMerchant());
    EXPECT_FALSE(user().BossMap());
    EXPECT_EQ(Stored("LastMerchantMap"), "1");
    EXPECT_FALSE(Stored("BossMap").has_value());
    // Once it is set, a boss beaten there sets the boss mark.
    LumoStageProgress::Success(280, true);
    EXPECT_TRUE(user().BossMap());
    EXPECT_EQ(Stored("BossMap"), "1");

    // The last princess stage is told to the stage until the world map has
    // set the profile's mark.
    EXPECT_TRUE(LumoStageProgress::Success(174, false));
    user().LastPrincess(true);
    EXPECT_FALSE(LumoStageProgress::Success(174, false));
    EXPECT_FALSE(LumoStageProgress::Success(LumoUserManager::GetMapID(174, true), false));
}

TEST_F(StageProgressTest, TheFootstepCountComesFromTheProfile) {
    EXPECT_EQ(LumoStageProgress::FootCount(), 3);
    user().PlayerFootCount(5);
    EXPECT_EQ(LumoStageProgress::FootCount(), 5);
}

}  // namespace
}  // namespace lumo
