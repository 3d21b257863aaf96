#include "stage/LumoMapCheck.h"

#include <gtest/gtest.h>

#include "tests/TestSupport.h"
#include "tests/stage/MapTexts.h"

namespace lumo {
namespace {

std::vector<std::string> Problems(const std::string& text) {
    LumoMapData map;
    LumoMapError error;
    if (!map.Load(text, true, &error, "Maps/T")) return {"load: " + error.ToString()};
    std::vector<std::string> out;
    for (const auto& p : LumoMapCheck::CheckPlayable(map)) out.push_back(std::to_string(p.line) + ": " + p.message);
    return out;
}

const std::string kRest = "1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n";

TEST(LumoMapCheck, AcceptsAPlayableMap) {
    EXPECT_TRUE(Problems(test::kEditorSixBySix).empty());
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

class LumoMapCheckAllTest : public test::PlatformFixture {};

TEST_F(LumoMapCheckAllTest, ChecksNamesChainsAndEveryText) {
    const std::string good = test::kEditorSixBySix;
    m_resources->Set("Maps/1", good);
    m_resources->Set("Maps/2", "Size 6\nLMT x\n");
    m_resources->Set("Maps/3", good);
    m_resources->Set("Maps/3-1", good);
    m_resources->Set("Maps/4-1", good);
    m_resources->Set("Maps/4-3", good);
    m_resources->Set("Maps/R5", test::SmallMap(6, "1 1 1 1 1 3\n" + kRest));
    m_resources->Set("Maps/notes", "hello");
    m_resources->Set("Maps/6", "");
    EXPECT_EQ(LumoMapCheck::CheckAll(*m_resources), (std::vector<std::string>{
                                                        "Maps/2:2: LMT: \"x\" is not a number",
                                                        "Maps/3-1:1: never played: Maps/3 exists and takes precedence",
                                                        "Maps/4-3:1: never played: Maps/4-2 is missing",
                                                        "Maps/6:1: no Size line",
                                                        "Maps/R5:6: no knight (code 2)",
                                                        "Maps/notes:1: not a map name (expected N, N-K or RN, RN-K)",
                                                    }));
}

TEST(LumoMapCheckNames, ParsesStageNames) {
    struct Case {
        const char* resource;
        bool ok;
        bool reward = false, linked = false;
        int stage = 0, index = 0;
    };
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
