#pragma once
// Sound playback. Clips are loaded by resource path ("Sounds/SFX/UI/Click");
// an AudioSource component plays one clip at a time with its own volume, mute
// and loop settings, the way the game's sound objects expect. The back end is
// SDL_mixer when an audio device exists, otherwise a silent one that still
// keeps time, so headless runs see sounds start and end like in the game.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/SceneObject.h"

namespace lumo {

class AudioBackend;

// A loaded sound. Its name is the file name without folder or extension
// ("BGM Worldmap-1"); the game picks volumes by its first word.
class AudioClip {
public:
    virtual ~AudioClip() = default;
    const std::string& name() const { return m_name; }
    const std::string& path() const { return m_path; }
    double length() const { return m_length; }  // seconds

protected:
    std::string m_name, m_path;
    double m_length = 0;
};

// Plays clips. Voices are numbered from 1 across every back end, so a number
// kept from an earlier back end never names a voice of the current one.
class AudioBackend {
public:
    using Voice = std::uint64_t;  // 0: no voice
    enum class State { Stopped, Playing, Paused };

    virtual ~AudioBackend() = default;
    // True for a real sound device.
    virtual bool isDevice() const = 0;
    // The clip in `file`, named after the file; null with the reason in
    // `error` when the file does not hold a sound this back end can play.
    virtual std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, const std::string& resourcePath,
                                            std::string& error) = 0;
    // Starts the clip from its beginning; 0 when it cannot play (no clip, a
    // clip of another back end, no free channel).
    virtual Voice Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void SetPaused(Voice voice, bool paused) = 0;
    // 0..1; muting is volume 0.
    virtual void SetVolume(Voice voice, float volume) = 0;
    // The SDL_mixer back end fixes looping when the voice starts; the silent
    // one also follows a change while it plays.
    virtual void SetLoop(Voice voice, bool loop) = 0;
    // Stopped once the voice ended (a one-shot past its length) or was stopped.
    virtual State state(Voice voice) const = 0;
    virtual double position(Voice voice) const = 0;  // seconds into the clip
    virtual float volume(Voice voice) const = 0;
    // Voices playing or paused.
    virtual size_t voiceCount() const = 0;

protected:
    static Voice NextVoice();
};

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = false;
    // Positional settings are kept for the game's sound objects; playback is 2D.
    float spatialBlend = 0, minDistance = 0, maxDistance = 1.2f, spread = 0, panStereo = 0;
    bool bypassEffects = false;
    // The resource path a template gives ("clip"); loaded into `clip` when the
    // source is enabled or plays without a clip.
    std::string m_strClip;

    // Starts `clip` from its beginning; nothing without a clip or on a source
    // that is disabled or on an inactive object.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // False while paused, after Stop and once a one-shot has ended.
    bool isPlaying() const;
    double time() const;  // seconds into the clip
    // The back end's voice of the last Play (0: none).
    AudioBackend::Voice voice() const { return m_voice; }

    // Applies volume, mute and loop to the playing voice (fades lower
    // `volume` frame by frame).
    void Update() override;
    // Plays when playOnAwake is set.
    void OnEnable() override;
    // A disabled or destroyed source stops its voice.
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ResolveClip();
    float EffectiveVolume() const;
    AudioBackend::Voice m_voice = 0;
};

namespace Audio {

// The clip at a resource path, loaded once and cached; null when no file
// (".ogg", ".wav" or ".mp3") exists there (logged once, as information: the
// game plays silence then) or when the file is no sound it can read (logged
// as an error). Clips longer than kLongClipSeconds (music) stay cached only
// while something holds them.
std::shared_ptr<AudioClip> LoadClip(std::string_view resourcePath);
inline constexpr double kLongClipSeconds = 20;
// Forgets every cached clip (after sound files changed).
void ClearClipCache();

// A one-shot effect outside any sound object (button clicks of the widget
// toolkit). Silent when effects are muted.
void PlayEffect(std::string_view resourcePath, float volume = 1);
void SetEffectsMuted(bool muted);
bool effectsMuted();

// The back end in use; the silent one until OpenDevice or SetBackend.
AudioBackend& Backend();
// Installs SDL_mixer when an audio device opens, else the silent back end
// (one information line says why). Returns true for a real device.
bool OpenDevice();
// Stops every voice and closes the device; the silent back end takes over.
// The game calls it before SDL_Quit.
void CloseDevice();
// Installs a back end (null: the silent one). The clip cache is emptied, as
// clips belong to the back end that loaded them.
void SetBackend(std::unique_ptr<AudioBackend> backend);
// The silent back end, for tests and headless runs. A voice lasts the clip's
// length in engine time (unscaled, so a paused game's sounds still end); with
// no engine running it follows the system's steady clock.
std::unique_ptr<AudioBackend> MakeNullBackend();

// The length in seconds of a sound file, read from its header: WAV (RIFF
// header), Ogg Vorbis (libvorbisfile), MP3 (the frame count of a Xing or
// Info header, else the size over the first frame's bit rate: exact for
// constant bit rate files). Nothing, with the reason in `error`, when the
// file is no sound of these kinds.
std::optional<double> ReadSoundLength(const std::filesystem::path& file, std::string& error);

}  // namespace Audio

}  // namespace lumo
