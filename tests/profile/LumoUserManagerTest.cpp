/*
 * Drives the player profile in memory: hearts and their refill clock, the daily reset, scores,
 * indexed slots and the links to other systems. Time comes from the fixture's manual clock, so a
 * test moves the clock and then runs a frame, and the frame is what adds hearts or raises the
 * daily flag. Reminder calls go to recorders in place of a real notification service. The saver is
 * not started here, so the tests begin with first-run values and look at the profile, not at
 * stored text.
 */
#include "profile/LumoUserManager.h"

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "tests/profile/ProfileTestSupport.h"

namespace lumo {
namespace {

using namespace std::chrono_literals;
using test::Utc;

// The profile with its reminder calls recorded.
class UserTest : public test::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        user().links.addNotification = [this](int after) { scheduled.push_back(after); };
        user().links.removeNotification = [this] { ++cancelled; };
    }
    // The delays in seconds handed to addNotification, in call order; cancelled counts the calls
    // to removeNotification.
    std::vector<int> scheduled;
    int cancelled = 0;
};

TEST_F(UserTest, AFreshProfileHoldsTheFirstRunValues) {
    LumoUserManager& u = user();
    EXPECT_EQ(u.gold(), 30);
    EXPECT_EQ(u.heart(), 3);
    EXPECT_EQ(u.Star(), 0);
    EXPECT_EQ(u.nStageIDNow(), -1);
    EXPECT_EQ(u.nStageIDNext(), -1);
    EXPECT_EQ(u.PlayerFootCount(), 3);
    EXPECT_EQ(u.myLanguage(), "EN");
    EXPECT_TRUE(u.isInit());
    EXPECT_TRUE(u.isFirstUpgrade());
    EXPECT_FALSE(u.isRewardDaily());
    EXPECT_EQ(u.dtCharge(), Utc(2027, 3, 15, 10)) << "the refill clock starts when the profile is made";
    // MinDate stands for "no gift shown yet"; the daily cases below show what that means for the
    // first reset.
    EXPECT_EQ(u.dtLogin(), GValueParse::MinDate());
    EXPECT_EQ(u.gmLogin(), GValueParse::MinDate());
    EXPECT_TRUE(u.pushTime().IsExpired());
    for (int k = 0; k < LumoConfig::LOCKSTAGE_COUNT; ++k) EXPECT_FALSE(u.GetIsLockStage(k)) << k;
    for (int k = 0; k < 5; ++k) EXPECT_EQ(u.GetItemAmount(k), 0);
    EXPECT_EQ(u.GetScoreData(), "");
}

// ---- hearts -------------------------------------------------------------------

TEST_F(UserTest, LosingAHeartStartsTheClockAndTheReminderUntilTheRefill) {
    const GDateTime t = clock().UtcNow();
    clock().Advance(3600s);  // the profile was made an hour ago
    // Going from 3 to 2 starts the clock at the present moment. Counted from the profile's
    // creation, the 3600 seconds already gone would hold seven steps of 480 and refill the heart
    // on the next frame.
    user().heart(2);
    EXPECT_EQ(user().dtCharge(), t + 3600s);
    EXPECT_EQ(scheduled, (std::vector<int>{480}));
    // A change of hearts cancels the old reminder even when none was pending, and schedules a new
    // one only while hearts are missing. So the refill further down raises this count to 2 but
    // adds nothing to scheduled.
    EXPECT_EQ(cancelled, 1);

    clock().Advance(479s);
    Frame();
    EXPECT_EQ(user().heart(), 2);
    EXPECT_EQ(user().tsCharge(), 479s);
    clock().Advance(1s);
    Frame();
    EXPECT_EQ(user().heart(), 3);
    EXPECT_EQ(user().dtCharge(), t + 3600s + 480s);
    EXPECT_EQ(cancelled, 2) << "full again: the reminder is cancelled";
    EXPECT_EQ(scheduled.size(), 1u) << "and none is scheduled";
}

TEST_F(UserTest, TheReminderFiresWhenTheHeartsAreFullAgain) {
    user().heart(0);  // from 3: the clock starts now, the timer runs 480 s
    // The reminder is for full hearts, not for the next one: the step now running plus one full
    // step for each of the other two missing hearts, 1440 seconds.
    EXPECT_EQ(scheduled, (std::vector<int>{480 + 2 * 480}));
    clock().Advance(100s);
    user().heart(1);  // a heart bought while the clock runs
    // Of the running step 480 - 100 = 380 seconds are left, and one more heart is missing after
    // it: 860 seconds. The clock is not restarted, because the count was below the maximum
    // already.
    EXPECT_EQ(scheduled.back(), 380 + 480);
    EXPECT_EQ(user().dtCharge(), Utc(2027, 3, 15, 10)) << "the clock keeps running below the maximum";
}

// One frame's refill: the hearts at the start, the seconds passed, the hearts expected after it,
// and whether the clock start moves, which it does only when a heart was added.
struct RefillCase {
    int hearts;
    long long elapsed;
    int expected;
    bool clockRestarts;
};

// GoogleTest finds this by argument lookup and prints a failing case in words instead of raw
// bytes, so it has to stay in the namespace of the type.
void PrintTo(const RefillCase& c, std::ostream* os) { *os << c.hearts << " hearts, " << c.elapsed << " s"; }

class HeartRefill : public UserTest, public ::testing::WithParamInterface<RefillCase> {};

// One frame after `elapsed` seconds on the clock: whole 480-second steps add
// hearts up to the maximum; once something was added the clock restarts and
// the seconds left over are dropped.
TEST_P(HeartRefill, OneFrameAddsTheWholeStepsAndDropsTheRest) {
    const RefillCase c = GetParam();
    user().heartLoad(c.hearts);
    // Read after heartLoad, so the comparison below holds whatever the load does to the clock.
    const GDateTime start = user().dtCharge();
    clock().Advance(std::chrono::seconds(c.elapsed));
    Frame();
    EXPECT_EQ(user().heart(), c.expected);
    EXPECT_EQ(user().dtCharge(), c.clockRestarts ? clock().UtcNow() : start);
    // With 1 heart and 900 seconds, one step is used and 420 seconds are dropped. Had they been
    // kept, the next heart would come after 60 seconds; here 479 more are not enough and the 480th
    // brings it. Full hearts are left out because nothing refills there.
    if (c.clockRestarts && c.expected < 3) {
        // The dropped seconds are gone: the next heart takes a full step.
        clock().Advance(479s);
        Frame();
        EXPECT_EQ(user().heart(), c.expected);
        clock().Advance(1s);
        Frame();
        EXPECT_EQ(user().heart(), c.expected + 1);
    }
}

// The pairs sit on both sides of a step: 479 adds nothing and 480 adds one, 1439 adds two and 1440
// three. The 1000 seconds hold two whole steps, so 1 becomes 3, and 100000 seconds hold 208 steps
// but stop at the maximum.
INSTANTIATE_TEST_SUITE_P(Hearts, HeartRefill,
                         ::testing::Values(RefillCase{1, 1000, 3, true}, RefillCase{1, 900, 2, true},
                                           RefillCase{2, 479, 2, false}, RefillCase{2, 480, 3, true},
                                           RefillCase{0, 1439, 2, true}, RefillCase{0, 1440, 3, true},
                                           RefillCase{0, 100000, 3, true}, RefillCase{1, 0, 1, false}));

TEST_F(UserTest, AClockSetBackWaitsUntilTheStartPlusAStep) {
    user().heart(2);
    const GDateTime start = user().dtCharge();
    // The elapsed time turns negative and the start is left alone, so no heart is added or taken.
    // The countdown reads 480 + 100 = 580 seconds, and the heart still comes at the old start plus
    // 480.
    clock().Set(start - 100s);
    Frame();
    EXPECT_EQ(user().heart(), 2);
    EXPECT_EQ(user().tsCharge(), -100s);
    EXPECT_GT(LumoConfig::TIME_HEART_CHARGE - user().tsCharge().count(), 480) << "the countdown shows more than 8 minutes";
    clock().Set(start + 479s);
    Frame();
    EXPECT_EQ(user().heart(), 2);
    clock().Set(start + 480s);
    Frame();
    EXPECT_EQ(user().heart(), 3);
}

TEST_F(UserTest, HeartsAboveTheMaximumDoNotRefillUntilTheyDropBelowIt) {
    user().heart(5);  // bought
    const GDateTime start = user().dtCharge();
    // More than ten steps pass, yet the refill neither adds to a count above 3 nor cuts it down to
    // 3.
    clock().Advance(5000s);
    Frame();
    EXPECT_EQ(user().heart(), 5);
    EXPECT_EQ(user().tsCharge(), 0s) << "no countdown while full";
    user().heart(4);
    EXPECT_EQ(user().dtCharge(), start) << "still above the refill line";
    // Going from 4 to 2 crosses the maximum, so the clock starts now and the 5000 seconds spent
    // above it do not count.
    user().heart(2);
    EXPECT_EQ(user().dtCharge(), clock().UtcNow()) << "dropping below it starts the clock";
}

TEST_F(UserTest, AHeartWriteBelowZeroStoresZero) {
    user().heart(-4);
    EXPECT_EQ(user().heart(), 0);
    const size_t before = scheduled.size();
    // The value is raised to 0 before it is compared with the present count, so this is no change
    // and sets off no reminder call.
    user().heart(-1);  // already 0: nothing changes, nothing is rescheduled
    EXPECT_EQ(user().heart(), 0);
    EXPECT_EQ(scheduled.size(), before);
}

TEST_F(UserTest, TheReminderTimerAddsOnlyPositiveParts) {
    LumoPushTime timer;
    EXPECT_TRUE(timer.IsExpired());
    EXPECT_EQ(timer.GetRemainSeconds(), 0);
    struct Case {
        int h, m, s, remain;
    };
    // Hours, minutes and seconds are summed and a negative part counts as 0 instead of shortening
    // the rest: -1, 3, -7 gives 180. A sum of 0 leaves the timer expired at once.
    for (const Case c : {Case{0, 0, 480, 480}, Case{1, 0, 0, 3600}, Case{0, 2, 5, 125}, Case{-1, 3, -7, 180},
                         Case{0, 0, 0, 0}}) {
        timer.Reset(c.h, c.m, c.s);
        EXPECT_EQ(timer.GetRemainSeconds(), c.remain) << c.h << ":" << c.m << ":" << c.s;
        EXPECT_EQ(timer.IsExpired(), c.remain == 0);
    }
    timer.Reset(0, 0, 10);
    // AddTime extends what is left, 10 + 60 = 70, where Reset starts again from nothing.
    timer.AddTime(0, 1, 0);
    EXPECT_EQ(timer.GetRemainSeconds(), 70);
    clock().Advance(69s);
    EXPECT_EQ(timer.GetRemainSeconds(), 1);
    // This runs 4 seconds past the end, and the remainder stays at 0.
    clock().Advance(5s);
    EXPECT_EQ(timer.GetRemainSeconds(), 0) << "never negative";
    EXPECT_TRUE(timer.IsExpired());
}

// ---- the daily reset ------------------------------------------------------------

struct DailyCase {
    // Doubles as the test's name, so it must stay different from the others once its spaces and
    // commas have become underscores.
    const char* what;
    GDateTime login;     // local
    GDateTime utcNow;
    int offsetHours;
    bool resets;
};

void PrintTo(const DailyCase& c, std::ostream* os) { *os << c.what; }

class DailyReset : public UserTest, public ::testing::WithParamInterface<DailyCase> {};

// The clock's UTC time plus the offset gives the local day, and only its number within the month
// is compared with that of the last gift. So the 15th of February and the 15th of March count as
// the same day, and MinDate, a 1st, brings no reset on any 1st. With an offset of 2 hours 23:30 on
// the 15th is already the 16th; with -3 hours 01:00 on the 15th is still the 14th.
TEST_P(DailyReset, ComparesOnlyTheLocalDayOfTheMonth) {
    const DailyCase c = GetParam();
    clock().Set(c.utcNow);
    clock().SetLocalOffset(std::chrono::hours(c.offsetHours));
    user().dtLogin(c.login);
    // A count other than 0, so that a reset can be seen.
    user().dayClearLvCount(4);
    Frame();
    EXPECT_EQ(user().isRewardDaily(), c.resets);
    EXPECT_EQ(user().dayClearLvCount(), c.resets ? 0 : 4);
}

INSTANTIATE_TEST_SUITE_P(
    Days, DailyReset,
    ::testing::Values(DailyCase{"same day", Utc(2027, 3, 15, 8), Utc(2027, 3, 15, 22), 0, false},
                      DailyCase{"yesterday", Utc(2027, 3, 14, 23), Utc(2027, 3, 15, 0, 0, 5), 0, true},
                      DailyCase{"same day a month earlier", Utc(2027, 2, 15, 9), Utc(2027, 3, 15, 9), 0, false},
                      DailyCase{"no gift ever, on the 1st", GValueParse::MinDate(), Utc(2027, 4, 1, 12), 0, false},
                      DailyCase{"no gift ever, on the 2nd", GValueParse::MinDate(), Utc(2027, 4, 2, 12), 0, true},
                      DailyCase{"local time is already the next day", Utc(2027, 3, 15, 20), Utc(2027, 3, 15, 23, 30),
                                2, true},
                      DailyCase{"local time is still the day before", Utc(2027, 3, 14, 20), Utc(2027, 3, 15, 1), -3,
                                false}),
    [](const ::testing::TestParamInfo<DailyCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names. The cast is
        // needed because isalnum is undefined for negative char values.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(UserTest, TheDailyFlagStaysUntilTheGiftIsShown) {
    clock().Set(Utc(2027, 3, 15, 12));
    user().dtLogin(Utc(2027, 3, 14, 12));
    Frame();
    ASSERT_TRUE(user().isRewardDaily());
    // A reset repeated while the flag is still up would wipe these two wins.
    user().dayClearLvCount(2);  // two wins after the reset
    Frame();
    EXPECT_EQ(user().dayClearLvCount(), 2) << "the reset happens once";
    // Writing the login date lowers the flag at once, and since the day now matches, the next
    // frame does not raise it again.
    user().dtLogin(clock().LocalNow());  // the gift is shown
    EXPECT_FALSE(user().isRewardDaily());
    Frame();
    EXPECT_FALSE(user().isRewardDaily());
    EXPECT_EQ(user().dayClearLvCount(), 2);
}

// ---- scores -----------------------------------------------------------------------

TEST_F(UserTest, ScoreTextRoundTrips) {
    struct Case {
        const char* text;
        const char* back;
    };
    for (const Case c : {Case{"5&100", "5&100"}, Case{"5&100,10012&40", "5&100,10012&40"},
                         Case{"9&1,2&1", "9&1,2&1"},          // the order they were added
                         Case{"7&9,7&1", "7&9"},              // a repeated map keeps its best
                         Case{" 4 & 2 ,,", "4&2"},            // white space and empty pieces
                         Case{"3,4&2", "4&2"},                // a piece without "&" is skipped
                         Case{"x&5,6&y", "0&5,6&0"},          // numbers that do not parse read 0
                         Case{"-3&-8", "-3&0"}}) {     // a best never drops below a new entry's 0
        LumoUserManager& u = user();
        // Map 1 is in none of the expected texts, which shows that a text with entries replaces
        // the old scores instead of adding to them.
        u.SetScoreData("1&1");
        u.SetScoreData(c.text);
        EXPECT_EQ(u.GetScoreData(), c.back) << c.text;
        // What it writes, it reads back as it was.
        const std::string written = u.GetScoreData();
        u.SetScoreData(written);
        EXPECT_EQ(u.GetScoreData(), written);
    }
}

TEST_F(UserTest, ScoresKeepTheBestAndReadingAddsAnEntry) {
    LumoUserManager& u = user();
    EXPECT_EQ(u.GetScore(8), 0);
    EXPECT_EQ(u.GetScoreData(), "8&0") << "reading a map adds it";
    u.SetScore(12, true, 500);
    // The flag adds 10000 to the map number, so 10012 and (12, true) name the same entry, while
    // (12, false) is an entry of its own that this next read adds with 0.
    EXPECT_EQ(u.GetScore(10012), 500);
    EXPECT_EQ(u.GetScore(12, false), 0);
    u.SetScore(12, true, 400);
    EXPECT_EQ(u.GetScore(12, true), 500);
    u.SetScoreData("");
    EXPECT_EQ(u.GetScoreData(), "8&0,10012&500,12&0") << "an empty text keeps the scores";
    EXPECT_EQ(LumoUserManager::GetMapID(12, true), 10012);
    EXPECT_EQ(LumoUserManager::GetMapID(12, false), 12);
}

TEST_F(UserTest, ManyScoreIsARecordOnlyWhenStrictlyGreater) {
    LumoUserManager& u = user();
    EXPECT_TRUE(u.SetManyScore(700));
    EXPECT_FALSE(u.SetManyScore(700));
    // A lower score is refused and leaves the record of 700 as it was.
    EXPECT_FALSE(u.SetManyScore(300));
    EXPECT_EQ(u.GetManyScore(), 700);
    EXPECT_TRUE(u.SetManyScore(701));
    EXPECT_EQ(u.GetManyScore(), 701);
}

// ---- slots ----------------------------------------------------------------------------

TEST_F(UserTest, ASixthHiddenGuideIsRefusedAndWritesNoSlot) {
    LumoUserManager& u = user();
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(u.HideKnightGuide("Guide-" + std::to_string(i)));
    EXPECT_EQ(u.GuidCheckNum(), 5);
    // All five slots, 0 to 4, are taken. The refusal must leave the last one alone, which the
    // check of slot 4 below confirms.
    EXPECT_FALSE(u.HideKnightGuide("Guide-5"));
    EXPECT_EQ(u.GuidCheckNum(), 5);
    EXPECT_EQ(u.GetKnightGuideHide(4), "Guide-4");
    EXPECT_TRUE(u.IsKnightGuideHidden("Guide-2"));
    EXPECT_FALSE(u.IsKnightGuideHidden("Guide-5"));
}

TEST_F(UserTest, BoostersAndIndexedSlots) {
    LumoUserManager& u = user();
    // With true as the last argument the number is added to the amount, with false it replaces it:
    // 0 - 1 = -1 here, then 7 and 7 + 3 = 10 for item 2. The amount has no lower limit.
    u.UpdateItem(1, -1, true);
    EXPECT_EQ(u.GetItemAmount(1), -1) << "callers check the stock before using one";
    u.UpdateItem(2, 7, false);
    u.UpdateItem(2, 3, true);
    EXPECT_EQ(u.GetItemAmount(2), 10);

    LogCapture log;
    // An index outside its range is logged and the write dropped, and reading such an index gives
    // the empty value. The capture has to exist before these calls or their lines are missed.
    u.UpdateItem(5, 9, false);
    u.SetLockStage(14, true);
    u.SetWorldClearNum(-1, 3);
    u.SetRewardFirst(12, 10013);
    u.SetKnightGuideHide(5, "x");
    EXPECT_EQ(u.GetItemAmount(5), 0);
    EXPECT_FALSE(u.GetIsLockStage(14));
    EXPECT_EQ(u.GetRewardFirst(12), 0);
    EXPECT_TRUE(log.Contains("item index 5 is outside 0..4")) << log.text();
    EXPECT_TRUE(log.Contains("reward map index 12 is outside 0..11"));
    // The refused 9 must not have landed in a neighbouring slot, as it would if the index were cut
    // to the nearest valid one; the last two checks ask the same of the reward and guide slots.
    for (int k = 0; k < 5; ++k) EXPECT_NE(u.GetItemAmount(k), 9);
    EXPECT_EQ(u.GetRewardFirst(11), 0);
    EXPECT_EQ(u.GetKnightGuideHide(4), "");
}

TEST_F(UserTest, SettersReachTheirLinks) {
    std::vector<std::string> calls;
    LumoUserManager& u = user();
    u.links.newQuestBadge = [&](int n) { calls.push_back("badge " + std::to_string(n)); };
    u.links.bgmMute = [&](bool m) { calls.push_back(std::string("bgm ") + (m ? "on" : "off")); };
    u.links.sfxMute = [&](bool m) { calls.push_back(std::string("sfx ") + (m ? "on" : "off")); };
    u.links.evsMute = [&](bool m) { calls.push_back(std::string("evs ") + (m ? "on" : "off")); };
    u.newQuestCount(2);
    u.isBGMMute(true);
    u.isSFXMute(false);
    u.isEVSMute(true);
    // Each setter calls its own link once and in order, and switching a mute off is passed on just
    // like switching it on.
    EXPECT_EQ(calls, (std::vector<std::string>{"badge 2", "bgm on", "sfx off", "evs on"}));
    EXPECT_TRUE(u.isBGMMute());
    EXPECT_TRUE(u.isEVSMute());
    EXPECT_EQ(u.newQuestCount(), 2);
}

}  // namespace
}  // namespace lumo
