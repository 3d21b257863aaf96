/*
 * Plays generated and bundled sounds and checks voices, clip loading, caching and the lengths read
 * from files. On the null backend a voice's time moves with the headless runner's frames of 1/60
 * s, so the results are repeatable and need no sound device. A test loads a clip from the
 * fixture's temporary folder, hands it to a source, steps frames and compares the source with its
 * backend voice. The backend and the effects mute are shared static state, so set-up and tear-down
 * both reset them. The last test plays through SDL_mixer instead.
 */
#include "platform/Audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/Headless.h"
#include "platform/Log.h"
#include "tests/TestSupport.h"
#include "tests/platform/SoundFiles.h"

namespace lumo {
namespace {

using test::Put16;
using test::Put32;
using test::Wav;

// A chunk with an odd size, so the next one starts after a pad byte.
std::string OddChunk() {
    // The size field says 3 although four bytes follow, because RIFF leaves the pad byte out of
    // the count. A reader has to skip 4 bytes to land on the next chunk's name.
    std::string c = "LIST";
    Put32(c, 3);
    return c + "abc" + '\0';
}

// A layer III stream: an optional ID3v2 tag, one frame header, then padding up
// to `audioBytes` bytes of audio; `xingFrames` writes a Xing header with that
// frame count into the first frame.
std::string Mp3(const std::string& header, size_t audioBytes, bool id3, std::uint32_t xingFrames = 0) {
    std::string out;
    // The explicit lengths keep the zero bytes, where a plain C string would end at the first one.
    // The tag size 0x14 = 20 leaves out the 10-byte tag header, so the audio starts at byte 30.
    if (id3) out += std::string("ID3\x04\x00\x00\x00\x00\x00\x14", 10) + std::string(20, '\0');  // 20-byte tag
    std::string audio = header;
    if (xingFrames) {
        // This puts the Xing mark at byte 36 of the frame, behind the 4-byte header. Mono or
        // MPEG-2 headers have shorter side information and would need another offset.
        audio += std::string(32, '\0');  // MPEG-1 stereo side information
        audio += "Xing";
        audio += std::string("\x00\x00\x00\x01", 4);
        for (int shift = 24; shift >= 0; shift -= 8) audio += static_cast<char>((xingFrames >> shift) & 0xFF);
    }
    // resize also cuts, and the total includes the headers, so audioBytes must be at least 48 when
    // a frame count is written.
    audio.resize(audioBytes, '\0');
    return out + audio;
}

class AudioTest : public test::PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        Audio::SetBackend(Audio::MakeNullBackend());
        Audio::SetEffectsMuted(false);
        UseFolders({m_dir.path()});
        Write("Sounds/SFX/SFX Pop.wav", Wav(22050, 1, 16, 11025));  // 0.5 s
    }
    void TearDown() override {
        Audio::SetBackend(nullptr);
        Audio::SetEffectsMuted(false);
        PlatformFixture::TearDown();
    }

    // Earlier roots win over later ones. The call replaces the whole resource provider, so folders
    // from a previous call no longer count.
    static void UseFolders(std::vector<std::filesystem::path> roots) {
        Platform::SetResources(std::make_unique<FolderTextResources>(std::move(roots)));
    }
    void Write(const std::string& relative, const std::string& bytes) { WriteIn(m_dir.path(), relative, bytes); }
    static void WriteIn(const std::filesystem::path& root, const std::string& relative, const std::string& bytes) {
        const auto file = root / relative;
        // ofstream does not create folders, so they have to exist first. The temporary stream
        // closes at the end of its statement, which leaves the bytes on disk for the next load.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // Does not start playback, and leaves the clip null when the path cannot be loaded. The object
    // keeps the component; the caller only borrows the pointer.
    AudioSource* Source(const std::string& clipPath, bool loop = false) {
        GameObject* go = m_runner.engine().CreateObject("Sound");
        auto* source = go->AddComponent<AudioSource>();
        source->clip = Audio::LoadClip(clipPath);
        source->loop = loop;
        return source;
    }

    test::TempDir m_dir;
    HeadlessRunner m_runner;
};

TEST_F(AudioTest, AOneShotEndsAfterItsLengthInFramesAndALoopKeepsPlaying) {
    AudioSource* once = Source("Sounds/SFX/SFX Pop");
    AudioSource* looped = Source("Sounds/SFX/SFX Pop", true);
    ASSERT_NE(once->clip, nullptr);
    once->Play();
    looped->Play();
    m_runner.Step(29);
    EXPECT_TRUE(once->isPlaying()) << "29 frames are 0.483 s of 0.5 s";
    EXPECT_NEAR(once->time(), 29.0 / 60, 1e-9);
    m_runner.Step(1);
    EXPECT_FALSE(once->isPlaying()) << "30 frames are the clip's 0.5 s";
    EXPECT_EQ(once->time(), 0);
    m_runner.Step(15);
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_NEAR(looped->time(), 0.25, 1e-9) << "0.75 s into a 0.5 s loop";
    EXPECT_EQ(Audio::Backend().voiceCount(), 1u);

    // Turning looping off lets the pass under way finish.
    looped->loop = false;
    // The loop stands at 0.25 s, so 15 frames are left of this pass: 14 bring it to 0.483 s and
    // the next one ends it.
    m_runner.Step(14);
    EXPECT_TRUE(looped->isPlaying());
    m_runner.Step(1);
    EXPECT_FALSE(looped->isPlaying());
}

TEST_F(AudioTest, PauseHoldsTheTimeAndUnPauseGoesOn) {
    AudioSource* source = Source("Sounds/SFX/SFX Pop");
    source->Play();
    m_runner.Step(10);
    source->Pause();
    EXPECT_FALSE(source->isPlaying()) << "a paused source does not read as playing";
    m_runner.Step(120);
    EXPECT_NEAR(source->time(), 10.0 / 60, 1e-9);
    EXPECT_EQ(Audio::Backend().state(source->voice()), AudioBackend::State::Paused);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    m_runner.Step(19);
    EXPECT_TRUE(source->isPlaying());
    m_runner.Step(1);
    EXPECT_FALSE(source->isPlaying()) << "10 + 20 frames of playing are the clip's 0.5 s";
}

TEST_F(AudioTest, StopEndsAtOnceAndPlayStartsOver) {
    AudioSource* source = Source("Sounds/SFX/SFX Pop");
    source->Play();
    m_runner.Step(20);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
    EXPECT_EQ(Audio::Backend().voiceCount(), 0u);
    source->Play();
    m_runner.Step(20);
    EXPECT_TRUE(source->isPlaying()) << "played again from the start";
    // The previous voice is still sounding here. A source holds one voice at a time, so the count
    // stays 1 and the time returns to 0.
    source->Play();
    EXPECT_EQ(Audio::Backend().voiceCount(), 1u) << "playing again replaces the voice";
    EXPECT_EQ(source->time(), 0);

    source->enabled(false);
    EXPECT_FALSE(source->isPlaying()) << "disabling a source stops it";
    source->Play();
    EXPECT_EQ(Audio::Backend().voiceCount(), 0u) << "a disabled source stays silent";
}

TEST_F(AudioTest, VolumeAndMuteReachThePlayingVoiceEachFrame) {
    AudioSource* source = Source("Sounds/SFX/SFX Pop", true);
    source->volume = 0.8f;
    source->Play();
    const auto voice = source->voice();
    EXPECT_FLOAT_EQ(Audio::Backend().volume(voice), 0.8f);
    for (int i = 0; i < 10; ++i) {  // a fade-out, the way music stops
        source->volume -= 0.01f;
        // The step hands the field's value to the voice. Ten passes take 0.8 down to 0.7, and
        // repeated float subtraction is why the check below allows a small error.
        m_runner.Step();
    }
    EXPECT_NEAR(Audio::Backend().volume(voice), 0.7f, 1e-5);
    source->mute = true;
    m_runner.Step();
    EXPECT_EQ(Audio::Backend().volume(voice), 0.0f);
    EXPECT_TRUE(source->isPlaying()) << "a muted source keeps playing";
    source->mute = false;
    source->volume = 3;
    m_runner.Step();
    EXPECT_EQ(Audio::Backend().volume(voice), 1.0f) << "volumes stay within 0..1";

    source->mute = true;
    source->Stop();
    source->Play();
    // No frame is stepped after Play, so Play itself has to apply the mute; waiting for the next
    // frame would let the sound through until then.
    EXPECT_EQ(Audio::Backend().volume(source->voice()), 0.0f) << "mute holds across Stop and Play";
    EXPECT_TRUE(source->mute);
}

TEST_F(AudioTest, AMissingClipIsNullAndLoggedOnceWithoutAnError) {
    LogCapture log;
    // The first path comes twice to show that a repeated miss is not logged again. The last two
    // lead outside the resource folders and must read as missing too.
    for (const char* path : {"Sounds/SFX/Nothing", "Sounds/SFX/Nothing", "../outside", "/etc/passwd"})
        EXPECT_EQ(Audio::LoadClip(path), nullptr) << path;
    EXPECT_FALSE(log.Contains("error")) << log.text();
    const std::string line = "sound \"Sounds/SFX/Nothing\" not found";
    const auto first = log.text().find(line);
    ASSERT_NE(first, std::string::npos) << log.text();
    EXPECT_EQ(log.text().find(line, first + 1), std::string::npos) << "once per path";

    AudioSource* source = Source("Sounds/SFX/Nothing");
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->voice(), 0u);
}

TEST_F(AudioTest, AFileThatIsNoSoundIsAnErrorNamingTheFile) {
    Write("Sounds/Bad/Text.wav", "this is no sound");
    // Twelve bytes are just the RIFF id, the size and the WAVE id, so the file starts like a WAV
    // but has neither format nor data.
    Write("Sounds/Bad/Empty WAV.wav", Wav(22050, 1, 16, 0).substr(0, 12));  // header without chunks
    for (const std::string path : {"Sounds/Bad/Text", "Sounds/Bad/Empty WAV"}) {
        LogCapture log;
        EXPECT_EQ(Audio::LoadClip(path), nullptr);
        EXPECT_TRUE(log.Contains("error: " + (m_dir.path() / (path + ".wav")).string() + ": ")) << log.text();
    }
}

TEST_F(AudioTest, TheCacheKeepsOneClipPerPathNamedAfterItsFile) {
    auto clip = Audio::LoadClip("Sounds/SFX/SFX Pop");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(Audio::LoadClip("Sounds/SFX/SFX Pop"), clip);
    EXPECT_EQ(clip->name(), "SFX Pop");
    EXPECT_EQ(clip->path(), "Sounds/SFX/SFX Pop");
    EXPECT_EQ(Audio::LoadClip("Sounds/SFX/SFX Pop.wav")->name(), "SFX Pop") << "a path may carry its extension";

    // Music is cached only while something holds it.
    Write("Sounds/BGM/BGM Long.wav", Wav(8000, 1, 8, 8000 * 21));
    // The returned shared pointer is a temporary that dies at the end of this statement, so the
    // weak one expires unless the cache itself owns the clip.
    std::weak_ptr<AudioClip> music = Audio::LoadClip("Sounds/BGM/BGM Long");
    EXPECT_TRUE(music.expired());
    std::weak_ptr<AudioClip> effect = Audio::LoadClip("Sounds/SFX/SFX Pop");
    // With the test's own reference gone, the cache must be what keeps the effect alive.
    clip.reset();
    EXPECT_FALSE(effect.expired());
    auto held = Audio::LoadClip("Sounds/BGM/BGM Long");
    EXPECT_EQ(Audio::LoadClip("Sounds/BGM/BGM Long"), held);
}

TEST_F(AudioTest, AnOverlayFolderWinsOverTheGamesSounds) {
    test::TempDir overlay;
    WriteIn(overlay.path(), "Sounds/SFX/SFX Pop.wav", Wav(22050, 1, 16, 2205));
    UseFolders({overlay.path(), m_dir.path()});
    auto clip = Audio::LoadClip("Sounds/SFX/SFX Pop");
    ASSERT_NE(clip, nullptr);
    EXPECT_DOUBLE_EQ(clip->length(), 0.1);
}

// One row of the length table; bytes is the whole file content, zero bytes included.
struct LengthCase {
    std::string name;
    std::string bytes;
    double seconds;
};

TEST_F(AudioTest, TheSilentBackEndReadsLengthsFromTheFile) {
    // At a constant bit rate the length is bytes * 8 / bit rate: 16000 * 8 / 128000 = 1 s here,
    // and 8000 * 8 / 32000 = 2 s for the MPEG-2 header. Tag bytes must not count as audio. A frame
    // count overrides the size: 100 frames of 1152 samples at 44100 Hz are 2.612 s, although 4000
    // bytes would suggest 0.25 s.
    const std::string mpeg1 = std::string("\xFF\xFB\x90\x00", 4);    // 128 kbit/s, 44100 Hz, stereo
    const std::string mpeg2 = std::string("\xFF\xF3\x40\xC0", 4);    // MPEG-2, 32 kbit/s, 22050 Hz, mono
    const std::vector<LengthCase> cases = {
        {"mono 16-bit", Wav(22050, 1, 16, 5512), 5512.0 / 22050},
        {"stereo 16-bit", Wav(44100, 2, 16, 11025), 0.25},
        {"mono 8-bit", Wav(8000, 1, 8, 12000), 1.5},
        {"chunk before the format", Wav(11025, 1, 16, 11025, OddChunk()), 1.0},
        {"constant bit rate MP3", Mp3(mpeg1, 16000, false), 1.0},
        {"MP3 after an ID3 tag", Mp3(mpeg1, 16000, true), 1.0},
        {"MPEG-2 MP3", Mp3(mpeg2, 8000, false), 2.0},
        {"MP3 with a frame count", Mp3(mpeg1, 4000, false, 100), 100 * 1152.0 / 44100},
    };
    for (const auto& c : cases) {
        // Of these cases only the WAV ones start with RIFF; the rest, tagged or not, become MP3
        // files. Cases share the two names, so each overwrites an earlier one.
        const auto file = m_dir.path() / ("case" + std::string(c.bytes.substr(0, 4) == "RIFF" ? ".wav" : ".mp3"));
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        std::string error;
        auto length = Audio::ReadSoundLength(file, error);
        ASSERT_TRUE(length) << c.name << ": " << error;
        EXPECT_NEAR(*length, c.seconds, 1e-9) << c.name;
    }
}

TEST_F(AudioTest, TheGamesTestSoundsLoad) {
    auto dir = Platform::GameResourcesDir();
    ASSERT_TRUE(dir);
    UseFolders({*dir});
    const std::vector<std::pair<std::string, double>> sounds = {
        {"Sounds/Test/SFX Click", 0.04}, {"Sounds/Test/SFX Chime", 0.4},
        {"Sounds/Test/BGM Test-1", 2.0}, {"Sounds/Test/BGM Test-2", 2.0}};  // the last one is Ogg Vorbis
    for (const auto& [path, seconds] : sounds) {
        auto clip = Audio::LoadClip(path);
        ASSERT_NE(clip, nullptr) << path;
        EXPECT_NEAR(clip->length(), seconds, 1e-3) << path;
    }
}

TEST_F(AudioTest, PlayEffectIsAOneShotThatRespectsTheEffectsMute) {
    LogCapture quiet;
    Audio::SetEffectsMuted(true);
    Audio::PlayEffect("Sounds/SFX/SFX Pop");
    EXPECT_EQ(Audio::Backend().voiceCount(), 0u);
    Audio::SetEffectsMuted(false);
    // The single voice counted below is this one: the muted effect was dropped, not postponed, and
    // the missing sound adds none.
    Audio::PlayEffect("Sounds/SFX/SFX Pop", 0.5f);
    Audio::PlayEffect("Sounds/SFX/Nothing");
    EXPECT_EQ(Audio::Backend().voiceCount(), 1u);
    m_runner.Step(30);
    EXPECT_EQ(Audio::Backend().voiceCount(), 0u) << "it ends after its 0.5 s";
}

TEST_F(AudioTest, DestroyingOrDeactivatingTheObjectStopsItsVoice) {
    AudioSource* a = Source("Sounds/SFX/SFX Pop", true);
    AudioSource* b = Source("Sounds/SFX/SFX Pop", true);
    a->Play();
    b->Play();
    m_runner.engine().Destroy(a->gameObject());
    // Destroy takes effect at the end of a frame, hence the step; SetActive(false) below frees the
    // voice at once.
    m_runner.Step();
    EXPECT_EQ(Audio::Backend().voiceCount(), 1u);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Audio::Backend().voiceCount(), 0u);
}

TEST_F(AudioTest, ATemplateConfiguresAnAudioSource) {
    Write("Prefabs/Sound.json", R"({"name": "Sound", "components": [{"type": "AudioSource",
        "clip": "Sounds/SFX/SFX Pop", "volume": 0.25, "loop": true, "mute": false, "playOnAwake": true}]})");
    GameObject* go = m_runner.engine().Instantiate("Prefabs/Sound");
    ASSERT_NE(go, nullptr);
    auto* source = go->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip, nullptr);
    EXPECT_EQ(source->clip->name(), "SFX Pop");
    // No frame has been stepped yet, so Instantiate itself has loaded the clip and started
    // playback.
    EXPECT_TRUE(source->isPlaying()) << "playOnAwake";
    EXPECT_FLOAT_EQ(Audio::Backend().volume(source->voice()), 0.25f);
    m_runner.Step(60);
    EXPECT_TRUE(source->isPlaying()) << "it loops";
}

}  // namespace
}  // namespace lumo

namespace lumo {
namespace {

// SDL_mixer on its dummy driver: effects decode into channels and sound
// together, music streams one piece at a time (a new piece takes over).
TEST_F(AudioTest, OnTheMixerMusicStreamsOnePieceAtATimeBesideTheEffects) {
    // SDL reads this variable when its audio starts, so it has to be set before OpenDevice.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!Audio::OpenDevice()) GTEST_SKIP() << "no SDL audio here";
    // Closes the device on every return from here on, failed ASSERTs included. Being declared
    // before the clip pointers, it is destroyed after them.
    struct Closer {
        ~Closer() { Audio::CloseDevice(); }
    } closer;
    Write("Sounds/BGM/BGM One.wav", test::Wav(22050, 1, 16, 22050 * 3));
    Write("Sounds/BGM/BGM Two.wav", test::Wav(22050, 1, 16, 22050 * 3));
    AudioBackend& mixer = Audio::Backend();
    ASSERT_TRUE(mixer.isDevice());
    auto one = Audio::LoadClip("Sounds/BGM/BGM One");
    auto two = Audio::LoadClip("Sounds/BGM/BGM Two");
    auto pop = Audio::LoadClip("Sounds/SFX/SFX Pop");
    ASSERT_TRUE(one && two && pop);
    EXPECT_NEAR(one->length(), 3.0, 0.01) << "read from the file, not from a decoded copy";
    // This piece loops, so it cannot run out by itself before the check that the second one
    // stopped it.
    const auto first = mixer.Play(one, 0.8f, true);
    const auto effect = mixer.Play(pop, 1, false);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(mixer.state(first), AudioBackend::State::Playing);
    EXPECT_EQ(mixer.state(effect), AudioBackend::State::Playing) << "an effect beside the music";
    mixer.SetVolume(first, 0.3f);
    EXPECT_FLOAT_EQ(mixer.volume(first), 0.3f);
    mixer.SetPaused(first, true);
    EXPECT_EQ(mixer.state(first), AudioBackend::State::Paused);
    mixer.SetPaused(first, false);
    const auto second = mixer.Play(two, 0.8f, false);
    EXPECT_EQ(mixer.state(second), AudioBackend::State::Playing);
    EXPECT_EQ(mixer.state(first), AudioBackend::State::Stopped) << "the new piece took over";
    mixer.Stop(second);
    EXPECT_EQ(mixer.state(second), AudioBackend::State::Stopped);
}

}  // namespace
}  // namespace lumo
