/*
 * Checks that the fields of a LumoMapWriter become a map text and that incomplete maps are
 * refused. SixBySix gives a writer that Write accepts, and the tests change a few of its fields.
 * The text is compared with the stored example or read back through LumoMapData::Load.
 */
#include "stage/LumoMapWriter.h"

#include <gtest/gtest.h>

#include "tests/stage/MapTexts.h"

namespace lumo {
namespace {

LumoMapWriter SixBySix() {
    LumoMapWriter w;
    w.nSize = 6;
    for (int c = 0; c < 4; ++c) w.m_IsColor[static_cast<size_t>(c)] = true;
    w.strLimitMove = "25";
    w.strMaxScore = "4000";
    w.strScore = {"30", "60", "90"};
    // The grid is indexed column first, then row. Knight and princess are the two pieces Write
    // insists on.
    w.m_nGrid[0][5] = 2;
    w.m_nGrid[2][1] = 6;
    w.m_nGrid[5][2] = 3;
    return w;
}

TEST(LumoMapWriter, WritesTheEditorLayout) {
    std::string text, error;
    ASSERT_TRUE(SixBySix().Write(text, error)) << error;
    EXPECT_EQ(text, test::kEditorSixBySix);
}

TEST(LumoMapWriter, DefaultsOfANewMap) {
    LumoMapWriter w;
    EXPECT_EQ(w.nSize, 10);
    EXPECT_EQ(w.strLimitMove, "40");
    EXPECT_EQ(w.strScore, (std::array<std::string, 3>{"10", "20", "30"}));
    EXPECT_EQ(w.strFileName, "1");
    EXPECT_EQ(w.m_nGrid[9][9], 1);
    for (int x = 0; x < 10; ++x) {
        EXPECT_FALSE(w.m_IsColor[static_cast<size_t>(x)]);
        // Columns 0 to 6 start switched on, but no colour does, so a new map cannot be written
        // before one is chosen.
        EXPECT_EQ(w.m_IsCreateBlock[static_cast<size_t>(x)], x <= 6) << x;
    }
}

TEST(LumoMapWriter, PointSetsWriteInNumberOrderAndReadBack) {
    LumoMapWriter w = SixBySix();
    w.m_nGrid[5][2] = 45;  // a mid-boss instead of the princess
    w.m_nGrid[4][2] = 48;
    w.m_hashMBossPoint[0] = {{4, 2}, {5, 2}};
    w.m_hashMBossPoint[2] = {{1, 3}, {2, 3}};
    // An upper bound on set numbers, not a tally: 3 covers sets 0, 1 and 2.
    w.nPointSetCount = 3;  // set 1 was erased: skipped
    std::string text, error;
    ASSERT_TRUE(w.Write(text, error)) << error;
    EXPECT_NE(text.find("Size 6\r\nMBossPoint 0 42 52\r\nMBossPoint 2 13 23\r\nCheckBlock"), std::string::npos) << text;

    LumoMapData map;
    ASSERT_TRUE(map.Load(text, true));
    EXPECT_TRUE(map.m_IsMboss);
    EXPECT_EQ(map.Boss_In_Point.at("MBossPoint2"), (std::vector<LumoPoint>{{1, 3}, {2, 3}}));
    EXPECT_EQ(map.cell(4, 2), LumoMapData::E_BLOCK_TYPE::MBossField);
}

// Write counts knights and goals on the board and wants two. A second goal makes three; swapping
// the princess to (8, 8) puts her outside the six columns and leaves one.
TEST(LumoMapWriter, RefusesWithoutKnightAndOneGoalOrWithoutColour) {
    struct Case {
        const char* what;
        void (*change)(LumoMapWriter&);
        const char* error;
    };
    const Case cases[] = {
        {"no goal", [](LumoMapWriter& w) { w.m_nGrid[5][2] = 1; }, "found 1 knight or goal"},
        {"no knight", [](LumoMapWriter& w) { w.m_nGrid[0][5] = 1; }, "found 1 knight or goal"},
        {"two goals", [](LumoMapWriter& w) { w.m_nGrid[3][3] = 52; }, "found 3 knight or goal"},
        {"goal outside the board", [](LumoMapWriter& w) { std::swap(w.m_nGrid[5][2], w.m_nGrid[8][8]); },
         "found 1 knight or goal"},
        {"no colour", [](LumoMapWriter& w) { w.m_IsColor.fill(false); }, "at least one block colour"},
    };
    for (const auto& c : cases) {
        LumoMapWriter w = SixBySix();
        c.change(w);
        // The preset value shows that a refused write leaves the caller's text alone.
        std::string text = "unchanged", error;
        EXPECT_FALSE(w.Write(text, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(text, "unchanged") << c.what;
    }
}

}  // namespace
}  // namespace lumo
