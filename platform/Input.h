#pragma once
// Taps, drags and keys. Objects with an enabled BoxCollider2D can be hit; the
// topmost one under the point wins (highest drawing depth of its widgets,
// then the one later in the hierarchy). Input is injected (tests, headless
// runs) or fed by the window back end, and reaches listeners at the start of
// the next frame.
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
    int m_nDepth = kWidgetDepth;

    int hitDepth() const;
    bool Contains(Vec2 world) const;
};

// Callbacks for taps and drags on this object's collider.
class TapListener : public Component {
public:
    std::function<void(GameObject*)> onClick;
    std::function<void(GameObject*)> onDragEnd;

    static TapListener* Get(GameObject* go);  // the object's listener, added when missing
};

// Calls a named hook on a target object when tapped (buttons in templates).
class TapHook : public Component {
public:
    void OnEnable() override;
    GameObject* m_goTarget = nullptr;  // default: this object
    std::string m_strHook;
};

enum class Key { Escape, Enter, Space };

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

    // The key went down this frame.
    bool GetKeyDown(Key key) const { return m_keysDown.count(key) != 0; }
    GameObject* HitTest(Vec2 world) const;

    // Movement (in scene units) beyond which a press becomes a drag.
    float dragThreshold = 12;

    // Called by the engine at the start of each frame.
    void Dispatch();

private:
    struct Event {
        enum Kind { Press, Move, Release, KeyDown } kind;
        Vec2 at;
        Key key = Key::Escape;
    };
    Engine& m_engine;
    std::vector<Event> m_queue;
    std::set<Key> m_keysDown;
    WeakRef<GameObject> m_pressedRef;
    Vec2 m_pressAt{};
    bool m_dragging = false;
};

}  // namespace lumo
