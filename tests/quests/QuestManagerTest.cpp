// Quests and missions on a small table of their own and a fresh profile.
#include "quests/LumoQuestManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GCryptPlayerPrefs.h"
#include "data/LumoCSVManager.h"
#include "profile/LumoPlayerPrefs.h"
#include "profile/LumoUserManager.h"
#include "quests/LumoMissionManager.h"
#include "tests/profile/ProfileTestSupport.h"

namespace lumo {
namespace {

using Q = LumoCSVQuest::E_TYPE;
using M = LumoMissionManager::E_MARK;

// Heads both tables. The row "1,0,8,2,3,2,15" reads as quest 8 of map 1: type 2, target 3, amount
// 2, paying 15 gold.
constexpr const char* kHeader = "level,level_reward,id,type,target_id,amount,reward_gold,descKo,descEn,descJa,descTh\n";

// Quests of maps 1 to 3: monsters of any kind and of kind 3 on map 1, a
// key on map 2, the quest reward itself on map 3, a stage clear of map 1.
constexpr const char* kQuests =
    "1,0,7,2,0,10,20,a,b,c,d\n"
    "1,0,8,2,3,2,15,a,b,c,d\n"
    "2,0,12,1,0,1,5,a,b,c,d\n"
    "3,0,20,11,0,1,30,a,b,c,d\n"
    "1,0,3,16,1,1,10,a,b,c,d\n";
// Missions of map 1 (monsters of any kind and of kind 2, a bridge) and map 2.
constexpr const char* kMissions =
    "1,0,101,2,0,3,0,a,b,c,d\n"
    "1,0,102,2,2,2,0,a,b,c,d\n"
    "1,0,103,5,0,1,0,a,b,c,d\n"
    "2,0,201,1,0,1,0,a,b,c,d\n";

class QuestTest : public test::ProfileFixture {
protected:
    // The tables are in place and the manager is attached before StartIntro runs. The round trip
    // test repeats Attach and StartIntro in this order after its restart and finds the saved lists
    // again.
    void SetUp() override {
        ProfileFixture::SetUp();
        m_resources->Set("Data/Quest", std::string(kHeader) + kQuests);
        m_resources->Set("Data/Mission", std::string(kHeader) + kMissions);
        quests().Attach(prefs());
        StartIntro();
    }
    // The manager is reached through Inst() and outlives a test, so its lists are emptied here to
    // keep this test's quests out of the next one.
    void TearDown() override {
        quests().Clear();
        ProfileFixture::TearDown();
    }
    LumoQuestManager& quests() { return LumoQuestManager::Inst(); }
    // -1 stands for a quest that is not in the accepted list, which keeps it apart from an
    // accepted one still at 0.
    int Amount(int id) {
        LumoQuestManager::S_Quest* q = quests().GetQuestData(id);
        return q ? q->nAmount() : -1;
    }
    std::vector<int> Accepted() {
        std::vector<int> out;
        for (auto& q : quests().listAccept()) out.push_back(q.nID);
        return out;
    }
};

TEST_F(QuestTest, AQuestIsAcceptedOnceItsMapHasAScoreAndOnlyOnce) {
    EXPECT_EQ(quests().UpdateAccept(), 0) << "no map has a score";
    user().SetScore(1, 500);
    // Three rows belong to map 1, in table order 7, 8 and 3; the list holds them by id. Quests 12
    // and 20 wait, as maps 2 and 3 have no score.
    EXPECT_EQ(quests().UpdateAccept(), 3);
    EXPECT_EQ(Accepted(), (std::vector<int>{3, 7, 8}));
    EXPECT_EQ(Stored("questAccept"), "3&0,7&0,8&0");
    EXPECT_EQ(quests().UpdateAccept(), 0) << "the second run accepts nothing";

    // Completed and collected, a quest never comes back.
    quests().Update(Q::StageClear, 1, 1);
    ASSERT_TRUE(quests().Collect(3));
    user().SetScore(1, 900);
    // Quest 3 has left the accepted list by now, so it is its place among the completed ones that
    // has to keep it out.
    EXPECT_EQ(quests().UpdateAccept(), 0);
    EXPECT_EQ(Accepted(), (std::vector<int>{7, 8}));
}

TEST_F(QuestTest, EventsAdvanceEveryMatchingQuestUpToItsAmount) {
    user().SetScore(1, 500);
    quests().UpdateAccept();
    struct Step {
        Q type;
        int target;
        bool advanced;
        int monsters, kind3;
    };
    // The rows build on each other: the amounts are running totals, so a row moved or added
    // changes the numbers expected after it.
    const Step steps[] = {
        {Q::Monster, 1, true, 1, 0},    // target 0 takes every kind
        {Q::Monster, 3, true, 2, 1},    // both quests from one event
        {Q::Obstacle, 3, false, 2, 1},  // another type
        {Q::Monster, 3, true, 3, 2},
        {Q::Monster, 3, true, 4, 2},    // kind 3's quest is full at 2
    };
    for (const Step& s : steps) {
        EXPECT_EQ(quests().Update(s.type, 1, s.target), s.advanced);
        EXPECT_EQ(Amount(7), s.monsters);
        EXPECT_EQ(Amount(8), s.kind3);
    }
    // Two events at 9 of 10 end at 10, not 11.
    for (int i = 0; i < 5; ++i) quests().Update(Q::Monster, 1, 1);
    // Quest 7 stood at 4 after the table, and 4 + 5 is 9. Quest 8 stays at 2, being full and
    // asking for target 3.
    EXPECT_EQ(Amount(7), 9);
    quests().Update(Q::Monster, 1, 1);
    // Update reports whether some quest advanced. Here none can: quest 7 is full at 10, and quest
    // 8 does not take target 1.
    EXPECT_FALSE(quests().Update(Q::Monster, 1, 1));
    EXPECT_EQ(Amount(7), 10);
    EXPECT_EQ(Stored("questAccept"), "3&0,7&10,8&2");

    // What the stage advanced, in the order it did, from where it stood.
    const auto& progress = quests().stageProgress();
    // Quest 7 advanced ten times but is listed once, and quest 3 is missing because it never
    // moved. The amount in before is the one ahead of the first advance, not of the latest.
    EXPECT_EQ(progress.ids, (std::vector<int>{7, 8}));
    EXPECT_EQ(progress.before.at(7), 0);
    EXPECT_EQ(progress.before.at(8), 0);
    quests().ClearStageProgress();
    EXPECT_TRUE(quests().stageProgress().ids.empty());
}

TEST_F(QuestTest, CollectingPaysTheGoldCompletesTheQuestAndCountsAsAQuest) {
    user().SetScore(1, 500);
    // Map 3 needs a score so that quest 20 is already accepted when quest 3 is collected;
    // otherwise the collection would have no quest to advance.
    user().SetScore(3, 500);
    quests().UpdateAccept();
    const int gold = user().gold();
    EXPECT_FALSE(quests().Collect(3)) << "not at its amount yet";
    EXPECT_FALSE(quests().AnyComplete());
    quests().Update(Q::StageClear, 1, 1);
    EXPECT_TRUE(quests().AnyComplete());
    ASSERT_TRUE(quests().Collect(3));
    EXPECT_EQ(user().gold(), gold + 10);
    EXPECT_EQ(Stored("gold"), std::to_string(gold + 10));
    EXPECT_EQ(quests().listComplete(), std::vector<int>{3});
    EXPECT_EQ(Amount(3), -1) << "no longer accepted";
    EXPECT_EQ(Amount(20), 1) << "the quest for collecting a quest advanced";
    EXPECT_EQ(Stored("questComplete"), "3");
    // Quest 20 stands at 1 of 1 and still is in the accepted text: being full does not complete a
    // quest, collecting it does.
    EXPECT_EQ(Stored("questAccept"), "7&0,8&0,20&1");
    EXPECT_FALSE(quests().Collect(3)) << "collected once";
    EXPECT_EQ(user().gold(), gold + 10);
}

TEST_F(QuestTest, TheListsRoundTripThroughTheirTexts) {
    // Added out of order and, for 5, twice: the texts come out sorted by id and without the
    // duplicate.
    quests().AddAccept(12, 0);
    quests().AddAccept(7, 2);
    quests().AddComplete(5, false);
    quests().AddComplete(3, false);
    quests().AddComplete(5, false);
    EXPECT_EQ(quests().GetAcceptData(), "7&2,12&0");
    EXPECT_EQ(quests().GetCompleteData(), "3,5");

    quests().SetAcceptData("");
    quests().SetCompleteData("");
    EXPECT_EQ(quests().GetAcceptData(), "7&2,12&0") << "empty texts leave the lists alone";
    EXPECT_EQ(quests().GetCompleteData(), "3,5");
    // A text that is not empty replaces the list, so 7 and 12 are gone. Both halves of "x&y"
    // become 0, which makes a quest 0 at amount 0 that sorts first.
    quests().SetAcceptData("9&4,x&y");
    EXPECT_EQ(quests().GetAcceptData(), "0&0,9&4") << "a piece that does not parse gives 0";

    // Through the store: written, then read by the next run.
    quests().SetAcceptData("7&2,12&0");
    prefs().SaveQuestAccept();
    prefs().SaveQuestComplete();
    Restart();
    quests().Attach(prefs());
    StartIntro();
    EXPECT_EQ(quests().GetAcceptData(), "7&2,12&0");
    EXPECT_EQ(quests().GetCompleteData(), "3,5");
}

// ---- missions ----------------------------------------------------------------------

TEST_F(QuestTest, MissionsCountForTheirMapOnlyAndStartAgainWithEachMap) {
    LumoMissionManager& missions = LumoMissionManager::Inst();
    missions.mapID(1);
    EXPECT_EQ(missions.listPrgress(), (std::vector<int>{101, 102, 103}));
    EXPECT_TRUE(missions.Update(Q::Monster, 1, 2)) << "kind 2: both monster missions";
    EXPECT_EQ(missions.GetAmount(101), 1);
    EXPECT_EQ(missions.GetAmount(102), 1);
    missions.Update(Q::Monster, 1, 1);
    EXPECT_EQ(missions.GetAmount(101), 2);
    EXPECT_EQ(missions.GetAmount(102), 1) << "kind 1 only the first";
    // The first pass takes mission 101 from 2 to 3 of 3 and 102 from 1 to 2 of 2; the other two
    // passes change nothing.
    for (int i = 0; i < 3; ++i) missions.Update(Q::Monster, 1, 2);
    EXPECT_EQ(missions.GetAmount(101), 3) << "capped at its amount";
    EXPECT_EQ(missions.GetAmount(102), 2);
    EXPECT_FALSE(missions.Update(Q::Monster, 1, 2));
    EXPECT_FALSE(missions.Update(Q::Key, 1, 0)) << "map 2's mission is not this map's";
    // An id of another map, 201, and one in no table, 999, both give 0 rather than an error.
    EXPECT_EQ(missions.GetAmount(201), 0);
    EXPECT_EQ(missions.GetAmount(999), 0);

    missions.mapID(1);
    EXPECT_EQ(missions.GetAmount(101), 0) << "the same map again starts afresh";
    missions.mapID(2);
    EXPECT_EQ(missions.listPrgress(), std::vector<int>{201});
    EXPECT_TRUE(missions.Update(Q::Key, 1, 0));
    missions.mapID(9);
    EXPECT_TRUE(missions.listPrgress().empty());
    EXPECT_FALSE(missions.Update(Q::Key, 1, 0));
}

TEST(MissionMarks, EachKindHasItsMarkAndIcon) {
    const std::string sub = "Prefabs_v2/HUD(InGame) Puzzle Navi/Sub Mission/";
    const std::string main = "Prefabs_v2/HUD(InGame) Puzzle Navi/Main Mission/";
    struct Case {
        Q type;
        int target;
        M mark;
        std::string icon;
    };
    // Monster targets 4 and 10 give marks 20 and 26, the target plus 16. Target 0 has the named
    // marks Obstacle0 and Monster0, whose icons are numbered 1. A mark without an icon gives an
    // empty path.
    const Case cases[] = {
        {Q::Key, 0, M::Key, sub + "Mission-Key"},
        {Q::Obstacle, 4, static_cast<M>(9), sub + "Mission-Obstacle-4"},
        {Q::Obstacle, 0, M::Obstacle0, sub + "Mission-Obstacle-1"},
        {Q::Monster, 0, M::Monster0, sub + "Mission-Monster1"},
        {Q::Monster, 4, static_cast<M>(20), sub + "Mission -Monster4"},
        {Q::Monster, 10, static_cast<M>(26), sub + "Mission-Monster10"},
        {Q::Bridge, 0, M::Bidge, sub + "Mission-Bridge"},
        {Q::Summon, 0, M::Summon, sub + "Mission-Fellow"},
        {Q::Princess, 0, M::Princess, main + "Mission-Princess"},
        {Q::Boss, 0, M::Boss, main + "Mission (Empty)"},
        {Q::Merchant, 0, M::Merchant, main + "Mission-Trader"},
        {Q::TorchLight, 0, M::TorchLight, ""},
        {Q::StageClear, 0, M::Total, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(LumoMissionManager::GetMark(c.type, c.target), c.mark);
        EXPECT_EQ(LumoMissionManager::GetMarkResID(c.mark), c.icon);
    }
}

}  // namespace
}  // namespace lumo
