#pragma once
// The popups' base, on the screen stack (platform/UiStack.h). Each popup
// class is a template (a Prefabs_v2 file) with typed arguments: its
// `static GameObject* Create(args...)` plays the class's opening cue, gives
// back the open one if there is one (unless the class is always new), else
// builds the template under the class's layer and hands it the arguments
// (T::SetUp). Closing destroys the root through the stack's close request;
// objects the popup hid come back then.
//
// A class states what sets it apart with constants that shadow the defaults
// of LumoUIBase:
//
//   class LumoUIPopupSleepPillDisable : public LumoUIBase<LumoUIPopupSleepPillDisable> {
//   public:
//       static constexpr const char* kTemplate = "Prefabs_v2/Popup/Message/Message (Disable Item) SleepPill";
//       static constexpr LumoUILayer kLayer = LumoUILayer::Message;
//       static constexpr bool kAlwaysNew = true;     // a copy on every call
//       static constexpr bool kPassThrough = true;   // taps go on to the board
//       static GameObject* Create() { return CreateWith(); }
//   };
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/UiStack.h"

namespace lumo {

class AudioSource;

// Where a popup's object goes. A layer the scene does not have puts the
// popup at the scene's root, and nothing is reported.
enum class LumoUILayer {
    Popup,        // "Blur UI Root/Panel (Blur UI)": ordinary popups over a blurred screen
    FullScreen,   // "UI Root Pop/Panel (UI)/Popup": full-screen screens
    Message,      // "Panel (Blur UI)", found by name: in-stage messages and the level-fail screen
    KnightGuide,  // "UI Root Pop/Panel (UI)/KnightGuide/Anchor": the knight's guide bubble
    GoldFx,       // "UI Root Pop/Panel (HUD)/Top/Fx Location (Get Gold)": the gold-gain effect
    Parent,       // a parent the caller passes
};
// The layer's object in the current scene; nullptr when there is none (and
// for Parent).
GameObject* FindUILayer(LumoUILayer layer);

// The click cues of ButtonSoundPlay: ordinary popups, full-screen screens,
// guide pages.
inline constexpr const char* kButtonPopup = "Button (Popup)";
inline constexpr const char* kButtonWood = "Button (Wood)";
inline constexpr const char* kButtonGuide = "Button (Guide)";

// What the screens ask of the systems around them. Each system installs its
// handlers when it exists; an empty handler does nothing.
struct LumoUILinks {
    // Sound: an effect cue by catalogue name at a volume 0..1, and a random
    // voice of a named set ("sure", "seaStart").
    std::function<void(const std::string& cue, float volume)> PlaySfx;
    std::function<void(const std::string& set)> PlayVoiceSet;
    // Music (once, or looping) and a looping ambience, by catalogue name;
    // the sound's fade-out before a scene switch (true once it is quiet).
    std::function<void(const std::string& cue, bool loop)> PlayMusic;
    std::function<void(const std::string& cue)> PlayAmbience;
    std::function<void()> FadeOut;
    std::function<bool()> IsFadedOut;
    // The leaderboard's score and an achievement's step.
    std::function<void(const std::string& board, int score)> ReportScore;
    std::function<void(const std::string& achievement)> AdvanceAchievement;
    // Rewarded videos: one is ready to show; show one for an amount (the
    // callback gets an error flag and the amount earned).
    std::function<bool()> IsRewardReady;
    std::function<void(int amount, std::function<void(bool error, int amount)>)> ShowReward;
};

// A button's click sound: when its object is clicked (and its button is not
// disabled) it plays its cue at its volume, nothing at volume 0. Without a
// cue of its own it plays the click cue of the popup it belongs to.
class LumoUIPlaySound : public Component, public PointerReceiver {
public:
    void OnPointerClick() override;

    std::string m_strCue;
    float m_fVolume = 1;
};

// What every popup shares, whatever its class.
class LumoUIPopup : public UiScreen {
public:
    static LumoUILinks links;

    // Creation: collects the button sounds and audio sources under it.
    void Awake() override;
    // Activation (each time it becomes active): the profile's effect-mute
    // flag, then the hide list walked from last to first, dropping entries
    // that are gone or already inactive and hiding the others. A class that
    // overrides it runs this one too.
    void OnEnable() override;
    // Deactivation: every entry of the hide list that still exists shows
    // again; the list empties.
    void OnDisable() override;

    // Every button sound under the popup at volume 0 (muted) or 1, every
    // audio source under it muted or not.
    void sfxMute(bool mute);
    // Plays the class's click cue once (bound to buttons).
    void ButtonSoundPlay();
    virtual const char* buttonCue() const = 0;
    // The back key closes it; a class with another close action overrides.
    void OnBack() override { Close(); }

    // Objects kept hidden while the popup shows.
    std::vector<WeakRef<GameObject>> m_listHide;
    std::vector<WeakRef<LumoUIPlaySound>> m_uiPlaySound;
    std::vector<WeakRef<AudioSource>> m_audioSource;

protected:
    // Hides an active object while the popup shows (the set-up of a class
    // that takes an object to hide); an inactive one is left alone.
    void Hide(GameObject* object);
    static void PlayCue(const char* cue, float volume = 1);
    // A random voice of a named set, after a delay on this popup's clock
    // (it does not sound once the popup is gone).
    void PlayVoiceSetLater(std::string set, double seconds);
};

template <class T>
class LumoUIBase : public LumoUIPopup {
public:
    // The defaults a class shadows.
    static constexpr LumoUILayer kLayer = LumoUILayer::Popup;
    static constexpr const char* kOpenCue = nullptr;  // played on the effect channel by Create
    static constexpr const char* kButtonCue = kButtonPopup;
    static constexpr bool kAlwaysNew = false;
    static constexpr bool kPassThrough = false;

    LumoUIBase() { m_IsPassThrough = T::kPassThrough; }

    // The open one: the cached instance while it lives and is not closing,
    // else the first active one in the scene (then cached); nullptr when
    // none is open.
    static T* Inst();

    const char* buttonCue() const override { return T::kButtonCue; }

protected:
    // The creation steps under the class's layer.
    template <class... A>
    static GameObject* CreateWith(A&&... args) {
        return CreateUnder(FindUILayer(T::kLayer), std::forward<A>(args)...);
    }
    // The same under a parent (nullptr or gone: the scene root).
    template <class... A>
    static GameObject* CreateUnder(GameObject* parent, A&&... args) {
        return CreateFrom(T::kTemplate, parent, std::forward<A>(args)...);
    }
    // The same with a template of the caller's choice (the result screens
    // choose one of several).
    template <class... A>
    static GameObject* CreateFrom(const std::string& tmpl, GameObject* parent, A&&... args);

private:
    static bool Live(const T* t) {
        return t && t->isActiveAndEnabled() && !t->isClosing();
    }
    static inline WeakRef<T> g_Instance;
};

// Registers a popup class with the hooks every popup has: "Close" and
// "ButtonSoundPlay".
template <class T>
ComponentTypeBuilder<T> RegisterPopup(ComponentRegistry& registry, const std::string& name) {
    return registry.Register<T>(name).Hook("Close", &T::Close).Hook("ButtonSoundPlay", &T::ButtonSoundPlay);
}

// ---- template members -------------------------------------------------------

template <class T>
T* LumoUIBase<T>::Inst() {
    if (T* cached = g_Instance.get(); cached && !cached->isDestroying() && !cached->gameObject()->isDestroying() &&
                                      !cached->isClosing())
        return cached;
    g_Instance.reset();
    if (!Engine::HasCurrent()) return nullptr;
    for (GameObject* root : Engine::Current().roots()) {
        if (root->isDestroying()) continue;
        for (T* t : root->GetComponentsInChildren<T>()) {
            if (!Live(t)) continue;
            g_Instance = t;
            return t;
        }
    }
    return nullptr;
}

template <class T>
template <class... A>
GameObject* LumoUIBase<T>::CreateFrom(const std::string& tmpl, GameObject* parent, A&&... args) {
    if (!Engine::HasCurrent()) return nullptr;
    if constexpr (T::kOpenCue != nullptr) PlayCue(T::kOpenCue);
    if constexpr (!T::kAlwaysNew) {
        if (T* open = Inst()) {
            open->gameObject()->SetActive(true);
            open->gameObject()->engine().uiStack().Open(open);
            return open->gameObject();
        }
    }
    T* made = Engine::Current().uiStack().template Open<T>(tmpl, parent, std::forward<A>(args)...);
    if (!made) return nullptr;
    g_Instance = made;
    return made->gameObject();
}

}  // namespace lumo
