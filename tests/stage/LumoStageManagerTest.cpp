#include "stage/LumoStageManager.h"

#include <gtest/gtest.h>

#include "platform/Headless.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "screens/ScreenComponents.h"

namespace lumo {
namespace {

using S = LumoStageManager::E_STATE;

// A stage played headless with the game's own templates, from a map text.
class StageTest : public ::testing::Test {
protected:
    void Play(const std::string& rows, int moves = 20) {
        RegisterScreenComponents();
        LumoMapData map;
        LumoMapError error;
        ASSERT_TRUE(map.Load("Size 6\nCheckBlock 1 1 1 1\nCreateBlock 1 1 1 1 1 1 1 1 1 1\nLMT " + std::to_string(moves) + "\nMaxScore 1000\n"
                             "Score 30 60 90\n" + rows, true, &error))
            << error.ToString();
        std::vector<LumoMapData> maps;
        maps.push_back(std::move(map));
        stage = &LumoStageManager::Inst();
        stage->Load(900, false, std::move(maps));
        board = stage->blockManager();
        ASSERT_NE(board, nullptr);
        // A stage starts with a check step, then waits for the player.
        ASSERT_TRUE(runner.RunUntil([&] { return stage->state() == S::Idle || stage->isFinished(); }, 6000));
        runner.Step(2);
    }
    // Taps the piece (or shown footstep) of a cell and runs until the cycle waits or stops.
    void Tap(int x, int y) {
        GameObject* foot = board->goFootStep(x, y);
        GameObject* target = foot && foot->activeSelf() ? foot : board->block(x, y)->gameObject();
        ASSERT_TRUE(runner.TapOn(target));
        runner.Step(2);  // the tap reaches the piece at the start of the next frame
        runner.RunUntil([&] { return stage->state() == S::Idle || stage->state() == S::WaitSelectMove ||
                                     stage->isFinished(); }, 3000);
        runner.Step(2);
    }
    void Paint(std::vector<std::string> rows) {
        for (int y = 0; y < static_cast<int>(rows.size()); ++y)
            for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(y)].size()); ++x) {
                const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
                if (c < '1' || c > '9') continue;
                LumoBlock* old = board->block(x, y);
                board->block(x, y, nullptr);
                GPoolManager::Inst().Delete(old->gameObject());
                LumoBlock* b = board->CreateBlock(c - '0', x, y);
                board->block(x, y, b);
                b->vTarget(b->gameObject()->localPosition());
            }
    }

    LogCapture log;
    HeadlessRunner runner;
    LumoStageManager* stage = nullptr;
    LumoBlockManager* board = nullptr;
};

const char* kRows = "1 1 1 1 1 1\n1 1 6 1 1 1\n1 1 1 1 1 3\n1 1 1 1 1 1\n1 1 1 1 1 1\n2 1 1 1 1 1\n";

TEST_F(StageTest, ASingleBlockTapChangesNothingAndCostsNoMove) {
    Play(kRows);
    Paint({"121212", "21.121", "121212", "212121", "121212", ".21212"});
    Tap(0, 0);
    EXPECT_EQ(stage->state(), S::Idle);
    EXPECT_EQ(stage->moves(), 20);
    EXPECT_EQ(log.text().find("error"), std::string::npos) << log.text();
}

TEST_F(StageTest, TheHudFollowsMovesScoreAndTheCurrentMap) {
    Play(kRows);
    Engine& engine = runner.engine();
    GameObject* navi = engine.Find("UI Root Pop/Panel (UI)/Puzzle Navi/1Puzzle Navigator");
    GameObject* bar = engine.Find("UI Root Pop/Panel (UI)/Location (Gold Star)/Gold Star Progress");
    ASSERT_NE(navi, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(navi->Find("Moves/Label")->GetComponent<Label>()->text(), "[b]20[/b]");
    EXPECT_EQ(navi->Find("Foot/Label")->GetComponent<Label>()->text(), "[b]x3[/b]");
    ASSERT_NE(navi->Find("Stops/Stop0/Knight"), nullptr) << "the knight marker stands on the first stop";
    // Thresholds 30, 60, 90 of a 300-wide bar.
    EXPECT_NEAR(bar->Find("Bar/Steps/GS_Step")->localPosition().x, -150 + 90, 1e-3);
    EXPECT_NEAR(bar->Find("Bar/Steps/GS_Step (3th)")->localPosition().x, -150 + 270, 1e-3);
    Paint({"331212", "21.121", "121212", "212121", "121212", ".21212"});
    Tap(0, 0);
    EXPECT_EQ(navi->Find("Moves/Label")->GetComponent<Label>()->text(), "[b]19[/b]");
    EXPECT_EQ(bar->Find("Score")->GetComponent<Label>()->text(), FormatText("[b]{0:N0}[/b]", stage->score()));
    EXPECT_NEAR(bar->Find("Bar/Fill")->GetComponent<Sprite>()->fillAmount(), stage->score() / 1000.0f, 1e-4);
}

TEST_F(StageTest, AGroupAwayFromTheKnightIsClearedDroppedAndCostsOneMove) {
    Play(kRows);
    Paint({"331212", "21.121", "121212", "212121", "121212", ".21212"});
    Tap(0, 0);
    EXPECT_EQ(stage->state(), S::Idle) << "drop, check step, goal test, then the player's turn again";
    EXPECT_EQ(stage->moves(), 19);
    EXPECT_GT(stage->score(), 0);
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y) EXPECT_NE(board->block(x, y), nullptr) << x << "," << y;
}

TEST_F(StageTest, AGroupOfTwoTouchingTheKnightShowsBothFootstepsAndTheKnightWalks) {
    Play(kRows);
    Paint({"121212", "21.121", "121212", "212121", "331212", ".21212"});
    Tap(0, 4);
    ASSERT_EQ(stage->state(), S::WaitSelectMove);
    EXPECT_EQ(stage->ShownFootsteps(), (std::vector<Vec2>{{0, 4}, {1, 4}}));
    LumoBlock* knight = board->blockKnight();
    Tap(1, 4);
    EXPECT_EQ(stage->state(), S::Idle);
    EXPECT_EQ(board->CellOf(knight), (Vec2{1, 4}));
    EXPECT_EQ(board->block(1, 4), knight);
    EXPECT_EQ(board->block(0, 5)->type(), LumoBlock::E_TYPE::Normal) << "his old cell was refilled by the drop";
    EXPECT_EQ(stage->moves(), 19);
    EXPECT_TRUE(stage->ShownFootsteps().empty());
}

TEST_F(StageTest, AKeyBesideTheKnightIsPickedUpByTheFirstCheckStep) {
    Play("1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 3\n1 1 1 1 1 1\n1 1 1 1 1 1\n2 6 1 1 1 1\n");
    EXPECT_TRUE(stage->isHaveKey());
    EXPECT_EQ(stage->score(), 500);
    EXPECT_EQ(board->block(1, 5)->type(), LumoBlock::E_TYPE::Normal) << "the key's cell was refilled";
    EXPECT_EQ(stage->moves(), 20) << "no move spent";
}

TEST_F(StageTest, BesideTheGoalWithoutTheKeyShowsTheKeyNotificationAndWaits) {
    Play("1 1 6 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n3 1 1 1 1 1\n2 1 1 1 1 1\n");
    EXPECT_EQ(stage->state(), S::Idle);
    EXPECT_FALSE(stage->isFinished());
    EXPECT_NE(runner.engine().Find("UI Root Pop/Panel (UI)/Notification (Key)"), nullptr);
}

TEST_F(StageTest, ReachingTheGoalWinsWithABonusClearingAtTwentyTimes) {
    Play("1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n3 1 1 1 1 1\n2 1 1 1 1 1\n", 5);
    EXPECT_TRUE(stage->isFinished());
    EXPECT_TRUE(stage->isSuccess());
    EXPECT_EQ(stage->moves(), 0) << "every move left became a bonus pick";
    EXPECT_FLOAT_EQ(stage->scoreRate(), 20);
    // 300 for the goal, then five blocks at twenty times their 7..10 points.
    EXPECT_GE(stage->score(), 300 + 5 * 20 * 7);
    EXPECT_LE(stage->score(), 300 + 5 * 20 * 10);
    EXPECT_EQ(stage->stars(), LumoStageManager::Stars(stage->score(), 1000, {30, 60, 90}));
    EXPECT_GE(stage->stars(), 2) << "at least 1000 of 1000 points";
}

TEST_F(StageTest, OnAWizardStageThePartnerMustAlsoStandBesideTheGoal) {
    // The knight is beside the princess, the wizard is not: the goal does not count.
    Play("1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 44\n1 1 1 1 1 1\n3 1 1 1 1 1\n2 1 1 1 1 1\n");
    EXPECT_FALSE(stage->isFinished());
    EXPECT_EQ(stage->state(), S::Idle);
    EXPECT_FALSE(stage->CheckPartner());
}

TEST_F(StageTest, RunningOutOfMovesLosesTheStage) {
    Play(kRows, 1);
    Paint({"331212", "21.121", "121212", "212121", "121212", ".21212"});
    Tap(0, 0);
    EXPECT_EQ(stage->moves(), 0);
    EXPECT_EQ(stage->state(), S::Failure);
    EXPECT_TRUE(stage->isFinished());
    EXPECT_FALSE(stage->isSuccess());
}

TEST_F(StageTest, ARecolouringThatCanChangeNothingDoesNotLoop) {
    // The board's only normal block is the whole region without a move:
    // recolouring it can never make a pair, so the check step goes on.
    Play("1 4 4 4 4 4\n4 4 4 4 4 4\n4 4 4 4 4 4\n4 4 4 4 4 4\n4 4 4 4 4 3\n2 4 4 4 4 4\n");
    EXPECT_EQ(stage->state(), S::Idle);
    EXPECT_EQ(board->GetNormalBlockCount(), 1);
}

TEST_F(StageTest, ReachingTheGoalOfALinkedMapSlidesToTheNextWithFreshMoves) {
    RegisterScreenComponents();
    std::vector<LumoMapData> maps(2);
    LumoMapError error;
    const std::string head = "Size 6\nCheckBlock 1 1 1 1\nCreateBlock 1 1 1 1 1 1 1 1 1 1\nMaxScore 1000\nScore 30 60 90\n";
    ASSERT_TRUE(maps[0].Load(head + "LMT 7\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n3 1 1 1 1 1\n2 1 1 1 1 1\n",
                             true, &error)) << error.ToString();
    ASSERT_TRUE(maps[1].Load(head + "LMT 12\n" + kRows, true, &error)) << error.ToString();
    stage = &LumoStageManager::Inst();
    stage->Load(901, false, std::move(maps));
    ASSERT_TRUE(runner.RunUntil([&] { return stage->currentBoard() == 1 && stage->state() == S::Idle; }, 6000));
    EXPECT_EQ(stage->moves(), 12) << "every map has its own allowance";
    EXPECT_EQ(stage->score(), 300);
    EXPECT_EQ(stage->GetItemCount(LumoBlock::E_ITEM::Log), 0);
    EXPECT_EQ(stage->blockManager(), stage->boards()[1]);
    EXPECT_FALSE(stage->boards()[0]->gameObject()->activeSelf());
    EXPECT_NEAR(stage->boards()[1]->gameObject()->parent()->localPosition().x, -600, 0.5);
    EXPECT_EQ(stage->blockManager()->blockKnight()->type(), LumoBlock::E_TYPE::Knight) << "the next board was built and kept";
    EXPECT_FALSE(stage->isFinished());
}

TEST(StageStars, AStarForEachThresholdTheScoreExceeds) {
    struct Case {
        int score, maxScore, stars;
    };
    const std::array<int, 3> t{30, 60, 90};
    for (const Case& c : {Case{1200, 4000, 0}, Case{1239, 4000, 0}, Case{1240, 4000, 1}, Case{2440, 4000, 2},
                          Case{3600, 4000, 2}, Case{3640, 4000, 3}, Case{0, 4000, 0}, Case{5, 0, 3}})
        EXPECT_EQ(LumoStageManager::Stars(c.score, c.maxScore, t), c.stars) << c.score << "/" << c.maxScore;
}

TEST_F(StageTest, SixClearedBlocksWithACountOfThreeLeaveThreeFootstepsTowardsTheKey) {
    Play(kRows);
    Paint({"121212", "21.121", "121212", "212121", "121213", ".33333"});
    stage->playerFootCount = 3;
    Tap(1, 5);
    ASSERT_EQ(stage->state(), S::WaitSelectMove);
    EXPECT_EQ(stage->ShownFootsteps(), (std::vector<Vec2>{{1, 5}, {2, 5}, {3, 5}}));
    // A footstep tap outside the shown ones does nothing.
    EXPECT_FALSE(board->goFootStep(5, 4)->activeSelf());
}

}  // namespace
}  // namespace lumo
