// lumo-tool play and replay: a stage played at full speed with given taps
// and, optionally, the built-in player; on the stage's rules alone, or with
// --engine through the whole scene headless. Both print the same JSON.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "core/GValueParse.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "data/LumoCSVManager.h"
#include "profile/LumoProfileStore.h"
#include "profile/LumoUserManager.h"
#include "profile/LumoStageProgress.h"
#include "quests/LumoMissionManager.h"
#include "quests/LumoQuestManager.h"
#include "worldmap/GameComponents.h"
#include "stage/LumoMapCheck.h"
#include "stage/LumoStageManager.h"
#include "stage/LumoStagePlay.h"
#include "tools/lumo-tool/Commands.h"

namespace lumo::tool {
namespace {

using E_ITEM = LumoCSVItem::E_ITEM;

struct PlayRequest {
    int stage = 0;
    bool reward = false;
    std::uint64_t seed = 1;
    std::optional<int> foot;
    // The player's steps in order: a tap on a cell, or a booster chosen and
    // then aimed at a cell.
    struct Step {
        LumoCSVItem::E_ITEM use = LumoCSVItem::E_ITEM::None;
        LumoPoint cell;
    };
    std::vector<Step> steps;
    std::optional<int> items;  // the player's count of each booster
    bool bot = false;
    int maxTurns = 500;
    std::optional<std::string> dataDir;
    bool engine = false;
    bool stats = false;
    std::optional<std::string> record;
    std::optional<std::string> events;  // the event stream, one JSON line each
};

std::optional<std::pair<int, int>> ParsePair(const std::string& text) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    auto a = GValueParse::TryInteger<int>(text.substr(0, comma));
    auto b = GValueParse::TryInteger<int>(text.substr(comma + 1));
    if (!a || !b) return std::nullopt;
    return std::pair{*a, *b};
}

// The stage's maps, refused with the map check's lines when it rejects them.
std::optional<std::vector<LumoMapData>> LoadPlayable(int stage, bool reward, std::string& error) {
    LumoMapError mapError;
    std::vector<LumoMapData> maps = LumoMapData::LoadMap(stage, reward, &mapError);
    if (maps.empty()) {
        error = "cannot load stage " + std::to_string(stage) + ": " + mapError.ToString();
        return std::nullopt;
    }
    if (maps[0].width() == 0) {
        error = LumoMapData::NoMapMessage(stage, reward);
        return std::nullopt;
    }
    // A stage the map check rejects is not played: its problems are the answer.
    const auto problems = LumoMapCheck::CheckStage(maps);
    std::string refusal;
    const bool linked = LumoMapData::_LoadMap(stage, 0, false, reward).empty();  // as LoadMap chose
    for (size_t i = 0; i < problems.size(); ++i)
        for (const auto& problem : problems[i])
            refusal += (refusal.empty() ? "" : "\n") +
                       LumoMapError{LumoMapData::ResourceName(stage, static_cast<int>(i), linked, reward), problem.line,
                                    problem.message}
                           .ToString();
    if (!refusal.empty()) {
        error = "stage " + std::to_string(stage) + " cannot be played:\n" + refusal;
        return std::nullopt;
    }
    return maps;
}

// Whether a replay can be written to `file`, tried before the game so that no
// game is played (and no heart taken) for a recording that cannot be kept. It
// checks what WriteFileAtomically checks, then makes and removes a file
// beside it; `error` is worded as WriteFileAtomically words it.
bool CanRecordTo(const std::filesystem::path& file, std::string& error) {
    const std::string why = NotARegularFile(file);
    if (!why.empty() && why != "does not exist") {
        error = "cannot write " + file.string() + ": it " + why;
        return false;
    }
    std::filesystem::path probe = file;
    probe += ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

double g_slowestFrameMs = 0;

// Digits with an optional sign: a number, even one too large for a stage.
bool LooksLikeANumber(const std::string& text) {
    const size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    return text.size() > start && std::all_of(text.begin() + static_cast<long>(start), text.end(),
                                              [](char c) { return c >= '0' && c <= '9'; });
}

// The scene path: the stage controller runs headless; taps land where a
// finger would touch the centre of the cell.
struct EnginePlay {
    HeadlessRunner& runner;
    LumoStageManager& stage;

    void Step() {
        const auto t = std::chrono::steady_clock::now();
        runner.Step();
        g_slowestFrameMs = std::max(g_slowestFrameMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count());
    }
    // Runs until the cycle waits for the player or the stage has ended (at
    // most ten minutes of play).
    void RunToWait() {
        Step();
        for (int i = 0; i < 60 * 600 && !stage.WaitsForPlayer(); ++i) Step();
    }
    void Tap(LumoPoint c) {
        LumoBlockManager* board = stage.blockManager();
        if (!board || !board->IsOnBoard(c.x, c.y)) return;
        const Vec3 world = board->gameObject()->TransformPoint(board->GetSel2Pos(c.x, c.y));
        runner.Tap(Vec2{world.x, world.y});
    }
};

int Play(const PlayRequest& r) {
    std::string error;
    auto maps = LoadPlayable(r.stage, r.reward, error);
    if (!maps) return Fail(error);
    if (r.record && !CanRecordTo(*r.record, error)) return Fail("cannot record the game: " + error);

    RegisterGameComponents();  // the stage's and the HUD's components
    HeadlessRunner runner(r.seed);
    std::filesystem::path storeFile;
    if (r.dataDir) {
        // A real profile lives in real time: its heart clock must not jump to
        // the runner's fixed date.
        const SystemClock now;
        runner.clock().Set(now.UtcNow());
        runner.clock().SetLocalOffset(now.LocalOffset());
        const LumoProfileOpen profile = OpenProfileQuietly(*r.dataDir);
        storeFile = profile.file;
        // A stage played on a profile that cannot be kept would be lost.
        if (!profile.fromFile) return Fail("cannot keep the progress in " + profile.file.string() + ": " + profile.problem);
        if (!profile.problem.empty()) std::cerr << "lumo-tool: " << profile.problem << "\n";
    } else {
        OpenMemoryProfile();  // a fresh first-run profile; nothing is saved
    }
    // The boosters for the run: the profile's own with --data-dir.
    if (r.items)
        for (int k = 1; k < static_cast<int>(E_ITEM::Total); ++k) LumoUserManager::Inst().UpdateItem(k, *r.items, false);
    // The profile's footstep count unless the command names one.
    const int foot = r.foot ? *r.foot : LumoStageProgress::FootCount();
    LumoReplay replay;
    replay.stage = r.stage;
    replay.reward = r.reward;
    replay.seed = r.seed;
    replay.foot = foot;

    // Quests advance as in the game (kept with --data-dir); the map's missions count.
    LumoQuestManager& quests = LumoQuestManager::Inst();
    LumoMissionManager& missions = LumoMissionManager::Inst();
    const int mapID = LumoUserManager::GetMapID(r.stage, r.reward);
    quests.ClearStageProgress();
    missions.mapID(mapID);
    const auto report = [&](const LumoStageEvent& e) {
        if (e.kind != LumoStageEventKind::Report) return;
        quests.Update(static_cast<LumoCSVQuest::E_TYPE>(e.value), 1, e.value2);
        missions.Update(static_cast<LumoCSVQuest::E_TYPE>(e.value), 1, e.value3);
    };

    const auto started = std::chrono::steady_clock::now();
    int turns = 0;
    std::string eventLines;
    std::string json;
    double simulated = 0;
    long long frames = 0;
    bool won = false;
    if (r.engine) {
        auto& links = LumoStageManager::links;
        links.UpdateQuest = [&](LumoCSVQuest::E_TYPE k, int n, int t) { quests.Update(k, n, t); };
        links.UpdateMission = [&](LumoCSVQuest::E_TYPE k, int n, int t) { missions.Update(k, n, t); };
        LumoStageManager& stage = LumoStageManager::Inst();
        LumoStageManager::LoadOptions options;
        options.seed = r.seed;
        options.footCount = foot;
        stage.Load(r.stage, r.reward, std::move(*maps), options);
        EnginePlay play{runner, stage};
        play.RunToWait();
        auto apply = [&](LumoPoint cell) {
            if (stage.isFinished() || !stage.blockManager()) return;
            replay.taps.push_back(cell);
            play.Tap(cell);
            ++turns;
            play.RunToWait();
        };
        for (const PlayRequest::Step& step : r.steps) {
            if (stage.isFinished()) break;
            // A tap off the board would be no turn at all.
            if (const std::string off = LumoOffBoard(stage.model().board(), step.cell); !off.empty()) return Fail(off);
            if (step.use != E_ITEM::None) {
                // As the item bar: the booster is taken when it is chosen.
                if (!LumoStageProgress::TakeBooster(static_cast<int>(step.use)))
                    return Fail(std::string("no ") + LumoBoosterName(step.use) + " booster left to use");
                if (!stage.ChooseBooster(step.use)) {
                    LumoStageProgress::GiveBoosterBack(static_cast<int>(step.use));
                    return Fail(std::string("cannot use the ") + LumoBoosterName(step.use) + " now: the stage is in " +
                                LumoStageModel::StateName(stage.model().state()));
                }
                replay.uses.push_back({static_cast<int>(replay.taps.size()), step.use});
                play.RunToWait();
            }
            apply(step.cell);
        }
        if (r.bot)
            for (int i = 0; i < r.maxTurns && !stage.isFinished(); ++i) {
                const auto cell = LumoBotTap(stage.model());
                if (!cell) break;  // nothing the player could do
                apply(*cell);
            }
        LumoPlaySummary summary = stage.Summary(turns);
        summary.ReadBoosters(stage.model());
        json = LumoPlayJson(stage.model(), summary);
        won = stage.isFinished() && stage.model().isSuccess();
        if (r.events)
            for (const LumoStageEvent& e : stage.playedEvents()) eventLines += e.ToJson() + "\n";
        frames = runner.engine().currentFrame();
        simulated = static_cast<double>(frames) / 60.0;
    } else {
        LumoStageModel stage;
        LumoStageModel::Setup setup;
        setup.stageID = r.stage;
        setup.reward = r.reward;
        setup.seed = r.seed;
        setup.footCount = foot;
        LumoProgressKeeper progress;
        auto keep = [&] {
            for (const LumoStageEvent& e : stage.TakeEvents()) {
                progress.Apply(e, stage);
                report(e);
                if (r.events) eventLines += e.ToJson() + "\n";
            }
        };
        stage.Load(setup, *maps);
        stage.RunToWait();
        keep();
        auto apply = [&](LumoPoint cell) {
            if (stage.isFinished()) return;
            replay.taps.push_back(cell);
            stage.Tap(cell.x, cell.y);
            ++turns;
            stage.RunToWait();
            keep();
        };
        for (const PlayRequest::Step& step : r.steps) {
            if (stage.isFinished()) break;
            if (const std::string off = LumoOffBoard(stage.board(), step.cell); !off.empty()) return Fail(off);
            if (step.use != E_ITEM::None) {
                if (!LumoStageProgress::TakeBooster(static_cast<int>(step.use)))
                    return Fail(std::string("no ") + LumoBoosterName(step.use) + " booster left to use");
                if (!stage.ChooseBooster(step.use)) {
                    LumoStageProgress::GiveBoosterBack(static_cast<int>(step.use));
                    return Fail(std::string("cannot use the ") + LumoBoosterName(step.use) + " now: the stage is in " +
                                LumoStageModel::StateName(stage.state()));
                }
                replay.uses.push_back({static_cast<int>(replay.taps.size()), step.use});
                keep();
            }
            apply(step.cell);
        }
        if (r.bot)
            for (int i = 0; i < r.maxTurns && !stage.isFinished(); ++i) {
                const auto cell = LumoBotTap(stage);
                if (!cell) break;  // nothing the player could do
                apply(*cell);
            }
        LumoPlaySummary summary;
        summary.state = LumoStageModel::StateName(stage.state());
        summary.finished = stage.isFinished();
        summary.knight = stage.board().blockKnight();
        summary.turns = turns;
        summary.ReadBoosters(stage);
        json = LumoPlayJson(stage, summary);
        won = stage.isFinished() && stage.isSuccess();
        frames = stage.frames();
        simulated = static_cast<double>(frames) / 60.0;
    }
    // A won stage counts as the level-clear screen counts it.
    if (won) quests.Update(LumoCSVQuest::E_TYPE::StageClear, 1, mapID);
    json.pop_back();
    json += ", \"missions\": [";
    for (size_t i = 0; i < missions.listPrgress().size(); ++i) {
        const int id = missions.listPrgress()[i];
        const int left = std::max(0, LumoCSVManager::Inst().mission().GetData(id).nAmount() - missions.GetAmount(id));
        json += std::string(i ? ", " : "") + "{\"id\": " + std::to_string(id) + ", \"remaining\": " +
                std::to_string(left) + ", \"done\": " + (left == 0 ? "true" : "false") + "}";
    }
    json += "], \"quests\": [";
    const auto& advanced = quests.stageProgress().ids;
    for (size_t i = 0; i < advanced.size(); ++i) {
        LumoQuestManager::S_Quest* q = quests.GetQuestData(advanced[i]);
        const int amount = q ? q->nAmount() : LumoCSVManager::Inst().quest().GetData(advanced[i]).nAmount();
        json += std::string(i ? ", " : "") + "{\"id\": " + std::to_string(advanced[i]) + ", \"amount\": " +
                std::to_string(amount) + "}";
    }
    json += "]}";
    if (r.engine) {
        LumoStageManager::links.UpdateQuest = nullptr;
        LumoStageManager::links.UpdateMission = nullptr;
    }
    if (r.stats) {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::cerr << "simulated " << simulated << " s of play in " << wall << " s: " << (simulated / std::max(wall, 1e-9))
                  << " times real time, " << frames << " frames, " << turns << " turns, "
                  << (turns / std::max(wall, 1e-9)) << " turns a second";
        if (r.engine) std::cerr << ", slowest frame " << g_slowestFrameMs << " ms";
        std::cerr << "\n";
    }
    std::cout << json << "\n";
    std::cout.flush();
    std::string recordError;
    const bool recorded = !r.record || WriteFileAtomically(*r.record, replay.ToJson(), recordError);
    std::string eventsError;
    const bool eventsKept = !r.events || WriteFileAtomically(*r.events, eventLines, eventsError);
    // The last frame's saves; the result above stands, but the run failed.
    if (!CloseProfile()) return Fail("the progress could not be saved to " + storeFile.string());
    if (!recorded) return Fail("cannot record the game: " + recordError);
    if (!eventsKept) return Fail("cannot write the events: " + eventsError);
    return 0;
}

}  // namespace

int PlayCommand(const ToolArgs& args) {
    const auto& p = args.positional();
    if (p.size() < 2)
        return Fail("usage: lumo-tool play STAGE [--reward] [--seed S] [--foot N] [--tap X,Y ...] [--use KIND:X,Y ...] [--items N] [--bot [--max-turns N]] "
                    "[--data-dir DIR] [--engine] [--record FILE] [--events FILE] [--stats]");
    if (p.size() > 2) {
        std::string extra;
        for (size_t i = 2; i < p.size(); ++i) extra += (i > 2 ? " " : "") + p[i];
        return Fail("play takes one stage number, not also \"" + extra + "\" (taps go with --tap X,Y)");
    }
    PlayRequest r;
    auto stageID = GValueParse::TryInteger<int>(p[1]);
    if (!stageID && LooksLikeANumber(p[1]))
        return Fail("stage " + p[1] + " is out of range; " + LumoMapData::StagesWithMapsText(args.flag("--reward")));
    if (!stageID) return Fail("play needs a stage number");
    r.stage = *stageID;
    if (auto s = args.value("--seed")) {
        auto n = GValueParse::TryInteger<std::uint64_t>(*s);
        if (!n) return Fail("--seed needs a number");
        r.seed = *n;
    }
    if (auto f = args.value("--foot")) {
        auto n = GValueParse::TryInteger<int>(*f);
        if (!n || *n < 1) return Fail("--foot needs a footstep count of 1 or more");
        r.foot = *n;
    }
    r.dataDir = args.value("--data-dir");
    if (r.dataDir && r.dataDir->empty()) return Fail("--data-dir needs a folder");
    if (r.dataDir && args.value("--items")) return Fail("--items does not apply with --data-dir: the profile's boosters are used");
    if (auto m = args.value("--max-turns")) {
        if (!args.flag("--bot")) return Fail("--max-turns limits the built-in player's turns: it needs --bot");
        auto n = GValueParse::TryInteger<int>(*m);
        if (!n || *n < 0) return Fail("--max-turns needs a number");
        r.maxTurns = *n;
    }
    // --tap and --use steps, in the order given.
    for (const auto& [name, value] : args.ordered()) {
        if (name == "--tap") {
            auto cell = ParsePair(value);
            if (!cell) return Fail("--tap " + value + ": expected X,Y");
            r.steps.push_back({E_ITEM::None, {cell->first, cell->second}});
        } else if (name == "--use") {
            const auto colon = value.find(':');
            const E_ITEM item = LumoBoosterOfName(value.substr(0, colon));
            auto cell = colon == std::string::npos ? std::nullopt : ParsePair(value.substr(colon + 1));
            if (item == E_ITEM::None || !cell)
                return Fail("--use " + value + ": expected KIND:X,Y with KIND hammer, sword, summon or sleep");
            r.steps.push_back({item, {cell->first, cell->second}});
        }
    }
    if (auto n = args.value("--items")) {
        auto count = GValueParse::TryInteger<int>(*n);
        if (!count || *count < 0) return Fail("--items needs a count of 0 or more");
        r.items = *count;
    }
    r.record = args.value("--record");
    if (r.record && r.record->empty()) return Fail("--record needs a file");
    r.events = args.value("--events");
    if (r.events && r.events->empty()) return Fail("--events needs a file");
    r.reward = args.flag("--reward");
    r.bot = args.flag("--bot");
    r.engine = args.flag("--engine");
    r.stats = args.flag("--stats");
    return Play(r);
}

int ReplayCommand(const ToolArgs& args) {
    const auto& p = args.positional();
    if (p.size() < 2) return Fail("usage: lumo-tool replay FILE [--engine] [--data-dir DIR]");
    // The replay fixes the game: what would change it is refused, not ignored.
    auto refuse = [](const char* option) {
        return Fail(std::string("replay plays the game as it was recorded: ") + option + " does not apply");
    };
    for (const char* option : {"--reward", "--bot"})
        if (args.flag(option)) return refuse(option);
    for (const char* option : {"--seed", "--foot", "--tap", "--use", "--items", "--max-turns", "--record"})
        if (args.value(option)) return refuse(option);
    std::string error;
    auto text = ReadTextFile(p[1], &error);
    if (!text) return Fail("cannot read the replay " + error);
    auto replay = LumoReplay::FromJson(*text, &error);
    if (!replay) return Fail(p[1] + ": " + error);
    PlayRequest r;
    r.stage = replay->stage;
    r.reward = replay->reward;
    r.seed = replay->seed;
    r.foot = replay->foot;
    size_t nextUse = 0;
    for (size_t i = 0; i < replay->taps.size(); ++i) {
        E_ITEM use = E_ITEM::None;
        if (nextUse < replay->uses.size() && replay->uses[nextUse].first == static_cast<int>(i)) use = replay->uses[nextUse++].second;
        r.steps.push_back({use, replay->taps[i]});
    }
    r.dataDir = args.value("--data-dir");
    if (r.dataDir && r.dataDir->empty()) return Fail("--data-dir needs a folder");
    // A recorded game had the boosters it used; a profile has its own.
    if (!replay->uses.empty() && !r.dataDir) r.items = static_cast<int>(replay->uses.size());
    r.engine = args.flag("--engine");
    r.stats = args.flag("--stats");
    return Play(r);
}

}  // namespace lumo::tool
