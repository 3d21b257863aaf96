// The replay's player in the stage scene, headless: a game recorded on the
// rules plays to the same end through the scene's colliders, each tap after
// its pause and only once the stage shows that it waits; the person watching
// cannot tap in until the replay is over; Escape asks to stop.
#include "stage/LumoReplayPlayer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "platform/Headless.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "worldmap/GameComponents.h"
#include "stage/LumoMapEditor.h"
#include "stage/LumoStageManager.h"
#include "tests/TestSupport.h"

namespace lumo {
namespace {

using S = LumoStageState;

class ReplayPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterGameComponents(); }
    void TearDown() override {
        LumoStageManager::g_IsWorldMap = false;
        LumoMapEditor::g_nextLoadOptions = {};
        Platform::SetResources(nullptr);
    }

    // The built-in player's game on the rules alone, as a replay; `end` is
    // left as the rules stand after it.
    LumoReplay Record(int stageID, std::uint64_t seed, LumoStageModel& end) {
        std::vector<LumoMapData> maps = LumoMapData::LoadMap(stageID, false);
        LumoReplay r;
        r.stage = stageID;
        r.seed = seed;
        r.foot = 3;
        LumoStageModel::Setup setup;
        setup.stageID = stageID;
        setup.seed = seed;
        setup.footCount = r.foot;
        EXPECT_TRUE(end.Load(setup, maps));
        end.RunToWait();
        for (int i = 0; i < 200 && !end.isFinished(); ++i) {
            const auto cell = LumoBotTap(end);
            if (!cell) break;
            r.taps.push_back(*cell);
            end.Tap(cell->x, cell->y);
            end.RunToWait();
        }
        return r;
    }
    LumoStageManager* Stage() {
        return LumoStageManager::IsValid() && LumoStageManager::Inst().blockManager() ? &LumoStageManager::Inst() : nullptr;
    }
    Vec2 CellOnScreen(LumoPoint c) {
        LumoBlockManager* board = Stage()->blockManager();
        const Vec3 at = board->gameObject()->TransformPoint(board->GetSel2Pos(c.x, c.y));
        return Vec2{at.x, at.y};
    }

    // A fresh engine (one stage scene per engine).
    HeadlessRunner& Fresh() {
        m_runner.reset();
        return m_runner.emplace();
    }

    LogCapture log;
    std::optional<HeadlessRunner> m_runner;
};

TEST_F(ReplayPlayerTest, PlaysTheRecordedGameToTheSameEnd) {
    test::TempDir overlay;
    std::filesystem::create_directories(overlay.path() / "Maps");
    // The knight right above the wizard: with seed 1 a clear touches both and
    // the player chooses the knight by a tap on his cell.
    std::ofstream(overlay.path() / "Maps" / "41.txt")
        << "Size 6\nCheckBlock 1 1 1\nLMT 30\nMaxScore 1000\nMaxWizard 10\nScore 30 60 90\n"
           "2 1 1 1 1 1\n44 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 3\n";
    std::string error;
    ASSERT_TRUE(Platform::UseResourceOverlay(overlay.path(), error)) << error;
    struct Case {
        int stage;
        std::uint64_t seed;
    };
    for (const Case& c : {Case{1, 5}, Case{3, 2}, Case{41, 1}}) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + " seed " + std::to_string(c.seed));
        LumoStageModel rules;
        const LumoReplay replay = Record(c.stage, c.seed, rules);
        ASSERT_FALSE(replay.taps.empty());
        HeadlessRunner& runner = Fresh();
        LumoReplayPlayer* player = LumoReplayPlayer::Start(runner.engine(), replay);
        bool choiceSeen = false;
        // Whenever the stage says it waits, the scene shows the turn the rules
        // are at (not still what the last tap did).
        std::string early;
        ASSERT_TRUE(runner.RunUntil(
            [&] {
                const LumoStageManager* stage = Stage();
                if (!stage) return false;
                choiceSeen = choiceSeen || stage->model().choosing();
                const bool turn = stage->model().choosing() || stage->state() == S::Idle || stage->state() == S::WaitSelectMove;
                if (early.empty() && stage->WaitsForPlayer() && !stage->isFinished() &&
                    (stage->state() != stage->model().state() || !turn))
                    early = std::string("waits while the scene shows ") + LumoStageManager::StateName(stage->state()) +
                            " and the rules are at " + LumoStageManager::StateName(stage->model().state()) +
                            " after tap " + std::to_string(player->made());
                return player->finished();
            },
            60 * 60 * 10));
        EXPECT_EQ(early, "");
        const LumoStageManager& stage = *Stage();
        EXPECT_EQ(player->made(), replay.taps.size());
        EXPECT_EQ(stage.isFinished(), rules.isFinished());
        EXPECT_EQ(stage.isSuccess(), rules.isSuccess());
        EXPECT_EQ(stage.score(), rules.score());
        EXPECT_EQ(stage.moves(), rules.moves());
        EXPECT_EQ(stage.model().board().blockKnight(), rules.board().blockKnight());
        EXPECT_EQ(stage.playerFootCount(), replay.foot);
        if (c.stage == 41) {
            EXPECT_TRUE(choiceSeen) << "this game asks who walks";
        }
    }
    EXPECT_EQ(log.text().find("error"), std::string::npos) << log.text();
}

// A recorded game with boosters: each is chosen again just before its tap,
// and the game ends as it did.
TEST_F(ReplayPlayerTest, ChoosesTheRecordedBoostersBeforeTheirTaps) {
    using E_ITEM = LumoCSVItem::E_ITEM;
    std::vector<LumoMapData> maps = LumoMapData::LoadMap(6, false);
    LumoReplay replay;
    replay.stage = 6;
    replay.seed = 3;
    LumoStageModel rules;
    LumoStageModel::Setup setup;
    setup.stageID = 6;
    setup.seed = 3;
    setup.footCount = replay.foot;
    ASSERT_TRUE(rules.Load(setup, maps));
    rules.RunToWait();
    const E_ITEM order[] = {E_ITEM::Hammer, E_ITEM::Sword, E_ITEM::Summon};
    for (int i = 0; i < 12 && !rules.isFinished(); ++i) {
        const auto cell = LumoBotTap(rules);
        if (!cell) break;
        if (i % 4 == 1 && rules.ChooseBooster(order[(i / 4) % 3])) replay.uses.push_back({static_cast<int>(replay.taps.size()), order[(i / 4) % 3]});
        replay.taps.push_back(*cell);
        rules.Tap(cell->x, cell->y);
        rules.RunToWait();
    }
    ASSERT_EQ(replay.uses.size(), 3u);
    HeadlessRunner& runner = Fresh();
    LumoReplayPlayer* player = LumoReplayPlayer::Start(runner.engine(), replay);
    player->pause = 0.05f;
    ASSERT_TRUE(runner.RunUntil([&] { return Stage() && player->finished(); }, 60 * 60 * 10));
    const LumoStageManager& stage = *Stage();
    EXPECT_EQ(stage.model().boostersUsed(), rules.boostersUsed());
    EXPECT_EQ(stage.score(), rules.score());
    EXPECT_EQ(stage.moves(), rules.moves());
    EXPECT_TRUE(stage.model().boards() == rules.boards()) << "the same board at the end";
}

TEST_F(ReplayPlayerTest, TapsAfterItsPauseAndKeepsThePersonsTapsOut) {
    LumoStageModel rules;
    const LumoReplay replay = Record(1, 5, rules);
    HeadlessRunner& runner = Fresh();
    LumoReplayPlayer* player = LumoReplayPlayer::Start(runner.engine(), replay);
    ASSERT_TRUE(runner.RunUntil([&] { return Stage() && Stage()->WaitsForPlayer(); }, 6000));
    // Stage 1's page is read first (the replay closes it after its pause).
    ASSERT_TRUE(runner.RunUntil([] { return !LumoStageManager::links.IsGuideShowing || !LumoStageManager::links.IsGuideShowing(); }, 600));
    LumoStageManager& stage = *Stage();
    const int moves = stage.moves();
    // The person taps the first recorded group (it would cost a move), then
    // another: the cover takes both.
    runner.Tap(CellOnScreen(replay.taps[0]));
    runner.Step(5);
    runner.Tap(CellOnScreen(replay.taps[0]));
    int frames = 6;
    while (player->made() == 0 && frames < 600) {
        runner.Step();
        ++frames;
    }
    EXPECT_EQ(player->made(), 1u);
    EXPECT_GE(frames, static_cast<int>(LumoReplayPlayer::kPause * 60)) << "no tap before the pause";
    EXPECT_LE(frames, static_cast<int>(LumoReplayPlayer::kPause * 60) + 2);
    EXPECT_EQ(stage.moves(), moves) << "the person's taps did not reach the stage";
    runner.Step();  // the cover stepped aside for the frame that took the replay's tap
    GameObject* covering = runner.engine().input().HitTest(CellOnScreen(replay.taps[1]));
    ASSERT_NE(covering, nullptr);
    EXPECT_EQ(covering->name(), "Replay Cover") << "the cover lies over the board while the replay plays";
    // The replay's own taps play the game the rules played; after its end the
    // person reaches the scene again.
    ASSERT_TRUE(runner.RunUntil([&] { return player->finished(); }, 60 * 60 * 10));
    EXPECT_EQ(stage.score(), rules.score());
    EXPECT_TRUE(stage.isFinished());
    runner.Step();
    GameObject* hit = runner.engine().input().HitTest(CellOnScreen(replay.taps[1]));
    EXPECT_TRUE(!hit || hit->name() != "Replay Cover") << "the cover is gone";
    EXPECT_FALSE(player->stopAsked());
}

TEST_F(ReplayPlayerTest, EscapeAsksToStop) {
    LumoStageModel rules;
    HeadlessRunner& runner = Fresh();
    LumoReplayPlayer* player = LumoReplayPlayer::Start(runner.engine(), Record(1, 5, rules));
    runner.Step(3);
    EXPECT_FALSE(player->stopAsked());
    runner.Key(Key::Escape);
    runner.Step();
    EXPECT_TRUE(player->stopAsked());
    EXPECT_EQ(player->made(), 0u) << "asking to stop taps nothing";
}

}  // namespace
}  // namespace lumo
