/*
 * Checks map texts at three levels: one map on its own, the maps of a stage together, and the
 * texts held in the resources. Two helpers load texts and flatten the problems found into strings
 * with their line numbers, so a case compares whole lists and the order of the reports counts too.
 * Star thresholds are measured against an upper bound on what a stage's moves can earn, and
 * several cases sit right at that bound or one below it. The last test covers how resource names
 * are read.
 */
#include "stage/LumoMapCheck.h"

#include <gtest/gtest.h>

#include "tests/TestSupport.h"
#include "tests/stage/MapTexts.h"

namespace lumo {
namespace {

// A text that does not load yields one entry starting with "load:", so a broken test text shows up
// as a mismatch and cannot pass for a map without problems.
std::vector<std::string> Problems(const std::string& text) {
    LumoMapData map;
    LumoMapError error;
    if (!map.Load(text, true, &error, "Maps/T")) return {"load: " + error.ToString()};
    std::vector<std::string> out;
    for (const auto& p : LumoMapCheck::CheckPlayable(map)) out.push_back(std::to_string(p.line) + ": " + p.message);
    return out;
}

// Five plain rows; one hand-written row in front of them completes a 6 x 6 board.
const std::string kRest = "1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n";

TEST(LumoMapCheck, AcceptsAPlayableMap) {
    EXPECT_TRUE(Problems(test::kEditorSixBySix).empty());
    // Code 5 serves as the goal here in place of 3.
    EXPECT_TRUE(Problems(test::SmallMap(6, "2 1 6 1 1 5\n" + kRest)).empty());
}

TEST(LumoMapCheck, ReportsWhatThePlayNeeds) {
    struct Case {
        std::string text;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {test::SmallMap(6, "1 1 1 1 1 3\n" + kRest), {"6: no knight (code 2)"}},
        {test::SmallMap(6, "2 1 1 1 1 1\n" + kRest), {"6: no goal (princess, checkpoint, rescuer, king, merchant, "
                                                      "campfire or boss)"}},
        {test::SmallMap(6, "2 1 1 1 1 3\n1 2 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n"),
         {"7: second knight at (1, 1); a map has exactly one"}},
        {test::SmallMap(6, "2 1 1 1 1 3\n1 1 1 1 1 1\n1 1 1 1 1 51\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n"),
         {"8: second goal (King) at (5, 2); a map has exactly one"}},
        {"Size 6\nLMT 20\nMaxScore 100\nScore 1 2 3\n2 1 1 1 1 3\n" + kRest, {"1: no colour is set in CheckBlock"}},
        {"Size 6\nCheckBlock 1 0 0 0 0 0 0 0 0 0 0 1\nLMT 20\nMaxScore 100\nScore 1 2 3\n2 1 1 1 1 3\n" + kRest,
         {"1: CheckBlock sets colour 12; there are 10 colours"}},
        {"Size 6\nCheckBlock 1\nMaxScore 100\nScore 1 2 3\n2 1 1 1 1 3\n" + kRest,
         {"1: LMT must allow at least one move"}},
        {"Size 6\nCheckBlock 1\nLMT 3\nScore 1 2 3\n2 1 1 1 1 3\n" + kRest, {"1: MaxScore must be at least 1"}},
        {test::SmallMap(5, "2 1 1 1 3\n1 1 1 1 1\n1 1 1 1 1\n1 1 1 1 1\n1 1 1 1 1\n"),
         {"1: board size 5 is outside 6..10"}},
        {test::SmallMap(6, "2 1 1 1 1 3\n1 1 1 1 1 1\n"), {"7: only 2 grid rows for a board of size 6"}},
        // Bosses need point sets of their kind, numbered from 0, one of them usable.
        {test::SmallMap(6, "2 1 1 1 45 48\n" + kRest), {"6: the map has mid-boss cells but no MBossPoint point sets"}},
        {test::SmallMap(6, "2 1 1 1 45 48\n" + kRest, "BossPoint 0 45 55\n"),
         {"7: the map has mid-boss cells but no MBossPoint point sets"}},
        {test::SmallMap(6, "2 1 1 1 45 48\n" + kRest, "MBossPoint 1 45 55\n"),
         {"7: MBossPoint sets must be numbered 0 to 0; MBossPoint0 is missing"}},
        {test::SmallMap(6, "2 1 1 1 45 48\n" + kRest, "MBossPoint 0 00\n"),
         {"7: no MBossPoint set has a point on a block or mid-boss cell"}},
        {test::SmallMap(6, "2 1 1 1 45 48\n" + kRest, "MBossPoint 0 47 57\n"),
         {"7: MBossPoint0 point (4, 7) lies outside the board"}},
        {test::SmallMap(6, "2 1 1 1 1 1\n1 1 1 1 1 1\n47 49 49 1 1 1\n49 49 49 1 1 1\n" +
                               std::string("1 1 1 1 1 1\n1 1 1 1 1 1\n"),
                        "BossPoint 0 02 12 22 03 13 23\nBossPoint 1 33 43 53 34 44 54\n"),
         {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Problems(c.text), c.problems) << c.text;
}

// The problems of a stage made of these texts, "MAP:LINE: message" with MAP
// the text's place in the stage.
std::vector<std::string> StageProblems(const std::vector<std::string>& texts) {
    std::vector<LumoMapData> maps;
    for (const std::string& text : texts) {
        LumoMapError error;
        // Loaded in place, so a map's index in the vector is the MAP part of its problems.
        maps.emplace_back();
        if (!maps.back().Load(text, true, &error, "Maps/T")) return {"load: " + error.ToString()};
    }
    std::vector<std::string> out;
    const auto problems = LumoMapCheck::CheckStage(maps);
    for (size_t i = 0; i < problems.size(); ++i)
        for (const auto& p : problems[i]) out.push_back(std::to_string(i) + ":" + std::to_string(p.line) + ": " + p.message);
    return out;
}

// A 6 x 6 map (knight, princess, blocks, `cells` in its second row) of one
// move, MaxScore 100: its play clears at most 36 pieces of 50 once, its goal
// scores 300 and its last move may become a bonus piece of 50 x 20, so with
// nothing else on it no score passes 3100 percent.
std::string OneMove(const std::string& thresholds, const std::string& cells = "1 1 1 1 1 1", int moves = 1) {
    return "Size 6\nCheckBlock 1 1 1\nLMT " + std::to_string(moves) + "\nMaxScore 100\nScore " + thresholds +
           "\n2 1 1 1 1 3\n" + cells + "\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n";
}

TEST(LumoMapCheck, StarThresholdsRiseAndSomeScorePassesThem) {
    const std::string most = "with its own moves the stage scores at most ";
    struct Case {
        std::vector<std::string> texts;
        std::vector<std::string> problems;
    };
    // For one move the bound is 36 x 50 + 300 + 50 x 20 = 3100, or 3100 percent of a MaxScore of
    // 100. A threshold must be passed, not just met, so 3099 is accepted and 3100 is not. One cell
    // of code 6 lifts the bound by 500 to 3600. In the chain of ten moves and one, the first map
    // gives 10 x 1800 + 300 = 18300 without a bonus and the last 3100, together 21400. With 3100
    // 3200 3300 just the first threshold out of reach is reported.
    const Case cases[] = {
        {{OneMove("30 60 90")}, {}},
        {{OneMove("30 60 3099")}, {}},
        {{OneMove("30 60 3100")}, {"0:1: no score passes star threshold 3100: " + most + "3100, 3100% of MaxScore 100"}},
        {{OneMove("3100 3200 3300")}, {"0:1: no score passes star threshold 3100: " + most + "3100, 3100% of MaxScore 100"}},
        // Each key, monster and breakable obstacle on the map scores once.
        {{OneMove("30 60 3599", "6 1 1 1 1 1")}, {}},
        {{OneMove("30 60 3600", "6 1 1 1 1 1")}, {"0:1: no score passes star threshold 3600: " + most + "3600, 3600% of MaxScore 100"}},
        {{OneMove("30 60 3899", "9 1 1 1 1 1")}, {}},
        {{OneMove("30 60 3399", "25 1 1 1 1 1")}, {}},
        {{OneMove("30 60 3249", "24 1 1 1 1 1")}, {}},
        {{OneMove("30 60 3099", "33 19 4 1 1 1")}, {}},
        {{OneMove("30 60 3100", "33 19 4 1 1 1")}, {"0:1: no score passes star threshold 3100: " + most + "3100, 3100% of MaxScore 100"}},
        // Thresholds that do not rise give two stars at once or skip some.
        {{OneMove("30 30 90")}, {"0:1: star thresholds must rise: 30 follows 30"}},
        {{OneMove("60 30 90")}, {"0:1: star thresholds must rise: 30 follows 60"}},
        {{OneMove("30 90 60")}, {"0:1: star thresholds must rise: 60 follows 90"}},
        {{OneMove("9000 30 60")},
         {"0:1: star thresholds must rise: 30 follows 9000",
          "0:1: no score passes star threshold 9000: " + most + "3100, 3100% of MaxScore 100"}},
        // The score of a chain is the whole stage's: what the last map cannot
        // reach alone, the maps before it may have scored.
        {{OneMove("30 60 4000")}, {"0:1: no score passes star threshold 4000: " + most + "3100, 3100% of MaxScore 100"}},
        {{OneMove("30 60 90", "1 1 1 1 1 1", 10), OneMove("30 60 4000")}, {}},
        // Only the moves left on the last map become bonus pieces.
        {{OneMove("30 60 90", "1 1 1 1 1 1", 10), OneMove("30 60 21399")}, {}},
        {{OneMove("30 60 90", "1 1 1 1 1 1", 10), OneMove("30 60 21400")},
         {"1:1: no score passes star threshold 21400: " + most + "21400, 21400% of MaxScore 100"}},
        // Each map's own problems come first.
        {{OneMove("30 60 90"), OneMove("30 30 90", "1 1 1 1 2 1")},
         {"1:7: second knight at (4, 1); a map has exactly one", "1:1: star thresholds must rise: 30 follows 30"}},
    };
    for (const auto& c : cases) EXPECT_EQ(StageProblems(c.texts), c.problems) << c.texts.back();
}

// The bound stays true at the extremes: the largest board and move count do
// not overflow, and a map without moves still gets its goal and nothing more.
TEST(LumoMapCheck, MostScoreOfLargeAndEmptyStages) {
    std::string rows;
    for (int y = 0; y < 10; ++y) rows += y == 0 ? "2 3 1 1 1 1 1 1 1 1\n" : "1 1 1 1 1 1 1 1 1 1\n";
    std::vector<LumoMapData> maps(1);
    // The move count still fits a 32-bit int but the bound does not: 100 cells x 50 and a bonus of
    // 1000 for each move, plus 300, make 12000000000300, hence the LL constants.
    ASSERT_TRUE(maps[0].Load("Size 10\nCheckBlock 1\nLMT 2000000000\nMaxScore 1\nScore 1 2 3\n" + rows, true));
    EXPECT_EQ(LumoMapCheck::MostScore(maps), 2000000000LL * 100 * 50 + 300 + 2000000000LL * 1000);
    // The same object is loaded again, so the result also depends on Load replacing the earlier
    // move count. With 0 moves both products vanish and the goal's 300 remain.
    ASSERT_TRUE(maps[0].Load("Size 10\nCheckBlock 1\nLMT 0\nMaxScore 1\nScore 1 2 3\n" + rows, true));
    EXPECT_EQ(LumoMapCheck::MostScore(maps), 300);
    // Without a map there is no goal to score either, so the bound is 0 and not 300.
    std::vector<LumoMapData> none;
    EXPECT_EQ(LumoMapCheck::MostScore(none), 0);
}

class LumoMapCheckAllTest : public test::PlatformFixture {};

TEST_F(LumoMapCheckAllTest, ChecksNamesChainsAndEveryText) {
    const std::string good = test::kEditorSixBySix;
    m_resources->Set("Maps/1", good);
    m_resources->Set("Maps/2", "Size 6\nLMT x\n");
    m_resources->Set("Maps/3", good);
    // Maps/3 and Maps/3-1 claim the same stage; the single map wins and the chain's member is
    // reported.
    m_resources->Set("Maps/3-1", good);
    m_resources->Set("Maps/4-1", good);
    // The hole at 4-2 cuts the chain, so 4-3 cannot be reached, while 4-1 gets no report.
    m_resources->Set("Maps/4-3", good);
    m_resources->Set("Maps/R5", test::SmallMap(6, "1 1 1 1 1 3\n" + kRest));
    m_resources->Set("Maps/notes", "hello");
    m_resources->Set("Maps/6", "");
    // The reports come sorted by name and not in the order of the Set calls: Maps/6 was set last
    // but stands before Maps/R5.
    EXPECT_EQ(LumoMapCheck::CheckAll(*m_resources), (std::vector<std::string>{
                                                        "Maps/2:2: LMT: \"x\" is not a number",
                                                        "Maps/3-1:1: never played: Maps/3 exists and takes precedence",
                                                        "Maps/4-3:1: never played: Maps/4-2 is missing",
                                                        "Maps/6:1: no Size line",
                                                        "Maps/R5:6: no knight (code 2)",
                                                        "Maps/notes:1: not a map name (expected N, N-K or RN, RN-K)",
                                                    }));
}

// Stars are checked against the whole stage, chain members in their order;
// a stage with a text that does not load is checked text by text only.
TEST_F(LumoMapCheckAllTest, ChecksStarsOverTheWholeStage) {
    // Its threshold of 4000 is above the 3100 this map can earn alone, so a report depends on the
    // maps before it: behind the ten moves of 7-1 the bound is 21400 and 4000 is within reach.
    const std::string lone = OneMove("30 60 4000");
    const std::string many = OneMove("30 60 90", "1 1 1 1 1 1", 10);
    m_resources->Set("Maps/7-1", many);
    m_resources->Set("Maps/7-2", lone);
    m_resources->Set("Maps/8", lone);
    m_resources->Set("Maps/9-1", "Size 6\nLMT x\n");
    // Alone this text would be reported like Maps/8. Since 9-1 does not load, the stage has no
    // bound to measure against and the report is left out.
    m_resources->Set("Maps/9-2", lone);
    // Two maps of one move give 1800 + 300 and 3100, in all 5200, which a threshold of 5200 just
    // fails to stay under. The first map's thresholds are thus held against the whole chain.
    m_resources->Set("Maps/R9-1", OneMove("30 60 5200"));
    m_resources->Set("Maps/R9-2", OneMove("30 30 90"));
    EXPECT_EQ(LumoMapCheck::CheckAll(*m_resources),
              (std::vector<std::string>{
                  "Maps/8:1: no score passes star threshold 4000: with its own moves the stage scores at most 3100, "
                  "3100% of MaxScore 100",
                  "Maps/9-1:2: LMT: \"x\" is not a number",
                  "Maps/R9-1:1: no score passes star threshold 5200: with its own moves the stage scores at most 5200, "
                  "5200% of MaxScore 100",
                  "Maps/R9-2:1: star thresholds must rise: 30 follows 30",
              }));
}

TEST(LumoMapCheckNames, ParsesStageNames) {
    struct Case {
        const char* resource;
        bool ok;
        bool reward = false, linked = false;
        int stage = 0, index = 0;
    };
    // Stage and chain numbers start at 1, which leaves index 0 for a name without a chain part. A
    // prefix other than Maps/, an absent number or a stray letter is refused.
    const Case cases[] = {
        {"Maps/12", true, false, false, 12, 0},  {"Maps/R12", true, true, false, 12, 0},
        {"Maps/40-2", true, false, true, 40, 2}, {"Maps/R7-1", true, true, true, 7, 1},
        {"Maps/0", false},                       {"Maps/7-0", false},
        {"Maps/7-", false},                      {"Maps/x7", false},
        {"Maps/R", false},                       {"Data/7", false},
    };
    for (const auto& c : cases) {
        LumoMapCheck::S_Name name;
        EXPECT_EQ(LumoMapCheck::ParseName(c.resource, name), c.ok) << c.resource;
        if (!c.ok) continue;
        EXPECT_EQ(name.IsReward, c.reward) << c.resource;
        EXPECT_EQ(name.IsLinked, c.linked) << c.resource;
        EXPECT_EQ(name.nStageID, c.stage) << c.resource;
        EXPECT_EQ(name.nIndex, c.index) << c.resource;
    }
}

}  // namespace
}  // namespace lumo
