/*
 * Tests the UI widgets in a headless engine: panels, progress bars, toggles, text fields, input,
 * layouts, anchors, springs, scrolling, tweens, buttons and templates. A test builds objects,
 * queues input with the Inject calls and steps frames; queued input takes effect when a frame
 * runs, so a Frame() stands between an action and its check. Fields written directly are likewise
 * picked up by the next frame, whereas setters and calls such as Reposition work at once. The
 * fixtures build on each other, with WidgetsTest giving a fixed screen size and the helper for
 * boxes, and the expected numbers follow from positions around a screen whose origin is its
 * centre.
 */
#include "platform/Widgets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Headless.h"
#include "platform/Log.h"
#include "platform/Screen.h"
#include "platform/Template.h"
#include "tests/TestSupport.h"

namespace lumo {
namespace {

// Shared base of the widget tests, apart from the tweens, which need another frame length, and the
// tests that need no engine.
class WidgetsTest : public test::PlatformFixture {
protected:
    void SetUp() override {
        test::PlatformFixture::SetUp();
        // The screen size is static state, so it is set before each test and put back afterwards;
        // the anchor, cover and screen view tests change it.
        Screen::Set(Vec2{Screen::kDesignWidth, Screen::kDesignHeight}, 1);
    }
    void TearDown() override {
        Screen::Set(Vec2{Screen::kDesignWidth, Screen::kDesignHeight}, 1);
        test::PlatformFixture::TearDown();
    }

    Engine& engine() { return runner.engine(); }
    Input& input() { return engine().input(); }
    // Injected input and directly written fields are seen when a frame runs, so tests call this
    // before they check.
    void Frame(int n = 1) { runner.Step(n); }

    // An object with a sprite of that size and depth; with `tappable` also a
    // collider of the same size.
    GameObject* Box(const std::string& name, Vec2 at, Vec2 size, GameObject* parent = nullptr, int depth = 0,
                    bool tappable = true) {
        GameObject* go = engine().CreateObject(name, parent);
        go->localPosition(Vec3{at.x, at.y, 0});
        auto* sprite = go->AddComponent<Sprite>();
        sprite->size(size);
        sprite->depth(depth);
        // The collider gets the size of the sprite, so what a test taps matches what it would see.
        if (tappable) go->AddComponent<BoxCollider2D>()->m_vSize = size;
        return go;
    }

    HeadlessRunner runner;
};

// ---- panels -------------------------------------------------------------------

TEST_F(WidgetsTest, PanelDepthsAddUpAndAlphasMultiply) {
    // The sprite lies under two panels: depth 100 + 10 + 3 = 113 and alpha 0.5 * 0.5 * 0.8 = 0.2.
    // Its collider gets the same depth, so hits follow the drawing order.
    GameObject* screen = engine().CreateObject("Screen");
    auto* outer = screen->AddComponent<Panel>();
    outer->m_nDepth = 100;
    outer->alpha(0.5f);
    GameObject* popup = engine().CreateObject("Popup", screen);
    auto* inner = popup->AddComponent<Panel>();
    inner->m_nDepth = 10;
    inner->alpha(0.5f);
    GameObject* icon = Box("Icon", {}, {10, 10}, popup, 3);
    auto* sprite = icon->GetComponent<Sprite>();
    sprite->alpha(0.8f);

    WidgetDrawState s = DrawStateOf(*sprite);
    EXPECT_EQ(s.depth, 113);
    EXPECT_FLOAT_EQ(s.alpha, 0.2f);
    EXPECT_FALSE(s.clipped);
    EXPECT_EQ(icon->GetComponent<BoxCollider2D>()->hitDepth(), 113);

    // Without the inner panel 100 + 3 = 103 and 0.5 * 0.8 = 0.4 are left. No frame is run: the
    // state is worked out when asked for.
    inner->enabled(false);
    s = DrawStateOf(*sprite);
    EXPECT_EQ(s.depth, 103) << "a disabled panel does nothing";
    EXPECT_FLOAT_EQ(s.alpha, 0.4f);
    EXPECT_EQ(DrawStateOf(*screen->AddComponent<Sprite>()).depth, 100) << "the panel's own object is in its range";
}

TEST_F(WidgetsTest, NestedClipRectanglesOverlapInWorldUnits) {
    GameObject* outer = engine().CreateObject("Outer");
    outer->localPosition(Vec3{100, 0, 0});
    outer->localScale(Vec3{2, 2, 1});
    auto* a = outer->AddComponent<Panel>();
    a->m_IsClip = true;
    // The half size 50 is doubled by the scale of 2, which gives 100 to each side of x = 100.
    a->m_vClipSize = Vec2{100, 100};  // world x 0..200, y -100..100
    GameObject* inner = engine().CreateObject("Inner", outer);
    inner->localPosition(Vec3{25, 0, 0});
    auto* b = inner->AddComponent<Panel>();
    b->m_IsClip = true;
    b->m_vClipCenter = Vec2{0, 20};
    // The inner centre is at x = 100 + 25 * 2 = 150, and the clip centre is raised by 20 * 2 = 40.
    // The inner panel takes over the scale of its parent, so its half size is 100 too.
    b->m_vClipSize = Vec2{100, 100};  // world x 50..250, y -60..140
    GameObject* leaf = Box("Leaf", {}, {10, 10}, inner);

    const WidgetDrawState s = DrawStateOf(*leaf->GetComponent<Sprite>());
    ASSERT_TRUE(s.clipped);
    // The overlap, given as left, bottom, right and top: x from 50 to 200 and y from -60 to 100.
    EXPECT_EQ(s.clip, (ClipRect{50, -60, 200, 100}));

    // Moves the inner rectangle to x 450..650, clear of the outer one at 0..200. The result must
    // be empty and contain no point, not even one on the outer edge.
    b->m_vClipCenter = Vec2{200, 0};  // no overlap left
    const PanelState apart = PanelStateOf(leaf);
    EXPECT_TRUE(apart.clip.empty());
    EXPECT_FALSE(apart.clip.Contains(Vec2{200, 0}));
}

// Panel depth is added to the depth of the widget, so 1000 + 0 beats 0 + 50 although Play was
// created later.
TEST_F(WidgetsTest, PanelDepthDecidesTheHitOverWidgetDepths) {
    GameObject* popup = engine().CreateObject("PopupPanel");
    popup->AddComponent<Panel>()->m_nDepth = 1000;
    GameObject* ok = Box("Ok", {}, {100, 100}, popup, 0);
    GameObject* screen = engine().CreateObject("ScreenPanel");
    screen->AddComponent<Panel>()->m_nDepth = 0;
    GameObject* play = Box("Play", {}, {100, 100}, screen, 50);  // later and a higher widget depth
    EXPECT_EQ(input().HitTest(Vec2{0, 0}), ok);

    // 0 + 999 is still one short of 1000. Raising the panel to 2 below gives 1001, and Play wins.
    play->GetComponent<BoxCollider2D>()->m_nDepth = 999;
    EXPECT_EQ(input().HitTest(Vec2{0, 0}), ok) << "a collider's own depth is offset by its panel too";
    screen->GetComponent<Panel>()->m_nDepth = 2;
    EXPECT_EQ(input().HitTest(Vec2{0, 0}), play);
}

// ---- progress bar -------------------------------------------------------------

struct ProgressCase {
    // A value as written, and the value and label text it must lead to.
    const char* name;
    float value;
    ProgressText text;
    float expectedValue;
    const char* expectedText;
};

class WidgetsProgressTest : public WidgetsTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(WidgetsProgressTest, ValueIsClampedAndDrivesFillAndLabel) {
    const ProgressCase& c = GetParam();
    GameObject* bar = engine().CreateObject("Bar");
    auto* fill = Box("Fill", {}, {200, 20}, bar, 0, false)->GetComponent<Sprite>();
    auto* label = engine().CreateObject("Text", bar)->AddComponent<Label>();
    // Text that the bar would not produce, so the case without text can prove that the label was
    // left alone.
    label->text("unchanged");
    auto* progress = bar->AddComponent<ProgressBar>();
    progress->m_uiForeground = fill;
    progress->m_uiLabel = label;
    progress->m_eText = c.text;
    progress->m_nTotal = 8;
    // The setter comes after the references and the total, because it updates the fill and the
    // label at once; no frame runs in this test.
    progress->value(c.value);
    EXPECT_FLOAT_EQ(progress->value(), c.expectedValue);
    EXPECT_FLOAT_EQ(fill->fillAmount(), c.expectedValue);
    EXPECT_EQ(label->text(), c.expectedText);
}

// Percentages are cut, not rounded, so 0.999 shows 99% and a full 100% means really full. 0.29f is
// stored a little below 0.29, so a bare cut of value * 100 could show 28%. Not-a-number counts as
// 0. With the total of 8, 0.75 becomes 6/8, and a value of 3 is clamped to 1 before it is counted.
INSTANTIATE_TEST_SUITE_P(
    Widgets, WidgetsProgressTest,
    ::testing::Values(ProgressCase{"Half", 0.5f, ProgressText::Percent, 0.5f, "50%"},
                      ProgressCase{"BelowZeroIsEmpty", -0.5f, ProgressText::Percent, 0, "0%"},
                      ProgressCase{"AboveOneIsFull", 1.7f, ProgressText::Percent, 1, "100%"},
                      ProgressCase{"AlmostFullIsNotYetHundred", 0.999f, ProgressText::Percent, 0.999f, "99%"},
                      ProgressCase{"NoRoundingDownOfExactPercents", 0.29f, ProgressText::Percent, 0.29f, "29%"},
                      ProgressCase{"NotANumberIsEmpty", std::nanf(""), ProgressText::Percent, 0, "0%"},
                      ProgressCase{"CountOfTotal", 0.75f, ProgressText::Count, 0.75f, "6/8"},
                      ProgressCase{"CountClampsToo", 3, ProgressText::Count, 1, "8/8"},
                      ProgressCase{"NoTextLeavesTheLabel", 0.25f, ProgressText::None, 0.25f, "unchanged"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetsTest, ProgressBarShowsCountsAndValuesWrittenDirectly) {
    GameObject* bar = engine().CreateObject("Bar");
    auto* fill = Box("Fill", {}, {200, 20}, bar, 0, false)->GetComponent<Sprite>();
    auto* label = engine().CreateObject("Text", bar)->AddComponent<Label>();
    auto* progress = bar->AddComponent<ProgressBar>();
    progress->m_uiForeground = fill;
    progress->m_uiLabel = label;
    progress->m_eText = ProgressText::Count;
    progress->SetCount(3, 10);
    EXPECT_EQ(label->text(), "3/10");
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.3f);
    // A total of 0 must give an empty bar; dividing 0 by 0 would give not-a-number.
    progress->SetCount(0, 0);
    EXPECT_EQ(label->text(), "0/0");
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0);

    // Writing the field skips the setter and its clamp; the next frame has to notice the change
    // and bring 4 down to 1.
    progress->m_fValue = 4;  // as a template or an animation would
    Frame();
    EXPECT_FLOAT_EQ(progress->value(), 1);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1);
}

// ---- toggle -------------------------------------------------------------------

class WidgetsToggleTest : public WidgetsTest {
protected:
    // Group 0 leaves a toggle on its own, while toggles with the same other number exclude each
    // other. The name is copied into the callback because that outlives this call.
    Toggle* MakeToggle(const std::string& name, float x, int group) {
        GameObject* go = Box(name, {x, 0}, {80, 80});
        auto* t = go->AddComponent<Toggle>();
        t->m_nGroup = group;
        t->m_goCheckmark = engine().CreateObject(name + "Check", go);
        t->onChange = [this, name](bool on) { changes.push_back(name + (on ? " on" : " off")); };
        return t;
    }
    // The tap is only queued by InjectTapOn; the frame delivers it.
    void Tap(Toggle* t) {
        input().InjectTapOn(t->gameObject());
        Frame();
    }
    std::vector<std::string> changes;
};

TEST_F(WidgetsToggleTest, TapFlipsAndShowsTheCheckmark) {
    Toggle* sound = MakeToggle("Sound", 0, 0);
    // The checkmark is created active. This frame lets the toggle hide it to match its state.
    Frame();
    EXPECT_FALSE(sound->m_goCheckmark->activeSelf());
    Tap(sound);
    EXPECT_TRUE(sound->isOn());
    EXPECT_TRUE(sound->m_goCheckmark->activeSelf());
    Tap(sound);
    EXPECT_FALSE(sound->isOn());
    EXPECT_FALSE(sound->m_goCheckmark->activeSelf());
    // The second argument turns the notification off, but the checkmark must still follow.
    sound->Set(true, false);
    EXPECT_TRUE(sound->m_goCheckmark->activeSelf());
    EXPECT_EQ(changes, (std::vector<std::string>{"Sound on", "Sound off"})) << "a quiet Set does not notify";
}

// Turning one member on turns its partners off, within the group only.
TEST_F(WidgetsToggleTest, GroupMembersAreExclusive) {
    Toggle* a = MakeToggle("A", 0, 1);
    Toggle* b = MakeToggle("B", 100, 1);
    Toggle* c = MakeToggle("C", 200, 1);
    Toggle* other = MakeToggle("Other", 300, 2);
    other->Set(true);
    a->Set(true);
    // Drops the entries from the setup, so that the next check sees the tap alone.
    changes.clear();
    Frame();

    Tap(b);
    // The old option reports off before the new one reports on, so a listener can rely on that
    // order.
    EXPECT_EQ(changes, (std::vector<std::string>{"A off", "B on"}));
    EXPECT_FALSE(a->isOn());
    EXPECT_FALSE(a->m_goCheckmark->activeSelf());
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(c->isOn());
    EXPECT_TRUE(other->isOn()) << "another group is left alone";

    changes.clear();
    Tap(b);
    EXPECT_TRUE(b->isOn()) << "tapping the chosen option keeps it chosen";
    EXPECT_TRUE(changes.empty());

    // A tap cannot leave the group without a choice, but Set(false) can.
    b->Set(false);
    EXPECT_FALSE(a->isOn() || b->isOn() || c->isOn()) << "code may clear the whole group";
}

// ---- text field ---------------------------------------------------------------

class WidgetsInputFieldTest : public WidgetsTest {
protected:
    // Builds a field of 300 x 60 at the origin, with one label for the text and one for the
    // placeholder, and runs a frame so both show the empty state before the test starts.
    void SetUp() override {
        WidgetsTest::SetUp();
        GameObject* go = Box("Name", {}, {300, 60});
        field = go->AddComponent<InputField>();
        field->m_uiLabel = engine().CreateObject("Text", go)->AddComponent<Label>();
        field->m_uiPlaceholder = engine().CreateObject("Hint", go)->AddComponent<Label>();
        field->onChange = [this](const std::string& t) { changes.push_back(t); };
        field->onSubmit = [this](const std::string& t) { submits.push_back(t); };
        Frame();
    }
    // Focus is gained as a player would do it, by a tap on the collider of the field.
    void Focus() {
        input().InjectTapOn(field->gameObject());
        Frame();
    }

    InputField* field = nullptr;
    // Filled by the two callbacks; text set by code must leave the first one empty.
    std::vector<std::string> changes, submits;
};

TEST_F(WidgetsInputFieldTest, TapFocusesTypingShowsWithTheCaretAndEnterSubmits) {
    // Without a focused field typed text is dropped, not kept for later.
    input().InjectText("lost");
    Frame();
    EXPECT_EQ(field->text(), "") << "no typing before the field has the focus";
    EXPECT_TRUE(field->m_uiPlaceholder->enabled());

    Focus();
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(input().textFocus(), field);
    EXPECT_FALSE(field->m_uiPlaceholder->enabled()) << "the placeholder gives way to the caret";
    input().InjectText("Lumo");
    Frame();
    EXPECT_EQ(field->text(), "Lumo");
    // The caret is part of what the label shows, never of the text, so text() stays "Lumo".
    EXPECT_EQ(field->m_uiLabel->text(), "Lumo|");
    EXPECT_EQ(changes, (std::vector<std::string>{"Lumo"}));

    // Both land in the same frame, and their order counts: Enter submits and gives up the focus
    // first, so "after" finds no field.
    input().InjectKeyDown(Key::Enter);
    input().InjectText("after");
    Frame();
    EXPECT_EQ(submits, (std::vector<std::string>{"Lumo"}));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "Lumo") << "text after Enter does not go in";
    EXPECT_EQ(field->m_uiLabel->text(), "Lumo");
    EXPECT_FALSE(field->m_uiPlaceholder->enabled()) << "not empty";
}

// The focus is lost by a press on another object, by a press on nothing and by disabling the
// field. Elsewhere lies at y = 300, well away from the field.
TEST_F(WidgetsInputFieldTest, PressElsewhereOrDisablingTakesTheFocus) {
    Box("Elsewhere", {0, 300}, {100, 100});
    Focus();
    input().InjectTap(Vec2{0, 300});
    Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(input().textFocus(), nullptr);

    Focus();
    input().InjectTap(Vec2{500, 500});  // on nothing
    Frame();
    EXPECT_FALSE(field->isFocused());

    Focus();
    // Checked without a frame: disabling must let go of the focus at once, so that Input keeps no
    // pointer to a field that is out of use.
    field->enabled(false);
    EXPECT_EQ(input().textFocus(), nullptr);
    EXPECT_TRUE(field->m_uiPlaceholder->enabled());
}

TEST_F(WidgetsInputFieldTest, CaretBlinksOnRealTime) {
    // Half a second on, half a second off. After 0.6 s the caret is in its off phase, and after
    // 1.1 s it is on again.
    field->m_fCaretBlink = 0.5f;
    Focus();
    engine().time().timeScale = 0;  // a paused game still blinks
    EXPECT_TRUE(field->caretVisible());
    runner.RunSeconds(0.6);
    EXPECT_FALSE(field->caretVisible());
    EXPECT_EQ(field->m_uiLabel->text(), "");
    runner.RunSeconds(0.5);
    EXPECT_TRUE(field->caretVisible());
    EXPECT_EQ(field->m_uiLabel->text(), "|");
}

// Typing spread over frames, with the text that must be left at the end. A maxLength of 0 means no
// limit.
struct TypingCase {
    const char* name;
    int maxLength;
    std::vector<std::string> frames;  // per frame: text, with "\b" for Backspace
    const char* expected;
};

class WidgetsTypingTest : public WidgetsInputFieldTest, public ::testing::WithParamInterface<TypingCase> {};

// Splits each frame at its backspaces into runs of text, so Input gets text and keys in the
// written order. "ab\bc" becomes the text "ab", a Backspace and the text "c", all before one
// Frame.
TEST_P(WidgetsTypingTest, TypingAndBackspaceKeepWholeCharacters) {
    const TypingCase& c = GetParam();
    field->m_nMaxLength = c.maxLength;
    Focus();
    for (const std::string& frame : c.frames) {
        std::string run;
        for (char ch : frame) {
            if (ch != '\b') {
                run += ch;
                continue;
            }
            if (!run.empty()) input().InjectText(run);
            run.clear();
            input().InjectKeyDown(Key::Backspace);
        }
        // Sends what follows the last backspace, or the whole frame if it had none.
        if (!run.empty()) input().InjectText(run);
        Frame();
    }
    EXPECT_EQ(field->text(), c.expected);
}

// Length and Backspace count code points. "가나다라" has 12 bytes but is cut to three characters, and
// the Thai case loses just its last vowel mark. In the last case the field is full at "ab", so "c"
// is refused, the Backspace leaves "a" and "d" fits; then "d" goes and "e" gives "ae".
INSTANTIATE_TEST_SUITE_P(
    Widgets, WidgetsTypingTest,
    ::testing::Values(TypingCase{"KoreanSyllable", 0, {"안녕", "\b"}, "안"},
                      TypingCase{"ThaiVowelMarkFirst", 0, {"สวัสดี", "\b"}, "สวัสด"},
                      TypingCase{"JapaneseKana", 0, {"こんにちは", "\b\b"}, "こんに"},
                      TypingCase{"FourByteCharacter", 0, {"a😀", "\b"}, "a"},
                      TypingCase{"InOrderWithinAFrame", 0, {"ab\bc"}, "ac"},
                      TypingCase{"BackspaceOnEmpty", 0, {"\b\b", "x"}, "x"},
                      TypingCase{"MaxLengthCutsTyping", 3, {"abcdef"}, "abc"},
                      TypingCase{"MaxLengthCountsCharactersNotBytes", 3, {"가나", "다라"}, "가나다"},
                      TypingCase{"RoomAgainAfterBackspace", 2, {"ab", "c\bd", "\be"}, "ae"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetsInputFieldTest, TextSetByCodeIsCleanedAndCut) {
    field->m_nMaxLength = 4;
    // Cleaning comes before cutting: without the tab and the stray byte five characters remain,
    // and four are kept. Cutting first would waste two places on them. The literal is split
    // because "c" would otherwise be read as part of the hex escape.
    field->text("a\tb\xFF" "c가나");
    EXPECT_EQ(field->text(), "abc가");
    EXPECT_TRUE(changes.empty());
}

TEST(WidgetsUtf8, BrokenBytesGoOneAtATime) {
    std::string text = "a\xE3\x81";  // a cut three-byte character
    // The two bytes of the unfinished character count one each, so the length is 1 + 2. PopBack
    // then takes them away singly and never touches the "a" before them.
    EXPECT_EQ(utf8::Length(text), 3u);
    utf8::PopBack(text);
    EXPECT_EQ(text, "a\xE3");
    utf8::PopBack(text);
    EXPECT_EQ(text, "a");
    EXPECT_EQ(utf8::Clean("x\xC0\xAFy\xED\xA0\x80z\x7F"), "xyz") << "overlong forms, surrogates, controls";
    // The count is in characters: two of them here are six bytes.
    EXPECT_EQ(utf8::Prefix("가나다", 2), "가나");
}

// ---- input: presses, drags, typed text -------------------------------------------

class WidgetsInputTest : public WidgetsTest {
protected:
    // Rounds to whole numbers, so the log can be compared as text without float noise.
    static std::string Text(Vec2 v) {
        auto n = [](float f) { return std::to_string(static_cast<int>(std::lround(f))); };
        return "(" + n(v.x) + "," + n(v.y) + ")";
    }
    // Writes each drag event into the shared log in the order of arrival. The object passed along
    // may be null, which Name() turns into "none".
    DragListener* Listen(GameObject* go) {
        auto* d = go->AddComponent<DragListener>();
        d->onDragStart = [this](GameObject* p, Vec2 at) { log.push_back("start " + Name(p) + " " + Text(at)); };
        d->onDrag = [this](GameObject* p, Vec2 delta) { log.push_back("drag " + Name(p) + " " + Text(delta)); };
        d->onDragEnd = [this](GameObject* p, Vec2 at) { log.push_back("end " + Name(p) + " " + Text(at)); };
        return d;
    }
    // Records the tap events in the same log as Listen(), so a test can check the order between
    // the two kinds.
    void Taps(GameObject* go) {
        auto* t = TapListener::Get(go);
        t->onPress = [this](GameObject* o) { log.push_back("press " + o->name()); };
        t->onRelease = [this](GameObject* o) { log.push_back("release " + o->name()); };
        t->onClick = [this](GameObject* o) { log.push_back("click " + o->name()); };
        t->onDragEnd = [this](GameObject* o) { log.push_back("dragEnd " + o->name()); };
    }
    static std::string Name(GameObject* o) { return o ? o->name() : "none"; }
    std::vector<std::string> log;
};

// The start is reported at the press point, and the first delta holds the whole way from there, 20
// and not 15, although the first 5 stayed under the threshold. A release at a new point adds a
// last delta. 20 + 30 + 10 = 60, the full distance moved.
TEST_F(WidgetsInputTest, DragDeltasAddUpToTheMovement) {
    Listen(Box("Block", {}, {100, 100}));
    input().InjectPress(Vec2{0, 0});
    input().InjectMove(Vec2{5, 0});  // within the threshold: no drag yet
    Frame();
    EXPECT_TRUE(log.empty());
    input().InjectMove(Vec2{20, 0});
    Frame();
    input().InjectMove(Vec2{50, 10});
    input().InjectRelease(Vec2{60, 10});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"start Block (0,0)", "drag Block (20,0)", "drag Block (30,10)",
                                             "drag Block (10,0)", "end Block (60,10)"}));
}

TEST_F(WidgetsInputTest, ItemsPassTheirDragsToTheNearestListenerAbove) {
    GameObject* list = Box("List", {}, {400, 400});
    Listen(list);
    // Row has no listener and stands between the two, so the search must go further up than the
    // direct parent.
    GameObject* row = engine().CreateObject("Row", list);
    GameObject* item = Box("Item", {}, {100, 100}, row);
    Taps(item);
    input().InjectDrag(Vec2{0, 0}, Vec2{0, 40});
    Frame();
    // Once the drag starts the press is over: the item gets its release before the start and no
    // click. The list hears about the drag, with the item named as the dragged object.
    EXPECT_EQ(log, (std::vector<std::string>{"press Item", "release Item", "start Item (0,0)", "drag Item (0,40)",
                                             "end Item (0,40)", "dragEnd Item"}));
    log.clear();
    input().InjectTap(Vec2{0, 0});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"press Item", "release Item", "click Item"}));
}

// The list listener must get its end event even if the pressed item is destroyed halfway;
// otherwise it would stay in a drag for good. After the destruction the events carry a null
// object.
TEST_F(WidgetsInputTest, DragEndsEvenWhenThePressedObjectWentAway) {
    GameObject* list = Box("List", {}, {400, 400});
    Listen(list);
    GameObject* item = Box("Item", {}, {100, 100}, list);
    input().InjectPress(Vec2{0, 0});
    input().InjectMove(Vec2{0, 30});
    Frame();
    engine().Destroy(item);
    Frame();
    input().InjectMove(Vec2{0, 50});
    input().InjectRelease(Vec2{0, 50});
    Frame();
    // The second delta is 50 - 30 = 20. The release at the same point adds no delta of zero.
    EXPECT_EQ(log, (std::vector<std::string>{"start Item (0,0)", "drag Item (0,30)", "drag none (0,20)",
                                             "end none (0,50)"}));
}

// Keys and text share one stream, with Backspace as "\b" in its place. The control character is
// dropped and a single newline is left.
TEST_F(WidgetsInputTest, TypedTextKeepsItsOrderForOneFrame) {
    input().InjectText("가");
    input().InjectKeyDown(Key::Backspace);
    input().InjectText("b\x01\n");
    input().InjectKeyDown(Key::Enter);
    // Still empty, since injected input waits for the frame. It then lasts for that frame and is
    // gone after the next one.
    EXPECT_EQ(input().typedText(), "");
    Frame();
    EXPECT_EQ(input().typedText(), "가\bb\n");
    EXPECT_TRUE(input().GetKeyDown(Key::Backspace));
    Frame();
    EXPECT_EQ(input().typedText(), "");
}

// ---- layouts ------------------------------------------------------------------

struct GridCase {
    // A maxPerLine of 0 puts all cells on one line.
    const char* name;
    GridArrangement arrangement;
    int maxPerLine;
    bool center;
    std::vector<Vec2> expected;  // one per child (five children)
};

class WidgetsGridTest : public WidgetsTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(WidgetsGridTest, CellsFollowTheArrangement) {
    const GridCase& c = GetParam();
    GameObject* go = engine().CreateObject("Grid");
    for (int i = 0; i < 5; ++i) engine().CreateObject("Cell" + std::to_string(i), go);
    auto* grid = go->AddComponent<Grid>();
    grid->m_eArrangement = c.arrangement;
    grid->m_vCellSize = Vec2{100, 50};
    grid->m_nMaxPerLine = c.maxPerLine;
    grid->m_IsCenter = c.center;
    // Called directly, so the cells are placed without running a frame.
    grid->Reposition();
    for (size_t i = 0; i < c.expected.size(); ++i) {
        const Vec3 p = go->child(i)->localPosition();
        EXPECT_EQ((Vec2{p.x, p.y}), c.expected[i]) << "cell " << i;
    }
}

// Cells are 100 wide and 50 high, and rows go down, hence the negative y. Centring shifts the grid
// as a whole: three columns span 200 and two rows span 50, so the first cell starts at (-100, 25).
// A short last row is not centred by itself; its cells stay under the first columns.
INSTANTIATE_TEST_SUITE_P(
    Widgets, WidgetsGridTest,
    ::testing::Values(
        GridCase{"OneRow", GridArrangement::Horizontal, 0, false, {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}}},
        GridCase{"RowsOfTwo", GridArrangement::Horizontal, 2, false, {{0, 0}, {100, 0}, {0, -50}, {100, -50}, {0, -100}}},
        GridCase{"ColumnsOfTwo", GridArrangement::Vertical, 2, false, {{0, 0}, {0, -50}, {100, 0}, {100, -50}, {200, 0}}},
        GridCase{"CenteredRowsOfThree",
                 GridArrangement::Horizontal,
                 3,
                 true,
                 {{-100, 25}, {0, 25}, {100, 25}, {-100, -25}, {0, -25}}},
        GridCase{"CenteredColumn", GridArrangement::Vertical, 0, true, {{0, 100}, {0, 50}, {0, 0}, {0, -50}, {0, -100}}}),
    [](const auto& info) { return std::string(info.param.name); });

// No Reposition is called here: the grid has to notice by itself that a child was hidden, added or
// destroyed.
TEST_F(WidgetsTest, GridRearrangesWhenChildrenChange) {
    GameObject* go = engine().CreateObject("Grid");
    GameObject* a = engine().CreateObject("A", go);
    GameObject* b = engine().CreateObject("B", go);
    GameObject* c = engine().CreateObject("C", go);
    auto* grid = go->AddComponent<Grid>();
    grid->m_vCellSize = Vec2{10, 10};
    Frame();
    EXPECT_EQ(c->localPosition(), (Vec3{20, 0, 0}));

    b->SetActive(false);
    Frame();
    EXPECT_EQ(c->localPosition(), (Vec3{10, 0, 0})) << "inactive children take no cell";
    GameObject* d = engine().CreateObject("D", go);
    d->localPosition(Vec3{0, 0, 7});
    Frame();
    EXPECT_EQ(d->localPosition(), (Vec3{20, 0, 7})) << "a new child is placed; its z stays";
    engine().Destroy(a);
    // Two frames leave room for the destruction and the new layout to come one after the other.
    Frame();
    Frame();
    EXPECT_EQ(c->localPosition(), (Vec3{0, 0, 0}));
}

// Cells are as large as the largest active child in their column and row; the hidden box of 500 x
// 500 must not count. Children sit at the top left of their cell, measured by their widgets and
// not by their origin.
TEST_F(WidgetsTest, TableColumnsAndRowsFitTheirLargestChildren) {
    GameObject* go = engine().CreateObject("Table");
    GameObject* a = Box("A", {300, 300}, {40, 20}, go, 0, false);
    GameObject* b = Box("B", {-70, 12}, {60, 30}, go, 0, false);
    GameObject* hidden = Box("Hidden", {0, 0}, {500, 500}, go, 0, false);
    hidden->SetActive(false);
    GameObject* c = engine().CreateObject("C", go);
    Box("Icon", {4, 0}, {20, 10}, c, 0, false);  // C's widgets sit right of its origin
    auto* table = go->AddComponent<Table>();
    table->m_nColumns = 2;
    table->m_vPadding = Vec2{5, 5};
    table->Reposition();
    // Column widths 40 and 60, row heights 30 and 10, each cell padded by 5.
    EXPECT_EQ(a->localPosition(), (Vec3{25, -15, 0}));
    // The first column takes 40 + 2 * 5 = 50, so B has its centre at 50 + 5 + 30 = 85 and at -(5 +
    // 15) = -20. For A it is 5 + 20 = 25 and -(5 + 10) = -15.
    EXPECT_EQ(b->localPosition(), (Vec3{85, -20, 0}));
    // The icon starts at 5 and is 20 wide, so its centre is at 15, and C itself lies 4 to the left
    // at 11. The second row starts at -40, which gives -(40 + 5 + 5) = -50.
    EXPECT_EQ(c->localPosition(), (Vec3{11, -50, 0}));

    table->m_nColumns = 0;  // one row
    Frame();
    EXPECT_EQ(b->localPosition(), (Vec3{85, -20, 0}));
    // The columns now take 50 and 70, so C comes to 120 + 5 + 10 - 4 = 131, and -(5 + 5) = -10 in
    // the top row.
    EXPECT_EQ(c->localPosition(), (Vec3{131, -10, 0}));
}

// ---- anchor -------------------------------------------------------------------

struct AnchorCase {
    // The expected point is in world units and leaves out the offset, which the test adds.
    const char* name;
    AnchorSide side;
    bool safeArea;
    Vec2 expected;
};

class WidgetsAnchorTest : public WidgetsTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(WidgetsAnchorTest, PinsToTheScreenOrTheSafeArea) {
    const AnchorCase& c = GetParam();
    // The screen reaches from -400 to 400 and from -700 to 700. The insets are left 10, right 20,
    // top 30 and bottom 40.
    Screen::Set(Vec2{800, 1400}, 1, ScreenInsets{10, 20, 30, 40});
    GameObject* parent = engine().CreateObject("Parent");
    // A parent away from the origin shows that the anchor works in world space: its position must
    // not shift the result.
    parent->localPosition(Vec3{50, -50, 0});
    GameObject* go = engine().CreateObject("Pinned", parent);
    auto* anchor = go->AddComponent<Anchor>();
    anchor->m_eSide = c.side;
    anchor->m_IsSafeArea = c.safeArea;
    anchor->m_vOffset = Vec2{1, 2};
    Frame();
    EXPECT_EQ(go->position(), (Vec3{c.expected.x + 1, c.expected.y + 2, 0}));
}

// The safe area spans x -390..380 and y -660..670, so its centre is at (-5, 5) and not at the
// origin. Without the safe area the plain screen edges apply.
INSTANTIATE_TEST_SUITE_P(Widgets, WidgetsAnchorTest,
                         ::testing::Values(AnchorCase{"TopLeftSafe", AnchorSide::TopLeft, true, {-390, 670}},
                                           AnchorCase{"BottomRightSafe", AnchorSide::BottomRight, true, {380, -660}},
                                           AnchorCase{"CenterOfTheSafeArea", AnchorSide::Center, true, {-5, 5}},
                                           AnchorCase{"TopOfTheScreen", AnchorSide::Top, false, {0, 700}},
                                           AnchorCase{"LeftOfTheScreen", AnchorSide::Left, false, {-400, 0}},
                                           AnchorCase{"BottomOfTheSafeArea", AnchorSide::Bottom, true, {-5, -660}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetsTest, AnchorFollowsScreenChangesAndItsParent) {
    GameObject* parent = engine().CreateObject("Parent");
    GameObject* go = engine().CreateObject("Coins", parent);
    auto* anchor = go->AddComponent<Anchor>();
    anchor->m_eSide = AnchorSide::TopRight;
    anchor->m_vOffset = Vec2{-10, -10};
    Frame();
    // The corner of the design screen is at (360, 640); the offset takes 10 off each.
    EXPECT_EQ(go->position(), (Vec3{350, 630, 0}));

    Screen::Set(Vec2{1000, 1280}, 1.5f, ScreenInsets{0, 0, 44, 0});
    Frame();
    // 1000 / 2 - 10 = 490 across, and 1280 / 2 - 44 - 10 = 586 up. The scale of 1.5 does not enter
    // into the position.
    EXPECT_EQ(go->position(), (Vec3{490, 586, 0})) << "a resized window with a notch";

    // The anchor acts on a change of the screen or of its parent, not on each frame, so a position
    // written by code survives until then.
    go->localPosition(Vec3{0, 0, 0});  // left alone while nothing changes
    Frame();
    EXPECT_EQ(go->position(), (Vec3{0, 0, 0}));
    parent->localPosition(Vec3{100, 0, 0});
    Frame();
    // The parent moved by 100, which makes the anchor work out its place again; the world position
    // is back at the corner.
    EXPECT_EQ(go->position(), (Vec3{490, 586, 0}));
}

// A backdrop grows to cover windows of another shape than its picture and
// never shrinks below its own size.
TEST_F(WidgetsTest, ScreenCoverScalesItsPictureToCoverTheWindow) {
    struct Case {
        Vec2 visible, picture;
        float scale;
    };
    // The scale is the largest of 1, the ratio of the widths and the ratio of the heights. For the
    // last case they are 0.72 and about 0.87, so 1 wins.
    const Case cases[] = {
        {{720, 1280}, {720, 1280}, 1},     // the design screen
        {{720, 1560}, {720, 1280}, 1560.0f / 1280},  // a tall phone: the height rules
        {{2275, 1280}, {720, 1280}, 2275.0f / 720},  // a wide desktop window: the width rules
        {{720, 1560}, {1000, 1800}, 1},    // a picture larger than the window keeps its size
    };
    for (const Case& c : cases) {
        GameObject* go = engine().CreateObject("Backdrop");
        auto* cover = go->AddComponent<ScreenCover>();
        cover->m_vSize = c.picture;
        Screen::Set(c.visible, 1);
        Frame();
        EXPECT_FLOAT_EQ(go->localScale().x, c.scale) << c.visible.x << "x" << c.visible.y;
        // Both axes get the same scale, so the picture is not distorted.
        EXPECT_FLOAT_EQ(go->localScale().y, c.scale) << c.visible.x << "x" << c.visible.y;
        // Removes this backdrop and restores the screen, so the next case starts from the design
        // size.
        engine().Destroy(go);
        Screen::Set(Vec2{Screen::kDesignWidth, Screen::kDesignHeight}, 1);
        Frame();
    }
    // It follows the window when it changes.
    GameObject* go = engine().CreateObject("Backdrop");
    go->AddComponent<ScreenCover>();
    Frame();
    EXPECT_FLOAT_EQ(go->localScale().y, 1);
    Screen::Set(Vec2{720, 1600}, 1);
    Frame();
    // 1600 / 1280 = 1.25, with the size the component has when none is set.
    EXPECT_FLOAT_EQ(go->localScale().y, 1.25f);
}

// ---- springs ------------------------------------------------------------------

TEST_F(WidgetsTest, SpringSettlesOnTheTargetWithoutOvershoot) {
    // The distance to the target must shrink in each frame, which rules out both overshoot and
    // standstill. The loop ends after 600 frames at the latest, so a spring that never settles
    // fails the check after it.
    GameObject* map = engine().CreateObject("Map");
    int finished = 0;
    SpringPosition* spring = SpringPosition::Begin(map, Vec3{300, -120, 0}, 8);
    spring->onFinished = [&] { ++finished; };
    float last = Vec3::Distance(map->localPosition(), spring->m_vTarget);
    for (int i = 0; i < 600 && spring->isMoving(); ++i) {
        Frame();
        const float gap = Vec3::Distance(map->localPosition(), spring->m_vTarget);
        ASSERT_LT(gap, last) << "frame " << i;
        ASSERT_LE(map->localPosition().x, 300.0f);
        last = gap;
    }
    EXPECT_FALSE(spring->isMoving());
    // Compared exactly: at the end the spring puts the object on the target itself, not just near
    // it.
    EXPECT_EQ(map->localPosition(), (Vec3{300, -120, 0}));
    // Ten more frames show that a settled spring does not report again.
    Frame(10);
    EXPECT_EQ(finished, 1);

    // Starting again on the same object must not call the old callback, so the count stays at 1.
    SpringPosition::Begin(map, Vec3{0, 0, 0}, 8);
    Frame(600);
    EXPECT_EQ(map->localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(finished, 1) << "a new Begin drops the old callback";
}

// ---- scroll view --------------------------------------------------------------

// A 200 x 300 view with ten rows of 100 (the content is 1000 tall): the
// content's y may go from 0 (first row at the top) to 700 (last at the bottom).
class WidgetsScrollTest : public WidgetsTest {
protected:
    // The view covers y -150..150. Row i has its centre at 100 - 100 * i, so row 0 ends at the top
    // edge, and the bottom of row 9 is at -850, which takes 700 to reach -150.
    void SetUp() override {
        WidgetsTest::SetUp();
        view = engine().CreateObject("View");
        auto* panel = view->AddComponent<Panel>();
        panel->m_IsClip = true;
        panel->m_vClipSize = Vec2{200, 300};
        view->AddComponent<BoxCollider2D>()->m_vSize = Vec2{200, 300};
        content = engine().CreateObject("Content", view);
        for (int i = 0; i < 10; ++i) {
            GameObject* row = Box("Row" + std::to_string(i), {0, 100.0f - 100.0f * i}, {200, 100}, content);
            // Each row is a button, so a test can tell a tap on a row from a drag that began on
            // it.
            row->AddComponent<Button>()->onClick = [this, i] { clicks.push_back(i); };
        }
        scroll = view->AddComponent<ScrollView>();
        scroll->m_goContent = content;
        Frame();
    }
    float Y() const { return content->localPosition().y; }
    // At rest means no finger, no momentum and no spring; after a drag these can follow one
    // another, so one of them alone is not enough.
    bool Settled() { return !scroll->isDragging() && scroll->velocity() == Vec2{} && !Spring(); }
    // The spring component may not exist yet, which counts as not moving.
    bool Spring() {
        auto* s = content->GetComponent<SpringPosition>();
        return s && s->isMoving();
    }

    GameObject* view = nullptr;
    GameObject* content = nullptr;
    ScrollView* scroll = nullptr;
    std::vector<int> clicks;
};

TEST_F(WidgetsScrollTest, LimitsKeepTheViewFilled) {
    Vec2 low, high;
    ASSERT_TRUE(scroll->ContentLimits(low, high));
    EXPECT_FLOAT_EQ(low.y, 0);
    EXPECT_FLOAT_EQ(high.y, 700);
    // Leaves two rows, 200 high in a view of 300. The limits are read at once, without a frame,
    // and both must be 0.
    for (int i = 2; i < 10; ++i) content->child(static_cast<size_t>(i))->SetActive(false);
    ASSERT_TRUE(scroll->ContentLimits(low, high));
    EXPECT_FLOAT_EQ(low.y, 0) << "content shorter than the view stays at the top";
    EXPECT_FLOAT_EQ(high.y, 0);
}

// A full-screen map: on a taller window the view is the whole window, so the
// content scrolls to its very ends there and a drag anywhere moves it.
TEST_F(WidgetsTest, AScreenViewScrollsOverTheWholeWindow) {
    GameObject* view = engine().CreateObject("View");
    // As tall as the design screen, so it ends at y = -640; the press at -700 below is outside
    // this size.
    view->AddComponent<BoxCollider2D>()->m_vSize = Vec2{720, 1280};
    GameObject* content = engine().CreateObject("Content", view);
    Box("Tall", {0, 0}, {720, 3000}, content, 0, false);
    auto* scroll = view->AddComponent<ScrollView>();
    scroll->m_goContent = content;
    scroll->m_IsScreenView = true;
    Screen::Set(Vec2{720, 1560}, 1);
    Frame();
    Vec2 low, high;
    ASSERT_TRUE(scroll->ContentLimits(low, high));
    // The window reaches from -780 to 780 and the content from -1500 to 1500, so it can move by
    // 720 either way. With the design height it would be 860.
    EXPECT_FLOAT_EQ(low.y, 780 - 1500) << "the content's top on the window's top";
    EXPECT_FLOAT_EQ(high.y, 1500 - 780) << "its bottom on the window's bottom";

    // A drag in the band below the design screen moves the content.
    input().InjectPress(Vec2{0, -700});
    Frame();
    for (int i = 1; i <= 5; ++i) {
        input().InjectMove(Vec2{0, -700.0f + 20 * i});
        Frame();
    }
    input().InjectRelease(Vec2{0, -600});
    Frame();
    // The finger moved by 100. The loose bound is enough to tell that the press outside the
    // original collider reached the view.
    EXPECT_GT(content->localPosition().y, 50);
}

TEST_F(WidgetsScrollTest, DragOnARowMovesTheContentWithTheFinger) {
    // Row 1 has its centre at y = 0, right under the press.
    Button* row = content->child(1)->GetComponent<Button>();
    input().InjectPress(Vec2{0, 0});
    Frame();
    EXPECT_TRUE(row->isPressed());
    input().InjectMove(Vec2{0, 30});
    Frame();
    // Moving past the threshold hands the gesture from the button to the scroll view, so the
    // release brings no click.
    EXPECT_FALSE(row->isPressed()) << "a drag releases the row";
    EXPECT_TRUE(scroll->isDragging());
    input().InjectMove(Vec2{3, 60});
    Frame();
    // The content has moved by the full 60, including the part before the drag was recognised.
    EXPECT_FLOAT_EQ(Y(), 60);
    EXPECT_FLOAT_EQ(content->localPosition().x, 0) << "a vertical view ignores sideways movement";
    input().InjectRelease(Vec2{3, 60});
    Frame();
    EXPECT_TRUE(clicks.empty());
    // Momentum keeps the content moving after the release, so the final position is checked once
    // it has come to rest.
    ASSERT_TRUE(runner.RunUntil([&] { return Settled(); }, 600));
    EXPECT_GE(Y(), 60) << "momentum carries on in the drag's direction";
    EXPECT_LE(Y(), 700);
}

TEST_F(WidgetsScrollTest, FlickCarriesOnAndSlowsDown) {
    input().InjectPress(Vec2{0, -100});
    Frame();
    // One move of 20 per frame gives a steady speed, which the view can carry on after the
    // release.
    for (int i = 1; i <= 6; ++i) {
        input().InjectMove(Vec2{0, -100.0f + 20.0f * i});
        Frame();
    }
    input().InjectRelease(Vec2{0, 20});
    Frame();
    const float released = Y();
    EXPECT_GT(scroll->velocity().y, 500);
    Frame(10);
    const float later = Y();
    EXPECT_GT(later, released + 50);
    ASSERT_TRUE(runner.RunUntil([&] { return Settled(); }, 600));
    // It still gains way after the first ten frames but must stop at or before the lower end.
    EXPECT_GT(Y(), later);
    EXPECT_LE(Y(), 700);

    // Second half: a drag back by 60 with momentum off. The content has travelled far enough by
    // now that this stays clear of the upper limit, where the elastic edge would spoil the exact
    // result.
    scroll->m_IsMomentum = false;
    const float before = Y();
    input().InjectPress(Vec2{0, -100});
    for (int i = 1; i <= 3; ++i) {
        Frame();
        input().InjectMove(Vec2{0, -100.0f - 20.0f * i});
    }
    Frame();
    input().InjectRelease(Vec2{0, -160});
    Frame(30);
    EXPECT_FLOAT_EQ(Y(), before - 60) << "without momentum the content stops with the finger";
}

// A drag that ends beyond one of the two limits, and the limit the content must return to.
struct EdgeCase {
    const char* name;
    float start;  // content y
    float drag;   // finger movement, in two equal steps
    float limit;
};

class WidgetsScrollEdgeTest : public WidgetsScrollTest, public ::testing::WithParamInterface<EdgeCase> {};

// Beyond an edge the content still follows the finger, but by a shrinking share, and stays below
// m_fElasticity however far the finger goes.
TEST_P(WidgetsScrollEdgeTest, PastAnEdgeItGivesLessAndSpringsBack) {
    const EdgeCase& c = GetParam();
    content->localPosition(Vec3{0, c.start, 0});
    Frame();
    input().InjectPress(Vec2{0, 0});
    Frame();
    input().InjectMove(Vec2{0, c.drag / 2});
    Frame();
    const float half = std::abs(Y() - c.limit);
    input().InjectMove(Vec2{0, c.drag});
    Frame();
    const float full = std::abs(Y() - c.limit);
    // How far past the limit the content would be without resistance: 650 + 250 - 700 = 200 for
    // the bottom case, where the content must then stay under 150.
    const float raw = std::abs(c.start + c.drag - c.limit);
    EXPECT_GT(full, half) << "it still follows";
    EXPECT_LT(full, raw * 0.75f) << "but less than the finger";
    EXPECT_LT(full, scroll->m_fElasticity);

    input().InjectRelease(Vec2{0, c.drag});
    ASSERT_TRUE(runner.RunUntil([&] { return Settled(); }, 600));
    EXPECT_FLOAT_EQ(Y(), c.limit);
}

// The last case drags by 2000, where the bound given by the elasticity matters most.
INSTANTIATE_TEST_SUITE_P(Widgets, WidgetsScrollEdgeTest,
                         ::testing::Values(EdgeCase{"PullDownAtTheTop", 0, -200, 0},
                                           EdgeCase{"PushUpAtTheBottom", 650, 250, 700},
                                           EdgeCase{"FarPastTheEdge", 0, -2000, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetsScrollTest, RowsOutsideTheViewAreNotHit) {
    // Lower than the rows in depth, so it can be hit only where no row takes the point. Row 4 has
    // its centre at the same place, 150 below the view's edge.
    GameObject* behind = Box("Behind", {0, -300}, {100, 100}, nullptr, -5);
    EXPECT_EQ(input().HitTest(Vec2{0, -300}), behind) << "row 4 is there but clipped";
    EXPECT_FALSE(DrawStateOf(*content->child(4)->GetComponent<Sprite>()).clip.Contains(Vec2{0, -300}));
    // Brings row 4 to the middle of the view, and row 7 to y = -300, where it is clipped in turn.
    content->localPosition(Vec3{0, 300, 0});
    EXPECT_EQ(input().HitTest(Vec2{0, 0}), content->child(4));
    EXPECT_EQ(input().HitTest(Vec2{0, -300}), behind);
    input().InjectTap(Vec2{0, 0});
    Frame();
    EXPECT_EQ(clicks, (std::vector<int>{4}));
}

// The expected value is the content's y once it has settled.
struct CenterCase {
    const char* name;
    int row;
    bool clamp;
    float expected;
};

class WidgetsCenterOnTest : public WidgetsScrollTest, public ::testing::WithParamInterface<CenterCase> {};

// Row i is in the middle when y is 100 * i - 100. That is 400 for row 5, 800 for row 9, which is
// clamped to 700, and -100 for row 0, which is clamped to 0.
TEST_P(WidgetsCenterOnTest, CenterOnSpringsTheRowToTheMiddle) {
    const CenterCase& c = GetParam();
    int finished = 0;
    SpringPosition* spring = scroll->CenterOn(content->child(static_cast<size_t>(c.row)), c.clamp);
    ASSERT_NE(spring, nullptr);
    // Set after CenterOn has returned and still in time, even for row 0, where the content is in
    // place already: the spring finishes in a later frame.
    spring->onFinished = [&] { ++finished; };
    ASSERT_TRUE(runner.RunUntil([&] { return Settled(); }, 600));
    EXPECT_FLOAT_EQ(Y(), c.expected);
    Frame(30);
    EXPECT_FLOAT_EQ(Y(), c.expected) << "the scroll view leaves a clamped position alone";
    EXPECT_EQ(finished, 1);
}

INSTANTIATE_TEST_SUITE_P(Widgets, WidgetsCenterOnTest,
                         ::testing::Values(CenterCase{"MiddleRow", 5, true, 400},
                                           CenterCase{"LastRowStopsAtTheLimit", 9, true, 700},
                                           CenterCase{"FirstRowStopsAtTheTop", 0, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without the clamp the spring goes to 9 * 100 - 100 = 800, which is 100 past the limit. The
// scroll view waits until that spring is done and then starts its own back to 700.
TEST_F(WidgetsScrollTest, UnclampedCenterOnIsPulledBackAfterwards) {
    scroll->CenterOn(content->child(9), false);
    ASSERT_TRUE(runner.RunUntil([&] { return !Spring(); }, 600));
    EXPECT_FLOAT_EQ(Y(), 800) << "the last row comes to the middle";
    Frame();
    EXPECT_TRUE(Spring()) << "past the limit: springs back";
    ASSERT_TRUE(runner.RunUntil([&] { return Settled(); }, 600));
    EXPECT_FLOAT_EQ(Y(), 700);
}

// ---- tweens -------------------------------------------------------------------

struct EaseCase {
    // One sample point inside the curve; the ends are checked for each case in the test.
    const char* name;
    Ease ease;
    float t;
    float expected;
};

class WidgetsEaseTest : public ::testing::TestWithParam<EaseCase> {};

// Curves may leave 0..1 on the way, as BackOut does, but the progress put in is clamped, so -1 and
// 2 give the exact ends.
TEST_P(WidgetsEaseTest, CurvesStartAtZeroEndAtOneAndKeepTheirShape) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(Evaluate(c.ease, 0), 0, 1e-6);
    EXPECT_NEAR(Evaluate(c.ease, 1), 1, 1e-6);
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4);
    EXPECT_NEAR(Evaluate(c.ease, -1), 0, 1e-6) << "progress outside 0..1 is clamped";
    EXPECT_NEAR(Evaluate(c.ease, 2), 1, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Widgets, WidgetsEaseTest,
                         ::testing::Values(EaseCase{"Linear", Ease::Linear, 0.3f, 0.3f},
                                           EaseCase{"InQuad", Ease::InQuad, 0.5f, 0.25f},
                                           EaseCase{"OutQuad", Ease::OutQuad, 0.5f, 0.75f},
                                           EaseCase{"InOutQuadFirstHalf", Ease::InOutQuad, 0.25f, 0.125f},
                                           EaseCase{"InOutQuadSecondHalf", Ease::InOutQuad, 0.75f, 0.875f},
                                           EaseCase{"InCubic", Ease::InCubic, 0.5f, 0.125f},
                                           EaseCase{"OutCubic", Ease::OutCubic, 0.5f, 0.875f},
                                           EaseCase{"InOutCubic", Ease::InOutCubic, 0.25f, 0.0625f},
                                           EaseCase{"BackOutOvershoots", Ease::BackOut, 0.5f, 1.0877f},
                                           EaseCase{"ElasticOutSwings", Ease::ElasticOut, 0.5f, 1.015625f},
                                           EaseCase{"BounceOutSecondArc", Ease::BounceOut, 0.5f, 0.765625f},
                                           EaseCase{"BounceOutFirstFall", Ease::BounceOut, 0.2f, 0.3025f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Tweens step in frames of 0.05 s.
class WidgetsTweenTest : public test::PlatformFixture {
protected:
    HeadlessRunner runner{1, 0.05};
    Engine& engine() { return runner.engine(); }
    // Rounds to whole frames, because a quotient such as 0.3 / 0.05 can come out just below the
    // whole number and a cut would lose a frame.
    void Seconds(double s) { runner.Step(static_cast<int>(std::lround(s / 0.05))); }
};

TEST_F(WidgetsTweenTest, OneShotMovesOverItsDurationAfterTheDelayAndFinishesOnce) {
    GameObject* go = engine().CreateObject("Coin");
    auto* tween = go->AddComponent<TweenPosition>();
    tween->m_vFrom = Vec3{0, 0, 0};
    tween->m_vTo = Vec3{100, -40, 0};
    tween->m_fDuration = 1;
    tween->m_fDelay = 0.5f;
    int finished = 0;
    tween->onFinished = [&] { ++finished; };
    Seconds(0.25);
    EXPECT_EQ(go->localPosition(), (Vec3{0, 0, 0})) << "waits at the start during the delay";
    Seconds(0.5);
    // 0.75 s have passed, of which 0.5 were delay: a quarter of the way to (100, -40).
    EXPECT_NEAR(go->localPosition().x, 25, 1e-3);
    EXPECT_NEAR(go->localPosition().y, -10, 1e-3);
    Seconds(1);
    EXPECT_EQ(go->localPosition(), (Vec3{100, -40, 0}));
    // A finished one-shot disables itself, so the 2 s after this bring no second callback.
    EXPECT_FALSE(tween->enabled());
    Seconds(2);
    EXPECT_EQ(finished, 1);
}

// The state expected after that many seconds of a tween that lasts 1 s.
struct StyleCase {
    const char* name;
    TweenStyle style;
    double seconds;
    float factor;
    bool forward;
    int finished;
};

class WidgetsTweenStyleTest : public WidgetsTweenTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(WidgetsTweenStyleTest, StyleDecidesWhatHappensAtTheEnd) {
    const StyleCase& c = GetParam();
    GameObject* go = engine().CreateObject("Glow");
    auto* tween = go->AddComponent<TweenScale>();
    tween->m_vFrom = Vec3{1, 1, 1};
    tween->m_vTo = Vec3{3, 3, 1};
    tween->m_fDuration = 1;
    tween->m_eStyle = c.style;
    int finished = 0;
    tween->onFinished = [&] { ++finished; };
    Seconds(c.seconds);
    EXPECT_NEAR(tween->factor(), c.factor, 1e-4);
    // The scale runs from 1 to 3, hence 1 + 2 * factor.
    EXPECT_NEAR(go->localScale().x, 1 + 2 * c.factor, 1e-3);
    EXPECT_EQ(tween->isForward(), c.forward);
    EXPECT_EQ(finished, c.finished);
}

// After 2.25 s a loop is 0.25 into its third run. PingPong at 1.25 s is on its way back at 1 -
// 0.25 = 0.75, and at 2.25 s it goes forward again. Neither reports an end, since neither has one.
INSTANTIATE_TEST_SUITE_P(Widgets, WidgetsTweenStyleTest,
                         ::testing::Values(StyleCase{"OnceStopsAtTheEnd", TweenStyle::Once, 1.5, 1, true, 1},
                                           StyleCase{"LoopStartsOver", TweenStyle::Loop, 2.25, 0.25f, true, 0},
                                           StyleCase{"PingPongComesBack", TweenStyle::PingPong, 1.25, 0.75f, false, 0},
                                           StyleCase{"PingPongGoesAgain", TweenStyle::PingPong, 2.25, 0.25f, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// An idle loop plays while the screen is in use, then comes back to its start
// and holds there (nothing moves, so nothing is drawn) until woken.
TEST_F(WidgetsTweenTest, AnIdleLoopRestsAtItsStartAndGoesOnWhenWoken) {
    for (const TweenStyle style : {TweenStyle::Loop, TweenStyle::PingPong}) {
        GameObject* go = engine().CreateObject("Pulse");
        auto* tween = go->AddComponent<TweenScale>();
        tween->m_vFrom = Vec3{1, 1, 1};
        tween->m_vTo = Vec3{1.2f, 1.2f, 1};
        tween->m_fDuration = 0.7f;
        tween->m_eStyle = style;
        tween->m_IsIdle = true;
        engine().WakeIdleMotions();
        // With 0.7 s per run, 1 s is 0.3 s into the second run, clear of both ends for either
        // style.
        Seconds(1.0);
        EXPECT_GT(go->localScale().x, 1.001f) << "playing while awake";
        // The extra 2 s let the run under way get back to the start; a full PingPong cycle takes
        // 1.4 s.
        Seconds(Engine::kIdleMotionSeconds + 2);
        EXPECT_FLOAT_EQ(go->localScale().x, 1) << "resting at its start";
        Seconds(3);
        EXPECT_FLOAT_EQ(go->localScale().x, 1) << "and staying there";
        engine().WakeIdleMotions();
        Seconds(0.3);
        EXPECT_GT(go->localScale().x, 1.001f) << "woken";
        // The next style begins with a new object, so no state of this tween carries over.
        engine().Destroy(go);
        Seconds(0.1);
    }
}

TEST_F(WidgetsTweenTest, BeginPlaysFromHereAndReverseGoesBack) {
    GameObject* go = engine().CreateObject("Popup");
    go->localScale(Vec3{0.5f, 0.5f, 1});
    // Begin takes the current scale of 0.5 as the start, so halfway through the 0.5 s the scale is
    // 0.75.
    TweenScale* tween = TweenScale::Begin(go, 0.5f, Vec3{1, 1, 1});
    int finished = 0;
    tween->onFinished = [&] { ++finished; };
    Seconds(0.25);
    EXPECT_NEAR(go->localScale().x, 0.75f, 1e-4);
    Seconds(0.5);
    EXPECT_EQ(go->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(finished, 1);

    // Runs the same tween back to the scale it began from, with the callback kept and called for
    // this run too.
    tween->PlayReverse();
    Seconds(0.25);
    EXPECT_NEAR(go->localScale().x, 0.75f, 1e-4);
    Seconds(0.5);
    EXPECT_EQ(go->localScale(), (Vec3{0.5f, 0.5f, 1}));
    EXPECT_EQ(finished, 2) << "once per run";

    tween->PlayReverse();  // already at that end: starts that run over
    EXPECT_EQ(tween->factor(), 1);
    // The direction is set before the reset because the beginning depends on it: forward it is
    // factor 0.
    tween->PlayForward();
    tween->ResetToBeginning();
    EXPECT_EQ(go->localScale(), (Vec3{0.5f, 0.5f, 1}));
    EXPECT_EQ(tween->factor(), 0);
}

// The value is in place as soon as Begin returns, but the callback waits for a frame, so the
// caller has time to set it.
TEST_F(WidgetsTweenTest, BeginWithNoDurationJumpsAndStillFinishes) {
    GameObject* go = engine().CreateObject("Marker");
    TweenPosition* tween = TweenPosition::Begin(go, 0, Vec3{5, 5, 0});
    EXPECT_EQ(go->localPosition(), (Vec3{5, 5, 0}));
    int finished = 0;
    tween->onFinished = [&] { ++finished; };
    Seconds(0.1);
    EXPECT_EQ(finished, 1);
}

TEST_F(WidgetsTweenTest, PausedTimeStopsTweensUnlessTheyIgnoreIt) {
    GameObject* game = engine().CreateObject("Game");
    GameObject* menu = engine().CreateObject("Menu");
    TweenPosition::Begin(game, 1, Vec3{100, 0, 0});
    // Goes by real time, so it covers half of its way in 0.5 s while the other tween stands still.
    TweenPosition::Begin(menu, 1, Vec3{100, 0, 0})->m_IsIgnoreTimeScale = true;
    engine().time().timeScale = 0;
    Seconds(0.5);
    EXPECT_EQ(game->localPosition().x, 0);
    EXPECT_NEAR(menu->localPosition().x, 50, 1e-3);
}

// On an object with a panel the panel alone is changed; fading its sprite as well would count the
// alpha twice, because the two are multiplied when drawn. Without a panel each widget on the
// object is faded.
TEST_F(WidgetsTweenTest, AlphaFadesThePanelWhenThereIsOneElseTheWidgets) {
    GameObject* popup = engine().CreateObject("Popup");
    auto* panel = popup->AddComponent<Panel>();
    auto* back = popup->AddComponent<Sprite>();
    GameObject* icon = engine().CreateObject("Icon");
    auto* sprite = icon->AddComponent<Sprite>();
    auto* label = icon->AddComponent<Label>();
    TweenAlpha* fade = TweenAlpha::Begin(popup, 1, 0);
    fade->m_eEase = Ease::BackOut;  // overshoots below 0
    TweenAlpha::Begin(icon, 1, 0.5f);
    Seconds(0.5);
    EXPECT_NEAR(label->alpha(), 0.75f, 1e-3);
    EXPECT_NEAR(sprite->alpha(), 0.75f, 1e-3);
    Seconds(0.25);
    // At 0.75 s BackOut is at about 1.064, which from 1 towards 0 would give -0.064; the alpha
    // stops at 0.
    EXPECT_EQ(panel->alpha(), 0) << "kept within 0..1";
    EXPECT_EQ(back->alpha(), 1) << "the panel carries the fade";
    Seconds(0.25);
    EXPECT_EQ(panel->alpha(), 0);
    EXPECT_EQ(sprite->alpha(), 0.5f);
}

// ---- button -------------------------------------------------------------------

class WidgetsButtonTest : public WidgetsTest {
protected:
    // The orange has three different channels, so a tint (which multiplies) and the grey (which
    // makes them equal) can be told apart. The caption keeps its default colour.
    void SetUp() override {
        WidgetsTest::SetUp();
        GameObject* go = Box("Play", {}, {200, 80});
        sprite = go->GetComponent<Sprite>();
        sprite->color(Color{1, 0.5f, 0, 1});
        label = engine().CreateObject("Caption", go)->AddComponent<Label>();
        button = go->AddComponent<Button>();
        button->onClick = [this] { ++clicks; };
        Frame();
    }
    Button* button = nullptr;
    Sprite* sprite = nullptr;
    Label* label = nullptr;
    int clicks = 0;
};

TEST_F(WidgetsButtonTest, PressShrinksAndTintsReleaseSpringsBackAndClicks) {
    input().InjectPress(Vec2{0, 0});
    Frame();
    EXPECT_TRUE(button->isPressed());
    // Pressing multiplies the colour by 0.82: 1 becomes 0.82 and 0.5 becomes 0.41, with alpha
    // unchanged. This happens at once, whereas the scale takes several frames.
    EXPECT_EQ(sprite->color(), (Color{0.82f, 0.41f, 0, 1}));
    EXPECT_EQ(label->color(), (Color{0.82f, 0.82f, 0.82f, 1})) << "the caption darkens with its button";
    Frame(30);
    EXPECT_NEAR(button->gameObject()->localScale().x, 0.92f, 1e-3);
    EXPECT_EQ(clicks, 0);

    input().InjectRelease(Vec2{0, 0});
    Frame();
    EXPECT_EQ(clicks, 1);
    // The click and the old colour come with the release itself, and the scale then needs frames
    // to return to exactly 1.
    EXPECT_EQ(sprite->color(), (Color{1, 0.5f, 0, 1}));
    Frame(30);
    EXPECT_EQ(button->gameObject()->localScale(), (Vec3{1, 1, 1}));
}

TEST_F(WidgetsButtonTest, DisabledIsGreyAndIgnoresTaps) {
    button->SetDisabled(true);
    // The brightness of the orange, 0.299 * 1 + 0.587 * 0.5 = 0.5925, times 0.7 gives about 0.415.
    // Blue was 0 and must reach the same value, which shows that the colour is replaced and not
    // just darkened.
    const float grey = (0.299f + 0.587f * 0.5f) * 0.7f;
    EXPECT_NEAR(sprite->color().r, grey, 1e-5);
    EXPECT_NEAR(sprite->color().b, grey, 1e-5);
    input().InjectPress(Vec2{0, 0});
    Frame(10);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(button->gameObject()->localScale(), (Vec3{1, 1, 1}));
    input().InjectRelease(Vec2{0, 0});
    Frame();
    EXPECT_EQ(clicks, 0);

    // Skips SetDisabled, so the colour comes back when the next frame notices the change.
    button->m_IsDisabled = false;  // as a template or game code writes it
    Frame();
    EXPECT_EQ(sprite->color(), (Color{1, 0.5f, 0, 1}));
    input().InjectTap(Vec2{0, 0});
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsButtonTest, DraggingOffReleasesWithoutAClick) {
    input().InjectPress(Vec2{0, 0});
    Frame(5);
    // The button is 80 high, so y = 60 is 20 beyond its edge.
    input().InjectMove(Vec2{0, 60});
    Frame();
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(sprite->color(), (Color{1, 0.5f, 0, 1}));
    // The release is over the button again, yet there is no click: the press was given up when the
    // finger moved away.
    input().InjectRelease(Vec2{0, 0});
    Frame(30);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->gameObject()->localScale(), (Vec3{1, 1, 1}));
}

// ---- templates ----------------------------------------------------------------

class SettingsScreen : public Component {
public:
    // Keeps the argument of each call, so the test can check both how often the hook ran and with
    // which state.
    void SoundChanged(const HookArg& arg) { sound.push_back(arg.integer); }
    void Close() { ++closes; }
    std::vector<int> sound;
    int closes = 0;
};

class WidgetsTemplateTest : public WidgetsTest {
protected:
    // Runs once before the tests of this suite. A template finds its component types and hooks by
    // name, so this must happen before the first Instantiate.
    static void SetUpTestSuite() {
        ComponentRegistry::Instance()
            .Register<SettingsScreen>("WidgetsTest.SettingsScreen")
            .Hook("SoundChanged", &SettingsScreen::SoundChanged)
            .Hook("Close", &SettingsScreen::Close);
    }
};

TEST_F(WidgetsTemplateTest, WidgetsAreConfiguredByName) {
    // Paths such as "Sound/Check" start at the root of the template, not at the widget that names
    // them, and "." is the root, where the hooks live. They may point at children written further
    // down. Settings left out keep their defaults.
    m_resources->Set("Prefabs_v2/UI/Settings", R"({
        "name": "Settings",
        "components": [
            {"type": "WidgetsTest.SettingsScreen"},
            {"type": "Panel", "depth": 500, "alpha": 0.5},
            {"type": "TweenAlpha", "from": 0, "to": 1, "duration": 0.2, "ease": "OutCubic"}
        ],
        "children": [
            {"name": "Sound", "position": [-200, 0], "components": [
                {"type": "Sprite", "size": [80, 80]}, {"type": "BoxCollider2D", "size": [80, 80]},
                {"type": "Toggle", "on": true, "checkmark": "Sound/Check", "target": ".", "hook": "SoundChanged"}],
             "children": [{"name": "Check", "components": [{"type": "Sprite"}]}]},
            {"name": "Bar", "components": [
                {"type": "ProgressBar", "value": 0.4, "foreground": "Bar/Fill", "label": "Bar/Text",
                 "text": "Count", "total": 5}],
             "children": [{"name": "Fill", "components": [{"type": "Sprite"}]},
                          {"name": "Text", "components": [{"type": "Label"}]}]},
            {"name": "Close", "position": [200, 0], "components": [
                {"type": "Sprite"}, {"type": "BoxCollider2D"},
                {"type": "Button", "target": ".", "hook": "Close", "pressScale": 0.9, "pressedColor": "#C0C0C0"}]},
            {"name": "Slots", "components": [{"type": "Grid", "cellSize": [50, 60], "maxPerLine": 2}],
             "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]},
            {"name": "Corner", "components": [
                {"type": "Anchor", "side": "TopRight", "safeArea": false, "offset": [-20, -20]}]},
            {"name": "Name", "components": [{"type": "InputField", "maxLength": 8, "label": "Name/Text"}],
             "children": [{"name": "Text", "components": [{"type": "Label"}]}]},
            {"name": "List", "components": [
                {"type": "Panel", "clip": true, "clipSize": [200, 300]},
                {"type": "ScrollView", "movement": "Horizontal", "content": "List/Content", "momentum": false}],
             "children": [{"name": "Content"}]}
        ]})");
    GameObject* go = engine().Instantiate("Prefabs_v2/UI/Settings");
    ASSERT_NE(go, nullptr);
    auto* screen = go->GetComponent<SettingsScreen>();
    Frame();

    EXPECT_EQ(go->GetComponent<Panel>()->m_nDepth, 500);
    EXPECT_TRUE(go->Find("Sound/Check")->activeSelf());
    // 0.4 of a total of 5 is 2.
    EXPECT_EQ(go->Find("Bar/Text")->GetComponent<Label>()->text(), "2/5");
    EXPECT_FLOAT_EQ(go->Find("Bar/Fill")->GetComponent<Sprite>()->fillAmount(), 0.4f);
    // With two cells per line the third child starts the second row, one cell height of 60 down.
    EXPECT_EQ(go->Find("Slots/C")->localPosition(), (Vec3{0, -60, 0}));
    // The corner (360, 640) of the design screen with 20 taken off each.
    EXPECT_EQ(go->Find("Corner")->position(), (Vec3{340, 620, 0}));
    EXPECT_EQ(go->Find("Name")->GetComponent<InputField>()->m_nMaxLength, 8);
    auto* list = go->Find("List")->GetComponent<ScrollView>();
    EXPECT_EQ(list->m_goContent, go->Find("List/Content"));
    EXPECT_EQ(list->m_eMovement, ScrollMovement::Horizontal);
    EXPECT_FALSE(list->m_IsMomentum);
    EXPECT_EQ(DrawStateOf(*go->Find("Sound")->GetComponent<Sprite>()).depth, 500);

    // Longer than the tween of 0.2 s. It ends at alpha 1 and so replaces the 0.5 written for the
    // panel.
    runner.RunSeconds(0.25);
    EXPECT_EQ(go->GetComponent<Panel>()->alpha(), 1);

    input().InjectTapOn(go->Find("Sound"));
    Frame();
    input().InjectPress(Vec2{200, 0});
    // Holds the press long enough for the scale to come down to the 0.9 set in the template.
    Frame(20);
    EXPECT_NEAR(go->Find("Close")->localScale().x, 0.9f, 1e-3);
    input().InjectRelease(Vec2{200, 0});
    Frame();
    // The toggle started on, so the tap turned it off and the hook got 0. A single entry also
    // shows that loading the template did not call the hook.
    EXPECT_EQ(screen->sound, (std::vector<int>{0}));
    EXPECT_EQ(screen->closes, 1);
}

// A bad setting makes the whole Instantiate fail with null, and the error names the component type
// and the key, so that the place in the template can be found.
TEST_F(WidgetsTemplateTest, AWrongSettingNamesTheWidget) {
    m_resources->Set("Prefabs_v2/UI/Broken", R"({"components": [{"type": "Toggle", "group": "first"}]})");
    std::string error;
    // Catches what is logged while the broken templates are loaded.
    LogCapture log;
    EXPECT_EQ(engine().Instantiate("Prefabs_v2/UI/Broken", nullptr, &error), nullptr);
    EXPECT_NE(error.find("(Toggle).group: expected a whole number"), std::string::npos) << error;
    // The same for a setting that takes a fixed set of names: the error quotes the unknown one.
    m_resources->Set("Prefabs_v2/UI/Broken2", R"({"components": [{"type": "TweenScale", "style": "Bounce"}]})");
    EXPECT_EQ(engine().Instantiate("Prefabs_v2/UI/Broken2", nullptr, &error), nullptr);
    EXPECT_NE(error.find("(TweenScale).style: unknown value \"Bounce\""), std::string::npos) << error;
}

}  // namespace
}  // namespace lumo
