// Figures of the presentation layer: laying out and drawing a label, and
// what a frame of the showcase costs when nothing on it moves (the renderer
// still collects and compares what it would draw).
#include <benchmark/benchmark.h>

#include "platform/Audio.h"
#include "platform/Headless.h"
#include "platform/Renderer.h"
#include "platform/Text.h"
#include "worldmap/GameComponents.h"

namespace {

void BM_TextLabel40(benchmark::State& state) {
    lumo::TextStyle style;
    style.maxWidth = 400;
    style.outline = state.range(0) != 0;
    const char* text = "The knight crosses the old forest bridge";
    lumo::SurfacePtr warm(lumo::RenderText(text, style, 1));
    for (auto _ : state) {
        lumo::TextLayout layout = lumo::LayoutText(text, style, 1);
        lumo::SurfacePtr picture(lumo::RenderText(layout, 1));
        benchmark::DoNotOptimize(picture.get());
    }
}
BENCHMARK(BM_TextLabel40)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_StillShowcaseFrame(benchmark::State& state) {
    lumo::RegisterGameComponents();
    lumo::Audio::SetBackend(lumo::Audio::MakeNullBackend());
    std::string error;
    auto renderer = lumo::Renderer::CreateOffscreen(540, 960, error);
    renderer->UpdateScreen();
    lumo::HeadlessRunner runner;
    runner.engine().LoadScene("Sandbox");
    runner.RunSeconds(3);  // the intro tweens have ended
    renderer->Render(runner.engine(), true);
    for (auto _ : state) {
        runner.Step();
        benchmark::DoNotOptimize(renderer->Render(runner.engine()));
    }
    state.counters["drawn"] = static_cast<double>(renderer->stats().framesDrawn);
}
BENCHMARK(BM_StillShowcaseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
