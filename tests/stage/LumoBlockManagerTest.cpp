/*
 * Tests the board on two levels: the rules in model, where a piece is known by its uid, and the
 * drawn board that has to follow them. A typical case builds a board from rows of codes, paints
 * known colours over the random ones, changes the model through an env and looks at its cells or
 * at the recorded events. Present then plays those events on the drawn board and Mirrors compares
 * the two, so after a rules change the drawn pieces are checked after Present. Searches and refill
 * odds are tested on the model alone, while effects, the shake and the return to the pool are
 * driven on the drawn board.
 */
#include "stage/LumoBlockManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "platform/Input.h"
#include "platform/Sprite.h"
#include "stage/LumoConfig.h"
#include "stage/LumoFootsteps.h"
#include "stage/SelectMove.h"
#include "tests/stage/BoardTestSupport.h"

namespace lumo {
namespace {

using T = LumoBlock::E_TYPE;

std::string Rows(std::initializer_list<const char*> rows) {
    std::string out;
    for (const char* r : rows) out += std::string(r) + "\n";
    return out;
}

std::string At(const std::map<std::pair<int, int>, std::string>& tiles, int x, int y) {
    auto it = tiles.find({x, y});
    return it == tiles.end() ? "" : it->second;
}

// Code 1 is a normal block of random colour, so tests that depend on colours paint over this
// board.
const std::string kSixOpen = Rows({"1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1"});

class BoardTest : public test::BoardFixture {};

// ---- building

TEST_F(BoardTest, EveryCellGetsAPieceAndEveryFieldCellAFootstep) {
    Build(6, Rows({"0 0 1 1 1 1", "0 0 1 1 1 1", "1 1 1 1 1 1", "2 1 1 1 1 3", "1 1 4 1 1 1", "1 1 1 1 1 1"}));
    int feet = 0;
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y) {
            ASSERT_NE(board->block(x, y), nullptr) << x << "," << y;
            const bool hole = board->block(x, y)->type() == T::Empty;
            // A hole still has a piece, of type Empty, but no footstep. The four holes of this map
            // leave 36 - 4 = 32 footsteps.
            EXPECT_EQ(board->goFootStep(x, y) != nullptr, !hole);
            if (GameObject* f = board->goFootStep(x, y)) {
                EXPECT_FALSE(f->activeSelf()) << "footsteps start hidden";
                EXPECT_EQ(f->localPosition(), board->GetSel2Pos(x, y));
                ++feet;
            }
        }
    EXPECT_EQ(feet, 32);
    EXPECT_EQ(board->blockKnight(), board->block(0, 3));
    EXPECT_EQ(board->blockPrincess(), board->block(5, 3));
    EXPECT_TRUE(Mirrors()) << "every piece drawn is the rules' piece of its cell";
    // A column whose top two cells are holes enters at row 2.
    EXPECT_EQ(board->beginY(), (std::vector<int>{2, 2, 0, 0, 0, 0}));
}

TEST_F(BoardTest, CellsAndPositionsMapBothWays) {
    std::string rows;
    for (int y = 0; y < 8; ++y) rows += "1 1 1 1 1 1 1 1\n";
    Build(8, rows);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{3, 5}, std::pair{7, 7}}) {
        const Vec3 p = board->GetSel2Pos(x, y);
        // Positions are cell centres on a 74 unit grid with y growing upwards, so row numbers turn
        // negative: cell (3, 5) lies at (259, -407).
        EXPECT_EQ(p, (Vec3{(x + 0.5f) * 74, -(y + 0.5f) * 74, 0}));
        EXPECT_EQ(board->GetPos2Sel(p), (Vec2{static_cast<float>(x), static_cast<float>(y)}));
    }
}

struct OffsetCase {
    int size;
    Vec3 offset;
};

class BoardOffsetTest : public test::BoardFixture, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(BoardOffsetTest, BoardsAreOffsetByTheirSize) {
    std::string rows;
    for (int y = 0; y < GetParam().size; ++y) {
        for (int x = 0; x < GetParam().size; ++x) rows += x ? " 1" : "1";
        rows += "\n";
    }
    Build(GetParam().size, rows);
    EXPECT_EQ(board->gameObject()->localPosition(), GetParam().offset);
}

INSTANTIATE_TEST_SUITE_P(Board, BoardOffsetTest,
                         ::testing::Values(OffsetCase{6, {39, -80, 0}}, OffsetCase{7, {0, -38, 0}}, OffsetCase{8, {0, 0, 0}},
                                           OffsetCase{9, {0, 12, 0}}, OffsetCase{10, {0, 26, 0}}));

TEST_F(BoardTest, CornerTilesFollowTheFourQuarterRule) {
    // An L: the top-right 3 x 2 corner is a hole.
    Build(6, Rows({"1 1 1 0 0 0", "1 1 1 0 0 0", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1"}));
    std::map<std::pair<int, int>, std::string> tiles;
    for (Sprite* s : board->listTile()) {
        const Vec3 p = s->gameObject()->localPosition();
        // Tiles stand on the corners between cells, at whole multiples of 74, so a 6 x 6 board has
        // 7 x 7 = 49 of them. Rounding turns the float positions into exact map keys.
        tiles[{static_cast<int>(std::lround(p.x / 74)), static_cast<int>(std::lround(-p.y / 74))}] = s->image();
    }
    EXPECT_EQ(tiles.size(), 49u);
    EXPECT_EQ(At(tiles, 0, 0), "Board/Tile_0001");
    EXPECT_EQ(At(tiles, 1, 0), "Board/Tile_0011");
    EXPECT_EQ(At(tiles, 3, 0), "Board/Tile_0010");
    // The four digits tell which cells around the corner are open, in the order upper left, upper
    // right, lower left, lower right. Around corner (3, 2) the cell (3, 1) is a hole and (2, 1),
    // (2, 2) and (3, 2) are open, which gives 1011. Cells outside the board count as closed, hence
    // 0001 at (0, 0).
    EXPECT_EQ(At(tiles, 3, 2), "Board/Tile_1011") << "the inner corner of the L";
    EXPECT_EQ(At(tiles, 4, 2), "Board/Tile_0011");
    EXPECT_EQ(At(tiles, 2, 2), "Board/Tile_1111");
    EXPECT_EQ(At(tiles, 6, 6), "Board/Tile_1000");
    EXPECT_EQ(At(tiles, 5, 1), "Board/Tile_0000");
}

TEST_F(BoardTest, RiversWallsAndDoorsJoinTheirNeighbours) {
    Build(6, Rows({"19 1 1 21 21 21", "19 1 1 1 1 1", "19 1 19 19 19 1", "1 1 1 1 1 1", "1 19 19 1 22 1", "1 1 19 1 22 1"}));
    // Gives the index of the first active variant. The table below compares it with E_SPRITE_TYPE
    // values, so m_sprType has to be filled in the order of that enum.
    auto variant = [&](int x, int y) {
        const LumoBlock* b = board->block(x, y);
        for (size_t i = 0; i < b->m_sprType.size(); ++i)
            if (b->m_sprType[i]->activeSelf()) return static_cast<int>(i);
        return -1;  // the template's own look
    };
    using S = LumoBlock::E_SPRITE_TYPE;
    const std::vector<std::tuple<int, int, int>> expected = {
        {0, 0, int(S::Top)},   {0, 1, int(S::Center)}, {0, 2, int(S::Bottom)},  // a column
        {2, 2, int(S::HTop)},  {3, 2, int(S::HCenter)}, {4, 2, int(S::HBottom)},  // a row
        {3, 0, int(S::HTop)},  {5, 0, int(S::HBottom)},                            // walls
        {1, 4, int(S::HTop)},  {2, 4, int(S::HBottom)}, {2, 5, int(S::Bottom)},    // an L: the later rule wins
        {4, 4, int(S::Top)},   {4, 5, int(S::Bottom)},                             // doors
    };
    // The river at (2, 4) has one neighbour to the left and one below. Its place in the row,
    // HBottom, replaces the Top that its column would give.
    for (auto [x, y, v] : expected) {
        EXPECT_EQ(variant(x, y), v) << x << "," << y;
        EXPECT_FALSE(board->block(x, y)->sprite()->enabled()) << "the single look is hidden under a joined one";
    }
    // Back in the pool, a joined piece forgets its variant.
    LumoBlock* river = board->block(0, 1);
    river->gameObject()->SetActive(false);
    EXPECT_TRUE(river->sprite()->enabled());
    for (GameObject* v : river->m_sprType) EXPECT_FALSE(v->activeSelf());
}

TEST_F(BoardTest, BossCodesMoveToTheDrawnPointSet) {
    // A mid-boss written at (0, 0) with its field at (1, 0); the only point
    // set puts them at (2, 3) and (3, 3).
    Build(6, Rows({"45 48 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "2 1 1 1 1 1"}),
          "CheckBlock 1 1 1 1\nMBossPoint 0 23 33\n");
    // A point is written as x then y, so 23 is (2, 3) and 33 is (3, 3). Codes 45 and 48 change
    // places with the normal codes found there, so the board keeps the same set of codes.
    EXPECT_EQ(board->block(2, 3)->type(), T::MBoss);
    EXPECT_EQ(board->block(3, 3)->type(), T::MBossField);
    EXPECT_EQ(board->block(0, 0)->type(), T::Normal) << "the cells left take the codes that stood at the points";
    EXPECT_EQ(board->block(1, 0)->type(), T::Normal);
    EXPECT_EQ(board->blockBoss(), board->block(2, 3));
}

TEST_F(BoardTest, AMidBossWhoseSetIsItsOwnCellsStays) {
    Build(6, Rows({"1 1 1 1 1 1", "1 45 48 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "2 1 1 1 1 1"}),
          "CheckBlock 1 1 1 1\nMBossPoint 0 11 21\n");
    // Points 11 and 21 are the cells where 45 and 48 already stand. An exchange that emptied a
    // cell before reading it would lose the boss here.
    EXPECT_EQ(board->block(1, 1)->type(), T::MBoss);
    EXPECT_EQ(board->block(2, 1)->type(), T::MBossField);
}

TEST_F(BoardTest, TheBoardKnowsItsGoalAndItsKey) {
    Build(6, Rows({"1 1 1 1 1 1", "1 1 6 1 1 1", "1 1 1 1 1 3", "1 1 1 1 1 1", "1 1 1 1 1 1", "2 1 1 1 1 1"}));
    // Points are column first: code 3 is the sixth entry of row 2, giving (5, 2), and code 6 the
    // third of row 1, giving (2, 1).
    EXPECT_EQ(model.GoalCell(), (LumoPoint{5, 2}));
    EXPECT_EQ(model.KeyCell(), (LumoPoint{2, 1}));
    EXPECT_FALSE(model.IsHaveKey());
    EXPECT_TRUE(model.CheckKeyBlock(2, 1));
    EXPECT_TRUE(model.CheckPrincess(5, 2));
    EXPECT_FALSE(model.CheckPrincess(0, 5));
}

// ---- the refill rule

struct RefillCase {
    const char* name;
    const char* extra;      // map lines
    int logsOnBoard, logsCollected, coinsCollected;
    double colour, log, coin;  // expected share of each colour, of logs and of coins
};

class BoardRefillTest : public test::BoardFixture, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(BoardRefillTest, EveryColourAndExtraSlotHasTheSameChance) {
    const RefillCase& c = GetParam();
    Build(6, kSixOpen, c.extra);
    // The collected counts have to be in place before env() makes what AddBlock reads.
    logs = c.logsCollected;
    coins = c.coinsCollected;
    // The expected shares need this count to stay as set through all draws: in LogStillNeeded one
    // more log would reach LOG 2 and close the log slot.
    model.nLogCount = c.logsOnBoard;
    std::map<int, int> counts;
    // With 4000 draws a share of 0.25 has a standard deviation of about 0.007, so the tolerance of
    // 0.03 is more than four of them.
    const int draws = 4000;
    LumoBoardEnv e = env();
    // Row -1 is the entry cell above the board. Ids 1 to 4 are the colours, 11 is a log and 12 a
    // coin.
    for (int i = 0; i < draws; ++i) ++counts[model.AddBlock(0, -1, false, e).id];
    for (int colour = 1; colour <= 4; ++colour) EXPECT_NEAR(counts[colour] / double(draws), c.colour, 0.03) << colour;
    EXPECT_NEAR(counts[11] / double(draws), c.log, 0.03);
    EXPECT_NEAR(counts[12] / double(draws), c.coin, 0.03);
}

// The four colours take one slot each, and a log or coin adds one while it is still wanted. One
// log on the board is below LOG 2 and none is collected of C_LOG 3, so there are five slots of
// 0.2. Two logs on the board, or three collected, close the log slot. With logs and coins both
// open there are six slots of 1/6.
INSTANTIATE_TEST_SUITE_P(
    Board, BoardRefillTest,
    ::testing::Values(RefillCase{"ColoursOnly", "CheckBlock 1 1 1 1\n", 0, 0, 0, 0.25, 0, 0},
                      RefillCase{"LogStillNeeded", "CheckBlock 1 1 1 1\nLOG 2\nC_LOG 3\n", 1, 0, 0, 0.2, 0.2, 0},
                      RefillCase{"EnoughLogsOnTheBoard", "CheckBlock 1 1 1 1\nLOG 2\nC_LOG 3\n", 2, 0, 0, 0.25, 0, 0},
                      RefillCase{"LogsDoneCoinsNeeded", "CheckBlock 1 1 1 1\nLOG 2\nC_LOG 3\nCOIN 2\nC_COIN 2\n", 0, 3, 0,
                                 0.2, 0, 0.2},
                      RefillCase{"BothNeeded", "CheckBlock 1 1 1 1\nLOG 2\nC_LOG 3\nCOIN 2\nC_COIN 2\n", 0, 0, 0,
                                 1.0 / 6, 1.0 / 6, 1.0 / 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardTest, TheFirstFillHasNoLogsOrCoinsAndTheRecountCountsThem) {
    Build(6, Rows({"8 1 1 1 1 1", "1 7 1 1 1 1", "1 1 7 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1"}),
          "CheckBlock 1 1 1 1\nLOG 5\nC_LOG 5\nCOIN 5\nC_COIN 5\n");
    // The map holds one log, code 8, and two coins, code 7. Five of each are still wanted, so a
    // first fill that used the refill rule could add more and raise these counts.
    model.CheckLogCoin();
    EXPECT_EQ(model.nLogCount, 1) << "only the written log; random cells draw colours only";
    EXPECT_EQ(model.nCoinCount, 2);
}

// ---- searches

TEST_F(BoardTest, AGroupIsCollectedTappedBlockFirstThenLeftRightUpDown) {
    Build(6, kSixOpen);
    Paint({"212121", "155512", "215521", "121212", "212121", "121212"});
    std::vector<LumoPoint> cells;
    // From (2, 1) the search goes left to (1, 1), which leads nowhere, then right to (3, 1) and
    // from there down to (3, 2). That cell reaches (2, 2) on its left before the start gets to try
    // its own lower neighbour, so (2, 2) comes last.
    model.SearchSameBlock(2, 1, 5, cells);
    EXPECT_EQ(cells, (std::vector<LumoPoint>{{2, 1}, {1, 1}, {3, 1}, {3, 2}, {2, 2}})) << "depth first: left, right, up, down";
    std::vector<LumoPoint> none;
    model.SearchSameBlock(2, 1, 3, none);
    EXPECT_TRUE(none.empty()) << "another colour";
}

TEST_F(BoardTest, OverMatchCollectsGroupsThatReachTheirColoursCount) {
    Build(6, kSixOpen);
    // Colours 1 and 3 count as too many from 12 blocks on; other colours never.
    Paint({"111111", "111111", "242424", "333333", "333334", "444444"});
    std::vector<LumoPoint> over;
    model.SearchOverMatch(over);
    // The 1s fill rows 0 and 1, 2 x 6 = 12. The 3s fill row 3 and five cells of row 4, 6 + 5 = 11,
    // one short of the limit.
    EXPECT_EQ(over.size(), 12u) << "the twelve of colour 1; the eleven of colour 3 are short, colour 4 has no count";
    for (LumoPoint c : over) EXPECT_LT(c.y, 2);
}

TEST_F(BoardTest, NoMoveSearchGivesTheRegionOnlyWhenNoPairIsLeft) {
    // The rocks, code 4, shut the 3 x 2 corner off from the rest, so pairs elsewhere on the board
    // cannot affect the result.
    Build(6, Rows({"1 1 1 4 1 1", "1 1 1 4 1 1", "4 4 4 4 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1"}));
    Paint({"123", "456", "...", "", "", ""});
    EXPECT_EQ(model.SearchReSort(0, 0).size(), 6u) << "six blocks, no two alike side by side";
    // Just row 0 is painted again; 456 stays below it. The two 1s side by side are a possible
    // move, which the search reports as an empty list.
    Paint({"113"});
    EXPECT_TRUE(model.SearchReSort(0, 0).empty()) << "a pair remains somewhere in the region";
}

TEST_F(BoardTest, ChangeBlockRecoloursOnlyNormalPieces) {
    Build(6, Rows({"1 4 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1"}));
    // A copy of the whole piece, so the comparison below also catches a rock replaced by a new one
    // of the same type.
    const LumoPiece rock = model.piece(1, 0);
    LumoBoardEnv e = env();
    model.ChangeBlock(1, 0, e);
    EXPECT_EQ(model.piece(1, 0), rock);
    EXPECT_TRUE(events.empty()) << "nothing to show";
    const LumoPiece before = model.piece(0, 0);
    model.ChangeBlock(0, 0, e);
    const LumoPiece after = model.piece(0, 0);
    EXPECT_EQ(after.type, T::Normal);
    // The new colour may happen to equal the old one, so the uid is what proves the replacement.
    EXPECT_NE(after.uid, before.uid) << "a fresh piece";
    Present();
    LumoBlock* shown = board->block(0, 0);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->uid(), after.uid);
    EXPECT_EQ(shown->gameObject()->localPosition(), board->GetSel2Pos(0, 0)) << "placed on the cell, no fall";
    EXPECT_TRUE(Mirrors());
}

// ---- the drop

TEST_F(BoardTest, ADropFillsHolesFromAboveAndRefillsFromTheTop) {
    Build(6, kSixOpen);
    Paint({"111111", "222222", "333333", "444444", "555555", "666666"});
    Clear(2, 4);
    Clear(2, 5);
    ASSERT_GT(Drop(), 0);
    // Each row has its own colour, so a colour tells the row a piece came from. With rows 4 and 5
    // cleared the rest falls by two: the 4 from row 3 lands in row 5, the 3 in row 4 and the 1 in
    // row 2. Rows 0 and 1 get new pieces.
    EXPECT_EQ(model.piece(2, 5).id, 4);
    EXPECT_EQ(model.piece(2, 4).id, 3);
    EXPECT_EQ(model.piece(2, 2).id, 1);
    for (int y = 0; y < 6; ++y) EXPECT_TRUE(model.piece(2, y)) << y;
    Present();
    EXPECT_TRUE(Mirrors()) << "the scene played the drop the rules made";
    EXPECT_FALSE(board->isMoving());
    for (int y = 0; y < 6; ++y) EXPECT_EQ(board->block(2, y)->gameObject()->localPosition(), board->GetSel2Pos(2, y)) << y;
}

struct DiagonalCase {
    const char* name;
    const char* column1;  // code of column 1's rows 1..5: blocks (1) or rocks (4)
    int from;             // the column whose pieces must fill the cells under the rock
};

class BoardDiagonalTest : public test::BoardFixture, public ::testing::WithParamInterface<DiagonalCase> {};

TEST_P(BoardDiagonalTest, CellsUnderAFixedPieceFillDiagonally) {
    const DiagonalCase& c = GetParam();
    std::string rows = "1 1 1 1 1 1\n";
    rows += std::string("1 ") + c.column1 + " 4 1 1 1\n";  // the rock over column 2
    for (int y = 2; y < 6; ++y) rows += std::string("1 ") + c.column1 + " 1 1 1 1\n";
    Build(6, rows);
    std::map<int, int> columnOf;  // pieces of columns 1 and 3 below the rock, by number
    // Noted before the drop, because afterwards the uid alone tells which column a piece came
    // from. Rocks fail the type test, so in the second case column 1 adds nothing.
    for (int x : {1, 3})
        for (int y = 1; y < 6; ++y)
            if (const LumoPiece& b = model.piece(x, y); b.type == T::Normal) columnOf[b.uid] = x;
    Clear(2, 2);
    Clear(2, 3);
    Clear(2, 4);
    ASSERT_GT(Drop(), 0);
    for (int y = 2; y < 5; ++y) ASSERT_TRUE(model.piece(2, y)) << y;
    // The lowest hole is filled first, from its upper-left neighbour when that
    // holds a normal piece, else from its upper-right; later fills take
    // whichever side has a piece at that moment.
    ASSERT_TRUE(columnOf.count(model.piece(2, 4).uid));
    // The piece at (2, 5) was left in place, so (2, 4) is the lowest hole. Its upper-left
    // neighbour is (1, 3): a block in the first case, a rock in the second, where (3, 3) supplies
    // the piece instead.
    EXPECT_EQ(columnOf[model.piece(2, 4).uid], c.from);
    EXPECT_EQ(model.piece(2, 1).type, T::Obstacle_NoneBreak);
    Present();
    EXPECT_TRUE(Mirrors());
}

INSTANTIATE_TEST_SUITE_P(Board, BoardDiagonalTest,
                         ::testing::Values(DiagonalCase{"FromTheUpperLeft", "1", 1},
                                           DiagonalCase{"ElseFromTheUpperRight", "4", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardTest, AColumnWithCreationOffRefillsOnlyDiagonally) {
    // The third number of CreateBlock belongs to column 2, and its 0 turns creation off there.
    Build(6, kSixOpen, "CheckBlock 1 1 1 1\nCreateBlock 1 1 0 1 1 1 1 1 1 1\n");
    Paint({"111111", "222222", "333333", "444444", "555555", "666666"});
    Clear(2, 5);
    ASSERT_GT(Drop(), 0);
    EXPECT_EQ(model.piece(2, 5).id, 5) << "the column drops";
    for (int y = 1; y < 6; ++y) EXPECT_TRUE(model.piece(2, y)) << y;
    // The column falls by one, which moves the hole from row 5 to row 0. A diagonal fill comes
    // from the row above, and row 0 has none.
    EXPECT_FALSE(model.piece(2, 0)) << "its top cell is never created, nor filled from the side";
    for (int x : {0, 1, 3, 4, 5}) EXPECT_TRUE(model.piece(x, 0)) << "the other columns refill";
}

TEST_F(BoardTest, OnlyAPieceThatStopsForGoodBounces) {
    Build(6, kSixOpen);
    Clear(0, 5);
    Clear(0, 4);
    // Taken before the drop, because the test follows this one piece from (0, 3) over the two
    // cleared cells to (0, 5).
    LumoBlock* falling = board->block(0, 3);
    const int fallingUid = falling->uid();
    ASSERT_GT(Drop(), 0);
    int landings = 0, moves = 0;
    for (const LumoStageEvent& e : events) {
        landings += e.kind == LumoStageEventKind::PieceLanded && e.uid == fallingUid;
        moves += e.kind == LumoStageEventKind::PieceMoved && e.uid == fallingUid;
    }
    EXPECT_EQ(moves, 2) << "two cells down, one at a time";
    EXPECT_EQ(landings, 1) << "it lands once, where it stops";
    Present();
    EXPECT_EQ(falling->eState(), LumoBlock::E_STATE::Arrive);
    EXPECT_EQ(falling->accSpeed(), 0);
    LumoBlock* untouched = board->block(5, 5);
    EXPECT_NE(untouched->eState(), LumoBlock::E_STATE::Arrive) << "it never moved";
}

// ---- moves and pick-ups

TEST_F(BoardTest, TheMoveTestDecidesWhoWalks) {
    Build(6, Rows({"1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "2 1 1 1 44 1", "1 1 1 1 1 1"}));
    LumoBoardModel::MoveFlags flags;
    // Resets the flags on each call, so that one answer cannot leak into the next.
    auto beside = [&](std::vector<LumoPoint> cells) {
        flags = {};
        return model.IsEnableMove(cells, true, false, flags);
    };
    EXPECT_TRUE(beside({{1, 4}}));
    EXPECT_FALSE(flags.KnightMove) << "only the knight: his flag is cleared, he walks";
    EXPECT_FALSE(flags.SecletMove);
    EXPECT_TRUE(beside({{5, 4}}));
    EXPECT_TRUE(flags.WizardMove);
    // (1, 4) touches the knight at (0, 4) and (3, 4) touches the wizard at (4, 4). The cell (2, 0)
    // further down touches neither.
    EXPECT_TRUE(beside({{1, 4}, {2, 4}, {3, 4}}));
    EXPECT_TRUE(flags.SecletMove) << "both: the player chooses";
    EXPECT_FALSE(beside({{2, 0}}));
}

TEST_F(BoardTest, TheKnightBridgesARiverBesideHimOncePerBoard) {
    Build(6, Rows({"1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 19 1 1 1", "1 2 19 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1"}));
    LumoBlock* knight = board->blockKnight();
    const int knightUid = model.knightUid();
    // Rivers stand at (2, 2) and (2, 3), and the knight at (1, 3) has just the second beside him.
    EXPECT_EQ(model.IsMakeBridge(), (LumoPoint{2, 3}));
    EXPECT_FALSE(model.BridgeDir) << "left and right come first: a horizontal bridge";
    LumoBoardEnv e = env();
    model.MakeBridge(e);
    EXPECT_TRUE(model.isBridge());
    // Building the bridge moves the knight at once: his piece takes over the river's cell and the
    // cell he left becomes empty.
    EXPECT_EQ(model.piece(2, 3).uid, knightUid);
    EXPECT_FALSE(model.piece(1, 3));
    Present();
    EXPECT_TRUE(Mirrors());
    EXPECT_EQ(knight->gameObject()->localPosition(), board->GetSel2Pos(2, 3));
    EXPECT_EQ(knight->eState(), LumoBlock::E_STATE::Arrive);
    EXPECT_NE(engine.FindByName("Bridge"), nullptr) << "drawn under the knight";
    // A second river beside him is not bridged.
    EXPECT_EQ(model.IsMakeBridge(), (LumoPoint{2, 2}));
    EXPECT_TRUE(model.BridgeDir);
    // From (2, 3) the river at (2, 2) is above him, so IsMakeBridge still reports it. The refusal
    // comes from MakeBridge, which builds nothing once the board has its bridge.
    model.MakeBridge(e);
    EXPECT_EQ(model.piece(2, 2).type, T::River);
}

TEST_F(BoardTest, PayingTheKeeperRemovesTheDoorsThenTheKeeper) {
    Build(6, Rows({"1 1 1 1 1 1", "1 2 20 22 1 1", "1 1 1 22 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1", "1 1 1 1 1 1"}));
    EXPECT_TRUE(model.IsDoorKeeper());
    // The order is fixed: the keeper can go only after the doors at (3, 1) and (3, 2) are gone,
    // and DestroyDoor removes both in one call.
    EXPECT_FALSE(model.IsDestroyDoorKeeper()) << "doors are still there";
    LumoBoardEnv e = env();
    model.DestroyDoor(e);
    EXPECT_FALSE(model.piece(3, 1));
    EXPECT_FALSE(model.piece(3, 2));
    EXPECT_TRUE(model.IsDestroyDoorKeeper());
    model.DestroyDoorKeeper(e);
    EXPECT_FALSE(model.piece(2, 1));
    EXPECT_FALSE(model.IsDoorKeeper());
    Present();
    EXPECT_TRUE(Mirrors()) << "doors and keeper are off the screen too";
}

}  // namespace
}  // namespace lumo

namespace lumo {
namespace {

using T = LumoBlock::E_TYPE;

class BoardPlayTest : public test::BoardFixture {
protected:
    // The footsteps chosen after the cells are cleared, aiming at the key.
    std::vector<LumoPoint> Choose(const std::vector<LumoPoint>& cleared, int footCount) {
        for (LumoPoint c : cleared) {
            model.Clear(c.x, c.y);
            model.ShowFootstep(c.x, c.y, true);
        }
        return LumoFootsteps::Choose(model, model.blockKnight(), model.KeyCell(), cleared, cleared, footCount);
    }
};

// The knight starts at (0, 5), the goal is at (5, 5) and the key at (5, 0).
const std::string kKnightBottomLeft =
    "1 1 1 1 1 6\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n2 1 1 1 1 3\n";

TEST_F(BoardPlayTest, SixFootstepsWithACountOfThreeFollowThePathTowardsTheKey) {
    Build(6, kKnightBottomLeft);
    const std::vector<LumoPoint> cleared = {{1, 5}, {2, 5}, {3, 5}, {4, 5}, {4, 4}, {4, 3}};
    // The cleared cells lead along the bottom row and then up towards the key. A count of three
    // keeps the steps nearest to the knight.
    EXPECT_EQ(Choose(cleared, 3), (std::vector<LumoPoint>{{1, 5}, {2, 5}, {3, 5}}));
    EXPECT_EQ(Choose(cleared, 9).size(), 6u) << "a larger count takes the whole road";
}

TEST_F(BoardPlayTest, AShortPathGrowsFromTheRoadsEndBelowLeftAboveRight) {
    Build(6, "6 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n2 1 1 1 1 3\n");
    // The cleared block nearest to the key, (0, 4), is one step from the knight.
    const std::vector<LumoPoint> cleared = {{0, 4}, {1, 4}, {2, 4}, {1, 5}, {2, 5}, {3, 5}};
    // The path itself has one step, (0, 4), and the count asks for two more. Below it is the
    // knight, to the left the board ends and the cell above was not cleared, so the road goes
    // right to (1, 4). From there the first direction, below, already gives (1, 5).
    EXPECT_EQ(Choose(cleared, 3), (std::vector<LumoPoint>{{0, 4}, {1, 4}, {1, 5}}));
}

TEST_F(BoardPlayTest, TheAimIsTheKeyUntilItIsHeldThenTheGoal) {
    const LumoPoint key{1, 1}, goal{4, 4};
    EXPECT_EQ(LumoFootsteps::Aim(false, false, false, key, goal), key);
    EXPECT_EQ(LumoFootsteps::Aim(true, false, false, key, goal), goal);
    EXPECT_EQ(LumoFootsteps::Aim(true, false, true, key, goal), key) << "a campfire board wants the torch first";
    // With the third flag set, the first is not enough to turn the aim to the goal; the second has
    // to be set as well.
    EXPECT_EQ(LumoFootsteps::Aim(true, true, true, key, goal), goal);
}

TEST_F(BoardPlayTest, ClearingABlockLeavesItsEffectsAndEmptiesItsCell) {
    m_resources->Set("Prefabs_v2/Fx/Fx-Block-Object3", R"({"name": "Burst", "components": [{"type": "Sprite"}]})");
    // All four templates share the name Land, so the lookup below finds the effect whichever
    // number the board uses.
    for (int r = 1; r <= 4; ++r)
        m_resources->Set("Prefabs_v2/Fx/Fx-Block-Land" + std::to_string(r), R"({"name": "Land", "components": [{"type": "Sprite"}]})");
    m_resources->Set("Prefabs_v2/Fx/Fx BlockBreak(Circle)", R"({"name": "Circle"})");
    m_resources->Set("Prefabs_v2/Fx/Fx-Block-Object11", R"({"name": "LogBurst"})");
    Build(6, kKnightBottomLeft, "CheckBlock 1 1 1 1\nLOG 2\nC_LOG 2\n");
    Paint({"", "", "3"});
    std::vector<int> voices;
    board->host.onBlockVoice = [&](int id) { voices.push_back(id); };
    LumoBlock* b = board->block(0, 2);
    // Read while the piece is still on the board, because clearing hands it back to the pool.
    const int depth = b->sprite()->depth();
    board->ClearBlock(b, 0);
    EXPECT_EQ(board->block(0, 2), nullptr);
    EXPECT_FALSE(b->gameObject()->activeSelf()) << "back in the pool";
    EXPECT_EQ(voices, (std::vector<int>{3}));
    GameObject* burst = engine.FindByName("Burst");
    ASSERT_NE(burst, nullptr);
    // The burst lies two depths above the block and the land effect one, so the two do not share a
    // depth.
    EXPECT_EQ(burst->GetComponent<Sprite>()->depth(), depth + 2);
    EXPECT_EQ(engine.FindByName("Land")->GetComponent<Sprite>()->depth(), depth + 1);
    // A log block bursts as a log; the second block of a group says nothing.
    LumoBlock* log = board->CreateBlock("Prefabs_v2/Block/Log", 1, 2);
    board->block(1, 2, log);
    // The second argument is the block's place in its group. Place 0 spoke above; place 1 must
    // leave the list of voices as it was.
    board->ClearBlock(log, 1);
    EXPECT_NE(engine.FindByName("LogBurst"), nullptr);
    EXPECT_EQ(voices.size(), 1u);
}

TEST_F(BoardPlayTest, AColumnFallsAsOne) {
    Build(6, kKnightBottomLeft);
    Paint({"", "", "", "", ".2", ".3"});
    Clear(1, 5);
    Clear(1, 4);
    Clear(1, 3);
    ASSERT_GT(Drop(), 0);
    // A piece made at the entry cell takes over the pace of the one that
    // left it, so every new piece after the first starts with speed.
    std::vector<int> created;
    std::vector<float> paces;
    for (const LumoStageEvent& e : events) {
        if (e.kind == LumoStageEventKind::PieceCreated && e.at.x == 1) created.push_back(e.uid);
        // Takes just the newest piece's move out of row -1, the entry cell, so each new piece adds
        // one pace. Three cleared cells in column 1 need three new pieces and therefore three
        // paces.
        if (e.kind == LumoStageEventKind::PieceMoved && !created.empty() && e.uid == created.back() && e.at.y == -1)
            paces.push_back(e.number);
    }
    ASSERT_EQ(paces.size(), 3u);
    EXPECT_EQ(paces[0], 0) << "the first new piece follows a column at rest";
    for (size_t i = 1; i < paces.size(); ++i) EXPECT_GT(paces[i], 0) << i;
    Present();
    EXPECT_TRUE(Mirrors());
}

TEST_F(BoardPlayTest, TheChoiceMarkersStandOnTheKnightAndThePartnerUntilTheChoice) {
    m_resources->Set("Prefabs_v2/Notification/Notification (Myturn)", R"({"name": "Myturn", "components": [{"type": "BoxCollider2D"}]})");
    Build(6, "1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n2 1 1 1 44 1\n");
    SelectMove::CreateMoveButton(*board);
    ASSERT_TRUE(SelectMove::KnightButton && SelectMove::PartnerButton);
    EXPECT_EQ(SelectMove::KnightButton.get()->parent(), board->blockKnight()->gameObject());
    EXPECT_EQ(SelectMove::PartnerButton.get()->parent(), board->blockWizard()->gameObject());
    EXPECT_NE(SelectMove::KnightButton.get()->GetComponent<SelectMove>(), nullptr) << "a tap on it chooses";
    // No engine step follows, so both references have to read as empty as soon as this returns.
    SelectMove::DestroyButtons();
    EXPECT_FALSE(SelectMove::KnightButton || SelectMove::PartnerButton);
}

}  // namespace
}  // namespace lumo

namespace lumo {
namespace {

TEST_F(BoardPlayTest, OnlyDestroyablePiecesCanBeStruckAndNoneWhileTheBossFlies) {
    Build(6, "9 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n2 1 1 1 1 3\n");
    EXPECT_EQ(model.CheckDestroyBlock(0, 0, false), 1) << "monster 1";
    EXPECT_EQ(model.CheckDestroyBlock(1, 0, false), -1) << "a colour block";
    EXPECT_EQ(model.CheckDestroyBlock(0, 5, false), -1) << "the knight";
    // A cell outside the 6 x 6 board has to give the same -1 as a cell that cannot be struck.
    EXPECT_EQ(model.CheckDestroyBlock(9, 9, false), -1) << "off the board";
    EXPECT_EQ(model.FindMonster(), (LumoPoint{0, 0}));
    EXPECT_TRUE(model.isSummon());
    // The same cell gave 1 above, so the flag alone makes the difference.
    EXPECT_EQ(model.CheckDestroyBlock(0, 0, true), -1) << "the boss flies";
    const int attacks = model.piece(0, 0).attackTotal;
    EXPECT_GE(attacks, LumoConfig::MONSTER_ATTACK_MIN);
    EXPECT_LE(attacks, LumoConfig::MONSTER_ATTACK_MAX);
}

}  // namespace
}  // namespace lumo

namespace lumo {
namespace {

TEST_F(BoardPlayTest, TheShakeMovesTheBoardAroundItsRestForAQuarterSecond) {
    Build(8, "1 1 1 1 1 1 1 1\n1 1 1 1 1 1 1 1\n1 1 1 1 1 1 1 1\n1 1 1 1 1 1 1 1\n1 1 1 1 1 1 1 1\n"
             "1 1 1 1 1 1 1 1\n1 1 1 1 1 1 1 1\n2 1 1 1 1 1 1 3\n");
    // An 8 x 8 board rests at (0, 0), so this position shows that the shake returns to where the
    // board stood at its start and not to its usual offset.
    board->gameObject()->localPosition(Vec3{10, 20, 0});
    engine.Step(1.0 / 60);  // the board starts and keeps its rest position
    // Set before the routine starts, because the loop below runs until the routine clears it. The
    // limit of 60 frames ends the loop if that does not happen.
    board->ShakeCheck = true;
    board->StartRoutine(board->ShakeItemEffect());
    int moved = 0, frames = 0;
    while (board->ShakeCheck && frames < 60) {
        const Vec3 p = board->gameObject()->localPosition();
        EXPECT_LE(Vec3::Distance(p, Vec3{10, 20, 0}), LumoBlockManager::ShakeAmount + 1e-4f);
        moved += p == Vec3{10, 20, 0} ? 0 : 1;
        engine.Step(1.0 / 60);
        ++frames;
    }
    EXPECT_GT(moved, 5);
    // At 60 frames a second, 0.25 s is 15 frames; one frame either way is allowed for rounding of
    // the time steps.
    EXPECT_NEAR(frames, 15, 1) << "a quarter of a second";
    EXPECT_EQ(board->gameObject()->localPosition(), (Vec3{10, 20, 0}));
}

}  // namespace
}  // namespace lumo

namespace lumo {
namespace {

TEST_F(BoardPlayTest, ADisabledBoardGivesItsPiecesBackAndDropsItsFootsteps) {
    Build(6, "1 1 1 1 1 1\n1 1 19 1 1 1\n1 2 19 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 3\n");
    LumoBoardEnv e = env();
    model.MakeBridge(e);  // the river under the bridge waits for the board's end
    Present();
    // Weak references, since the footsteps are expected to be destroyed and plain pointers could
    // not tell.
    std::vector<WeakRef<GameObject>> feet;
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y) feet.push_back(board->goFootStep(x, y));
    LumoBlock* knight = board->blockKnight();
    board->gameObject()->SetActive(false);
    EXPECT_FALSE(knight->gameObject()->activeSelf()) << "back in the pool";
    EXPECT_EQ(board->block(0, 0), nullptr);
    engine.Step(1.0 / 60);
    for (auto& f : feet) EXPECT_FALSE(f) << "footsteps are destroyed";
    // One river stayed at (2, 1) and the other lay under the bridge at (2, 2). More than one free
    // piece means that the covered river came back as well.
    EXPECT_GT(GPoolManager::Inst().pool("Prefabs_v2/Block/River")->freeCount(), 1u) << "both river pieces";
    EXPECT_EQ(GPoolManager::Inst().pool("Prefabs_v2/Block/Bridge")->freeCount(), 1u) << "and the bridge";
}

// A piece struck by a booster or a boss leaves its breaking effects when it
// goes back to the pool; only the booster strikes end with that piece.
TEST_F(BoardPlayTest, APieceGoingBackDuringAStrikeLeavesItsBreakingEffects) {
    m_resources->Set("Prefabs_v2/Fx/Fx-Block-Object3",
                     R"({"name": "Object", "children": [{"name": "S", "components": [{"type": "Sprite"}]}]})");
    for (int i = 1; i <= 4; ++i)
        m_resources->Set("Prefabs_v2/Fx/Fx-Block-Land" + std::to_string(i), R"({"name": "Land", "components": [{"type": "Sprite"}]})");
    using Strike = LumoBlockManager::S_Strike;
    struct Case {
        const char* what;
        Strike flags;
    };
    const Case cases[] = {{"hammer", {true, false, false, false}},
                          {"sword", {false, true, false, false}},
                          {"boss move", {false, false, true, false}},
                          {"summon state", {false, false, false, true}},
                          {"no strike", {false, false, false, false}}};
    for (const Case& c : cases) {
        Build(6, kKnightBottomLeft);
        Paint({"", "", "3"});
        LumoBlock* b = board->block(0, 2);
        // Depth and position are read before Remove, which sends the piece back to the pool. The
        // effects are measured against these values.
        const int depth = b->sprite()->depth();
        const Vec3 at = b->gameObject()->localPosition();
        board->strike = c.flags;
        board->Remove(b->uid());
        // Any one of the four flags is enough for the effects, although just the first two are
        // cleared by the removal.
        const bool strike = c.flags.HammerProc || c.flags.SwordProc || c.flags.BossMove || c.flags.UseItemSummon;
        EXPECT_FALSE(board->strike.HammerProc || board->strike.SwordProc) << c.what;
        EXPECT_EQ(board->strike.BossMove, c.flags.BossMove) << c.what << ": only the booster flags clear";
        EXPECT_FALSE(b->gameObject()->activeSelf()) << c.what;
        // The effects are expected beside the piece, under the same parent. The case without a
        // strike runs last, so it also needs that parent to hold nothing from the cases before it.
        GameObject* parent = b->gameObject()->parent();
        GameObject* object = parent->Find("Object");
        GameObject* land = parent->Find("Land");
        EXPECT_EQ(object != nullptr, strike) << c.what;
        EXPECT_EQ(land != nullptr, strike) << c.what;
        // Ends the case without a strike here, and keeps a failed strike case from using a null
        // pointer.
        if (!object || !land) continue;
        EXPECT_EQ(object->localPosition(), at) << c.what;
        // The sprite of this template sits on a child, so the depth has to reach the sprites below
        // the effect's root.
        EXPECT_EQ(object->Find("S")->GetComponent<Sprite>()->depth(), depth + 2) << c.what;
        EXPECT_EQ(land->GetComponent<Sprite>()->depth(), depth + 1) << c.what;
    }
}

}  // namespace
}  // namespace lumo
