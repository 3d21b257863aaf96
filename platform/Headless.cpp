/*
 * Plays an engine frame by frame without a window and draws it offscreen on request. RunSeconds
 * and RunUntil both advance through Step, which runs the engine, polls Web and then moves the wall
 * clock, so the clock changes only between frames. Both picture methods share DrawOffscreen, which
 * makes a new renderer for each call.
 */
#include "platform/Headless.h"

#include <cmath>

#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Web.h"

namespace lumo {

HeadlessRunner::HeadlessRunner(std::uint64_t seed, double frameSeconds, SystemTime start) : m_frame(frameSeconds) {
    Random::Seed(seed);
    auto clock = std::make_unique<ManualClock>(start);
    // The engine takes ownership of the clock; this plain pointer stays valid only while the
    // engine keeps that clock.
    m_clock = clock.get();
    m_engine.SetClock(std::move(clock));
}

void HeadlessRunner::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        m_engine.Step(m_frame);
        Web::Poll();
        m_clockCarry += m_frame;
        // The clock moves in whole seconds and the rest is carried over: frames of 0.25 s advance
        // it by 1 on every fourth frame, a frame of 2.5 s by 2 with 0.5 left.
        const double whole = std::floor(m_clockCarry);
        if (whole >= 1) {
            m_clock->Advance(std::chrono::seconds(static_cast<long long>(whole)));
            m_clockCarry -= whole;
        }
    }
}

// Part frames round up, so 6.6 frames become 7; the small subtraction keeps a rounding error just
// above a whole number from adding a frame.
void HeadlessRunner::RunSeconds(double seconds) { Step(static_cast<int>(std::ceil(seconds / m_frame - 1e-9))); }

// The condition is tested before each frame and once after the last, so one that already holds
// runs no frame, and a maxFrames of 3 allows four tests.
bool HeadlessRunner::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        Step();
    }
    return condition();
}

namespace {
// An offscreen picture of the engine's scene; the screen takes its size.
std::unique_ptr<Renderer> DrawOffscreen(Engine& engine, int width, int height, Color background, std::string& error) {
    auto renderer = Renderer::CreateOffscreen(width, height, error);
    if (!renderer) return nullptr;
    renderer->clearColor = background;
    renderer->UpdateScreen();
    renderer->Render(engine, true);
    return renderer;
}
}  // namespace

std::vector<std::uint8_t> HeadlessRunner::CaptureFrame(int width, int height, std::string* error) {
    std::string reason;
    auto renderer = DrawOffscreen(m_engine, width, height, Renderer::kDefaultClear, reason);
    if (!renderer) {
        if (error) *error = reason;
        return {};
    }
    std::vector<std::uint8_t> pixels = renderer->ReadPixels();
    if (pixels.empty() && error) *error = "the picture cannot be read back";
    return pixels;
}

bool HeadlessRunner::SaveFrame(const std::filesystem::path& png, std::string& error, int width, int height,
                               Color background) {
    auto renderer = DrawOffscreen(m_engine, width, height, background, error);
    return renderer && renderer->SavePng(png, error);
}

}  // namespace lumo
