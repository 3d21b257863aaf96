// A frame of the world map while the player scrolls through a world at 60
// frames a second: the content moves a brisk 24 units a frame, from the
// knight to the end of the world and back, and every frame is drawn. The counters say what the
// renderer holds meanwhile (textures and their megabytes, on average and at
// most), the items of the last frame, the art rasterised on the way and the
// slowest frame drawn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "platform/Audio.h"
#include "platform/Headless.h"
#include "platform/Localization.h"
#include "platform/Renderer.h"
#include "platform/Widgets.h"
#include "profile/LumoProfileStore.h"
#include "worldmap/GameComponents.h"
#include "worldmap/LumoWorldMap.h"

namespace lumo {
namespace {

void BM_WorldMapScrollFrame(benchmark::State& state) {
    const int world = static_cast<int>(state.range(0));
    RegisterGameComponents();
    Audio::SetBackend(Audio::MakeNullBackend());
    Localization::SetLanguage("EN");
    std::string error;
    auto renderer = Renderer::CreateOffscreen(720, 1280, error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    renderer->UpdateScreen();
    HeadlessRunner runner;
    OpenMemoryProfile();
    LumoWorldMapTable::Clear();
    runner.engine().LoadScene("Worldmap");
    runner.Step();
    // Another world is shown by turning its panel on (it builds itself then).
    for (int w = 1; w <= 7; ++w)
        if (GameObject* p = runner.Find("UI Root/Panel (Worldmap)/WorldMap " + std::to_string(w)))
            p->SetActive(w == world);
    runner.RunSeconds(3);  // the camera has come to the knight
    GameObject* panel = runner.Find("UI Root/Panel (Worldmap)/WorldMap " + std::to_string(world));
    auto* scroll = panel ? panel->GetComponentInChildren<ScrollView>(true) : nullptr;
    Vec2 low, high;
    if (!scroll || !scroll->m_goContent || !scroll->ContentLimits(low, high)) {
        state.SkipWithError("the world panel has no scrolling content");
        return;
    }
    GameObject* content = scroll->m_goContent;
    if (auto* spring = content->GetComponent<SpringPosition>()) spring->enabled(false);
    // The first screen, and what its helper makes ahead meanwhile, before
    // the scrolling is timed (as the loading screen covers it in the game).
    renderer->Render(runner.engine(), true);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    renderer->Render(runner.engine(), true);
    float y = std::clamp(content->localPosition().y, low.y, high.y), step = 24;
    double texturesSum = 0, megabytesSum = 0, peakMegabytes = 0, worstMs = 0, worstTextMs = 0, worstImageMs = 0;
    int framesOver16 = 0;
    const int rasterisedBefore = renderer->stats().rasterisedImages;
    for (auto _ : state) {
        const auto frameStart = std::chrono::steady_clock::now();
        y += step;
        if (y > high.y || y < low.y) {
            step = -step;
            y += 2 * step;
        }
        Vec3 p = content->localPosition();
        content->localPosition(Vec3{p.x, y, p.z});
        runner.Step();
        const double textBefore = renderer->stats().rasteriseTextMs, imageBefore = renderer->stats().rasteriseImageMs;
        benchmark::DoNotOptimize(renderer->Render(runner.engine(), true));
        const RenderStats& s = renderer->stats();
        texturesSum += s.texturesCached;
        if (s.lastFrameMs > worstMs) {
            worstMs = s.lastFrameMs;
            worstTextMs = s.rasteriseTextMs - textBefore;
            worstImageMs = s.rasteriseImageMs - imageBefore;
        }
        framesOver16 += s.lastFrameMs > 16.7 ? 1 : 0;
        megabytesSum += static_cast<double>(s.textureBytes) / (1024 * 1024);
        peakMegabytes = std::max(peakMegabytes, static_cast<double>(s.textureBytes) / (1024 * 1024));
        // The game steps 60 times a second; the helper that rasterises ahead
        // has the rest of each frame (not timed).
        state.PauseTiming();
        std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    const RenderStats& s = renderer->stats();
    state.counters["textures"] = texturesSum / n;
    state.counters["textureMiB"] = megabytesSum / n;
    state.counters["peakTextureMiB"] = peakMegabytes;
    state.counters["items"] = s.itemsLastFrame;
    state.counters["rasterised"] = s.rasterisedImages - rasterisedBefore;
    state.counters["worstFrameMs"] = worstMs;
    // What the slowest frame spent rasterising texts and pictures itself.
    state.counters["worstFrameTextMs"] = worstTextMs;
    state.counters["worstFrameImageMs"] = worstImageMs;
    state.counters["framesOver16ms"] = framesOver16;
    LumoWorldMapTable::Clear();
}
BENCHMARK(BM_WorldMapScrollFrame)->Arg(1)->Arg(7)->Unit(benchmark::kMillisecond)->Iterations(480);

}  // namespace
}  // namespace lumo
