#include "platform/Renderer.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <thread>

#include "platform/ArtCache.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Png.h"
#include "platform/Screen.h"
#include "platform/Sprite.h"
#include "platform/Widgets.h"
#include "tests/TestSupport.h"

namespace lumo {
namespace {

using Rgba = std::array<int, 4>;

std::string SolidSvg(const char* fill, int w = 100, int h = 100) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" + std::to_string(h) +
           "' viewBox='0 0 " + std::to_string(w) + " " + std::to_string(h) + "'><rect width='" + std::to_string(w) +
           "' height='" + std::to_string(h) + "' fill='" + fill + "'/></svg>";
}

class RendererTest : public test::PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        m_resources->Set("Art/Red.svg", SolidSvg("#ff0000"));
        m_resources->Set("Art/Blue.svg", SolidSvg("#0000ff"));
        m_resources->Set("Art/White.svg", SolidSvg("#ffffff"));
        // A 100x100 frame: 20-unit green corners and edges around a white middle.
        m_resources->Set("Art/Frame.svg",
                         "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 100'>"
                         "<rect width='100' height='100' fill='#00ff00'/>"
                         "<rect x='20' y='20' width='60' height='60' fill='#ffffff'/></svg>");
        Use(720, 1280);
    }
    void TearDown() override {
        renderer.reset();
        Screen::Set(Vec2{Screen::kDesignWidth, Screen::kDesignHeight}, 1);
        PlatformFixture::TearDown();
    }
    void Use(int w, int h) {
        std::string error;
        renderer = Renderer::CreateOffscreen(w, h, error);
        ASSERT_NE(renderer, nullptr) << error;
        renderer->UpdateScreen();
        renderer->clearColor = Color{0, 0, 0, 1};
    }
    Sprite* Square(const std::string& name, const std::string& image, Vec2 at, int depth, float size = 100,
                   GameObject* parent = nullptr) {
        GameObject* go = engine.CreateObject(name, parent);
        go->localPosition(Vec3{at.x, at.y, 0});
        Sprite* s = go->AddComponent<Sprite>();
        s->image(image);
        s->depth(depth);
        s->size(Vec2{size, size});
        return s;
    }
    // The colour at a scene position, after drawing.
    Rgba At(Vec2 scene) {
        if (pixels.empty()) pixels = renderer->ReadPixels();
        const float s = Screen::scale();
        const int px = static_cast<int>(renderer->width() / 2.0f + scene.x * s);
        const int py = static_cast<int>(renderer->height() / 2.0f - scene.y * s);
        const size_t i = (static_cast<size_t>(py) * renderer->width() + px) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
    void Draw() {
        renderer->Render(engine, true);
        pixels.clear();
    }

    Engine engine;
    std::unique_ptr<Renderer> renderer;
    std::vector<std::uint8_t> pixels;
};

const Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};

TEST_F(RendererTest, HigherDepthDrawsOverAndEqualDepthsKeepHierarchyOrder) {
    Square("Front", "Red", {0, 0}, 5);
    Square("Back", "Blue", {50, 0}, 1);   // later, but lower
    Square("Late", "Blue", {0, 300}, 2);
    Square("Later", "Red", {50, 300}, 2);  // same depth, later in the hierarchy: on top
    Draw();
    EXPECT_EQ(At({25, 0}), kRed);
    EXPECT_EQ(At({75, 0}), kBlue);
    EXPECT_EQ(At({25, 300}), kRed);
    EXPECT_EQ(At({-25, 300}), kBlue);
    EXPECT_EQ(At({0, -300}), kBlack);
}

TEST_F(RendererTest, InactiveObjectsDisabledSpritesAndZeroAlphaDrawNothing) {
    Square("Off", "Red", {0, 0}, 0)->gameObject()->SetActive(false);
    Square("Disabled", "Red", {0, 200}, 0)->enabled(false);
    Square("Clear", "Red", {0, 400}, 0)->alpha(0);
    GameObject* parent = engine.CreateObject("Parent");
    Square("Child", "Red", {0, -200}, 0, 100, parent);
    parent->SetActive(false);
    Draw();
    for (Vec2 p : {Vec2{0, 0}, Vec2{0, 200}, Vec2{0, 400}, Vec2{0, -200}}) EXPECT_EQ(At(p), kBlack) << p.y;
}

TEST_F(RendererTest, TintAndAlphaMultiplyTheImage) {
    Square("Tinted", "White", {0, 0}, 0)->color(Color{1, 0.5f, 0, 1});
    Square("Half", "White", {0, 200}, 0)->alpha(0.5f);
    Draw();
    const Rgba tinted = At({0, 0});
    EXPECT_EQ(tinted[0], 255);
    EXPECT_NEAR(tinted[1], 128, 2);
    EXPECT_EQ(tinted[2], 0);
    EXPECT_NEAR(At({0, 200})[0], 128, 2);
}

struct FillCase {
    const char* name;
    FillDirection direction;
    bool flipX;
    Vec2 shown, hidden;  // scene points inside the 100-unit square at the origin
};

class RendererFillTest : public RendererTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(RendererFillTest, FillKeepsThePartItsDirectionNames) {
    const FillCase& c = GetParam();
    Sprite* s = Square("Filled", "Red", {0, 0}, 0);
    s->fillDirection(c.direction);
    s->fillAmount(0.5f);
    s->m_IsFlipX = c.flipX;
    Draw();
    EXPECT_EQ(At(c.shown), kRed);
    EXPECT_EQ(At(c.hidden), kBlack);
}

INSTANTIATE_TEST_SUITE_P(Renderer, RendererFillTest,
                         ::testing::Values(FillCase{"HorizontalKeepsTheLeft", FillDirection::Horizontal, false,
                                                    {-25, 0}, {25, 0}},
                                           FillCase{"FlippedKeepsTheMirroredLeft", FillDirection::Horizontal, true,
                                                    {25, 0}, {-25, 0}},
                                           FillCase{"VerticalKeepsTheBottom", FillDirection::Vertical, false,
                                                    {0, -25}, {0, 25}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererTest, ZeroFillDrawsNothing) {
    Square("Empty", "Red", {0, 0}, 0)->fillAmount(0);
    Draw();
    EXPECT_EQ(At({0, 0}), kBlack);
}

TEST_F(RendererTest, ScaleAndParentTransformPlaceTheSprite) {
    GameObject* root = engine.CreateObject("Root");
    root->localPosition(Vec3{200, 100, 0});
    root->localScale(Vec3{2, 2, 1});
    Square("Child", "Red", {10, 0}, 0, 50, root);  // world centre (220, 100), 100 units wide
    Draw();
    EXPECT_EQ(At({175, 100}), kRed);
    EXPECT_EQ(At({265, 140}), kRed);
    EXPECT_EQ(At({165, 100}), kBlack);
    EXPECT_EQ(At({220, 155}), kBlack);
}

TEST_F(RendererTest, SlicedSpriteKeepsItsCornersWhenStretched) {
    Sprite* s = Square("Panel", "Frame", {0, 0}, 0);
    s->size(Vec2{400, 200});
    s->m_border = Border{20, 20, 20, 20};
    Draw();
    const Rgba green{0, 255, 0, 255};
    EXPECT_EQ(At({-190, 0}), green);  // left edge stays 20 units wide
    EXPECT_EQ(At({-170, 0}), kWhite);
    EXPECT_EQ(At({0, 90}), green);
    EXPECT_EQ(At({0, 70}), kWhite);
    EXPECT_EQ(At({190, -90}), green);
}

TEST_F(RendererTest, FilledSlicedSpriteIsClippedToItsFill) {
    Sprite* s = Square("Bar", "Frame", {0, 0}, 0);
    s->size(Vec2{400, 100});
    s->m_border = Border{20, 20, 20, 20};
    s->fillAmount(0.25f);
    Draw();
    const Rgba green{0, 255, 0, 255};
    EXPECT_EQ(At({-190, 0}), green);  // the left end keeps its look
    EXPECT_EQ(At({-150, 0}), kWhite);
    EXPECT_EQ(At({-80, 0}), kBlack);  // beyond a quarter: not drawn
    EXPECT_EQ(At({190, 0}), kBlack);
}

// Borders that take the whole image leave its middle no pixels of its own;
// drawn larger than its borders, such an image still closes up.
struct MeetingBordersCase {
    const char* name;
    Border border;
    int outputWidth;
};

class RendererMeetingBordersTest : public RendererTest, public ::testing::WithParamInterface<MeetingBordersCase> {};

TEST_P(RendererMeetingBordersTest, SlicedSpriteWithNoMiddleLeavesNoGap) {
    const MeetingBordersCase& c = GetParam();
    Use(c.outputWidth, c.outputWidth * 16 / 9);
    // Red above, blue below: 40 units square.
    m_resources->Set("Art/Halves.svg",
                     "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40' viewBox='0 0 40 40'>"
                     "<rect width='40' height='20' fill='#ff0000'/><rect y='20' width='40' height='20' fill='#0000ff'/>"
                     "</svg>");
    Sprite* s = Square("Bar", "Halves", {0, 0}, 0);
    s->size(Vec2{300, 60});
    s->m_border = c.border;
    Draw();
    for (float x : {-140.0f, -60.0f, 0.0f, 60.0f, 140.0f}) {
        std::vector<float> gaps;  // rows down this column where the black background shows
        for (float y = -28; y <= 28; y += 1)
            if (At({x, y}) == kBlack) gaps.push_back(y);
        EXPECT_TRUE(gaps.empty()) << "x " << x << ": " << gaps.size() << " rows from y " << (gaps.empty() ? 0 : gaps[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(Renderer, RendererMeetingBordersTest,
                         ::testing::Values(MeetingBordersCase{"BordersMeet", Border{20, 20, 20, 20}, 720},
                                           MeetingBordersCase{"BordersMeetAtAFractionalScale", Border{20, 20, 20, 20}, 1080},
                                           MeetingBordersCase{"BordersOverlap", Border{14, 14, 24, 24}, 720},
                                           MeetingBordersCase{"BordersOverlapAtAFractionalScale", Border{14, 14, 24, 24},
                                                              1080}),
                         [](const auto& info) { return std::string(info.param.name); });

// The game's progress bar at the widths players have, over a light meadow
// green: its art darkens from top to bottom through the middle, so down any
// column no row there is lighter than the one above it (a seam between two
// halves would be).
TEST_F(RendererTest, GameProgressBarHasNoSeamThroughItsMiddle) {
    Platform::SetResources(nullptr);  // the game's own art and templates
    std::string error;
    GameObject* bar = engine.Instantiate("Prefabs_v2/UI/ProgressBar", nullptr, &error);
    ASSERT_NE(bar, nullptr) << error;
    bar->GetComponent<ProgressBar>()->value(0.87f);
    for (int width : {720, 1080, 1440}) {
        SCOPED_TRACE(width);
        Use(width, width * 16 / 9);
        renderer->clearColor = Color{0.71f, 0.86f, 0.63f, 1};
        Draw();
        auto light = [&](float x, float y) {
            const Rgba c = At({x, y});
            return (c[0] * 299 + c[1] * 587 + c[2] * 114) / 1000;
        };
        const float unit = 1 / Screen::scale();
        // Columns of the fill and of the empty part, clear of the label's text.
        for (float x : {-180.0f, -120.0f, -70.0f, 70.0f, 120.0f, 180.0f})
            for (float y = 8; y > -8; y -= unit)
                EXPECT_LE(light(x, y - unit), light(x, y) + 6) << "x " << x << ", y " << y - unit;
    }
}

TEST_F(RendererTest, LetterboxKeepsTheDesignAreaAndWidensTheVisibleArea) {
    Use(1000, 1280);  // wider than 9:16
    EXPECT_FLOAT_EQ(Screen::scale(), 1);
    EXPECT_FLOAT_EQ(Screen::visibleSize().x, 1000);
    Square("Edge", "Red", {450, 0}, 0, 40);
    Draw();
    EXPECT_EQ(At({450, 0}), kRed);
    Use(360, 640);  // half size: everything at half scale
    EXPECT_FLOAT_EQ(Screen::scale(), 0.5f);
    Draw();
    EXPECT_EQ(At({0, 0}), kBlack);
    Square("Middle", "Blue", {0, 0}, 0, 40);
    Draw();
    EXPECT_EQ(At({15, 15}), kBlue);
    EXPECT_EQ(At({25, 0}), kBlack);
}

TEST_F(RendererTest, UnchangedSceneIsNotRedrawn) {
    Sprite* s = Square("A", "Red", {0, 0}, 0);
    EXPECT_TRUE(renderer->Render(engine));
    EXPECT_FALSE(renderer->Render(engine));
    EXPECT_FALSE(renderer->Render(engine));
    s->gameObject()->localPosition(Vec3{1, 0, 0});
    EXPECT_TRUE(renderer->Render(engine));
    s->color(Color{1, 1, 1, 0.9f});
    EXPECT_TRUE(renderer->Render(engine));
    s->image("Blue");
    EXPECT_TRUE(renderer->Render(engine));
    EXPECT_FALSE(renderer->Render(engine));
    EXPECT_TRUE(renderer->Render(engine, true));
    EXPECT_EQ(renderer->stats().framesSkipped, 3u);
}

TEST_F(RendererTest, ChangesThatLeaveEveryPixelAsItWasAreNotRedrawn) {
    Sprite* s = Square("A", "Red", {0, 0}, 0);  // 100 pixels at this output
    GameObject* go = s->gameObject();
    ASSERT_TRUE(renderer->Render(engine));
    struct Step {
        const char* what;
        std::function<void()> change;
        bool redrawn;
    };
    const Step steps[] = {
        {"a third of a pixel across", [&] { go->localPosition(Vec3{0.3f, 0, 0}); }, false},
        {"on to the next pixel", [&] { go->localPosition(Vec3{0.6f, 0, 0}); }, true},
        {"a squish of a fifth of a pixel", [&] { go->localScale(Vec3{0.998f, 0.997f, 1}); }, false},
        {"a tint change below a step of the colour", [&] { s->color(Color{0.999f, 1, 1, 1}); }, false},
        {"a visible tint change", [&] { s->color(Color{0.9f, 1, 1, 1}); }, true},
        {"a turn of a hundredth of a degree", [&] { go->localRotation(0.01f); }, true},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(renderer->Render(engine), step.redrawn) << step.what;
    }
}

TEST_F(RendererTest, TrackedChangesNameWhatMovedCameAndWent) {
    Sprite* moving = Square("Moving", "Red", {0, 0}, 0);
    Sprite* flipping = Square("Flipping", "Red", {200, 0}, 0);
    Sprite* leaving = Square("Leaving", "Red", {-200, 0}, 0);
    Square("Still", "Red", {0, 300}, 0);
    renderer->TrackChanges(true);
    ASSERT_TRUE(renderer->Render(engine));
    moving->gameObject()->localPosition(Vec3{10, 0, 0});
    flipping->image("Blue");
    leaving->gameObject()->SetActive(false);
    Square("Coming", "Blue", {0, -300}, 0);
    ASSERT_TRUE(renderer->Render(engine));
    EXPECT_EQ(renderer->lastChanges(), (std::vector<std::string>{"Coming [Blue]: comes", "Flipping: [Red] -> [Blue]",
                                                                 "Leaving [Red]: goes", "Moving: moves"}));
    EXPECT_FALSE(renderer->Render(engine));
    renderer->TrackChanges(false);
    moving->gameObject()->localPosition(Vec3{20, 0, 0});
    ASSERT_TRUE(renderer->Render(engine));
    EXPECT_TRUE(renderer->lastChanges().empty()) << "untracked";
}

TEST_F(RendererTest, ArtIsRasterisedOncePerSizeStepAndMissingArtLogsOnce) {
    Sprite* s = Square("A", "Red", {0, 0}, 0);
    Draw();
    s->gameObject()->localPosition(Vec3{5, 5, 0});
    Draw();
    EXPECT_EQ(renderer->stats().rasterisedImages, 1);
    s->size(Vec2{400, 400});  // drawn larger: rasterised again, sharp
    Draw();
    EXPECT_EQ(renderer->stats().rasterisedImages, 2);
    LogCapture log;
    Square("Lost", "Nowhere/Missing", {0, 300}, 0);
    Draw();
    Draw();
    EXPECT_TRUE(log.Contains("Nowhere/Missing"));
    EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << log.text();
}

// What cannot reach the output or its panel's clip rectangle is neither
// rasterised nor drawn; what reaches it by an edge, a turned corner or the
// run of its text still is.
TEST_F(RendererTest, OnlyWhatCanReachTheViewIsRasterisedAndDrawn) {
    GameObject* clipper = engine.CreateObject("Clipper");
    Panel* panel = clipper->AddComponent<Panel>();
    panel->m_IsClip = true;
    panel->m_vClipSize = Vec2{200, 200};
    Square("FarBelow", "Red", {0, -2000}, 0);
    Square("FarRight", "Red", {1000, 0}, 0, 100);
    Square("OutsideTheClip", "Blue", {0, 300}, 0, 100, clipper);
    Draw();
    EXPECT_EQ(renderer->stats().rasterisedImages, 0);
    EXPECT_EQ(renderer->stats().itemsLastFrame, 0);
    Square("EdgeIn", "Red", {-400, 0}, 0, 100);          // 10 units of it inside the left edge
    Sprite* turned = Square("Turned", "Blue", {0, 700}, 0, 100);  // upright it would end above the top edge
    turned->gameObject()->localRotation(45);
    Square("InsideTheClip", "White", {0, 80}, 0, 100, clipper);
    GameObject* go = engine.CreateObject("Caption");
    go->localPosition(Vec3{-420, -300, 0});
    Label* label = go->AddComponent<Label>();
    label->text("a long caption");
    label->size(Vec2{20, 40});
    label->m_eAlign = TextAlign::Left;
    label->m_nFontSize = 40;
    Draw();
    EXPECT_EQ(renderer->stats().itemsLastFrame, 4);
    EXPECT_EQ(At({-355, 0}), kRed);
    EXPECT_EQ(At({0, 634}), kBlue) << "its corner";
    EXPECT_EQ(At({0, 60}), kWhite);
    EXPECT_EQ(At({0, 300}), kBlack) << "clipped away";
    int ink = 0;  // the caption runs from beyond the left edge into the view
    for (int x = -355; x < -150; ++x)
        for (int y = -320; y < -280; ++y) ink += At({static_cast<float>(x), static_cast<float>(y)}) != kBlack;
    EXPECT_GT(ink, 100);
}

// Textures beyond the budget go once they have not been drawn for a second,
// the longest unused first; those still drawn stay whatever the budget.
TEST_F(RendererTest, TexturesOverTheBudgetGoSoonestWhenLongestUnused) {
    Sprite* a = Square("A", "Red", {0, 0}, 0, 400);
    Sprite* b = Square("B", "Blue", {0, 0}, 1, 400);
    Sprite* c = Square("C", "White", {0, 0}, 2, 400);
    Draw();
    const std::int64_t each = renderer->stats().textureBytes / 3;
    ASSERT_GT(each, 0);
    renderer->textureBudget(2 * each);
    a->gameObject()->SetActive(false);
    Draw();
    b->gameObject()->SetActive(false);
    for (int i = 0; i < 30; ++i) Draw();
    EXPECT_EQ(renderer->stats().texturesCached, 3) << "unused for less than a second";
    for (int i = 0; i < 40; ++i) Draw();
    EXPECT_EQ(renderer->stats().texturesCached, 2) << "the longest unused went, which was enough";
    a->gameObject()->SetActive(true);
    const int rasterised = renderer->stats().rasterisedImages;
    Draw();
    EXPECT_EQ(renderer->stats().rasterisedImages, rasterised + 1) << "A was the one released";
    renderer->textureBudget(0);
    b->gameObject()->SetActive(true);
    c->gameObject()->SetActive(true);
    Draw();
    EXPECT_EQ(renderer->stats().texturesCached, 3) << "drawn now, kept over any budget";
}

// Art half a screen from the view is made before it scrolls in, so the
// frame it enters rasterises nothing.
TEST_F(RendererTest, ArtNearTheViewIsRasterisedBeforeItComesIn) {
    Square("Tile", "Red", {0, 700}, 0, 100);  // just above the top edge
    Draw();
    EXPECT_EQ(renderer->stats().itemsLastFrame, 0);
    for (int i = 0; i < 600 && renderer->stats().rasterisedImages == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Draw();
    }
    ASSERT_EQ(renderer->stats().rasterisedImages, 1);
    EXPECT_EQ(renderer->stats().texturesCached, 0) << "not a texture before it shows";
    Square("Far", "Blue", {0, 3000}, 0, 100);
    engine.Find("Tile")->localPosition(Vec3{0, 500, 0});
    Draw();
    EXPECT_EQ(renderer->stats().rasterisedImages, 1);
    EXPECT_EQ(At({0, 500}), kRed);
}

// A broken picture found while parsing ahead is reported once, on the
// drawing thread, and draws nothing when it comes in.
TEST_F(RendererTest, BrokenSvgNearTheViewIsReportedOnceAndDrawsNothing) {
    m_resources->Set("Art/Broken.svg", "<svg this is not xml");
    LogCapture log;
    Square("B", "Broken", {0, 700}, 0, 100);
    for (int i = 0; i < 600 && !log.Contains("Art/Broken.svg"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Draw();
    }
    ASSERT_TRUE(log.Contains("Art/Broken.svg"));
    const std::string reported = log.text();
    engine.Find("B")->localPosition(Vec3{0, 0, 0});
    Draw();
    Draw();
    EXPECT_EQ(log.text(), reported) << "reported once";
    EXPECT_EQ(At({0, 0}), kBlack);
}

TEST_F(RendererTest, BrokenSvgLogsItsNameAndDrawsNothing) {
    m_resources->Set("Art/Broken.svg", "<svg this is not xml");
    LogCapture log;
    Square("B", "Broken", {0, 0}, 0);
    Draw();
    EXPECT_TRUE(log.Contains("Art/Broken.svg"));
    EXPECT_EQ(At({0, 0}), kBlack);
}

TEST_F(RendererTest, BackgroundBlurSoftensAndDimsOnlyWhatLiesBelowIt) {
    Square("Below", "White", {-150, 0}, 0, 300);  // a hard edge at x = 0
    Square("Above", "Red", {150, 300}, 10, 100);
    GameObject* popup = engine.CreateObject("Popup");
    auto* blur = popup->AddComponent<BackgroundBlur>();
    blur->m_nDepth = 5;
    blur->m_colorDim = Color{0, 0, 0, 0.5f};
    Draw();
    const int nearEdgeLeft = At({-4, 0})[0], nearEdgeRight = At({4, 0})[0];
    EXPECT_LT(nearEdgeLeft, 128);  // dimmed white, softened
    EXPECT_GT(nearEdgeRight, 10);  // white bled over the edge
    EXPECT_NEAR(At({-140, 0})[0], 128, 6);  // far from the edge: just dimmed
    EXPECT_EQ(At({150, 300}), kRed);  // above the blur: sharp and bright
}

TEST_F(RendererTest, LabelDrawsTextInsideItsBox) {
    GameObject* go = engine.CreateObject("Title");
    Label* label = go->AddComponent<Label>();
    label->text("Lumo 안녕 สวัสดี こんにちは");
    label->size(Vec2{700, 80});
    label->m_nFontSize = 40;
    Draw();
    const std::vector<std::uint8_t> px = renderer->ReadPixels();
    int inkInside = 0, inkOutside = 0;
    for (int y = 0; y < renderer->height(); ++y)
        for (int x = 0; x < renderer->width(); ++x) {
            if (px[(static_cast<size_t>(y) * renderer->width() + x) * 4] < 100) continue;
            (std::abs(y - 640) <= 40 ? inkInside : inkOutside)++;
        }
    EXPECT_GT(inkInside, 500);
    EXPECT_EQ(inkOutside, 0);
}

// Labels side by side in different scripts sit on one line, although the
// faces' line boxes differ (the Thai one reaches further below the line, the
// CJK ones further above): letters standing on the line end on the row where
// Latin capitals of a Latin-only label end.
struct BaselineCase {
    const char* name;
    const char* text;
    bool firstLetterOnly;  // measure only its first letter, a Latin one
};

class RendererBaselineTest : public RendererTest, public ::testing::WithParamInterface<BaselineCase> {};

TEST_P(RendererBaselineTest, LabelsInEveryScriptShareTheLatinBaseline) {
    const BaselineCase& c = GetParam();
    for (int width : {720, 1080}) {
        SCOPED_TRACE(width);
        Use(width, width * 16 / 9);
        auto label = [&](const char* name, const char* text, float x) {
            GameObject* go = engine.CreateObject(name);
            go->localPosition(Vec3{x, 0, 0});
            Label* l = go->AddComponent<Label>();
            l->text(text);
            l->size(Vec2{300, 80});
            l->m_nFontSize = 56;
            l->m_IsBold = true;
            return go;
        };
        GameObject* latin = label("Latin", "EHIE", -180);
        GameObject* other = label("Other", c.text, 180);
        Draw();
        const std::vector<std::uint8_t> px = renderer->ReadPixels();
        auto inked = [&](int x, int y) { return px[(static_cast<size_t>(y) * renderer->width() + x) * 4] > 128; };
        // The last row with ink between two columns.
        auto bottom = [&](int x0, int x1) {
            int last = -1;
            for (int y = 0; y < renderer->height(); ++y)
                for (int x = x0; x < x1; ++x)
                    if (inked(x, y)) last = y;
            return last;
        };
        const int half = renderer->width() / 2;
        int x0 = half, x1 = renderer->width();
        if (c.firstLetterOnly) {
            while (x0 < x1 && bottom(x0, x0 + 1) < 0) ++x0;
            x1 = x0 + static_cast<int>(20 * Screen::scale());  // within the "E"
        }
        const int latinBottom = bottom(0, half), otherBottom = bottom(x0, x1);
        ASSERT_GE(latinBottom, 0);
        ASSERT_GE(otherBottom, 0);
        EXPECT_NEAR(otherBottom, latinBottom, 1);
        engine.DestroyImmediate(latin);
        engine.DestroyImmediate(other);
    }
}

INSTANTIATE_TEST_SUITE_P(Renderer, RendererBaselineTest,
                         ::testing::Values(BaselineCase{"Thai", "ททท", false},
                                           BaselineCase{"LatinInAThaiLine", "Eทท", true},
                                           BaselineCase{"LatinInAKoreanLine", "E한국", true},
                                           BaselineCase{"LatinInAJapaneseLine", "E日本", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererTest, SavesAPngOfTheOutputSize) {
    test::TempDir dir;
    Square("A", "Red", {0, 0}, 0);
    Draw();
    std::string error;
    const auto file = dir.path() / "shot.png";
    ASSERT_TRUE(renderer->SavePng(file, error)) << error;
    SDL_Surface* s = IMG_Load(file.string().c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 720);
    EXPECT_EQ(s->h, 1280);
    SDL_FreeSurface(s);
    EXPECT_FALSE(renderer->SavePng(dir.path() / "no-such-folder" / "x.png", error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos);
}

// Pixels a tool drew itself: written top row first, each in its colour; a
// size that does not match the pixels is refused.
TEST(WritePng, WritesPixelsRowByRow) {
    test::TempDir dir;
    std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,  // red, green, blue
                                    0, 0, 0, 255, 255, 255, 255, 255, 10, 20, 30, 128};
    const auto file = dir.path() / "chart.png";
    std::string error;
    ASSERT_TRUE(WritePng(file, px, 3, 2, error)) << error;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->w, 3);
    ASSERT_EQ(s->h, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            const size_t i = static_cast<size_t>((y * 3 + x) * 4);
            EXPECT_EQ(std::vector<std::uint8_t>(p, p + 4), std::vector<std::uint8_t>(px.begin() + static_cast<long>(i), px.begin() + static_cast<long>(i) + 4))
                << x << "," << y;
        }
    SDL_FreeSurface(s);
    EXPECT_FALSE(WritePng(dir.path() / "wrong.png", px, 2, 2, error));
    EXPECT_NE(error.find("does not match"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "wrong.png"));
}

// A picture that cannot be stored whole is an error naming the file, and no
// piece of it stays behind: not on a full device, not beside a missing folder.
TEST_F(RendererTest, APngThatCannotBeWrittenIsAnErrorAndLeavesNothing) {
    test::TempDir dir;
    std::filesystem::create_directory(dir.path() / "folder");
    Square("A", "Red", {0, 0}, 0);
    Draw();
    struct Case {
        std::filesystem::path file;
        const char* why;
    };
    const Case cases[] = {
        {"/dev/full", "is a character device"},
        {dir.path() / "missing" / "x.png", "No such file or directory"},
        {dir.path() / "folder", "is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        std::string error;
        EXPECT_FALSE(renderer->SavePng(c.file, error));
        EXPECT_EQ(error.rfind("cannot write " + c.file.string() + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"folder"});
    for (const auto& entry : std::filesystem::directory_iterator("/dev"))
        EXPECT_EQ(entry.path().filename().string().rfind("full.tmp", 0), std::string::npos) << entry.path();
}

// A square of one colour under a busy border of rings, so drawing it takes
// long enough for the workers to overlap.
std::string BusySvg(const Rgba& fill) {
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 100'>";
    for (int i = 0; i < 60; ++i)
        svg += "<circle cx='" + std::to_string(5 + (i * 37) % 90) + "' cy='" + std::to_string(5 + (i * 53) % 90) +
               "' r='" + std::to_string(3 + i % 7) + "' fill='none' stroke='#" + std::to_string(100000 + i * 7919 % 899999) +
               "' stroke-width='1.5'/>";
    svg += "<rect x='25' y='25' width='50' height='50' fill='rgb(" + std::to_string(fill[0]) + "," +
           std::to_string(fill[1]) + "," + std::to_string(fill[2]) + ")'/></svg>";
    return svg;
}

// Images that several sprites show at different sizes, as a stage does (a
// piece on the board and in the HUD): every size of one image is drawn from
// the same SVG handle.
class RendererThreadsTest : public RendererTest {
protected:
    static constexpr int kImages = 10;
    static constexpr float kSizes[] = {50, 80, 130};
    void SetUp() override {
        RendererTest::SetUp();
        for (int i = 0; i < kImages; ++i) m_resources->Set("Art/Busy" + std::to_string(i) + ".svg", BusySvg(ColourOf(i)));
        m_resources->Set("Art/Sign.svg",
                         "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100' viewBox='0 0 100 100'>"
                         "<rect width='100' height='100' fill='#0000ff'/>"
                         "<text x='10' y='60' font-size='30' fill='#ffffff'>Lumo</text></svg>");
        for (int i = 0; i < kImages; ++i)
            for (size_t k = 0; k < std::size(kSizes); ++k)
                Square("Busy", "Busy" + std::to_string(i), Place(i, k), 0, kSizes[k]);
        Square("Sign", "Sign", {-250, -520}, 0, 100);
        Square("Big sign", "Sign", {250, -520}, 0, 200);
    }
    static Rgba ColourOf(int i) { return {40 + 17 * i, 250 - 15 * i, (90 * i) % 256, 255}; }
    static Vec2 Place(int image, size_t size) {
        return {-240.0f + 240.0f * static_cast<float>(size), 560.0f - 100.0f * static_cast<float>(image)};
    }
    void ExpectEveryImageDrawn() {
        for (int i = 0; i < kImages; ++i)
            for (size_t k = 0; k < std::size(kSizes); ++k) {
                const Rgba got = At(Place(i, k));
                const Rgba want = ColourOf(i);
                for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 2) << "image " << i << " at size " << kSizes[k];
            }
        EXPECT_EQ(At(Vec2{-295, -555}), kBlue);  // the sign's background, below its text
    }
    static constexpr int kRasters = kImages * static_cast<int>(std::size(kSizes)) + 2;
};

TEST_F(RendererThreadsTest, OneImageAtSeveralSizesRastersSafelyAcrossWorkers) {
    // A fresh renderer each round rasterises everything again, in parallel.
    for (int round = 0; round < 25; ++round) {
        Use(720, 1280);
        LogCapture log;
        Draw();
        ExpectEveryImageDrawn();
        EXPECT_EQ(renderer->stats().rasterisedImages, kRasters);
        EXPECT_EQ(log.text(), "");
        if (HasFailure()) break;
    }
}

// The game's start reads the first screen's art back from the data folder.
TEST_F(RendererThreadsTest, WithAnArtCacheLaterRenderersReadTheArtBackAndDrawTheSame) {
    test::TempDir dir;
    struct Off {
        ~Off() { Renderer::UseArtCache(nullptr); }
    } off;
    Draw();  // without a cache (the default): nothing stored
    const std::vector<std::uint8_t> drawn = renderer->ReadPixels();
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    auto cache = std::make_shared<ArtCache>(dir.path());
    Renderer::UseArtCache(cache);
    Use(720, 1280);
    Draw();
    EXPECT_EQ(renderer->stats().imagesFromCache, 0);
    EXPECT_EQ(cache->Flush(), "");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "read back" : "one file damaged");
        std::unique_ptr<PreparedFrame> prepared;
        std::thread helper([&] { prepared = Renderer::Prepare(engine, 720, 1280); });
        helper.join();
        Use(720, 1280);
        renderer->Adopt(std::move(prepared));
        LogCapture log;
        Draw();
        EXPECT_EQ(renderer->stats().rasterisedImages, kRasters);
        EXPECT_EQ(renderer->stats().imagesFromCache, kRasters - round);
        EXPECT_EQ(renderer->ReadPixels(), drawn);
        EXPECT_EQ(log.text(), "");
        EXPECT_EQ(cache->Flush(), "");
        // Cut one file short: that picture is drawn again and stored whole.
        const auto first = *std::filesystem::directory_iterator(dir.path());
        std::filesystem::resize_file(first.path(), 30);
    }
}

TEST_F(RendererThreadsTest, ArtPreparedOnAnotherThreadIsAdoptedWithoutRasterisingAgain) {
    // The game prepares the first frame on a helper while the window opens.
    std::unique_ptr<PreparedFrame> prepared, twice;
    std::thread helper([&] {
        prepared = Renderer::Prepare(engine, 720, 1280);
        twice = Renderer::Prepare(engine, 720, 1280);
    });
    helper.join();
    ASSERT_NE(prepared, nullptr);
    EXPECT_EQ(prepared->images(), kRasters);
    renderer->Adopt(std::move(prepared));
    renderer->Adopt(std::move(twice));  // the same art again: one copy is kept
    Draw();
    ExpectEveryImageDrawn();
    EXPECT_EQ(renderer->stats().rasterisedImages, 2 * kRasters);  // the two preparations, nothing more
}

}  // namespace
}  // namespace lumo
