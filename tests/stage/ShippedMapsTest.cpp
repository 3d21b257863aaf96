// The maps shipped in the game's own resources load and are playable.
#include <gtest/gtest.h>

#include <map>
#include <set>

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

// Every stage of the seven worlds and every reward stage has its maps; the
// content ends after them.
TEST(ShippedMaps, EveryStageOfTheWorldsAndEveryRewardStageHasItsMaps) {
    Platform::SetResources(nullptr);
    std::vector<int> stages, rewards;
    for (int n = 1; n <= 380; ++n) stages.push_back(n);
    for (int n = 1; n <= 12; ++n) rewards.push_back(n);
    EXPECT_EQ(LumoMapData::StagesWithMaps(false), stages);
    EXPECT_EQ(LumoMapData::StagesWithMaps(true), rewards);
    for (int n : stages) {
        const auto maps = LumoMapData::LoadMap(n, false);
        ASSERT_FALSE(maps.empty()) << n;
        EXPECT_LE(maps.size(), 3u) << "stage " << n << ": a chain has two or three maps";
    }
}

using Code = LumoMapData::E_BLOCK_TYPE;

// The cells the knight could walk to in principle: over blocks and what
// clears or opens on the way (monsters, breakables, logs, coins, a river at
// its bridge, a door and its keeper), never through holes, rocks, walls or
// the other figures.
std::set<std::pair<int, int>> Reachable(LumoMapData& map, int fromX, int fromY) {
    auto passable = [](Code c) {
        return c == Code::Block || c == Code::Key || c == Code::TorchLight || c == Code::Coin || c == Code::Log ||
               c == Code::River || c == Code::Door || c == Code::DoorKeeper ||
               (c >= Code::Monster1 && c <= Code::Monster10) ||
               (c >= Code::Obstacle_Break_1 && c <= Code::Obstacle_Break_10);
    };
    std::set<std::pair<int, int>> seen{{fromX, fromY}};
    std::vector<std::pair<int, int>> todo{{fromX, fromY}};
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= map.width() || ny >= map.height()) continue;
            if (seen.count({nx, ny}) || !passable(map.cell(nx, ny))) continue;
            seen.insert({nx, ny});
            todo.push_back({nx, ny});
        }
    }
    return seen;
}

// On every map the knight can come beside what he needs: the goal, the key
// or torch, the door keeper, and a partner who walks to the goal with him.
TEST(ShippedMaps, TheKnightCanReachTheGoalTheKeyTheKeeperAndThePartner) {
    Platform::SetResources(nullptr);
    struct Stage {
        int n;
        bool reward;
    };
    std::vector<Stage> stages;
    for (int n : LumoMapData::StagesWithMaps(false)) stages.push_back({n, false});
    for (int n : LumoMapData::StagesWithMaps(true)) stages.push_back({n, true});
    ASSERT_GT(stages.size(), 300u);
    for (const Stage& s : stages) {
        auto maps = LumoMapData::LoadMap(s.n, s.reward);
        for (size_t m = 0; m < maps.size(); ++m) {
            LumoMapData& map = maps[m];
            const std::string where = (s.reward ? "R" : "") + std::to_string(s.n) + " map " + std::to_string(m + 1);
            int kx = -1, ky = -1;
            std::vector<std::pair<int, int>> needed;
            for (int y = 0; y < map.height(); ++y)
                for (int x = 0; x < map.width(); ++x) {
                    const Code c = map.cell(x, y);
                    if (c == Code::Knight) kx = x, ky = y;
                    const bool goal = c == Code::Princess || c == Code::CheckPoint || c == Code::Rescuer ||
                                      c == Code::King || c == Code::Merchant || c == Code::CampFire ||
                                      c == Code::MBoss1 || c == Code::MBoss2 || c == Code::Boss;
                    if (goal || c == Code::Key || c == Code::TorchLight || c == Code::DoorKeeper ||
                        c == Code::Wizard || c == Code::Princess2)
                        needed.push_back({x, y});
                }
            ASSERT_GE(kx, 0) << where;
            const auto cells = Reachable(map, kx, ky);
            for (auto [x, y] : needed) {
                bool beside = false;
                for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
                    beside = beside || cells.count({x + dx, y + dy}) || (map.cell(x, y) == Code::DoorKeeper && cells.count({x, y}));
                EXPECT_TRUE(beside) << where << ": the knight never comes beside "
                                    << LumoMapData::TypeName(map.cell(x, y)) << " at " << x << "," << y;
            }
            // A river needs its logs and a keeper his coins.
            bool river = false, keeper = false;
            for (int y = 0; y < map.height(); ++y)
                for (int x = 0; x < map.width(); ++x) {
                    river = river || map.cell(x, y) == Code::River;
                    keeper = keeper || map.cell(x, y) == Code::DoorKeeper;
                }
            if (river) {
                EXPECT_GT(map.completeLog(), 0) << where << ": a river with no logs asked";
                EXPECT_GT(map.maxLimitLog(), 0) << where << ": a river whose logs never come";
            }
            if (keeper) {
                EXPECT_GT(map.completeCoin(), 0) << where << ": a keeper who asks no fee";
                EXPECT_GT(map.maxLimitCoin(), 0) << where << ": a keeper whose coins never come";
            }
        }
    }
}

// The story's figures stand where the story puts them: the escorted
// princess up to stage 174, the boss on 175 only, the merchant's goal on
// 176 to 280, the king on 380; a chain's story goal waits on its last map.
TEST(ShippedMaps, TheStorysFiguresStandOnTheirStages) {
    Platform::SetResources(nullptr);
    std::map<Code, std::set<int>> on;
    std::set<int> storyGoalBeforeTheLastMap;
    for (int n : LumoMapData::StagesWithMaps(false)) {
        auto maps = LumoMapData::LoadMap(n, false);
        for (size_t m = 0; m < maps.size(); ++m)
            for (int y = 0; y < maps[m].height(); ++y)
                for (int x = 0; x < maps[m].width(); ++x) {
                    const Code c = maps[m].cell(x, y);
                    on[c].insert(n);
                    const bool story = c == Code::King || c == Code::Merchant || c == Code::Boss ||
                                       c == Code::MBoss1 || c == Code::MBoss2;
                    if (story && m + 1 < maps.size()) storyGoalBeforeTheLastMap.insert(n);
                }
    }
    EXPECT_FALSE(on[Code::Princess2].empty());
    EXPECT_LE(*on[Code::Princess2].rbegin(), 174) << "the escorted princess is met up to stage 174";
    EXPECT_EQ(on[Code::Boss], std::set<int>{175});
    ASSERT_FALSE(on[Code::Merchant].empty());
    EXPECT_GE(*on[Code::Merchant].begin(), 176);
    EXPECT_LE(*on[Code::Merchant].rbegin(), 280);
    EXPECT_EQ(on[Code::King], std::set<int>{380});
    EXPECT_EQ(storyGoalBeforeTheLastMap, std::set<int>{});
    for (Code c : {Code::River, Code::DoorKeeper, Code::Door, Code::Castle, Code::CampFire, Code::TorchLight,
                   Code::Rescuer, Code::Wizard, Code::Coin, Code::Log})
        EXPECT_FALSE(on[c].empty()) << "no stage holds " << LumoMapData::TypeName(c);
    for (int k = 0; k < 10; ++k) {
        EXPECT_FALSE(on[static_cast<Code>(static_cast<int>(Code::Monster1) + k)].empty()) << "monster " << k + 1;
        EXPECT_FALSE(on[static_cast<Code>(static_cast<int>(Code::Obstacle_Break_1) + k)].empty()) << "breakable " << k + 1;
        EXPECT_FALSE(on[static_cast<Code>(static_cast<int>(Code::Obstacle_NoneBreak_1) + k)].empty())
            << "unbreakable " << k + 1;
    }
}

// A new piece comes alone: on the stage where a code first appears no other
// code appears for the first time, except the pieces of one rule (the river
// and its logs, the keeper with his door and coins, the campfire and its
// torch, a boss and its field). The hand-drawn first stages bring several.
TEST(ShippedMaps, EachNewPieceIsShownAloneBeforeItIsCombined) {
    Platform::SetResources(nullptr);
    auto rule = [](Code c) {
        switch (c) {
            case Code::River: case Code::Log: return 1;
            case Code::DoorKeeper: case Code::Door: case Code::Coin: return 2;
            case Code::CampFire: case Code::TorchLight: return 3;
            case Code::Boss: case Code::BossField: return 4;
            case Code::MBoss1: case Code::MBoss2: case Code::MBossField: return 5;
            default: return 100 + static_cast<int>(c);
        }
    };
    std::set<Code> seen;
    size_t longestChain = 1;
    for (int n = 1; n <= 380; ++n) {
        auto maps = LumoMapData::LoadMap(n, false);
        std::set<Code> fresh;
        for (LumoMapData& map : maps)
            for (int y = 0; y < map.height(); ++y)
                for (int x = 0; x < map.width(); ++x)
                    if (!seen.count(map.cell(x, y))) fresh.insert(map.cell(x, y));
        std::set<int> rules;
        for (Code c : fresh) rules.insert(rule(c));
        const bool longer = maps.size() > longestChain;
        if (n > 10) {
            EXPECT_LE(rules.size() + (longer ? 1 : 0), 1u) << "stage " << n << " brings " << rules.size()
                                                           << " new rules" << (longer ? " and a longer chain" : "");
        }
        seen.insert(fresh.begin(), fresh.end());
        longestChain = std::max(longestChain, maps.size());
    }
    EXPECT_EQ(longestChain, 3u);
}

}  // namespace
}  // namespace lumo
