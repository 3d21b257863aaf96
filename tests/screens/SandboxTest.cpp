/*
 * Plays the Sandbox scene through a headless runner and judges it from outside, by object paths,
 * injected taps and captured pixels. The fixture loads the scene and runs it for a second before a
 * test body starts, so the tests begin from the settled layout. A test then acts, steps the runner
 * so that the scene can react, and reads the components back. The language and the screen size are
 * shared by the whole process, so the fixture puts both back after a test.
 */
#include "screens/SandboxScreen.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/Audio.h"
#include "platform/Headless.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Renderer.h"
#include "platform/Screen.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Widgets.h"
#include "worldmap/GameComponents.h"
#include "tests/TestSupport.h"

namespace lumo {
namespace {

// The showcase scene from the game's own resources, played headless.
class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents();
        Audio::SetBackend(Audio::MakeNullBackend());
        Localization::SetLanguage("EN");
        runner.engine().LoadScene("Sandbox");
        // The intro needs this time to play out: the card's place and the ribbon's scale are
        // compared with their end values.
        runner.RunSeconds(1.0);
    }
    void TearDown() override {
        Localization::SetLanguage("EN");
        Screen::Set(Vec2{Screen::kDesignWidth, Screen::kDesignHeight}, 1);  // a capture sets the screen
    }
    // A wrong path is reported by name but does not stop the test, and null is still returned, so
    // callers that dereference the result at once rely on the path being there.
    GameObject* Find(const char* path) {
        GameObject* go = runner.Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }

    // Declared before the runner, so it is built first and destroyed last and spans the runner's
    // whole life.
    LogCapture log;
    HeadlessRunner runner;
};

TEST_F(SandboxTest, LoadsCleanlyWithItsIntroFinished) {
    EXPECT_EQ(log.text(), "") << "no errors, no missing texts or art";
    EXPECT_EQ(Find("UI Root/Card")->localPosition(), (Vec3{0, 178, 0}));
    EXPECT_EQ(Find("UI Root/Ribbon")->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(Find("UI Root/List/Content")->children().size(), 20u);
    EXPECT_EQ(Find("UI Root/Ribbon/Title")->GetComponent<Label>()->text(), Localization::Get("Sandbox.Title"));
}

TEST_F(SandboxTest, LanguageTabsSwitchEveryLocalisedText) {
    // The same label is read before and after the switch: its text has to change in place, without
    // the scene being loaded again.
    Label* title = Find("UI Root/Ribbon/Title")->GetComponent<Label>();
    const std::string english = title->text();
    ASSERT_TRUE(runner.TapOn(Find("UI Root/Languages/KO")));
    runner.Step(2);
    EXPECT_EQ(Localization::language(), "KO");
    EXPECT_NE(title->text(), english);
    EXPECT_TRUE(Find("UI Root/Languages/KO")->GetComponent<Toggle>()->isOn());
    EXPECT_FALSE(Find("UI Root/Languages/EN")->GetComponent<Toggle>()->isOn());
    Label* row = Find("UI Root/List/Content/Row 1/Label")->GetComponent<Label>();
    // A row's text is built from a template and numbers, so the switch must format it again with
    // the same 1 and 1250, not merely swap a fixed string.
    EXPECT_EQ(row->text(), FormatText(Localization::Get("Sandbox.Row"), 1, 1250));
}

TEST_F(SandboxTest, ThePopupOpensOverABlurredBackdropAndClosesItself) {
    GameObject* blur = Find("Blur UI Root/Blur");
    GameObject* card = Find("UI Root/Card");
    EXPECT_FALSE(blur->activeSelf());
    ASSERT_TRUE(runner.TapOn(Find("UI Root/TopBar/Settings")));
    // Half a second covers the fade, so the alpha can be compared with exactly 1.
    runner.RunSeconds(0.5);
    LumoUISandboxPopup* popup = LumoUISandboxPopup::Inst();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->gameObject()->parent(), Find("Blur UI Root/Panel (Blur UI)"));
    EXPECT_EQ(runner.engine().uiStack().Names(), std::vector<std::string>{"LumoUISandboxPopup"});
    EXPECT_FLOAT_EQ(popup->GetComponent<Panel>()->alpha(), 1) << "faded in";
    EXPECT_TRUE(blur->activeSelf());
    EXPECT_FALSE(card->activeSelf()) << "the card stays hidden while the popup shows";
    // Taps meant for the screen below go nowhere.
    runner.TapOn(Find("UI Root/Languages/TH"));
    runner.Step(2);
    EXPECT_EQ(Localization::language(), "EN");
    ASSERT_TRUE(runner.TapOn(popup->gameObject()->Find("Window/OK")));
    runner.Step(2);
    EXPECT_EQ(LumoUISandboxPopup::Inst(), nullptr);
    EXPECT_EQ(runner.engine().uiStack().Names(), std::vector<std::string>{});
    EXPECT_TRUE(card->activeSelf());
    EXPECT_FALSE(blur->activeSelf());
    EXPECT_EQ(log.text(), "");
}

TEST_F(SandboxTest, JumpSpringsTheListToItsFifteenthRow) {
    GameObject* content = Find("UI Root/List/Content");
    const float before = content->localPosition().y;
    ASSERT_TRUE(runner.TapOn(Find("UI Root/Jump")));
    runner.RunSeconds(2);
    GameObject* row15 = Find("UI Root/List/Content/Row 15");
    GameObject* list = Find("UI Root/List");
    EXPECT_GT(content->localPosition().y, before);
    // World positions are compared, because the row and the list have different parents. That the
    // content moved up would not show that it stopped at the right row.
    EXPECT_NEAR(row15->position().y, list->position().y, 1.0f);
}

TEST_F(SandboxTest, HeadlessCaptureShowsTheScene) {
    std::string error;
    const std::vector<std::uint8_t> px = runner.CaptureFrame(360, 640, &error);
    ASSERT_EQ(px.size(), 360u * 640 * 4) << error;
    // Not a blank picture: many distinct colours.
    std::set<std::uint32_t> colours;
    // The step is a multiple of four bytes, so each sample starts on a pixel. Every 37th of the
    // 230400 pixels is read, 6228 in all, and the fourth byte is left out of the colour.
    for (size_t i = 0; i < px.size(); i += 4 * 37) colours.insert(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
    EXPECT_GT(colours.size(), 200u);
    test::TempDir dir;
    ASSERT_TRUE(runner.SaveFrame(dir.path() / "sandbox.png", error, 180, 320)) << error;
    EXPECT_GT(std::filesystem::file_size(dir.path() / "sandbox.png"), 1000u);
    // The folder "missing" was never made, so saving has to return false.
    EXPECT_FALSE(runner.SaveFrame(dir.path() / "missing" / "x.png", error, 180, 320));
    EXPECT_TRUE(runner.CaptureFrame(0, 10, &error).empty());
    EXPECT_FALSE(error.empty());
}

// The check box's word keeps clear of its box: along the rows through the
// box's middle, columns of background stand between the box's outline and
// the first letter, in every language.
TEST_F(SandboxTest, CheckBoxLabelKeepsClearOfItsBox) {
    for (const char* language : {"EN", "KO", "JA", "TH"}) {
        SCOPED_TRACE(language);
        Localization::SetLanguage(language);
        runner.Step(2);
        std::string error;
        const std::vector<std::uint8_t> px = runner.CaptureFrame(720, 1280, &error);
        ASSERT_EQ(px.size(), 720u * 1280 * 4) << error;
        GameObject* box = Find("UI Root/Check/Box");
        const Vec3 at = box->position();
        // The scene's origin is the picture's centre with y pointing up, while pixels count from
        // the top left. A box at x = -100 that is 40 wide ends at pixel 360 - 100 + 20 = 280.
        const int boxRight = 360 + static_cast<int>(at.x + box->GetComponent<Sprite>()->size().x / 2);
        const int middle = 640 - static_cast<int>(at.y);
        // Plum ink (the box's outline and the word) in a column near the middle rows.
        auto ink = [&](int x) {
            // One dark pixel among these 33 rows makes the column ink, so a gap column has to be
            // clear in all of them.
            for (int y = middle - 16; y <= middle + 16; ++y) {
                const std::uint8_t* p = &px[(static_cast<size_t>(y) * 720 + x) * 4];
                if (p[0] < 120 && p[1] < 90 && p[2] < 110) return true;
            }
            return false;
        };
        // Starts a little inside the edge and allows a few pixels beyond it, so the outline need
        // not sit exactly on the computed edge.
        int x = boxRight - 6;
        while (x < boxRight + 4 && !ink(x)) ++x;  // onto the outline
        ASSERT_LT(x, boxRight + 4) << "the box's outline";
        while (x < boxRight + 60 && ink(x)) ++x;  // past it
        const int gapStart = x;
        while (x < boxRight + 60 && !ink(x)) ++x;  // to the first letter
        ASSERT_LT(x, boxRight + 60) << "no word beside the box";
        // Here x is the first letter's column: a gap starting at 283 with a letter at 297 is 14
        // columns wide and passes.
        EXPECT_GE(x - gapStart, 12) << "background columns between the box and its word";
    }
}

}  // namespace
}  // namespace lumo
