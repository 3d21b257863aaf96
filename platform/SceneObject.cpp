/*
 * Drives component lifecycle callbacks and keeps the object tree, its activity flags and its
 * transforms in step. SetActive and SetParent both end in UpdateActiveInHierarchy, which on a
 * change goes through the object's components first and its children after them. Callbacks may
 * re-enter this code, so flags are set before a callback runs and lists are walked as copies.
 * World transforms are not cached: each call computes them from the parent chain.
 */
#include "platform/SceneObject.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace lumo {

// ---- Component --------------------------------------------------------------

Component::~Component() = default;

// On an inactive object the flag is only stored, and Activate reads it later. Disabling a
// component does not stop its routines here; deactivating its object does.
void Component::enabled(bool value) {
    if (m_enabled == value) return;
    m_enabled = value;
    if (!m_go || !m_go->activeInHierarchy()) return;
    if (value)
        Activate();
    else
        Deactivate();
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_go && m_go->activeInHierarchy() && !isDestroying() && !m_go->isDestroying();
}

// Awake needs an active object but not an enabled component, so a disabled component awakes too
// and gets OnEnable later.
void Component::Activate() {
    if (!m_awoken) {
        m_awoken = true;
        m_go->engine().RegisterAwoken(this);
        Awake();
    }
    // Awake may have disabled or destroyed the component or deactivated its object, so all of it
    // is checked again. If Awake switched the component off and on, the nested call already ran
    // OnEnable and the flag prevents a second one.
    if (m_enabled && !m_onEnableCalled && !isDestroying() && m_go->activeInHierarchy()) {
        m_onEnableCalled = true;
        OnEnable();
    }
}

// Runs OnDisable only to match an earlier OnEnable; a component that never was enabled gets
// neither.
void Component::Deactivate() {
    if (m_onEnableCalled) {
        m_onEnableCalled = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!m_go || !m_go->activeInHierarchy() || isDestroying()) {
        Log::Error("StartRoutine on " + typeName() + " of an inactive or destroyed object \"" +
                   (m_go ? m_go->name() : std::string("?")) + "\": the routine does not run");
        return {};
    }
    return m_go->engine().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle && m_go) m_go->engine().StopRoutine(handle.id);
}

void Component::StopAllRoutines() {
    if (m_go) m_go->engine().StopAllRoutines(this);
}

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates the result with malloc, hence the free below, which also accepts the
    // null left by a failure. The raw type name is used then.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

std::string Component::typeName() const {
    if (const ComponentType* type = ComponentRegistry::Instance().Find(std::type_index(typeid(*this))))
        return type->name;
    return ShortTypeName(typeid(*this));
}

// ---- GameObject -------------------------------------------------------------

GameObject::GameObject(Engine& engine, std::string name) : m_engine(&engine), m_name(std::move(name)) {}

GameObject::~GameObject() = default;

std::vector<Component*> GameObject::components() const {
    std::vector<Component*> out;
    out.reserve(m_components.size());
    for (const auto& c : m_components) out.push_back(c.get());
    return out;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    // A null parent is not always a no-op: an object that is not yet a scene root still has to be
    // attached as one.
    if (parent == m_parent && (parent || m_attachedRoot)) return;
    // Walks up from the new parent. Meeting this object, the parent itself included, would mean a
    // cycle, and the parent loops elsewhere would never end.
    for (GameObject* p = parent; p; p = p->m_parent) {
        if (p == this) {
            Log::Error("SetParent: \"" + m_name + "\" cannot become a child of its own descendant");
            return;
        }
    }
    // World values have to be read before relinking, while the old parent chain still applies.
    const Vec3 world = position();
    const Vec3 worldScale = lossyScale();
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else if (m_attachedRoot) {
        m_engine->DetachRoot(this);
    }
    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(this);
    } else {
        m_engine->m_roots.push_back(this);
        m_attachedRoot = true;
    }
    if (worldPositionStays) {
        position(world);
        const Vec3 parentScale = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        // Per axis, world scale 2 under a parent of scale 4 gives local scale 0.5. Under a zero
        // scale no quotient exists, so the world value is kept as the local one.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        m_localScale = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                        div(worldScale.z, parentScale.z)};
    }
    // Comes last, so that callbacks see the new parent and position. A scene root counts as having
    // an active parent.
    UpdateActiveInHierarchy(parent ? parent->m_activeInHierarchy : true);
}

// Gives -1 for an object that is in neither a parent's list nor the scene roots.
int GameObject::siblingIndex() const {
    const auto& list = m_parent ? m_parent->m_children : m_engine->roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->m_parent) o = o->m_parent;
    return o;
}

// Each part is matched against direct children only, and the first live match is taken without
// backtracking. Empty parts are skipped, so "a//b" equals "a/b" and an empty path returns this
// object.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (GameObject* c : at->m_children) {
            if (!c->isDestroying() && c->m_name == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<GameObject*>(at);
}

GameObject* GameObject::FindDeep(std::string_view name, bool includeInactive) {
    if (isDestroying() || (!includeInactive && !m_activeInHierarchy)) return nullptr;
    if (m_name == name) return this;
    for (GameObject* c : m_children) {
        if (GameObject* found = c->FindDeep(name, includeInactive)) return found;
    }
    return nullptr;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    // Without a parent, only an attached root can become active; an unattached object just stores
    // its flag until SetParent attaches it.
    UpdateActiveInHierarchy(m_parent ? m_parent->m_activeInHierarchy : m_attachedRoot);
}

void GameObject::DontDestroyOnLoad() { root()->m_survive = true; }

bool GameObject::survivesSceneChange() const {
    const GameObject* o = this;
    while (o->m_parent) o = o->m_parent;
    return o->m_survive;
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && m_activeSelf;
    if (now == m_activeInHierarchy) return;
    // Stored before the callbacks, so that a nested SetActive compares against the new state.
    m_activeInHierarchy = now;
    if (now)
        Activate();
    else
        Deactivate();
}

void GameObject::Activate() {
    // Callbacks may change the hierarchy; work on copies and re-check.
    for (Component* c : components()) {
        if (!m_activeInHierarchy) return;
        c->Activate();
    }
    for (GameObject* child : std::vector<GameObject*>(m_children)) {
        // A callback may have moved this child elsewhere, where SetParent already updated its
        // activity.
        if (child->m_parent != this) continue;
        child->UpdateActiveInHierarchy(m_activeInHierarchy);
    }
}

void GameObject::Deactivate() {
    for (Component* c : components()) {
        // Routines stop before OnDisable runs. OnDisable cannot start new ones, because the object
        // already counts as inactive and StartRoutine refuses.
        m_engine->StopAllRoutines(c);
        c->Deactivate();
    }
    for (GameObject* child : std::vector<GameObject*>(m_children)) {
        if (child->m_parent != this) continue;
        child->UpdateActiveInHierarchy(false);
    }
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The owner must be set before Activate, which reads it. On an inactive object Awake waits
    // until the object is activated.
    c->m_go = this;
    m_components.push_back(std::move(component));
    if (m_activeInHierarchy) c->Activate();
    return c;
}

// Only types in the component registry can have hooks. Neither the enabled flag nor the object's
// activity is checked, so disabled components receive hooks too.
bool GameObject::SendHook(std::string_view hook, const HookArg& arg) {
    bool handled = false;
    const std::string key(hook);
    for (Component* c : components()) {
        if (c->isDestroying()) continue;
        const ComponentType* type = ComponentRegistry::Instance().Find(std::type_index(typeid(*c)));
        if (!type) continue;
        auto it = type->hooks.find(key);
        if (it == type->hooks.end()) continue;
        it->second(*c, arg);
        handled = true;
    }
    return handled;
}

// ---- transform ----------------------------------------------------------------

namespace {
Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

// Applies scale, then rotation, then position at each level up to the root. With scale 2, rotation
// 90 and position (5, 0), the point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
Vec3 GameObject::TransformPoint(Vec3 local) const {
    Vec3 p = local;
    for (const GameObject* o = this; o; o = o->m_parent) p = o->m_localPosition + Rotate(p.Scaled(o->m_localScale), o->m_localRotation);
    return p;
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = this; o; o = o->m_parent) chain.push_back(o);
    Vec3 p = world;
    // Undoes the levels from the root down, each in reverse order: position, rotation, scale. An
    // axis with zero scale cannot be inverted and yields 0.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const GameObject* o = *it;
        p = Rotate(p - o->m_localPosition, -o->m_localRotation);
        auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        p = {div(p.x, o->m_localScale.x), div(p.y, o->m_localScale.y), div(p.z, o->m_localScale.z)};
    }
    return p;
}

Vec3 GameObject::position() const { return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition; }

void GameObject::position(Vec3 world) {
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(world) : world;
}

Vec3 GameObject::lossyScale() const {
    Vec3 s = m_localScale;
    for (const GameObject* o = m_parent; o; o = o->m_parent) s = s.Scaled(o->m_localScale);
    return s;
}

// Angles simply add up along the chain and are not wrapped to 0..360.
float GameObject::rotation() const {
    float r = 0;
    for (const GameObject* o = this; o; o = o->m_parent) r += o->m_localRotation;
    return r;
}

}  // namespace lumo
