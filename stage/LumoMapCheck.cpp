/*
 * Finds faults in map texts that would spoil a stage or put a star out of reach, and returns them
 * as printable lines. CheckAll drives the work: it parses each name, sets aside texts that are
 * never played, loads the others and groups them by stage. CheckStage then takes one score limit
 * for the whole chain from MostScore and runs the playability and star checks on each map. A stage
 * with a text that failed to load gets CheckPlayable alone. Problems are collected rather than
 * thrown, so one bad map does not hide those of the next.
 */
#include "stage/LumoMapCheck.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/GValueParse.h"
#include "platform/TextResources.h"
#include "stage/LumoConfig.h"

namespace lumo {
namespace {

using E = LumoMapData::E_BLOCK_TYPE;
// The colour blocks a map may use (Block-1 .. Block-10).
constexpr int kColours = 10;

// MBossField and BossField pass IsBossCode but are not goals, so field cells do not add to the
// goal count that CheckPlayable limits to one.
bool IsGoal(E code) {
    switch (code) {
        case E::Princess: case E::CheckPoint: case E::Rescuer: case E::MBoss1: case E::MBoss2: case E::Boss:
        case E::King: case E::Merchant: case E::CampFire:
            return true;
        default:
            return false;
    }
}

// A range test, so it depends on the enum keeping the boss codes together from MBoss1 to
// BossField.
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
        // The prefix has to stand at the start of the key, so BossPoint does not pick up
        // MBossPoint0.
        if (key.rfind(prefix, 0) != 0) continue;
        auto n = GValueParse::TryInteger<int>(key.substr(prefix.size()));
        if (n) numbers.push_back(*n);
    }
    std::sort(numbers.begin(), numbers.end());
    if (numbers.empty()) {
        problems.push_back({line, "the map has " + kind + " cells but no " + prefix + " point sets"});
        return;
    }
    // After sorting, entry i must equal i. Sets 0 and 2 fail at i = 1, and number 1 is reported as
    // missing.
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i] != static_cast<int>(i)) {
            problems.push_back({line, prefix + " sets must be numbered 0 to " + std::to_string(numbers.size() - 1) +
                                          "; " + prefix + std::to_string(i) + " is missing"});
            return;
        }
    }
    // One usable point in any set is enough. A point beyond the right or bottom edge is reported
    // before its cell is read, and that ends the check.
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

// A star is earned when the score, in whole percent of MaxScore, is above its
// threshold: thresholds must rise (else stars come two at a time or the
// lower ones are skipped) and each must lie below the most the stage scores.
void CheckStars(LumoMapData& map, long long most, std::vector<LumoMapProblem>& problems) {
    std::array<int, 3> t{};
    // A null entry counts as a threshold of 0.
    for (size_t i = 0; i < t.size(); ++i) t[i] = map.score()[i] ? map.score()[i]->value() : 0;
    // Equal neighbours fail as well: 30, 60, 60 is reported at the third value. The first break in
    // the order is enough for one message.
    for (size_t i = 1; i < t.size(); ++i) {
        if (t[i] <= t[i - 1]) {
            problems.push_back({1, "star thresholds must rise: " + std::to_string(t[i]) + " follows " +
                                       std::to_string(t[i - 1])});
            break;
        }
    }
    const int maxScore = std::max(1, map.maxScore());
    // Whole percent, rounded down; maxScore is held at 1 or more so that the division cannot be by
    // zero. With most at 2500 and MaxScore at 1000, best is 250. A threshold of 250 is reported,
    // since a score has to lie above it, while 249 passes.
    const long long best = most * 100 / maxScore;
    for (int threshold : t) {
        if (threshold >= best) {
            problems.push_back({1, "no score passes star threshold " + std::to_string(threshold) +
                                       ": with its own moves the stage scores at most " + std::to_string(most) +
                                       ", " + std::to_string(best) + "% of MaxScore " + std::to_string(maxScore)});
            break;
        }
    }
}

}  // namespace

// Treats the board as square, with the width as its size in both directions. A size outside the
// range is noted and the check goes on, so that one run reports as much as it can; only a size of
// 0 or less ends it, as there are no cells to look at.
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
            // Comparing with exactly 2 reports the second knight and stays silent on a third. The
            // && keeps other cells from raising the count. Goals are counted in the same way.
            if (code == E::Knight && ++knights == 2)
                problems.push_back({lineOfRow(y), "second knight at " + CellText(x, y) + "; a map has exactly one"});
            if (IsGoal(code) && ++goals == 2)
                problems.push_back({lineOfRow(y), "second goal (" + std::string(LumoMapData::TypeName(code)) +
                                                      ") at " + CellText(x, y) + "; a map has exactly one"});
            if (IsBossCode(code)) {
                bool mid = IsMidBossCode(code);
                (mid ? midBoss : boss) = true;
                // Zero stands for not seen yet, so each boss kind keeps the line of its first row,
                // which the point set messages then use.
                int& at = mid ? midBossLine : bossLine;
                if (at == 0) at = lineOfRow(y);
            }
        }
    }
    if (knights == 0) problems.push_back({firstRowLine, "no knight (code 2)"});
    if (goals == 0) problems.push_back({firstRowLine, "no goal (princess, checkpoint, rescuer, king, merchant, "
                                                      "campfire or boss)"});
    if (map.m_listUseBlock.empty()) problems.push_back({1, "no colour is set in CheckBlock"});
    // Colours count from 0 in this list: 9 is the last one allowed, and 10 is reported as colour
    // 11.
    for (int colour : map.m_listUseBlock)
        if (colour >= kColours) {
            problems.push_back({1, "CheckBlock sets colour " + std::to_string(colour + 1) + "; there are " +
                                       std::to_string(kColours) + " colours"});
            break;
        }
    if (map.limitMove() < 1) problems.push_back({1, "LMT must allow at least one move"});
    if (map.maxScore() < 1) problems.push_back({1, "MaxScore must be at least 1"});
    if (midBoss) CheckPointSets(map, "MBossPoint", "mid-boss", midBossLine, problems);
    if (boss) CheckPointSets(map, "BossPoint", "boss", bossLine, problems);
    return problems;
}

// Splits a resource name into its parts: Maps/R12-3 gives a reward stage 12, linked, with index 3.
// The result is valid only when true is returned, because name may already be partly filled when a
// later part fails.
bool LumoMapCheck::ParseName(const std::string& resource, S_Name& name) {
    const std::string prefix = "Maps/";
    if (resource.rfind(prefix, 0) != 0) return false;
    std::string rest = resource.substr(prefix.size());
    name = S_Name{};
    if (!rest.empty() && rest[0] == 'R') {
        name.IsReward = true;
        rest.erase(0, 1);
    }
    // Tested ahead of the number parsing so that empty parts and signs are refused: 12- leaves an
    // empty index and 12--3 leaves -3, and both fail.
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

// An upper limit, not an expected score. One map with 20 moves on an 8 by 8 board and no extras
// gives 20 * 64 * 50 = 64000, then 300 for the goal and 20 * 1000 for unused moves, 84300 in all.
// Moves count both as played and as left over, which keeps the limit on the high side. Negative
// move limits count as 0, and the products are worked out in long long.
long long LumoMapCheck::MostScore(std::vector<LumoMapData>& maps) {
    using C = LumoConfig;
    // The most one cleared piece scores during play.
    const long long piece = std::max({*std::max_element(C::SCORE_BLOCK.begin(), C::SCORE_BLOCK.end()),
                                      C::SCORE_COIN, C::SCORE_LOG});
    long long most = 0;
    for (LumoMapData& map : maps) {
        // A move clears one group, at most every cell of the board.
        most += static_cast<long long>(std::max(0, map.limitMove())) * map.width() * map.height() * piece;
        // Keys, monsters and breakable obstacles are never refilled: each scores once.
        for (int y = 0; y < map.height(); ++y) {
            for (int x = 0; x < map.width(); ++x) {
                const E code = map.cell(x, y);
                if (code == E::Key || code == E::TorchLight) most += C::SCORE_KEY;
                if (code >= E::Monster1 && code <= E::Monster10) most += C::SCORE_MONSTER_KILL;
                if (code >= E::Obstacle_Break_1 && code <= E::Obstacle_Break_10)
                    most += C::SCORE_OBSTACLE[static_cast<size_t>(static_cast<int>(code) -
                                                                  static_cast<int>(E::Obstacle_Break_1))];
            }
        }
        most += C::SCORE_NEXT_STAGE;  // its goal
    }
    // A won stage turns each move left on its last map into one bonus piece.
    if (!maps.empty())
        most += static_cast<long long>(std::max(0, maps.back().limitMove())) *
                static_cast<long long>(static_cast<float>(piece) * C::SCORE_RATE_SUCCESS);
    return most;
}

// Takes the maps of one stage in playing order, since the stars of each are judged by the score of
// the whole chain and the last map's moves earn the bonus. Entry i of the result belongs to map i.
// A map without a width has no star check.
std::vector<std::vector<LumoMapProblem>> LumoMapCheck::CheckStage(std::vector<LumoMapData>& maps) {
    std::vector<std::vector<LumoMapProblem>> out;
    const long long most = MostScore(maps);
    for (LumoMapData& map : maps) {
        out.push_back(CheckPlayable(map));
        if (map.width() > 0) CheckStars(map, most, out.back());
    }
    return out;
}

// Works in two passes: the first sorts and loads the texts, the second checks them stage by stage.
// Star checks need all maps of a stage at once, so they cannot run while the names are still being
// read.
std::vector<std::string> LumoMapCheck::CheckAll(const TextResources& resources) {
    const std::vector<std::string> names = resources.List("Maps");
    const std::set<std::string> present(names.begin(), names.end());
    // Problems by text, printed in the order of the names.
    std::vector<std::vector<std::string>> found(names.size());
    auto report = [&](size_t at, int line, const std::string& message) {
        found[at].push_back(LumoMapError{names[at], line, message}.ToString());
    };
    // The played texts of each stage (reward flag, number) by their place in
    // the chain; a stage with a text that does not load is checked text by
    // text, since the whole stage's score is not known.
    struct Text {
        size_t at;
        LumoMapData map;
    };
    std::map<std::pair<bool, int>, std::map<int, Text>> stages;
    std::set<std::pair<bool, int>> broken;

    for (size_t at = 0; at < names.size(); ++at) {
        const std::string& resource = names[at];
        S_Name name;
        if (!ParseName(resource, name)) {
            report(at, 1, "not a map name (expected N, N-K or RN, RN-K)");
            continue;
        }
        const std::pair<bool, int> stage{name.IsReward, name.nStageID};
        if (name.IsLinked) {
            const std::string single = LumoMapData::ResourceName(name.nStageID, 0, false, name.IsReward);
            // Skipped texts are neither loaded nor marked as broken, so they do not affect the
            // checks of the text that is played.
            if (present.count(single)) {
                report(at, 1, "never played: " + single + " exists and takes precedence");
                continue;
            }
            bool gap = false;
            // A chain is played from its start, so a hole cuts off everything behind it. With 12-2
            // missing, 12-3 is reported at k = 2. ResourceName is given k - 1 for the k-th text.
            for (int k = 1; k < name.nIndex && !gap; ++k) {
                const std::string before = LumoMapData::ResourceName(name.nStageID, k - 1, true, name.IsReward);
                if (!present.count(before)) {
                    report(at, 1, "never played: " + before + " is missing");
                    gap = true;
                }
            }
            if (gap) continue;
        }
        auto text = resources.Read(resource);
        if (!text) {
            const std::string why = resources.Unreadable(resource);
            report(at, 1, why.empty() ? "cannot be read" : "cannot be read: " + why);
            broken.insert(stage);
            continue;
        }
        LumoMapData map;
        LumoMapError error;
        if (!map.Load(*text, true, &error, resource)) {
            found[at].push_back(error.ToString());
            broken.insert(stage);
            continue;
        }
        if (map.width() == 0) {
            report(at, 1, "no Size line");
            broken.insert(stage);
            continue;
        }
        // The inner map sorts by number, so a chain comes out in playing order even though 12-10
        // stands before 12-2 when names are sorted as text.
        stages[stage].emplace(name.nIndex, Text{at, std::move(map)});
    }

    for (auto& [stage, texts] : stages) {
        // The score limit would lack the part of the text that failed, and thresholds that can be
        // reached might be reported, so stars are left out here.
        if (broken.count(stage)) {
            for (auto& [index, text] : texts)
                for (const auto& problem : CheckPlayable(text.map)) report(text.at, problem.line, problem.message);
            continue;
        }
        std::vector<LumoMapData> maps;
        std::vector<size_t> at;
        for (auto& [index, text] : texts) {
            // The map is moved out of its entry, so its place in names is kept alongside for the
            // reports.
            maps.push_back(std::move(text.map));
            at.push_back(text.at);
        }
        const auto problems = CheckStage(maps);
        for (size_t i = 0; i < problems.size(); ++i)
            for (const auto& problem : problems[i]) report(at[i], problem.line, problem.message);
    }

    std::vector<std::string> out;
    for (auto& lines : found) out.insert(out.end(), lines.begin(), lines.end());
    return out;
}

}  // namespace lumo
