// lumo-tool play: a stage played headless at full speed with given taps and,
// optionally, a simple built-in player.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "core/GValueParse.h"
#include "platform/Headless.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "profile/LumoProfileStore.h"
#include "stage/LumoMapCheck.h"
#include "stage/LumoStageManager.h"
#include "screens/ScreenComponents.h"
#include "tools/lumo-tool/Commands.h"

namespace lumo::tool {
namespace {

using S = LumoStageManager::E_STATE;

bool Waiting(LumoStageManager& stage) {
    return stage.isFinished() || stage.state() == S::Idle || stage.state() == S::WaitSelectMove;
}

double g_slowestFrameMs = 0;

void TimedStep(HeadlessRunner& runner) {
    const auto t = std::chrono::steady_clock::now();
    runner.Step();
    g_slowestFrameMs = std::max(g_slowestFrameMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count());
}

// Runs until the cycle waits for the player or the stage has ended (at most
// ten minutes of play).
void RunToWait(HeadlessRunner& runner, LumoStageManager& stage) {
    TimedStep(runner);
    for (int i = 0; i < 60 * 600 && !Waiting(stage); ++i) TimedStep(runner);
}

// A tap where a finger would touch the centre of the cell.
void TapCell(HeadlessRunner& runner, LumoBlockManager& board, int x, int y) {
    const Vec3 world = board.gameObject()->TransformPoint(board.GetSel2Pos(x, y));
    runner.Tap(Vec2{world.x, world.y});
}

std::optional<std::pair<int, int>> ParsePair(const std::string& text) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    auto a = GValueParse::TryInteger<int>(text.substr(0, comma));
    auto b = GValueParse::TryInteger<int>(text.substr(comma + 1));
    if (!a || !b) return std::nullopt;
    return std::pair{*a, *b};
}

// The built-in player: walks towards the key (or the goal once it is held).
std::pair<int, int> BotTap(LumoStageManager& stage) {
    LumoBlockManager& board = *stage.blockManager();
    const Vec2 aim = stage.isHaveKey() || stage.isHaveTorchLight() ? LumoBlockManager::ArrivePoint : LumoBlockManager::KeyPoint;
    auto distance = [&](Vec2 c) { return std::abs(c.x - aim.x) + std::abs(c.y - aim.y); };
    if (stage.state() == S::WaitSelectMove) {
        std::pair<int, int> best{-1, -1};
        float bestD = 1e9f;
        for (Vec2 c : stage.ShownFootsteps())
            if (distance(c) < bestD) {
                bestD = distance(c);
                best = {static_cast<int>(c.x), static_cast<int>(c.y)};
            }
        return best;
    }
    const LumoBlock* knight = board.blockKnight();
    const Vec2 k = knight ? board.CellOf(knight) : Vec2{-10, -10};
    std::pair<int, int> best{-1, -1};
    float bestScore = -1e9f;
    std::vector<LumoBlock*> seen;
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x) {
            LumoBlock* b = board.block(x, y);
            if (!b || b->type() != LumoBlock::E_TYPE::Normal || std::find(seen.begin(), seen.end(), b) != seen.end()) continue;
            std::vector<LumoBlock*> group;
            board.SearchSameBlock(x, y, b->id(), group);
            seen.insert(seen.end(), group.begin(), group.end());
            if (group.size() < 2) continue;
            bool touches = false;
            float nearest = 1e9f;
            for (LumoBlock* g : group) {
                const Vec2 c = board.CellOf(g);
                touches = touches || std::abs(c.x - k.x) + std::abs(c.y - k.y) == 1;
                nearest = std::min(nearest, distance(c));
            }
            const float score = (touches ? 1000.0f : 0.0f) - nearest * 10 + static_cast<float>(group.size());
            if (score > bestScore) {
                bestScore = score;
                best = {x, y};
            }
        }
    return best;
}

}  // namespace

int PlayCommand(const ToolArgs& args) {
    const auto& p = args.positional();
    if (p.size() < 2)
        return Fail("usage: lumo-tool play STAGE [--reward] [--seed S] [--foot N] [--tap X,Y ...] [--bot [--max-turns N]] "
                    "[--data-dir DIR]");
    auto stageID = GValueParse::TryInteger<int>(p[1]);
    if (!stageID) return Fail("play needs a stage number");
    std::uint64_t seed = 1;
    if (auto s = args.value("--seed")) {
        auto n = GValueParse::TryInteger<std::uint64_t>(*s);
        if (!n) return Fail("--seed needs a number");
        seed = *n;
    }
    std::optional<int> foot;
    int maxTurns = 500;
    if (auto f = args.value("--foot")) {
        auto n = GValueParse::TryInteger<int>(*f);
        if (!n || *n < 1) return Fail("--foot needs a footstep count of 1 or more");
        foot = *n;
    }
    const auto dataDir = args.value("--data-dir");
    if (dataDir && dataDir->empty()) return Fail("--data-dir needs a folder");
    if (auto m = args.value("--max-turns")) {
        auto n = GValueParse::TryInteger<int>(*m);
        if (!n || *n < 0) return Fail("--max-turns needs a number");
        maxTurns = *n;
    }
    std::vector<std::pair<int, int>> taps;
    for (const std::string& t : args.values("--tap")) {
        auto cell = ParsePair(t);
        if (!cell) return Fail("--tap " + t + ": expected X,Y");
        taps.push_back(*cell);
    }
    const bool reward = args.flag("--reward");
    LumoMapError error;
    std::vector<LumoMapData> maps = LumoMapData::LoadMap(*stageID, reward, &error);
    if (maps.empty()) return Fail("cannot load stage " + std::to_string(*stageID) + ": " + error.ToString());
    if (maps[0].width() == 0) return Fail("stage " + std::to_string(*stageID) + (reward ? " (reward)" : "") + " has no map");
    // A stage the map check rejects is not played: its problems are the answer.
    const auto problems = LumoMapCheck::CheckStage(maps);
    std::string refusal;
    const bool linked = LumoMapData::_LoadMap(*stageID, 0, false, reward).empty();  // as LoadMap chose
    for (size_t i = 0; i < problems.size(); ++i)
        for (const auto& problem : problems[i])
            refusal += (refusal.empty() ? "" : "\n") +
                       LumoMapError{LumoMapData::ResourceName(*stageID, static_cast<int>(i), linked, reward), problem.line,
                                    problem.message}
                           .ToString();
    if (!refusal.empty()) return Fail("stage " + std::to_string(*stageID) + " cannot be played:\n" + refusal);

    RegisterScreenComponents();  // the stage's and the HUD's components
    HeadlessRunner runner(seed);
    std::filesystem::path storeFile;
    if (dataDir) {
        // A real profile lives in real time: its heart clock must not jump to
        // the runner's fixed date.
        const SystemClock now;
        runner.clock().Set(now.UtcNow());
        runner.clock().SetLocalOffset(now.LocalOffset());
        const LumoProfileOpen profile = OpenProfile(*dataDir);
        storeFile = profile.file;
        // A stage played on a profile that cannot be kept would be lost.
        if (!profile.fromFile) return Fail("cannot keep the progress in " + profile.file.string() + ": " + profile.problem);
        if (!profile.problem.empty()) std::cerr << "lumo-tool: " << profile.problem << "\n";
    } else {
        OpenMemoryProfile();  // a fresh first-run profile; nothing is saved
    }
    const auto started = std::chrono::steady_clock::now();
    LumoStageManager& stage = LumoStageManager::Inst();
    stage.Load(*stageID, reward, std::move(maps));
    // The profile's footstep count unless the command names one.
    if (foot) stage.playerFootCount = *foot;
    RunToWait(runner, stage);
    int turns = 0;
    auto apply = [&](std::pair<int, int> cell) {
        if (stage.isFinished() || !stage.blockManager()) return;
        if (stage.blockManager()->IsOnBoard(cell.first, cell.second)) TapCell(runner, *stage.blockManager(), cell.first, cell.second);
        ++turns;
        RunToWait(runner, stage);
    };
    for (auto cell : taps) apply(cell);
    if (args.flag("--bot")) {
        for (int i = 0; i < maxTurns && !stage.isFinished(); ++i) {
            const auto cell = BotTap(stage);
            if (cell.first < 0) break;  // nothing the player could do
            apply(cell);
        }
    }

    if (args.flag("--stats")) {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const double simulated = static_cast<double>(runner.engine().currentFrame()) / 60.0;
        std::cerr << "simulated " << simulated << " s of play in " << wall << " s: " << (simulated / std::max(wall, 1e-9))
                  << " times real time, " << runner.engine().currentFrame() << " frames, slowest frame "
                  << g_slowestFrameMs << " ms\n";
    }
    LumoBlockManager* board = stage.blockManager();
    const LumoBlock* knight = board ? board->blockKnight() : nullptr;
    const Vec2 k = knight ? board->CellOf(knight) : Vec2{-1, -1};
    const char* result = stage.isFinished() ? (stage.isSuccess() ? "won" : "lost") : "playing";
    // The board shown: a won stage's goal test counts past its last board.
    const auto& boards = stage.boards();
    const long shown = std::find(boards.begin(), boards.end(), board) - boards.begin();
    std::string footsteps;
    if (stage.state() == S::WaitSelectMove)
        for (Vec2 c : stage.ShownFootsteps())
            footsteps += std::string(footsteps.empty() ? "" : ", ") + "[" + std::to_string(static_cast<int>(c.x)) + ", " +
                         std::to_string(static_cast<int>(c.y)) + "]";
    std::cout << "{\"state\": \"" << LumoStageManager::StateName(stage.state()) << "\", \"result\": \"" << result
              << "\", \"map\": " << shown << ", \"moves\": " << stage.moves()
              << ", \"score\": " << stage.score() << ", \"stars\": " << (stage.isSuccess() ? stage.stars() : 0)
              << ", \"knight\": [" << static_cast<int>(k.x) << ", " << static_cast<int>(k.y)
              << "], \"hasKey\": " << (stage.isHaveKey() ? "true" : "false")
              << ", \"logs\": " << stage.GetItemCount(LumoBlock::E_ITEM::Log)
              << ", \"coins\": " << stage.GetItemCount(LumoBlock::E_ITEM::Coin) << ", \"footsteps\": [" << footsteps
              << "], \"turns\": " << turns << "}\n";
    std::cout.flush();
    // The last frame's saves; the result above stands, but the run failed.
    if (!CloseProfile()) return Fail("the progress could not be saved to " + storeFile.string());
    return 0;
}

}  // namespace lumo::tool
