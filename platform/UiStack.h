#pragma once
// The stack of screens and popups over the current scene. The scene is its
// root: with nothing open every collider takes taps and the back key is the
// scene's. A screen is the UiScreen component on the root of its object tree
// (built from a template); the stack holds the open ones, bottom to top. One
// stack per engine (Engine::uiStack()); a scene switch empties it and drops
// every request and queued open.
//
// Opening and closing are requests, applied at the end of the frame (after
// LateUpdate and the end-of-frame routines, before destruction) in the order
// they were made. A popup may so close itself from its own button's handler:
// everything the frame still runs finds its objects whole. A closed screen's
// object is destroyed in that same end of frame.
//
// Taps: while a modal screen is open, only the topmost modal screen, the
// pass-through screens above it and the objects it lets through take taps;
// every other collider is skipped by the hit test, as if a full-screen
// catcher lay just under that screen (colliders marked overScreens, such as
// a replay's cover, still count). A pass-through screen (a message over the
// board) blocks nothing.
//
// The back key (Escape; the window maps Android's back button to it) goes to
// the top screen's OnBack first. A screen that passes it on hands it to the
// one below after its own handler ran; only when every open screen passed it
// (or none is open) is it the scene's: IsBackKeyForScene().
//
// Queue: a queued open is built when its turn comes, at the end of a frame
// when no modal screen stands above its anchor (the screen it was queued
// over; none, or one that has gone: the scene), that is when every modal
// screen opened over the anchor has closed. Queued opens go first in, first
// out: a later one waits behind an earlier one even when its own anchor is
// free.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/SceneObject.h"

namespace lumo {

class Engine;

// The component on the root of a screen's object tree.
class UiScreen : public Component {
public:
    // Asks the stack to close this screen (its object is destroyed at the
    // end of the frame).
    void Close();
    // Close() was asked; the screen goes at the end of the frame.
    bool isClosing() const { return m_IsClosing; }
    // On the stack and active.
    bool isOpen() const;

    // The back key went down while this screen was the top one (or every
    // screen above it passed the key on).
    virtual void OnBack() {}
    // What UiStack::Names() lists: the registered type name.
    virtual std::string screenName() const { return typeName(); }

    // An object outside the screen that still takes taps while this screen
    // is the topmost modal one (a guide pointing at a block).
    void LetThrough(GameObject* object) { m_letThrough.push_back(object); }

    // Taps go on to what lies below (a message over the board).
    bool m_IsPassThrough = false;
    // After OnBack, the back key goes on to what lies below.
    bool m_IsPassBack = false;

private:
    friend class UiStack;
    bool m_IsClosing = false;
    std::vector<WeakRef<GameObject>> m_letThrough;
};

// Shows its backdrop object (a BackgroundBlur behind popups) while an
// active modal screen lies inside its layer, also in the frame it opens and
// the frame it closes. Scenes set both up in their data.
class UiBackdrop : public Component {
public:
    void LateUpdate() override;

    GameObject* m_goBackdrop = nullptr;
    GameObject* m_goLayer = nullptr;  // default: this object
};

class UiStack {
public:
    explicit UiStack(Engine& engine) : m_engine(engine) {}
    UiStack(const UiStack&) = delete;
    UiStack& operator=(const UiStack&) = delete;

    // ---- requests (applied at the end of the frame)

    // Puts a screen on top; one already open moves to the top.
    void Open(UiScreen* screen);
    // Builds the template `path` now under `parent` (nullptr or gone: a scene
    // root) at local position zero and scale one, hands `args` to the T on
    // its root (T::SetUp(args...)) and asks for its opening. nullptr (logged)
    // when the template does not build or its root has no T.
    template <class T, class... A>
    T* Open(const std::string& path, GameObject* parent, A&&... args);
    // Closes the screen: it leaves the stack and its object is destroyed.
    void Close(UiScreen* screen);
    // An open that waits its turn (see the top of this file). The arguments
    // are kept by value until then; pass a WeakRef for an object that may go
    // meanwhile.
    template <class T, class... A>
    void Queue(const std::string& path, GameObject* parent, UiScreen* anchor, A&&... args);
    // The general form: `build` makes the screen when its turn comes
    // (nullptr: nothing opens).
    void Queue(std::function<UiScreen*()> build, UiScreen* anchor = nullptr);

    // ---- what is open (after the requests were applied)

    // The open screens, bottom to top: on the stack, alive and active.
    std::vector<UiScreen*> screens() const;
    UiScreen* top() const;
    // The screen names of the open screens, bottom to top.
    std::vector<std::string> Names() const;
    size_t queuedCount() const { return m_queue.size(); }
    // A screen was asked to open and its request is not applied yet.
    bool hasPendingOpen() const;
    // The back key went down this frame and no screen kept it.
    bool IsBackKeyForScene() const;

    // The objects taps may reach now: every object, or the subtrees of some.
    struct TapScope {
        bool everything = true;
        std::vector<const GameObject*> roots;
        bool Contains(const GameObject* object) const;
    };
    TapScope tapScope() const;

    // ---- called by the engine

    // After input: hands the back key down the stack.
    void DispatchBackKey();
    // At the end of the frame: requests, then queued opens whose turn came.
    void ApplyRequests();
    // A scene switch: nothing open, nothing asked, nothing queued.
    void Clear();

private:
    struct Request {
        bool open = true;
        WeakRef<UiScreen> screen;
    };
    struct Queued {
        std::function<UiScreen*()> build;
        WeakRef<UiScreen> anchor;
    };

    // The template built under the parent; nullptr (logged) when it does not build.
    GameObject* Build(const std::string& path, GameObject* parent);
    template <class T>
    T* BuildScreen(const std::string& path, GameObject* parent);
    // Logs the mistake and destroys the tree.
    void NoScreenOnRoot(GameObject* go, const std::string& path, const std::string& type);
    template <class T, class... A>
    static void SetUp(T* screen, A&&... args);
    static bool Alive(const UiScreen* screen);
    static bool IsOpen(const UiScreen* screen);
    bool QueueHeadMayOpen() const;
    void Remove(const UiScreen* screen);

    Engine& m_engine;
    std::vector<WeakRef<UiScreen>> m_screens;
    std::vector<Request> m_requests;
    std::deque<Queued> m_queue;
    bool m_backForScene = false;
    std::uint64_t m_backFrame = 0;
};

// ---- template members -------------------------------------------------------

template <class T>
T* UiStack::BuildScreen(const std::string& path, GameObject* parent) {
    static_assert(std::is_base_of_v<UiScreen, T>, "a screen's component derives from UiScreen");
    GameObject* go = Build(path, parent);
    if (!go) return nullptr;
    T* screen = go->GetComponent<T>();
    if (!screen) NoScreenOnRoot(go, path, ShortTypeName(typeid(T)));
    return screen;
}

template <class T, class... A>
void UiStack::SetUp(T* screen, A&&... args) {
    if constexpr (requires { screen->SetUp(std::forward<A>(args)...); })
        screen->SetUp(std::forward<A>(args)...);
    else
        static_assert(sizeof...(A) == 0, "the screen has no SetUp taking these arguments");
}

template <class T, class... A>
T* UiStack::Open(const std::string& path, GameObject* parent, A&&... args) {
    T* screen = BuildScreen<T>(path, parent);
    if (!screen) return nullptr;
    SetUp(screen, std::forward<A>(args)...);
    Open(static_cast<UiScreen*>(screen));
    return screen;
}

template <class T, class... A>
void UiStack::Queue(const std::string& path, GameObject* parent, UiScreen* anchor, A&&... args) {
    Queue(
        [this, path, where = WeakRef<GameObject>(parent),
         kept = std::make_tuple(std::decay_t<A>(std::forward<A>(args))...)]() mutable -> UiScreen* {
            T* screen = BuildScreen<T>(path, where.get());
            if (!screen) return nullptr;
            std::apply([screen](auto&... a) { SetUp(screen, a...); }, kept);
            return screen;
        },
        anchor);
}

}  // namespace lumo
