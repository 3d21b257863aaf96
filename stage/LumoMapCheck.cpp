#include "stage/LumoMapCheck.h"

#include <algorithm>
#include <set>

#include "core/GValueParse.h"
#include "platform/TextResources.h"

namespace lumo {
namespace {

using E = LumoMapData::E_BLOCK_TYPE;

bool IsGoal(E code) {
    switch (code) {
        case E::Princess: case E::CheckPoint: case E::Rescuer: case E::MBoss1: case E::MBoss2: case E::Boss:
        case E::King: case E::Merchant: case E::CampFire:
            return true;
        default:
            return false;
    }
}

bool IsBossCode(E code) { return code >= E::MBoss1 && code <= E::BossField; }
bool IsMidBossCode(E code) { return code == E::MBoss1 || code == E::MBoss2 || code == E::MBossField; }

std::string CellText(int x, int y) {
    std::string text(1, '(');
    text += std::to_string(x);
    text += ", ";
    text += std::to_string(y);
    text += ')';
    return text;
}

// Point sets of one kind must be numbered 0..n-1 and at least one must have a
// point the boss can take (a normal block or a boss cell), or the placement
// would draw for ever.
void CheckPointSets(LumoMapData& map, const std::string& prefix, const std::string& kind, int line,
                    std::vector<LumoMapProblem>& problems) {
    std::vector<int> numbers;
    for (const auto& [key, points] : map.Boss_In_Point) {
        if (key.rfind(prefix, 0) != 0) continue;
        auto n = GValueParse::TryInteger<int>(key.substr(prefix.size()));
        if (n) numbers.push_back(*n);
    }
    std::sort(numbers.begin(), numbers.end());
    if (numbers.empty()) {
        problems.push_back({line, "the map has " + kind + " cells but no " + prefix + " point sets"});
        return;
    }
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i] != static_cast<int>(i)) {
            problems.push_back({line, prefix + " sets must be numbered 0 to " + std::to_string(numbers.size() - 1) +
                                          "; " + prefix + std::to_string(i) + " is missing"});
            return;
        }
    }
    bool usable = false;
    for (int n : numbers) {
        for (const LumoPoint& p : map.Boss_In_Point[prefix + std::to_string(n)]) {
            if (p.x >= map.width() || p.y >= map.height()) {
                problems.push_back({line, prefix + std::to_string(n) + " point " + CellText(p.x, p.y) +
                                              " lies outside the board"});
                return;
            }
            E code = map.cell(p.x, p.y);
            if (code == E::Block || IsBossCode(code)) usable = true;
        }
    }
    if (!usable)
        problems.push_back({line, "no " + prefix + " set has a point on a block or " + kind + " cell"});
}

}  // namespace

std::vector<LumoMapProblem> LumoMapCheck::CheckPlayable(LumoMapData& map) {
    std::vector<LumoMapProblem> problems;
    const int size = map.width();
    if (size < 6 || size > 10) {
        problems.push_back({1, "board size " + std::to_string(size) + " is outside 6..10"});
        if (size <= 0) return problems;
    }
    const auto& rows = map.rowLines();
    auto lineOfRow = [&](int y) { return y < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(y)] : 1; };
    const int firstRowLine = lineOfRow(0);
    if (static_cast<int>(rows.size()) < size)
        problems.push_back({rows.empty() ? 1 : rows.back(), "only " + std::to_string(rows.size()) +
                                                                " grid rows for a board of size " + std::to_string(size)});

    int knights = 0, goals = 0;
    bool midBoss = false, boss = false;
    int midBossLine = 0, bossLine = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            E code = map.cell(x, y);
            if (code == E::Knight && ++knights == 2)
                problems.push_back({lineOfRow(y), "second knight at " + CellText(x, y) + "; a map has exactly one"});
            if (IsGoal(code) && ++goals == 2)
                problems.push_back({lineOfRow(y), "second goal (" + std::string(LumoMapData::TypeName(code)) +
                                                      ") at " + CellText(x, y) + "; a map has exactly one"});
            if (IsBossCode(code)) {
                bool mid = IsMidBossCode(code);
                (mid ? midBoss : boss) = true;
                int& at = mid ? midBossLine : bossLine;
                if (at == 0) at = lineOfRow(y);
            }
        }
    }
    if (knights == 0) problems.push_back({firstRowLine, "no knight (code 2)"});
    if (goals == 0) problems.push_back({firstRowLine, "no goal (princess, checkpoint, rescuer, king, merchant, "
                                                      "campfire or boss)"});
    if (map.m_listUseBlock.empty()) problems.push_back({1, "no colour is set in CheckBlock"});
    if (map.limitMove() < 1) problems.push_back({1, "LMT must allow at least one move"});
    if (map.maxScore() < 1) problems.push_back({1, "MaxScore must be at least 1"});
    if (midBoss) CheckPointSets(map, "MBossPoint", "mid-boss", midBossLine, problems);
    if (boss) CheckPointSets(map, "BossPoint", "boss", bossLine, problems);
    return problems;
}

bool LumoMapCheck::ParseName(const std::string& resource, S_Name& name) {
    const std::string prefix = "Maps/";
    if (resource.rfind(prefix, 0) != 0) return false;
    std::string rest = resource.substr(prefix.size());
    name = S_Name{};
    if (!rest.empty() && rest[0] == 'R') {
        name.IsReward = true;
        rest.erase(0, 1);
    }
    auto isDigits = [](const std::string& s) {
        return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    std::string stage = rest, index;
    if (auto dash = rest.find('-'); dash != std::string::npos) {
        stage = rest.substr(0, dash);
        index = rest.substr(dash + 1);
        if (!isDigits(index)) return false;
        name.IsLinked = true;
    }
    if (!isDigits(stage)) return false;
    auto id = GValueParse::TryInteger<int>(stage);
    if (!id || *id < 1) return false;
    name.nStageID = *id;
    if (name.IsLinked) {
        auto n = GValueParse::TryInteger<int>(index);
        if (!n || *n < 1) return false;
        name.nIndex = *n;
    }
    return true;
}

std::vector<std::string> LumoMapCheck::CheckAll(const TextResources& resources) {
    std::vector<std::string> out;
    const std::vector<std::string> names = resources.List("Maps");
    const std::set<std::string> present(names.begin(), names.end());
    auto report = [&](const std::string& resource, int line, const std::string& message) {
        out.push_back(resource + ":" + std::to_string(line) + ": " + message);
    };

    for (const std::string& resource : names) {
        S_Name name;
        if (!ParseName(resource, name)) {
            report(resource, 1, "not a map name (expected N, N-K or RN, RN-K)");
            continue;
        }
        if (name.IsLinked) {
            const std::string single = LumoMapData::ResourceName(name.nStageID, 0, false, name.IsReward);
            if (present.count(single)) {
                report(resource, 1, "never played: " + single + " exists and takes precedence");
                continue;
            }
            bool gap = false;
            for (int k = 1; k < name.nIndex && !gap; ++k) {
                const std::string before = LumoMapData::ResourceName(name.nStageID, k - 1, true, name.IsReward);
                if (!present.count(before)) {
                    report(resource, 1, "never played: " + before + " is missing");
                    gap = true;
                }
            }
            if (gap) continue;
        }
        auto text = resources.Read(resource);
        if (!text) {
            const std::string why = resources.Unreadable(resource);
            report(resource, 1, why.empty() ? "cannot be read" : "cannot be read: " + why);
            continue;
        }
        LumoMapData map;
        LumoMapError error;
        if (!map.Load(*text, true, &error, resource)) {
            out.push_back(error.ToString());
            continue;
        }
        if (map.width() == 0) {
            report(resource, 1, "no Size line");
            continue;
        }
        for (const auto& problem : CheckPlayable(map)) report(resource, problem.line, problem.message);
    }
    return out;
}

}  // namespace lumo
