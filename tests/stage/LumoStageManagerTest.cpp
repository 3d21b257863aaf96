#include "stage/LumoStageManager.h"
#include "stage/combat/BoosterFx.h"
#include "stage/combat/BossHooks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/GPoolManager.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/UiStack.h"
#include "profile/LumoStageProgress.h"
#include "profile/LumoUserManager.h"
#include "worldmap/GameComponents.h"
#include "stage/LumoConfig.h"
#include "stage/LumoMapEditor.h"
#include "stage/LumoStagePlay.h"
#include "tests/TestSupport.h"

namespace lumo {
namespace {

using S = LumoStageManager::E_STATE;
using Q = LumoCSVQuest::E_TYPE;
using Reports = std::vector<std::tuple<Q, int, int>>;

// A stage played headless with the game's own templates, from a map text.
class StageTest : public ::testing::Test {
protected:
    void TearDown() override { LumoStageManager::links = {}; }

    void Play(const std::string& rows, int moves = 20, const std::string& extra = "") {
        RegisterGameComponents();
        LumoMapData map;
        LumoMapError error;
        ASSERT_TRUE(map.Load("Size 6\nCheckBlock 1 1 1 1\nCreateBlock 1 1 1 1 1 1 1 1 1 1\nLMT " + std::to_string(moves) + "\nMaxScore 1000\n"
                             "Score 30 60 90\n" + extra + rows, true, &error))
            << error.ToString();
        std::vector<LumoMapData> maps;
        maps.push_back(std::move(map));
        stage = &LumoStageManager::Inst();
        stage->Load(900, false, std::move(maps));
        board = stage->blockManager();
        ASSERT_NE(board, nullptr);
        if (!m_IsRunToPlayer) return;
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
        runner.RunUntil([&] { return stage->WaitsForPlayer(); }, 3000);
        runner.Step(2);
    }
    void Paint(std::vector<std::string> rows) {
        for (int y = 0; y < static_cast<int>(rows.size()); ++y)
            for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(y)].size()); ++x) {
                // 1..9 colours, L a log, C a coin; anything else is left alone.
                const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
                const bool item = c == 'L' || c == 'C';
                if (!item && (c < '1' || c > '9')) continue;
                using Code = LumoMapData::E_BLOCK_TYPE;
                stage->Place(x, y, item ? LumoPieces::OfCode(c == 'L' ? Code::Log : Code::Coin) : LumoPieces::Colour(c - '0'));
            }
    }

    // Records what the stage asks of the guides, quests, screens and sound.
    struct Calls {
        int lackMoveGuide = 0, levelFail = 0, resetUsedItem = 0;
        std::vector<LumoLevelClearResult> levelClear;
        std::vector<std::tuple<LumoCSVQuest::E_TYPE, int, int>> quests, missions;
        std::vector<std::string> sounds;
        bool questPopupsQueued = false;
    };
    void Listen() {
        auto& l = LumoStageManager::links;
        l.ShowLackMoveGuide = [this] { ++calls.lackMoveGuide; };
        l.ShowLevelFail = [this] { ++calls.levelFail; };
        l.ResetUsedItem = [this] { ++calls.resetUsedItem; };
        l.ShowLevelClear = [this](const LumoLevelClearResult& r) { calls.levelClear.push_back(r); };
        l.UpdateQuest = [this](LumoCSVQuest::E_TYPE k, int n, int t) { calls.quests.emplace_back(k, n, t); };
        l.UpdateMission = [this](LumoCSVQuest::E_TYPE k, int n, int t) { calls.missions.emplace_back(k, n, t); };
        l.PlaySfx = [this](const std::string& cue) { calls.sounds.push_back(cue); };
        l.PlayVoiceSet = [this](const std::string& set) { calls.sounds.push_back("voice set " + set); };
        l.QuestPopupsQueued = [this] { return calls.questPopupsQueued; };
    }
    GameObject* Notification(const std::string& name) {
        return runner.engine().Find("UI Root Pop/Panel (UI)/Notification (" + name + ")");
    }

    bool m_IsRunToPlayer = true;
    Calls calls;
    LogCapture log;
    HeadlessRunner runner;
    LumoStageManager* stage = nullptr;
    LumoBlockManager* board = nullptr;
};

const char* kRows = "1 1 1 1 1 1\n1 1 6 1 1 1\n1 1 1 1 1 3\n1 1 1 1 1 1\n1 1 1 1 1 1\n2 1 1 1 1 1\n";

// The score bar told a score and its fill, as the stage tells it.
void SendHud(GameObject* bar, int score, float fill) {
    HookArg arg;
    arg.integer = score;
    arg.number = fill;
    bar->SendHook("Score", arg);
}

TEST_F(StageTest, ASingleBlockTapChangesNothingAndCostsNoMove) {
    Play(kRows);
    Paint({"121212", "21.121", "121212", "212121", "121212", ".21212"});
    Tap(0, 0);
    EXPECT_EQ(stage->state(), S::Idle);
    EXPECT_EQ(stage->moves(), 20);
    EXPECT_EQ(log.text().find("error"), std::string::npos) << log.text();
}

// A stage torn down with its HUD and a new one loaded in the same frame gets
// a HUD of its own (the old one goes only at the end of the frame).
TEST_F(StageTest, ANewStageLoadedRightAfterATearDownHasItsHud) {
    Play(kRows);
    stage->Reset(true);
    Play(kRows);
    runner.Step(2);
    EXPECT_NE(runner.engine().Find("UI Root Pop/Panel (UI)/Puzzle Navi/1Puzzle Navigator"), nullptr);
    EXPECT_NE(runner.engine().Find("UI Root Pop/Panel (UI)/Location (Gold Star)/Gold Star Progress"), nullptr);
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
    // The goal line says the map's goal in words, just under the board.
    GameObject* goal = engine.Find("UI Root Pop/Panel (UI)/Goal");
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->Find("Text")->GetComponent<Localize>()->key(), "Goal.Princess");
    EXPECT_NE(goal->Find("Text")->GetComponent<Label>()->text().find("princess"), std::string::npos);
    GameObject* blocks = engine.Find("UI Root/Blocks");
    // The board hangs down from its top left corner.
    const float top = blocks->localPosition().y + blocks->localScale().y * board->gameObject()->localPosition().y;
    const float boardBottom = top - blocks->localScale().y * 6 * LumoConfig::BLOCK_WIDTH;
    EXPECT_LT(goal->localPosition().y, boardBottom - 20);
    EXPECT_GT(goal->localPosition().y, boardBottom - 60);
    Paint({"331212", "21.121", "121212", "212121", "121212", ".21212"});
    Tap(0, 0);
    EXPECT_EQ(navi->Find("Moves/Label")->GetComponent<Label>()->text(), "[b]19[/b]");
    EXPECT_EQ(bar->Find("Score")->GetComponent<Label>()->text(), FormatText("[b]{0:N0}[/b]", stage->score()));
    EXPECT_NEAR(bar->Find("Bar/Fill")->GetComponent<Sprite>()->fillAmount(), stage->score() / 1000.0f, 1e-4);

    // A threshold's star shines once the score has passed it, and only then.
    auto lit = [&](const char* step) {
        GameObject* go = bar->Find(std::string("Bar/Steps/") + step);
        Sprite* star = go ? go->GetComponentInChildren<Sprite>(true) : nullptr;
        return star && star->color().r > 0.9f;
    };
    const float fill = bar->Find("Bar/Fill")->GetComponent<Sprite>()->fillAmount();
    EXPECT_EQ(lit("GS_Step"), fill >= 0.3f);
    EXPECT_FALSE(lit("GS_Step (3th)"));
    SendHud(bar, 1000, 1.0f);
    EXPECT_TRUE(lit("GS_Step"));
    EXPECT_TRUE(lit("GS_Step (3th)"));
    SendHud(bar, 0, 0.0f);
    EXPECT_FALSE(lit("GS_Step"));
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
    EXPECT_EQ(board->CellOf(knight), (LumoPoint{1, 4}));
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
    EXPECT_EQ(stage->model().board().GetNormalBlockCount(), 1);
}

TEST_F(StageTest, ReachingTheGoalOfALinkedMapSlidesToTheNextWithFreshMoves) {
    RegisterGameComponents();
    std::vector<LumoMapData> maps(2);
    LumoMapError error;
    const std::string head = "Size 6\nCheckBlock 1 1 1 1\nCreateBlock 1 1 1 1 1 1 1 1 1 1\nMaxScore 1000\nScore 30 60 90\n";
    ASSERT_TRUE(maps[0].Load(head + "LMT 7\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n3 1 1 1 1 1\n2 1 1 1 1 1\n",
                             true, &error)) << error.ToString();
    // The second map ends at a flag.
    std::string flagRows = kRows;
    flagRows[flagRows.find('3')] = '5';
    ASSERT_TRUE(maps[1].Load(head + "LMT 12\n" + flagRows, true, &error)) << error.ToString();
    stage = &LumoStageManager::Inst();
    stage->Load(901, false, std::move(maps));
    auto goal = [&] {
        GameObject* text = runner.engine().Find("UI Root Pop/Panel (UI)/Goal/Text");
        return text ? text->GetComponent<Localize>()->key() : std::string("no goal line");
    };
    EXPECT_EQ(goal(), "Goal.Princess.NoKey") << "the first map has no key";
    ASSERT_TRUE(runner.RunUntil([&] { return stage->currentBoard() == 1 && stage->state() == S::Idle; }, 6000));
    EXPECT_EQ(stage->moves(), 12) << "every map has its own allowance";
    EXPECT_EQ(stage->score(), 300);
    EXPECT_EQ(stage->GetItemCount(LumoBlock::E_ITEM::Log), 0);
    EXPECT_EQ(stage->blockManager(), stage->boards()[1]);
    EXPECT_FALSE(stage->boards()[0]->gameObject()->activeSelf());
    EXPECT_NEAR(stage->boards()[1]->gameObject()->parent()->localPosition().x, -600, 0.5);
    EXPECT_EQ(stage->blockManager()->blockKnight()->type(), LumoBlock::E_TYPE::Knight) << "the next board was built and kept";
    EXPECT_EQ(goal(), "Goal.CheckPoint") << "the goal line follows the map";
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
    ASSERT_EQ(stage->playerFootCount(), 3) << "a fresh profile's footstep count";
    Tap(1, 5);
    ASSERT_EQ(stage->state(), S::WaitSelectMove);
    EXPECT_EQ(stage->ShownFootsteps(), (std::vector<Vec2>{{1, 5}, {2, 5}, {3, 5}}));
    // A footstep tap outside the shown ones does nothing.
    EXPECT_FALSE(board->goFootStep(5, 4)->activeSelf());
}

const char* kGoalRows = "1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n3 1 1 1 1 1\n2 1 1 1 1 1\n";

TEST_F(StageTest, AWonStageWaitsForItsEffectsThenPicksItsBonusBlocksFasterAndFaster) {
    Listen();
    calls.questPopupsQueued = true;
    m_IsRunToPlayer = false;
    Play(kGoalRows, 5);  // the knight starts beside the princess: the first goal test wins
    ASSERT_TRUE(runner.RunUntil([&] { return stage->state() == S::Success; }, 600));
    ASSERT_TRUE(runner.RunUntil([&] { return stage->isWait(); }, 120)) << "the level-clear effect after the reach notification";
    GameObject* effect = runner.engine().Find("Blur UI Root/Panel (Blur UI)/Fx-LevelClear (Prefab)");
    ASSERT_NE(effect, nullptr);
    WeakRef<GameObject> shown = effect;
    ASSERT_TRUE(runner.RunUntil([&] { return !stage->isWait(); }, 600)) << "its animation's end hook clears the wait";
    runner.RunSeconds(1.0);
    EXPECT_EQ(stage->moves(), 5) << "no pick while the quest popups are queued";
    calls.questPopupsQueued = false;
    // Frame of each pick (a pick spends a move).
    std::vector<int> picks;
    int frame = 0, last = stage->moves();
    ASSERT_TRUE(runner.RunUntil([&] {
        ++frame;
        if (stage->moves() != last) {
            last = stage->moves();
            picks.push_back(frame);
        }
        return stage->isFinished();
    }, 1200));
    EXPECT_FALSE(shown) << "the effect is removed before the picks";
    ASSERT_EQ(picks.size(), 5u);
    const double expected[] = {0.3, 0.3, 0.1, 0.05};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR((picks[i + 1] - picks[i]) / 60.0, expected[i], 1.5 / 60) << "wait after pick " << i;
    ASSERT_EQ(calls.levelClear.size(), 1u);
    LumoLevelClearResult want;
    want.IsPrincess = true;
    want.nStarCount = stage->stars();
    want.nScore = stage->score();
    want.nStageID = 900;
    want.NewScore = true;  // the first score of a fresh profile is its record
    EXPECT_EQ(calls.levelClear[0], want);
    EXPECT_EQ(std::count(calls.sounds.begin(), calls.sounds.end(), "voice set bonusMark"), 5);
    EXPECT_EQ(calls.quests, (Reports{{Q::Princess, 1, 900}}));
    EXPECT_EQ(calls.missions, (Reports{{Q::Princess, 1, 0}}));
}

TEST_F(StageTest, AWonStageWithMoreMovesThanBlocksStopsPickingAndAnEffectGoneEarlyHoldsNothing) {
    Listen();
    m_IsRunToPlayer = false;
    Play(kGoalRows, 60);
    ASSERT_TRUE(runner.RunUntil([&] { return stage->isWait(); }, 600));
    runner.engine().Destroy(runner.engine().Find("Blur UI Root/Panel (Blur UI)/Fx-LevelClear (Prefab)"));
    ASSERT_TRUE(runner.RunUntil([&] { return stage->isFinished(); }, 3000));
    EXPECT_EQ(stage->moves(), 60 - 34) << "one pick for each of the 34 normal blocks";
    EXPECT_EQ(calls.levelClear.size(), 1u);
}

TEST_F(StageTest, AStageTakesAHeartAndAWinGivesItBackWithTheScoreKept) {
    LumoUserManager& user = LumoUserManager::Inst();
    user.PlayerFootCount(4);
    m_IsRunToPlayer = false;
    Play(kGoalRows, 5);
    EXPECT_EQ(user.heart(), 2) << "starting costs a heart";
    EXPECT_EQ(stage->playerFootCount(), 4) << "the profile's footstep count";
    ASSERT_TRUE(runner.RunUntil([&] { return stage->isFinished(); }, 3000));
    EXPECT_EQ(user.heart(), 3) << "the win gives it back";
    EXPECT_EQ(user.GetScore(900, false), stage->score());
    EXPECT_EQ(user.dayClearLvCount(), 1);
    EXPECT_FALSE(user.isInit()) << "the first win is behind the player";
}

TEST_F(StageTest, ALostStageKeepsItsHeartAndATestBuildTakesNone) {
    LumoUserManager& user = LumoUserManager::Inst();
    Play(kRows, 1);
    Paint({"331212", "21.121", "121212", "212121", "121212", ".21212"});
    Tap(0, 0);
    ASSERT_EQ(stage->state(), S::Failure);
    EXPECT_EQ(user.heart(), 2);
    EXPECT_EQ(user.GetScore(900, false), 0);
    stage->Reset(false);
    user.IsCheatMode(true);
    Play(kRows, 1);
    EXPECT_EQ(user.heart(), 2);
}

TEST_F(StageTest, ALostStageShowsTheFailScreenAndItsContinuePlaysOn) {
    Listen();
    Play(kRows, 1);
    stage->ContinueGame(0, 5, false);
    EXPECT_EQ(stage->moves(), 1) << "a stage still playing does not continue";
    Paint({"331212", "21.121", "121212", "212121", "121212", ".21212"});
    Tap(0, 0);
    ASSERT_EQ(stage->state(), S::Failure);
    runner.Step(10);
    EXPECT_EQ(calls.levelFail, 1);
    EXPECT_EQ(calls.resetUsedItem, 1);
    stage->ContinueGame(0, 5, false);
    runner.Step(2);
    EXPECT_EQ(stage->state(), S::Idle);
    EXPECT_EQ(stage->moves(), 5);
    EXPECT_FALSE(stage->isFinished());
    Paint({"331212", "21.121", "121212", "212121", "121212", ".21212"});
    Tap(0, 0);
    EXPECT_EQ(stage->moves(), 4);
    EXPECT_EQ(stage->state(), S::Idle);
}

TEST_F(StageTest, TheLackOfMovesGuideShowsOnceAtFiveMovesOrFewer) {
    Listen();
    Play(kRows, 7);
    for (int left : {6, 5, 4}) {
        Paint({"331212", "21.121", "121212", "212121", "121212", ".21212"});
        Tap(0, 0);
        ASSERT_EQ(stage->moves(), left);
        EXPECT_EQ(calls.lackMoveGuide, left <= 5 ? 1 : 0) << left << " moves left";
    }
}

TEST_F(StageTest, AClearFeedsTheSummonGaugeByATenthOfItsScore) {
    Play(kRows);
    Paint({"444412", "21.121", "121212", "212121", "121212", ".21212"});
    Tap(0, 0);
    EXPECT_EQ(stage->score(), 40) << "four colour-4 blocks at 10 points";
    EXPECT_FLOAT_EQ(stage->summonScore(), 4.0f);
    EXPECT_FLOAT_EQ(stage->wizardScore(), 0.0f) << "no wizard on this stage";
}

TEST_F(StageTest, AKeyPickedUpIsReportedToQuestsAndMissions) {
    Listen();
    Play("1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 3\n1 1 1 1 1 1\n1 1 1 1 1 1\n2 6 1 1 1 1\n");
    EXPECT_EQ(calls.quests, (Reports{{Q::Key, 1, 900}}));
    EXPECT_EQ(calls.missions, (Reports{{Q::Key, 1, 0}}));
    EXPECT_EQ(std::count(calls.sounds.begin(), calls.sounds.end(), "voice set sure"), 1);
}

TEST_F(StageTest, ARiverAsksForLogsThenIsBridgedOnceEnoughAreCollected) {
    Listen();
    Play("1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 3\n1 1 1 1 1 1\n1 1 1 1 1 1\n2 19 1 1 1 1\n", 20, "C_LOG 2\nLOG 2\n");
    EXPECT_NE(Notification("Log"), nullptr) << "the river beside him asks for logs";
    EXPECT_FALSE(stage->model().board().isBridge());
    runner.RunSeconds(2);
    Paint({"LL1212", "21.121", "121212", "212121", "121212", "..1212"});
    LumoBlock* knight = board->blockKnight();
    Tap(0, 0);
    EXPECT_GE(stage->GetItemCount(LumoBlock::E_ITEM::Log), 2);
    EXPECT_TRUE(stage->model().board().isBridge());
    EXPECT_EQ(board->CellOf(knight), (LumoPoint{1, 5})) << "he steps onto the bridge";
    EXPECT_EQ(stage->moves(), 19) << "one tap, one move, however many drops followed";
    EXPECT_EQ(stage->state(), S::Idle);
    EXPECT_EQ(calls.quests, (Reports{{Q::Bridge, 1, 900}}));
}

TEST_F(StageTest, ADoorKeeperAsksForCoinsThenOpensTheDoorsAndLeaves) {
    Listen();
    Play("1 1 1 22 1 1\n1 1 1 22 1 1\n1 1 1 1 1 3\n1 1 1 1 1 1\n1 1 1 1 1 1\n2 20 1 1 1 1\n", 20,
         "C_COIN 2\nCOIN 2\n");
    EXPECT_NE(Notification("Coin"), nullptr);
    EXPECT_EQ(std::count(calls.sounds.begin(), calls.sounds.end(), "voice set doorNeedCoin"), 1);
    runner.RunSeconds(2);
    Paint({"CC1.12", "21..21", "121212", "212121", "121212", "..1212"});
    Tap(0, 0);
    EXPECT_GE(stage->GetItemCount(LumoBlock::E_ITEM::Coin), 2);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const LumoBlock* b = board->block(x, y);
            EXPECT_TRUE(!b || (b->type() != LumoBlock::E_TYPE::Door && b->type() != LumoBlock::E_TYPE::DoorKeeper))
                << "doors and keeper are gone: " << x << "," << y;
        }
    EXPECT_EQ(std::count(calls.sounds.begin(), calls.sounds.end(), "voice set doorOK"), 1);
    EXPECT_EQ(calls.quests, (Reports{{Q::DoorKeeper, 1, 900}}));
    EXPECT_EQ(stage->moves(), 19);
}

const char* kDoorRows = "1 1 1 22 1 1\n1 1 1 22 1 1\n1 1 1 1 1 3\n1 1 1 1 1 1\n1 1 1 1 1 1\n2 20 1 1 1 1\n";

// The rules open the doors at once; the screen keeps them until the
// DoorPass notification has gone, then plays the rest of the turn.
TEST_F(StageTest, TheScreenWaitsForTheNotificationBeforeTheDoorsGo) {
    Play(kDoorRows, 20, "C_COIN 2\nCOIN 2\n");
    runner.RunSeconds(2);
    Paint({"CC1.12", "21..21", "121212", "212121", "121212", "..1212"});
    ASSERT_TRUE(runner.TapOn(board->block(0, 0)->gameObject()));
    ASSERT_TRUE(runner.RunUntil([&] { return Notification("DoorPass") != nullptr; }, 600));
    int doorsInTheRules = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) doorsInTheRules += stage->model().board().piece(x, y).type == LumoBlock::E_TYPE::Door;
    EXPECT_EQ(doorsInTheRules, 0) << "the rules are a step ahead";
    ASSERT_NE(board->block(3, 0), nullptr);
    EXPECT_EQ(board->block(3, 0)->type(), LumoBlock::E_TYPE::Door) << "still shown while the notification plays";
    ASSERT_TRUE(runner.RunUntil([&] { return Notification("DoorPass") == nullptr; }, 600));
    ASSERT_TRUE(runner.RunUntil([&] { return stage->WaitsForPlayer(); }, 600));
    EXPECT_NE(board->block(3, 0)->type(), LumoBlock::E_TYPE::Door);
}

// The knight strikes the monster beside him and the screen waits for the
// blow and the monster's fall; a monster whose piece has gone (here taken
// off the board in the middle of its fall) ends the wait at once: nothing is
// left to call the hook.
TEST_F(StageTest, TheScreenWaitsForABlowAndAVanishedTargetEndsTheWaitAtOnce) {
    for (bool vanish : {false, true}) {
        SCOPED_TRACE(vanish ? "the target vanishes" : "the target falls");
        m_IsRunToPlayer = false;
        Play("1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 3\n1 1 1 1 1 1\n1 1 1 1 1 1\n2 9 1 1 1 1\n");
        ASSERT_NE(stage->model().board().piece(1, 5).type, LumoBlock::E_TYPE::Monster) << "the rules struck already";
        LumoBlock* monster = board->block(1, 5);
        ASSERT_NE(monster, nullptr);
        ASSERT_EQ(monster->type(), LumoBlock::E_TYPE::Monster) << "the screen still shows it";
        runner.Step(10);
        EXPECT_FALSE(stage->WaitsForPlayer()) << "the blow plays";
        int frames = 0;
        if (vanish) GPoolManager::Inst().Delete(monster->gameObject());
        ASSERT_TRUE(runner.RunUntil([&] { ++frames; return stage->WaitsForPlayer(); }, 600));
        EXPECT_LT(frames, 120) << "no wait runs out its ten seconds";
        EXPECT_EQ(stage->score(), LumoConfig::SCORE_MONSTER_KILL);
        EXPECT_EQ(log.text().find("did not end"), std::string::npos) << log.text();
        stage->Reset(true);
        runner.Step();
    }
}

// A mid-boss beside which the knight stands two cells off: its first turn
// (the stage's first check step) finds him.
const char* kBossRows = "1 1 1 1 1 1\n1 2 1 1 1 1\n1 1 1 45 48 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n";
const char* kBossLines = "MaxBossHp 10\nMBossPoint 0 32 42\n";

// The boss's turns on the screen: its status with its mark, a stress point
// for each turn that found the knight, and at the third the attack that
// costs a move, shows "Notification (Moves)" and empties the stress bar.
TEST_F(StageTest, ABossShowsItsStatusAndStressAndItsAttackCostsAMove) {
    Play(kBossRows, 20, kBossLines);
    GameObject* status = runner.engine().Find("UI Root Pop/Panel (UI)/Puzzle Navi/Boss Status");
    ASSERT_NE(status, nullptr);
    GameObject* mark = status->Find("Location (Mark)");
    ASSERT_NE(mark, nullptr);
    ASSERT_EQ(mark->children().size(), 1u);
    EXPECT_EQ(mark->children()[0]->name(), "Mark (Boss-1)");
    auto shown = [] {
        int n = 0;
        for (int i = 1; i <= 3; ++i) n += GetStress::Point(i) && GetStress::Point(i)->activeSelf();
        return n;
    };
    EXPECT_EQ(stage->model().boss().StressCount, 1);
    EXPECT_EQ(shown(), 1);
    Paint({"......", "......", "......", "......", "......", "....55"});
    Tap(4, 5);
    EXPECT_EQ(stage->model().boss().StressCount, 2);
    EXPECT_EQ(shown(), 2);
    const int before = stage->moves();
    Paint({"......", "......", "......", "......", "......", "....55"});
    bool notified = false;
    ASSERT_TRUE(runner.TapOn(board->block(4, 5)->gameObject()));
    runner.Step(2);
    runner.RunUntil([&] {
        LumoBlock* knight = board->blockKnight();
        notified = notified || (knight && knight->gameObject()->FindDeep("Notification (Moves)"));
        return stage->WaitsForPlayer();
    }, 3000);
    runner.Step(2);
    EXPECT_TRUE(notified) << "the lost move is shown over the knight";
    EXPECT_EQ(stage->moves(), before - 2) << "the turn's move and the blow's";
    EXPECT_EQ(stage->model().boss().StressCount, 0);
    EXPECT_EQ(GetStress::Point(1), nullptr) << "the stress bar went with the attack";
    EXPECT_EQ(log.text().find("did not end"), std::string::npos) << log.text();
}

// A boss whose piece goes in the middle of its hurt ends the wait on it at
// once, and the turn goes on.
TEST_F(StageTest, ABossThatVanishesInTheMiddleOfItsHurtHoldsNothing) {
    m_IsRunToPlayer = false;
    Play("1 1 1 1 1 1\n1 1 1 1 1 1\n1 2 45 48 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n", 20,
         "MaxBossHp 10\nMBossPoint 0 22 32\n");
    LumoBlock* boss = board->block(2, 2);
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(boss->type(), LumoBlock::E_TYPE::MBoss);
    runner.Step(20);
    EXPECT_FALSE(stage->WaitsForPlayer()) << "the blow plays";
    GPoolManager::Inst().Delete(boss->gameObject());
    int frames = 0;
    ASSERT_TRUE(runner.RunUntil([&] { ++frames; return stage->WaitsForPlayer(); }, 900));
    EXPECT_LT(frames, 300) << "no wait runs out its ten seconds";
    EXPECT_EQ(log.text().find("did not end"), std::string::npos) << log.text();
}

// The boosters on the screen. The board is a 6x6 of blocks with the knight
// at the bottom left and a monster at (4, 1).
const char* kBoosterRows = "1 1 1 1 1 1\n1 1 1 1 9 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n2 1 1 1 1 1\n";

Color ColourAt(LumoBlockManager* board, int x, int y) { return board->block(x, y)->sprite()->color(); }

// Choosing a booster dims what it cannot target (here the knight and the
// monster for the hammer) and the tiles; a tap on the knight gives it back:
// the colours return and the player has it again.
TEST_F(StageTest, ACancelledBoosterGoesBackAndTheBoardGetsItsColoursBack) {
    Listen();
    Play(kBoosterRows, 20);
    using E_ITEM = LumoCSVItem::E_ITEM;
    LumoUserManager::Inst().UpdateItem(static_cast<int>(E_ITEM::Hammer), 1, false);
    ASSERT_TRUE(LumoStageProgress::TakeBooster(static_cast<int>(E_ITEM::Hammer)));
    ASSERT_TRUE(stage->ChooseBooster(E_ITEM::Hammer));
    runner.Step(3);
    EXPECT_EQ(stage->state(), S::UseItemHammer);
    EXPECT_FLOAT_EQ(ColourAt(board, 0, 5).r, 0.5f) << "the knight is no target: dimmed";
    EXPECT_FLOAT_EQ(ColourAt(board, 4, 1).r, 0.5f) << "nor is the monster";
    EXPECT_FLOAT_EQ(ColourAt(board, 1, 0).r, 1.0f) << "a block is a target";
    ASSERT_FALSE(board->listTile().empty());
    EXPECT_FLOAT_EQ(board->listTile()[0]->color().r, 0.5f);
    Tap(0, 5);
    EXPECT_EQ(stage->state(), S::Idle);
    EXPECT_FLOAT_EQ(ColourAt(board, 0, 5).r, 1.0f);
    EXPECT_FLOAT_EQ(ColourAt(board, 4, 1).r, 1.0f);
    EXPECT_FLOAT_EQ(board->listTile()[0]->color().r, 1.0f);
    EXPECT_EQ(LumoUserManager::Inst().GetItemAmount(static_cast<int>(E_ITEM::Hammer)), 1) << "given back";
    EXPECT_EQ(stage->moves(), 20);
}

// An open popup takes the back key first: the chosen booster stays until
// the popup has gone.
TEST_F(StageTest, TheBackKeyReachesTheBoosterOnlyWithNoPopupOpen) {
    Play(kBoosterRows, 20);
    using E_ITEM = LumoCSVItem::E_ITEM;
    ASSERT_TRUE(stage->ChooseBooster(E_ITEM::Sword));
    auto* popup = runner.engine().CreateObject("Popup")->AddComponent<UiScreen>();
    runner.engine().uiStack().Open(popup);
    runner.Step(3);
    runner.Key(Key::Escape);
    runner.Step(3);
    EXPECT_EQ(stage->chosenBooster(), E_ITEM::Sword) << "the popup kept the key";
    popup->Close();
    runner.Step();
    runner.Key(Key::Escape);
    runner.Step(3);
    EXPECT_EQ(stage->chosenBooster(), E_ITEM::None);
    EXPECT_EQ(stage->state(), S::Idle);
}

// The back key gives a chosen booster back before it is aimed; once the
// hammer swings it does nothing, and a second tap during the swing neither.
TEST_F(StageTest, TheBackKeyCancelsABoosterOnlyBeforeItIsAimed) {
    Play(kBoosterRows, 20);
    using E_ITEM = LumoCSVItem::E_ITEM;
    ASSERT_TRUE(stage->ChooseBooster(E_ITEM::Sword));
    runner.Step(3);
    runner.Key(Key::Escape);
    runner.Step(3);
    EXPECT_EQ(stage->state(), S::Idle) << "cancelled by the back key";
    ASSERT_TRUE(stage->ChooseBooster(E_ITEM::Hammer));
    runner.Step(3);
    const int struck = board->block(2, 2)->uid();
    ASSERT_TRUE(runner.TapOn(board->block(2, 2)->gameObject()));
    runner.Step(4);
    EXPECT_FALSE(stage->WaitsForPlayer()) << "the hammer swings";
    runner.Key(Key::Escape);
    ASSERT_TRUE(runner.TapOn(board->block(3, 3)->gameObject()));
    runner.RunUntil([&] { return stage->WaitsForPlayer(); }, 3000);
    runner.Step(2);
    EXPECT_EQ(stage->moves(), 19) << "the strike's one move; neither the key nor the tap changed it";
    EXPECT_EQ(board->Piece(struck), nullptr) << "the struck block is gone";
    EXPECT_EQ(stage->model().boostersUsed(), 1);
    EXPECT_EQ(log.text().find("did not end"), std::string::npos) << log.text();
}

// The pill flies from the knight to the monster, which then carries its
// sleep marker and sleeps three turns; no move is spent.
TEST_F(StageTest, ThePillFliesToTheMonsterAndLeavesItsMarker) {
    Play(kBoosterRows, 20);
    using E_ITEM = LumoCSVItem::E_ITEM;
    LumoBlock* monster = board->block(4, 1);
    ASSERT_TRUE(stage->ChooseBooster(E_ITEM::Sleep));
    runner.Step(3);
    Tap(4, 1);
    EXPECT_EQ(stage->state(), S::Idle);
    EXPECT_EQ(stage->moves(), 20);
    EXPECT_EQ(stage->model().board().piece(4, 1).sleepCount, LumoConfig::ITEM_SLEEP_COUNT);
    bool marked = false;
    for (GameObject* child : monster->gameObject()->children()) marked = marked || child->name() == "Fx-Helper (SleepPill) Stun(Clone)";
    EXPECT_TRUE(marked) << "the sleep marker sits on the monster";
    EXPECT_EQ(log.text().find("did not end"), std::string::npos) << log.text();
}

// A boss is no booster's target: its body, not only the ground under it,
// is dimmed while one is chosen, and lit again when it is given back.
TEST_F(StageTest, TheBossIsDimmedWholeWhileABoosterIsChosen) {
    Play(kBossRows, 20, kBossLines);
    LumoBlock* boss = board->block(3, 2);
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(boss->type(), LumoBlock::E_TYPE::MBoss);
    auto shown = [&] { return boss->gameObject()->GetComponentsInChildren<Sprite>(false); };
    ASSERT_GE(shown().size(), 2u) << "the ground and the body";
    ASSERT_TRUE(stage->ChooseBooster(LumoCSVItem::E_ITEM::Sword));
    runner.Step(3);
    for (Sprite* sp : shown()) EXPECT_FLOAT_EQ(sp->color().r, 0.5f) << sp->gameObject()->name();
    ASSERT_TRUE(stage->ItemUseCancel());
    runner.Step(3);
    for (Sprite* sp : shown()) EXPECT_FLOAT_EQ(sp->color().r, 1.0f) << sp->gameObject()->name();
}

// A booster used as soon as the one before lets the stage wait again, its
// swing still fading: the first one's end removes its own effect, not the
// next one's, so the pill still leaves its marker and no swing lingers.
TEST_F(StageTest, EachBoosterEffectsEndRemovesItsOwnEffect) {
    using E_ITEM = LumoCSVItem::E_ITEM;
    Play(kBoosterRows, 20);
    ASSERT_TRUE(stage->ChooseBooster(E_ITEM::Hammer));
    runner.Step(3);
    ASSERT_TRUE(runner.TapOn(board->block(5, 0)->gameObject()));
    runner.Step(4);
    ASSERT_TRUE(runner.RunUntil([&] { return stage->WaitsForPlayer(); }, 600));
    ASSERT_EQ(stage->state(), S::Idle);
    ASSERT_NE(runner.engine().FindByName("Fx-Helper (Hammer)"), nullptr) << "the swing still fades";
    ASSERT_TRUE(stage->ChooseBooster(E_ITEM::Sleep));
    ASSERT_TRUE(runner.TapOn(board->block(4, 1)->gameObject()));
    runner.Step(2);
    runner.RunSeconds(2);
    bool marked = false;
    for (GameObject* child : board->block(4, 1)->gameObject()->children())
        marked = marked || child->name() == StunEffect::kMarkerName;
    EXPECT_TRUE(marked) << "the sleep marker sits on the monster";
    EXPECT_EQ(runner.engine().FindByName("Fx-Helper (Hammer)"), nullptr) << "the swing has gone";
    EXPECT_EQ(log.text().find("did not end"), std::string::npos) << log.text();
}

// The analytics count each aimed booster; a lost stage forgets the ones it
// used, so a stage continued and then won reports only those used since.
TEST_F(StageTest, AWonStageReportsTheBoostersUsedSinceItWasLastLost) {
    using E_ITEM = LumoCSVItem::E_ITEM;
    Listen();
    std::vector<int> slots, reported;
    LumoStageManager::links.CountBoosterUse = [&](int slot) { slots.push_back(slot); };
    LumoStageManager::links.TrackClear = [&](double, int used) { reported.push_back(used); };
    // The knight at (0, 5), the princess two cells to his right.
    Play("1 1 1 1 1 1\n1 1 1 1 9 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n2 1 3 1 1 1\n", 1);
    ASSERT_TRUE(stage->ChooseBooster(E_ITEM::Sleep));
    runner.Step(3);
    Tap(4, 1);
    ASSERT_TRUE(stage->ChooseBooster(E_ITEM::Hammer));
    runner.Step(3);
    Tap(3, 3);  // the last move
    ASSERT_EQ(stage->state(), S::Failure);
    runner.Step(10);
    ASSERT_EQ(calls.resetUsedItem, 1);
    stage->ContinueGame(0, 5, false);
    runner.Step(2);
    ASSERT_EQ(stage->state(), S::Idle);
    ASSERT_TRUE(stage->ChooseBooster(E_ITEM::Sword));
    runner.Step(3);
    Tap(3, 2);
    // A pair beside him opens the walk to the princess.
    Paint({"......", "......", "......", "......", ".5....", ".5...."});
    Tap(1, 5);
    ASSERT_EQ(stage->state(), S::WaitSelectMove);
    Tap(1, 5);
    ASSERT_TRUE(runner.RunUntil([&] { return stage->isFinished(); }, 6000));
    ASSERT_TRUE(stage->isSuccess());
    EXPECT_EQ(slots, (std::vector<int>{2, 0, 3})) << "the pill, the hammer and the sword";
    EXPECT_EQ(reported, std::vector<int>{1}) << "only the sword since the loss";
}

// A tap made while an aimed booster still plays (the hammer's swing, the
// pill's flight, the fellow's arrival) is not kept for later: once the stage
// waits again it has cleared nothing; only the hammer has spent its move.
TEST_F(StageTest, ATapWhileAnAimedBoosterPlaysIsNotKeptForLater) {
    using E_ITEM = LumoCSVItem::E_ITEM;
    struct Case {
        E_ITEM item;
        LumoPoint target;
        int moves;
    };
    for (const Case& c : {Case{E_ITEM::Hammer, {2, 2}, 19}, Case{E_ITEM::Sleep, {4, 1}, 20}, Case{E_ITEM::Summon, {2, 2}, 20}}) {
        SCOPED_TRACE(static_cast<int>(c.item));
        Play(kBoosterRows, 20);
        Paint({"111111", "1111.1", "111111", "111111", "111111", ".11111"});
        ASSERT_TRUE(stage->ChooseBooster(c.item));
        runner.Step(3);
        ASSERT_TRUE(runner.TapOn(board->block(c.target.x, c.target.y)->gameObject()));
        runner.Step(4);
        ASSERT_FALSE(stage->WaitsForPlayer()) << "the booster plays";
        ASSERT_TRUE(runner.TapOn(board->block(1, 0)->gameObject()));  // in a group of all the blocks
        ASSERT_TRUE(runner.RunUntil([&] { return stage->WaitsForPlayer(); }, 3000));
        runner.Step(30);
        EXPECT_EQ(stage->state(), S::Idle);
        EXPECT_EQ(stage->score(), 0) << "the tap during the booster cleared nothing";
        EXPECT_EQ(stage->moves(), c.moves);
        stage->Reset(true);
    }
}

// A notification whose end hook never comes (a broken template) holds the
// turn only for a while, and the log says so.
TEST_F(StageTest, ANotificationThatNeverEndsHoldsTheTurnOnlyForAWhile) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Prefabs_v2/Notification");
    std::ofstream(dir.path() / "Prefabs_v2/Notification/Notification (DoorPass).json") << R"json({"name": "Notification (DoorPass)"})json";
    std::string error;
    ASSERT_TRUE(Platform::UseResourceOverlay(dir.path(), error)) << error;
    struct Restore {
        ~Restore() { Platform::SetResources(nullptr); }
    } restore;
    Play(kDoorRows, 20, "C_COIN 2\nCOIN 2\n");
    runner.RunSeconds(2);
    Paint({"CC1.12", "21..21", "121212", "212121", "121212", "..1212"});
    ASSERT_TRUE(runner.TapOn(board->block(0, 0)->gameObject()));
    runner.RunSeconds(5);
    EXPECT_FALSE(stage->WaitsForPlayer()) << "the turn waits for the notification a while";
    ASSERT_TRUE(runner.RunUntil([&] { return stage->WaitsForPlayer(); }, 60 * 15));
    EXPECT_NE(Notification("DoorPass"), nullptr) << "it never went";
    EXPECT_EQ(stage->moves(), 19);
    EXPECT_NE(log.text().find("a notification did not end within 10 s"), std::string::npos) << log.text();
}

}  // namespace
}  // namespace lumo

namespace lumo {
namespace {

TEST(StageScene, RetryLoadsTheSceneAgainOnTheSameStage) {
    RegisterGameComponents();
    LogCapture log;
    HeadlessRunner runner;
    LumoStageManager::g_nStageID = 2;
    LumoStageManager::g_IsRewardMap = false;
    LumoStageManager::g_IsWorldMap = true;
    runner.engine().LoadScene("SceneStage");
    LumoStageManager* stage = nullptr;
    ASSERT_TRUE(runner.RunUntil([&] {
        stage = LumoStageManager::IsValid() ? &LumoStageManager::Inst() : nullptr;
        return stage && stage->blockManager() && stage->state() == S::Idle;
    }, 6000));
    // Stage 2's page is read and closed first.
    ASSERT_TRUE(LumoStageManager::links.CloseLevelGuide);
    LumoStageManager::links.CloseLevelGuide();
    runner.Step(20);
    const int allowance = stage->moves();
    WeakRef<GameObject> firstBoard = stage->blockManager()->gameObject();
    // Play until a move is spent.
    for (int turn = 0; turn < 10 && stage->moves() == allowance; ++turn) {
        const auto cell = LumoBotTap(stage->model());
        ASSERT_TRUE(cell.has_value());
        LumoBlockManager* b = stage->blockManager();
        GameObject* foot = b->goFootStep(cell->x, cell->y);
        ASSERT_TRUE(runner.TapOn(foot && foot->activeSelf() ? foot : b->block(cell->x, cell->y)->gameObject()));
        runner.Step(2);
        ASSERT_TRUE(runner.RunUntil([&] { return stage->WaitsForPlayer(); }, 3000));
    }
    ASSERT_LT(stage->moves(), allowance);
    stage->Reset(false);
    stage->Retry();
    ASSERT_TRUE(runner.RunUntil([&] { return stage->blockManager() && stage->state() == S::Idle; }, 6000))
        << (stage->blockManager() ? "board" : "no board") << " " << LumoStageManager::StateName(stage->state()) << " " << log.text();
    EXPECT_FALSE(firstBoard) << "the old board went with the old scene";
    EXPECT_EQ(stage->stageID(), 2);
    EXPECT_EQ(stage->moves(), allowance);
    EXPECT_EQ(stage->score(), 0);
    EXPECT_EQ(log.text().find("error"), std::string::npos) << log.text();
}

}  // namespace
}  // namespace lumo
