// The bosses' rules on the model alone: the search for the knight, the
// stress, the attack, the moves between point sets, the recolouring, the
// boss's flight, the blows it takes and its fall.
#include <gtest/gtest.h>

#include "stage/LumoConfig.h"
#include "stage/LumoStageModel.h"
#include "stage/LumoStagePlay.h"
#include "tests/stage/StageModelSupport.h"

namespace lumo {
namespace {

using namespace lumo::test;
using Kind = LumoBossKind;

// An 8x8 board with a mid-boss on (3, 3)-(4, 3) that can only stay where it
// is (its one point set is its own cells), the knight at (1, 1) inside its
// window, a pair of 5s at the bottom left for quiet turns and no key.
const std::vector<std::string> kMidBoss = {"12121212", "1K121212", "12121212", "121Aa212",
                                           "12121212", "21212121", "12121212", "55121212"};
// Each two-digit number is a cell, column then row: 33 43 are (3, 3) and (4, 3), where A and a
// stand in kMidBoss. A set equal to the boss's own cells gives a move nowhere else to go.
const char* kMidBossStays = "MaxBossHp 10\nMBossPoint 0 33 43\n";
// The boss of the boss level on (3, 3)-(5, 4), the knight at (1, 1).
const std::vector<std::string> kBigBoss = {"12121212", "1K121212", "12121212", "121Bbb12",
                                           "121bbb12", "21212121", "12121212", "55121212"};
const char* kBigBossStays = "MaxBossHp 10\nBossPoint 0 33 43 53 34 44 54\n";

// Fixture for the boss tests: LoadBoss builds a one-map stage, the Edit and Place calls force the
// state a test needs, and Quiet or KnightWalks plays one turn and returns its events. Loading
// already runs the first check step with a boss turn in it, so forced values must be set after it.
class BossModelTest : public StageModelTest {
protected:
    // The seed fixes the random draws, so a test that needs a certain draw loads again with seed
    // after seed. Tests about the last move pass 1 or 2 moves in place of 40.
    bool LoadBoss(std::vector<std::string> rows, const char* lines, std::uint64_t seed = 1, int moves = 40) {
        LumoStageModel::Setup setup;
        setup.seed = seed;
        return Load({{std::move(rows), moves, lines}}, setup);
    }
    // A turn that opens no walk: the pair of 5s at the bottom left.
    Events Quiet() {
        // Painted anew on each call, because the turn before has cleared the pair and the drop has
        // filled its cells.
        model.Place(0, 7, LumoPieces::Colour(5));
        model.Place(1, 7, LumoPieces::Colour(5));
        return Play(0, 7);
    }
    // The knight walks over a pair of 4s painted beside him (right, then one up).
    Events KnightWalks() {
        // The knight may not stand in the last column or the top row, or the pair would lie off
        // the board. With him at (5, 7) it lies on (6, 7) and (6, 6).
        const LumoPoint k = model.board().blockKnight();
        model.Place(k.x + 1, k.y, LumoPieces::Colour(4));
        model.Place(k.x + 1, k.y - 1, LumoPieces::Colour(4));
        // Older events are dropped, so the returned list starts with the first tap. That tap ends
        // in WaitSelectMove; the second one on the same block sets off the walk.
        model.TakeEvents();
        model.Tap(k.x + 1, k.y);
        model.RunToWait();
        EXPECT_EQ(model.state(), S::WaitSelectMove);
        model.Tap(k.x + 1, k.y);
        model.RunToWait();
        return model.TakeEvents();
    }
    LumoPoint Anchor() const { return model.board().blockBoss(); }
};

// ------------------------------------------------------------------ search

TEST_F(BossModelTest, TheSearchFloodsOpenBlocksInsideTheWindowAndNothingElse) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        bool found;
    };
    // The mid-boss sits on (3, 3)-(4, 3); its window is columns 1..6, rows 1..5.
    const Case cases[] = {
        {"two cells away across blocks", {"11111111", "11111111", "11111111", "1K1Aa111", "11111111", "11111111", "11111111", "11111111"}, true},
        {"at the window's far corner", {"11111111", "111111K1", "11111111", "111Aa111", "11111111", "11111111", "11111111", "11111111"}, true},
        {"outside the window", {"1111111K", "11111111", "11111111", "111Aa111", "11111111", "11111111", "11111111", "11111111"}, false},
        {"walled off by keys", {"11111111", "1K1k1111", "11k11111", "1k1Aa111", "11111111", "11111111", "11111111", "11111111"}, false},
        {"walled off by obstacles", {"11111111", "1K1X1111", "11X11111", "1X1Aa111", "11111111", "11111111", "11111111", "11111111"}, false},
        {"a gap in the wall", {"11111111", "1K1X1111", "11111111", "1X1Aa111", "11111111", "11111111", "11111111", "11111111"}, true},
    };
    // The window reaches two cells past the boss's own cells: columns 3 - 2 = 1 to 4 + 2 = 6, rows
    // 3 - 2 = 1 to 3 + 2 = 5. The closed walls run diagonally over (3, 1), (2, 2) and (1, 3),
    // which is enough against steps to the four neighbours, and the way round through row 0 or
    // column 0 lies outside the window. With (2, 2) open the search gets through.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load({{c.rows, 40, kMidBossStays}}, {}, false));
        const LumoBoardModel& b = model.board();
        // The last argument lets the knight's cell into the area; with false, as in the second
        // search below, he is as closed as a key.
        const Cells area = b.SearchBossArea(b.blockBoss(), false, true);
        const LumoPoint k = b.blockKnight();
        EXPECT_EQ(std::find(area.begin(), area.end(), k) != area.end(), c.found);
        for (LumoPoint p : area) {
            EXPECT_TRUE(b.piece(p).type == T::Normal || p == k) << p.x << "," << p.y;
            EXPECT_TRUE(p.x >= 1 && p.x <= 6 && p.y >= 1 && p.y <= 5) << "inside the window: " << p.x << "," << p.y;
        }
        EXPECT_EQ(SetOf(area).size(), area.size()) << "no cell twice";
        // Without the knight only blocks are open.
        for (LumoPoint p : b.SearchBossArea(b.blockBoss(), false, false)) EXPECT_EQ(b.piece(p).type, T::Normal);
    }
}

TEST_F(BossModelTest, TheSearchStartsTwoCellsAwayOnlyWhenTheNeighboursAreClosed) {
    // Every neighbour of the anchor is closed (rocks and its own field); the
    // blocks two cells away are found.
    const std::vector<std::string> rows = {"11111111", "11111111", "111R1111", "1KRAa111",
                                           "111R1111", "11111111", "11111111", "11111111"};
    ASSERT_TRUE(Load({{rows, 40, kMidBossStays}}, {}, false));
    const LumoBoardModel& b = model.board();
    // The anchor's neighbours are rocks at (2, 3), (3, 2) and (3, 4) and the boss's own field at
    // (4, 3). Two cells to the left stands the knight, (1, 3), so the first cell found also tells
    // which side is tried first.
    const Cells area = b.SearchBossArea(b.blockBoss(), false, true);
    ASSERT_FALSE(area.empty());
    EXPECT_EQ(area.front(), (LumoPoint{5, 3})) << "the first start two cells away is to the right";
}

// ------------------------------------------------------------------ stress

TEST_F(BossModelTest, ThreeTurnsWithTheKnightFoundEndInAnAttackThatCostsAMove) {
    // The knight at (1, 1) can be reached over blocks inside the window, so the stress climbs by
    // one a turn: 1 after loading, 2 after the first quiet turn, 3 in the second, where it becomes
    // the attack and falls to 0.
    ASSERT_TRUE(LoadBoss(kMidBoss, kMidBossStays));
    // The stage's first check step is the boss's first turn.
    EXPECT_EQ(model.boss().StressCount, 1);
    Events turn = Quiet();
    EXPECT_EQ(model.boss().StressCount, 2);
    EXPECT_EQ(Count(turn, K::BossAttack), 0);
    // Read between the two quiet turns, so the difference covers just the one with the attack: 39
    // becomes 37.
    const int before = model.moves();
    turn = Quiet();
    ASSERT_EQ(Count(turn, K::BossAttack), 1);
    const LumoStageEvent attack = Of(turn, K::BossAttack)[0];
    EXPECT_EQ(attack.to, model.board().blockKnight());
    EXPECT_EQ(attack.value, static_cast<int>(Kind::MBoss1));
    EXPECT_EQ(attack.value2, -1) << "the boss stands to the knight's right";
    EXPECT_EQ(model.moves(), before - 2) << "the turn's move and the blow's";
    EXPECT_EQ(model.boss().StressCount, 0);
    const auto looked = Of(turn, K::BossLooked);
    ASSERT_EQ(looked.size(), 1u);
    EXPECT_EQ(looked[0].value2, 3) << "the bar shows full before the attack";
    EXPECT_FALSE(looked[0].path.empty()) << "the area where he was found";
    EXPECT_EQ(Count(turn, K::BossMoved) + Count(turn, K::BossRested) + Count(turn, K::BossRecolour), 0)
        << "the attack is the whole turn";
    EXPECT_EQ(model.state(), S::Idle);
}

TEST_F(BossModelTest, TheStressEasesByOneATurnWithoutTheKnightButNeverFromFull) {
    struct Case {
        int from;
        std::vector<int> then;
    };
    // From 2 the count runs 1, 0, 0: one less a turn and not below zero. From 3 it does not move,
    // so a full count is kept while the knight is away.
    const Case cases[] = {{2, {1, 0, 0}}, {1, {0, 0}}, {3, {3, 3}}};
    // The knight stands outside the window.
    std::vector<std::string> rows = kMidBoss;
    // The knight goes from (1, 1) to (7, 0), off both the window's columns 1 to 6 and its rows 1
    // to 5.
    rows[1] = "12121212";
    rows[0] = "1212121K";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        ASSERT_TRUE(LoadBoss(rows, kMidBossStays));
        model.EditBoss().StressCount = c.from;
        for (int expected : c.then) {
            const Events turn = Quiet();
            EXPECT_EQ(model.boss().StressCount, expected);
            ASSERT_EQ(Count(turn, K::BossLooked), 1);
            EXPECT_EQ(Of(turn, K::BossLooked)[0].value, 0);
        }
    }
}

TEST_F(BossModelTest, TheGroundBossGlaresAtFullStressAndTheFlyingOneAttacks) {
    for (bool flying : {false, true}) {
        SCOPED_TRACE(flying);
        ASSERT_TRUE(LoadBoss(kBigBoss, kBigBossStays));
        // From 2 the turn raises the count to 3. On the ground it stays there and costs no extra
        // move; in the air the boss strikes, which resets the count and takes a second move.
        model.EditBoss().StressCount = 2;
        model.EditBoss().m_isFlying = flying;
        // Keeps the ground boss from taking off in this single turn; the flight test below shows a
        // count of 3 running out on the third turn.
        model.EditBoss().FlyingCount = 5;
        const int before = model.moves();
        const Events turn = Quiet();
        EXPECT_EQ(Count(turn, K::BossAttack), flying ? 1 : 0);
        EXPECT_EQ(model.boss().StressCount, flying ? 0 : 3);
        EXPECT_EQ(model.moves(), before - (flying ? 2 : 1));
        if (flying) EXPECT_EQ(Of(turn, K::BossAttack)[0].value, static_cast<int>(Kind::Boss));
    }
}

TEST_F(BossModelTest, ABossAttackWithNoMovesLeftIsSkippedAndTheStressStaysAtTwo) {
    // The quiet turn spends the one move, so the boss's turn finds none left. A turn that ran
    // would have raised the stress from 2 to 3; the 2 shows it was dropped before the count.
    ASSERT_TRUE(LoadBoss(kMidBoss, kMidBossStays, 1, 1));
    model.EditBoss().StressCount = 2;
    const Events turn = Quiet();  // spends the last move
    EXPECT_EQ(Count(turn, K::BossAttack), 0);
    EXPECT_EQ(model.boss().StressCount, 2);
    EXPECT_EQ(Count(turn, K::BossMoved) + Count(turn, K::BossRested) + Count(turn, K::BossRecolour), 0);
    EXPECT_EQ(model.state(), S::Failure) << "the goal test loses the stage without moves";
}

TEST_F(BossModelTest, ABlowThatTakesTheLastMoveLosesTheStageAtOnce) {
    // The quiet turn leaves one move and the blow takes it, so the attack still happens, unlike
    // with the single move of the test above.
    ASSERT_TRUE(LoadBoss(kMidBoss, kMidBossStays, 1, 2));
    model.EditBoss().StressCount = 2;
    const Events turn = Quiet();
    ASSERT_EQ(Count(turn, K::BossAttack), 1);
    EXPECT_EQ(model.moves(), 0);
    EXPECT_EQ(model.state(), S::Failure);
    EXPECT_EQ(Count(turn, K::DropStarted), 1) << "only the turn's own drop: the check step ends at the blow";
}

// ------------------------------------------------------------------ flight

TEST_F(BossModelTest, TheBossTakesOffOnItsThirdTurnLandsWhenHitAndSkipsTheNextCheckStep) {
    // The knight stands outside the window, so the boss never attacks.
    std::vector<std::string> rows = kBigBoss;
    // The knight goes to (5, 7), three rows below the boss's lowest cells in row 4. There
    // KnightWalks has (6, 7) and (6, 6) to paint its pair on.
    rows[1] = "12121212";
    rows[7] = "55121K12";
    ASSERT_TRUE(LoadBoss(rows, kBigBossStays));
    // Replaces the drawn count: two turns pass on the ground and the third takes off. A new count
    // is drawn at that moment, which is the one the range checks below look at.
    model.EditBoss().FlyingCount = 3;
    EXPECT_EQ(Count(Quiet(), K::BossTookOff), 0);
    EXPECT_EQ(Count(Quiet(), K::BossTookOff), 0);
    EXPECT_FALSE(model.BossFlying());
    Events turn = Quiet();
    EXPECT_EQ(Count(turn, K::BossTookOff), 1);
    EXPECT_TRUE(model.BossFlying());
    EXPECT_GE(model.boss().FlyingCount, LumoConfig::BOSS_FLY_COUNT_MIN_NUM);
    EXPECT_LE(model.boss().FlyingCount, LumoConfig::BOSS_FLY_COUNT_MAX_NUM);
    EXPECT_EQ(Count(turn, K::BossMoved) + Count(turn, K::BossRested), 1) << "then it moves or rests";
    // A fellow brings it down: the hit lands it and the next check step
    // starts no boss turn.
    model.Place(7, 0, LumoPieces::kFellow);
    // With 2 on its counter the fellow fires within the coming walk. The landing that the loops
    // below start from comes from this shot, so its count is asserted first.
    model.EditPiece(7, 0)->attackCount = 2;
    turn = KnightWalks();
    ASSERT_EQ(Count(turn, K::FellowShot), 1);
    EXPECT_EQ(Count(turn, K::BossLanded), 1);
    EXPECT_FALSE(model.BossFlying());
    // The check step of the landing starts no boss turn; the next one, with
    // the boss yet to act in this player turn, does.
    size_t i = static_cast<size_t>(IndexOf(turn, K::BossLanded));
    // Scans from the landing to the next DropStarted, where that check step ends. A BossLooked in
    // between would mean that the landed boss acted at once.
    bool heldBack = true;
    for (; i < turn.size() && turn[i].kind != K::DropStarted; ++i) heldBack = heldBack && turn[i].kind != K::BossLooked;
    EXPECT_TRUE(heldBack) << "no boss turn in the check step of the landing";
    // The index carries on where the first loop stopped, so the loops split one event list without
    // overlap. Had no drop followed the landing, it would already be at the end and the sum would
    // stay 0, which fails the test.
    int later = 0;
    for (; i < turn.size(); ++i) later += turn[i].kind == K::BossLooked;
    EXPECT_EQ(later, 1) << "then its one turn of this player turn";
    EXPECT_FALSE(model.boss().BossTurnDelay) << "the delay is used up";
}

TEST_F(BossModelTest, WhileTheBossFliesTheKnightStrikesNothing) {
    std::vector<std::string> rows = kBigBoss;
    rows[1] = "12121212";
    rows[3] = "1MKBbb12";  // a monster left of the knight, the boss right of him
    for (bool flying : {false, true}) {
        SCOPED_TRACE(flying);
        ASSERT_TRUE(LoadBoss(rows, kBigBossStays, 1, 40));
        model.EditBoss().m_isFlying = flying;
        // The knight has a target on each side, at (1, 3) and (3, 3), yet strikes once a turn.
        // With the boss in the air the count is 0, so the monster goes unhurt too and not just the
        // boss.
        const Events turn = Quiet();
        EXPECT_EQ(Count(turn, K::KnightAttack), flying ? 0 : 1);
    }
}

// -------------------------------------------------------------------- hits

TEST_F(BossModelTest, TheKnightStrikesTheBossThroughAnyOfItsCells) {
    struct Case {
        const char* name;
        std::string row;  // row 3
        LumoPoint struck;
    };
    // In the second row the anchor is at (1, 3), while the knight at (3, 3) touches just the field
    // at (2, 3), so the cell struck and the boss's anchor differ.
    const Case cases[] = {{"its anchor on his right", "12KAa212", {3, 3}}, {"its field on his left", "1AaK1212", {2, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> rows = kMidBoss;
        rows[1] = "12121212";
        rows[3] = c.row;
        // The point set follows the row's layout, so in both cases the boss stays put and the
        // anchor read below still holds after the turn.
        const std::string points = std::string("MaxBossHp 10\nMBossPoint 0 ") + (c.row[1] == 'A' ? "13 23" : "33 43") + "\n";
        ASSERT_TRUE(LoadBoss(rows, points.c_str()));
        const LumoPoint anchor = Anchor();
        model.TakeEvents();
        // The first check step struck it already; the next does so again.
        const Events turn = Quiet();
        const auto blows = Of(turn, K::KnightAttack);
        ASSERT_EQ(blows.size(), 1u);
        // The event keeps two things apart: the cell that was hit, and in uid2 the piece that
        // takes the damage, which is the anchor's even when a field was hit.
        EXPECT_EQ(blows[0].to, c.struck);
        EXPECT_EQ(blows[0].uid2, model.board().piece(anchor).uid) << "the blow lands on the boss itself";
        const auto damage = Of(turn, K::BossDamaged);
        ASSERT_EQ(damage.size(), 1u);
        EXPECT_GE(damage[0].value, LumoConfig::MINIMAL_DAMAGE);
        EXPECT_LE(damage[0].value, LumoConfig::MAX_DAMAGE);
        EXPECT_EQ(damage[0].value2, static_cast<int>(model.BossHp()));
        EXPECT_EQ(Count(turn, K::Report), 0) << "a boss is neither a monster nor an obstacle for quests";
    }
}

TEST_F(BossModelTest, ABossBeatenByAFellowOrTheWizardDiesOnceAndWinsTheStage) {
    for (bool wizard : {false, true}) {
        SCOPED_TRACE(wizard ? "the wizard" : "a fellow");
        std::vector<std::string> rows = kMidBoss;
        rows[1] = "12121212";
        rows[7] = "55121K12";
        // The wizard at (6, 6) stands beside (7, 6), the near end of the pair painted below. The
        // knight at (5, 7) touches neither (7, 6) nor (7, 5), so the walk belongs to the wizard.
        if (wizard) rows[6] = "121212W2";
        ASSERT_TRUE(LoadBoss(rows, kMidBossStays));
        model.SetBossHp(1);
        Events turn;
        if (wizard) {
            // The wizard walks over a pair beside him with a charge.
            model.SetCharges(0, 1);
            model.Place(7, 6, LumoPieces::Colour(4));
            model.Place(7, 5, LumoPieces::Colour(4));
            model.Tap(7, 6);
            model.RunToWait();
            // The first tap may stop at a choice; answering false leads on to WaitSelectMove,
            // which the second tap needs.
            if (model.choosing()) {
                model.Choose(false);
                model.RunToWait();
            }
            ASSERT_EQ(model.state(), S::WaitSelectMove);
            model.TakeEvents();
            model.Tap(7, 6);
            model.RunToWait();
            turn = model.TakeEvents();
            EXPECT_EQ(Count(turn, K::WizardShot), 1);
        } else {
            model.Place(7, 0, LumoPieces::kFellow);
            model.EditPiece(7, 0)->attackCount = 2;
            turn = KnightWalks();
            EXPECT_EQ(Count(turn, K::FellowShot), 1);
        }
        EXPECT_EQ(Count(turn, K::BossDefeated), 1);
        EXPECT_TRUE(model.MBossClear());
        EXPECT_TRUE(model.board().BossCells().empty()) << "its pieces are gone";
        EXPECT_EQ(Count(turn, K::BossLooked), 0) << "a beaten boss takes no more turns";
        EXPECT_TRUE(model.isSuccess() || model.isFinished() || model.state() == S::DeleteBlock)
            << LumoStageModel::StateName(model.state());
        EXPECT_EQ(Count(turn, K::StageWon), 1);
    }
}

TEST_F(BossModelTest, WithTwoHealthLeftABlowOfThreeKillsTheBossOnce) {
    // The knight stands beside the mid-boss and strikes it every check step.
    std::vector<std::string> rows = kMidBoss;
    rows[1] = "12121212";
    rows[3] = "12KAa212";
    bool seen = false;
    // The size of a blow is drawn, so seeds 1 to 59 are tried until one gives exactly 3. Without
    // the flag, a run in which no seed did so would pass with nothing checked.
    for (std::uint64_t seed = 1; seed < 60 && !seen; ++seed) {
        ASSERT_TRUE(LoadBoss(rows, kMidBossStays, seed));
        // Set after loading, because the first check step already strikes the boss.
        model.SetBossHp(2);
        const Events turn = Quiet();
        const auto damage = Of(turn, K::BossDamaged);
        if (damage.empty() || damage[0].value != 3) continue;
        seen = true;
        EXPECT_EQ(damage.size(), 1u) << "struck once: dead, it is struck no more";
        // 2 - 3 would be -1; the reported health stops at 0.
        EXPECT_EQ(damage[0].value2, 0);
        EXPECT_EQ(Count(turn, K::BossDefeated), 1);
        EXPECT_EQ(Count(turn, K::StageWon), 1);
    }
    EXPECT_TRUE(seen) << "some seed draws a blow of 3";
}

// ------------------------------------------------------------------ moves

TEST_F(BossModelTest, AMidBossMovesOntoItsDrawnPlaceAndTheBlocksThereGo) {
    const char* lines = "MaxBossHp 10\nMBossPoint 0 33 43\n";
    bool moved = false;
    // A boss turn may also end in a rest or a recolouring, so seeds are tried until one gives a
    // move.
    for (std::uint64_t seed = 1; seed < 200 && !moved; ++seed) {
        ASSERT_TRUE(LoadBoss(kMidBoss, lines, seed));
        // Swapped in after loading: the boss turn run there still has its own cells as the target
        // and leaves it at (3, 3), so a change of place can come from the quiet turn alone.
        model.board().rules().bossPoints["MBossPoint0"] = {{5, 5}, {6, 5}};
        const LumoPiece displaced = model.board().piece(5, 5);
        const Events turn = Quiet();
        const auto m = Of(turn, K::BossMoved);
        if (m.empty()) continue;
        moved = true;
        EXPECT_EQ(m[0].value, 1);
        const auto pieces = Of(turn, K::BossPieceMoved);
        ASSERT_EQ(pieces.size(), 2u);
        EXPECT_EQ(pieces[0].at, (LumoPoint{3, 3}));
        EXPECT_EQ(pieces[0].to, (LumoPoint{5, 5}));
        EXPECT_EQ(pieces[0].uid2, displaced.uid) << "the block pushed away";
        EXPECT_EQ(pieces[1].to, (LumoPoint{6, 5}));
        EXPECT_EQ(Anchor(), (LumoPoint{5, 5}));
        EXPECT_EQ(model.ArrivePoint(), (LumoPoint{5, 5})) << "the footsteps lead to its new place";
        EXPECT_EQ(model.board().piece(6, 5).type, T::MBossField);
        // Find gives (-1, -1) for a uid that is no longer on the board: the block is removed, not
        // swapped into the cells the boss left.
        EXPECT_EQ(model.board().Find(displaced.uid), (LumoPoint{-1, -1}));
        EXPECT_EQ(model.board().piece(3, 3).type, T::Normal) << "the drop fills the cells it left";
        EXPECT_EQ(model.board().piece(4, 3).type, T::Normal);
    }
    EXPECT_TRUE(moved);
}

TEST_F(BossModelTest, AMidBossWhosePlaceIsBlockedStaysWhereItIs) {
    struct Case {
        const char* name;
        char blocker;
    };
    const Case cases[] = {{"a key", 'k'}, {"a rock", 'R'}, {"a hole", '.'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> rows = kMidBoss;
        // Indexed row first, so this is (6, 5), the second cell of the target. The first, (5, 5),
        // stays a plain block, which shows that one blocked cell is enough to refuse the whole
        // place.
        rows[5][6] = c.blocker;
        bool tried = false;
        for (std::uint64_t seed = 1; seed < 200 && !tried; ++seed) {
            ASSERT_TRUE(LoadBoss(rows, kMidBossStays, seed));
            model.board().rules().bossPoints["MBossPoint0"] = {{5, 5}, {6, 5}};
            const Events turn = Quiet();
            const auto m = Of(turn, K::BossMoved);
            if (m.empty()) continue;
            tried = true;
            // A refused move still reports BossMoved, with 0 in place of 1.
            EXPECT_EQ(m[0].value, 0);
            EXPECT_EQ(Count(turn, K::BossPieceMoved), 0);
            EXPECT_EQ(Anchor(), (LumoPoint{3, 3}));
            EXPECT_EQ(Count(turn, K::BossMoveEnded), 1) << "it lands where it stood";
        }
        EXPECT_TRUE(tried);
    }
}

TEST_F(BossModelTest, ARecolouringChangesDifferentBlocksOfTheAreaAndNoMoreThanItHas) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        // Below zero it stands for an area without a single block, where the event still comes but
        // with the value 0.
        int most;  // the blocks the area holds (0: no limit below the drawn count)
    };
    // Rocks close the area but for two blocks on the left, or entirely.
    const Case cases[] = {
        {"an open area", kMidBoss, 0},
        {"an area of two", {"12121212", "1K1RR212", "12R11R12", "1RRAaR12", "12RRRR12", "21212121", "12121212", "55121212"}, 2},
        {"no area", {"12121212", "1K1RR212", "12RRRR12", "1RRAaR12", "12RRRR12", "212R2121", "12121212", "55121212"}, -1},
    };
    // The area of two is (3, 2) and (4, 2), boxed in by rocks. For no area, rocks also stand two
    // cells from the anchor, at (1, 3), (3, 1), (3, 5) and (5, 3), because the search would
    // otherwise start there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool seen = false;
        for (std::uint64_t seed = 1; seed < 200 && !seen; ++seed) {
            ASSERT_TRUE(LoadBoss(c.rows, kMidBossStays, seed));
            const Cells area = model.board().SearchBossArea(Anchor(), false, false);
            const Events turn = Quiet();
            const auto r = Of(turn, K::BossRecolour);
            if (r.empty()) continue;
            seen = true;
            const int begin = IndexOf(turn, K::BossRecolour);
            Cells changed;
            // Counts from the BossRecolour to the next drop, so a change of colour elsewhere in
            // the turn is not laid to the boss.
            for (size_t i = static_cast<size_t>(begin) + 1; i < turn.size() && turn[i].kind != K::DropStarted; ++i)
                if (turn[i].kind == K::Recoloured) changed.push_back(turn[i].at);
            EXPECT_EQ(static_cast<int>(changed.size()), r[0].value);
            EXPECT_EQ(SetOf(changed).size(), changed.size()) << "never one block twice";
            for (LumoPoint p : changed) EXPECT_NE(std::find(area.begin(), area.end(), p), area.end());
            if (c.most > 0) EXPECT_EQ(r[0].value, c.most);
            if (c.most < 0) EXPECT_EQ(r[0].value, 0);
            if (c.most == 0) {
                EXPECT_GE(r[0].value, LumoConfig::MBOSS_BLOCKCHANGE_MIN_NUM);
                EXPECT_LE(r[0].value, LumoConfig::MBOSS_BLOCKCHANGE_MAX_NUM);
            }
            EXPECT_EQ(model.state(), S::Idle) << "the turn ends";
        }
        EXPECT_TRUE(seen);
    }
}

// ------------------------------------------------------------------ tools

TEST_F(BossModelTest, ThePlaySummaryDescribesTheBoss) {
    ASSERT_TRUE(LoadBoss(kBigBoss, kBigBossStays));
    const std::string json = LumoPlayJson(model, LumoPlaySummary{});
    // The health is full because the knight at (1, 1) does not touch the boss, and the stress of 1
    // comes from the boss turn that loading runs. The cells are compared as text, anchor first and
    // then row by row, so another order fails.
    EXPECT_NE(json.find("\"boss\": {\"kind\": \"boss\", \"hp\": 10, \"maxHp\": 10, \"stress\": 1, \"flying\": false, "
                        "\"cell\": [3, 3], \"cells\": [[3, 3], [4, 3], [5, 3], [3, 4], [4, 4], [5, 4]]}"),
              std::string::npos)
        << json;
}

}  // namespace
}  // namespace lumo
