/*
 * Common behaviour of the popups: finding the layer to hang one on, playing its sounds, and hiding
 * other objects while it is up. Awake collects the sound components below the popup, and OnEnable
 * applies the user's mute setting to them. Objects passed to Hide come back in OnDisable. Sounds
 * go out through the static links, which may be unset and are tested before each call.
 */
#include "screens/LumoUIBase.h"

#include "platform/Audio.h"
#include "platform/Routine.h"
#include "platform/Widgets.h"
#include "profile/LumoUserManager.h"

namespace lumo {

LumoUILinks LumoUIPopup::links;

// Null means no engine, no such layer, or Parent, which has no fixed place in the scene.
GameObject* FindUILayer(LumoUILayer layer) {
    if (!Engine::HasCurrent()) return nullptr;
    Engine& engine = Engine::Current();
    switch (layer) {
        case LumoUILayer::Popup: return engine.Find("Blur UI Root/Panel (Blur UI)");
        case LumoUILayer::FullScreen: return engine.Find("UI Root Pop/Panel (UI)/Popup");
        case LumoUILayer::Message: return engine.FindByName("Panel (Blur UI)");
        case LumoUILayer::KnightGuide: return engine.Find("UI Root Pop/Panel (UI)/KnightGuide/Anchor");
        case LumoUILayer::GoldFx: return engine.Find("UI Root Pop/Panel (HUD)/Top/Fx Location (Get Gold)");
        case LumoUILayer::Parent: return nullptr;
    }
    return nullptr;
}

void LumoUIPlaySound::OnPointerClick() {
    if (auto* button = GetComponent<Button>(); button && button->isDisabled()) return;
    // Zero volume is how sfxMute silences a button, so it ends here before a cue is chosen.
    if (m_fVolume <= 0) return;
    // A cue set on the button itself wins; the popup above it is asked only when that is empty.
    const LumoUIPopup* popup = m_strCue.empty() ? gameObject()->GetComponentInParent<LumoUIPopup>() : nullptr;
    const std::string cue = popup ? popup->buttonCue() : m_strCue;
    if (!cue.empty() && LumoUIPopup::links.PlaySfx) LumoUIPopup::links.PlaySfx(cue, m_fVolume);
}

void LumoUIPopup::Awake() {
    for (LumoUIPlaySound* s : gameObject()->GetComponentsInChildren<LumoUIPlaySound>(true)) m_uiPlaySound.emplace_back(s);
    for (AudioSource* a : gameObject()->GetComponentsInChildren<AudioSource>(true)) m_audioSource.emplace_back(a);
}

void LumoUIPopup::OnEnable() {
    sfxMute(LumoUserManager::IsValid() && LumoUserManager::Inst().isSFXMute());
    // Walks backwards so that erasing is harmless: removing entry 1 of 3 only shifts entry 2,
    // already handled. Entries that are already inactive are dropped, so OnDisable will not switch
    // them on.
    for (size_t i = m_listHide.size(); i-- > 0;) {
        GameObject* o = m_listHide[i].get();
        if (!o || o->isDestroying() || !o->activeSelf()) {
            m_listHide.erase(m_listHide.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        o->SetActive(false);
    }
}

void LumoUIPopup::OnDisable() {
    // Objects going with the scene are left to go.
    for (const auto& ref : m_listHide)
        if (GameObject* o = ref.get(); o && !o->isDestroying()) o->SetActive(true);
    m_listHide.clear();
}

// Unmuting sets the volume to 1, not to an earlier value. The references are weak, so components
// destroyed since Awake are skipped.
void LumoUIPopup::sfxMute(bool mute) {
    for (const auto& ref : m_uiPlaySound)
        if (LumoUIPlaySound* s = ref.get()) s->m_fVolume = mute ? 0.0f : 1.0f;
    for (const auto& ref : m_audioSource)
        if (AudioSource* a = ref.get()) a->mute = mute;
}

void LumoUIPopup::ButtonSoundPlay() { PlayCue(buttonCue()); }

void LumoUIPopup::Hide(GameObject* object) {
    // Only an active object is recorded, so closing the popup never shows something that was
    // hidden beforehand, and hiding the same object twice adds one entry.
    if (!object || object->isDestroying() || !object->activeSelf()) return;
    object->SetActive(false);
    m_listHide.emplace_back(object);
}

void LumoUIPopup::PlayCue(const char* cue, float volume) {
    if (cue && *cue && links.PlaySfx) links.PlaySfx(cue, volume);
}

void LumoUIPopup::PlayVoiceSetLater(std::string set, double seconds) {
    // The values are passed as parameters because a coroutine keeps its own copies of those;
    // captures would die with the temporary lambda before the wait ends.
    StartRoutine([](std::string set, double seconds) -> Routine {
        co_await WaitForSeconds(seconds);
        if (links.PlayVoiceSet) links.PlayVoiceSet(set);
    }(std::move(set), seconds));
}

}  // namespace lumo
