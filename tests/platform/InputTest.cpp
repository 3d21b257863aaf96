/*
 * Feeds taps, presses, moves, releases and keys into an engine and checks which object answers.
 * Injected input waits until Frame steps the engine; the listeners that Button attaches then
 * append "click" or "drag" and the object's name to events, which the tests compare. HitTest is
 * the exception: it answers at once, without a frame. Hits are decided by depth first and by
 * hierarchy order when depths are equal.
 */
#include "platform/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "tests/TestSupport.h"

namespace lumo {
namespace {

class InputTest : public test::PlatformFixture {
protected:
    // A tappable square of side 100 at (x, y) whose sprite draws at `depth`.
    GameObject* Button(const std::string& name, float x, float y, int depth, GameObject* parent = nullptr) {
        GameObject* go = engine.CreateObject(name, parent);
        go->localPosition(Vec3{x, y, 0});
        go->AddComponent<Sprite>()->depth(depth);
        // The box is centred on the object, so a button at x reaches from x - 50 to x + 50 unless
        // it or a parent is scaled.
        go->AddComponent<BoxCollider2D>()->m_vSize = Vec2{100, 100};
        TapListener* listener = TapListener::Get(go);
        listener->onClick = [this](GameObject* o) { events.push_back("click " + o->name()); };
        listener->onDragEnd = [this](GameObject* o) { events.push_back("drag " + o->name()); };
        return go;
    }
    void Frame() { engine.Step(1.0 / 60); }

    Engine engine;
    std::vector<std::string> events;
};

struct HitCase {
    const char* name;
    int depthA, depthB;  // A is created first
    int colliderDepthA;  // kWidgetDepth: from the sprite
    const char* expected;
};

class InputHitTest : public InputTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(InputHitTest, TopmostOverlappingColliderTakesTheTap) {
    const HitCase& c = GetParam();
    GameObject* a = Button("A", 0, 0, c.depthA);
    a->GetComponent<BoxCollider2D>()->m_nDepth = c.colliderDepthA;
    // On both axes A spans -50 to 50 and B spans -20 to 80, so the tap at 20 lies in the overlap
    // and only the order decides.
    Button("B", 30, 30, c.depthB);
    engine.input().InjectTap(Vec2{20, 20});  // inside both
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{std::string("click ") + c.expected}));
}

// In the fourth case A's collider has a depth of its own, 9, which beats B's 5 although A's sprite
// is only at 1. The other cases leave the collider at kWidgetDepth, so the sprites' depths are
// compared.
INSTANTIATE_TEST_SUITE_P(
    Input, InputHitTest,
    ::testing::Values(HitCase{"HigherDepthWinsEvenWhenEarlier", 5, 1, BoxCollider2D::kWidgetDepth, "A"},
                      HitCase{"HigherDepthWinsWhenLater", 1, 5, BoxCollider2D::kWidgetDepth, "B"},
                      HitCase{"EqualDepthLaterInHierarchyWins", 3, 3, BoxCollider2D::kWidgetDepth, "B"},
                      HitCase{"ColliderDepthOverridesTheSprites", 1, 5, 9, "A"},
                      HitCase{"NegativeDepthsCompare", -4, -2, BoxCollider2D::kWidgetDepth, "B"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, ChildLaterInHierarchyDrawsOverItsParent) {
    GameObject* panel = Button("Panel", 0, 0, 2);
    // Position and depth equal the panel's, which leaves the hierarchy as the only thing that can
    // put the child on top.
    Button("Child", 0, 0, 2, panel);
    engine.input().InjectTap(Vec2{0, 0});
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"click Child"}));
}

TEST_F(InputTest, InactiveDisabledAndDestroyedCollidersAreSkipped) {
    Button("Bottom", 0, 0, 0);
    GameObject* inactive = Button("Inactive", 0, 0, 10);
    inactive->SetActive(false);
    GameObject* parentOff = Button("ParentOff", 500, 0, 0);
    Button("InsideInactiveParent", 0, 0, 11, parentOff);
    parentOff->SetActive(false);
    Button("Disabled", 0, 0, 12)->GetComponent<BoxCollider2D>()->enabled(false);
    // No frame runs before the HitTest below, so an object must stop taking hits as soon as
    // Destroy is called. At depth 13 it would otherwise win over Bottom.
    engine.Destroy(Button("Destroyed", 0, 0, 13));
    EXPECT_EQ(engine.input().HitTest(Vec2{0, 0})->name(), "Bottom");
}

TEST_F(InputTest, ColliderFollowsTheWorldTransform) {
    GameObject* root = engine.CreateObject("Root");
    root->localPosition(Vec3{200, 0, 0});
    root->localScale(Vec3{2, 2, 1});
    GameObject* b = Button("Big", 10, 0, 0, root);  // world centre 220, half size 100
    b->GetComponent<BoxCollider2D>()->m_vCenter = Vec2{0, 10};  // world centre y 20
    auto& input = engine.input();
    // The centre is x 200 + 2 * 10 = 220 and y 2 * 10 = 20, so the collider spans x 120 to 320 and
    // y -80 to 120. The first two points lie 10 units inside opposite corners, the last two one
    // unit outside an edge.
    EXPECT_EQ(input.HitTest(Vec2{310, 110}), b);
    EXPECT_EQ(input.HitTest(Vec2{130, -70}), b);
    EXPECT_EQ(input.HitTest(Vec2{321, 20}), nullptr);
    EXPECT_EQ(input.HitTest(Vec2{220, -81}), nullptr);
}

TEST_F(InputTest, TapsReachListenersAtTheStartOfTheNextFrame) {
    Button("A", 0, 0, 0);
    engine.input().InjectTap(Vec2{0, 0});
    EXPECT_TRUE(events.empty());
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"click A"}));
    // A second frame without new input shows that the tap was used up by the first.
    Frame();
    EXPECT_EQ(events.size(), 1u);
}

struct GestureCase {
    const char* name;
    Vec2 press, move, release;
    const char* expected;  // "" for nothing
};

class InputGestureTest : public InputTest, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(InputGestureTest, PressAndReleaseMakeAClickOrADrag) {
    const GestureCase& c = GetParam();
    Button("A", 0, 0, 0);
    Button("B", 300, 0, 0);
    auto& input = engine.input();
    // All three steps are queued before a single frame, so they must be handled in order within
    // it, and a move must count even though the release follows in the same frame.
    input.InjectPress(c.press);
    input.InjectMove(c.move);
    input.InjectRelease(c.release);
    Frame();
    if (std::string(c.expected).empty())
        EXPECT_TRUE(events.empty());
    else
        EXPECT_EQ(events, (std::vector<std::string>{c.expected}));
}

// A release 10 units from the press makes no drag and a move of 40 does, so the threshold lies
// between them. In the last case A ends at x 50: the press at 45 hits it, the release at 55 misses
// it, and neither a click nor a drag results. The point at 150 lies in the gap between A, which
// ends at 50, and B, which starts at 250.
INSTANTIATE_TEST_SUITE_P(
    Input, InputGestureTest,
    ::testing::Values(GestureCase{"SmallWobbleIsStillAClick", {0, 0}, {8, 0}, {5, 5}, "click A"},
                      GestureCase{"MoveBeyondTheThresholdIsADrag", {0, 0}, {40, 0}, {40, 0}, "drag A"},
                      GestureCase{"DragBackToTheStartIsStillADrag", {0, 0}, {40, 0}, {0, 0}, "drag A"},
                      GestureCase{"DragEndsOnThePressedObject", {0, 0}, {300, 0}, {300, 0}, "drag A"},
                      GestureCase{"PressOnNothingDoesNothing", {150, 0}, {150, 0}, {150, 0}, ""},
                      GestureCase{"ReleaseOffTheObjectWithinThresholdIsNoClick", {45, 0}, {45, 0}, {55, 0}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, ObjectDestroyedOrHiddenBetweenPressAndReleaseGetsNothing) {
    GameObject* a = Button("A", 0, 0, 0);
    GameObject* b = Button("B", 300, 0, 0);
    auto& input = engine.input();
    input.InjectPress(Vec2{0, 0});
    input.InjectPress(Vec2{300, 0});  // a second finger is ignored by the single-touch model
    Frame();
    b->SetActive(false);
    input.InjectRelease(Vec2{300, 0});
    Frame();
    input.InjectPress(Vec2{0, 0});
    // This frame delivers the press, so A is already the pressed object when it is destroyed ahead
    // of the release.
    Frame();
    engine.DestroyImmediate(a);
    input.InjectRelease(Vec2{0, 0});
    Frame();  // must not touch the destroyed object
    EXPECT_TRUE(events.empty());
}

TEST_F(InputTest, InjectTapOnHitTestsSoACoveringObjectTakesIt) {
    GameObject* a = Button("A", 0, 0, 0);
    Button("Cover", 0, 0, 5);
    // True means that a tap was injected, not that this object will get it: Cover, at depth 5 over
    // the same spot, takes it. Without a collider, or with a null object, there is nowhere to tap
    // and the result is false.
    EXPECT_TRUE(engine.input().InjectTapOn(a));
    EXPECT_FALSE(engine.input().InjectTapOn(engine.CreateObject("NoCollider")));
    EXPECT_FALSE(engine.input().InjectTapOn(nullptr));
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"click Cover"}));
}

TEST_F(InputTest, KeyDownHoldsForOneFrame) {
    auto& input = engine.input();
    input.InjectKeyDown(Key::Escape);
    // Like a tap, a key counts only from the next step on, and the step after that clears it
    // again.
    EXPECT_FALSE(input.GetKeyDown(Key::Escape));
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    EXPECT_FALSE(input.GetKeyDown(Key::Enter));
    Frame();
    EXPECT_FALSE(input.GetKeyDown(Key::Escape));
}

class HookTarget : public Component {
public:
    void Pressed(const HookArg&) { ++count; }
    int count = 0;
};

TEST_F(InputTest, TapHookCallsTheNamedHookOnItsTargetOrLogsWhenMissing) {
    // The registry is a single instance that outlives the test, so the static initialiser
    // registers the type only once even when the test is repeated in one process.
    static const bool registered = [] {
        ComponentRegistry::Instance().Register<HookTarget>("InputTestHookTarget").Hook("Pressed", &HookTarget::Pressed);
        return true;
    }();
    (void)registered;
    GameObject* target = engine.CreateObject("Target");
    auto* hooks = target->AddComponent<HookTarget>();

    GameObject* button = engine.CreateObject("Button");
    button->AddComponent<BoxCollider2D>();
    auto* tap = button->AddComponent<TapHook>();
    tap->m_goTarget = target;
    tap->m_strHook = "Pressed";
    engine.input().InjectTapOn(button);
    Frame();
    EXPECT_EQ(hooks->count, 1);

    // The new name applies to the next tap without adding the component again. An unknown hook
    // calls nothing, so the count stays at 1 and the log carries the name.
    tap->m_strHook = "Missing";
    LogCapture log;
    engine.input().InjectTapOn(button);
    Frame();
    EXPECT_EQ(hooks->count, 1);
    EXPECT_TRUE(log.Contains("Missing")) << log.text();
}

}  // namespace
}  // namespace lumo
