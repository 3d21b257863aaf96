// The profile: loading every key, loading and showing a profile with many
// best scores (lumo-tool profile show), and one frame's saves written to a
// store file (one transaction, synchronous to disk).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/Engine.h"
#include "platform/Platform.h"
#include "profile/LumoPlayerPrefs.h"
#include "profile/LumoProfileJson.h"
#include "profile/LumoProfileStore.h"
#include "profile/LumoUserManager.h"

namespace lumo {
namespace {

// A profile with every key stored and 400 best scores.
void FillProfile() {
    LumoUserManager& u = LumoUserManager::Inst();
    for (int map = 1; map <= 400; ++map) u.SetScore(map, map * 7);
    u.changed(true);
    u.Save(false);
    LumoPlayerPrefs& p = LumoPlayerPrefs::Inst();
    p.SaveCharge();
    p.SaveLogin();
    p.SaveLoginTime();
    for (int k = 0; k < 5; ++k) {
        p.SaveUpdateGuideCount(k);
        p.SaveUpdateDoneCount(k);
        p.SaveKnightGuide(k);
    }
    p.GuideCheckNum();
    p.SaveInit();
}

void BM_ProfileLoad(benchmark::State& state) {
    Engine engine;
    OpenMemoryProfile();
    FillProfile();
    for (auto _ : state) LumoPlayerPrefs::Inst().Load();
    state.counters["entries"] = static_cast<double>(Platform::Settings().Keys().size());
    Platform::SetSettings(nullptr);
}
BENCHMARK(BM_ProfileLoad)->Unit(benchmark::kMicrosecond);

// Load and the profile's JSON text with state.range(0) best scores: the time
// per score stays flat as their number grows.
void BM_ProfileShowManyScores(benchmark::State& state) {
    Engine engine;
    OpenMemoryProfile();
    LumoUserManager& u = LumoUserManager::Inst();
    const int scores = static_cast<int>(state.range(0));
    for (int map = 1; map <= scores; ++map) u.SetScore(map, map * 3);
    LumoPlayerPrefs::Inst().SaveScore();
    size_t bytes = 0;
    for (auto _ : state) {
        LumoPlayerPrefs::Inst().Load();
        const std::string text = ProfileJson(u).dump(2);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetComplexityN(state.range(0));
    state.counters["bytes"] = static_cast<double>(bytes);
    Platform::SetSettings(nullptr);
}
BENCHMARK(BM_ProfileShowManyScores)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_FrameOfSavesToFile(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "lumo-bench-profile";
    std::filesystem::remove_all(dir);
    {
        Engine engine;
        OpenProfile(dir);
        FillProfile();
        LumoUserManager& u = LumoUserManager::Inst();
        LumoPlayerPrefs& p = LumoPlayerPrefs::Inst();
        for (auto _ : state) {
            u.gold(u.gold() + 1);
            p.SaveGold();
            u.SetScore(3, u.GetScore(3) + 1);
            p.SaveScore();
            for (int k = 0; k < 5; ++k) p.SaveItem(k);
            p.SaveHeart();
            engine.Step(1.0 / 60.0);
        }
    }
    Platform::SetSettings(nullptr);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameOfSavesToFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumo
