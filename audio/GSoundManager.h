#pragma once
// All of the game's sound: one music track, one environment loop, and short
// effects and voices pooled per resource path, each a GSound (a small object
// with one audio source that waits out its start delay, plays, and goes back
// to its pool when a one-shot ends). The mute flags mirror the player's
// settings; before a scene switch the music and the environment fade out.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GSingletonMono.h"
#include "platform/Audio.h"

namespace lumo {

class GSound : public Component {
public:
    enum class E_STATE { Play = 0, Stop = 1, Pause = 2, Resume = 3, Total = 4 };

    // A new sound object for the clip under `parent` (nullptr: the scene's
    // root), active and about to play; nullptr without a clip. The volume
    // follows the clip's first word: "BGM" the asked volume (0.9 for 0),
    // "ENV" 0.4, anything else 1.
    static GSound* Create(const std::shared_ptr<AudioClip>& clip, bool IsLoop, GameObject* parent, float fDelay,
                          float fVolume);
    static float VolumeFor(const AudioClip& clip, float asked);

    E_STATE state() const { return m_eState; }
    void state(E_STATE s) { m_eState = s; }
    AudioSource* audioSource();
    // The pool's key (the resource path); empty for music and environment.
    const std::string& id() const { return m_strPoolID; }
    void id(std::string path) { m_strPoolID = std::move(path); }
    void mute(bool m);
    bool mute() const { return m_IsMute; }
    // Stops and goes back to its pool (inactive).
    void Destroy();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    std::shared_ptr<AudioClip> AUDIOCLIP;
    bool LOOP = false;
    float START_DELAY = 0;

private:
    std::string m_strPoolID;
    AudioSource* m_audioSource = nullptr;
    E_STATE m_eState = E_STATE::Play;
    E_STATE m_eNow = E_STATE::Total;
    float m_fDelay = 0;
    bool m_IsMute = false;
};

class GSoundManager : public GSingletonMono<GSoundManager> {
public:
    static constexpr float volumeBGM = 0.9f, volumeEVS = 0.4f, volumeFXS = 1.0f;

    void Awake() override;
    void OnDestroy() override;

    GSound* AddBGM(const std::string& strResID, bool isLoop, GameObject* parent = nullptr, float delay = 0,
                   float volume = 0);
    GSound* AddEVS(const std::string& strResID, bool isLoop, GameObject* parent = nullptr);
    GSound* Add(const std::string& strResID, bool IsLoop = false, GameObject* parent = nullptr, float fDelay = 0);
    GSound* AddRnd(const std::vector<std::string>& strResID, bool IsLoop = false, GameObject* parent = nullptr,
                   float fDelay = 0);
    void Remove(GSound* sound);

    void bgmMute(bool m);
    void evsMute(bool m);
    void sfxMute(bool m);
    bool VolumeDowned() const { return m_volumeDowned; }
    void VolumeDowned(bool v) { m_volumeDowned = v; }
    // Fades the music and environment out, one after another, then sets
    // VolumeDowned; effects are left alone.
    void FalseAudio();

    GSound* BGM() const { return m_BGM.get(); }
    GSound* EVS() const { return m_EVS.get(); }
    const std::map<std::string, std::vector<WeakRef<GSound>>>& sfxSoundList() const { return m_sfxSoundList; }
    // Only the guide icons raise it, one before each fill-up cue: of such
    // cues asked one after another, every second stays silent.
    int requestCount = 0;

private:
    GSound* _GetSound(const std::string& path, bool loop, GameObject* parent, float delay);
    GameObject* Home(GameObject* parent) { return parent ? parent : gameObject(); }

    std::map<std::string, std::vector<WeakRef<GSound>>> m_sfxSoundList;
    WeakRef<GSound> m_BGM, m_EVS;
    std::vector<WeakRef<GSound>> m_listEVS;  // every environment loop made (a scene's own ones too)
    bool m_volumeDowned = false;
    bool m_IsBGMMute = false, m_IsSFXMute = false, m_IsEVSMute = false;
};

}  // namespace lumo
