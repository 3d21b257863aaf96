// The maps shipped in the game's own resources load and are playable.
#include <gtest/gtest.h>

#include <map>

#include "platform/Platform.h"
#include "stage/LumoMapCheck.h"

namespace lumo {
namespace {

TEST(ShippedMaps, EveryMapTextPassesTheCheck) {
    Platform::SetResources(nullptr);
    ASSERT_TRUE(Platform::GameResourcesDir().has_value());
    EXPECT_EQ(LumoMapCheck::CheckAll(Platform::Resources()), std::vector<std::string>{});
}

TEST(ShippedMaps, FirstStagesAreSmallBoardsWithAKeyAndAGoal) {
    Platform::SetResources(nullptr);
    for (int stage = 1; stage <= 5; ++stage) {
        auto maps = LumoMapData::LoadMap(stage, false);
        ASSERT_EQ(maps.size(), 1u) << stage;
        LumoMapData& map = maps[0];
        EXPECT_TRUE(map.width() == 6 || map.width() == 7) << stage;
        EXPECT_GE(map.m_listUseBlock.size(), 3u) << stage;
        EXPECT_LE(map.m_listUseBlock.size(), 4u) << stage;
        int keys = 0, goals = 0;
        for (int y = 0; y < map.height(); ++y) {
            for (int x = 0; x < map.width(); ++x) {
                auto c = map.cell(x, y);
                keys += c == LumoMapData::E_BLOCK_TYPE::Key;
                goals += c == LumoMapData::E_BLOCK_TYPE::Princess || c == LumoMapData::E_BLOCK_TYPE::CheckPoint;
            }
        }
        EXPECT_EQ(keys, 1) << stage;
        EXPECT_EQ(goals, 1) << stage;
    }
}

// Between them the shipped stages let a player meet every fighting piece.
TEST(ShippedMaps, SomeStageHoldsEachFightingPiece) {
    Platform::SetResources(nullptr);
    using Code = LumoMapData::E_BLOCK_TYPE;
    auto in = [](Code c, Code first, Code last) { return c >= first && c <= last; };
    std::map<std::string, std::vector<int>> stages;  // what -> the stages holding it
    for (int stage = 1; stage <= 20; ++stage) {
        auto maps = LumoMapData::LoadMap(stage, false);
        for (LumoMapData& map : maps)
            for (int y = 0; y < map.height(); ++y)
                for (int x = 0; x < map.width(); ++x) {
                    const Code c = map.cell(x, y);
                    if (in(c, Code::Monster1, Code::Monster10)) stages["a monster"].push_back(stage);
                    if (in(c, Code::Obstacle_Break_1, Code::Obstacle_Break_10)) stages["a breakable obstacle"].push_back(stage);
                    if (in(c, Code::Obstacle_NoneBreak_1, Code::Obstacle_NoneBreak_10)) stages["an unbreakable obstacle"].push_back(stage);
                    if (c == Code::Wizard) stages["the wizard"].push_back(stage);
                    if (c == Code::Princess2) stages["the escorted princess"].push_back(stage);
                    if (c == Code::MBoss1) stages["the first mid-boss"].push_back(stage);
                    if (c == Code::MBoss2) stages["the second mid-boss"].push_back(stage);
                }
    }
    // The boss of the boss level has its own stage.
    for (LumoMapData& map : LumoMapData::LoadMap(175, false))
        for (int y = 0; y < map.height(); ++y)
            for (int x = 0; x < map.width(); ++x)
                if (map.cell(x, y) == Code::Boss) stages["the boss"].push_back(175);
    for (const char* what : {"a monster", "a breakable obstacle", "an unbreakable obstacle", "the wizard", "the escorted princess",
                             "the first mid-boss", "the second mid-boss", "the boss"})
        EXPECT_FALSE(stages[what].empty()) << "no shipped stage holds " << what;
}

}  // namespace
}  // namespace lumo
