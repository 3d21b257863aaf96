// The stage's HUD keeps inside the screen's safe area: a notch pushes the top
// row down and a home bar pushes the item bar and the pause button up; a
// screen without insets keeps the layout as designed.
#include <gtest/gtest.h>

#include "platform/Screen.h"
#include "tests/screens/StageSceneSupport.h"

namespace lumo::test {
namespace {

struct SafeAreaCase {
    const char* name;
    Vec2 visible;
    ScreenInsets insets;
};

class StageSafeAreaTest : public StageSceneTest, public ::testing::WithParamInterface<SafeAreaCase> {
protected:
    void TearDown() override {
        Screen::Set(Vec2{Screen::kDesignWidth, Screen::kDesignHeight}, 1);
        StageSceneTest::TearDown();
    }
    float Y(const char* path) {
        GameObject* go = runner.Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->position().y : 0;
    }
};

TEST_P(StageSafeAreaTest, TheHudKeepsToTheSafeArea) {
    const SafeAreaCase& c = GetParam();
    const char* top[] = {"UI Root Pop/Panel (UI)/Puzzle Navi/1Puzzle Navigator",
                         "UI Root Pop/Panel (UI)/Location (Gold Star)/Gold Star Progress",
                         "UI Root Pop/Panel (UI)/Location (Guide Icon)"};
    const char* bottom[] = {"UI Root Pop/Panel (UI)/Location (Item)/Item Slot", "UI Root Pop/Panel (UI)/Pause"};
    std::vector<float> designed, designedBottom;
    for (const char* path : top) designed.push_back(Y(path));
    for (const char* path : bottom) designedBottom.push_back(Y(path));
    // As designed: the top row is near the top edge, the item bar near the bottom.
    EXPECT_NEAR(designed[0], 560, 0.5f);
    EXPECT_NEAR(designedBottom[0], -520, 0.5f);

    Screen::Set(c.visible, 1, c.insets);
    runner.Step(2);
    const float topShift = (c.visible.y - Screen::kDesignHeight) / 2 - c.insets.top;
    const float bottomShift = -(c.visible.y - Screen::kDesignHeight) / 2 + c.insets.bottom;
    for (size_t i = 0; i < std::size(top); ++i) EXPECT_NEAR(Y(top[i]), designed[i] + topShift, 0.5f) << top[i];
    for (size_t i = 0; i < std::size(bottom); ++i)
        EXPECT_NEAR(Y(bottom[i]), designedBottom[i] + bottomShift, 0.5f) << bottom[i];
}

INSTANTIATE_TEST_SUITE_P(Screens, StageSafeAreaTest,
                         ::testing::Values(SafeAreaCase{"WholeScreen", {720, 1280}, {}},
                                           SafeAreaCase{"NotchAndHomeBar", {720, 1280}, {0, 0, 60, 40}},
                                           SafeAreaCase{"TallScreenWithNotch", {720, 1560}, {0, 0, 88, 34}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lumo::test
