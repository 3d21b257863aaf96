#pragma once
// Frame time and the wall clock. The clock is injectable so tests can move
// the date (hearts refill by it); frame time comes from the engine's step.
#include <chrono>
#include <cstdint>
#include <memory>

namespace lumo {

using SystemTime = std::chrono::sys_seconds;

class Clock {
public:
    virtual ~Clock() = default;
    virtual SystemTime UtcNow() const = 0;
    // Local time = UTC + this offset.
    virtual std::chrono::seconds LocalOffset() const = 0;
    SystemTime LocalNow() const { return UtcNow() + LocalOffset(); }
};

class SystemClock : public Clock {
public:
    SystemTime UtcNow() const override;
    std::chrono::seconds LocalOffset() const override;
};

class ManualClock : public Clock {
public:
    explicit ManualClock(SystemTime utc, std::chrono::seconds localOffset = std::chrono::seconds(0))
        : m_utc(utc), m_offset(localOffset) {}
    SystemTime UtcNow() const override { return m_utc; }
    std::chrono::seconds LocalOffset() const override { return m_offset; }
    void Set(SystemTime utc) { m_utc = utc; }
    void Advance(std::chrono::seconds by) { m_utc += by; }
    void SetLocalOffset(std::chrono::seconds offset) { m_offset = offset; }

private:
    SystemTime m_utc;
    std::chrono::seconds m_offset;
};

struct TimeState {
    double deltaTime = 0;          // scaled seconds of this frame
    double unscaledDeltaTime = 0;  // real seconds of this frame
    double time = 0;               // scaled seconds since start
    double unscaledTime = 0;       // real seconds since start
    double fixedDeltaTime = 0.02;  // seconds per fixed-rate step
    double timeScale = 1;
    std::uint64_t frameCount = 0;
};

// The current engine's frame time, for game code.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void timeScale(float scale);
    static std::uint64_t frameCount();
    static SystemTime UtcNow();
    static SystemTime LocalNow();
};

}  // namespace lumo
