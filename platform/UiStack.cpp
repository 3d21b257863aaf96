/*
 * Keeps the open screens ordered from bottom to top and decides which of them get the back key and
 * taps. Open and Close only record requests and Queue stores builders; ApplyRequests later carries
 * them out, so handlers can ask for changes while the screens are being walked. Entries are weak
 * references, so they are tested with Alive or IsOpen before a screen is used.
 */
#include "platform/UiStack.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"

namespace lumo {

// ---- UiScreen -----------------------------------------------------------------

void UiScreen::Close() {
    if (gameObject()) gameObject()->engine().uiStack().Close(this);
}

// A screen asked to close still counts as open until the request is applied, while one whose
// object is inactive does not.
bool UiScreen::isOpen() const {
    if (!gameObject()) return false;
    const auto open = gameObject()->engine().uiStack().screens();
    return std::find(open.begin(), open.end(), this) != open.end();
}

// ---- UiBackdrop ---------------------------------------------------------------

void UiBackdrop::LateUpdate() {
    // Worked out afresh from the screens under the layer, not from the stack; pass-through screens
    // alone leave the backdrop off.
    if (!m_goBackdrop) return;
    GameObject* layer = m_goLayer ? m_goLayer : gameObject();
    bool modal = false;
    for (UiScreen* s : layer->GetComponentsInChildren<UiScreen>())
        if (s->isActiveAndEnabled() && !s->m_IsPassThrough) modal = true;
    m_goBackdrop->SetActive(modal);
}

// ---- UiStack ------------------------------------------------------------------

bool UiStack::Alive(const UiScreen* screen) {
    // A screen counts as dead as soon as it or its object is marked for destruction, even though
    // the pointer is still valid.
    return screen && !screen->isDestroying() && screen->gameObject() && !screen->gameObject()->isDestroying();
}

bool UiStack::IsOpen(const UiScreen* screen) { return Alive(screen) && screen->gameObject()->activeInHierarchy(); }

void UiStack::Open(UiScreen* screen) {
    if (screen) m_requests.push_back({true, screen});
}

void UiStack::Close(UiScreen* screen) {
    if (!screen) return;
    // Set at once although removal waits: it keeps the back key from this screen and cancels an
    // open request for it that is still pending.
    screen->m_IsClosing = true;
    m_requests.push_back({false, screen});
}

void UiStack::Queue(std::function<UiScreen*()> build, UiScreen* anchor) {
    if (build) m_queue.push_back({std::move(build), anchor});
}

std::vector<UiScreen*> UiStack::screens() const {
    std::vector<UiScreen*> out;
    for (const auto& ref : m_screens)
        if (UiScreen* s = ref.get(); IsOpen(s)) out.push_back(s);
    return out;
}

UiScreen* UiStack::top() const {
    for (auto it = m_screens.rbegin(); it != m_screens.rend(); ++it)
        if (UiScreen* s = it->get(); IsOpen(s)) return s;
    return nullptr;
}

// Looks at requests only; builders waiting in the queue are not counted.
bool UiStack::hasPendingOpen() const {
    return std::any_of(m_requests.begin(), m_requests.end(),
                       [](const Request& r) { return r.open && Alive(r.screen.get()); });
}

std::vector<std::string> UiStack::Names() const {
    std::vector<std::string> out;
    for (UiScreen* s : screens()) out.push_back(s->screenName());
    return out;
}

// Comparing frames makes the answer expire by itself once the frame of the key press is over.
bool UiStack::IsBackKeyForScene() const { return m_backForScene && m_backFrame == m_engine.currentFrame(); }

bool UiStack::TapScope::Contains(const GameObject* object) const {
    if (everything) return true;
    for (const GameObject* o = object; o; o = o->parent())
        if (std::find(roots.begin(), roots.end(), o) != roots.end()) return true;
    return false;
}

UiStack::TapScope UiStack::tapScope() const {
    TapScope scope;
    const std::vector<UiScreen*> open = screens();
    auto modal = std::find_if(open.rbegin(), open.rend(), [](const UiScreen* s) { return !s->m_IsPassThrough; });
    if (modal == open.rend()) return scope;
    scope.everything = false;
    // `modal + 1` makes the walk include the modal screen itself. With modal A, modal B and
    // pass-through C from bottom to top, the roots are C and B, and A gets no taps.
    for (auto it = open.rbegin(); it != modal + 1; ++it) scope.roots.push_back((*it)->gameObject());
    for (const auto& ref : (*modal)->m_letThrough)
        if (GameObject* o = ref.get()) scope.roots.push_back(o);
    return scope;
}

void UiStack::DispatchBackKey() {
    m_backForScene = false;
    if (!m_engine.input().GetKeyDown(Key::Escape)) return;
    m_backFrame = m_engine.currentFrame();
    // Handlers may open and close screens (as requests); walk what was open.
    std::vector<WeakRef<UiScreen>> open;
    for (UiScreen* s : screens())
        if (!s->isClosing()) open.emplace_back(s);
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        UiScreen* s = it->get();
        // Checked again because the OnBack of a screen above may have hidden or destroyed this
        // one.
        if (!IsOpen(s)) continue;
        s->OnBack();
        // Read after OnBack, so a handler can still change whether the key goes on to the screen
        // below.
        if (!s->m_IsPassBack) return;
    }
    m_backForScene = true;
}

// Sweeps out dead entries along with the given screen.
void UiStack::Remove(const UiScreen* screen) {
    std::erase_if(m_screens, [screen](const WeakRef<UiScreen>& ref) { return ref.get() == screen || !Alive(ref.get()); });
}

bool UiStack::QueueHeadMayOpen() const {
    const UiScreen* anchor = m_queue.front().anchor.get();
    // Needs a non-empty queue. Only screens above the anchor can block: with the anchor at index 1
    // of 3, just index 2 is tested. If the anchor is gone, closing or not listed, the whole stack
    // is.
    size_t from = 0;
    if (Alive(anchor) && !anchor->isClosing()) {
        auto at = std::find(m_screens.begin(), m_screens.end(), anchor);
        if (at != m_screens.end()) from = static_cast<size_t>(at - m_screens.begin()) + 1;
    }
    for (size_t i = from; i < m_screens.size(); ++i) {
        const UiScreen* s = m_screens[i].get();
        if (IsOpen(s) && !s->m_IsPassThrough) return false;
    }
    return true;
}

void UiStack::ApplyRequests() {
    // Building a queued screen or a handler of a closed one may ask for more;
    // go on until nothing is left.
    for (;;) {
        std::erase_if(m_screens, [](const WeakRef<UiScreen>& ref) { return !Alive(ref.get()); });
        if (!m_requests.empty()) {
            std::vector<Request> requests;
            // Swapping leaves the member list empty, so requests made during this loop collect
            // there for the next round and do not disturb the iteration.
            requests.swap(m_requests);
            for (const Request& r : requests) {
                UiScreen* s = r.screen.get();
                if (!Alive(s)) continue;
                // Taking the screen out first means opening one that is already listed moves it to
                // the top without a second entry.
                Remove(s);
                if (r.open) {
                    if (!s->isClosing()) m_screens.emplace_back(s);
                } else {
                    m_engine.Destroy(s->gameObject());
                }
            }
            // Requests are drained before the queue is considered, so a waiting screen is judged
            // against the up-to-date stack.
            continue;
        }
        if (m_queue.empty() || !QueueHeadMayOpen()) return;
        Queued next = std::move(m_queue.front());
        m_queue.pop_front();
        // Added directly, not as a request, so the next round already sees it: a modal screen
        // built here holds back the next queue entry. A builder that yields no live screen is
        // dropped and the queue goes on.
        if (UiScreen* s = next.build(); Alive(s)) {
            Remove(s);
            m_screens.emplace_back(s);
        }
    }
}

// Only forgets the bookkeeping; the screens' game objects are not destroyed here.
void UiStack::Clear() {
    m_screens.clear();
    m_requests.clear();
    m_queue.clear();
    m_backForScene = false;
}

GameObject* UiStack::Build(const std::string& path, GameObject* parent) {
    if (parent && parent->isDestroying()) parent = nullptr;
    GameObject* go = m_engine.Instantiate(path, parent);
    if (!go) return nullptr;
    go->localPosition(Vec3{});
    go->localScale(Vec3{1, 1, 1});
    return go;
}

// Destroys the built object, which would otherwise remain in the scene without the stack knowing
// of it.
void UiStack::NoScreenOnRoot(GameObject* go, const std::string& path, const std::string& type) {
    Log::Error("cannot open " + path + ": its root has no " + type);
    m_engine.Destroy(go);
}

}  // namespace lumo
