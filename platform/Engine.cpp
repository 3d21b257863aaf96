/*
 * Runs the object world: it owns the GameObjects, drives their components frame by frame, resumes
 * coroutines and switches scenes. Step fixes the order of a frame: input, Start, FixedUpdate,
 * Update, routines, animators, LateUpdate, rendering, then end-of-frame work. Destruction has two
 * stages: Destroy marks and queues, ProcessDestroyQueue calls back and frees, so the loops of a
 * frame can keep using their pointers. Scene changes requested inside a frame wait for its end as
 * well. Behaviours and routines that go away are first nulled or flagged in their lists, and the
 * lists are compacted later.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/Animator.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Template.h"
#include "platform/UiStack.h"

namespace lumo {
namespace {
Engine* g_current = nullptr;
}  // namespace

Engine::Engine()
    : m_templates(std::make_unique<TemplateLibrary>()),
      m_animators(std::make_unique<AnimatorLibrary>()),
      m_input(std::make_unique<Input>(*this)),
      m_uiStack(std::make_unique<UiStack>(*this)),
      m_clock(std::make_unique<SystemClock>()) {
    assert(!g_current && "one engine at a time");
    // Set after the members are built, so the constructors of Input and UiStack have to use the
    // reference they are given instead of Current().
    g_current = this;
    ComponentRegistry::Instance();
}

// Objects go through the normal destroy path first, so their OnDestroy callbacks still find a
// working engine. The routine frames that are left go next, and g_current is cleared last so that
// code run by the teardown can still call Current().
Engine::~Engine() {
    m_uiStack->Clear();
    // Tear everything down with the usual callbacks, then free.
    for (GameObject* root : std::vector<GameObject*>(m_roots)) Destroy(root);
    // Destroy just marks and queues, so m_objects does not change under this loop. Children are
    // skipped because destroying their topmost object covers them.
    for (auto& o : m_objects) {
        if (!o->m_parent && !o->m_attachedRoot) Destroy(o.get());  // detached trees
    }
    ProcessDestroyQueue();
    for (auto& task : m_routines) task->stopRequested = true;
    CompactRoutines();
    m_objects.clear();
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
    assert(g_current && "no engine");
    return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

// ---- objects ------------------------------------------------------------------

GameObject* Engine::CreateDetached(std::string name, GameObject* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* go = object.get();
    // The object remembers its index in m_objects, which lets FreeObject remove it without a
    // search.
    go->m_slot = m_objects.size();
    m_objects.push_back(std::move(object));
    // Without a parent the object is not in m_roots either, so Find does not see it until
    // AttachRoot is called.
    if (parent) {
        go->m_parent = parent;
        parent->m_children.push_back(go);
        go->m_activeInHierarchy = false;
        go->UpdateActiveInHierarchy(parent->m_activeInHierarchy);
    }
    return go;
}

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
    GameObject* go = CreateDetached(std::move(name), parent);
    if (!parent) AttachRoot(go);
    return go;
}

void Engine::AttachRoot(GameObject* object) {
    // A child is reached through its parent and must not be listed as a root too; a second call
    // for the same root does nothing.
    if (object->m_parent || object->m_attachedRoot) return;
    m_roots.push_back(object);
    object->m_attachedRoot = true;
    object->UpdateActiveInHierarchy(true);
}

void Engine::DetachRoot(GameObject* object) {
    auto it = std::find(m_roots.begin(), m_roots.end(), object);
    if (it != m_roots.end()) m_roots.erase(it);
    object->m_attachedRoot = false;
}

// Marks the whole subtree at once but queues just its top object. A descendant destroyed
// afterwards is already marked and returns early, so it is not queued twice. One destroyed before
// its parent comes earlier in the queue and has been unlinked by the time the parent is processed.
void Engine::Destroy(GameObject* object) {
    if (!object || object->isDestroying()) return;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->m_destroying = true;
        for (GameObject* c : o->m_children) stack.push_back(c);
    }
    m_destroyObjects.push_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->isDestroying()) return;
    component->m_destroying = true;
    m_destroyComponents.push_back(component);
}

void Engine::DestroyImmediate(GameObject* object) {
    if (!object) return;
    // Freeing here during a frame would pull objects away from the loops in Step that still hold
    // pointers to them.
    if (m_inFrame) {
        Log::Error("DestroyImmediate inside a frame; destroying at the end of the frame instead");
        Destroy(object);
        return;
    }
    Destroy(object);
    ProcessDestroyQueue();
}

// For "Menu/Body/Walk" the root must be named "Menu" and "Body/Walk" is looked up below it. If
// that fails the search goes on, so several roots may share a name and a later one can still
// match.
GameObject* Engine::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* root : m_roots) {
        if (root->isDestroying() || root->name() != first) continue;
        if (slash == std::string_view::npos) return root;
        if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

GameObject* Engine::FindByName(std::string_view name) const {
    for (GameObject* root : m_roots) {
        if (GameObject* found = root->FindDeep(name, false)) return found;
    }
    return nullptr;
}

// The stored index must match the position in m_behaviours, as the destroy code uses it to clear
// the entry. Start is left to the next pass of Step over m_pendingStart.
void Engine::RegisterAwoken(Component* component) {
    component->m_behaviourIndex = m_behaviours.size();
    m_behaviours.push_back(component);
    m_pendingStart.push_back(component);
}

void Engine::FreeObject(GameObject* object) {
    for (auto& c : object->m_components) {
        if (c->m_awoken && c->m_behaviourIndex < m_behaviours.size() && m_behaviours[c->m_behaviourIndex] == c.get()) {
            // The entry is nulled and not erased, because erasing would shift the others and make
            // their stored indices wrong. Step closes the holes at the end of the frame.
            m_behaviours[c->m_behaviourIndex] = nullptr;
            m_behavioursHaveHoles = true;
        }
        std::replace(m_pendingStart.begin(), m_pendingStart.end(), c.get(), static_cast<Component*>(nullptr));
    }
    const size_t slot = object->m_slot;
    // Removal swaps with the last element, so the order of m_objects is not kept. With ten
    // objects, freeing slot 3 moves the one from slot 9 into slot 3, and its m_slot has to follow.
    if (slot != m_objects.size() - 1) {
        std::swap(m_objects[slot], m_objects.back());
        m_objects[slot]->m_slot = slot;
    }
    m_objects.pop_back();
}

void Engine::ProcessDestroyQueue() {
    // Callbacks may destroy more; go on until nothing is left.
    while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
        // The queue is swapped into a local list so that callbacks can queue more without
        // disturbing this loop; the outer loop picks those up.
        std::vector<Component*> components;
        components.swap(m_destroyComponents);
        for (Component* c : components) {
            GameObject* go = c->m_go;
            StopAllRoutines(c);
            c->Deactivate();
            if (c->m_awoken) c->OnDestroy();
            // Routine frames are destroyed while their component still exists, since locals in
            // them may refer to it. The component itself is freed by the erase below.
            CompactRoutines();
            if (c->m_awoken && m_behaviours[c->m_behaviourIndex] == c) {
                m_behaviours[c->m_behaviourIndex] = nullptr;
                m_behavioursHaveHoles = true;
            }
            std::replace(m_pendingStart.begin(), m_pendingStart.end(), c, static_cast<Component*>(nullptr));
            auto& list = go->m_components;
            list.erase(std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }));
        }

        std::vector<GameObject*> objects;
        objects.swap(m_destroyObjects);
        for (GameObject* object : objects) {
            // Unlink first so the subtree goes quiet, then call back, then free.
            if (object->m_parent) {
                auto& siblings = object->m_parent->m_children;
                siblings.erase(std::find(siblings.begin(), siblings.end(), object));
                object->m_parent = nullptr;
            } else if (object->m_attachedRoot) {
                DetachRoot(object);
            }
            std::vector<GameObject*> subtree;
            std::vector<GameObject*> stack{object};
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                subtree.push_back(o);
                // Children are pushed in reverse so that they are popped in order. A parent P with
                // children A and B is visited as P, A, B.
                for (auto it = o->m_children.rbegin(); it != o->m_children.rend(); ++it) stack.push_back(*it);
            }
            for (GameObject* o : subtree) {
                // The whole subtree is made inactive before the first OnDestroy runs. The old
                // state is kept because components of an object that was already inactive get no
                // second Deactivate.
                const bool wasActive = o->m_activeInHierarchy;
                o->m_activeInHierarchy = false;
                for (Component* c : o->components()) {
                    StopAllRoutines(c);
                    if (wasActive) c->Deactivate();
                }
            }
            for (GameObject* o : subtree) {
                for (Component* c : o->components()) {
                    if (c->m_awoken) c->OnDestroy();
                }
            }
            // As with single components, routine frames go before the objects they may refer to.
            CompactRoutines();
            for (GameObject* o : subtree) FreeObject(o);
        }
    }
}

// ---- templates and scenes ---------------------------------------------------------

GameObject* Engine::InstantiateDetached(const std::string& path, std::string* error) {
    std::string reason;
    const TemplateNode* node = m_templates->Get(path, reason);
    if (!node) {
        Log::Error("cannot create " + path + ": " + reason);
        if (error) *error = reason;
        return nullptr;
    }
    return m_templates->Build(*this, *node);
}

// The tree is built completely while detached and joins the parent or the roots afterwards. On
// failure the result is null, the reason is logged, and it is copied to error if one was given.
GameObject* Engine::Instantiate(const std::string& path, GameObject* parent, std::string* error) {
    GameObject* go = InstantiateDetached(path, error);
    if (!go) return nullptr;
    if (parent)
        go->SetParent(parent, false);
    else
        AttachRoot(go);
    return go;
}

// Inside a frame the name is just remembered and Step switches at the end, so the last of several
// requests wins. Outside a frame the switch has happened by the time this returns.
void Engine::LoadScene(const std::string& name) {
    m_pendingScene = name;
    m_hasPendingScene = true;
    if (!m_inFrame) {
        ProcessDestroyQueue();
        m_hasPendingScene = false;
        SwitchScene(name, {});
    }
}

// The returned status is not null even on failure; then both failed and isDone are set, so a
// caller waiting on isDone must also look at failed.
std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(const std::string& name, int objectsPerFrame) {
    auto status = std::make_shared<SceneLoad>();
    status->name = name;
    AsyncLoad load;
    load.status = status;
    // At least one object per frame, as a load with zero would not advance.
    load.perFrame = std::max(1, objectsPerFrame);
    load.nodes = m_templates->GetScene(name, status->error);
    if (!load.nodes) {
        Log::Error("cannot load scene " + name + ": " + status->error);
        status->failed = true;
        status->isDone = true;
        return status;
    }
    m_asyncLoads.push_back(std::move(load));
    return status;
}

void Engine::SwitchScene(const std::string& name, std::vector<GameObject*> prebuilt) {
    std::string error;
    const std::vector<TemplateNode>* nodes = nullptr;
    // The lookup comes before any teardown, so an unknown scene leaves the current one running.
    // Trees from an async load are already built and skip it.
    if (prebuilt.empty()) {
        nodes = m_templates->GetScene(name, error);
        if (!nodes) {
            Log::Error("cannot load scene " + name + ": " + error + "; staying in " +
                       (m_sceneName.empty() ? std::string("the current scene") : m_sceneName));
            return;
        }
    }
    m_uiStack->Clear();
    // Prebuilt trees are still detached and so not in m_roots, which keeps them out of this
    // teardown. Roots marked m_survive carry over into the new scene.
    for (GameObject* root : std::vector<GameObject*>(m_roots)) {
        if (!root->m_survive) Destroy(root);
    }
    ProcessDestroyQueue();
    m_sceneName = name;
    WakeIdleMotions();
    if (nodes) {
        // All trees are built before the first is attached.
        for (const auto& node : *nodes) prebuilt.push_back(m_templates->Build(*this, node));
    }
    for (GameObject* root : prebuilt) AttachRoot(root);
}

void Engine::StepAsyncLoads() {
    for (auto it = m_asyncLoads.begin(); it != m_asyncLoads.end();) {
        AsyncLoad& load = *it;
        // With 10 nodes and 4 per frame, next goes 4, 8, 10 and progress reads 0.4, 0.8, 1.0; the
        // switch follows in the third frame.
        for (int n = 0; n < load.perFrame && load.next < load.nodes->size(); ++n)
            load.built.push_back(m_templates->Build(*this, (*load.nodes)[load.next++]));
        // An empty scene counts as complete, which avoids dividing zero by zero.
        load.status->progress = load.nodes->empty() ? 1.0f : static_cast<float>(load.next) / load.nodes->size();
        if (load.next >= load.nodes->size()) {
            // Both are taken out first because load refers to the element that erase removes.
            auto status = load.status;
            auto built = std::move(load.built);
            it = m_asyncLoads.erase(it);
            SwitchScene(status->name, std::move(built));
            // Set after the switch, so whoever waits for isDone finds the new scene in place.
            status->isDone = true;
        } else {
            ++it;
        }
    }
}

// ---- frame ------------------------------------------------------------------------

void Engine::Step(double deltaSeconds) {
    // While this is set, DestroyImmediate and LoadScene put their work off to the end of the
    // frame.
    m_inFrame = true;
    m_time.frameCount += 1;
    m_time.unscaledDeltaTime = deltaSeconds;
    // A delta of 0.02 with a timeScale of 0.5 advances game time by 0.01 and unscaled time by the
    // full 0.02.
    m_time.deltaTime = deltaSeconds * m_time.timeScale;
    m_time.unscaledTime += deltaSeconds;
    m_time.time += m_time.deltaTime;

    m_input->Dispatch();
    m_uiStack->DispatchBackKey();

    auto forEachBehaviour = [this](auto&& call) {
        // The count is fixed up front, so components added by a callback wait for the next pass.
        // Access is by index because such an addition may reallocate the vector. Null entries are
        // holes left by destroyed components.
        const size_t count = m_behaviours.size();
        for (size_t i = 0; i < count; ++i) {
            Component* c = m_behaviours[i];
            if (c && c->m_started && c->isActiveAndEnabled()) call(c);
        }
    };

    // Start: components created by a Start run theirs next frame.
    std::vector<Component*> starting;
    // Taking the list away lets Start callbacks append to m_pendingStart while this loop runs. A
    // component that is inactive now goes back into it and is tried again each frame until it is
    // active or destroyed.
    starting.swap(m_pendingStart);
    for (Component* c : starting) {
        if (!c) continue;
        if (c->isActiveAndEnabled()) {
            c->m_started = true;
            c->Start();
        } else if (!c->isDestroying()) {
            m_pendingStart.push_back(c);
        }
    }

    // Time left over is carried to the next frame. With a fixed step of 0.02, a delta of 0.05 runs
    // two steps and keeps about 0.01.
    m_fixedAccumulator += m_time.deltaTime;
    while (m_time.fixedDeltaTime > 0 && m_fixedAccumulator >= m_time.fixedDeltaTime) {
        m_fixedAccumulator -= m_time.fixedDeltaTime;
        forEachBehaviour([](Component* c) { c->FixedUpdate(); });
    }


    forEachBehaviour([](Component* c) { c->Update(); });
    ResumeRoutines(false);
    // Advancing one animator may remove others, so the loop runs over a copy and checks that each
    // is still registered before touching it.
    for (Animator* animator : std::vector<Animator*>(m_animators_live)) {
        if (std::find(m_animators_live.begin(), m_animators_live.end(), animator) == m_animators_live.end()) continue;
        if (animator->isActiveAndEnabled()) animator->Advance(static_cast<float>(m_time.deltaTime));
    }
    forEachBehaviour([](Component* c) { c->LateUpdate(); });
    if (onRender) onRender();
    // Resumes just the routines waiting for the end of the frame, after onRender has run.
    ResumeRoutines(true);
    m_uiStack->ApplyRequests();

    StepAsyncLoads();
    ProcessDestroyQueue();
    if (m_hasPendingScene) {
        m_hasPendingScene = false;
        SwitchScene(m_pendingScene, {});
    }
    CompactRoutines();
    if (m_behavioursHaveHoles) {
        // Erasing shifts the later entries, so the indices are rewritten at once to keep
        // RegisterAwoken's rule.
        std::erase(m_behaviours, nullptr);
        for (size_t i = 0; i < m_behaviours.size(); ++i) m_behaviours[i]->m_behaviourIndex = i;
        m_behavioursHaveHoles = false;
    }
    std::erase(m_pendingStart, nullptr);
    m_inFrame = false;
}

// ---- routines -----------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
    // From here the engine owns the coroutine frame, and CompactRoutines destroys it. An empty
    // routine gives an empty handle.
    Routine::Handle h = routine.release();
    if (!h) return {};
    auto task = std::make_unique<RoutineTask>();
    task->id = m_nextRoutineId++;
    task->owner = owner;
    task->root = h;
    task->current = h;
    h.promise().task = task.get();
    // The task lives on the heap, so this pointer stays valid if the first step starts further
    // routines and m_routines grows.
    RoutineTask* t = task.get();
    m_routines.push_back(std::move(task));
    Resume(*t);  // the first step runs at once
    // A routine that finished or was stopped in its first step has nothing left to control, so the
    // handle is empty.
    if (t->done || t->stopRequested) return {};
    return RoutineHandle{t->id};
}

// Just sets a flag, so a routine may stop itself while running; its frame is destroyed later by
// CompactRoutines. An unknown id does nothing.
void Engine::StopRoutine(std::uint64_t id) {
    for (auto& task : m_routines) {
        if (task->id == id) task->stopRequested = true;
    }
}

void Engine::StopAllRoutines(const Component* owner) {
    for (auto& task : m_routines) {
        if (task->owner == owner) task->stopRequested = true;
    }
}

size_t Engine::routineCount() const {
    return static_cast<size_t>(std::count_if(m_routines.begin(), m_routines.end(),
                                             [](const auto& t) { return !t->done && !t->stopRequested; }));
}

void Engine::Resume(RoutineTask& task) {
    // The running flag keeps CompactRoutines from destroying a frame that is executing and
    // WaitSatisfied from resuming it again. The old wait is cleared so that it cannot carry over
    // to the next suspension.
    task.running = true;
    task.wait = {};
    task.current.resume();
    task.running = false;
}

bool Engine::WaitSatisfied(const RoutineTask& task, bool endOfFrame) const {
    if (task.done || task.stopRequested || task.running) return false;
    const RoutineWait& w = task.wait;
    // The end-of-frame pass ignores waitFrame, so a wait begun during Update is met in the same
    // frame.
    if (endOfFrame) return w.kind == WaitKind::EndOfFrame;
    // A wait begun in this frame is not met before the next one, even if its time or condition is
    // already fulfilled.
    if (w.kind == WaitKind::EndOfFrame || task.waitFrame >= m_time.frameCount) return false;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame: return true;
        // The tolerance absorbs rounding in the summed time: ten steps of 0.1 add up to slightly
        // less than 1.0 and would otherwise miss a wait until 1.0 by a frame.
        case WaitKind::Seconds: return m_time.time + 1e-9 >= w.until;
        case WaitKind::SecondsRealtime: return m_time.unscaledTime + 1e-9 >= w.until;
        // Without a condition this wait is not met, whereas a While wait without one ends at once.
        case WaitKind::Until: return w.condition && w.condition();
        case WaitKind::While: return !w.condition || !w.condition();
        case WaitKind::EndOfFrame: return false;
    }
    return false;
}

void Engine::ResumeRoutines(bool endOfFrame) {
    // Routines started during this pass are left out, having already run their first step in
    // StartRoutine.
    const size_t count = m_routines.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineTask& task = *m_routines[i];
        // Routines of an inactive owner are passed over, not stopped. Their time keeps counting,
        // so a wait that ran out meanwhile is met on the first pass after reactivation. Routines
        // without an owner skip this test.
        if (task.owner && (task.owner->isDestroying() || task.owner->gameObject()->isDestroying() ||
                           !task.owner->gameObject()->activeInHierarchy()))
            continue;
        if (WaitSatisfied(task, endOfFrame)) Resume(task);
    }
}

void Engine::CompactRoutines() {
    // Destroying a frame may run destructors that stop other routines; loop.
    bool again = true;
    while (again) {
        again = false;
        for (size_t i = 0; i < m_routines.size(); ++i) {
            RoutineTask& task = *m_routines[i];
            // A running routine is left for a later call, because destroying a coroutine that is
            // not suspended is undefined behaviour.
            if ((!task.done && !task.stopRequested) || task.running) continue;
            // The task leaves the list before its frame is destroyed, so destructors that come
            // back into the engine see a consistent m_routines. The scan then restarts, as they
            // may have flagged earlier entries.
            std::unique_ptr<RoutineTask> dead = std::move(m_routines[i]);
            m_routines.erase(m_routines.begin() + static_cast<std::ptrdiff_t>(i));
            dead->root.destroy();
            again = true;
            break;
        }
    }
}

// Adding twice has no effect; a duplicate would be advanced twice per frame.
void Engine::AddAnimator(Animator* animator) {
    if (std::find(m_animators_live.begin(), m_animators_live.end(), animator) == m_animators_live.end())
        m_animators_live.push_back(animator);
}

void Engine::RemoveAnimator(Animator* animator) { std::erase(m_animators_live, animator); }

}  // namespace lumo
