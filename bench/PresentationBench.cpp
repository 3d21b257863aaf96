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

// A guide's two or three lines in each language (0 English, 1 Korean,
// 2 Japanese, 3 Thai), laid out and drawn: what finding the line breaks and
// shaping costs where the script needs them.
void BM_TextGuideLabel(benchmark::State& state) {
    struct Sample {
        lumo::TextLanguage language;
        const char* text;
    };
    static const Sample kSamples[] = {
        {lumo::TextLanguage::English, "Tap a block next to the knight to clear it and [b]make a footstep[/b] on the way."},
        {lumo::TextLanguage::Korean, "기사 옆의 블록을 눌러 없애면 그 자리에 [b]발자국[/b]이 생기고 길이 열립니다."},
        {lumo::TextLanguage::Japanese, "騎士のとなりのブロックをタップして消すと、そこに[b]足あと[/b]ができて道が開きます。"},
        {lumo::TextLanguage::Thai, "แตะบล็อกข้างอัศวินเพื่อลบออก แล้วจะเกิด[b]รอยเท้า[/b]ตรงนั้นและเปิดทางให้เดินต่อไป"},
    };
    const Sample& sample = kSamples[state.range(0)];
    lumo::TextStyle style;
    style.fontSize = 26;
    style.maxWidth = 430;
    style.language = sample.language;
    lumo::SurfacePtr warm(lumo::RenderText(sample.text, style, 1));
    for (auto _ : state) {
        lumo::TextLayout layout = lumo::LayoutText(sample.text, style, 1);
        lumo::SurfacePtr picture(lumo::RenderText(layout, 1));
        benchmark::DoNotOptimize(picture.get());
    }
}
BENCHMARK(BM_TextGuideLabel)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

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
