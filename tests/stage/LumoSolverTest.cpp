// The search for a winning sequence of taps: on small drawn stages it finds
// the fewest turns an exhaustive search finds, its taps win when played, it
// reports a stage without enough moves as lost, and it decides the same way
// every time.
#include <gtest/gtest.h>

#include <optional>

#include "stage/LumoSolver.h"
#include "tests/stage/StageModelSupport.h"

namespace lumo::test {
namespace {

// Every cell tapped at every wait: the fewest turns (taps while the stage is
// idle) to a win within maxTurns, or nothing.
std::optional<int> FewestTurns(const LumoStageModel& stage, int maxTurns) {
    std::vector<LumoStageModel> level{stage};
    for (int turn = 1; turn <= maxTurns; ++turn) {
        std::vector<LumoStageModel> next;
        for (const LumoStageModel& s : level) {
            // One turn: a tap while idle, then any taps the turn still asks for.
            std::vector<LumoStageModel> open{s};
            for (int depth = 0; depth < 4 && !open.empty(); ++depth) {
                std::vector<LumoStageModel> deeper;
                for (const LumoStageModel& o : open)
                    for (int x = 0; x < o.board().width(); ++x)
                        for (int y = 0; y < o.board().height(); ++y) {
                            LumoStageModel t = o;
                            const auto before = t.state();
                            if (!t.Tap(x, y) && t.state() == before) continue;
                            t.RunToWait();
                            t.events().clear();
                            if (t.isFinished() && t.isSuccess()) return turn;
                            if (t.isFinished()) continue;
                            (t.state() == S::Idle && !t.choosing() ? next : deeper).push_back(std::move(t));
                        }
                open = std::move(deeper);
            }
        }
        level = std::move(next);
    }
    return std::nullopt;
}

// Plays the steps; the turns they took (taps while idle).
int PlaySteps(LumoStageModel& stage, const std::vector<LumoSolverStep>& steps) {
    int turns = 0;
    for (const LumoSolverStep& s : steps) {
        turns += stage.state() == S::Idle && s.use == LumoCSVItem::E_ITEM::None ? 1 : 0;
        if (s.use != LumoCSVItem::E_ITEM::None) {
            EXPECT_TRUE(stage.ChooseBooster(s.use));
            ++turns;
        }
        stage.Tap(s.cell.x, s.cell.y);
        stage.RunToWait();
    }
    return turns;
}

class LumoSolverTest : public StageModelTest {};

struct ShortestCase {
    const char* name;
    Board board;
    int turns;  // the fewest turns that win, as the exhaustive search also finds
};

TEST_F(LumoSolverTest, FindsTheFewestTurnsThatWin) {
    const ShortestCase cases[] = {
        {"the key on the way", Board({"3P213", "21323", "1k132", "11313", "K1231"}, 12), 2},
        {"round a rock wall", Board({"P2132", "1RR21", "3k123", "21RR1", "K1323"}, 15), 2},
        {"three walks", Board({"31213", "2P323", "1k232", "22313", "K3131"}, 12), 3},
        {"stripes", Board({"P3232", "23232", "32k23", "23232", "K1232"}, 12), 4},
    };
    for (const ShortestCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load({c.board}));
        EXPECT_EQ(FewestTurns(model, c.turns), c.turns);
        const LumoSolverResult r = LumoSolve(model);
        ASSERT_TRUE(r.won);
        LumoStageModel played = model;
        EXPECT_EQ(PlaySteps(played, r.steps), c.turns);
        // The taps win the game they were found on, with what the result says.
        EXPECT_TRUE(played.isFinished() && played.isSuccess());
        EXPECT_EQ(played.score(), r.score);
        EXPECT_EQ(played.stars(), r.stars);
        EXPECT_EQ(r.movesLeft, c.board.moves - c.turns);
    }
}

TEST_F(LumoSolverTest, AStageWithTooFewMovesIsLost) {
    // Three turns are the fewest; two moves cannot do it whatever the budget.
    ASSERT_TRUE(Load({Board({"31213", "2P323", "1k232", "22313", "K3131"}, 2)}));
    EXPECT_FALSE(FewestTurns(model, 2));
    LumoSolverOptions options;
    options.budget = 3000;
    const LumoSolverResult r = LumoSolve(model, options);
    EXPECT_FALSE(r.won);
    EXPECT_TRUE(r.steps.empty());
    EXPECT_EQ(r.stars, 0);
    // Two turns of every choice fit in the budget: the search tried them
    // all, and stopped there.
    EXPECT_GT(r.expanded, 1);
    EXPECT_LT(r.expanded, options.budget);
    EXPECT_FALSE(LumoBotWins(model));
}

TEST_F(LumoSolverTest, AStageWonAtItsStartNeedsNoTap) {
    ASSERT_TRUE(Load({Board({"1111", "1111", "P111", "K111"}, 5)}, {}, false));
    const LumoSolverResult r = LumoSolve(model);
    EXPECT_TRUE(r.won);
    EXPECT_TRUE(r.steps.empty());
    EXPECT_EQ(r.movesLeft, 5);
    EXPECT_GE(r.stars, 1);
}

TEST_F(LumoSolverTest, TheSameStartAndBudgetGiveTheSameResult) {
    // Random refills: the seed decides the game, and the search follows it.
    LumoStageModel::Setup setup;
    setup.seed = 7;
    ASSERT_TRUE(Load({Board({"P????", "?????", "??k??", "?????", "K????"}, 20)}, setup));
    LumoSolverOptions options;
    options.budget = 300;
    const LumoSolverResult first = LumoSolve(model, options);
    const LumoSolverResult second = LumoSolve(model, options);
    EXPECT_TRUE(first.won);
    EXPECT_FALSE(first.steps.empty());
    EXPECT_EQ(first, second);
    // The stage searched from is left as it was.
    EXPECT_EQ(model.state(), S::Idle);
    EXPECT_EQ(model.moves(), 20);
}

TEST_F(LumoSolverTest, ABoosterIsChosenOnlyWhenAllowed) {
    // A wall of breakable obstacles above the knight, who strikes only to
    // his left and right: only a hammer opens a way.
    ASSERT_TRUE(Load({Board({"P1213", "k2131", "OOOOO", "21312", "12K21"}, 8)}));
    LumoSolverOptions options;
    options.budget = 600;
    const LumoSolverResult plain = LumoSolve(model, options);
    EXPECT_FALSE(plain.won);
    options.boosters = {LumoCSVItem::E_ITEM::Hammer};
    const LumoSolverResult helped = LumoSolve(model, options);
    ASSERT_TRUE(helped.won);
    ASSERT_FALSE(helped.steps.empty());
    EXPECT_EQ(helped.steps[0].use, LumoCSVItem::E_ITEM::Hammer);
    EXPECT_EQ(model.board().piece(helped.steps[0].cell).type, T::Obstacle_Break);
    int hammers = 0;
    for (const LumoSolverStep& s : helped.steps) hammers += s.use == LumoCSVItem::E_ITEM::Hammer ? 1 : 0;
    EXPECT_EQ(hammers, 1) << "one use allowed";
    LumoStageModel played = model;
    PlaySteps(played, helped.steps);
    EXPECT_TRUE(played.isFinished() && played.isSuccess());
}

TEST_F(LumoSolverTest, TheBuiltInPlayerWinsAnEasyStage) {
    ASSERT_TRUE(Load({Board({"3P213", "21323", "1k132", "11313", "K1231"}, 12)}));
    EXPECT_TRUE(LumoBotWins(model));
    EXPECT_FALSE(LumoBotWins(model, 0)) << "no turn, no win";
}

}  // namespace
}  // namespace lumo::test
