// The boosters' rules on the model alone: choosing one, what its tap
// strikes, the fellow it calls, the pill's sleep, and the cancel.
#include <gtest/gtest.h>

#include "stage/LumoConfig.h"
#include "stage/LumoStageModel.h"
#include "tests/stage/StageModelSupport.h"

namespace lumo {
namespace {

using namespace lumo::test;
using E_ITEM = LumoCSVItem::E_ITEM;

// A 6x6 board; the knight at the bottom left, a monster at (4, 1).
const std::vector<std::string> kBoard = {"121212", "2121M1", "121212", "212121", "121212", "K21212"};

class BoosterModelTest : public StageModelTest {
protected:
    // Chooses a booster and taps a cell in its state; the events since.
    Events Use(E_ITEM item, int x, int y) {
        model.TakeEvents();
        EXPECT_TRUE(model.ChooseBooster(item));
        model.Tap(x, y);
        model.RunToWait();
        return model.TakeEvents();
    }
};

TEST_F(BoosterModelTest, ABoosterIsChosenOnlyWhileTheStageWaitsForATap) {
    ASSERT_TRUE(Load({{kBoard, 20}}));
    EXPECT_FALSE(model.ChooseBooster(E_ITEM::None));
    ASSERT_TRUE(model.ChooseBooster(E_ITEM::Hammer));
    EXPECT_EQ(model.state(), S::UseItemHammer);
    EXPECT_TRUE(model.WaitsForPlayer()) << "it waits for the tap that aims it";
    EXPECT_FALSE(model.ChooseBooster(E_ITEM::Sword)) << "one booster at a time";
    const Events events = model.TakeEvents();
    EXPECT_TRUE(Has(events, K::BoosterChosen, static_cast<int>(E_ITEM::Hammer)));
    EXPECT_TRUE(Has(events, K::Guide, static_cast<int>(LumoGuide::ShowItemCancleGuide)));
    // During a turn (the knight choosing a footstep) none can be chosen.
    ASSERT_TRUE(model.ItemUseCancel());
    model.Place(1, 4, LumoPieces::Colour(4));
    model.Place(1, 5, LumoPieces::Colour(4));
    model.Tap(1, 5);
    model.RunToWait();
    ASSERT_EQ(model.state(), S::WaitSelectMove);
    EXPECT_FALSE(model.ChooseBooster(E_ITEM::Hammer));
}

// The quests count a booster used: one aimed, not one chosen and given back
// (else choosing and cancelling would fill them for nothing).
TEST_F(BoosterModelTest, TheQuestsHearOfABoosterOnlyWhenItIsAimed) {
    struct Case {
        E_ITEM item;
        LumoPoint tap;
        int reports;  // of a used booster of that kind
    };
    const Case cases[] = {{E_ITEM::Hammer, {2, 2}, 1}, {E_ITEM::Sword, {2, 2}, 1}, {E_ITEM::Summon, {2, 2}, 1},
                          {E_ITEM::Sleep, {4, 1}, 1}, {E_ITEM::Hammer, {0, 5}, 0}, {E_ITEM::Sleep, {2, 2}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.item)) + " at " + std::to_string(c.tap.x) + "," + std::to_string(c.tap.y));
        ASSERT_TRUE(Load({{kBoard, 20}}));
        int reports = 0;
        for (const LumoStageEvent& e : Use(c.item, c.tap.x, c.tap.y))
            if (e.kind == K::Report && e.value == static_cast<int>(LumoCSVQuest::E_TYPE::Item)) {
                EXPECT_EQ(e.value2, static_cast<int>(c.item));
                ++reports;
            }
        EXPECT_EQ(reports, c.reports);
    }
    // Refused, then given back by the back key: never used.
    ASSERT_TRUE(Load({{kBoard, 20}}));
    Use(E_ITEM::Sleep, 4, 1);
    Events events = Use(E_ITEM::Sleep, 4, 1);
    ASSERT_TRUE(model.ItemUseCancel());
    for (const LumoStageEvent& e : model.TakeEvents()) events.push_back(e);
    EXPECT_EQ(Count(events, K::Report), 0);
}

TEST_F(BoosterModelTest, TheSwordStrikesTheTappedCellAndItsRowNeighboursThatItMayTarget) {
    struct Case {
        const char* name;
        std::string row;  // row 2, painted: 'k' key, 'M' monster, 'X' unbreakable, 'O' breakable obstacle
        int tap;
        std::vector<int> struck;
    };
    const Case cases[] = {
        {"at the left edge", "121212", 0, {0, 1}},
        {"in the middle", "121212", 2, {1, 2, 3}},
        {"at the right edge", "121212", 5, {4, 5}},
        {"beside a key, a monster and an unbreakable obstacle", "k1M1X1", 1, {1}},
        {"beside breakable obstacles", "O1O121", 1, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> rows = kBoard;
        rows[1] = "212121";
        rows[2] = c.row;
        ASSERT_TRUE(Load({{rows, 20}}));
        const int moves = model.moves(), score = model.score();
        const Events events = Use(E_ITEM::Sword, c.tap, 2);
        Cells expected;
        for (int x : c.struck) expected.push_back({x, 2});
        EXPECT_EQ(CellsOf(events, K::PieceStruck), expected);
        ASSERT_EQ(Count(events, K::BoosterAimed), 1);
        EXPECT_EQ(events[static_cast<size_t>(IndexOf(events, K::BoosterAimed)) + 1].kind, K::PieceStruck)
            << "the struck pieces follow the swing at once (the screen breaks them at its moment)";
        EXPECT_EQ(model.moves(), moves - 1) << "the strike costs a move, like a clear";
        EXPECT_EQ(Count(events, K::BlockCleared), 0) << "struck pieces score nothing";
        EXPECT_LE(model.score(), score + 0) << "no score from the strike";
        EXPECT_EQ(model.state(), S::Idle);
        EXPECT_EQ(model.boostersUsed(), 1);
    }
}

TEST_F(BoosterModelTest, TheHammerBreaksOnePieceEvenABreakableObstacleWithoutScore) {
    std::vector<std::string> rows = kBoard;
    rows[2] = "1O1212";
    ASSERT_TRUE(Load({{rows, 20}}));
    const int score = model.score();
    const Events events = Use(E_ITEM::Hammer, 1, 2);
    EXPECT_EQ(CellsOf(events, K::PieceStruck), (Cells{{1, 2}}));
    EXPECT_EQ(Count(events, K::ObstacleBroken), 0);
    EXPECT_EQ(model.score(), score) << "no score for what a booster breaks";
    EXPECT_NE(model.board().piece(1, 2).type, T::Obstacle_Break) << "the drop filled the cell";
}

TEST_F(BoosterModelTest, ATapOnWhatTheBoosterCannotTargetGivesItBack) {
    struct Case {
        E_ITEM item;
        LumoPoint tap;  // the knight, a monster for the hammer, a block for the pill
    };
    const Case cases[] = {{E_ITEM::Hammer, {0, 5}}, {E_ITEM::Sword, {4, 1}}, {E_ITEM::Summon, {4, 1}}, {E_ITEM::Sleep, {2, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.item));
        ASSERT_TRUE(Load({{kBoard, 20}}));
        const int moves = model.moves();
        const Events events = Use(c.item, c.tap.x, c.tap.y);
        EXPECT_TRUE(Has(events, K::BoosterCancelled, static_cast<int>(c.item)));
        EXPECT_EQ(Count(events, K::BoosterAimed), 0);
        EXPECT_EQ(model.state(), S::Idle);
        EXPECT_EQ(model.moves(), moves);
        EXPECT_EQ(model.boostersUsed(), 0);
        EXPECT_FALSE(model.ItemUseCancel()) << "nothing left to cancel";
    }
}

// The screen takes no tap where nothing can be tapped (off the board, a
// hole, a river): the rules, played alone, take none there either, so the
// booster stays chosen on both.
TEST_F(BoosterModelTest, ATapWhereTheScreenTakesNoneLeavesTheBoosterChosen) {
    std::vector<std::string> rows = kBoard;
    rows[0] = "12121.";
    rows[3] = "2121~1";
    const std::pair<const char*, LumoPoint> cases[] = {
        {"right of the board", {6, 2}}, {"above it", {2, -1}}, {"a hole", {5, 0}}, {"a river", {4, 3}}};
    for (const auto& [what, cell] : cases) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(Load({{rows, 20}}));
        ASSERT_TRUE(model.ChooseBooster(E_ITEM::Hammer));
        model.TakeEvents();
        EXPECT_FALSE(model.Tap(cell.x, cell.y));
        EXPECT_TRUE(model.TakeEvents().empty());
        EXPECT_EQ(model.state(), S::UseItemHammer);
    }
}

TEST_F(BoosterModelTest, TheSummonPutsAFellowWithOneAttackOnTheBlockAndCostsNoMove) {
    ASSERT_TRUE(Load({{kBoard, 20}}));
    const int moves = model.moves();
    const int block = model.board().piece(2, 2).uid;
    const Events events = Use(E_ITEM::Summon, 2, 2);
    EXPECT_EQ(CellsOf(events, K::PieceStruck), (Cells{{2, 2}}));
    EXPECT_LT(IndexOf(events, K::SummonShown), IndexOf(events, K::FellowCreated));
    const LumoPiece& fellow = model.board().piece(2, 2);
    EXPECT_EQ(fellow.type, T::Summon);
    EXPECT_EQ(fellow.attackCount, LumoConfig::ITEM_SUMMON_ATTACK_COUNT);
    EXPECT_EQ(model.board().Find(block), (LumoPoint{-1, -1}));
    EXPECT_EQ(model.moves(), moves);
    EXPECT_EQ(model.state(), S::Idle);
    EXPECT_FALSE(model.IsEnableSummonAttack()) << "it shoots only after the knight walks";
}

TEST_F(BoosterModelTest, ThePillPutsAMonsterToSleepForThreeTurnsAndIsRefusedOnASleepingOne) {
    ASSERT_TRUE(Load({{kBoard, 20}}));
    const int moves = model.moves();
    Events events = Use(E_ITEM::Sleep, 4, 1);
    ASSERT_EQ(Count(events, K::BoosterAimed), 1);
    const LumoStageEvent aimed = Of(events, K::BoosterAimed)[0];
    EXPECT_EQ(aimed.to, model.board().blockKnight()) << "the pill flies from the knight";
    EXPECT_EQ(model.board().piece(4, 1).sleepCount, LumoConfig::ITEM_SLEEP_COUNT);
    EXPECT_EQ(model.moves(), moves) << "no move spent";
    EXPECT_EQ(model.state(), S::Idle);
    // A second pill on it: refused, and the pill stays chosen.
    events = Use(E_ITEM::Sleep, 4, 1);
    EXPECT_EQ(Count(events, K::BoosterRefused), 1);
    EXPECT_EQ(Count(events, K::BoosterCancelled), 0);
    EXPECT_EQ(model.state(), S::UseItemSleep);
    EXPECT_EQ(model.boostersUsed(), 1);
    EXPECT_TRUE(model.ItemUseCancel());
}

TEST_F(BoosterModelTest, APilledMonsterSleepsThreeTurnsAndTakesAPillAgainOnceItsMarkerHasGone) {
    std::vector<std::string> rows = kBoard;
    rows[5] = "K21255";
    ASSERT_TRUE(Load({{rows, 40}}));
    model.EditPiece(4, 1)->attackTotal = 1;  // due after every drop once awake
    Use(E_ITEM::Sleep, 4, 1);
    int attacks = 0, turns = 0;
    bool free = false;
    for (; turns < 6 && !free; ++turns) {
        model.Place(4, 5, LumoPieces::Colour(5));
        model.Place(5, 5, LumoPieces::Colour(5));
        const Events turn = Play(4, 5);
        attacks += Count(turn, K::MonsterAttack);
        free = !model.board().piece(model.board().FindMonster()).sleepMarked;
    }
    EXPECT_EQ(attacks, 0) << "asleep, it neither counts nor attacks";
    EXPECT_EQ(turns, 3) << "its marker goes as its last sleep turn begins";
    const LumoPoint m = model.board().FindMonster();
    const Events again = Use(E_ITEM::Sleep, m.x, m.y);
    EXPECT_EQ(Count(again, K::BoosterAimed), 1);
    EXPECT_EQ(model.board().piece(m).sleepCount, LumoConfig::ITEM_SLEEP_COUNT);
}

// A recolouring after a drop runs the check step again without a drop, so a
// sleep may run out without a drop seeing its last turn begin: the marker
// still goes, and the monster takes a pill again.
TEST_F(BoosterModelTest, ASleepThatRunsOutInASecondCheckStepTakesItsMarkerAlong) {
    ASSERT_TRUE(Load({{{"231231", "3123M2", "123123", "231231", "312312", "K23123"}, 20}}));
    // A group far too large of colour 1 over the monster's rows, recoloured after the drop.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            if (At(x, y).type == T::Normal) model.Place(x, y, LumoPieces::Colour(1));
    model.Place(2, 4, LumoPieces::Colour(4));
    model.Place(3, 4, LumoPieces::Colour(4));
    LumoPiece* m = model.EditPiece(4, 1);
    ASSERT_NE(m, nullptr);
    m->sleepCount = 2;  // a pill and one turn ago
    m->sleepMarked = true;
    const Events turn = Play(2, 4);
    ASSERT_GE(Count(turn, K::OverMatched), 1) << "the check step ran again after the recolouring";
    const LumoPoint at = model.board().FindMonster();
    ASSERT_EQ(model.board().piece(at).sleepCount, 0);
    EXPECT_FALSE(model.board().piece(at).sleepMarked);
    EXPECT_EQ(Count(turn, K::SleepEnding), 1) << "the screen takes the marker off";
    EXPECT_EQ(Count(Use(E_ITEM::Sleep, at.x, at.y), K::BoosterAimed), 1);
}

TEST_F(BoosterModelTest, ACopyInABoosterStatePlaysOnAlike) {
    ASSERT_TRUE(Load({{kBoard, 20}}));
    ASSERT_TRUE(model.ChooseBooster(E_ITEM::Sword));
    LumoStageModel copy = model;
    model.Tap(2, 2);
    copy.Tap(2, 2);
    model.RunToWait();
    copy.RunToWait();
    EXPECT_EQ(model.TakeEvents(), copy.TakeEvents());
    EXPECT_EQ(model.boards(), copy.boards());
}

}  // namespace
}  // namespace lumo
