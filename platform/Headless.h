#pragma once
// The engine without a window: a fixed frame time, a seeded random source and
// a manual wall clock that moves with the frames, so every run can be
// repeated. Tests, lumo-tool and the level validators play the game this way.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Renderer.h"

namespace lumo {

class HeadlessRunner {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit HeadlessRunner(std::uint64_t seed = 1, double frameSeconds = kFrame,
                            SystemTime start = SystemTime(std::chrono::seconds(1798761600)));  // 2027-01-01

    Engine& engine() { return m_engine; }
    ManualClock& clock() { return *m_clock; }

    void Step(int frames = 1);
    void RunSeconds(double seconds);
    // Runs frames until the condition holds (checked after each frame); false
    // when it still does not hold after maxFrames.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 100000);

    GameObject* Find(std::string_view path) { return m_engine.Find(path); }
    void Tap(Vec2 world) { m_engine.input().InjectTap(world); }
    bool TapOn(GameObject* object) { return m_engine.input().InjectTapOn(object); }
    void Key(lumo::Key key) { m_engine.input().InjectKeyDown(key); }

    // Draws the scene as it is now into an offscreen picture of that many
    // pixels (the screen takes that size): RGBA bytes, top row first; empty,
    // with the reason in *error, when it cannot.
    std::vector<std::uint8_t> CaptureFrame(int width = 720, int height = 1280, std::string* error = nullptr);
    bool SaveFrame(const std::filesystem::path& png, std::string& error, int width = 720, int height = 1280,
                   Color background = Renderer::kDefaultClear);

private:
    Engine m_engine;
    ManualClock* m_clock;
    double m_frame;
    double m_clockCarry = 0;
};

}  // namespace lumo
