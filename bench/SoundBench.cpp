// The sound set as a stage uses it, on SDL_mixer with the dummy audio driver
// (clips are decoded as on a device): the first play of a cue (its file read
// and decoded), and the memory the stage's cues take once all are loaded.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "audio/LumoVoiceList.h"
#include "platform/Audio.h"

namespace lumo {
namespace {

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096 / (1024 * 1024);
}

bool OpenDummyDevice(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // read by the platform when it opens the device
    if (Audio::OpenDevice()) return true;
    state.SkipWithError("no SDL audio (dummy driver)");
    return false;
}

void BM_FirstPlayOfACue(benchmark::State& state) {
    if (!OpenDummyDevice(state)) return;
    const std::string cue = state.range(0) == 0 ? "Sounds/SFX/BasicPopout" : "Sounds/BGM/BGM (Worldmap)";
    for (auto _ : state) {
        Audio::ClearClipCache();
        auto clip = Audio::LoadClip(cue);
        benchmark::DoNotOptimize(Audio::Backend().Play(clip, 1, false));
    }
    state.SetLabel(cue);
    Audio::CloseDevice();
}
BENCHMARK(BM_FirstPlayOfACue)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Every cue a stage can ask for (effects, voices, the ambience; the boss
// music), loaded at once: what the sound takes while a stage plays at most.
void BM_StageSoundSetMemory(benchmark::State& state) {
    if (!OpenDummyDevice(state)) return;
    std::vector<std::string> cues;
    for (const std::string& p : LumoVoiceList::AllPaths())
        if (p.rfind("Sounds/BGM/", 0) != 0 || p == "Sounds/BGM/BGM(BossLv)") cues.push_back(p);
    double mib = 0;
    for (auto _ : state) {
        Audio::ClearClipCache();
        const double before = ResidentMiB();
        std::vector<std::shared_ptr<AudioClip>> held;
        for (const std::string& c : cues) held.push_back(Audio::LoadClip(c));
        mib = std::max(mib, ResidentMiB() - before);  // later rounds reuse the freed memory
        benchmark::DoNotOptimize(held.data());
    }
    state.counters["clips"] = static_cast<double>(cues.size());
    state.counters["residentMiB"] = mib;
    Audio::CloseDevice();
}
BENCHMARK(BM_StageSoundSetMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace lumo
