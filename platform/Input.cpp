/*
 * Turns queued pointer, key and text events into calls on scene objects. The Inject methods only
 * append to the queue; Dispatch takes the whole queue and runs one press at a time: HitTest picks
 * the object, movement beyond dragThreshold makes the press a drag, and the release ends it as a
 * drag or a click. The pressed object, the drag listener and the text focus are weak references,
 * and the object is tested again between callbacks, because a callback may destroy or deactivate
 * it.
 */
#include "platform/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/UiStack.h"
#include "platform/Widgets.h"

namespace lumo {

namespace {

// The collider's depth before its panels' offsets.
int OwnHitDepth(const BoxCollider2D& collider) {
    if (collider.m_nDepth != BoxCollider2D::kWidgetDepth) return collider.m_nDepth;
    int depth = 0;
    // Without this flag a start value of 0 would hide negative depths: widgets at -5 and -3 give
    // -3, and only an object with no widgets gives 0.
    bool any = false;
    for (Widget* w : collider.gameObject()->GetComponents<Widget>()) {
        depth = any ? std::max(depth, w->depth()) : w->depth();
        any = true;
    }
    return depth;
}

}  // namespace

int BoxCollider2D::hitDepth() const { return OwnHitDepth(*this) + PanelStateOf(gameObject()).depth; }

bool BoxCollider2D::Contains(Vec2 world) const {
    const Vec3 scale = gameObject()->lossyScale();
    const Vec3 centre = gameObject()->TransformPoint(Vec3{m_vCenter.x, m_vCenter.y, 0});
    // The absolute values keep a mirrored object (negative scale) hittable. The box stays parallel
    // to the axes whatever the object's rotation, and its edges count as inside: a width of 74 at
    // scale 0.5 reaches 18.5 to each side.
    const float halfW = std::abs(m_vSize.x * scale.x) / 2, halfH = std::abs(m_vSize.y * scale.y) / 2;
    return std::abs(world.x - centre.x) <= halfW && std::abs(world.y - centre.y) <= halfH;
}

TapListener* TapListener::Get(GameObject* go) {
    if (auto* l = go->GetComponent<TapListener>()) return l;
    return go->AddComponent<TapListener>();
}

// Disabled listeners are passed over and the search goes on upwards, but an ancestor that is being
// destroyed ends it with no listener.
DragListener* DragListener::For(GameObject* go) {
    for (GameObject* o = go; o; o = o->parent()) {
        if (o->isDestroying()) return nullptr;
        for (DragListener* d : o->GetComponents<DragListener>())
            if (d->isActiveAndEnabled()) return d;
    }
    return nullptr;
}

void TapHook::OnEnable() {
    // This replaces any onClick the listener had. The target and the hook name are read at the
    // click, so changes made to them after enabling still count.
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

// Key::Escape only fills the unused field here; Dispatch reads the key of KeyDown events alone.
void Input::InjectPress(Vec2 world) { m_queue.push_back({Event::Press, world, Key::Escape, {}}); }
void Input::InjectMove(Vec2 world) { m_queue.push_back({Event::Move, world, Key::Escape, {}}); }
void Input::InjectRelease(Vec2 world) { m_queue.push_back({Event::Release, world, Key::Escape, {}}); }
void Input::InjectKeyDown(Key key) { m_queue.push_back({Event::KeyDown, {}, key, {}}); }
void Input::InjectText(std::string utf8) { m_queue.push_back({Event::Text, {}, Key::Escape, std::move(utf8)}); }

void Input::InjectDrag(Vec2 from, Vec2 to) {
    InjectPress(from);
    InjectMove(to);
    InjectRelease(to);
}

GameObject* Input::HitTest(Vec2 world) const {
    // Walk the scene in hierarchy order; later objects draw over earlier ones.
    GameObject* best = nullptr;
    int bestDepth = 0;
    const UiStack::TapScope scope = m_engine.uiStack().tapScope();
    // Roots and children are pushed in reverse so that the first one is popped first, which visits
    // the objects in hierarchy order.
    std::vector<GameObject*> stack(m_engine.roots().rbegin(), m_engine.roots().rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Skipping an object here also skips its whole subtree, as its children are never pushed.
        if (o->isDestroying() || !o->activeInHierarchy()) continue;
        if (auto* collider = o->GetComponent<BoxCollider2D>(); collider && collider->enabled() && collider->Contains(world)) {
            const PanelState panels = PanelStateOf(o);
            // m_IsOverScreens lifts only the limit set by the screen stack; the clip rectangle
            // still applies.
            if ((!panels.clipped || panels.clip.Contains(world)) && (collider->m_IsOverScreens || scope.Contains(o))) {
                const int depth = OwnHitDepth(*collider) + panels.depth;
                // With >= a later object wins a tie: of two colliders at depth 5, the second one
                // visited is returned.
                if (!best || depth >= bestDepth) {
                    best = o;
                    bestDepth = depth;
                }
            }
        }
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
    return best;
}

namespace {

bool Reachable(GameObject* o) { return o && !o->isDestroying() && o->activeInHierarchy(); }

// The enabled pointer receivers of the object.
std::vector<PointerReceiver*> ReceiversOf(GameObject* o) {
    std::vector<PointerReceiver*> out;
    for (PointerReceiver* r : o->GetComponents<PointerReceiver>()) {
        // PointerReceiver is not a Component itself, so the cast is what gives access to the
        // enabled state.
        if (auto* c = dynamic_cast<Component*>(r); c && c->isActiveAndEnabled()) out.push_back(r);
    }
    return out;
}

TapListener* ListenerOf(GameObject* o) {
    auto* listener = o->GetComponent<TapListener>();
    return listener && listener->isActiveAndEnabled() ? listener : nullptr;
}

}  // namespace

void Input::EndPress(GameObject* pressed) {
    if (m_pressEnded) return;
    // Set before the callbacks and even when the object is gone. A drag ends the press as it
    // starts, and the EndPress at its release then does nothing.
    m_pressEnded = true;
    if (!Reachable(pressed)) return;
    if (TapListener* listener = ListenerOf(pressed); listener && listener->onRelease) listener->onRelease(pressed);
    if (!Reachable(pressed)) return;
    for (PointerReceiver* r : ReceiversOf(pressed)) r->OnPointerUp();
}

void Input::StartDrag(GameObject* pressed) {
    // The press counts as a drag even when no listener is found below, so its release gives no
    // click.
    m_dragging = true;
    m_lastAt = m_pressAt;  // the first delta covers the movement below the threshold
    // The release callbacks run before the listener is looked up, so a listener they disable gets
    // no drag.
    EndPress(pressed);
    DragListener* drag = Reachable(pressed) ? DragListener::For(pressed) : nullptr;
    m_dragRef = drag;
    if (drag && drag->onDragStart) drag->onDragStart(pressed, m_pressAt);
}

void Input::EndDrag(GameObject* pressed, Vec2 at) {
    DragListener* drag = m_dragRef.get();
    // Cleared before the callback, so one drag cannot report its end twice.
    m_dragRef.reset();
    if (drag && drag->isActiveAndEnabled() && drag->onDragEnd) drag->onDragEnd(Reachable(pressed) ? pressed : nullptr, at);
}

void Input::Dispatch() {
    // Keys and typed text last for one Dispatch; code that reads them must do so before the next
    // one.
    m_keysDown.clear();
    m_typed.clear();
    std::vector<Event> events;
    // Events that callbacks inject during the loop go into the emptied queue and wait for the next
    // Dispatch, so the list being walked does not change.
    events.swap(m_queue);
    if (!events.empty()) m_engine.WakeIdleMotions();
    for (const Event& e : events) {
        switch (e.kind) {
            case Event::KeyDown:
                m_keysDown.insert(e.key);
                // Editing keys join the text in queue order: "ab", Backspace and "c" give "ab\bc".
                if (e.key == Key::Backspace) m_typed += '\b';
                if (e.key == Key::Enter) m_typed += '\n';
                break;
            case Event::Text:
                m_typed += utf8::Clean(e.text);
                break;
            case Event::Press: {
                if (m_down) {  // a second finger replaces the first
                    GameObject* old = m_pressedRef.get();
                    EndPress(old);
                    // The replaced drag ends at its own last point; the position of the new press
                    // belongs to the new press only.
                    if (m_dragging) EndDrag(old, m_lastAt);
                }
                GameObject* pressed = HitTest(e.at);
                m_pressedRef = pressed;
                m_pressAt = e.at;
                m_lastAt = e.at;
                m_down = true;
                m_pressEnded = false;
                m_dragging = false;
                // A press on empty space clears the focus too, since pressed is then null. This
                // comes before the callbacks, so a focus they set is kept.
                if (Component* focus = m_focus.get(); focus && focus->gameObject() != pressed) m_focus.reset();
                if (!pressed) break;
                if (TapListener* listener = ListenerOf(pressed); listener && listener->onPress) listener->onPress(pressed);
                if (!Reachable(pressed)) break;
                for (PointerReceiver* r : ReceiversOf(pressed)) r->OnPointerDown();
                break;
            }
            case Event::Move: {
                if (!m_down) break;
                GameObject* pressed = m_pressedRef.get();
                // The distance is measured from the press, not from the last move, so small steps
                // add up. With the threshold at 12, a distance of exactly 12 is still a tap.
                if (!m_dragging && std::hypot(e.at.x - m_pressAt.x, e.at.y - m_pressAt.y) > dragThreshold)
                    StartDrag(pressed);
                if (m_dragging) {
                    if (DragListener* drag = m_dragRef.get(); drag && drag->isActiveAndEnabled() && drag->onDrag)
                        drag->onDrag(Reachable(pressed) ? pressed : nullptr, e.at - m_lastAt);
                }
                m_lastAt = e.at;
                break;
            }
            case Event::Release: {
                if (!m_down) break;
                // Cleared before any callback runs; a further release without a new press is
                // ignored.
                m_down = false;
                GameObject* pressed = m_pressedRef.get();
                m_pressedRef.reset();
                // A release far from the press becomes a drag even without a move between them: a
                // press at 0 and a release at 50 give a start, a delta of 50 and an end.
                if (!m_dragging && std::hypot(e.at.x - m_pressAt.x, e.at.y - m_pressAt.y) > dragThreshold)
                    StartDrag(pressed);
                if (m_dragging) {
                    DragListener* drag = m_dragRef.get();
                    // When the last move already reached the release point the delta would be
                    // zero, so no onDrag is sent.
                    if (drag && drag->isActiveAndEnabled() && drag->onDrag && !(e.at == m_lastAt))
                        drag->onDrag(Reachable(pressed) ? pressed : nullptr, e.at - m_lastAt);
                    EndDrag(pressed, e.at);
                }
                m_lastAt = e.at;
                EndPress(pressed);
                if (!Reachable(pressed)) break;
                TapListener* listener = ListenerOf(pressed);
                if (m_dragging) {
                    if (listener && listener->onDragEnd) listener->onDragEnd(pressed);
                } else if (HitTest(e.at) == pressed) {
                    if (listener && listener->onClick) listener->onClick(pressed);
                    if (!Reachable(pressed)) break;
                    for (PointerReceiver* r : ReceiversOf(pressed)) r->OnPointerClick();
                }
                break;
            }
        }
    }
}

}  // namespace lumo
