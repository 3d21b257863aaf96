// Turns of a stage played by the built-in player on a 10 x 10 board of five
// colours: on the stage's rules alone, and through the stage scene headless.
// A turn is a tap that moves the game on (a clear, a footstep, a choice); a
// stage that ends is followed by a fresh one with the next seed.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Headless.h"
#include "platform/Platform.h"
#include "profile/LumoProfileStore.h"
#include "worldmap/GameComponents.h"
#include "stage/LumoStageManager.h"
#include "stage/LumoStagePlay.h"

namespace lumo {
namespace {

// Knight bottom left, key top right, princess top left; every column creates.
const char* const kBoard =
    "Size 10\n"
    "CheckBlock 1 1 1 1 1 0 0 0 0 0\n"
    "CreateBlock 1 1 1 1 1 1 1 1 1 1\n"
    "LMT 400\n"
    "MaxScore 100000\n"
    "Score 30 60 90\n"
    "3 1 1 1 1 1 1 1 1 6\n"
    "1 1 1 1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1 1 1 1\n"
    "1 1 1 1 1 1 1 1 1 1\n"
    "2 1 1 1 1 1 1 1 1 1\n";

std::vector<LumoMapData> BenchMaps() {
    std::vector<LumoMapData> maps(1);
    LumoMapError error;
    if (!maps[0].Load(kBoard, true, &error)) throw std::runtime_error(error.ToString());
    return maps;
}

void BM_StageModelTurns(benchmark::State& state) {
    std::vector<LumoMapData> maps = BenchMaps();
    LumoStageModel stage;
    LumoStageModel::Setup setup;
    setup.stageID = 900;
    auto start = [&] {
        ++setup.seed;
        stage.Load(setup, maps);
        stage.RunToWait();
        stage.events().clear();
    };
    start();
    long long turns = 0, stages = 1;
    for (auto _ : state) {
        const auto cell = LumoBotTap(stage);
        if (!cell || stage.isFinished()) {
            start();
            ++stages;
            continue;
        }
        if (stage.Tap(cell->x, cell->y)) ++turns;
        stage.RunToWait();
        stage.events().clear();  // nobody presents them
    }
    state.SetItemsProcessed(turns);
    state.counters["stages"] = static_cast<double>(stages);
}
BENCHMARK(BM_StageModelTurns)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_StageEngineTurns(benchmark::State& state) {
    RegisterGameComponents();
    HeadlessRunner runner(7);
    OpenMemoryProfile();
    LumoStageManager& stage = LumoStageManager::Inst();
    LumoStageManager::LoadOptions options;
    options.seed = 1;
    auto runToWait = [&] {
        runner.Step();
        for (int i = 0; i < 60 * 600 && !stage.WaitsForPlayer(); ++i) runner.Step();
    };
    auto start = [&] {
        stage.Reset(true);
        runner.Step();  // the last stage's boards go
        ++*options.seed;
        stage.Load(900, false, BenchMaps(), options);
        runToWait();
    };
    start();
    long long turns = 0, stages = 1, frames = 0;
    const long long firstFrame = runner.engine().currentFrame();
    for (auto _ : state) {
        const auto cell = LumoBotTap(stage.model());
        LumoBlockManager* board = stage.blockManager();
        if (!cell || !board || stage.isFinished()) {
            start();
            ++stages;
            continue;
        }
        const long long before = stage.model().frames();
        const Vec3 world = board->gameObject()->TransformPoint(board->GetSel2Pos(cell->x, cell->y));
        runner.Tap(Vec2{world.x, world.y});
        runToWait();
        // A tap that moves the game on plays at least one frame of the rules.
        if (stage.model().frames() > before) ++turns;
    }
    frames = runner.engine().currentFrame() - firstFrame;
    state.SetItemsProcessed(turns);
    state.counters["stages"] = static_cast<double>(stages);
    state.counters["frames/turn"] = turns ? static_cast<double>(frames) / static_cast<double>(turns) : 0;
    stage.Reset(true);
    Platform::SetSettings(nullptr);
}
BENCHMARK(BM_StageEngineTurns)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace lumo
