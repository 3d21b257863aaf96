#include "platform/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Sprite.h"

namespace lumo {

int BoxCollider2D::hitDepth() const {
    if (m_nDepth != kWidgetDepth) return m_nDepth;
    int depth = 0;
    bool any = false;
    for (Widget* w : gameObject()->GetComponents<Widget>()) {
        depth = any ? std::max(depth, w->depth()) : w->depth();
        any = true;
    }
    return depth;
}

bool BoxCollider2D::Contains(Vec2 world) const {
    const Vec3 scale = gameObject()->lossyScale();
    const Vec3 centre = gameObject()->TransformPoint(Vec3{m_vCenter.x, m_vCenter.y, 0});
    const float halfW = std::abs(m_vSize.x * scale.x) / 2, halfH = std::abs(m_vSize.y * scale.y) / 2;
    return std::abs(world.x - centre.x) <= halfW && std::abs(world.y - centre.y) <= halfH;
}

TapListener* TapListener::Get(GameObject* go) {
    if (auto* l = go->GetComponent<TapListener>()) return l;
    return go->AddComponent<TapListener>();
}

void TapHook::OnEnable() {
    TapListener::Get(gameObject())->onClick = [this](GameObject*) {
        GameObject* target = m_goTarget ? m_goTarget : gameObject();
        if (!target->SendHook(m_strHook))
            Log::Error("button \"" + gameObject()->name() + "\": no component of \"" + target->name() +
                       "\" has the hook " + m_strHook);
    };
}

void Input::InjectTap(Vec2 world) {
    InjectPress(world);
    InjectRelease(world);
}

bool Input::InjectTapOn(GameObject* object) {
    auto* collider = object ? object->GetComponent<BoxCollider2D>() : nullptr;
    if (!collider) return false;
    const Vec3 c = object->TransformPoint(Vec3{collider->m_vCenter.x, collider->m_vCenter.y, 0});
    InjectTap(Vec2{c.x, c.y});
    return true;
}

void Input::InjectPress(Vec2 world) { m_queue.push_back({Event::Press, world}); }
void Input::InjectMove(Vec2 world) { m_queue.push_back({Event::Move, world}); }
void Input::InjectRelease(Vec2 world) { m_queue.push_back({Event::Release, world}); }
void Input::InjectKeyDown(Key key) { m_queue.push_back({Event::KeyDown, {}, key}); }

void Input::InjectDrag(Vec2 from, Vec2 to) {
    InjectPress(from);
    InjectMove(to);
    InjectRelease(to);
}

GameObject* Input::HitTest(Vec2 world) const {
    // Walk the scene in hierarchy order; later objects draw over earlier ones.
    GameObject* best = nullptr;
    int bestDepth = 0;
    std::vector<GameObject*> stack(m_engine.roots().rbegin(), m_engine.roots().rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->isDestroying() || !o->activeInHierarchy()) continue;
        if (auto* collider = o->GetComponent<BoxCollider2D>(); collider && collider->enabled() && collider->Contains(world)) {
            const int depth = collider->hitDepth();
            if (!best || depth >= bestDepth) {
                best = o;
                bestDepth = depth;
            }
        }
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
    return best;
}

void Input::Dispatch() {
    m_keysDown.clear();
    std::vector<Event> events;
    events.swap(m_queue);
    for (const Event& e : events) {
        switch (e.kind) {
            case Event::KeyDown:
                m_keysDown.insert(e.key);
                break;
            case Event::Press:
                m_pressedRef = HitTest(e.at);
                m_pressAt = e.at;
                m_dragging = false;
                break;
            case Event::Move:
                if (std::hypot(e.at.x - m_pressAt.x, e.at.y - m_pressAt.y) > dragThreshold) m_dragging = true;
                break;
            case Event::Release: {
                if (std::hypot(e.at.x - m_pressAt.x, e.at.y - m_pressAt.y) > dragThreshold) m_dragging = true;
                GameObject* pressed = m_pressedRef.get();
                m_pressedRef.reset();
                if (!pressed || pressed->isDestroying() || !pressed->activeInHierarchy()) break;
                auto* listener = pressed->GetComponent<TapListener>();
                if (!listener || !listener->isActiveAndEnabled()) break;
                if (m_dragging) {
                    if (listener->onDragEnd) listener->onDragEnd(pressed);
                } else if (HitTest(e.at) == pressed && listener->onClick) {
                    listener->onClick(pressed);
                }
                break;
            }
        }
    }
}

}  // namespace lumo
