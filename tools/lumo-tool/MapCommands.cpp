/*
 * Prints a stage's maps as JSON, or the problems found in the maps of the current resources. Show
 * loads the stage, turns each of its maps into an object through MapJson and prints them as one
 * array. Check prints one line per problem and reports through its exit code whether there were
 * any. MapCommand chooses between them by the second positional word.
 */
#include <iostream>
#include <nlohmann/json.hpp>

#include "core/GValueParse.h"
#include "platform/Platform.h"
#include "stage/LumoMapCheck.h"
#include "stage/LumoMapData.h"
#include "tools/lumo-tool/Commands.h"

namespace lumo::tool {
namespace {

// The first flag set wins, so a map with both the princess and boss flags is reported as
// "princess".
const char* GoalName(const LumoMapData& map) {
    if (map.m_IsPrincess) return "princess";
    if (map.m_IsRescuer) return "rescuer";
    if (map.m_IsKing) return "king";
    if (map.m_IsMerchant) return "merchant";
    if (map.m_IsCampFire) return "campfire";
    if (map.m_IsMboss) return "mboss";
    if (map.m_IsBoss) return "boss";
    return "none";
}

nlohmann::ordered_json MapJson(LumoMapData& map) {
    nlohmann::ordered_json out;
    out["size"] = map.width();
    out["colors"] = map.m_listUseBlock;
    out["createBlock"] = map.m_IsCreateBlock;
    out["goal"] = GoalName(map);
    out["limitMove"] = map.limitMove();
    auto score = nlohmann::ordered_json::array();
    // An unset slot is written as null rather than skipped, so the scores keep their positions.
    for (auto& slot : map.score()) score.push_back(slot ? nlohmann::ordered_json(slot->value()) : nullptr);
    out["score"] = score;
    out["completeLog"] = map.completeLog();
    out["completeCoin"] = map.completeCoin();
    out["maxBossHp"] = map.maxBossHp();
    out["maxPrincessHp"] = map.maxPrincessHp();
    out["maxSummon"] = map.maxSummon();
    out["maxWizard"] = map.maxWizard();
    out["maxScore"] = map.maxScore();
    out["maxLimitLog"] = map.maxLimitLog();
    out["maxLimitCoin"] = map.maxLimitCoin();
    auto points = nlohmann::ordered_json::object();
    for (const auto& [key, list] : map.Boss_In_Point) {
        auto cells = nlohmann::ordered_json::array();
        for (const LumoPoint& p : list) cells.push_back({p.x, p.y});
        points[key] = cells;
    }
    out["points"] = points;
    auto cells = nlohmann::ordered_json::array();
    // Rows are the outer level, so a reader finds a piece at cells[y][x], while map.cell takes x
    // first.
    for (int y = 0; y < map.height(); ++y) {
        auto row = nlohmann::ordered_json::array();
        for (int x = 0; x < map.width(); ++x) row.push_back(static_cast<int>(map.cell(x, y)));
        cells.push_back(row);
    }
    out["cells"] = cells;
    return out;
}

int Show(const ToolArgs& args) {
    const auto& words = args.positional();
    // A wrong word count gives the same empty result as an unreadable number, so one test covers
    // both.
    auto stage = words.size() == 3 ? GValueParse::TryInteger<int>(words[2]) : std::nullopt;
    if (!stage || *stage < 1) return Fail("usage: map show STAGE [--reward]   (STAGE a number from 1)");
    const bool reward = args.flag("--reward");
    LumoMapError error;
    std::vector<LumoMapData> maps = LumoMapData::LoadMap(*stage, reward, &error);
    if (maps.empty()) return Fail(error.ToString());
    // A single map of width 0 means no map text was found, unlike the empty list above, which is a
    // load error.
    if (maps.size() == 1 && maps[0].width() == 0)
        return Fail("stage " + std::to_string(*stage) + " has no map text (" +
                    LumoMapData::ResourceName(*stage, 0, false, reward) + " or " +
                    LumoMapData::ResourceName(*stage, 0, true, reward) + ")");
    auto out = nlohmann::ordered_json::array();
    for (auto& map : maps) out.push_back(MapJson(map));
    std::cout << out.dump(2) << "\n";
    return 0;
}

int Check(const ToolArgs& args) {
    if (args.positional().size() != 2) return Fail("usage: map check [--resources DIR]");
    const auto problems = LumoMapCheck::CheckAll(Platform::Resources());
    for (const auto& line : problems) std::cout << line << "\n";
    return problems.empty() ? 0 : 1;
}

}  // namespace

int MapCommand(const ToolArgs& args) {
    const auto& words = args.positional();
    if (words.size() >= 2 && words[1] == "show") return Show(args);
    if (words.size() >= 2 && words[1] == "check") return Check(args);
    return Fail("usage: map show STAGE [--reward] | map check");
}

}  // namespace lumo::tool
