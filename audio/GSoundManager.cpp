/*
 * Loads clips, wraps each in a GSound object and drives it frame by frame until it ends or is
 * faded out. A request goes through GSoundManager to an idle pooled sound or to GSound::Create;
 * activating the object copies its settings to the audio source in OnEnable, and Update then
 * brings the source to the wanted state. A finished one-shot goes through Destroy to Remove, where
 * the pool id decides between deactivating and destroying it. Settings have to be in place before
 * the object is activated.
 */
#include "audio/GSoundManager.h"

#include <algorithm>

#include "platform/Random.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "profile/LumoUserManager.h"

namespace lumo {

// ---- a sound ---------------------------------------------------------------------------

float GSound::VolumeFor(const AudioClip& clip, float asked) {
    const std::string& name = clip.name();
    // Without a space find gives npos and the whole name is compared. "ENV Forest" gives "ENV" and
    // so 0.4, whatever volume was asked.
    const std::string first = name.substr(0, name.find(' '));
    if (first == "BGM") return asked > 0 ? asked : GSoundManager::volumeBGM;
    if (first == "ENV") return GSoundManager::volumeEVS;
    return GSoundManager::volumeFXS;
}

GSound* GSound::Create(const std::shared_ptr<AudioClip>& clip, bool IsLoop, GameObject* parent, float fDelay,
                       float fVolume) {
    if (!clip || !Engine::HasCurrent()) return nullptr;
    Engine& engine = Engine::Current();
    GameObject* go = engine.CreateObject(clip->name(), parent);
    // Kept inactive while it is put together: OnEnable reads AUDIOCLIP and LOOP, and returns at
    // once if audioSource() has not made the source yet.
    go->SetActive(false);
    go->position(parent ? parent->position() : Vec3{});
    auto* sound = go->AddComponent<GSound>();
    sound->AUDIOCLIP = clip;
    sound->LOOP = IsLoop;
    sound->START_DELAY = fDelay;
    sound->audioSource()->volume = VolumeFor(*clip, fVolume);
    go->SetActive(true);
    return sound;
}

AudioSource* GSound::audioSource() {
    if (!m_audioSource) {
        m_audioSource = gameObject()->AddComponent<AudioSource>();
        m_audioSource->Stop();
    }
    return m_audioSource;
}

void GSound::mute(bool m) {
    // The flag is kept even without a source; OnEnable hands it over at the next activation.
    m_IsMute = m;
    if (m_audioSource) m_audioSource->mute = m;
}

void GSound::Destroy() {
    if (m_audioSource) m_audioSource->Stop();
    if (GSoundManager::IsValid()) GSoundManager::Inst().Remove(this);
}

void GSound::OnEnable() {
    AudioSource* s = m_audioSource;
    if (!s) return;
    s->clip = AUDIOCLIP;
    s->mute = m_IsMute;
    s->bypassEffects = false;
    s->playOnAwake = false;
    // LOOP reaches the source only here, so a change on an active sound waits for the next
    // activation.
    s->loop = LOOP;
    s->spread = 0;
    s->minDistance = 0;
    s->maxDistance = 1.2f;
    s->panStereo = 0;
    s->spatialBlend = 1;
}

void GSound::OnDisable() {
    // A wanted state of Play differs from Total, so a reused sound waits out its delay again and
    // plays anew.
    m_eNow = E_STATE::Total;
    m_fDelay = 0;
}

void GSound::Update() {
    AudioSource* s = m_audioSource;
    if (!s) return;
    // Tests the state reached, not the wanted one: a sound that is paused or still in its delay is
    // silent too, but has not ended.
    if (m_eNow == E_STATE::Play && !LOOP && !s->isPlaying()) {
        Destroy();
        return;
    }
    if (m_eState == m_eNow) return;
    switch (m_eState) {
        case E_STATE::Play:
            // Returning leaves m_eNow untouched, so the wait goes on next frame. With a delay of 1
            // and frames of 0.5 the sum is 0.5, then 1.0, and the third Update plays.
            if (m_fDelay < START_DELAY) {
                m_fDelay += Time::deltaTime();
                return;
            }
            s->Play();
            break;
        case E_STATE::Stop: s->Stop(); break;
        case E_STATE::Pause: s->Pause(); break;
        case E_STATE::Resume:
            s->UnPause();
            // Makes m_eNow end up as Play below, so the next frame does not call Play() on top of
            // UnPause(), and the end of a one-shot is noticed again.
            m_eState = E_STATE::Play;
            break;
        case E_STATE::Total: break;
    }
    m_eNow = m_eState;
}

// ---- the manager -----------------------------------------------------------------------------

void GSoundManager::Awake() {
    GSingletonMono<GSoundManager>::Awake();
    // The player's settings reach the sound from now on, and as they are.
    if (LumoUserManager::IsValid() || Engine::HasCurrent()) {
        LumoUserManager& user = LumoUserManager::Inst();
        // The links look the manager up on each call instead of capturing it, so a call after it
        // is gone does nothing.
        user.links.bgmMute = [](bool m) { if (IsValid()) Inst().bgmMute(m); };
        user.links.sfxMute = [](bool m) { if (IsValid()) Inst().sfxMute(m); };
        user.links.evsMute = [](bool m) { if (IsValid()) Inst().evsMute(m); };
        m_IsBGMMute = user.isBGMMute();
        m_IsSFXMute = user.isSFXMute();
        m_IsEVSMute = user.isEVSMute();
    }
}

void GSoundManager::OnDestroy() {
    if (LumoUserManager::IsValid()) {
        LumoUserManager& user = LumoUserManager::Inst();
        user.links.bgmMute = nullptr;
        user.links.sfxMute = nullptr;
        user.links.evsMute = nullptr;
    }
}

GSound* GSoundManager::AddBGM(const std::string& strResID, bool isLoop, GameObject* parent, float delay, float volume) {
    GSound* sound = GSound::Create(Audio::LoadClip(strResID), isLoop, Home(parent), delay, volume);
    // A failed load clears the reference too. The pool id stays empty, which makes Remove destroy
    // the object.
    m_BGM = sound;
    if (sound) sound->mute(m_IsBGMMute);
    return sound;
}

GSound* GSoundManager::AddEVS(const std::string& strResID, bool isLoop, GameObject* parent) {
    GSound* sound = GSound::Create(Audio::LoadClip(strResID), isLoop, Home(parent), 0, 0);
    m_EVS = sound;
    if (sound) {
        sound->mute(m_IsEVSMute);
        // m_EVS knows only the latest loop; the list lets evsMute and FalseAudio reach the earlier
        // ones still alive.
        m_listEVS.emplace_back(sound);
    }
    return sound;
}

GSound* GSoundManager::Add(const std::string& strResID, bool IsLoop, GameObject* parent, float fDelay) {
    if (strResID.empty()) return nullptr;
    GSound* sound = _GetSound(strResID, IsLoop, parent, fDelay);
    if (!sound) return nullptr;
    // _GetSound returns an inactive sound, so these settings are in place when SetActive(true)
    // runs OnEnable. A reused sound also takes the current mute flag here.
    sound->mute(m_IsSFXMute);
    sound->LOOP = IsLoop;
    sound->START_DELAY = fDelay;
    sound->state(GSound::E_STATE::Play);
    sound->gameObject()->SetActive(true);
    return sound;
}

GSound* GSoundManager::AddRnd(const std::vector<std::string>& strResID, bool IsLoop, GameObject* parent, float fDelay) {
    // LumoVoiceList::Group gives an empty list for an unknown name, which ends here in silence;
    // below, the upper bound would be -1.
    if (strResID.empty()) return nullptr;
    const int i = Random::Range(0, static_cast<int>(strResID.size()) - 1);
    return Add(strResID[static_cast<size_t>(i)], IsLoop, parent, fDelay);
}

GSound* GSoundManager::_GetSound(const std::string& path, bool loop, GameObject* parent, float delay) {
    std::vector<WeakRef<GSound>>& list = m_sfxSoundList[path];
    // A count of 1 passes and 2 is refused and starts over at 0. The count is shared by all paths,
    // so it is the next request of any kind that gets refused.
    if (requestCount > 1) {
        requestCount = 0;
        return nullptr;
    }
    // Runs backwards so that erasing an entry does not shift those still to be visited. Three
    // overlapping plays of one path leave three entries, and a later one reuses an idle one.
    for (size_t i = list.size(); i-- > 0;) {
        GSound* s = list[i].get();
        if (!s || s->isDestroying() || s->gameObject()->isDestroying()) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!s->gameObject()->activeSelf()) return s;
    }
    GSound* sound = GSound::Create(Audio::LoadClip(path), loop, Home(parent), delay, 0);
    if (!sound) return nullptr;
    sound->id(path);
    // Create leaves the sound active; it is put to sleep so that Add's activation runs OnEnable
    // with the final settings.
    sound->gameObject()->SetActive(false);
    list.emplace_back(sound);
    return sound;
}

void GSoundManager::Remove(GSound* sound) {
    if (!sound || sound->gameObject()->isDestroying()) return;
    // Music and environment sounds are never used again: they go, so that
    // every scene switch does not leave two more idle objects behind.
    if (sound->id().empty())
        sound->gameObject()->engine().Destroy(sound->gameObject());
    else
        sound->gameObject()->SetActive(false);
}

void GSoundManager::bgmMute(bool m) {
    m_IsBGMMute = m;
    if (GSound* s = m_BGM.get()) s->mute(m);
}

void GSoundManager::evsMute(bool m) {
    m_IsEVSMute = m;
    // Dead references go first, as the loop below uses r.get() without a test.
    std::erase_if(m_listEVS, [](const WeakRef<GSound>& r) { return !r.get(); });
    for (const WeakRef<GSound>& r : m_listEVS) r.get()->mute(m);
}

void GSoundManager::sfxMute(bool m) {
    m_IsSFXMute = m;
    Audio::SetEffectsMuted(m);  // the widget toolkit's own clicks too
    // Idle sounds are skipped because Add sets their flag on reuse.
    for (auto& [path, list] : m_sfxSoundList)
        for (const WeakRef<GSound>& r : list)
            if (GSound* s = r.get(); s && s->gameObject()->activeSelf()) s->mute(m);
}

void GSoundManager::FalseAudio() {
    // The manager comes in as a parameter, which is copied into the coroutine's frame; a capture
    // would be gone with the temporary lambda at the first suspension.
    StartRoutine([](GSoundManager* self) -> Routine {
        // Weak references, since a sound can disappear during the many frames of the fade. Sounds
        // added after this point are not in the list.
        std::vector<WeakRef<GSound>> fading;
        for (GSound* s : self->gameObject()->GetComponentsInChildren<GSound>()) fading.emplace_back(s);
        // The scene's own environment loops, which live under its objects, go too.
        for (const WeakRef<GSound>& r : self->m_listEVS)
            if (GSound* s = r.get(); s && std::none_of(fading.begin(), fading.end(), [s](const auto& f) { return f.get() == s; }))
                fading.emplace_back(s);
        for (const WeakRef<GSound>& r : fading) {
            GSound* s = r.get();
            if (!s || !s->gameObject()->activeInHierarchy() || !s->id().empty()) continue;
            // One step of 0.01 each frame: music at 0.9 takes about 90 frames, and only then does
            // the next sound begin to fade.
            while (r.get() && r.get()->audioSource()->volume > 0) {
                AudioSource* a = r.get()->audioSource();
                a->volume = std::max(0.0f, a->volume - 0.01f);
                co_await NextFrame();
            }
            // A faded one-shot is left to run out silently; its own Update removes it.
            if (GSound* still = r.get(); still && still->LOOP) self->Remove(still);
        }
        self->VolumeDowned(true);
    }(this));
}

}  // namespace lumo
