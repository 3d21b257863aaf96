#pragma once
// Taps, drags, keys and typed text. Objects with an enabled BoxCollider2D
// can be hit; the topmost one under the point wins (highest drawing depth of
// its widgets, offset by the panels above it, then the one later in the
// hierarchy). A collider outside the clip rectangle of a panel above it (a
// list item scrolled out of its scroll view) is not hit there, nor one that
// a modal screen of the screen stack keeps from taps (UiStack.h). Input is
// injected (tests, headless runs) or fed by the window back end, and reaches
// listeners at the start of the next frame.
#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/SceneObject.h"

namespace lumo {

class Engine;

class BoxCollider2D : public Component {
public:
    Vec2 m_vCenter{};
    Vec2 m_vSize{74, 74};
    static constexpr int kWidgetDepth = -2147483647 - 1;
    // The hit depth; by default the highest depth of the object's widgets.
    // Either way the depth offsets of the panels above it are added.
    int m_nDepth = kWidgetDepth;
    // Takes taps whatever screen is open (a cover over the whole game).
    bool m_IsOverScreens = false;

    int hitDepth() const;
    bool Contains(Vec2 world) const;
};

// Callbacks for taps and drags on this object's collider.
class TapListener : public Component {
public:
    std::function<void(GameObject*)> onClick;
    std::function<void(GameObject*)> onDragEnd;
    // A press landed on this object.
    std::function<void(GameObject*)> onPress;
    // The press is over: the finger lifted (before onClick), the press
    // turned into a drag, or another press replaced it. Once per press.
    std::function<void(GameObject*)> onRelease;

    static TapListener* Get(GameObject* go);  // the object's listener, added when missing
};

// Components that follow the presses of their object's collider, next to
// its TapListener (buttons, toggles and text fields of the widget toolkit),
// so several of them can share one object. Each enabled one is called.
class PointerReceiver {
public:
    virtual ~PointerReceiver() = default;
    virtual void OnPointerDown() {}
    // Called when TapListener::onRelease is.
    virtual void OnPointerUp() {}
    virtual void OnPointerClick() {}
};

// Drags. A drag pressed on an object goes to the nearest enabled
// DragListener on it or its ancestors, so the items of a list scroll their
// list. Deltas are in scene units; their sum over a drag is the movement
// from the press to the release. `pressed` (the object hit by the press) may
// be null when it went away during the drag; the drag still ends.
class DragListener : public Component {
public:
    std::function<void(GameObject* pressed, Vec2 at)> onDragStart;
    std::function<void(GameObject* pressed, Vec2 delta)> onDrag;
    std::function<void(GameObject* pressed, Vec2 at)> onDragEnd;

    // The listener that takes drags pressed on `go`; nullptr when none.
    static DragListener* For(GameObject* go);
};

// Calls a named hook on a target object when tapped (buttons in templates).
class TapHook : public Component {
public:
    void OnEnable() override;
    GameObject* m_goTarget = nullptr;  // default: this object
    std::string m_strHook;
};

// Escape is also Android's back button; the digit and letters are developer keys.
enum class Key { Escape, Enter, Space, Backspace, Num1, A, S, D, F };

class Input {
public:
    explicit Input(Engine& engine) : m_engine(engine) {}

    void InjectTap(Vec2 world);
    // A tap at the centre of the object's collider (still hit-tested, so a
    // covering object takes it).
    bool InjectTapOn(GameObject* object);
    void InjectPress(Vec2 world);
    void InjectMove(Vec2 world);
    void InjectRelease(Vec2 world);
    void InjectDrag(Vec2 from, Vec2 to);
    void InjectKeyDown(Key key);
    // Typed text (the window's text input events); control characters are
    // dropped, bytes that are not UTF-8 too.
    void InjectText(std::string utf8);

    // The key went down this frame.
    bool GetKeyDown(Key key) const { return m_keysDown.count(key) != 0; }
    // What was typed this frame, in order: text, "\b" for each Backspace and
    // "\n" for each Enter.
    const std::string& typedText() const { return m_typed; }
    // The topmost collider under the point, among those inside the clip
    // rectangles of their panels.
    GameObject* HitTest(Vec2 world) const;

    // The component typing goes to (a text field), or nullptr. A press on any
    // other object than the focused component's takes the focus away. The
    // window back end shows the on-screen keyboard while there is a focus.
    Component* textFocus() const { return m_focus.get(); }
    void SetTextFocus(Component* component) { m_focus = component; }

    // Movement (in scene units) beyond which a press becomes a drag.
    float dragThreshold = 12;

    // Called by the engine at the start of each frame.
    void Dispatch();

private:
    struct Event {
        enum Kind { Press, Move, Release, KeyDown, Text } kind;
        Vec2 at;
        Key key = Key::Escape;
        std::string text;
    };
    void StartDrag(GameObject* pressed);
    // Ends the press: onRelease and OnPointerUp of the pressed object.
    void EndPress(GameObject* pressed);
    void EndDrag(GameObject* pressed, Vec2 at);

    Engine& m_engine;
    std::vector<Event> m_queue;
    std::set<Key> m_keysDown;
    std::string m_typed;
    WeakRef<GameObject> m_pressedRef;
    WeakRef<DragListener> m_dragRef;
    WeakRef<Component> m_focus;
    Vec2 m_pressAt{};
    Vec2 m_lastAt{};
    bool m_down = false;        // a press is in progress
    bool m_pressEnded = false;  // its release callbacks ran
    bool m_dragging = false;
};

}  // namespace lumo
