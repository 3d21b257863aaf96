/*
 * Pins the rules of the static world map table: how a score turns into stars, what a record takes
 * from its map texts, and how levels chain and count. Records come from texts built here, from the
 * game's own map files, or by hand through Add and SetSequence. The table is shared by the whole
 * process, so the test that fills it clears it before and after.
 */
#include "data/LumoWorldMapTable.h"

#include <gtest/gtest.h>

#include "tests/TestSupport.h"

namespace lumo {
namespace {

using S_Map = LumoWorldMapTable::S_Map;

// A score counts as whole percent of nMaxScore, fraction dropped, and a star needs more than its
// threshold. Of 10000, 3001 is 30 % and earns nothing, while 3100 is 31 % and earns the first
// star.
TEST(WorldMapTable, StarsComeFromTheScoreAgainstTheThresholds) {
    S_Map r;
    r.nMaxScore = 10000;
    r.nScoreRate = {30, 60, 90};
    struct Case {
        int score, stars;
    };
    const Case cases[] = {
        {0, 0},     {-5, 0},     {3000, 0},  // exactly on the first threshold: not above it
        {3001, 0},  // 30 % in whole percent
        {3100, 1},  {5000, 1},   {6000, 1},  // on a threshold does not reach it
        {6100, 2},  {9000, 2},   {9100, 3},  {25000, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(LumoWorldMapTable::StarsOf(r, c.score), c.stars) << c.score;
    // With the maximum counted as 1, a score of 1 is 100 %, above all three thresholds.
    S_Map noMax;  // a map without a maximum counts it as 1
    noMax.nScoreRate = {30, 60, 90};
    EXPECT_EQ(LumoWorldMapTable::StarsOf(noMax, 1), 3);
}

// With linked texts the goal comes from the last map, while the score lines come from the first,
// the only one here that has them. No texts at all mean the end of the content.
TEST(WorldMapTable, ARecordReadsTheScoresAndWhoseStageItIs) {
    const std::string head = "Size 6\nCheckBlock 1 1 1\nLMT 20\nMaxScore 3000\nScore 30 60 90\nLOG 0\n";
    struct Case {
        std::vector<std::string> texts;
        bool princess, end;
    };
    const Case cases[] = {
        {{head + "1 1 1\n2 1 3\n"}, true, false},                 // the princess
        {{head + "1 1 52\n"}, true, false},                      // the merchant
        {{head + "1 5 1\n1 3 1\n"}, false, false},               // a checkpoint first
        {{head + "1 1 1\n"}, false, false},                      // neither
        {{head + "1 1 1\n", "Size 6\n5 1 1\n", "3 1 1\n"}, true, false},  // linked: each map decides anew
        {{head + "1 5 1\n", "Size 6\n1 1 1\n"}, false, false},
        {{head + "1 1 1\n", "Size 6\n1 1 1\n", "1 3 1\n"}, true, false},   // linked: the last map's princess
        {{}, false, true},
    };
    for (const Case& c : cases) {
        const S_Map r = LumoWorldMapTable::ReadRecordFrom(c.texts);
        EXPECT_EQ(r.IsPrincess, c.princess) << (c.texts.empty() ? "" : c.texts.back());
        EXPECT_EQ(r.IsEndStage, c.end);
        if (!c.end) {
            EXPECT_EQ(r.nMaxScore, 3000);
            EXPECT_EQ(r.nScoreRate, (std::array<int, 3>{30, 60, 90}));
        }
    }
}

// The second argument picks the reward maps, which are numbered on their own: 12 exists and 13
// does not, just as 380 and 381 among the plain stages.
TEST(WorldMapTable, TheGamesOwnMapsAreReadByStageAndMissingOnesEndTheContent) {
    const S_Map one = LumoWorldMapTable::ReadRecord(1, false);
    EXPECT_FALSE(one.IsEndStage);
    EXPECT_TRUE(one.IsPrincess) << "stage 1 ends at the princess";
    EXPECT_GT(one.nMaxScore, 0);
    EXPECT_FALSE(LumoWorldMapTable::ReadRecord(380, false).IsEndStage) << "the king's stage is the last";
    EXPECT_FALSE(LumoWorldMapTable::ReadRecord(12, true).IsEndStage);
    EXPECT_TRUE(LumoWorldMapTable::ReadRecord(381, false).IsEndStage);
    EXPECT_TRUE(LumoWorldMapTable::ReadRecord(13, true).IsEndStage);
}

// Zero answers both for a last level, as stored for 60, and for an id without a record. One
// SetSequence call serves both directions, 61 to 64 and 64 to 61.
TEST(WorldMapTable, NextLevelsAndSequenceNumbers) {
    LumoWorldMapTable::Clear();
    LumoWorldMapTable::Add(60, {.nNextMapID = 0});
    LumoWorldMapTable::Add(15, {.nNextMapID = 10001});
    LumoWorldMapTable::SetSequence(61, 64);
    EXPECT_EQ(LumoWorldMapTable::GetNextID(15, false), 10001);
    EXPECT_EQ(LumoWorldMapTable::GetNextID(60), 0);
    EXPECT_EQ(LumoWorldMapTable::GetNextID(999), 0) << "no record";
    EXPECT_EQ(LumoWorldMapTable::GetC2SMapID(61), 64);
    EXPECT_EQ(LumoWorldMapTable::GetS2CMapID(64), 61);
    EXPECT_EQ(LumoWorldMapTable::GetS2CMapID(65), 0);
    LumoWorldMapTable::Clear();
    EXPECT_TRUE(LumoWorldMapTable::Empty());
}

}  // namespace
}  // namespace lumo
