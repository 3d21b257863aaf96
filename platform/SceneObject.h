#pragma once
// Scene objects and their components.
//
// A GameObject has a name, a parent and ordered children, an active flag, a
// local transform (position, scale, rotation about z) and components. The
// engine owns every object; Destroy() takes effect at the end of the frame.
//
// Component lifecycle, in this order (see docs/ARCHITECTURE.md):
//   Awake      once, when the component first exists on an active object
//   OnEnable   each time it becomes enabled on an active object
//   Start      once, before its first Update, on the first frame it is active
//   FixedUpdate / Update / LateUpdate   each frame while active and enabled
//   OnDisable  each time it stops being enabled or active
//   OnDestroy  once, at the end of the frame in which it was destroyed
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"

namespace lumo {

class Engine;
class GameObject;

// "lumo::LumoBlock" -> "LumoBlock".
std::string ShortTypeName(const std::type_info& type);

// The value an animation event passes to its hook.
struct HookArg {
    std::string text;
    float number = 0;
    int integer = 0;
};

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return m_go; }
    bool enabled() const { return m_enabled; }
    void enabled(bool value);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

    // The registered type name, or the C++ type name.
    std::string typeName() const;

private:
    friend class GameObject;
    friend class Engine;

    GameObject* m_go = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_onEnableCalled = false;  // OnEnable ran and OnDisable has not yet
    size_t m_behaviourIndex = 0;    // place in the engine's update list once awoken

    void Activate();    // object became active, or the component was enabled
    void Deactivate();  // the reverse
};

class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void name(std::string value) { m_name = std::move(value); }

    // ---- hierarchy
    GameObject* parent() const { return m_parent; }
    size_t childCount() const { return m_children.size(); }
    GameObject* child(size_t index) const { return m_children[index]; }
    const std::vector<GameObject*>& children() const { return m_children; }
    // Moves the object under `parent` (nullptr: a scene root), as its last
    // child. With worldPositionStays the world position is kept.
    void SetParent(GameObject* parent, bool worldPositionStays = false);
    int siblingIndex() const;
    GameObject* root();

    // A descendant by a path of names ("Panel (UI)/Popup"); nullptr when absent.
    GameObject* Find(std::string_view path) const;
    // The first object of that name in this subtree (this one included), depth first.
    GameObject* FindDeep(std::string_view name, bool includeInactive = true);

    // ---- activity
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);
    // Marks the object (its root) to survive scene changes.
    void DontDestroyOnLoad();
    bool survivesSceneChange() const;

    // ---- transform
    Vec3 localPosition() const { return m_localPosition; }
    void localPosition(Vec3 p) { m_localPosition = p; }
    Vec3 localScale() const { return m_localScale; }
    void localScale(Vec3 s) { m_localScale = s; }
    float localRotation() const { return m_localRotation; }  // degrees about z
    void localRotation(float degrees) { m_localRotation = degrees; }
    Vec3 position() const;  // world position
    void position(Vec3 world);
    Vec3 lossyScale() const;
    float rotation() const;
    // Local point of this object -> world, and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // ---- components
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    std::vector<Component*> components() const;

    // Calls the named hook on every component of this object that has it (as
    // an animation event does). False when none has it.
    bool SendHook(std::string_view hook, const HookArg& arg = {});

    Engine& engine() const { return *m_engine; }

private:
    friend class Engine;
    friend class Component;
    GameObject(Engine& engine, std::string name);

    void UpdateActiveInHierarchy(bool parentActive);
    void Activate();    // became active in hierarchy
    void Deactivate();  // stopped being active in hierarchy

    Engine* m_engine;
    std::string m_name;
    GameObject* m_parent = nullptr;
    std::vector<GameObject*> m_children;  // owned by the engine
    std::vector<std::unique_ptr<Component>> m_components;
    size_t m_slot = 0;  // place in the engine's object list
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_survive = false;
    bool m_attachedRoot = false;  // a root that is part of the scene
    Vec3 m_localPosition{};
    Vec3 m_localScale{1, 1, 1};
    float m_localRotation = 0;
};

// ---- template members -------------------------------------------------------

template <class T>
T* Component::GetComponent() const {
    return m_go ? m_go->GetComponent<T>() : nullptr;
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : m_components) {
        if (c->isDestroying()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components) {
        if (c->isDestroying()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* c : m_children) {
        if (c->isDestroying()) continue;
        if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !m_activeInHierarchy) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (GameObject* c : m_children) {
        if (c->isDestroying()) continue;
        for (T* t : c->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->m_parent) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace lumo
