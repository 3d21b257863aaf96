#pragma once
// The UI toolkit's components: panels (depth ranges, clipping, alpha),
// progress bars, toggles, text fields, grids and tables, screen anchors,
// scroll views and springs, tweens, buttons. Templates configure them by
// their registered names (see RegisterWidgetComponents); everything works
// without a window. The renderer only reads their state: the sprites and
// labels they drive, and DrawStateOf() for the depth, alpha and clip
// rectangle a widget is drawn with.
//
// Coordinates are design units, the scene's origin at the centre of the
// screen, y up (Screen.h). Rectangles are axis-aligned; rotated panels clip
// to the bounding box of their rotated clip rectangle.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Input.h"
#include "platform/Screen.h"
#include "platform/Sprite.h"

namespace lumo {

// An axis-aligned rectangle: x0 left, y0 bottom, x1 right, y1 top.
struct ClipRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    static ClipRect FromCenter(Vec2 center, Vec2 size);
    Vec2 center() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
    Vec2 size() const { return {x1 - x0, y1 - y0}; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    // Edges count as inside.
    bool Contains(Vec2 p) const { return !empty() && p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
    // The overlap; empty when there is none.
    ClipRect Intersect(const ClipRect& o) const;
    // The smallest rectangle holding both.
    ClipRect Union(const ClipRect& o) const;
    constexpr bool operator==(const ClipRect&) const = default;
};

// ---- panels -------------------------------------------------------------------

// A layer of the UI. Every widget in its subtree (its own object included)
// draws at its own depth plus the panel's, so a popup panel at depth 1000
// draws above a screen panel at depth 0 as long as the screen's widget depths
// stay below 1000; nested panels add up. Its alpha multiplies into every
// widget below it, and with `clip` on, those widgets are drawn (and their
// colliders hit) only inside the clip rectangle, given in the panel's local
// units; nested clipping panels clip to the overlap.
class Panel : public Component {
public:
    float alpha() const { return m_fAlpha; }
    void alpha(float a) { m_fAlpha = a < 0 ? 0 : (a > 1 ? 1 : a); }
    ClipRect localClip() const { return ClipRect::FromCenter(m_vClipCenter, m_vClipSize); }
    // The clip rectangle in world units (before nesting).
    ClipRect worldClip() const;

    int m_nDepth = 0;
    float m_fAlpha = 1;
    bool m_IsClip = false;
    Vec2 m_vClipCenter{};
    Vec2 m_vClipSize{Screen::kDesignWidth, Screen::kDesignHeight};
};

// What the enabled panels on an object and its ancestors do to it.
struct PanelState {
    int depth = 0;         // sum of the panels' depths
    float alpha = 1;       // product of the panels' alphas
    bool clipped = false;  // some panel clips
    ClipRect clip;         // world units: the overlap of the clipping panels
};
PanelState PanelStateOf(const GameObject* object);

// How the renderer draws a widget.
struct WidgetDrawState {
    int depth = 0;    // the widget's depth plus its panels'
    float alpha = 1;  // the widget's alpha times its panels'
    bool clipped = false;
    ClipRect clip;  // world units
};
WidgetDrawState DrawStateOf(const Widget& widget);

// The bounds of the enabled widgets (sprites and labels) of the active
// objects of a subtree, in the local units of `space` (the subtree's root
// when null). False when there are none.
bool SubtreeBounds(const GameObject* root, ClipRect& out, const GameObject* space = nullptr);

// ---- progress bar -------------------------------------------------------------

enum class ProgressText { None, Percent, Count };

// A value 0..1 shown as the fill amount of a foreground sprite, with an
// optional label: "37%" (rounded down, so only a full bar says 100%) or a
// count "3/10" of `total`.
class ProgressBar : public Component {
public:
    float value() const { return m_fValue; }
    void value(float v);  // clamped to 0..1
    // value = current / total, shown as "current/total" with the Count text.
    void SetCount(int current, int total);
    // Shows the value now (also when m_fValue was written directly; LateUpdate
    // does this every frame).
    void Refresh();
    std::string text() const;

    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }

    float m_fValue = 0;
    Sprite* m_uiForeground = nullptr;
    Label* m_uiLabel = nullptr;
    ProgressText m_eText = ProgressText::Percent;
    int m_nTotal = 100;
};

// ---- toggle -------------------------------------------------------------------

// An on/off switch; a tap flips it. Toggles sharing a group number other
// than 0 are radio buttons: turning one on turns the others off, and a tap on
// the one that is on leaves it on. The checkmark object is active while on.
// A change calls onChange and, with a hook name, the hook on the target
// (default: this object) with HookArg::integer 1 or 0.
class Toggle : public Component, public PointerReceiver {
public:
    ~Toggle() override;
    bool isOn() const { return m_IsOn; }
    // notify: call onChange and the hook when the state changes.
    void Set(bool on, bool notify = true);

    void Awake() override;
    void Start() override { Show(); }
    void OnPointerClick() override;

    std::function<void(bool)> onChange;

    bool m_IsOn = false;
    GameObject* m_goCheckmark = nullptr;
    int m_nGroup = 0;
    GameObject* m_goTarget = nullptr;
    std::string m_strHook;

private:
    void Show();
};

// ---- text field ---------------------------------------------------------------

// UTF-8 helpers for text fields.
namespace utf8 {
// Code points in the text (a broken byte counts as one).
size_t Length(std::string_view text);
// Drops the last code point (a whole Hangul syllable, a Thai vowel mark, a kana).
void PopBack(std::string& text);
// The first `count` code points.
std::string Prefix(std::string_view text, size_t count);
// Only the well-formed code points, without control characters.
std::string Clean(std::string_view text);
}  // namespace utf8

// A single-line text field. A tap focuses it (Input::textFocus); while
// focused, typed text (Input::typedText) goes in up to maxLength characters
// (code points; 0: no limit), Backspace removes the last character, Enter
// submits and unfocuses. The label shows the text, with the caret at its end
// while focused (blinking on real time); the placeholder label shows while
// the field is empty and not focused.
class InputField : public Component, public PointerReceiver {
public:
    const std::string& text() const { return m_strText; }
    // Sets the text (cut to maxLength) without calling onChange.
    void text(std::string value);
    bool isFocused() const;
    void Focus();
    void Unfocus();
    // The caret shows now (focused and in the visible half of its blink).
    bool caretVisible() const;

    void OnEnable() override { Show(); }
    void OnDisable() override;
    void Update() override;
    void OnPointerClick() override { Focus(); }

    std::function<void(const std::string&)> onChange;
    std::function<void(const std::string&)> onSubmit;

    std::string m_strText;
    Label* m_uiLabel = nullptr;
    Label* m_uiPlaceholder = nullptr;
    int m_nMaxLength = 0;
    std::string m_strCaret = "|";
    float m_fCaretBlink = 0;  // seconds per blink phase; 0: a steady caret
    // With a hook name, Enter also calls it on the target (default: this
    // object) with the text in HookArg::text.
    GameObject* m_goTarget = nullptr;
    std::string m_strSubmitHook;

private:
    void Show();
    float m_fBlinkTime = 0;
};

// ---- layouts ------------------------------------------------------------------

enum class GridArrangement { Horizontal, Vertical };

// Arranges its active children in cells of a fixed size, in hierarchy order.
// Horizontal: left to right, `maxPerLine` to a row, rows going down;
// Vertical: top to bottom, `maxPerLine` to a column, columns going right
// (0: one line). The first cell's centre is at the grid's origin, or with
// `center` the whole block is centred on it. It re-arranges when a child is
// added, removed, activated or deactivated or a setting changed (checked in
// LateUpdate), and on Reposition().
class Grid : public Component {
public:
    void Reposition();
    // Where the cell of that index has its centre, in the grid's units.
    Vec2 CellPosition(int index, int count) const;

    void OnEnable() override { Reposition(); }
    void LateUpdate() override;

    GridArrangement m_eArrangement = GridArrangement::Horizontal;
    Vec2 m_vCellSize{100, 100};
    int m_nMaxPerLine = 0;
    bool m_IsCenter = false;

private:
    struct Settings {
        GridArrangement arrangement;
        Vec2 cellSize;
        int maxPerLine;
        bool center;
        bool operator==(const Settings&) const = default;
    };
    Settings settings() const { return {m_eArrangement, m_vCellSize, m_nMaxPerLine, m_IsCenter}; }
    std::vector<std::pair<const GameObject*, bool>> m_arranged;
    Settings m_applied{};
};

// Arranges its active children in rows of `columns` cells (0: one row). A
// column is as wide as its widest child, a row as tall as its tallest child
// (sizes from the children's widgets), plus `padding` on each side of each
// cell. The table's top-left corner is at its origin; a child's widgets sit
// at the top-left of its cell. Re-arranges like Grid; a child that changes
// its size needs a Reposition().
class Table : public Component {
public:
    void Reposition();

    void OnEnable() override { Reposition(); }
    void LateUpdate() override;

    int m_nColumns = 0;
    Vec2 m_vPadding{};

private:
    std::vector<std::pair<const GameObject*, bool>> m_arranged;
    int m_nAppliedColumns = 0;
    Vec2 m_vAppliedPadding{};
};

// ---- anchor -------------------------------------------------------------------

enum class AnchorSide { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// Pins its object (its world position) to an edge, a corner or the centre of
// the visible screen, or of the safe area, plus an offset in design units.
// Follows changes of the screen's size and safe area (checked in LateUpdate).
class Anchor : public Component {
public:
    // The screen point of a side, in world units.
    static Vec2 ScreenPoint(AnchorSide side, bool safeArea);
    void Apply();

    void OnEnable() override { Apply(); }
    void LateUpdate() override;

    AnchorSide m_eSide = AnchorSide::Center;
    bool m_IsSafeArea = true;
    Vec2 m_vOffset{};
    // Added to the offset by a screen's layout at run time (the stage draws
    // its HUD in towards its board on a tall screen); never saved.
    Vec2 m_vShift{};

private:
    struct Key {
        Vec2 visible;
        ScreenInsets safe;
        AnchorSide side;
        bool safeArea;
        Vec2 offset;
        Vec2 shift;
        Vec3 parent, parentScale;
        float parentRotation;
        bool operator==(const Key& o) const;
    };
    Key CurrentKey() const;
    Key m_applied{};
    bool m_hasApplied = false;
};

// Scales its object uniformly (never below its own scale) so that a picture
// of `size` design units centred on it covers the whole visible screen: a
// backdrop on a taller or wider window than the design area.
class ScreenCover : public Component {
public:
    void OnEnable() override { Apply(); }
    void LateUpdate() override;
    void Apply();

    Vec2 m_vSize{Screen::kDesignWidth, Screen::kDesignHeight};

private:
    Vec2 m_applied{};
};

// ---- springs and scrolling ----------------------------------------------------

// Moves its object's local position towards a target, faster the farther it
// is (the gap shrinks by the factor exp(-strength * seconds)), and stops on
// the target, calling onFinished once. Disabled when not moving.
class SpringPosition : public Component {
public:
    // The object's spring (added when missing), started towards the target.
    static SpringPosition* Begin(GameObject* object, Vec3 target, float strength);
    void SpringTo(Vec3 target, float strength);
    bool isMoving() const { return isActiveAndEnabled(); }

    void Update() override;

    std::function<void()> onFinished;

    Vec3 m_vTarget{};
    float m_fStrength = 10;
    bool m_IsIgnoreTimeScale = false;
    // Closer than this (in local units) counts as arrived.
    static constexpr float kArrived = 0.01f;
};

enum class ScrollMovement { Horizontal, Vertical, Both };

// Scrolls its content object (a child) inside a view: the clip rectangle of
// the Panel on the same object, else the rectangle of its BoxCollider2D.
// Drags anywhere on the view or on its items move the content (it installs a
// DragListener); past an edge the content follows less and less
// (`elasticity` is the farthest it can go past), and springs back on
// release. A flick carries on with momentum that dies off at `deceleration`
// per second. Content shorter than the view stays at its top (or left) edge.
class ScrollView : public Component {
public:
    // Springs the content so the child's centre comes to the view's centre
    // (kept within the content's limits unless `clamp` is false).
    // Returns the content's spring (for onFinished); nullptr without content.
    SpringPosition* CenterOn(GameObject* child, bool clamp = true);
    // Puts the content back within its limits, springing or at once.
    void RestrictWithinBounds(bool instant = false);
    // The view, in this object's local units.
    ClipRect viewRect() const;
    // The range of the content's local position along each axis that keeps
    // the view filled; false when the content has no widgets.
    bool ContentLimits(Vec2& low, Vec2& high) const;
    bool isDragging() const { return m_dragging; }
    Vec2 velocity() const { return m_vVelocity; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    std::function<void()> onDragStarted;
    std::function<void()> onDragFinished;

    ScrollMovement m_eMovement = ScrollMovement::Vertical;
    GameObject* m_goContent = nullptr;
    bool m_IsMomentum = true;
    float m_fDeceleration = 4;
    float m_fElasticity = 120;
    float m_fSpringStrength = 13;
    bool m_IsIgnoreTimeScale = false;
    // The view is the whole visible screen (its collider follows it), not
    // the clip or the collider's rectangle: a full-screen map.
    bool m_IsScreenView = false;
    // Momentum below this speed (units per second) stops.
    static constexpr float kStopSpeed = 5;

private:
    bool Moves(int axis) const;
    void DragStart();
    void Drag(Vec2 delta);
    void DragEnd();
    float Rubber(float raw, float low, float high) const;
    float Unrubber(float shown, float low, float high) const;
    SpringPosition* ContentSpring() const;

    bool m_dragging = false;
    Vec2 m_vRaw{};  // where the content would be without the rubber band
    Vec2 m_vVelocity{};
    Vec3 m_vLastPosition{};
};

// ---- tweens -------------------------------------------------------------------

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, BackOut, ElasticOut, BounceOut };
// The eased value of t in 0..1 (0 -> 0 and 1 -> 1; back and elastic curves
// overshoot in between).
float Evaluate(Ease ease, float t);

enum class TweenStyle { Once, Loop, PingPong };

// Animates a value from `from` to `to` over `duration` seconds after
// `delay`: once (then it disables itself and calls onFinished once, and
// with a hook name the hook on the target), looping, or back and forth. A
// tween plays while enabled. factor() is the progress 0..1 before easing.
class Tween : public Component {
public:
    // Plays towards `to` (forward) or back towards `from`, from where it is;
    // a one-shot tween already at that end starts over, with its delay.
    void Play(bool forward = true);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    // Back to the start of the current direction, delay included, and shows it.
    void ResetToBeginning();
    // Shows the value at that progress.
    void Sample(float factor);
    float factor() const { return m_fFactor; }
    bool isForward() const { return m_nDirection > 0; }

    void Update() override;

    std::function<void()> onFinished;

    float m_fDuration = 1;
    float m_fDelay = 0;
    Ease m_eEase = Ease::Linear;
    TweenStyle m_eStyle = TweenStyle::Once;
    // A looping or ping-pong tween that is an idle motion: once the engine's
    // idle motions rest it comes back to its start and holds there until
    // they wake (Engine::idleMotionsAwake).
    bool m_IsIdle = false;
    bool m_IsIgnoreTimeScale = false;
    GameObject* m_goTarget = nullptr;
    std::string m_strFinishedHook;

protected:
    virtual void Apply(float eased) = 0;
    // A fresh one-shot run from the start: no delay, no onFinished.
    void Restart(float duration);

private:
    void Finish();
    float m_fFactor = 0;
    int m_nDirection = 1;
    float m_fDelayElapsed = 0;
    bool m_IsResting = false;
};

// The object's local position.
class TweenPosition : public Tween {
public:
    // The object's tween (added when missing) as a fresh one-shot from its
    // current position.
    static TweenPosition* Begin(GameObject* object, float duration, Vec3 to);
    Vec3 m_vFrom{};
    Vec3 m_vTo{};

protected:
    void Apply(float eased) override;
};

// The object's local scale.
class TweenScale : public Tween {
public:
    static TweenScale* Begin(GameObject* object, float duration, Vec3 to);
    Vec3 m_vFrom{1, 1, 1};
    Vec3 m_vTo{1, 1, 1};

protected:
    void Apply(float eased) override;
};

// The alpha of the object's Panel when it has one (fading a whole popup),
// else of the object's own widgets. Kept within 0..1.
class TweenAlpha : public Tween {
public:
    static TweenAlpha* Begin(GameObject* object, float duration, float to);
    // The alpha the tween drives now.
    float current() const;
    float m_fFrom = 1;
    float m_fTo = 1;

protected:
    void Apply(float eased) override;
};

// ---- button -------------------------------------------------------------------

// Tap feedback and a click. A press scales the press target (default: this
// object) down to pressScale of its size and tints its widgets and those
// below it; the release springs it back. A click plays the click sound, calls
// onClick and, with a hook name, the hook on the target (default: this
// object). Disabled, it is greyed and ignores presses and clicks. Give the
// press target nothing else that scales it. The feedback runs on real time,
// so buttons answer while the game is paused.
class Button : public Component, public PointerReceiver {
public:
    bool isDisabled() const { return m_IsDisabled; }
    void SetDisabled(bool disabled);
    bool isPressed() const { return m_pressed; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnPointerClick() override;

    std::function<void()> onClick;

    GameObject* m_goTarget = nullptr;
    std::string m_strHook;
    std::string m_strHookText;  // the text the hook is handed (a shop's pack)
    GameObject* m_goPressTarget = nullptr;
    float m_fPressScale = 0.92f;
    Color m_colorPressed{0.82f, 0.82f, 0.82f, 1};
    // Multiplies the grey (luminance) of each widget while disabled.
    Color m_colorDisabled{0.7f, 0.7f, 0.7f, 1};
    std::string m_strClickSound;
    bool m_IsDisabled = false;
    // How fast the scale follows a press (per second).
    float m_fSpringStrength = 30;

private:
    enum class Look { Normal, Pressed, Disabled };
    GameObject* pressTarget() const { return m_goPressTarget ? m_goPressTarget : gameObject(); }
    Look CurrentLook() const;
    void ShowLook(Look look);
    Look m_look = Look::Normal;
    std::vector<std::pair<WeakRef<Widget>, Color>> m_original;
    bool m_pressed = false;
    bool m_scaling = false;  // the scale is moving towards its goal
    bool m_appliedDisabled = false;
    Vec3 m_vRestScale{1, 1, 1};
};

}  // namespace lumo
