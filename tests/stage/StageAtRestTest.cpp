// A stage left alone must cost nothing: once its pieces' idle motions have
// come to rest, no frame looks different from the last one, so none is
// drawn. Frames are counted, never timed.
#include <gtest/gtest.h>

#include <string>

#include "platform/Headless.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "profile/LumoProfileStore.h"
#include "screens/ScreenComponents.h"
#include "stage/LumoStageManager.h"

namespace lumo {
namespace {

constexpr int kSecond = 60;  // frames

class StageAtRestTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        RegisterScreenComponents();
        OpenMemoryProfile();
        std::string error;
        renderer = Renderer::CreateOffscreen(360, 640, error);
        ASSERT_NE(renderer, nullptr) << error;
        renderer->UpdateScreen();
        renderer->TrackChanges(true);
        LumoStageManager::g_nStageID = GetParam();
        LumoStageManager::g_IsRewardMap = false;
        LumoStageManager::g_IsWorldMap = true;
        runner.engine().LoadScene("SceneStage");
    }

    // Runs that many frames, each drawn as the window draws it; how many
    // were drawn, and what changed in the last of them.
    int Run(int frames) {
        int drawn = 0;
        for (int i = 0; i < frames; ++i) {
            runner.Step();
            if (!renderer->Render(runner.engine())) continue;
            ++drawn;
            changed.clear();
            for (const std::string& what : renderer->lastChanges()) changed += "\n  " + what;
        }
        return drawn;
    }
    int RunUntilWaiting() {
        int frames = 0;
        for (; frames < 30 * kSecond; ++frames) {
            if (LumoStageManager::IsValid() && LumoStageManager::Inst().WaitsForPlayer()) break;
            Run(1);
        }
        return frames;
    }
    // A point the player may tap on where nothing takes it.
    Vec2 NowhereToTap() {
        for (float y = -600; y <= 600; y += 40)
            for (float x = -340; x <= 340; x += 40)
                if (!runner.engine().input().HitTest(Vec2{x, y})) return Vec2{x, y};
        ADD_FAILURE() << "every point of the screen takes taps";
        return {};
    }

    LogCapture log;
    HeadlessRunner runner;
    std::unique_ptr<Renderer> renderer;
    std::string changed;
};

TEST_P(StageAtRestTest, DrawsNoFrameOnceItsIdleMotionsRestAndATapWakesThem) {
    ASSERT_LT(RunUntilWaiting(), 30 * kSecond) << "the stage never waited for the player";
    EXPECT_GT(Run(2 * kSecond), 0) << "its pieces breathe while the player has just arrived";
    // The longest idle cycle ends within two seconds of their rest.
    Run(static_cast<int>(Engine::kIdleMotionSeconds * kSecond) + 2 * kSecond);
    ASSERT_FALSE(runner.engine().idleMotionsAwake());
    EXPECT_EQ(Run(20 * kSecond), 0) << "still drawing; the last frame drawn changed:" << changed;

    const Vec2 at = NowhereToTap();
    runner.engine().input().InjectPress(at);
    runner.engine().input().InjectRelease(at);
    EXPECT_GT(Run(2 * kSecond), 0) << "a tap wakes the idle motions";
    EXPECT_TRUE(LumoStageManager::Inst().WaitsForPlayer()) << "a tap on nothing starts no turn";
    Run(static_cast<int>(Engine::kIdleMotionSeconds * kSecond) + 2 * kSecond);
    EXPECT_EQ(Run(5 * kSecond), 0) << "and they rest again; the last frame drawn changed:" << changed;
}

// The knight and the princess; a mini-boss; the boss with monsters and
// obstacles.
INSTANTIATE_TEST_SUITE_P(Stages, StageAtRestTest, ::testing::Values(1, 9, 175),
                         [](const auto& info) { return "Stage" + std::to_string(info.param); });

}  // namespace
}  // namespace lumo
