// lumo-tool level solve and level check-all: the solver and the built-in
// player on seeded games of a level, set up exactly as `lumo-tool play` sets
// up a game, so that a solution replays with `play --seed S --tap ...`.
#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GValueParse.h"
#include "data/LumoCSVManager.h"
#include "data/LumoMapID.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "platform/Png.h"
#include "profile/LumoProfileStore.h"
#include "profile/LumoStageProgress.h"
#include "stage/LumoConfig.h"
#include "stage/LumoMapCheck.h"
#include "stage/LumoSolver.h"
#include "stage/LumoStagePlay.h"
#include "tools/lumo-tool/Commands.h"
#include "worldmap/GameComponents.h"

namespace lumo::tool {
namespace {

using E_ITEM = LumoCSVItem::E_ITEM;

struct Level {
    int stage = 0;
    bool reward = false;
    std::string Name() const { return (reward ? "R" : "") + std::to_string(stage); }
    // Reward is compared first, so stage 12 sorts before R1. ParseStages' set and the problems map
    // in CheckAllLevels use this order, and they treat two levels as the same key when both fields
    // match.
    bool operator<(const Level& o) const { return std::tie(reward, stage) < std::tie(o.reward, o.stage); }
};

// What the runs share: read once on the main thread before any worker starts.
struct RunSettings {
    int seeds = 5;
    int budget = LumoSolverOptions{}.budget;
    bool boosters = false;
    // Solve and CheckAllLevels both replace this with the fresh profile's footstep count before
    // any job runs.
    int foot = LumoConfig::PLAYER_FOOT_COUNT;
};

// One seeded game of a level: its own maps, so that no worker shares any.
struct Job {
    // An index into the levels vector given to RunAll, not a stage number. Summarise picks a
    // level's jobs by it, so that vector must keep its order once jobs exist.
    size_t level = 0;
    std::uint64_t seed = 1;
    std::vector<LumoMapData> maps;
    LumoSolverOptions options;
    LumoSolverResult solved;
    bool botWon = false;
};

// Plays one job and writes the outcome into it. When the stage does not load, solved and botWon
// keep their defaults, and Summarise still counts the job as a run.
void RunJob(Job& job, const Level& level, const RunSettings& settings) {
    LumoStageModel::Setup setup;
    setup.stageID = level.stage;
    setup.reward = level.reward;
    setup.seed = job.seed;
    setup.footCount = settings.foot;
    LumoStageModel stage;
    if (!stage.Load(setup, job.maps)) return;
    // Drops the events that Load queued, so the solver and the built-in player start from a stage
    // with none pending.
    stage.events().clear();
    job.solved = LumoSolve(stage, job.options);
    job.botWon = LumoBotWins(stage);
}

// Runs every job on `jobs` threads; each takes the next job not yet taken.
void RunAll(std::vector<Job>& all, const std::vector<Level>& levels, const RunSettings& settings, int jobs) {
    // The atomic increment hands out each index once, and a worker writes only to the job it took.
    // The vector is never resized here, so the jobs themselves need no lock.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < all.size(); i = next++) RunJob(all[i], levels[all[i].level], settings);
    };
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread works too: 4 jobs start 3 threads, and 1 job starts
    // none. The joins below must finish before the caller reads any result.
    for (int i = 1; i < jobs; ++i) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
}

// The boosters the stage offers (its row of the stage-item table).
std::vector<E_ITEM> OfferedBoosters(const Level& level) {
    std::vector<E_ITEM> out;
    const auto& row = LumoCSVManager::Inst().stageItem().GetData(GetMapID(level.stage, level.reward));
    // The range test drops None and values outside the enum's items, and the find drops the second
    // entry when both columns name the same booster.
    for (E_ITEM k : {row.eItemFirst, row.eItemSecond})
        if (k > E_ITEM::None && k < E_ITEM::Total && std::find(out.begin(), out.end(), k) == out.end()) out.push_back(k);
    return out;
}

// The jobs of a level's seeds; false with `error` when its maps do not load.
bool AddJobs(size_t index, const Level& level, const RunSettings& settings, std::vector<Job>& jobs, std::string& error) {
    // Seeds run from 1 to settings.seeds, and the jobs are appended in that order. On failure,
    // jobs already appended stay in the vector, so callers must not use it after a false return.
    LumoSolverOptions options;
    options.budget = settings.budget;
    if (settings.boosters) options.boosters = OfferedBoosters(level);
    for (int s = 1; s <= settings.seeds; ++s) {
        LumoMapError mapError;
        Job job;
        job.level = index;
        job.seed = static_cast<std::uint64_t>(s);
        // Loaded again for each seed, so that each job owns its maps and can be moved to any
        // worker.
        job.maps = LumoMapData::LoadMap(level.stage, level.reward, &mapError);
        if (job.maps.empty()) {
            error = "cannot load stage " + level.Name() + ": " + mapError.ToString();
            return false;
        }
        // Two different failures: an empty list is a load error with its own message, while a
        // first map of width 0 means that the level has no map.
        if (job.maps[0].width() == 0) {
            error = LumoMapData::NoMapMessage(level.stage, level.reward);
            return false;
        }
        job.options = options;
        jobs.push_back(std::move(job));
    }
    return true;
}

// The profile a game of `play` starts with: a fresh one in memory.
struct FreshProfile {
    // As a member it is built before the constructor body registers the components and opens the
    // profile, and it is destroyed only after CloseProfile has run.
    HeadlessRunner runner{1};
    FreshProfile() {
        RegisterGameComponents();
        OpenMemoryProfile();
    }
    ~FreshProfile() { CloseProfile(); }
};

// An empty return means success, with the option's value or the fallback in out; a value is the
// exit code the caller must return. The fallback is passed by copy, so settings.budget can serve
// as both fallback and out.
std::optional<int> PositiveOption(const ToolArgs& args, const std::string& name, int fallback, int& out) {
    out = fallback;
    if (auto v = args.value(name)) {
        auto n = GValueParse::TryInteger<int>(*v);
        if (!n || *n < 1) return Fail(name + " needs a number of 1 or more");
        out = *n;
    }
    return std::nullopt;
}

// What the runs of one level came to.
struct LevelSummary {
    int won = 0;
    int bestScore = 0, medianScore = 0, medianMovesLeft = 0;
    int mostExpanded = 0;  // the most states a seed's search tried
    double plainWinRate = 0;
    std::vector<int> stars;
    // Points into the jobs vector given to Summarise, so it holds only while that vector lives and
    // is not resized. It is null for a level without jobs.
    const Job* first = nullptr;  // seed 1
};

// Takes the lower middle of an even count, so the result is a value that really occurred: 10, 20,
// 30, 40 gives index 1, which is 20. The vector is a copy, so the caller's order survives the
// sort.
int Median(std::vector<int> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[(v.size() - 1) / 2];
}

// Relies on the jobs still being in the order AddJobs made them, which RunAll keeps by writing in
// place: the first match is seed 1, and stars follow the seeds. A level that was not played gives
// zeros and a null first.
LevelSummary Summarise(const std::vector<Job>& jobs, size_t level) {
    LevelSummary s;
    std::vector<int> scores, moves;
    int botWins = 0, runs = 0;
    for (const Job& j : jobs) {
        if (j.level != level) continue;
        if (!s.first) s.first = &j;
        ++runs;
        s.won += j.solved.won ? 1 : 0;
        botWins += j.botWon ? 1 : 0;
        // Scores and moves left are taken from each run, won or not, so the best and median
        // figures can include games the solver did not win.
        s.bestScore = std::max(s.bestScore, j.solved.score);
        s.mostExpanded = std::max(s.mostExpanded, j.solved.expanded);
        scores.push_back(j.solved.score);
        moves.push_back(j.solved.movesLeft);
        s.stars.push_back(j.solved.stars);
    }
    s.medianScore = Median(scores);
    s.medianMovesLeft = Median(moves);
    s.plainWinRate = runs ? static_cast<double>(botWins) / runs : 0;
    return s;
}

// Holds cells only; a step's booster is left out here, and Solve lists it under "uses".
nlohmann::ordered_json TapsJson(const LumoSolverResult& r) {
    auto taps = nlohmann::ordered_json::array();
    for (const LumoSolverStep& s : r.steps) taps.push_back({s.cell.x, s.cell.y});
    return taps;
}

// One line, spaced as the other commands print theirs: {"a": [1, 2], "b": true}.
std::string OneLine(const nlohmann::ordered_json& j) {
    // An empty out marks the first element, which gets the opening bracket instead of a comma. If
    // it is still empty after the loop, the container had no elements. Keys go through dump() so
    // that they are quoted and escaped.
    std::string out;
    if (j.is_object()) {
        for (const auto& item : j.items())
            out += (out.empty() ? "{" : ", ") + nlohmann::ordered_json(item.key()).dump() + ": " + OneLine(item.value());
        return out.empty() ? "{}" : out + "}";
    }
    if (j.is_array()) {
        for (const auto& item : j) out += (out.empty() ? "[" : ", ") + OneLine(item);
        return out.empty() ? "[]" : out + "]";
    }
    return j.dump();
}

// Keeps three decimals: 2/3 becomes 667.17 before the cast, then 667, then 0.667. Adding 0.5 and
// truncating rounds correctly only for values of 0 or more, which win rates are.
double Rounded(double v) { return static_cast<double>(static_cast<long long>(v * 1000 + 0.5)) / 1000; }

// Returns 0 once the runs are done, even if no seed was won; callers must read "won" to learn the
// outcome.
int Solve(const ToolArgs& args) {
    const auto& words = args.positional();
    const char* usage = "usage: level solve STAGE [--reward] [--seeds K] [--budget N] [--boosters]";
    if (words.size() != 3) return Fail(usage);
    auto stage = GValueParse::TryInteger<int>(words[2]);
    if (!stage || *stage < 1) return Fail(std::string(usage) + "   (STAGE a number from 1)");
    RunSettings settings;
    if (auto f = PositiveOption(args, "--seeds", 5, settings.seeds)) return *f;
    if (auto f = PositiveOption(args, "--budget", settings.budget, settings.budget)) return *f;
    settings.boosters = args.flag("--boosters");
    const Level level{*stage, args.flag("--reward")};
    // Must be open before FootCount is asked, and it stays open until the function returns.
    FreshProfile profile;
    settings.foot = LumoStageProgress::FootCount();
    // A level the map check rejects is not solved: its problems are the answer.
    std::vector<Job> jobs;
    std::string error;
    if (!AddJobs(0, level, settings, jobs, error)) return Fail(error);
    // The jobs differ only in their seed, so checking the first one's maps covers them all.
    // AddJobs writes error only when it fails, so text found in it after this loop comes from the
    // map check.
    const auto problems = LumoMapCheck::CheckStage(jobs[0].maps);
    for (const auto& list : problems)
        for (const auto& p : list) error += (error.empty() ? "" : "; ") + std::to_string(p.line) + ": " + p.message;
    if (!error.empty()) return Fail("stage " + level.Name() + " cannot be played: " + error);
    RunAll(jobs, {level}, settings, 1);
    const LevelSummary s = Summarise(jobs, 0);
    nlohmann::ordered_json out;
    out["stage"] = level.stage;
    out["reward"] = level.reward;
    out["seeds"] = settings.seeds;
    out["won"] = s.won;
    out["bestScore"] = s.bestScore;
    out["medianScore"] = s.medianScore;
    out["medianMovesLeft"] = s.medianMovesLeft;
    out["stars"] = s.stars;
    // The first pointer cannot be null here: --seeds is at least 1, so level 0 has at least one
    // job.
    out["taps"] = TapsJson(s.first->solved);
    out["plainWinRate"] = Rounded(s.plainWinRate);
    if (settings.boosters) {
        // The boosters of the first seed's taps, as a replay holds them.
        auto uses = nlohmann::ordered_json::array();
        const auto& steps = s.first->solved.steps;
        // The number is the index of the tap the booster goes with, counted from 0: a booster used
        // with the third tap is listed as 2.
        for (size_t i = 0; i < steps.size(); ++i)
            if (steps[i].use != E_ITEM::None) uses.push_back({static_cast<int>(i), LumoBoosterName(steps[i].use)});
        out["uses"] = uses;
    }
    std::cout << OneLine(out) << "\n";
    return 0;
}

// ---------------------------------------------------------------- check-all

// The world of a level: a stage by the worlds' last stages, a reward stage by
// the world panel that shows it.
struct WorldOrder {
    std::map<int, int> rewardWorld;  // reward stage -> world
    std::map<int, int> rewardAfter;  // reward stage -> the stage before it on the map (0: none)

    static WorldOrder Read() {
        WorldOrder o;
        for (int w = 1; w <= LumoConfig::WORLD_GET_NUM; ++w) {
            // A panel that is missing or is not valid JSON is skipped. Reward stages shown on no
            // readable panel then get world 0 and sort last.
            auto text = Platform::Resources().Read("Prefabs_v2/Worldmap/World/WorldMap " + std::to_string(w));
            if (!text) continue;
            const auto json = nlohmann::json::parse(*text, nullptr, false);
            if (json.is_discarded()) continue;
            // Starts at the previous world's last stage, so a reward level listed before any
            // ordinary level of its panel still follows something. World 2 reads entry 0 of the
            // table, and world 1 starts from 0.
            int last = w > 1 ? LumoConfig::WORLD_MAX_STAGE[static_cast<size_t>(w - 2)] : 0;
            // Levels in the order the panel lists them: "Level-12", "Level-R-3".
            std::vector<std::string> names;
            // The lambda receives itself as an argument because it cannot name itself. It visits a
            // node before its children, in file order, and the "last" logic below depends on that
            // order.
            auto walk = [&](auto& self, const nlohmann::json& node) -> void {
                if (node.is_object()) {
                    if (auto n = node.find("name"); n != node.end() && n->is_string()) names.push_back(*n);
                    if (auto c = node.find("children"); c != node.end() && c->is_array())
                        for (const auto& child : *c) self(self, child);
                } else if (node.is_array()) {
                    for (const auto& child : node) self(self, child);
                }
            };
            walk(walk, json);
            for (const std::string& name : names) {
                // The longer prefix is tested first, since "Level-R-3" also starts with "Level-".
                // The numbers 8 and 6 further down are the lengths of the two prefixes.
                const bool reward = name.rfind("Level-R-", 0) == 0;
                if (!reward && name.rfind("Level-", 0) != 0) continue;
                auto n = GValueParse::TryInteger<int>(name.substr(reward ? 8 : 6));
                if (!n) continue;
                if (!reward) {
                    last = *n;
                } else if (!o.rewardWorld.count(*n)) {
                    // The first panel that shows a reward stage decides its world. With "Level-12"
                    // followed by "Level-R-3", rewardAfter[3] becomes 12.
                    o.rewardWorld[*n] = w;
                    o.rewardAfter[*n] = last;
                }
            }
        }
        return o;
    }

    int WorldOf(const Level& l) const {
        if (l.reward) {
            auto it = rewardWorld.find(l.stage);
            return it == rewardWorld.end() ? 0 : it->second;
        }
        // Takes the first world whose last stage is not below this one, which needs the table in
        // ascending order. A stage beyond the last entry gets world 0.
        for (size_t i = 0; i < LumoConfig::WORLD_MAX_STAGE.size(); ++i)
            if (l.stage <= LumoConfig::WORLD_MAX_STAGE[i]) return static_cast<int>(i) + 1;
        return 0;
    }

    // Level order along the world map: a reward stage right after the stage
    // before it; those the map does not show come last.
    std::tuple<int, int, int> Key(const Level& l) const {
        // The second element puts a reward stage between its neighbours: stage 12 is {12, 0, 0},
        // R3 after it is {12, 1, 3}, and stage 13 is {13, 0, 0}. INT_MAX sends unplaced reward
        // stages to the end.
        if (!l.reward) return {l.stage, 0, 0};
        auto it = rewardAfter.find(l.stage);
        return {it == rewardAfter.end() ? INT_MAX : it->second, 1, l.stage};
    }
};

// "1-10,175,R1,R2-R4" as levels; false with `error` for a word it cannot read.
bool ParseStages(const std::string& text, std::set<Level>& out, std::string& error) {
    size_t start = 0;
    while (start <= text.size()) {
        // Without a further comma this is the text's length, so start becomes length + 1 and the
        // loop ends after the last word. Empty words are skipped, so "1,,2" reads like "1,2".
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string given = text.substr(start, comma - start);
        std::string word = given;
        start = comma + 1;
        if (word.empty()) continue;
        const bool reward = word[0] == 'R' || word[0] == 'r';
        if (reward) word.erase(0, 1);
        const size_t dash = word.find('-');
        // A single number is a range from itself to itself. For "R2-R4" the first R is already
        // gone, leaving "2-R4"; the next line removes the second one, giving 2 and 4.
        std::string a = word.substr(0, dash), b = dash == std::string::npos ? a : word.substr(dash + 1);
        if (reward && !b.empty() && (b[0] == 'R' || b[0] == 'r')) b.erase(0, 1);
        auto lo = GValueParse::TryInteger<int>(a), hi = GValueParse::TryInteger<int>(b);
        // The tests run left to right, so the subtraction sees 1 <= lo <= hi and cannot overflow.
        // The widest range accepted from 1 is 1-100001.
        if (!lo || !hi || *lo < 1 || *hi < *lo || *hi - *lo > 100000) {
            error = "--stages: cannot read \"" + given + "\" (write a list such as 1-10,175,R1)";
            return false;
        }
        for (int n = *lo; n <= *hi; ++n) out.insert({n, reward});
    }
    return true;
}

// The piece kinds a level's maps use, by name.
std::vector<std::string> PiecesOf(std::vector<LumoMapData>& maps) {
    // The set drops repeats and orders the names by piece code. Empty and Block are left out of
    // the result.
    std::set<int> codes;
    for (LumoMapData& m : maps)
        for (int x = 0; x < m.width(); ++x)
            for (int y = 0; y < m.height(); ++y) codes.insert(static_cast<int>(m.cell(x, y)));
    std::vector<std::string> out;
    using Code = LumoMapData::E_BLOCK_TYPE;
    for (int c : codes)
        if (c != static_cast<int>(Code::Empty) && c != static_cast<int>(Code::Block))
            out.push_back(LumoMapData::TypeName(static_cast<Code>(c)));
    return out;
}

// The difficulty along the levels: a bar a level, as tall as the plain
// player's win rate, coloured by world; an unproven level has a red mark over
// its bar (and a red stub when the plain player never won).
std::vector<std::uint8_t> DrawChart(const std::vector<double>& rates, const std::vector<int>& worlds,
                                    const std::vector<bool>& proven, int& width, int& height) {
    // Indexed by world number. Entry 0 is the grey for a level whose world is unknown, and worlds
    // above 7 share the last colour.
    static constexpr std::array<std::array<std::uint8_t, 3>, 8> kWorld = {{{140, 140, 140},
                                                                          {76, 175, 80},
                                                                          {33, 150, 243},
                                                                          {255, 152, 0},
                                                                          {156, 39, 176},
                                                                          {0, 150, 136},
                                                                          {121, 85, 72},
                                                                          {63, 81, 181}}};
    const int n = std::max<int>(1, static_cast<int>(rates.size()));
    // The bars shrink as levels are added: 100 levels give bars of 12 pixels with gaps of 2, and
    // 300 give 4 with gaps of 1. From 601 levels on, the minimum of 2 holds and the image grows
    // wider instead. The floor of 1 on n avoids a division by zero.
    const int bar = std::clamp(1200 / n, 2, 40), gap = bar >= 6 ? 2 : 1;
    const int margin = 20, plot = 300, markRoom = 14;
    width = margin * 2 + n * (bar + gap);
    height = margin * 2 + plot + markRoom;
    std::vector<std::uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    // The right and bottom edges are exclusive, and the rectangle is clipped to the image, so
    // callers may pass coordinates outside it.
    auto fill = [&](int x0, int y0, int x1, int y1, std::array<std::uint8_t, 3> c) {
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
                std::uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
                p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
            }
    };
    // The y of the zero line, 20 + 14 + 300 = 334. Heights are subtracted from it because y grows
    // downwards, so the 100% line is at 34.
    const int base = margin + markRoom + plot;
    for (int q = 0; q <= 4; ++q) {
        const int y = base - plot * q / 4;
        fill(margin, y, width - margin, y + 1, q == 0 ? std::array<std::uint8_t, 3>{60, 60, 60} : std::array<std::uint8_t, 3>{220, 220, 220});
    }
    for (size_t i = 0; i < rates.size(); ++i) {
        const int x = margin + static_cast<int>(i) * (bar + gap) + gap / 2;
        // A rate of 0.4 gives a bar 120 pixels tall.
        const int h = static_cast<int>(rates[i] * plot + 0.5);
        fill(x, base - h, x + bar, base, kWorld[static_cast<size_t>(std::clamp(worlds[i], 0, 7))]);
        if (!proven[i]) {
            // The mark covers y 20 to 29, which leaves four free rows above the 100% line, so it
            // does not touch a full bar.
            fill(x, margin, x + bar, margin + markRoom - 4, {220, 30, 30});
            if (h == 0) fill(x, base - 3, x + bar, base, {220, 30, 30});
        }
    }
    return px;
}

// Sorts the levels, gathers the map problems, builds the jobs, runs them together and reports
// level by level. It returns 0 only when each listed level is proven and no map problem counts
// against the run.
int CheckAllLevels(const ToolArgs& args) {
    if (args.positional().size() != 2)
        return Fail("usage: level check-all [--seeds K] [--jobs J] [--json FILE] [--stages LIST] [--budget N] [--boosters]");
    RunSettings settings;
    if (auto f = PositiveOption(args, "--seeds", 5, settings.seeds)) return *f;
    if (auto f = PositiveOption(args, "--budget", settings.budget, settings.budget)) return *f;
    int jobs = 1;
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    if (auto f = PositiveOption(args, "--jobs", static_cast<int>(std::max(1u, std::thread::hardware_concurrency())), jobs)) return *f;
    settings.boosters = args.flag("--boosters");
    const auto jsonFile = args.value("--json");
    if (jsonFile && jsonFile->empty()) return Fail("--json needs a file");

    // Every level with a map, or those of the list that have one.
    std::vector<Level> levels;
    for (bool reward : {false, true})
        for (int n : LumoMapData::StagesWithMaps(reward)) levels.push_back({n, reward});
    if (auto list = args.value("--stages")) {
        std::set<Level> wanted;
        std::string error;
        if (!ParseStages(*list, wanted, error)) return Fail(error);
        std::vector<Level> chosen;
        for (const Level& l : levels)
            if (wanted.count(l)) chosen.push_back(l);
        if (chosen.empty()) return Fail("--stages " + *list + " names no level with a map; " + LumoMapData::StagesWithMapsText(false));
        levels = chosen;
    }
    const WorldOrder order = WorldOrder::Read();
    // Must come before the jobs are built, because they, pieces and playable refer to levels by
    // position.
    std::stable_sort(levels.begin(), levels.end(), [&](const Level& a, const Level& b) { return order.Key(a) < order.Key(b); });

    // The map check's lines, by the level they belong to; the others stand alone.
    std::map<Level, std::vector<std::string>> problems;
    std::vector<std::string> otherProblems;
    // The whole resource set is checked even with --stages. Lines for levels not chosen are stored
    // but not reported, while lines that fit no level still make the run fail.
    for (const std::string& line : LumoMapCheck::CheckAll(Platform::Resources())) {
        LumoMapCheck::S_Name name;
        const std::string resource = line.substr(0, line.find(':'));
        if (LumoMapCheck::ParseName(resource, name))
            problems[{name.nStageID, name.IsReward}].push_back(line);
        else
            otherProblems.push_back(line);
    }

    FreshProfile profile;
    settings.foot = LumoStageProgress::FootCount();
    std::vector<Job> all;
    std::vector<std::vector<std::string>> pieces(levels.size());
    std::vector<bool> playable(levels.size(), false);
    for (size_t i = 0; i < levels.size(); ++i) {
        std::string error;
        // Kept apart from all, so that a level that fails to load or is rejected adds no jobs to
        // the run.
        std::vector<Job> mine;
        if (!AddJobs(i, levels[i], settings, mine, error)) {
            // A load failure becomes a map problem of the level, so it is printed with it and
            // counted as broken.
            problems[levels[i]].push_back(error);
            continue;
        }
        pieces[i] = PiecesOf(mine[0].maps);
        // A level the map check rejects is not played.
        if (!problems[levels[i]].empty()) continue;
        playable[i] = true;
        for (Job& j : mine) all.push_back(std::move(j));
    }
    RunAll(all, levels, settings, jobs);

    nlohmann::ordered_json report;
    report["seeds"] = settings.seeds;
    report["budget"] = settings.budget;
    auto list = nlohmann::ordered_json::array();
    int proven = 0, broken = 0;
    double rateSum = 0;
    std::vector<double> rates;
    std::vector<int> worlds;
    std::vector<bool> provenFlags;
    for (size_t i = 0; i < levels.size(); ++i) {
        const Level& l = levels[i];
        const LevelSummary s = Summarise(all, i);
        const auto& mine = problems[l];
        // Proven means the solver won each seed: 4 of 5 is not enough.
        const bool ok = playable[i] && s.won == settings.seeds;
        proven += ok ? 1 : 0;
        broken += mine.empty() ? 0 : 1;
        // A level that was not played adds 0 but is still counted in the divisor, so it lowers the
        // mean.
        rateSum += s.plainWinRate;
        const int world = order.WorldOf(l);
        std::string names, stars;
        for (const std::string& p : pieces[i]) names += (names.empty() ? "" : ",") + p;
        for (int st : s.stars) stars += (stars.empty() ? "" : " ") + std::to_string(st);
        char rate[16];
        std::snprintf(rate, sizeof rate, "%.2f", s.plainWinRate);
        std::cout << l.Name() << "  world " << world << "  " << (ok ? "proven" : "NOT PROVEN") << " " << s.won << "/"
                  << settings.seeds << "  plain " << rate << "  stars [" << stars << "]  pieces " << names
                  << (mine.empty() ? "" : "  map problems: " + std::to_string(mine.size())) << "\n";
        for (const std::string& line : mine) std::cout << "    " << line << "\n";
        nlohmann::ordered_json j;
        j["stage"] = l.Name();
        j["number"] = l.stage;
        j["reward"] = l.reward;
        j["world"] = world;
        j["pieces"] = pieces[i];
        j["won"] = s.won;
        j["proven"] = ok;
        j["plainWinRate"] = Rounded(s.plainWinRate);
        j["stars"] = s.stars;
        j["bestScore"] = s.bestScore;
        j["medianScore"] = s.medianScore;
        j["medianMovesLeft"] = s.medianMovesLeft;
        j["mostExpanded"] = s.mostExpanded;
        j["mapProblems"] = mine;
        list.push_back(j);
        // These three vectors get one entry per level in the same order, because DrawChart reads
        // them by a shared index.
        rates.push_back(s.plainWinRate);
        worlds.push_back(world);
        provenFlags.push_back(ok);
    }
    for (const std::string& line : otherProblems) std::cout << "map problem: " << line << "\n";
    const int levelCount = static_cast<int>(levels.size());
    char mean[16];
    std::snprintf(mean, sizeof mean, "%.2f", levelCount ? rateSum / levelCount : 0.0);
    std::cout << "levels " << levelCount << ", proven " << proven << ", not proven " << (levelCount - proven)
              << ", with map problems " << broken + static_cast<int>(otherProblems.size()) << ", mean plain win rate "
              << mean << " (the built-in player, " << settings.seeds << (settings.seeds == 1 ? " seed" : " seeds") << ", budget "
              << settings.budget << ")\n";
    report["levels"] = list;
    report["otherMapProblems"] = otherProblems;
    report["proven"] = proven;
    report["meanPlainWinRate"] = Rounded(levelCount ? rateSum / levelCount : 0.0);
    // A lone map problem fails the run even when every level is proven.
    const bool pass = proven == levelCount && broken == 0 && otherProblems.empty();
    report["pass"] = pass;
    // The report is written before the chart, so a chart that fails leaves the JSON in place. The
    // chart takes the same path with its extension replaced: out/report.json gives out/report.png.
    if (jsonFile) {
        std::string error;
        if (!WriteFileAtomically(*jsonFile, report.dump(2) + "\n", error)) return Fail(error);
        int w = 0, h = 0;
        const auto px = DrawChart(rates, worlds, provenFlags, w, h);
        std::filesystem::path png = *jsonFile;
        png.replace_extension(".png");
        if (!WritePng(png, px, w, h, error)) return Fail(error);
    }
    return pass ? 0 : 1;
}

}  // namespace

// The first positional word is the command itself, so the subcommand is the second. Each handler
// checks its own word count.
int LevelCommand(const ToolArgs& args) {
    const auto& words = args.positional();
    if (words.size() >= 2 && words[1] == "solve") return Solve(args);
    if (words.size() >= 2 && words[1] == "check-all") return CheckAllLevels(args);
    return Fail("usage: level solve STAGE [--reward] [--seeds K] [--budget N] [--boosters] | level check-all [--seeds K] [--jobs J] [--json FILE] [--stages LIST]");
}

}  // namespace lumo::tool
