/*
 * Reads the system's wall clock and gives game code static access to the current engine's frame
 * time and clock. The Time functions hold no state: each call asks Engine::Current() again.
 */
#include "platform/Time.h"

#include <ctime>

#include "platform/Engine.h"

namespace lumo {

SystemTime SystemClock::UtcNow() const {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

// The offset is the one in force now, so it follows daylight saving changes; zones east of UTC are
// positive, such as 32400 for UTC+9.
std::chrono::seconds SystemClock::LocalOffset() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

float Time::deltaTime() { return static_cast<float>(Engine::Current().time().deltaTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(Engine::Current().time().unscaledDeltaTime); }
double Time::time() { return Engine::Current().time().time; }
double Time::unscaledTime() { return Engine::Current().time().unscaledTime; }
float Time::fixedDeltaTime() { return static_cast<float>(Engine::Current().time().fixedDeltaTime); }
float Time::timeScale() { return static_cast<float>(Engine::Current().time().timeScale); }
// A negative scale is stored as 0, so scaled time can stop but not be set to run backwards.
void Time::timeScale(float scale) { Engine::Current().time().timeScale = scale < 0 ? 0 : scale; }
std::uint64_t Time::frameCount() { return Engine::Current().time().frameCount; }
SystemTime Time::UtcNow() { return Engine::Current().clock().UtcNow(); }
SystemTime Time::LocalNow() { return Engine::Current().clock().LocalNow(); }

}  // namespace lumo
