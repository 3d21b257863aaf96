#pragma once
// The runtime: owns every scene object, runs the frame, resumes routines,
// loads templates and scenes. One engine exists at a time; game code reaches
// it through Engine::Current().
//
// Order of one frame (Step):
//   1. time advances (scaled by timeScale)
//   2. input: queued taps, drags and keys reach their listeners; the back
//      key goes down the screen stack (UiStack.h)
//   3. Start of components not started yet
//   4. fixed-rate steps: FixedUpdate, as many steps as the time asks for
//   5. Update
//   6. routines waiting for a frame, seconds or a condition (start order)
//   7. animators advance; clip events call their hooks
//   8. LateUpdate
//   9. drawing (the presentation layer's callback)
//  10. routines waiting for the end of the frame
//  11. the screen stack's open and close requests are applied
//  12. destroyed objects go; a requested scene switch happens (it empties
//      the screen stack)
// Within each phase components run in the order they were created (awoken).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"

namespace lumo {

class Animator;
class AnimatorLibrary;
class Input;
class TemplateLibrary;
class UiStack;

// An asynchronous scene load: builds the new scene's objects over several
// frames and switches when all are built.
struct SceneLoad {
    std::string name;
    float progress = 0;
    bool isDone = false;
    bool failed = false;
    std::string error;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // ---- objects
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // An object outside the scene (inactive, no lifecycle calls) until it is
    // parented into it or attached with AttachRoot; for builders of trees.
    GameObject* CreateDetached(std::string name, GameObject* parent = nullptr);
    void AttachRoot(GameObject* object);
    // Takes effect at the end of the frame (children go with their parent).
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Destroys at once; for tear-down outside the frame.
    void DestroyImmediate(GameObject* object);
    const std::vector<GameObject*>& roots() const { return m_roots; }
    // "UI Root/Blocks/SpritePosition": the first part names a scene root.
    GameObject* Find(std::string_view path) const;
    // The first active object of that name, roots in order, depth first.
    GameObject* FindByName(std::string_view name) const;
    template <class T>
    T* FindObjectOfType() const;
    size_t objectCount() const { return m_objects.size(); }

    // ---- templates and scenes
    TemplateLibrary& templates() { return *m_templates; }
    AnimatorLibrary& animators() { return *m_animators; }
    // Builds the object tree of a template under `parent`; nullptr (with the
    // reason in *error, and logged) when the template is broken.
    GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr, std::string* error = nullptr);
    // The same tree left outside the scene and inactive (no lifecycle calls
    // yet); the caller parents and activates it. Pools build objects this way.
    GameObject* InstantiateDetached(const std::string& path, std::string* error = nullptr);
    // Switches scene at the end of this frame: every object not marked to
    // survive is destroyed, then the scene's objects are built.
    void LoadScene(const std::string& name);
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name, int objectsPerFrame = 1);
    const std::string& sceneName() const { return m_sceneName; }

    // ---- frame
    void Step(double deltaSeconds);
    TimeState& time() { return m_time; }
    const Clock& clock() const { return *m_clock; }
    void SetClock(std::unique_ptr<Clock> clock) { m_clock = std::move(clock); }
    Input& input() { return *m_input; }
    // The screens and popups over the scene.
    UiStack& uiStack() { return *m_uiStack; }
    const UiStack& uiStack() const { return *m_uiStack; }
    std::function<void()> onRender;
    // The game asks the program to end (its quit button); the frame loop
    // stops after the frame.
    void RequestQuit() { m_IsQuitRequested = true; }
    bool quitRequested() const { return m_IsQuitRequested; }

    // ---- routines (components call these through StartRoutine)
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(std::uint64_t id);
    void StopAllRoutines(const Component* owner);
    size_t routineCount() const;
    std::uint64_t currentFrame() const { return m_time.frameCount; }

    // ---- idle motions
    // Motions that only keep a screen alive while nothing happens (a
    // character's breathing, a monster's bob: sprite animations and clips
    // marked "idle") play while the screen is in use and come to rest this
    // long after the last input, scene switch or WakeIdleMotions: a screen
    // left alone then looks still and draws nothing.
    static constexpr double kIdleMotionSeconds = 4;
    void WakeIdleMotions() { m_idleWokeAt = m_time.unscaledTime; }
    bool idleMotionsAwake() const { return m_time.unscaledTime - m_idleWokeAt < kIdleMotionSeconds; }

    // Animators register themselves to be advanced in the animation phase.
    void AddAnimator(Animator* animator);
    void RemoveAnimator(Animator* animator);

private:
    friend class GameObject;
    friend class Component;

    void DetachRoot(GameObject* object);
    void RegisterAwoken(Component* component);
    void FreeObject(GameObject* object);
    void ProcessDestroyQueue();
    void SwitchScene(const std::string& name, std::vector<GameObject*> prebuilt);
    void StepAsyncLoads();
    void ResumeRoutines(bool endOfFrame);
    void Resume(RoutineTask& task);
    bool WaitSatisfied(const RoutineTask& task, bool endOfFrame) const;
    void CompactRoutines();

    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<GameObject*> m_roots;
    std::vector<Component*> m_behaviours;  // awoken components in awake order; null when freed
    bool m_behavioursHaveHoles = false;
    std::vector<Component*> m_pendingStart;
    std::vector<GameObject*> m_destroyObjects;
    std::vector<Component*> m_destroyComponents;
    std::vector<std::unique_ptr<RoutineTask>> m_routines;
    std::vector<Animator*> m_animators_live;
    std::uint64_t m_nextRoutineId = 1;
    bool m_inFrame = false;

    std::unique_ptr<TemplateLibrary> m_templates;
    std::unique_ptr<AnimatorLibrary> m_animators;
    std::unique_ptr<Input> m_input;
    std::unique_ptr<UiStack> m_uiStack;
    std::unique_ptr<Clock> m_clock;
    TimeState m_time;
    double m_fixedAccumulator = 0;
    double m_idleWokeAt = 0;

    std::string m_sceneName;
    bool m_IsQuitRequested = false;
    std::string m_pendingScene;
    bool m_hasPendingScene = false;
    struct AsyncLoad {
        std::shared_ptr<SceneLoad> status;
        const std::vector<struct TemplateNode>* nodes = nullptr;
        size_t next = 0;
        int perFrame = 1;
        std::vector<GameObject*> built;
    };
    std::vector<AsyncLoad> m_asyncLoads;
};

template <class T>
T* Engine::FindObjectOfType() const {
    for (GameObject* root : m_roots) {
        if (root->isDestroying() || !root->activeInHierarchy()) continue;
        if (T* t = root->GetComponentInChildren<T>(false)) return t;
    }
    return nullptr;
}

}  // namespace lumo
