// The stage's HUD keeps inside the screen's safe area: a notch pushes the top
// row down and a home bar pushes the item bar and the pause button up. The
// board takes the room between the rows, and where it cannot fill it the rows
// come in to frame it.
#include <gtest/gtest.h>

#include "platform/Screen.h"
#include "stage/LumoConfig.h"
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

TEST_P(StageSafeAreaTest, TheHudKeepsToTheSafeAreaAndFramesTheBoard) {
    const SafeAreaCase& c = GetParam();
    const char* top[] = {"UI Root Pop/Panel (UI)/Puzzle Navi/1Puzzle Navigator",
                         "UI Root Pop/Panel (UI)/Location (Gold Star)/Gold Star Progress",
                         "UI Root Pop/Panel (UI)/Location (Guide Icon)"};
    const char* bottom[] = {"UI Root Pop/Panel (UI)/Location (Item)/Item Slot", "UI Root Pop/Panel (UI)/Pause"};
    const int cells = stage->blockManager()->width();
    // Where each row would sit without the pull towards the board.
    const float pull0 = LumoStageLayout::For({720, 1280}, {}, cells, cells).hudShift;
    std::vector<float> designed, designedBottom;
    for (const char* path : top) designed.push_back(Y(path) + pull0);
    for (const char* path : bottom) designedBottom.push_back(Y(path) - pull0);
    EXPECT_NEAR(designed[0], 560, 0.5f);
    EXPECT_NEAR(designedBottom[0], -520, 0.5f);

    Screen::Set(c.visible, 1, c.insets);
    runner.Step(2);
    const LumoStageLayout layout = LumoStageLayout::For(c.visible, c.insets, cells, cells);
    const float topShift = (c.visible.y - Screen::kDesignHeight) / 2 - c.insets.top - layout.hudShift;
    const float bottomShift = -(c.visible.y - Screen::kDesignHeight) / 2 + c.insets.bottom + layout.hudShift;
    for (size_t i = 0; i < std::size(top); ++i) EXPECT_NEAR(Y(top[i]), designed[i] + topShift, 0.5f) << top[i];
    for (size_t i = 0; i < std::size(bottom); ++i)
        EXPECT_NEAR(Y(bottom[i]), designedBottom[i] + bottomShift, 0.5f) << bottom[i];

    // The board lies between the guide icons and the goal line, and on a
    // screen with room to spare the rows come in to it: the navigator is as
    // far above the board's top as on any other screen.
    GameObject* blocks = runner.Find("UI Root/Blocks");
    const float scale = blocks->localScale().y;
    const float boardTop = blocks->position().y + scale * stage->blockManager()->gameObject()->localPosition().y;
    const float boardBottom = boardTop - scale * static_cast<float>(cells) * LumoConfig::BLOCK_WIDTH;
    EXPECT_NEAR(scale, layout.scale, 1e-4);
    EXPECT_LT(boardTop, Y("UI Root Pop/Panel (UI)/Location (Guide Icon)") - 50) << "under the guide icons";
    EXPECT_GT(boardBottom - 60, Y("UI Root Pop/Panel (UI)/Location (Item)/Item Slot") + 80) << "over the goal line and item bar";
    EXPECT_NEAR(Y("UI Root Pop/Panel (UI)/Goal"), boardBottom - 40, 0.5f);
    if (layout.hudShift > 0) {
        EXPECT_NEAR(Y(top[0]) - boardTop, 250, 1.0f);
    }
}

// The board takes the room the HUD leaves, up to a comfortable size; a
// narrow screen narrows it; what is left over draws the HUD in.
TEST(StageLayout, TheBoardTakesTheRoomBetweenTheHudRows) {
    struct Case {
        const char* name;
        Vec2 visible;
        ScreenInsets insets;
        int cells;
        float scale, shift;
    };
    const float room = 1280 - LumoStageLayout::kTopHud - LumoStageLayout::kBottomHud - 2 * LumoStageLayout::kGap;
    const Case cases[] = {
        {"a 7x7 board fills the room of a 9:16 screen", {720, 1280}, {}, 7, room / 518, 0},
        {"a 10x10 board shrinks to the room", {720, 1280}, {}, 10, room / 740, 0},
        {"a 6x6 board stops at its largest", {720, 1280}, {}, 6, 1.4f, (room - 1.4f * 444) / 2},
        {"a tall screen: the width decides, the rows come in", {720, 1560}, {0, 0, 88, 34}, 7, 690.0f / 518,
         (room + 280 - 88 - 34 - 690) / 2},
        {"a wide screen: the height decides", {960, 1280}, {}, 8, room / 592, 0},
    };
    for (const Case& c : cases) {
        const LumoStageLayout l = LumoStageLayout::For(c.visible, c.insets, c.cells, c.cells);
        EXPECT_NEAR(l.scale, c.scale, 1e-4) << c.name;
        EXPECT_NEAR(l.hudShift, c.shift, 0.01) << c.name;
        const float top = c.visible.y / 2 - c.insets.top - LumoStageLayout::kTopHud - LumoStageLayout::kGap;
        EXPECT_NEAR(l.centre.y + l.scale * 74 * c.cells / 2 + l.hudShift, top, 0.01) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, StageSafeAreaTest,
                         ::testing::Values(SafeAreaCase{"WholeScreen", {720, 1280}, {}},
                                           SafeAreaCase{"NotchAndHomeBar", {720, 1280}, {0, 0, 60, 40}},
                                           SafeAreaCase{"TallScreenWithNotch", {720, 1560}, {0, 0, 88, 34}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lumo::test
