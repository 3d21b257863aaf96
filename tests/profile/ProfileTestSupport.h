#pragma once
// A profile on an in-memory store with an engine whose wall clock the test
// moves. Restart() is a new run of the game on the same store.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "core/GCryptPlayerPrefs.h"
#include "platform/Engine.h"
#include "profile/LumoPlayerPrefs.h"
#include "profile/LumoUserManager.h"
#include "tests/TestSupport.h"

namespace lumo::test {

using namespace std::chrono_literals;

// A fixed UTC moment: 2027-03-15 10:00:00.
inline GDateTime Utc(int y, unsigned m, unsigned d, int h = 0, int mi = 0, int s = 0) {
    using namespace std::chrono;
    return sys_seconds(sys_days(year(y) / month(m) / day(d))) + hours(h) + minutes(mi) + seconds(s);
}

class ProfileFixture : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        NewEngine();
    }
    void TearDown() override {
        m_engine.reset();
        PlatformFixture::TearDown();
    }

    // A new run of the game on the same store, at the same wall time.
    void Restart() {
        const GDateTime now = m_clock->UtcNow();
        const auto offset = m_clock->LocalOffset();
        m_engine.reset();
        NewEngine(now, offset);
    }

    // What the intro screen does first: load, then enable the saver.
    void StartIntro() {
        prefs().Load();
        prefs().enabled(true);
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) m_engine->Step(1.0 / 60.0);
    }

    LumoUserManager& user() { return LumoUserManager::Inst(); }
    LumoPlayerPrefs& prefs() { return LumoPlayerPrefs::Inst(); }
    ManualClock& clock() { return *m_clock; }
    // The decrypted stored text of a key; nothing when absent.
    std::optional<std::string> Stored(const std::string& key) { return GCryptPlayerPrefs::ReadText(key); }

    std::unique_ptr<Engine> m_engine;
    ManualClock* m_clock = nullptr;

private:
    void NewEngine(GDateTime utc = Utc(2027, 3, 15, 10), std::chrono::seconds offset = 0s) {
        m_engine = std::make_unique<Engine>();
        auto clock = std::make_unique<ManualClock>(utc, offset);
        m_clock = clock.get();
        m_engine->SetClock(std::move(clock));
    }
};

}  // namespace lumo::test
