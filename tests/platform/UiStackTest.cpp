/*
 * Drives the screen stack through a real engine, one frame at a time, and checks what is open,
 * what is queued and who receives taps and the back key. A test makes requests on the stack, runs
 * a frame so that they take effect, then compares the stack's names and the shared journal with
 * what it expects. Code hung on the probe runs inside the frame, which separates the state during
 * a frame from the state after it. Screens come either from code or from the JSON templates that
 * the fixture registers before each test.
 */
#include "platform/UiStack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "tests/TestSupport.h"

namespace lumo {
namespace {

using Lines = std::vector<std::string>;

// A screen that writes what reaches it into a shared journal.
class TestScreen : public UiScreen {
public:
    // Receives the extra arguments given to Open or Queue, after the template's fields are set, so
    // the text passed here replaces the template's.
    void SetUp(std::string text, int number) {
        m_strText = std::move(text);
        m_nNumber = number;
    }
    // Notes the object's name, not the component type, so several screens of one type can be told
    // apart. The journal is null on a template screen until a test sets it.
    void OnBack() override {
        if (journal) journal->push_back("back " + gameObject()->name());
        if (closeOnBack) Close();
    }
    // Bound to the screen's own button: closes, then goes on using its objects.
    void OnClose() {
        Close();
        GameObject* button = gameObject()->Find("Button");
        // Tells a deferred close from an immediate one: if Close destroyed the tree at once, the
        // shorter line would land in the journal and the popup test would fail.
        if (journal) journal->push_back(button && !button->isDestroying() ? "closed, button still whole" : "closed");
    }

    Lines* journal = nullptr;
    bool closeOnBack = false;
    std::string m_strText;
    int m_nNumber = 0;
};
// Adds nothing but a type of its own. Names() reports registered component names, so two open
// TestScreens would read the same.
class OtherScreen : public TestScreen {};

// Reads the stack during LateUpdate, when every request of the frame was made.
class Probe : public Component {
public:
    void Update() override {
        if (onUpdate) onUpdate();
    }
    // Overwritten each frame, so after Frame() it still holds the stack as it stood before that
    // frame's requests were applied.
    void LateUpdate() override { names = gameObject()->engine().uiStack().Names(); }
    // Stays set from frame to frame until a test replaces it; a request made in it is made again
    // on every frame it runs.
    std::function<void()> onUpdate;
    Lines names;
};

class UiStackTest : public test::PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        auto& r = ComponentRegistry::Instance();
        // The registry is shared by the tests of one process while SetUp runs for each of them, so
        // the types are registered once.
        if (!r.Find("UiStackTest.Screen")) {
            r.Register<TestScreen>("UiStackTest.Screen")
                .Field("text", &TestScreen::m_strText)
                .Hook("OnClose", &TestScreen::OnClose);
            r.Register<OtherScreen>("UiStackTest.Other");
        }
        // The root is moved and scaled on purpose, so that a test can see Open reset both. The
        // button's hook calls OnClose on the screen at the root.
        m_resources->Set("Popup/Message", R"({"name": "Message", "position": [30, 40], "scale": [2, 2, 1],
            "components": [{"type": "UiStackTest.Screen", "text": "from the template"}],
            "children": [{"name": "Button", "position": [200, 0],
                          "components": [{"type": "BoxCollider2D", "size": [100, 100]},
                                         {"type": "Button", "target": ".", "hook": "OnClose"}]}]})");
        m_resources->Set("Popup/Other", R"({"name": "Other", "components": [{"type": "UiStackTest.Other"}]})");
        // Loads well but has no screen on its root, a different failure from a path that does not
        // exist.
        m_resources->Set("Popup/NoScreen", R"({"name": "NoScreen", "components": [{"type": "Sprite"}]})");
        m_resources->Set("Scenes/Empty", R"({"objects": [{"name": "Ground"}]})");
        probe = engine.CreateObject("Probe")->AddComponent<Probe>();
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
    }
    UiStack& stack() { return engine.uiStack(); }
    // A screen built in code; its tap target sits at (x, 0).
    template <class T = TestScreen>
    T* Screen(const std::string& name, float x, bool passThrough = false) {
        // Builds the screen without opening it; the caller does that. The tap target is a child
        // named after the screen, "A button" for "A", and tests look it up by that name.
        GameObject* root = engine.CreateObject(name);
        T* screen = root->AddComponent<T>();
        screen->m_IsPassThrough = passThrough;
        screen->journal = &journal;
        Target(name + " button", x, root);
        return screen;
    }
    // A tappable square of side 100 at (x, 0) that notes its taps.
    GameObject* Target(const std::string& name, float x, GameObject* parent = nullptr, int depth = 0) {
        GameObject* go = engine.CreateObject(name, parent);
        go->position(Vec3{x, 0, 0});
        auto* collider = go->AddComponent<BoxCollider2D>();
        collider->m_vSize = Vec2{100, 100};
        collider->m_nDepth = depth;
        TapListener::Get(go)->onClick = [this](GameObject* o) { journal.push_back("tap " + o->name()); };
        return go;
    }
    Lines Taps(const std::vector<GameObject*>& targets) {
        // Every tap goes in before the one frame that handles them, so the journal lists hits in
        // the order of the targets passed in.
        for (GameObject* t : targets) engine.input().InjectTapOn(t);
        Frame();
        // Hands the lines over and leaves the journal empty, so the next call reports its own taps
        // alone.
        return std::exchange(journal, {});
    }

    Engine engine;
    Probe* probe = nullptr;
    Lines journal;
};

TEST_F(UiStackTest, OpenAndCloseRequestsTakeEffectAtTheEndOfTheFrame) {
    TestScreen* a = Screen("A", 0);
    // Asked during Update, so the probe's LateUpdate in the same frame can show that the request
    // is still waiting.
    probe->onUpdate = [&] { stack().Open(a); };
    Frame();
    EXPECT_EQ(probe->names, Lines{}) << "not open yet while the frame runs";
    EXPECT_EQ(stack().Names(), Lines{"UiStackTest.Screen"});
    EXPECT_TRUE(a->isOpen());

    // Turns false once the object is destroyed. The raw pointer a must not be used after the
    // closing frame.
    WeakRef<GameObject> object = a->gameObject();
    probe->onUpdate = [&] {
        a->Close();
        EXPECT_TRUE(a->isClosing());
        EXPECT_FALSE(a->gameObject()->isDestroying()) << "the object stays whole for the rest of the frame";
    };
    Frame();
    EXPECT_EQ(probe->names, Lines{"UiStackTest.Screen"}) << "still open while the frame runs";
    EXPECT_EQ(stack().Names(), Lines{});
    EXPECT_FALSE(object) << "a closed screen's object is destroyed in the same end of frame";
}

TEST_F(UiStackTest, RequestsApplyInTheOrderMade) {
    TestScreen* a = Screen("A", 0);
    OtherScreen* b = Screen<OtherScreen>("B", 200);
    stack().Open(a);
    stack().Open(b);
    Frame();
    EXPECT_EQ(stack().Names(), (Lines{"UiStackTest.Screen", "UiStackTest.Other"})) << "bottom to top";
    EXPECT_EQ(stack().top(), b);
    // The order goes from A, B to B, A. There is no second entry for A, as the list after B closes
    // shows.
    stack().Open(a);  // already open: moves to the top
    Frame();
    EXPECT_EQ(stack().top(), a);
    b->Close();
    stack().Open(b);  // asked after the close: the close wins
    Frame();
    EXPECT_EQ(stack().Names(), Lines{"UiStackTest.Screen"});
}

TEST_F(UiStackTest, ATemplateScreenGetsItsArgumentsAndSitsAtItsParentsOrigin) {
    GameObject* layer = engine.CreateObject("Layer");
    // Placed off the origin so that a local position of zero differs from a world position of
    // zero. The template's own (30, 40) and scale of 2 must both give way.
    layer->localPosition(Vec3{5, 6, 0});
    TestScreen* s = stack().Open<TestScreen>("Popup/Message", layer, std::string("Hello"), 7);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_strText, "Hello") << "the arguments come after the template's own settings";
    EXPECT_EQ(s->m_nNumber, 7);
    EXPECT_EQ(s->gameObject()->parent(), layer);
    EXPECT_EQ(s->gameObject()->localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(s->gameObject()->localScale(), (Vec3{1, 1, 1}));
    EXPECT_FALSE(s->isOpen()) << "built at once, opened at the end of the frame";
    Frame();
    EXPECT_TRUE(s->isOpen());

    TestScreen* rooted = stack().Open<TestScreen>("Popup/Message", nullptr, std::string("x"), 1);
    ASSERT_NE(rooted, nullptr);
    EXPECT_EQ(rooted->gameObject()->parent(), nullptr) << "no parent: a scene root";
}

TEST_F(UiStackTest, ATemplateThatIsNoScreenOpensNothing) {
    // Has to exist before the two calls below, which log their failures as they return null.
    LogCapture log;
    EXPECT_EQ(stack().Open<TestScreen>("Popup/NoScreen", nullptr, std::string(), 0), nullptr);
    EXPECT_EQ(stack().Open<TestScreen>("Popup/Missing", nullptr, std::string(), 0), nullptr);
    Frame();
    EXPECT_TRUE(log.Contains("Popup/NoScreen: its root has no TestScreen")) << log.text();
    EXPECT_TRUE(log.Contains("Popup/Missing")) << log.text();
    EXPECT_EQ(engine.Find("NoScreen"), nullptr) << "the tree that was built goes";
    EXPECT_EQ(stack().Names(), Lines{});
}

TEST_F(UiStackTest, APopupClosesItselfFromItsOwnButton) {
    TestScreen* s = stack().Open<TestScreen>("Popup/Message", nullptr, std::string(), 0);
    ASSERT_NE(s, nullptr);
    // Open returns the built screen at once, so the journal can be attached before the button is
    // tapped; the Screen helper did not make this one.
    s->journal = &journal;
    Frame();
    WeakRef<GameObject> object = s->gameObject();
    ASSERT_TRUE(engine.input().InjectTapOn(s->gameObject()->Find("Button")));
    Frame();
    EXPECT_EQ(journal, Lines{"closed, button still whole"});
    EXPECT_FALSE(object);
    EXPECT_EQ(stack().Names(), Lines{});
}

// Where a tap lands with screens open: each target sits apart, so a tap
// either reaches the target or nothing.
TEST_F(UiStackTest, TapsReachOnlyTheTopModalScreenAndWhatItLetsThrough) {
    // The five squares have side 100 and stand 200 apart, from -500 to 300, so they do not
    // overlap.
    GameObject* ground = Target("ground", -300, nullptr, 5000);  // the scene's, at a depth above every screen's
    GameObject* cover = Target("cover", -500);
    cover->GetComponent<BoxCollider2D>()->m_IsOverScreens = true;
    TestScreen* a = Screen("A", -100);
    TestScreen* b = Screen("B", 100);
    TestScreen* message = Screen("M", 300, true);
    GameObject* aButton = a->gameObject()->Find("A button");
    GameObject* bButton = b->gameObject()->Find("B button");
    GameObject* mButton = message->gameObject()->Find("M button");
    const std::vector<GameObject*> all = {ground, cover, aButton, bButton, mButton};

    // The three screens are built but not opened, so their buttons take taps like other scene
    // objects.
    EXPECT_EQ(Taps(all), (Lines{"tap ground", "tap cover", "tap A button", "tap B button", "tap M button"}))
        << "nothing open: the scene is the root";
    stack().Open(message);
    Frame();
    EXPECT_EQ(Taps(all), (Lines{"tap ground", "tap cover", "tap A button", "tap B button", "tap M button"}))
        << "a pass-through message blocks nothing";
    // The stack is now M, A: the message lies under a modal screen and loses its taps together
    // with the ground.
    stack().Open(a);
    Frame();
    EXPECT_EQ(Taps(all), (Lines{"tap cover", "tap A button"})) << "a modal popup over the message";
    // Opening it again lifts it above A, giving A, M. Being pass-through, it leaves A's button
    // within reach.
    stack().Open(message);
    Frame();
    EXPECT_EQ(Taps(all), (Lines{"tap cover", "tap A button", "tap M button"})) << "the message above the popup";
    stack().Open(b);
    Frame();
    EXPECT_EQ(Taps(all), (Lines{"tap cover", "tap B button"})) << "only the top modal popup";
    b->LetThrough(ground);
    EXPECT_EQ(Taps(all), (Lines{"tap ground", "tap cover", "tap B button"})) << "what the top lets through";
    // With B hidden the answer falls back to that of A, M, and the ground that B let through is
    // blocked again.
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Taps(all), (Lines{"tap cover", "tap A button", "tap M button"}))
        << "a hidden popup is not open, nor what it let through";
    a->Close();
    b->Close();
    Frame();
    // The closed screens' buttons were destroyed with them, so the full list, which still holds
    // their pointers, must not be used here.
    EXPECT_EQ(Taps({ground, cover, mButton}), (Lines{"tap ground", "tap cover", "tap M button"}));
}

// One back key scenario. The name becomes part of the test's name, so it must be unique and made
// of characters valid in an identifier.
struct BackCase {
    const char* name;
    std::vector<std::string> open;  // bottom to top; "+" at the end passes the key on
    // The journal expected after the key, from the top screen downwards.
    Lines handlers;
    // Whether the scene may act on the key during that frame's Update.
    bool scene;
};

class UiStackBackTest : public UiStackTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(UiStackBackTest, TheBackKeyGoesToTheTopScreenFirst) {
    const BackCase& c = GetParam();
    for (const std::string& entry : c.open) {
        // "B+" makes a screen named "B" that passes the key on, while "B" makes one that keeps it.
        // An entry must not be empty, since back() needs a character.
        const bool passes = entry.back() == '+';
        TestScreen* s = Screen(passes ? entry.substr(0, entry.size() - 1) : entry, 0);
        s->m_IsPassBack = passes;
        stack().Open(s);
    }
    // The opens must be applied before the key goes in, or no screen would be there to take it.
    Frame();
    bool sceneSaw = false;
    // Asked from inside the frame, because the answer is false again afterwards. The next Frame
    // overwrites sceneSaw, so it is checked before that.
    probe->onUpdate = [&] { sceneSaw = stack().IsBackKeyForScene(); };
    engine.input().InjectKeyDown(Key::Escape);
    Frame();
    EXPECT_EQ(journal, c.handlers);
    EXPECT_EQ(sceneSaw, c.scene);
    Frame();
    EXPECT_FALSE(stack().IsBackKeyForScene()) << "for the frame of the key only";
}

INSTANTIATE_TEST_SUITE_P(
    UiStack, UiStackBackTest,
    ::testing::Values(BackCase{"NothingOpenTheSceneHasIt", {}, {}, true},
                      BackCase{"OnePopupKeepsIt", {"A"}, {"back A"}, false},
                      BackCase{"OnlyTheTopOfTwo", {"A", "B"}, {"back B"}, false},
                      BackCase{"ATopThatPassesItOn", {"A", "B+"}, {"back B", "back A"}, false},
                      BackCase{"EveryScreenPassesItOn", {"A+", "B+"}, {"back B", "back A"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiStackTest, TheBackKeyClosesOnlyTheTopAndSkipsHiddenOrClosingScreens) {
    TestScreen* a = Screen("A", 0);
    TestScreen* b = Screen("B", 0);
    TestScreen* c = Screen("C", 0);
    for (TestScreen* s : {a, b, c}) {
        s->closeOnBack = true;
        stack().Open(s);
    }
    Frame();
    c->gameObject()->SetActive(false);
    engine.input().InjectKeyDown(Key::Escape);
    Frame();
    EXPECT_EQ(journal, Lines{"back B"}) << "the hidden top is skipped";
    // B closed on the key, and the hidden C is not listed either, which leaves A alone.
    ASSERT_EQ(stack().screens(), std::vector<UiScreen*>{a});
    // Drops "back B", so that the empty journal expected below speaks for the second key alone.
    journal.clear();
    a->Close();  // asked outside the frame: A is going, so the key is the scene's
    engine.input().InjectKeyDown(Key::Escape);
    bool sceneSaw = false;
    probe->onUpdate = [&] { sceneSaw = stack().IsBackKeyForScene(); };
    Frame();
    EXPECT_EQ(journal, Lines{});
    EXPECT_TRUE(sceneSaw);
}

TEST_F(UiStackTest, QueuedOpensWaitTillNothingModalStandsAboveTheirAnchor) {
    TestScreen* a = Screen("A", 0);
    stack().Open(a);
    Frame();
    // The third argument is the anchor. Null leaves the entry to the scene, so any modal screen
    // holds it back; the values after it go to SetUp.
    stack().Queue<TestScreen>("Popup/Message", nullptr, nullptr, std::string("first"), 1);
    stack().Queue<TestScreen>("Popup/Message", nullptr, nullptr, std::string("second"), 2);
    // Several frames, to show that the entries really wait and are not just a frame late.
    Frame(3);
    EXPECT_EQ(stack().screens().size(), 1u) << "the scene's queue waits while A is open";
    EXPECT_EQ(stack().queuedCount(), 2u);

    TestScreen* message = Screen("M", 0, true);
    stack().Open(message);
    a->Close();
    // One end of frame both closes A and opens the first entry, so the stack holds M and "first".
    Frame();
    ASSERT_EQ(stack().screens().size(), 2u) << "a pass-through message holds nobody up";
    auto* first = dynamic_cast<TestScreen*>(stack().top());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_strText, "first");
    EXPECT_EQ(first->m_nNumber, 1);
    EXPECT_EQ(stack().queuedCount(), 1u) << "the second waits for the first";

    // The first popup is modal and was holding the second back; closing it lets the second open in
    // the same end of frame.
    first->Close();
    Frame();
    auto* second = dynamic_cast<TestScreen*>(stack().top());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_strText, "second");
    EXPECT_EQ(stack().queuedCount(), 0u);
}

TEST_F(UiStackTest, AQueueAnchoredOnAScreenOpensOverItInTurn) {
    TestScreen* result = Screen("Result", 0);
    stack().Open(result);
    Frame();
    stack().Queue<TestScreen>("Popup/Message", nullptr, result, std::string("quest 1"), 1);
    stack().Queue<TestScreen>("Popup/Message", nullptr, result, std::string("quest 2"), 2);
    Frame();
    ASSERT_EQ(stack().screens().size(), 2u) << "nothing stands above the anchor: the first opens at once";
    EXPECT_EQ(dynamic_cast<TestScreen*>(stack().top())->m_strText, "quest 1");
    stack().top()->Close();
    Frame();
    EXPECT_EQ(dynamic_cast<TestScreen*>(stack().top())->m_strText, "quest 2");
    EXPECT_EQ(stack().screens().front(), result);

    // An anchor that has gone leaves the queue to the scene: it waits for
    // every modal screen.
    TestScreen* other = Screen("Other", 0);
    // Queued on a screen that is opened and closed within one frame, so the anchor is gone when
    // the queue is next served.
    stack().Queue<TestScreen>("Popup/Message", nullptr, other, std::string("later"), 3);
    stack().Open(other);
    other->Close();
    Frame(2);
    EXPECT_EQ(stack().queuedCount(), 1u);
    // The top is still "quest 2". Both it and the result screen are modal, so "later" has to wait
    // until the two are closed.
    stack().top()->Close();
    result->Close();
    Frame();
    EXPECT_EQ(dynamic_cast<TestScreen*>(stack().top())->m_strText, "later");
}

TEST_F(UiStackTest, ASceneSwitchEmptiesTheStackAndItsRequests) {
    TestScreen* a = Screen("A", 0);
    stack().Open(a);
    Frame();
    // A is modal and open, so this entry is still waiting when the scene changes.
    stack().Queue<TestScreen>("Popup/Message", nullptr, nullptr, std::string("queued"), 1);
    TestScreen* survivor = Screen("Survivor", 0);
    // Keeps the object alive through the load. Its absence from the stack then shows that the
    // request was dropped, not that its screen had died.
    survivor->gameObject()->DontDestroyOnLoad();
    probe->onUpdate = [&] {
        // The open request is still pending when the load is asked for in the same Update.
        stack().Open(survivor);
        engine.LoadScene("Empty");
    };
    Frame();
    EXPECT_EQ(stack().Names(), Lines{});
    EXPECT_EQ(stack().queuedCount(), 0u);
    // Further frames would bring out a request or queue entry that had outlived the switch.
    Frame(2);
    EXPECT_EQ(stack().Names(), Lines{}) << "the request made before the switch is gone too";
    EXPECT_NE(engine.Find("Survivor"), nullptr) << "its object survives, outside the stack";
    EXPECT_NE(engine.Find("Ground"), nullptr);
}

}  // namespace
}  // namespace lumo
