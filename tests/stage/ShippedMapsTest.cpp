// The maps shipped in the game's own resources load and are playable.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace lumo
