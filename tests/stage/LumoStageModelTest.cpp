// The stage's rules on the model alone: no engine, no templates. Boards are
// drawn as rows of characters, one a cell.
#include "stage/LumoStageModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "stage/LumoConfig.h"
#include "stage/LumoFootsteps.h"
#include "stage/LumoStageManager.h"
#include "stage/LumoStagePlay.h"
#include "tests/stage/MapTexts.h"
#include "tests/stage/StageModelSupport.h"

namespace lumo {
namespace {

using namespace lumo::test;

// ------------------------------------------------------------------ groups

// Colour 5 makes a group of five; colour 4 a pair at the right edge.
const std::vector<std::string> kGroups = {"2.2121", "155512", "215521", "121R12", "212124", "K21214"};


// The expected lists are visiting orders, not sets. From (2, 1) the search goes left to (1, 1),
// which leads nowhere, then right to (3, 1), down to (3, 2) and left to (2, 2). From (2, 2) the
// same five cells come out in another order, so a change in the order of directions shows up here.
TEST_F(StageModelTest, AGroupIsTheTappedBlockThenLeftRightUpDownDepthFirst) {
    struct Case {
        const char* name;
        LumoPoint tap;
        Cells group;
    };
    const Case cases[] = {
        {"from the group's top-left", {2, 1}, {{2, 1}, {1, 1}, {3, 1}, {3, 2}, {2, 2}}},
        {"from its bottom-left", {2, 2}, {{2, 2}, {3, 2}, {3, 1}, {2, 1}, {1, 1}}},
        {"a pair is enough, up before down", {5, 5}, {{5, 5}, {5, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load({{kGroups}}));
        // Loading leaves its own events in the log. They are dropped here so that the clears read
        // below can come only from the tap.
        model.TakeEvents();
        ASSERT_TRUE(model.Tap(c.tap.x, c.tap.y));
        EXPECT_EQ(model.state(), S::DeleteBlock);
        // Tap only selects the group and sets DeleteBlock; the blocks go in the first step after
        // it. A single step is enough to see the whole group cleared, before anything falls into
        // the holes.
        model.Step();
        const auto cleared = Of(model.events(), K::BlockCleared);
        EXPECT_EQ(CellsOf(cleared, K::BlockCleared), c.group);
        for (size_t i = 0; i < cleared.size(); ++i) EXPECT_EQ(cleared[i].value2, static_cast<int>(i)) << "its index in the group";
    }
}

// A lone block tapped only brings the knight's hint of what a tap needs.
TEST_F(StageModelTest, ATapThatSelectsNothingChangesNothingAndCostsNoMove) {
    struct Case {
        const char* name;
        LumoPoint cell;
        // True when the refused tap must still leave one Guide event. The other refused taps must
        // leave the log empty, which is checked after RunToWait so that a late reaction would be
        // caught too.
        bool hint;
    };
    const Case cases[] = {
        {"a block without a neighbour of its colour", {0, 0}, true}, {"a rock", {3, 3}, false},
        {"the knight", {0, 5}, false}, {"an empty cell", {1, 0}, false}, {"off the board", {6, 0}, false},
        {"above the board", {2, -1}, false},
    };
    // The board is loaded once for all six taps. A tap that wrongly cleared a block or spent a
    // move would therefore also show in the cases after it, as the count must still read 20 each
    // time.
    ASSERT_TRUE(Load({{kGroups}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.TakeEvents();
        EXPECT_FALSE(model.Tap(c.cell.x, c.cell.y));
        EXPECT_EQ(model.state(), S::Idle);
        model.RunToWait();
        EXPECT_EQ(model.moves(), 20);
        if (c.hint) {
            ASSERT_EQ(model.events().size(), 1u);
            EXPECT_EQ(model.events()[0].kind, K::Guide);
            EXPECT_EQ(model.events()[0].value, static_cast<int>(LumoGuide::ShowBlockDrogGuide));
        } else {
            EXPECT_TRUE(model.events().empty()) << model.events().front().ToJson();
        }
    }
    // The next real turn still costs one move.
    EXPECT_TRUE(model.Tap(5, 5));
    model.RunToWait();
    EXPECT_EQ(model.moves(), 19);
}

// ------------------------------------------------------------------ drops

// No two neighbours alike but the pair of 8s at the bottom left, which no
// test touches; refilled pieces are colours 1 to 3, the painted ones 4 to 9.
// Column 2 has a pair of 1s at its foot, column 3 (whose top is empty) a pair of 2s.
const std::vector<std::string> kDrop = {"456.89", "567894", "678945", "789456", "891267", "841278"};

TEST_F(StageModelTest, HolesAreFilledFromAboveAndTheColumnRefillsAtItsEntry) {
    struct Case {
        const char* name;
        int column, entry;
    };
    // (A column under an empty cell counts as closed above, so its holes may
    // also take pieces diagonally from its neighbours, as the slots' rules say.)
    for (const Case& c : {Case{"a column entered at the top", 2, 0}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load({{kDrop}}));
        std::map<int, std::vector<int>> before;
        // All columns are recorded, not just the tapped one, because the test also proves that the
        // neighbours did not give up a piece sideways.
        for (int x = 0; x < 6; ++x) before[x] = Column(x);
        const Events events = Play(c.column, 5);
        ASSERT_EQ(Count(events, K::BlockCleared), 2);
        const std::vector<int> now = Column(c.column);
        // Column 2 reads 6, 7, 8, 9, 1, 1 from the top. Clearing the two 1s moves the piece of row
        // y to row y + 2, so 6, 7, 8, 9 end in rows 2 to 5 and rows 0 and 1 are left for new
        // pieces.
        for (int y = c.entry; y < 4; ++y)
            EXPECT_EQ(now[static_cast<size_t>(y + 2)], before[c.column][static_cast<size_t>(y)]) << "row " << y << " fell two cells";
        for (int y = c.entry; y < c.entry + 2; ++y) {
            EXPECT_EQ(At(c.column, y).type, T::Normal);
            // The four survivors of column 2 are colours 6 to 9, so an id of 3 or less can only be
            // a refilled piece. This relies on the map's refill colours staying apart from the
            // painted ones; repainting kDrop with low colours would weaken the check.
            EXPECT_LE(At(c.column, y).id, 3) << "a new piece at row " << y;
        }
        // Both pieces are created at the same spot, one row above the entry cell: (2, -1) for
        // entry 0. That row is off the board, so the second one can appear there only after the
        // first has moved down.
        EXPECT_EQ(CellsOf(events, K::PieceCreated), (Cells{{c.column, c.entry - 1}, {c.column, c.entry - 1}}))
            << "created above the entry cell";
        if (c.entry > 0) {
            EXPECT_EQ(At(c.column, 0).type, T::Empty);
        }
        for (int x = 0; x < 6; ++x) {
            if (x != c.column) {
                EXPECT_EQ(Column(x), before[x]) << "column " << x << " is untouched";
            }
        }
        EXPECT_EQ(model.moves(), 19);
    }
}

// Row 2 is the only row that differs between the cases. The rock at (2, 2) blocks the straight
// fall, so (2, 3) must be fed from (1, 2) or (3, 2). With a rock or the knight at (1, 2) the left
// source is gone and the piece comes from (3, 2).
TEST_F(StageModelTest, ACellUnderAFixedPieceFillsDiagonallyUpperLeftFirst) {
    // A rock over (2, 3); the tap clears (2, 3) and (3, 3).
    struct Case {
        const char* name;
        const char* row2;
        LumoPoint from;
    };
    const Case cases[] = {
        {"from the upper left", "67R945", {1, 2}},
        {"else from the upper right, once its column rests", "6RR945", {3, 2}},
        {"the knight is fixed too", "6KR945", {3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load({{{"456789", "567894", c.row2, "781156", "894567", "845678"}}}));
        const Events events = Play(2, 3);
        ASSERT_EQ(Count(events, K::BlockCleared), 2);
        // The search takes the first move into (2, 3), since the order of the sources is what is
        // tested. Looking at the final piece alone would not tell from which side it came.
        const auto into = std::find_if(events.begin(), events.end(),
                                       [](const LumoStageEvent& e) { return e.kind == K::PieceMoved && e.to == LumoPoint{2, 3}; });
        ASSERT_NE(into, events.end());
        EXPECT_EQ(into->at, c.from);
        EXPECT_EQ(At(2, 3).type, T::Normal);
        // In all three cases (2, 2) holds the rock, also where the knight is fixed, as he stands
        // at (1, 2). It must still be there: a fixed piece that slid down would fill the hole in
        // the wrong way.
        EXPECT_EQ(At(2, 2).type, T::Obstacle_NoneBreak);
    }
}

// The third 0 or 1 of the CreateBlock line belongs to column 2 and switches its refill off.
// Tapping (2, 5) clears the 1s in rows 4 and 5, the pieces above fall two rows, and the two holes
// left at the top can be filled only from columns 1 and 3.
TEST_F(StageModelTest, AColumnWithCreationOffIsRefilledOnlyDiagonally) {
    struct Case {
        const char* name;
        const char* row0;
        bool topStaysOpen;
    };
    const Case cases[] = {
        {"under an empty cell its entry fills from the side", "45.789", false},
        {"at the top of the board its top cell stays open", "456789", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load({{{c.row0, "567894", "678945", "789456", "891567", "841678"}, 20, "CreateBlock 1 1 0 1 1 1\n"}}));
        const Events events = Play(2, 5);
        ASSERT_EQ(Count(events, K::BlockCleared), 2);
        for (LumoPoint at : CellsOf(events, K::PieceCreated)) EXPECT_NE(at.x, 2) << "nothing is created in column 2";
        // The entry is read from the board because it differs by case: an empty cell at (2, 0)
        // moves the entry of column 2 down to row 1, while a full column is entered at row 0.
        const int entry = model.board().beginY()[2];
        int intoEntry = 0;
        for (const LumoStageEvent& e : Of(events, K::PieceMoved)) {
            if (e.to != LumoPoint{2, entry}) continue;
            // With nothing created in the column, a move into the entry cell that started in
            // column 2 would mean a piece came from above the entry. A neighbour's piece starts at
            // x = 1 or 3.
            EXPECT_NE(e.at.x, 2) << "its entry cell is filled from a neighbour";
            ++intoEntry;
        }
        EXPECT_EQ(intoEntry > 0, !c.topStaysOpen);
        // The two kinds of empty differ here. The cell drawn as '.' still holds a piece, one of
        // type Empty, so At(2, 0) reads as true. In the second case the cell holds no piece at all
        // after the drop, because row 0 has no row above it from which a neighbour could slide in.
        EXPECT_EQ(!At(2, 0), c.topStaysOpen);
        // Row 0 is left out as it was judged above. From row 1 down a diagonal source exists, so
        // no hole may remain there, whichever of the two cases is played.
        for (int y = 1; y < 6; ++y) EXPECT_EQ(At(2, y).type, T::Normal) << y;
    }
}

// A board built straight from a map, with its own random source and events.
struct BoardOnly {
    // This default is replaced by the constructor's seed. Each object has its own source, so tests
    // that build many boards with different seeds get independent draws and the same seed repeats
    // the same board.
    LumoModelRandom random{1};
    std::int32_t uid = 0;
    int logs = 0, coins = 0;
    Events events;
    LumoBoardModel board;

    explicit BoardOnly(const Board& b, std::uint64_t seed = 1) : random(seed) {
        LumoMapData map;
        // A map that cannot be made from the rows leaves the board unloaded and no error is raised
        // here, so the mistake shows only in the expectations of the test that built it.
        if (!MapOf(b, map)) return;
        LumoBoardEnv env = Env();
        board.Load(map, env);
    }
    // The environment holds a pointer to this object's event list, so it must not outlive the
    // BoardOnly it came from. The tests make one just before a call, after they have set the
    // counters.
    LumoBoardEnv Env() { return LumoBoardEnv{random, uid, logs, coins, &events}; }
};

// Two tests share these rows. One clears three cells of a column and lets it drop; the other needs
// only a loaded map, because it asks for new pieces directly.
const Board kOpen{{"??????", "??????", "??????", "??????", "??????", "??????"}};

// The codes of the tools' "board": map codes, 100 + a normal block's colour,
// and codes of their own for the pieces no map holds.
TEST(StagePlayBoard, EachPieceHasTheCodeAScriptReads) {
    using Code = LumoMapData::E_BLOCK_TYPE;
    const std::pair<LumoPieceRes, int> cases[] = {
        {LumoPieces::Colour(1), 101},
        {LumoPieces::Colour(10), 110},
        {LumoPieces::OfCode(Code::Knight), 2},
        {LumoPieces::OfCode(Code::Key), 6},
        {LumoPieces::OfCode(Code::Log), 8},  // a log block is normal, but shows as the log it holds
        {LumoPieces::OfCode(Code::Monster3), 11},
        {LumoPieces::kBridge, 200},
        {LumoPieces::kBridgeVertical, 201},
        {LumoPieces::kFellow, 202},
    };
    for (const auto& [res, code] : cases) {
        LumoPiece piece = LumoPieces::Make(res);
        piece.uid = 7;
        EXPECT_EQ(LumoPlayBoardCode(piece), code) << LumoPieces::Template(res);
    }
    EXPECT_EQ(LumoPlayBoardCode(LumoPiece{}), 0) << "no piece: an empty cell";
}

TEST(StageModelDrop, ACreatedPieceKeepsThePaceOfThePieceThatLeftTheEntryCell) {
    // The first column as well as the others.
    for (int column : {0, 2, 5}) {
        SCOPED_TRACE(column);
        BoardOnly b(kOpen);
        // Three cells are emptied directly at the foot of the column, without a tap. The drop then
        // has to create exactly three pieces, and the log holds no clears or scores to skip.
        for (int y = 3; y < 6; ++y) b.board.Clear(column, y);
        LumoBoardEnv env = b.Env();
        b.board.Drop(env);
        std::set<int> created;
        int paced = 0;
        for (const LumoStageEvent& e : b.events) {
            if (e.kind == K::PieceCreated) created.insert(e.uid);
            // Only the first move of a created piece is of interest, the one that starts above the
            // board at y = -1. Its later moves start at row 0 or lower. The created set is filled
            // in the same pass, which works because the creation is logged before the move.
            if (e.kind != K::PieceMoved || !created.count(e.uid) || e.at.y != -1) continue;
            // The piece that left the entry cell in the same frame.
            auto left = std::find_if(b.events.begin(), b.events.end(), [&](const LumoStageEvent& o) {
                // The tick must match as well as the cell: several pieces leave (column, 0) during
                // one drop, and only the one leaving in this frame makes room for the new piece.
                return o.kind == K::PieceMoved && o.tick == e.tick && o.at == LumoPoint{column, 0};
            });
            ASSERT_NE(left, b.events.end());
            EXPECT_FLOAT_EQ(e.number, left->number) << "created at frame " << e.tick;
            paced += e.number > 0 ? 1 : 0;
        }
        EXPECT_EQ(created.size(), 3u);
        // The first created piece enters as the column starts from rest, so its pace is not above
        // 0. The next two follow pieces already falling and must take over their pace, or the
        // column would pull apart. That makes two of the three.
        EXPECT_EQ(paced, 2) << "the second and third join a falling column";
    }
}

// The shares follow from counting equal slots. Four colours alone give 1/4 each. A needed log or
// coin adds one slot, so five slots give 0.2 each, and with both there are six slots of 1/6. A
// slot disappears when enough are collected, when the board's limit is reached, or during the
// first fill.
TEST(StageModelDrop, TheRefillDrawsEveryColourAndEachExtraSlotAlike) {
    struct Case {
        const char* name;
        std::string lines;
        bool create;  // the first fill of the board
        int logsOnBoard, logsCollected, coinsCollected;
        double colour, log, coin;  // the share of each colour, of logs and of coins
    };
    const std::string items = "LOG 2\nC_LOG 3\nCOIN 2\nC_COIN 2\n";
    const Case cases[] = {
        {"a map of colours only", "", false, 0, 0, 0, 0.25, 0, 0},
        {"logs needed, under the board's limit", "LOG 2\nC_LOG 3\n", false, 1, 0, 0, 0.2, 0.2, 0},
        {"logs needed, the board's limit reached", "LOG 2\nC_LOG 3\n", false, 2, 0, 0, 0.25, 0, 0},
        {"logs collected, coins needed", items, false, 0, 3, 0, 0.2, 0, 0.2},
        {"both needed", items, false, 0, 0, 0, 1.0 / 6, 1.0 / 6, 1.0 / 6},
        {"both collected", items, false, 0, 3, 2, 0.25, 0, 0},
        {"the first fill draws colours only", items, true, 0, 0, 0, 0.25, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<int, int> drawn;  // by piece id: colours 1..4, 11 logs, 12 coins
        int draws = 0;
        // 200 seeds with 30 draws give 6000 draws. A share of 0.25 means about 1500 hits with a
        // standard deviation near 34, while the tolerance of 0.03 allows 180, so chance alone
        // should not fail the test.
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            BoardOnly b({kOpen.rows, 20, c.lines, "1 1 1 1"}, seed);
            b.board.nLogCount = c.logsOnBoard;
            b.logs = c.logsCollected;
            b.coins = c.coinsCollected;
            for (int i = 0; i < 30; ++i, ++draws) {
                LumoBoardEnv env = b.Env();
                // Drawing alone must not raise nLogCount. If it did, the case that starts with one
                // log and a limit of two could draw one log per board, at most 1 in 30, and never
                // the expected share of 0.2.
                ++drawn[b.board.AddBlock(0, -1, c.create, env).id];
            }
        }
        for (int colour = 1; colour <= 4; ++colour) EXPECT_NEAR(drawn[colour] / double(draws), c.colour, 0.03) << colour;
        EXPECT_NEAR(drawn[11] / double(draws), c.log, 0.03);
        EXPECT_NEAR(drawn[12] / double(draws), c.coin, 0.03);
        // The tolerance would let up to 180 stray logs pass where none are allowed. This exact
        // test closes that gap: an expected share of 0 means not a single draw in 6000.
        EXPECT_EQ(drawn[11] > 0, c.log > 0) << "a slot that is not there never draws";
        EXPECT_EQ(drawn[12] > 0, c.coin > 0);
    }
}

// -------------------------------------------------------------- recolouring

TEST_F(StageModelTest, GroupsOfTwelveOfColoursOneAndThreeAreRecoloured) {
    struct Case {
        const char* name;
        const char* row0;
        const char* row1;
        int recoloured;
    };
    const Case cases[] = {
        {"twelve of colour 1", "111111", "111111", 12},
        {"twelve of colour 3", "333333", "333333", 12},
        {"eleven of colour 1", "111111", "111114", 0},
        {"twelve of colour 2", "222222", "222222", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument keeps Load from running the check steps, so the test can take them one
        // at a time. Otherwise the recolouring would be over before the old uids could be noted.
        ASSERT_TRUE(Load({{{c.row0, c.row1, "678945", "789456", "894567", "845678"}}}, {}, false));
        std::map<std::pair<int, int>, int> uid;
        for (int x = 0; x < 6; ++x)
            for (int y = 0; y < 2; ++y) uid[{x, y}] = At(x, y).uid;
        model.Step();  // the first check step
        EXPECT_EQ(model.state(), c.recoloured ? S::OverMatch : S::Arrive);
        // The first step only detects the group and switches to OverMatch; the replacement happens
        // in this second one. Without a group, the same two steps must produce no OverMatched
        // event.
        model.Step();
        const Cells over = CellsOf(model.events(), K::OverMatched);
        EXPECT_EQ(over.size(), static_cast<size_t>(c.recoloured));
        for (LumoPoint p : over) {
            EXPECT_LT(p.y, 2);
            // The extra parentheses around the map lookup are needed: the preprocessor does not
            // treat braces or square brackets as grouping, so the comma between p.x and p.y would
            // split the macro's argument.
            EXPECT_NE(At(p.x, p.y).uid, (uid[{p.x, p.y}])) << "a fresh piece at " << p.x << "," << p.y;
        }
        EXPECT_EQ(Count(model.events(), K::Recoloured), c.recoloured);
        model.RunToWait();
        EXPECT_EQ(model.state(), S::Idle);
    }
}

// A map that names its one colour twice (two CheckBlock lines) still has one
// colour: recolouring could never change a group, so the stage must not try
// for ever; it waits for the player.
TEST_F(StageModelTest, AMapNamingItsOneColourTwiceIsNotRecolouredForEver) {
    // All 35 blocks share one colour, far above the twelve that trigger recolouring. Only the rule
    // about a single colour can keep the stage from starting it.
    std::vector<std::string> rows(6, "111111");
    rows[5] = "K11111";
    ASSERT_TRUE(Load({{rows, 20, "CheckBlock 1 0 0\n", "1 0 0"}}, {}, false));
    ASSERT_EQ(model.board().rules().useBlock, (std::vector<int>{0, 0}));
    // The run is given a limit, so a stage that kept recolouring would fail the next check instead
    // of hanging the whole test program.
    model.RunToWait(10000);
    EXPECT_TRUE(model.WaitsForPlayer());
    EXPECT_EQ(Count(model.TakeEvents(), K::OverMatched), 0);
}

// The first two boards differ by one cell: 454 over 54 is a region of five, 4545 over 54 is one of
// six. In the last board the 4 and the 5 meet only at a corner, so although they are all the
// blocks there are, neither can reach the other.
TEST_F(StageModelTest, ABoardWithoutAMoveIsRecolouredFromSixBlocksOrWhenItIsEveryBlock) {
    // The first check step looks at the region around (0, 0): the blocks
    // reached through blocks, when no two of them are alike side by side.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int recoloured;
        bool whole;
    };
    const Case cases[] = {
        {"five are left alone", {"454R99", "54R999", "RR9999", "999999", "999999", "99999K"}, 0, false},
        {"six are recoloured", {"4545R9", "54RR99", "RR9999", "999999", "999999", "99999K"}, 6, false},
        {"the whole board is refreshed", {"454545", "545454", "454545", "545454", "454545", "K45454"}, 35, true},
        {"a lone block can change nothing", {"4RRRRR", "RRRRRR", "RRRRRR", "RRRRRR", "RRRRRR", "RRRRRK"}, 0, false},
        {"nor can blocks that never touch", {"K4RRRR", "5RRRRR", "RRRRRR", "RRRRRR", "RRRRRR", "RRRRRR"}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load({{c.rows}}, {}, false));
        // Only one step is taken, so the counts belong to the first region looked at. Later steps
        // may look at other parts of the board, and the run further down deals with those.
        model.Step();
        const Events first = model.TakeEvents();
        EXPECT_EQ(Count(first, K::Recoloured), c.recoloured);
        // The two notices exclude each other. A refresh of the whole board is told as a stage
        // notice, a partial one as a notice on pieces, and a board left alone must give neither.
        EXPECT_EQ(Has(first, K::Notify, static_cast<int>(LumoStageNotify::AllBlockRefresh)), c.whole);
        EXPECT_EQ(Has(first, K::PieceNotify, static_cast<int>(LumoPieceNotify::PartRefresh)), c.recoloured > 0 && !c.whole);
        // A recolour event names the replacement in uid2. Comparing it with the board proves that
        // the piece announced is the one that now lies there.
        for (const LumoStageEvent& e : Of(first, K::Recoloured)) EXPECT_EQ(At(e.at.x, e.at.y).uid, e.uid2);
        model.RunToWait(1000);
        EXPECT_EQ(model.state(), S::Idle) << "the check steps end";
        if (c.recoloured) {
            EXPECT_TRUE(model.board().SearchReSort(0, 0).empty()) << "until a pair is left";
        }
    }
}

// --------------------------------------------------------------- footsteps

// The knight at the bottom left, the key at (2, 1), six 3s along the bottom.
const std::vector<std::string> kSix = {"121212", "21k121", "12121P", "212121", "121213", "K33333"};

// The 3s at (1, 5) and (2, 5) are beside the knight at (0, 5), so clearing them opens a walk
// instead of ending the turn. For two cells there is nothing to choose or hide, so the shown
// events carry the value 1 and no reveal follows.
TEST_F(StageModelTest, AGroupOfTwoBesideTheKnightShowsBothFootstepsAtOnce) {
    ASSERT_TRUE(Load({{{"121212", "21k121", "12121P", "212121", "121212", "K33121"}}}));
    const Events events = Play(1, 5);
    EXPECT_EQ(model.state(), S::WaitSelectMove);
    EXPECT_EQ(model.board().ShownFootsteps(), (Cells{{1, 5}, {2, 5}}));
    for (const LumoStageEvent& e : Of(events, K::FootstepShown)) EXPECT_EQ(e.value, 1) << "shown at once";
    EXPECT_EQ(Count(events, K::FootstepRevealed), 0);
    EXPECT_EQ(model.moves(), 20) << "the move is spent by the walk";
}

// Growth from (0, 4) can be traced on the second board. Only the right leads on, to (1, 4); from
// there below comes first, giving (1, 5) and a count of 3. Next comes (2, 5) on the right, and
// from there (2, 4) above is taken before (3, 5), which makes five.
TEST_F(StageModelTest, ALargerGroupLeavesTheFootstepCountOfThePathThenGrowsFromItsEnd) {
    // The key at (0, 0): the nearest cleared block is (0, 4), one step away;
    // the road grows below, left, above, right of its end, depth first.
    const std::vector<std::string> grow = {"k2121P", "212121", "121212", "212121", "333121", "K33312"};
    struct Case {
        const char* name;
        // This is a reference, so the rows must outlive the table. That holds for kSix, which
        // lives as long as the program, and for grow, which is declared before the table in the
        // same test.
        const std::vector<std::string>& rows;
        int footCount;
        Cells shown;  // in reading order
    };
    const Case cases[] = {
        {"three of the path towards the key", kSix, 3, {{1, 5}, {2, 5}, {3, 5}}},
        {"one", kSix, 1, {{1, 5}}},
        {"a count above the group shows it all", kSix, 9, {{5, 4}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}},
        {"a short path grows below before right", grow, 3, {{0, 4}, {1, 4}, {1, 5}}},
        {"then above before right", grow, 5, {{0, 4}, {1, 4}, {2, 4}, {1, 5}, {2, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LumoStageModel::Setup setup;
        setup.footCount = c.footCount;
        ASSERT_TRUE(Load({{c.rows}}, setup));
        const Events events = Play(1, 5);
        ASSERT_EQ(model.state(), S::WaitSelectMove);
        EXPECT_EQ(model.board().ShownFootsteps(), c.shown);
        // Each group here has six cells, and a cell is either revealed or hidden. A count of 3
        // gives three of each, and a count of 9 is cut to the group, so six are revealed and none
        // hidden.
        EXPECT_EQ(Count(events, K::FootstepRevealed), static_cast<int>(c.shown.size()));
        EXPECT_EQ(Count(events, K::FootstepHidden), 6 - static_cast<int>(c.shown.size()));
    }
}

// In the first board the road up column 1 is four cells long, from (1, 5) to (1, 2), but three
// show, the ones nearest the knight. The second board has the same six 3s; only the key's place
// differs, and that turns the road to the right.
TEST_F(StageModelTest, TheFootstepsAimAtTheKeyUntilItIsHeldThenAtTheGoal) {
    // An L of six 3s from the knight: up column 1 towards the key, or along
    // the bottom towards the princess at (5, 4) once the key beside the
    // knight has been picked up.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        bool keyHeld;
        Cells shown;
    };
    const Case cases[] = {
        {"the key", {"1k1212", "212121", "131212", "232121", "13121P", "K33312"}, false, {{1, 3}, {1, 4}, {1, 5}}},
        {"the goal", {"121212", "212121", "131212", "232121", "k3121P", "K33312"}, true, {{1, 5}, {2, 5}, {3, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load({{c.rows}}));
        // In the second board the key lies directly above the knight, so the check steps run by
        // Load have already picked it up. The aim is thus changed before the first tap.
        EXPECT_EQ(model.isHaveKey(), c.keyHeld);
        Play(1, 5);
        ASSERT_EQ(model.state(), S::WaitSelectMove);
        EXPECT_EQ(model.board().ShownFootsteps(), c.shown);
    }
    const LumoPoint key{1, 1}, goal{4, 4};
    struct AimCase {
        bool haveKey, haveTorch, campFire;
        LumoPoint aim;
    };
    for (const AimCase& c : {AimCase{false, false, false, key}, AimCase{true, false, false, goal},
                             AimCase{true, false, true, key}, AimCase{true, true, true, goal}})
        EXPECT_EQ(LumoFootsteps::Aim(c.haveKey, c.haveTorch, c.campFire, key, goal), c.aim)
            << c.haveKey << c.haveTorch << c.campFire << ": a campfire board wants the torch first";
}

// ------------------------------------------------------------------- walks

TEST_F(StageModelTest, TheKnightWalksOverTheShownFootstepsToTheTappedOne) {
    struct Case {
        LumoPoint tap;
        Cells path;
    };
    for (const Case& c : {Case{{3, 5}, {{1, 5}, {2, 5}, {3, 5}}}, Case{{2, 5}, {{1, 5}, {2, 5}}}}) {
        SCOPED_TRACE(c.tap.x);
        ASSERT_TRUE(Load({{kSix}}));
        const std::int32_t knight = model.board().knightUid();
        Play(1, 5);
        // A refused tap here must leave the stage waiting with its footsteps intact, because the
        // real choice follows on the same board. The cell (5, 4) belongs to the cleared group but
        // is the sixth cell, beyond those shown.
        EXPECT_FALSE(model.Tap(5, 4)) << "a cleared cell whose footstep is hidden";
        EXPECT_EQ(model.state(), S::WaitSelectMove);
        const Events events = Play(c.tap.x, c.tap.y);
        const auto walked = Of(events, K::Walked);
        ASSERT_EQ(walked.size(), 1u);
        EXPECT_EQ(walked[0].uid, knight);
        EXPECT_EQ(walked[0].at, (LumoPoint{0, 5}));
        EXPECT_EQ(walked[0].to, c.tap);
        // The path leaves out the cell he starts from and ends with the tapped one. Tapping the
        // second footstep gives two cells, not three, so the shown footstep behind it plays no
        // part.
        EXPECT_EQ(walked[0].path, c.path);
        EXPECT_EQ(model.board().blockKnight(), c.tap);
        EXPECT_EQ(At(0, 5).type, T::Normal) << "his old cell is refilled";
        EXPECT_TRUE(model.board().ShownFootsteps().empty());
        EXPECT_EQ(model.state(), S::Idle);
        // The clear itself cost nothing; the turn's single move is charged for the walk. Clearing
        // and walking together bring the count from 20 to 19.
        EXPECT_EQ(model.moves(), 19);
    }
}

TEST_F(StageModelTest, AKeyBesideTheKnightIsPickedUpByTheFirstCheckStep) {
    // At the start, and after a walk that ends beside it.
    ASSERT_TRUE(Load({{{"121212", "212121", "12121P", "212121", "k21212", "K12121"}}}));
    EXPECT_TRUE(model.isHaveKey());
    EXPECT_EQ(CellsOf(model.events(), K::KeyPicked), (Cells{{0, 4}}));
    EXPECT_EQ(model.score(), LumoConfig::SCORE_KEY);
    EXPECT_EQ(At(0, 4).type, T::Normal) << "its cell is refilled";
    EXPECT_EQ(model.moves(), 20) << "no move spent";

    // Here the key is out of reach at first: it lies at (2, 4), the knight at (0, 5). Walking over
    // the two cleared 3s brings him to (2, 5), directly below it, and the check after the walk
    // picks it up. The move spent is the walk's, not the key's.
    ASSERT_TRUE(Load({{{"121212", "212121", "121212", "212121", "12k21P", "K33121"}}}));
    EXPECT_FALSE(model.isHaveKey());
    Play(1, 5);
    const Events events = Play(2, 5);
    EXPECT_EQ(CellsOf(events, K::KeyPicked), (Cells{{2, 4}}));
    EXPECT_TRUE(model.isHaveKey());
    EXPECT_EQ(model.moves(), 19);
    EXPECT_EQ(model.state(), S::Idle);
}

// The knight starts directly below the princess while the key is still at (3, 1). The stage must
// not count this as reaching the goal, nor as an end: it gives the notice and returns to Idle so
// that the player can fetch the key.
TEST_F(StageModelTest, BesideTheGoalWithoutTheKeyTheStageSaysSoAndWaits) {
    ASSERT_TRUE(Load({{{"121212", "212k21", "121212", "212121", "P21212", "K12121"}}}));
    EXPECT_TRUE(Has(model.events(), K::Notify, static_cast<int>(LumoStageNotify::Key)));
    EXPECT_EQ(Count(model.events(), K::GoalReached), 0);
    EXPECT_EQ(model.state(), S::Idle);
    EXPECT_FALSE(model.isFinished());
}

// The logs at (0, 0) and (1, 0) are cleared as a pair like coloured blocks and meet the need of
// two. Rivers lie at (1, 4) and (1, 5); the one beside the knight is bridged and he moves onto it,
// which empties (0, 5) and causes the second drop.
TEST_F(StageModelTest, ARiverAsksForLogsThenIsBridgedOnceEnoughAreCollected) {
    // Logs at the top; a second river above the first.
    ASSERT_TRUE(Load({{{"LL1212", "212121", "121212", "212121", "1~212P", "K~1212"}, 20, "C_LOG 2\nLOG 2\n"}}));
    EXPECT_TRUE(Has(model.events(), K::Notify, static_cast<int>(LumoStageNotify::Log)));
    EXPECT_FALSE(model.board().isBridge());
    const std::int32_t knight = model.board().knightUid();
    const Events events = Play(0, 0);
    EXPECT_EQ(model.GetItemCount(LumoPieceItem::Log), 2);
    const auto built = Of(events, K::BridgeBuilt);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].at, (LumoPoint{1, 5}));
    EXPECT_EQ(built[0].value, 0) << "a horizontal bridge";
    EXPECT_EQ(At(1, 5).uid, knight) << "he stands on the river cell";
    EXPECT_EQ(At(0, 5).type, T::Normal);
    EXPECT_EQ(At(1, 4).type, T::River) << "one bridge per board";
    EXPECT_FALSE(Has(events, K::Notify, static_cast<int>(LumoStageNotify::Log)));
    EXPECT_EQ(Count(events, K::DropStarted), 2);
    EXPECT_EQ(Of(events, K::MovesChanged).size(), 1u) << "one move however many drops follow";
    EXPECT_EQ(model.moves(), 19);
    EXPECT_EQ(model.state(), S::Idle);
}

// One tap sets off three drops: after the coins are cleared, after the doors at (3, 0) and (3, 1)
// go, and after the keeper at (1, 5) goes. The keeper must wait for the doors' drop to end, and
// the player still pays a single move.
TEST_F(StageModelTest, ADoorKeeperAsksForCoinsThenTheDoorsGoThenTheKeeper) {
    ASSERT_TRUE(Load({{{"CC1D12", "212D21", "121212", "212121", "12121P", "KG1212"}, 20, "C_COIN 2\nCOIN 2\n"}}));
    EXPECT_TRUE(Has(model.events(), K::Notify, static_cast<int>(LumoStageNotify::Coin)));
    const Events events = Play(0, 0);
    EXPECT_EQ(model.GetItemCount(LumoPieceItem::Coin), 2);
    EXPECT_TRUE(Has(events, K::Notify, static_cast<int>(LumoStageNotify::DoorPass)));
    const int doors = IndexOf(events, K::DoorsOpened), keepers = IndexOf(events, K::KeepersGone);
    // These two checks stop the test on failure because the indices are used as iterator offsets
    // below. A missing event or a wrong order would otherwise give an invalid range.
    ASSERT_GE(doors, 0);
    ASSERT_GT(keepers, doors);
    const Events before(events.begin(), events.begin() + doors), between(events.begin() + doors, events.begin() + keepers);
    EXPECT_EQ(SetOf(CellsOf(before, K::PieceRemoved)), SetOf({{3, 0}, {3, 1}}));
    EXPECT_EQ(Count(between, K::DropEnded), 1) << "the keeper goes at the next check step";
    EXPECT_EQ(CellsOf(between, K::PieceRemoved), (Cells{{1, 5}}));
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y) EXPECT_TRUE(At(x, y).type != T::Door && At(x, y).type != T::DoorKeeper) << x << "," << y;
    EXPECT_EQ(At(1, 5).type, T::Normal) << "the keeper's cell is refilled";
    EXPECT_EQ(Count(events, K::DropStarted), 3);
    EXPECT_EQ(Of(events, K::MovesChanged).size(), 1u);
    EXPECT_EQ(model.moves(), 19);
    EXPECT_EQ(model.state(), S::Idle);
}

// ------------------------------------------------------------ stage's end

TEST_F(StageModelTest, ReachingTheGoalOfALinkedMapGoesOnToTheNextWithItsOwnMoves) {
    // The knight walks over two logs to beside the princess.
    const Board first{{"121212", "212121", "121212", "212121", "1LP121", "KL1212"}, 7};
    const Board second{{"??????", "??????", "?????P", "??????", "??????", "K?????"}, 12};
    ASSERT_TRUE(Load({first, second}));
    Play(1, 5);
    EXPECT_EQ(model.GetItemCount(LumoPieceItem::Log), 2);
    const int score = model.score();
    const Events events = Play(1, 4);
    EXPECT_TRUE(Has(events, K::GoalReached, 0));
    EXPECT_TRUE(Has(events, K::MapChanged, 1));
    EXPECT_EQ(model.currentBoard(), 1);
    EXPECT_EQ(model.shownBoard(), 1);
    EXPECT_EQ(model.score(), score + LumoConfig::SCORE_NEXT_STAGE);
    EXPECT_EQ(model.moves(), 12) << "the second map's allowance";
    EXPECT_EQ(model.GetItemCount(LumoPieceItem::Log), 0) << "items are counted per map";
    EXPECT_EQ(model.board().blockKnight(), (LumoPoint{0, 5}));
    EXPECT_EQ(model.state(), S::Idle);
    EXPECT_FALSE(model.isFinished());
}

// A 4 is worth 10 points, so a bonus pick gives 10 times 20, or 200. Five picks make 300 + 1000 =
// 1300, above 90 percent of 1000 and worth three stars. Three picks make exactly 900, which does
// not exceed 90 percent, so two stars remain.
TEST_F(StageModelTest, AWonStageTurnsItsMovesIntoBonusPicksAtTwentyTimesTheirValue) {
    // The knight starts beside the princess; every block is a 4 (10 points).
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int moves, picks, stars;
    };
    const Case cases[] = {
        {"every move a pick", {"444444", "444444", "444444", "444444", "P44444", "K44444"}, 5, 5, 3},
        {"picks stop when no block is left", {"4RRRRR", "4RRRRR", "4RRRRR", "RRRRRR", "PRRRRR", "KRRRRR"}, 10, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load({{c.rows, c.moves}}));
        const Events& events = model.events();
        EXPECT_TRUE(model.isFinished());
        EXPECT_TRUE(model.isSuccess());
        const auto picks = Of(events, K::BonusPicked);
        EXPECT_EQ(static_cast<int>(picks.size()), c.picks);
        // A pick costs one move. In the second case the three 4s are used up after three picks and
        // 7 of the 10 moves stay unspent, so the bonus must end on either limit, not on the moves
        // alone.
        EXPECT_EQ(model.moves(), c.moves - c.picks);
        EXPECT_FLOAT_EQ(model.scoreRate(), LumoConfig::SCORE_RATE_SUCCESS);
        for (const LumoStageEvent& e : Of(events, K::BlockCleared)) EXPECT_EQ(e.value, 200);
        // Every clear in the log comes from a pick and every pick clears its cell. The order is
        // left open by comparing sets, because the cells are picked at random places.
        EXPECT_EQ(SetOf(CellsOf(events, K::BlockCleared)), SetOf(CellsOf(events, K::BonusPicked)));
        // The goal's 300 at the plain rate, then the picks at twenty times.
        EXPECT_EQ(model.score(), 300 + c.picks * 200);
        EXPECT_EQ(model.stars(), c.stars) << "of 1000 with thresholds 30, 60, 90";
        EXPECT_TRUE(Has(events, K::StageFinished, c.stars));
        EXPECT_LT(IndexOf(events, K::StageWon), IndexOf(events, K::BonusPicked));
    }
    ASSERT_TRUE(Load({{cases[0].rows, 5}}));
    // Each pick is followed by its wait, faster and faster.
    std::vector<float> after;
    const auto& all = model.events();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].kind == K::BonusPicked)
            for (size_t j = i + 1; j < all.size(); ++j)
                if (all[j].kind == K::Pause) {
                    after.push_back(all[j].number);
                    // Only the first pause after a pick belongs to it. Without this the inner loop
                    // would go on and collect the pauses of later picks as well, and the size
                    // check below would fail.
                    break;
                }
    const float waits[] = {0.3f, 0.3f, 0.1f, 0.05f, 0.05f};
    ASSERT_EQ(after.size(), std::size(waits));
    for (size_t i = 0; i < after.size(); ++i) EXPECT_NEAR(after[i], waits[i], 1e-6) << "the wait after pick " << i;
}

TEST(StageModelStars, AStarForEachThresholdTheScoreExceeds) {
    struct Case {
        int score, maxScore, stars;
    };
    const std::array<int, 3> t{30, 60, 90};
    // The percentage is a whole number and must be greater than the threshold. For 1239 of 4000 it
    // is 30.975, cut to 30, so no star; 1240 gives 31 and the first one. With a maximum of 0, a
    // score of 5 counts as 500 percent.
    for (const Case& c : {Case{1200, 4000, 0}, Case{1239, 4000, 0}, Case{1240, 4000, 1}, Case{2440, 4000, 2},
                          Case{3600, 4000, 2}, Case{3640, 4000, 3}, Case{0, 4000, 0}, Case{5, 0, 3}, Case{0, 0, 0}})
        EXPECT_EQ(LumoStageModel::Stars(c.score, c.maxScore, t), c.stars)
            << c.score << "/" << c.maxScore << ", a maximum of 0 counts as 1";
}

TEST_F(StageModelTest, TheStageIsLostWhenTheMovesRunOut) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<LumoPoint> taps;
    };
    // In the second case the logs are cleared first and the walk to (1, 4) then spends the only
    // move. The knight ends beside the princess at (2, 4), but the key is still at (5, 0), so
    // running out of moves decides the stage.
    const Case cases[] = {
        {"the last move spent away from the goal", kDrop, {{2, 5}}},
        {"the last move ends beside the goal without the key", {"12121k", "212121", "121212", "212121", "1LP121", "KL1212"},
         {{1, 5}, {1, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load({{c.rows, 1}}));
        Events events;
        // The list is overwritten by each turn, so after the loop it holds the last turn alone.
        // The loss must be reported there, once.
        for (LumoPoint t : c.taps) events = Play(t.x, t.y);
        EXPECT_EQ(model.moves(), 0);
        EXPECT_EQ(model.state(), S::Failure);
        EXPECT_TRUE(model.isFinished());
        EXPECT_FALSE(model.isSuccess());
        EXPECT_EQ(Count(events, K::StageLost), 1);
        EXPECT_FALSE(model.Tap(0, 0));
    }
}

// Continuing is refused both before the loss and right after a successful continue, so it cannot
// be used to gather moves during play. The five moves are added to a count of 0.
TEST_F(StageModelTest, ContinuingAddsMovesAndPlaysOnOnlyFromALostStage) {
    ASSERT_TRUE(Load({{kDrop, 1}}));
    EXPECT_FALSE(model.ContinueGame(0, 5, false)) << "a stage still playing";
    EXPECT_EQ(model.moves(), 1);
    Play(2, 5);
    ASSERT_EQ(model.state(), S::Failure);
    model.TakeEvents();
    EXPECT_TRUE(model.ContinueGame(0, 5, false));
    EXPECT_TRUE(Has(model.events(), K::Continued, 5));
    EXPECT_EQ(model.moves(), 5);
    EXPECT_EQ(model.state(), S::Idle);
    EXPECT_FALSE(model.isFinished());
    EXPECT_FALSE(model.ContinueGame(0, 5, false)) << "only once it is lost";
    // The first turn changed only column 2. The pair of 2s at (3, 4) and (3, 5) is still in place,
    // so a normal turn can show that the revived stage really plays on: 5 becomes 4.
    Play(3, 5);
    EXPECT_EQ(model.moves(), 4);
    EXPECT_EQ(model.state(), S::Idle);

    ASSERT_TRUE(Load({{{"444444", "444444", "444444", "444444", "P44444", "K44444"}, 5}}));
    ASSERT_TRUE(model.isSuccess());
    EXPECT_FALSE(model.ContinueGame(0, 5, false)) << "a won stage";
    EXPECT_EQ(model.moves(), 0);
}

// ---------------------------------------------------------------- partners

// The 5s touch the knight and the wizard, the 6s only the wizard.
const std::vector<std::string> kPartner = {"121212", "212121", "121212", "212121", "15161P", "K5W612"};

// The 5s at (1, 4) and (1, 5) lie between the knight at (0, 5) and the wizard at (2, 5), so either
// could enter. The 6s at (3, 4) and (3, 5) touch only the wizard, and no question is asked.
TEST_F(StageModelTest, OnAWizardStageWhoWalksFollowsWhomTheGroupTouches) {
    enum class Pick { None, Knight, Wizard, TapKnight, TapWizard };
    struct Case {
        const char* name;
        LumoPoint group;
        Pick pick;
        T walker;
        LumoPoint from;
        Cells path;
    };
    const Case cases[] = {
        {"only the wizard: he walks", {3, 5}, Pick::None, T::Wizard, {2, 5}, {{3, 5}, {3, 4}}},
        {"both: the knight chosen", {1, 5}, Pick::Knight, T::Knight, {0, 5}, {{1, 5}, {1, 4}}},
        {"both: the wizard chosen", {1, 5}, Pick::Wizard, T::Wizard, {2, 5}, {{1, 5}, {1, 4}}},
        {"both: the knight tapped", {1, 5}, Pick::TapKnight, T::Knight, {0, 5}, {{1, 5}, {1, 4}}},
        {"both: the wizard tapped", {1, 5}, Pick::TapWizard, T::Wizard, {2, 5}, {{1, 5}, {1, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load({{kPartner}}));
        ASSERT_TRUE(model.WizardMap());
        const Events cleared = Play(c.group.x, c.group.y);
        EXPECT_EQ(model.choosing(), c.pick != Pick::None);
        EXPECT_EQ(Count(cleared, K::MoveChoice), c.pick != Pick::None ? 1 : 0);
        if (c.pick != Pick::None) {
            EXPECT_EQ(model.state(), S::DeleteBlock) << "the clear waits for the choice";
            EXPECT_TRUE(model.WaitsForPlayer());
            // An extra step must not settle the open choice. Neither may the tap on an ordinary
            // block that follows; the choice ends with Choose or with a tap on one of the two
            // figures.
            model.Step();
            EXPECT_FALSE(model.Tap(4, 0)) << "a block while choosing";
            EXPECT_TRUE(model.choosing());
            const bool knight = c.pick == Pick::Knight || c.pick == Pick::TapKnight;
            if (c.pick == Pick::TapKnight || c.pick == Pick::TapWizard)
                EXPECT_TRUE(model.Tap(knight ? 0 : 2, 5));
            else
                EXPECT_TRUE(model.Choose(knight));
            EXPECT_FALSE(model.choosing());
            EXPECT_TRUE(Has(model.events(), K::WalkerChosen, knight ? 1 : 0));
            model.RunToWait();
        }
        ASSERT_EQ(model.state(), S::WaitSelectMove);
        // The last cell of the expected path is also the footstep to tap, so the table needs no
        // separate target. It is the upper cell of the pair, (1, 4) or (3, 4), two steps from the
        // start.
        const LumoPoint end = c.path.back();
        const auto walked = Of(Play(end.x, end.y), K::Walked);
        ASSERT_EQ(walked.size(), 1u);
        EXPECT_EQ(walked[0].value, static_cast<int>(c.walker));
        EXPECT_EQ(walked[0].at, c.from);
        EXPECT_EQ(walked[0].path, c.path);
        EXPECT_EQ(At(end.x, end.y).type, c.walker);
        // The figure who was not chosen must still stand where the map put him. This would fail if
        // the walk moved both or mixed up their recorded places.
        const LumoPoint other = c.walker == T::Knight ? model.board().blockWizard() : model.board().blockKnight();
        EXPECT_EQ(other, (c.walker == T::Knight ? LumoPoint{2, 5} : LumoPoint{0, 5})) << "the other stays";
        EXPECT_EQ(model.moves(), 19);
    }
}

// ------------------------------------------------------------------ events

TEST_F(StageModelTest, ATurnsEventsComeInOrder) {
    ASSERT_TRUE(Load({{kDrop}}));
    const Events events = Play(2, 5);
    // Outside the drop: the clear, its scores, the pause, what the clear
    // filled (the summon gauge), the drop and the move.
    std::vector<K> outside;
    const int start = IndexOf(events, K::DropStarted), end = IndexOf(events, K::DropEnded);
    ASSERT_GE(start, 0);
    ASSERT_GT(end, start);
    // The drop's start and end events are kept in the outer list and everything strictly between
    // them is left to the loop below. The order of the turn can then be compared exactly, although
    // the number of moves inside the drop depends on the frames.
    for (int i = 0; i < static_cast<int>(events.size()); ++i)
        if (i <= start || i >= end) outside.push_back(events[static_cast<size_t>(i)].kind);
    EXPECT_EQ(outside, (std::vector<K>{K::Guide, K::BlockCleared, K::ScoreChanged, K::BlockCleared, K::ScoreChanged, K::Pause,
                                       K::GaugeGrew, K::DropStarted, K::DropEnded, K::MovesChanged}));
    EXPECT_TRUE(Has(events, K::MovesChanged, 19));
    const LumoStageEvent& grew = events[static_cast<size_t>(IndexOf(events, K::GaugeGrew))];
    EXPECT_EQ(grew.value, static_cast<int>(LumoGauge::Summon));
    // The whole score can be used because nothing was scored before this turn. On a stage with
    // earlier points the gauge would have grown by this turn's share only.
    EXPECT_FLOAT_EQ(grew.number, static_cast<float>(model.score()) * LumoConfig::SCORE_RATE_SUMMON);
    // Inside: pieces are created, move and land, frame by frame.
    std::map<int, LumoPoint> lastTo;
    std::set<int> landed;
    int tick = 0;
    for (int i = start + 1; i < end; ++i) {
        const LumoStageEvent& e = events[static_cast<size_t>(i)];
        ASSERT_TRUE(e.kind == K::PieceCreated || e.kind == K::PieceMoved || e.kind == K::PieceLanded) << e.ToJson();
        EXPECT_GE(e.tick, tick);
        tick = e.tick;
        if (e.kind == K::PieceCreated) {
            // Reading the next event is in range even for the last one inside the drop, as the
            // loop ends before the index of DropEnded.
            EXPECT_EQ(events[static_cast<size_t>(i + 1)].uid, e.uid) << "and moves at once";
        }
        if (e.kind == K::PieceMoved) {
            EXPECT_FALSE(landed.count(e.uid)) << "a piece moves only until it lands";
            lastTo[e.uid] = e.to;
        }
        if (e.kind == K::PieceLanded) {
            EXPECT_TRUE(landed.insert(e.uid).second) << "lands once";
            // The target of the latest move is remembered for each uid, so a landing can be held
            // against it. The board itself may be asked as well because the drop is over and a
            // landed piece does not move again.
            EXPECT_EQ(e.at, lastTo[e.uid]) << "where it was going";
            EXPECT_EQ(At(e.at.x, e.at.y).uid, e.uid);
        }
    }
    EXPECT_EQ(landed.size(), lastTo.size()) << "every piece that moved landed";
    // Tapping (2, 5) clears two cells. The four pieces above them fall and two new ones follow,
    // which makes six different uids; a stray move in another column would raise the number.
    EXPECT_EQ(lastTo.size(), 6u) << "four fell, two were created";
    EXPECT_EQ(events[static_cast<size_t>(end)].value, tick) << "the drop's frames";
}

// -------------------------------------------------------------------- copies

::testing::AssertionResult Same(LumoStageModel& a, LumoStageModel& b) {
    // The cheap values come first so that a difference is reported with states, scores and moves.
    // Boards and logs follow; their sizes are compared before the elements, as the loops run over
    // the first model's size and index both.
    if (a.state() != b.state() || a.score() != b.score() || a.moves() != b.moves() || a.choosing() != b.choosing() ||
        a.isFinished() != b.isFinished() || a.isHaveKey() != b.isHaveKey() || a.shownBoard() != b.shownBoard() ||
        a.frames() != b.frames() || a.GetItemCount(LumoPieceItem::Log) != b.GetItemCount(LumoPieceItem::Log))
        return ::testing::AssertionFailure() << "states " << LumoStageModel::StateName(a.state()) << "/"
                                             << LumoStageModel::StateName(b.state()) << ", scores " << a.score() << "/"
                                             << b.score() << ", moves " << a.moves() << "/" << b.moves();
    if (a.boards().size() != b.boards().size()) return ::testing::AssertionFailure() << "board counts";
    for (size_t i = 0; i < a.boards().size(); ++i)
        if (!(a.boards()[i] == b.boards()[i])) return ::testing::AssertionFailure() << "board " << i;
    if (a.events().size() != b.events().size()) return ::testing::AssertionFailure() << "event counts";
    for (size_t i = 0; i < a.events().size(); ++i)
        if (!(a.events()[i] == b.events()[i]))
            return ::testing::AssertionFailure()
                   << "event " << i << ": " << a.events()[i].ToJson() << " / " << b.events()[i].ToJson();
    return ::testing::AssertionSuccess();
}

// Plays both with the built-in player's taps on the first, turn by turn.
void PlayBoth(LumoStageModel& a, LumoStageModel& b, int turns) {
    for (int i = 0; i < turns && !a.isFinished(); ++i) {
        const std::optional<LumoPoint> tap = LumoBotTap(a);
        // A failed assertion leaves only this helper, not the test that called it, so the
        // remaining turns are skipped and the caller goes on. The helper returns void because
        // these macros require it.
        ASSERT_TRUE(tap.has_value()) << "turn " << i;
        a.Tap(tap->x, tap->y);
        // The tap is worked out from the first model and given to both. If the second has drifted
        // apart, it reacts differently to the same tap and the comparison after this turn finds
        // it.
        b.Tap(tap->x, tap->y);
        a.RunToWait();
        b.RunToWait();
        ASSERT_TRUE(Same(a, b)) << "turn " << i;
    }
}

// The copy must carry everything that decides the future, including the state of the random
// source. Comparing right after copying would not show a lost random state, so both are then
// played on for up to 40 turns of refills.
TEST_F(StageModelTest, ACopyMidStagePlaysOnExactlyAsTheOriginal) {
    struct Case {
        std::uint64_t seed;
        int taps;      // played before the copy
        bool midTurn;  // copied after the tap's first step
    };
    int waitingForAFootstep = 0;
    for (const Case& c : {Case{1, 0, false}, Case{2, 3, false}, Case{3, 4, false}, Case{4, 7, false}, Case{5, 2, true},
                          Case{6, 5, true}}) {
        SCOPED_TRACE(c.seed);
        std::vector<LumoMapData> maps(1);
        ASSERT_TRUE(maps[0].Load(test::kEditorSixBySix, true));
        LumoStageModel::Setup setup;
        setup.seed = c.seed;
        ASSERT_TRUE(model.Load(setup, maps));
        model.RunToWait();
        for (int i = 0; i < c.taps && !model.isFinished(); ++i) {
            const auto tap = LumoBotTap(model);
            ASSERT_TRUE(tap.has_value());
            model.Tap(tap->x, tap->y);
            model.RunToWait();
        }
        if (c.midTurn) {
            const auto tap = LumoBotTap(model);
            ASSERT_TRUE(tap.has_value());
            model.Tap(tap->x, tap->y);
            model.Step();
        }
        waitingForAFootstep += model.state() == S::WaitSelectMove ? 1 : 0;
        LumoStageModel copy = model;
        ASSERT_TRUE(Same(model, copy));
        // A copy made in the middle of a turn is first brought to the next wait on both sides,
        // since the built-in player's tap is for a stage that waits for the player.
        if (c.midTurn) {
            model.RunToWait();
            copy.RunToWait();
        }
        PlayBoth(model, copy, 40);
        // A copy is its own game: playing it leaves the original alone.
        LumoStageModel untouched = model;
        if (!copy.isFinished()) {
            const auto tap = LumoBotTap(copy);
            ASSERT_TRUE(tap.has_value());
            copy.Tap(tap->x, tap->y);
            copy.RunToWait();
            EXPECT_TRUE(Same(model, untouched));
        }
    }
    EXPECT_GT(waitingForAFootstep, 0) << "some copies were made while footsteps were shown";
}

// The pending question is itself part of the state: the group is already cleared but no footsteps
// exist yet. Both answers are tried, as each leads to a different walker and a different game
// afterwards.
TEST_F(StageModelTest, ACopyMadeWhileThePlayerChoosesWhoWalksPlaysOnAlike) {
    for (bool knight : {true, false}) {
        SCOPED_TRACE(knight);
        ASSERT_TRUE(Load({{kPartner}}));
        model.Tap(1, 5);
        model.RunToWait();
        ASSERT_TRUE(model.choosing());
        LumoStageModel copy = model;
        ASSERT_TRUE(Same(model, copy));
        EXPECT_TRUE(model.Choose(knight));
        EXPECT_TRUE(copy.Choose(knight));
        model.RunToWait();
        copy.RunToWait();
        ASSERT_TRUE(Same(model, copy));
        PlayBoth(model, copy, 30);
    }
}


// ------------------------------------------------------------------ combat

// A quiet board: a pair of 5s at the bottom left to tap, the knight and the
// princess far from it, colours 1-3 around.
const std::vector<std::string> kQuiet = {"121212", "212121", "121212", "2121K1", "12121P", "55?212"};

// Paints the pair again and taps it: one turn that opens no walk.
Events QuietTurn(LumoStageModel& model, int x = 0) {
    // The last clear was refilled with colours that cannot be foreseen, so the pair is painted
    // afresh for each turn. Colour 5 does not occur elsewhere on the quiet boards, which keeps the
    // group at two blocks.
    model.Place(x, 5, LumoPieces::Colour(5));
    model.Place(x + 1, 5, LumoPieces::Colour(5));
    // Events left over from loading, placing or an earlier turn are dropped, so the returned list
    // covers exactly this turn, including the check steps after its drop.
    model.TakeEvents();
    model.Tap(x, 5);
    model.RunToWait();
    return model.TakeEvents();
}

// Both totals are set by hand instead of being left to the draw. Two attacks with a total of 7
// need 14 drops, so the limit of 16 turns is enough, and the 60 moves outlast them.
TEST_F(StageModelTest, AMonsterCountsSettledDropsAndAttacksWhenItsCountIsFull) {
    for (int total : {4, 7}) {
        SCOPED_TRACE(total);
        std::vector<std::string> rows = kQuiet;
        rows[0][5] = 'M';
        ASSERT_TRUE(Load({{rows, 60}}));
        model.EditPiece(5, 0)->attackTotal = static_cast<std::int16_t>(total);
        std::vector<int> attacksAtDrop;  // the drops counted before each attack
        int drops = 0;
        for (int turn = 0; turn < 16 && attacksAtDrop.size() < 2; ++turn)
            for (const LumoStageEvent& e : QuietTurn(model)) {
                // The drop is counted before the attack test looks at the same list, so an attack
                // that follows a drop within one turn sees that drop included. The bool adds 1 or
                // 0.
                drops += e.kind == K::DropEnded;
                if (e.kind == K::MonsterAttack) attacksAtDrop.push_back(drops);
            }
        ASSERT_EQ(attacksAtDrop.size(), 2u);
        EXPECT_EQ(attacksAtDrop[0], total) << "the first attack after exactly its total of drops";
        EXPECT_EQ(attacksAtDrop[1] - attacksAtDrop[0], total) << "then counting starts again";
        // The monster is searched for again because one of its attacks may have been a swap, which
        // moves it away from (5, 0). A negative x means there is none.
        const LumoPoint m = model.board().FindMonster();
        ASSERT_GE(m.x, 0);
        EXPECT_EQ(model.board().piece(m).attackTotal, total) << "the total is not drawn again";
    }
}

// Traced by turn: sleep goes 3, 2, 1, 0 while the attack count rests at 2. The third turn takes
// the last sleep turn, and only the fourth raises the count to 3, so waking and counting do not
// happen in the same check step.
TEST_F(StageModelTest, ASleepingMonsterNeitherCountsNorAttacksAndWakesWhereItStopped) {
    std::vector<std::string> rows = kQuiet;
    rows[0][5] = 'M';
    ASSERT_TRUE(Load({{rows, 60}}));
    LumoPiece* m = model.EditPiece(5, 0);
    m->attackTotal = 7;
    m->attackCount = 2;
    m->sleepCount = 3;
    std::vector<int> counts, sleeps;
    std::vector<bool> markerGone;
    for (int turn = 0; turn < 4; ++turn) {
        const Events events = QuietTurn(model);
        // The piece is looked up anew after each turn. The pointer from before the turns refers to
        // a place on the board, and should not be relied on once pieces have been dropped.
        const LumoPiece& now = model.board().piece(model.board().FindMonster());
        counts.push_back(now.attackCount);
        sleeps.push_back(now.sleepCount);
        markerGone.push_back(Count(events, K::SleepEnding) == 1);
    }
    EXPECT_EQ(counts, (std::vector<int>{2, 2, 2, 3})) << "asleep, it does not count";
    EXPECT_EQ(sleeps, (std::vector<int>{2, 1, 0, 0})) << "each check step takes a sleep turn";
    EXPECT_EQ(markerGone, (std::vector<bool>{false, false, true, false})) << "the marker goes with one sleep turn left";
}

TEST_F(StageModelTest, EveryDueMonsterAttacksInTheSameCheckStepInReadingOrder) {
    std::vector<std::string> rows = kQuiet;
    rows[0][5] = 'M';
    rows[2][0] = 'N';
    ASSERT_TRUE(Load({{rows, 60}}));
    // One drop short of attacking (a total of 1 would attack at every drop
    // its own attack makes: real totals are 4 to 7).
    for (LumoPoint c : {LumoPoint{5, 0}, LumoPoint{0, 2}}) {
        model.EditPiece(c.x, c.y)->attackTotal = 4;
        model.EditPiece(c.x, c.y)->attackCount = 3;
    }
    // One quiet drop raises both counts from 3 to 4, which makes both monsters due at once. Their
    // counts then start again, so the drops caused by the attacks cannot bring a second round in
    // this turn.
    const Events events = QuietTurn(model);
    const auto attacks = Of(events, K::MonsterAttack);
    ASSERT_GE(attacks.size(), 2u);
    EXPECT_EQ(attacks[0].at, (LumoPoint{5, 0})) << "reading order: the upper row first";
    EXPECT_EQ(attacks[1].at, (LumoPoint{0, 2}));
    EXPECT_EQ(attacks.size(), 2u) << "each attacks once";
}

// Whatever a monster draws, a change recolours only the normal neighbours
// there are and a swap takes only a resting normal block.
TEST_F(StageModelTest, AMonsterRecoloursOrSwapsOnlyWithTheNormalBlocksBesideIt) {
    int changes = 0, swaps = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        // A corner monster: its right neighbour a key, below it a block.
        std::vector<std::string> rows = {"Mk1212", "212121", "121212", "2121K1", "12121P", "21?212"};
        LumoStageModel::Setup setup;
        setup.seed = seed;
        ASSERT_TRUE(Load({{rows, 60}}, setup));
        model.EditPiece(0, 0)->attackTotal = 4;
        model.EditPiece(0, 0)->attackCount = 3;
        // The pair is painted at (2, 5) and (3, 5). Clearing at the usual place would make column
        // 0 fall and change the block below the monster before it attacks.
        const Events events = QuietTurn(model, 2);  // away from the monster's column
        const auto attack = Of(events, K::MonsterAttack);
        ASSERT_FALSE(attack.empty()) << seed;
        if (attack[0].value == 0) {
            ++changes;
            const int first = IndexOf(events, K::MonsterAttack);
            Cells recoloured;
            // The search stops at the next drop. Blocks recoloured later in the turn for another
            // reason, such as a board without a move, would otherwise be counted as the monster's
            // work.
            for (size_t i = static_cast<size_t>(first); i < events.size() && events[i].kind != K::DropStarted; ++i)
                if (events[i].kind == K::Recoloured) recoloured.push_back(events[i].at);
            EXPECT_EQ(recoloured, (Cells{{0, 1}})) << "only the block below; the key and the board's edges are left alone";
        } else {
            ++swaps;
            const auto swapped = Of(events, K::MonsterSwapped);
            ASSERT_EQ(swapped.size(), 1u);
            EXPECT_EQ(swapped[0].to, (LumoPoint{0, 1})) << "the only normal neighbour";
        }
    }
    // Which attack is drawn depends on the seed. These lower bounds make sure that both branches
    // were really tested in the 40 runs.
    EXPECT_GT(changes, 5);
    EXPECT_GT(swaps, 5);
}

TEST_F(StageModelTest, AMonsterSwappingBesideTheEscortedPrincessStrikesHer) {
    int strikes = 0;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        // The monster's only normal neighbour is the cell left of her.
        std::vector<std::string> rows = {"121212", "XXX212", "XM1E21", "XXX121", "1212KP", "55?212"};
        LumoStageModel::Setup setup;
        setup.seed = seed;
        ASSERT_TRUE(Load({{rows, 60, "MaxPrincessHp 3\n"}}, setup));
        ASSERT_EQ(model.PrincessHp(), 3);
        model.EditPiece(1, 2)->attackTotal = 4;
        model.EditPiece(1, 2)->attackCount = 3;
        const Events events = QuietTurn(model);
        const auto swapped = Of(events, K::MonsterSwapped);
        if (swapped.empty()) continue;  // it recoloured this time
        ++strikes;
        const auto struck = Of(events, K::PrincessStruck);
        ASSERT_EQ(struck.size(), 1u);
        EXPECT_EQ(struck[0].at, (LumoPoint{2, 2}));
        EXPECT_EQ(struck[0].to, (LumoPoint{3, 2}));
        EXPECT_EQ(model.PrincessHp(), 2);
    }
    EXPECT_GT(strikes, 3);
}

// The first tap clears the 4s and opens the road for her, the second sends her to (2, 2). That
// cell has monsters at (1, 2) and (3, 2). Two strikes would take both of her health points, so the
// one left at the end confirms the single strike.
TEST_F(StageModelTest, TheEscortedPrincessWalkingBetweenTwoMonstersIsStruckByTheRightOne) {
    // She stands above a pair of 4s that touches only her; the pair's upper
    // cell lies between two monsters.
    std::vector<std::string> rows = {"121212", "21E121", "1M4M12", "2141K1", "12121P", "212121"};
    ASSERT_TRUE(Load({{rows, 60, "MaxPrincessHp 2\n"}}));
    ASSERT_TRUE(model.Tap(2, 2));
    model.RunToWait();
    ASSERT_EQ(model.state(), S::WaitSelectMove);
    model.TakeEvents();
    ASSERT_TRUE(model.Tap(2, 2));
    model.RunToWait();
    const Events events = model.TakeEvents();
    const auto struck = Of(events, K::PrincessStruck);
    ASSERT_EQ(struck.size(), 1u) << "only one monster strikes";
    EXPECT_EQ(struck[0].at, (LumoPoint{3, 2})) << "the one on her right";
    EXPECT_EQ(model.PrincessHp(), 1);
    EXPECT_FALSE(model.PrincessDamage());
}

// She has one health point and only the monster at (1, 2) stands beside the cell she walks to. The
// loss must come from her fall: the stage began with 60 moves and some are still left.
TEST_F(StageModelTest, TheEscortedPrincessFallingLosesTheStage) {
    std::vector<std::string> rows = {"121212", "21E121", "1M4312", "2141K1", "12121P", "212121"};
    ASSERT_TRUE(Load({{rows, 60, "MaxPrincessHp 1\n"}}));
    model.Tap(2, 2);
    model.RunToWait();
    model.TakeEvents();
    model.Tap(2, 2);  // she walks down beside the monster on her left
    model.RunToWait();
    const Events events = model.TakeEvents();
    EXPECT_EQ(Count(events, K::PrincessFallen), 1);
    EXPECT_EQ(model.state(), S::Failure);
    EXPECT_TRUE(model.isFinished());
    EXPECT_EQ(Count(events, K::StageLost), 1);
    EXPECT_GT(model.moves(), 0) << "lost with moves left";
}

// Once she has fallen nobody strikes her again, even when a second monster
// was due in the same check step.
TEST_F(StageModelTest, AFallenPrincessIsStruckNoMore) {
    int fallen = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        // Two monsters, each with one normal neighbour: the cell beside her.
        std::vector<std::string> rows = {"1X1X1X", "XM1E1M", "1X121X", "2121K1", "12121P", "55?212"};
        LumoStageModel::Setup setup;
        setup.seed = seed;
        ASSERT_TRUE(Load({{rows, 60, "MaxPrincessHp 1\n"}}, setup));
        for (LumoPoint c : {LumoPoint{1, 1}, LumoPoint{5, 1}}) {
            model.EditPiece(c.x, c.y)->attackTotal = 4;
            model.EditPiece(c.x, c.y)->attackCount = 3;
        }
        const Events events = QuietTurn(model);
        EXPECT_LE(Count(events, K::PrincessStruck), 1);
        EXPECT_LE(Count(events, K::PrincessFallen), 1);
        EXPECT_GE(model.PrincessHp(), 0);
        fallen += Count(events, K::PrincessFallen);
    }
    EXPECT_GT(fallen, 5) << "the case comes up";
}

// A monster put on the board by hand must get a total within the configured range. Left without
// one, it might attack after each drop its own attack causes, and the turn would not come back to
// the player.
TEST_F(StageModelTest, APlacedMonsterDrawsItsAttackCountAsTheBoardWould) {
    ASSERT_TRUE(Load({{kQuiet, 60}}));
    model.Place(5, 0, LumoPieces::OfCode(Code::Monster1));
    const LumoPiece& m = model.board().piece(5, 0);
    ASSERT_EQ(m.type, T::Monster);
    EXPECT_GE(m.attackTotal, LumoConfig::MONSTER_ATTACK_MIN);
    EXPECT_LE(m.attackTotal, LumoConfig::MONSTER_ATTACK_MAX);
    QuietTurn(model);
    EXPECT_TRUE(model.WaitsForPlayer()) << "its turn comes back to the player";
}

// Only a strike fells her: a map that gives her no health does not lose the
// stage before any monster has struck.
TEST_F(StageModelTest, AnEscortedPrincessWithoutHealthFallsOnlyToAStrike) {
    std::vector<std::string> rows = {"121212", "21E121", "121212", "2121K1", "12121P", "55?212"};
    ASSERT_TRUE(Load({{rows, 60}}));  // no MaxPrincessHp line: her health is 0
    EXPECT_EQ(model.PrincessHp(), 0);
    EXPECT_EQ(model.state(), S::Idle);
    EXPECT_FALSE(model.isFinished());
    QuietTurn(model);
    EXPECT_FALSE(model.isFinished()) << "no monster struck her";
}

// The knight at (2, 2) stands between monsters at (1, 2) and (3, 2), so both blows fall during
// loading, before any tap. The score is exactly two kills because nothing else has been cleared.
TEST_F(StageModelTest, TheKnightStrikesTheMonsterOnHisLeftFirstThenTheOneOnHisRight) {
    std::vector<std::string> rows = {"121212", "212121", "1MKM12", "212121", "12121P", "55?212"};
    ASSERT_TRUE(Load({{rows, 60}}));  // the first check steps strike
    const Events& events = model.events();
    const auto blows = Of(events, K::KnightAttack);
    ASSERT_EQ(blows.size(), 2u);
    EXPECT_EQ(blows[0].to, (LumoPoint{1, 2}));
    EXPECT_EQ(blows[0].value, 1) << "to his left";
    EXPECT_EQ(blows[1].to, (LumoPoint{3, 2}));
    EXPECT_EQ(Count(events, K::PieceDefeated), 2);
    EXPECT_EQ(model.score(), 2 * LumoConfig::SCORE_MONSTER_KILL);
    EXPECT_LT(model.board().FindMonster().x, 0);
    EXPECT_EQ(model.moves(), 60) << "no move spent";
}

TEST_F(StageModelTest, TheKnightBreaksObstaclesByTheirScoreAndNeverAnUnbreakableOne) {
    for (int id = 1; id <= 10; ++id) {
        SCOPED_TRACE(id);
        // A knight in column 0 looks only to his right.
        std::vector<std::string> rows = {"121212", "212121", "K?2121", "212121", "12121P", "55?212"};
        ASSERT_TRUE(Load({{rows, 60}}, {}, false));
        // The obstacle is placed before the first check step, as that is when the knight strikes.
        // The breakable codes are consecutive, so id 1 gives Obstacle_Break_1 and id 10 the tenth;
        // the score table starts at 0, hence id - 1 below.
        model.Place(1, 2, LumoPieces::OfCode(static_cast<Code>(static_cast<int>(Code::Obstacle_Break_1) + id - 1)));
        model.RunToWait();
        EXPECT_EQ(Count(model.events(), K::ObstacleBroken), 1);
        EXPECT_EQ(model.score(), LumoConfig::SCORE_OBSTACLE[static_cast<size_t>(id - 1)]);
    }
    std::vector<std::string> rows = {"121212", "212121", "KX2121", "212121", "12121P", "55?212"};
    ASSERT_TRUE(Load({{rows, 60}}));
    EXPECT_EQ(Count(model.events(), K::KnightAttack), 0);
    EXPECT_EQ(model.board().piece(1, 2).type, T::Obstacle_NoneBreak);
}

TEST_F(StageModelTest, AClearOfNineThatOpensNoRoadCallsAFellowWithFourAttacks) {
    std::vector<std::string> rows = {"121212", "212121", "12121M", "2121K1", "12121P", "55?212"};
    ASSERT_TRUE(Load({{rows, 60}}));
    // The first argument sets the summon charges and the second the wizard's. One summon charge is
    // given, and it must be used up by the clear.
    model.SetCharges(1, 0);
    // Nine 5s in the top left.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) model.Place(x, y, LumoPieces::Colour(5));
    model.TakeEvents();
    model.Tap(0, 0);
    model.RunToWait();
    const Events events = model.TakeEvents();
    const auto made = Of(events, K::FellowCreated);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].at, (LumoPoint{0, 0})) << "on the tapped cell";
    EXPECT_EQ(made[0].value, 4) << "nine blocks give six, at most four";
    EXPECT_EQ(model.summonCount(), 0);
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const LumoStageEvent& e) {
        return e.kind == K::Report && e.value == static_cast<int>(LumoCSVQuest::E_TYPE::Summon);
    }));
}

// Spending the last attack and leaving are two separate moments. After the knight's walk the
// fellow is still on the board with a count of 0; the check of the following turn removes it.
TEST_F(StageModelTest, AFellowWithOneAttackAndNoMonsterSpendsItAndGoesAtTheNextCheckStep) {
    // The knight walks over a pair beside him; a fellow waits at the top.
    std::vector<std::string> rows = {"121212", "212121", "121214", "2121K4", "P21212", "55?212"};
    ASSERT_TRUE(Load({{rows, 60}}));
    model.Place(0, 0, LumoPieces::kFellow);
    model.EditPiece(0, 0)->attackCount = 1;
    model.Tap(5, 3);
    model.RunToWait();
    ASSERT_EQ(model.state(), S::WaitSelectMove);
    model.Tap(5, 3);  // the knight walks: the fellow may attack
    model.RunToWait();
    // The fellow is found by searching, not at (0, 0), because it may have fallen. A negative x
    // means there is none, which the last check uses.
    const LumoPoint f = model.board().FindSummon();
    ASSERT_GE(f.x, 0) << "still there";
    EXPECT_EQ(model.board().piece(f).attackCount, 0) << "the attack is spent without a target";
    const Events next = QuietTurn(model);
    EXPECT_EQ(Count(next, K::FellowGone), 1);
    EXPECT_LT(model.board().FindSummon().x, 0);
}

// The two runs differ in the charge alone. The wizard walks down to (1, 5) in both; with one
// charge he shoots once and defeats the monster, without one he just moves. The count is 0
// afterwards either way.
TEST_F(StageModelTest, TheWizardShootsOnlyWhenMovedWithACharge) {
    for (int charges : {0, 1}) {
        SCOPED_TRACE(charges);
        // A pair of 4s touches only the wizard; a monster waits at the top.
        std::vector<std::string> rows = {"M21212", "212121", "121212", "2121K1", "1W1212", "244121"};
        ASSERT_TRUE(Load({{rows, 60}}));
        model.SetCharges(0, charges);
        model.Tap(1, 5);
        model.RunToWait();
        ASSERT_EQ(model.state(), S::WaitSelectMove);
        model.TakeEvents();
        model.Tap(1, 5);
        model.RunToWait();
        const Events events = model.TakeEvents();
        EXPECT_EQ(Count(events, K::WizardShot), charges);
        EXPECT_EQ(Count(events, K::PieceDefeated), charges);
        EXPECT_EQ(model.wizardCount(), 0);
    }
}

TEST_F(StageModelTest, AFullGaugeTurnsIntoACharge) {
    struct Case {
        const char* lines;
        int charges;
        float left;
    };
    // Four 4s score 40: the summon gauge grows by 4.0.
    for (const Case& c : {Case{"MaxSummon 3\n", 1, 1.0f}, Case{"MaxSummon 2\n", 2, 0.0f}, Case{"MaxSummon 200\n", 0, 4.0f}}) {
        SCOPED_TRACE(c.lines);
        std::vector<std::string> rows = {"444412", "212121", "12121M", "2121K1", "12121P", "212121"};
        ASSERT_TRUE(Load({{rows, 60, c.lines}}));
        model.TakeEvents();
        model.Tap(0, 0);
        model.RunToWait();
        EXPECT_EQ(model.summonCount(), c.charges);
        EXPECT_FLOAT_EQ(model.summonScore(), c.left);
        EXPECT_EQ(Count(model.events(), K::ChargeGained), c.charges);
    }
}

// The goal line's words follow the map's goal piece, and name the partner
// who must reach it too; a boss map asks only for the boss.
TEST_F(StageModelTest, TheGoalLineNamesTheMapsGoalAndItsPartner) {
    struct Case {
        std::vector<std::string> rows;
        const char* key;
    };
    // The NoKey ending appears where a princess or checkpoint map has neither key nor torch, and
    // it follows the partner's name. The boss map has a wizard and no key, yet gets neither
    // ending. The campfire map carries a torch in place of the key.
    const std::vector<Case> cases = {
        {{"1212P", "2121k", "12121", "21212", "K2121"}, "Goal.Princess"},
        {{"1212F", "2121k", "12121", "21212", "K2121"}, "Goal.CheckPoint"},
        {{"1212c", "2121t", "12121", "21212", "K2121"}, "Goal.CampFire"},
        {{"121WP", "2121k", "12121", "21212", "K2121"}, "Goal.Princess.Wizard"},
        {{"121EF", "2121k", "12121", "21212", "K2121"}, "Goal.CheckPoint.Escort"},
        {{"1Aa21", "21212", "12121", "2121W", "K2121"}, "Goal.MBoss"},
        {{"1212F", "21212", "12121", "21212", "K2121"}, "Goal.CheckPoint.NoKey"},
        {{"121EF", "21212", "12121", "21212", "K2121"}, "Goal.CheckPoint.Escort.NoKey"},
    };
    for (const Case& c : cases) {
        // The check steps are not run, because the line has to be known from the map as loaded,
        // before any piece is picked up or moved.
        ASSERT_TRUE(Load({Board(c.rows)}, {}, false)) << c.key;
        EXPECT_EQ(LumoStageManager::GoalKey(model), c.key);
    }
}

}  // namespace
}  // namespace lumo
