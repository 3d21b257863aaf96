/*
 * Checks how a stage's map text becomes a LumoMapData record. The first tests pass text straight
 * to Load and read the parsed fields or, for a broken text, the line and message in LumoMapError.
 * The LumoMapLoadTest cases store named texts in m_resources instead and let LoadMap, _LoadMap and
 * NoMapMessage find them by resource name. Both groups build boards with SixRows, so a case spells
 * out only the row it is about.
 */
#include "stage/LumoMapData.h"

#include <gtest/gtest.h>

#include "tests/TestSupport.h"
#include "tests/stage/MapTexts.h"

namespace lumo {
namespace {

using E = LumoMapData::E_BLOCK_TYPE;

// The argument is the whole first row, so it must hold all six codes and no line end: "3 1 1 1 1
// 5" puts 3 at cell (0, 0) and 5 at (5, 0).
std::string SixRows(const std::string& special) {
    // Six rows of six blocks; `special` replaces the start of the first row.
    std::string rows;
    for (int y = 0; y < 6; ++y) rows += (y == 0 ? special : std::string("1 1 1 1 1 1")) + "\n";
    return rows;
}

TEST(LumoMapData, ParsesTheEditorExample) {
    LumoMapData map;
    ASSERT_TRUE(map.Load(test::kEditorSixBySix, true));
    EXPECT_EQ(map.width(), 6);
    EXPECT_EQ(map.height(), 6);
    EXPECT_EQ(map.m_listUseBlock, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(map.m_IsCreateBlock, std::vector<bool>(6, true));
    // Cells are addressed column first, then row from the top, so (0, 5) is the bottom left corner
    // of a board six high.
    EXPECT_EQ(map.cell(0, 5), E::Knight);
    EXPECT_EQ(map.cell(2, 1), E::Key);
    EXPECT_EQ(map.cell(5, 2), E::Princess);
    EXPECT_EQ(map.cell(3, 3), E::Block);
    EXPECT_TRUE(map.m_IsPrincess);
    EXPECT_FALSE(map.m_IsBoss);
    EXPECT_EQ(map.limitMove(), 25);
    EXPECT_EQ(map.maxScore(), 4000);
    // An assertion, because the lines below dereference the thresholds and must not run if the
    // third one was not set.
    ASSERT_TRUE(map.score()[2]);
    EXPECT_EQ(map.score()[0]->value(), 30);
    EXPECT_EQ(map.score()[1]->value(), 60);
    EXPECT_EQ(map.score()[2]->value(), 90);
    EXPECT_EQ(map.rowLines().front(), 15);
}

TEST(LumoMapData, LineEndsDoNotMatter) {
    std::string unix = test::kEditorSixBySix;
    // Only the carriage returns go, so both texts keep the same lines. A parser that left them in
    // would see them stuck to the last word of a line.
    std::erase(unix, '\r');
    LumoMapData a, b;
    ASSERT_TRUE(a.Load(test::kEditorSixBySix, true));
    ASSERT_TRUE(b.Load(unix, true));
    EXPECT_EQ(a.m_blocks, b.m_blocks);
    EXPECT_EQ(a.limitMove(), b.limitMove());
}

TEST(LumoMapData, AByteOrderMarkDoesNotHideTheFirstKeyword) {
    LumoMapData plain, marked;
    ASSERT_TRUE(plain.Load(test::kEditorSixBySix, true));
    LumoMapError error;
    // These three bytes are the UTF-8 byte order mark. Left in place they would become part of the
    // first word, which would then match no keyword.
    ASSERT_TRUE(marked.Load("\xEF\xBB\xBF" + std::string(test::kEditorSixBySix), true, &error, "Maps/1"))
        << error.ToString();
    EXPECT_EQ(marked.width(), plain.width());
    EXPECT_EQ(marked.m_blocks, plain.m_blocks);
    EXPECT_EQ(marked.rowLines(), plain.rowLines()) << "line numbers stay";
}

TEST(LumoMapData, KeywordValues) {
    LumoMapData map;
    ASSERT_TRUE(map.Load("Size 7\nCheckBlock 0 1 0 1\nCreateBlock 1 0 1 1 1 1 1 1 1 1\nLMT 31\nMaxScore 5000\n"
                         "MaxBossHp 12\nMaxPrincessHp 4\nMaxSummon 300\nMaxWizard 200\nScore 10 20 30\nC_LOG 3\n"
                         "C_COIN 5\nLOG 2\nCOIN 1\n",
                         true));
    // The flags turn into a list of the positions that are set: 0 1 0 1 gives 1 and 3.
    EXPECT_EQ(map.m_listUseBlock, (std::vector<int>{1, 3}));
    // Ten flags are written but only as many as the board is wide are kept, so Size 7 drops the
    // last three.
    EXPECT_EQ(map.m_IsCreateBlock, (std::vector<bool>{true, false, true, true, true, true, true}));
    EXPECT_EQ(map.limitMove(), 31);
    EXPECT_EQ(map.maxBossHp(), 12);
    EXPECT_EQ(map.maxPrincessHp(), 4);
    EXPECT_EQ(map.maxSummon(), 300);
    EXPECT_EQ(map.maxWizard(), 200);
    // The C_ keywords and their plain namesakes fill different fields. The four values 3, 5, 2 and
    // 1 differ so that a mix-up between them shows.
    EXPECT_EQ(map.completeLog(), 3);
    EXPECT_EQ(map.completeCoin(), 5);
    EXPECT_EQ(map.maxLimitLog(), 2);
    EXPECT_EQ(map.maxLimitCoin(), 1);
    // No grid rows: every cell stays Empty.
    EXPECT_EQ(map.cell(6, 6), E::Empty);
}

// Goal codes are read from left to right and a later one replaces the flags of an earlier one.
// With 47 first and 45 last only m_IsMboss remains; swapping the two codes leaves only m_IsBoss.
TEST(LumoMapData, LastGoalCellInReadingOrderDecides) {
    struct Case {
        std::string firstRow;
        bool princess, mboss, boss, campFire;
    };
    const Case cases[] = {
        {"3 1 1 1 1 5", false, false, false, false},  // checkpoint read last clears the goal
        {"5 1 1 1 1 3", true, false, false, false},
        {"47 1 1 1 45 1", false, true, false, false},
        {"45 1 1 1 47 1", false, false, true, false},
        {"3 53 1 1 1 1", false, false, false, true},
        {"53 1 1 1 1 6", false, false, false, true},  // other codes leave the flags alone
    };
    for (const auto& c : cases) {
        LumoMapData map;
        ASSERT_TRUE(map.Load(test::SmallMap(6, SixRows(c.firstRow)), true)) << c.firstRow;
        EXPECT_EQ(map.m_IsPrincess, c.princess) << c.firstRow;
        EXPECT_EQ(map.m_IsMboss, c.mboss) << c.firstRow;
        EXPECT_EQ(map.m_IsBoss, c.boss) << c.firstRow;
        EXPECT_EQ(map.m_IsCampFire, c.campFire) << c.firstRow;
    }
}

// The number after the keyword is joined to it to form the key in Boss_In_Point. Every number
// after that is one cell, column digit then row digit, so 23 means (2, 3).
TEST(LumoMapData, PointLinesBecomePointSets) {
    LumoMapData map;
    ASSERT_TRUE(map.Load(test::SmallMap(6, SixRows("1 1 1 1 1 1"),
                                        "MBossPoint 1 23 45\nBossPoint 0 05\nMBossPoint 1 11\n"),
                         true));
    EXPECT_EQ(map.Boss_In_Point.at("MBossPoint1"), (std::vector<LumoPoint>{{1, 1}}));  // replaced by the later line
    // The leading zero matters: 05 is column 0, row 5.
    EXPECT_EQ(map.Boss_In_Point.at("BossPoint0"), (std::vector<LumoPoint>{{0, 5}}));
    EXPECT_EQ(map.PointCount, 1);

    // Loads the first line on its own, which shows that it gives two points and that the single
    // point above really came from the later line replacing it.
    LumoMapData other;
    ASSERT_TRUE(other.Load(test::SmallMap(6, SixRows("1 1 1 1 1 1"), "MBossPoint 1 23 45\n"), true));
    EXPECT_EQ(other.Boss_In_Point.at("MBossPoint1"), (std::vector<LumoPoint>{{2, 3}, {4, 5}}));
}

TEST(LumoMapData, SmallerBoardReadsOnlyItsPartOfTheEditorGrid) {
    std::string text = "Size 7\nCheckBlock 1\nLMT 5\nMaxScore 100\nScore 1 2 3\n";
    for (int y = 0; y < 10; ++y) {
        // Cells inside the 7 by 7 board get 1 and the rest of the ten by ten grid gets 4, so a
        // read that strays past the board, or loses its place in a row, shows up as a wrong cell.
        for (int x = 0; x < 10; ++x) text += std::to_string(x < 7 && y < 7 ? 1 : 4) + (x < 9 ? " " : "\n");
    }
    LumoMapData map;
    ASSERT_TRUE(map.Load(text, true));
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(map.cell(x, y), E::Block);
    // Rows 7 to 9 of the text leave no entry.
    EXPECT_EQ(map.rowLines().size(), 7u);
}

TEST(LumoMapData, BrokenTextsNameTheLine) {
    struct Case {
        std::string text;
        int line;
        std::string message;
    };
    const std::string rows = SixRows("2 3 1 1 1 1");
    const Case cases[] = {
        {"Size six\n", 1, "Size: \"six\" is not a number"},
        {"Size 6\nCheckBlock 1 x 1\n", 2, "CheckBlock: \"x\" is not a number"},
        {"Size 6\nLMT\n", 2, "LMT: \"\" is not a number"},
        {"Size 6\nCheckBlock 1\nLMT 5\nMaxScore 9\nScore 1 2 3 4\n" + rows, 5, "Score needs three thresholds, found 4"},
        {"Size 6\nCheckBlock 1\nLMT 5\nMaxScore 9\nScore 1 2\n" + rows, 5, "Score needs three thresholds, found 2"},
        {"Size 6\nCheckBlock 1\nLMT 5\n" + rows, 1, "no Score line (three star thresholds are needed)"},
        {test::SmallMap(6, "1 1 1 1 1 1\n1 1 1 1 1\n"), 7, "grid row 1 has 5 codes, the board is 6 wide"},
        {test::SmallMap(6, "1 1 1 1 1 1\n1 1 q 1 1 1\n"), 7, "\"q\" is not a cell code"},
        {test::SmallMap(6, "1 1 1 1 1 1\n1 1 77 1 1 1\n"), 7, "unknown cell code 77"},
        {test::SmallMap(6, "1 1 1 1 1 1\n", "Sise 6\n"), 6, "\"Sise\" is not a cell code"},
        {"1 1 1\nSize 6\n", 1, "grid row before the Size line"},
        {"Size 11\n", 1, "Size 11 is outside 1..10"},
        {test::SmallMap(6, rows, "MBossPoint\n"), 6, "MBossPoint needs a set number"},
        {test::SmallMap(6, rows, "BossPoint 0 100\n"), 6, "BossPoint: point 100 is not a cell written as two digits"},
    };
    for (const auto& c : cases) {
        LumoMapData map;
        LumoMapError error;
        EXPECT_FALSE(map.Load(c.text, true, &error, "Maps/12")) << c.text;
        // The resource name given to Load opens the message, followed by the line and the reason.
        EXPECT_EQ(error.ToString(), "Maps/12:" + std::to_string(c.line) + ": " + c.message) << c.text;
    }
}

TEST(LumoMapData, BlankLinesAreSkippedButCounted) {
    LumoMapData map;
    LumoMapError error;
    EXPECT_FALSE(map.Load("Size 6\r\n\r\n\r\nLMT x\r\n", true, &error, "Maps/3"));
    EXPECT_EQ(error.ToString(), "Maps/3:4: LMT: \"x\" is not a number");
}

// The second argument counts linked parts from 0 while the name counts from 1, so part 1 of stage
// 40 is "40-2". The last argument adds the R of a reward map.
TEST(LumoMapData, ResourceNames) {
    EXPECT_EQ(LumoMapData::ResourceName(12, 0, false, false), "Maps/12");
    EXPECT_EQ(LumoMapData::ResourceName(12, 0, false, true), "Maps/R12");
    EXPECT_EQ(LumoMapData::ResourceName(40, 0, true, false), "Maps/40-1");
    EXPECT_EQ(LumoMapData::ResourceName(40, 1, true, true), "Maps/R40-2");
    // TypeName gives a C string, so the characters are compared here and not the pointers.
    EXPECT_STREQ(LumoMapData::TypeName(E::Monster1), "Monster1");
    EXPECT_STREQ(LumoMapData::TypeName(E::Obstacle_NoneBreak_10), "Obstacle_NoneBreak_10");
    EXPECT_STREQ(LumoMapData::TypeName(E::TorchLight), "TorchLight");
    // Pins the numeric values: a change to the enumeration that moves 23, 50 or the total of 55
    // fails here.
    EXPECT_EQ(static_cast<int>(E::Obstacle_Break_1), 23);
    EXPECT_EQ(static_cast<int>(E::Princess2), 50);
    EXPECT_EQ(static_cast<int>(E::Total), 55);
}

class LumoMapLoadTest : public test::PlatformFixture {
protected:
    // The move limit serves as a marker: the texts are otherwise identical, so limitMove() tells a
    // test which one was loaded.
    std::string MapWithMoves(int moves) {
        return "Size 6\nCheckBlock 1\nLMT " + std::to_string(moves) + "\nMaxScore 100\nScore 1 2 3\n" +
               SixRows("2 3 1 1 1 1");
    }
};

// A stage without a map is refused with the stages that have one, found by
// their resource names: single and linked maps, reward maps apart, and names
// that are no stage's map left out.
TEST_F(LumoMapLoadTest, AStageWithoutAMapNamesTheStagesThatHaveOne) {
    struct Case {
        std::vector<std::string> names;
        std::string noMap, noReward;
    };
    // In the last case 1, 2 and 3 join into a range, the two parts of stage 5 count once, and R2
    // and R8-1 appear only in the reward list. Maps/6-x and Maps/12a show that a number followed
    // by other characters does not count.
    const Case cases[] = {
        {{}, "stage 4 has no map; no stage has a map",
         "the reward map of stage 4 is missing (no Maps/R4.txt); no stage has a reward map"},
        {{"Maps/7"}, "stage 4 has no map; the only stage with a map is 7",
         "the reward map of stage 4 is missing (no Maps/R4.txt); no stage has a reward map"},
        {{"Maps/1", "Maps/2", "Maps/3", "Maps/5-1", "Maps/5-2", "Maps/9", "Maps/R2", "Maps/R8-1", "Maps/notes",
          "Maps/R", "Maps/6-x", "Maps/-3", "Maps/12a"},
         "stage 4 has no map; the stages with maps are 1\u20133, 5 and 9",
         "the reward map of stage 4 is missing (no Maps/R4.txt); the stages with reward maps are 2 and 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.noMap);
        for (const std::string& name : c.names) m_resources->Set(name, MapWithMoves(5));
        EXPECT_EQ(LumoMapData::NoMapMessage(4, false), c.noMap);
        EXPECT_EQ(LumoMapData::NoMapMessage(4, true), c.noReward);
        // The stored texts outlast a pass of the loop; without this, Maps/7 would turn up in the
        // list of the next case.
        for (const std::string& name : c.names) m_resources->Remove(name);
    }
}

TEST_F(LumoMapLoadTest, SingleTextTakesPrecedenceOverLinked) {
    m_resources->Set("Maps/7", MapWithMoves(7));
    m_resources->Set("Maps/7-1", MapWithMoves(71));
    auto maps = LumoMapData::LoadMap(7, false);
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0].limitMove(), 7);
}

TEST_F(LumoMapLoadTest, LinkedChainEndsAtFirstMissingNumber) {
    m_resources->Set("Maps/8-1", MapWithMoves(1));
    m_resources->Set("Maps/8-2", MapWithMoves(2));
    // Part 3 is missing, so the search stops there and this text is never loaded.
    m_resources->Set("Maps/8-4", MapWithMoves(4));
    auto maps = LumoMapData::LoadMap(8, false);
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0].limitMove(), 1);
    EXPECT_EQ(maps[1].limitMove(), 2);
}

TEST_F(LumoMapLoadTest, RewardStagesHaveTheirOwnTexts) {
    m_resources->Set("Maps/3", MapWithMoves(3));
    m_resources->Set("Maps/R3", MapWithMoves(33));
    EXPECT_EQ(LumoMapData::LoadMap(3, true)[0].limitMove(), 33);
    EXPECT_EQ(LumoMapData::LoadMap(3, false)[0].limitMove(), 3);
    EXPECT_EQ(LumoMapData::_LoadMap(3, 0, false, true), MapWithMoves(33));
    EXPECT_EQ(LumoMapData::_LoadMap(4, 0, false, true), "");
}

TEST_F(LumoMapLoadTest, StageWithoutTextGivesOneEmptyRecord) {
    auto maps = LumoMapData::LoadMap(99, false);
    // A missing text still gives one record, recognisable by its width of 0, whereas a broken text
    // gives an empty list.
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0].width(), 0);
}

TEST_F(LumoMapLoadTest, BrokenLinkedTextIsReportedByName) {
    m_resources->Set("Maps/9-1", MapWithMoves(1));
    m_resources->Set("Maps/9-2", "Size 6\nLMT many\n");
    LumoMapError error;
    // Part 1 is valid, yet one broken part empties the whole result; the error names that part,
    // not the stage.
    EXPECT_TRUE(LumoMapData::LoadMap(9, false, &error).empty());
    EXPECT_EQ(error.ToString(), "Maps/9-2:2: LMT: \"many\" is not a number");
}

}  // namespace
}  // namespace lumo
