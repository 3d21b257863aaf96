// The sound manager on the silent back end (it keeps time as a device would)
// with a few clips of silence: pools, start delays, mutes, the fade-out and
// the catalogue's groups.
#include "audio/GSoundManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "audio/LumoVoiceList.h"
#include "audio/SoundComponents.h"
#include "platform/Headless.h"
#include "platform/Random.h"
#include "profile/LumoProfileStore.h"
#include "profile/LumoUserManager.h"
#include "screens/LumoUIBase.h"
#include "stage/LumoStageManager.h"
#include "tests/TestSupport.h"
#include "tests/platform/SoundFiles.h"
#include "worldmap/GameComponents.h"

namespace lumo {
namespace {

using S = GSound::E_STATE;

// Gives each test three silent clips in a temporary folder and a new null back end. The tests move
// time on through m_runner, so a check made straight after a call sees the state before the next
// frame.
class SoundTest : public test::PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        RegisterGameComponents();
        Audio::SetBackend(Audio::MakeNullBackend());
        Audio::SetEffectsMuted(false);
        // The folder may gain files after this point: a later test writes more clips in its body
        // and the manager finds them.
        Platform::SetResources(std::make_unique<FolderTextResources>(std::vector<std::filesystem::path>{m_dir.path()}));
        // Seconds are the last argument over the first: 11025 / 22050 = 0.5. Keep the pop well
        // under a second, because several tests run one second to let it end.
        Write("Sounds/SFX/SFX Pop.wav", test::Wav(22050, 1, 16, 11025));     // 0.5 s
        Write("Sounds/BGM/BGM Theme.wav", test::Wav(22050, 1, 16, 44100));   // 2 s
        Write("Sounds/ENV/ENV Wind.wav", test::Wav(22050, 1, 16, 22050));    // 1 s
        OpenMemoryProfile();
        m_runner.Step();
    }
    // The links and the effects mute are static and outlive the fixture, so what a test installs
    // or mutes must be undone here or it would reach the next test.
    void TearDown() override {
        LumoUIPopup::links = {};
        LumoStageManager::links = {};
        Audio::SetBackend(nullptr);
        Audio::SetEffectsMuted(false);
        PlatformFixture::TearDown();
    }
    // An output stream creates no folders, so the parents are made first. The temporary stream
    // closes at the end of its statement, which leaves the file complete when this returns.
    void Write(const std::string& relative, const std::string& bytes) {
        const auto file = m_dir.path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    GSoundManager& sound() { return GSoundManager::Inst(); }
    // A null sound counts as not playing, so EXPECT_FALSE(Playing(x)) alone does not prove that x
    // exists.
    static bool Playing(GSound* s) { return s && s->audioSource()->isPlaying(); }

    test::TempDir m_dir;
    HeadlessRunner m_runner;
};

TEST_F(SoundTest, EffectsArePooledPerPathAndReusedOnceIdle) {
    GSound* first = sound().Add("Sounds/SFX/SFX Pop");
    m_runner.Step(2);
    ASSERT_TRUE(Playing(first));
    // The first pop must still be sounding here, or this request could be given the same object
    // and the pool would not grow.
    GSound* second = sound().Add("Sounds/SFX/SFX Pop");
    EXPECT_NE(second, first) << "the first still plays: the pool grows";
    m_runner.Step(2);
    EXPECT_EQ(sound().sfxSoundList().at("Sounds/SFX/SFX Pop").size(), 2u);
    // One second outlasts both pops of 0.5 s, which began only a few frames apart.
    m_runner.RunSeconds(1);
    EXPECT_FALSE(first->gameObject()->activeSelf()) << "a one-shot goes back to its pool when it ends";
    EXPECT_FALSE(second->gameObject()->activeSelf());
    GSound* third = sound().Add("Sounds/SFX/SFX Pop");
    EXPECT_EQ(third, second) << "the last idle one in the list";
    EXPECT_EQ(sound().sfxSoundList().at("Sounds/SFX/SFX Pop").size(), 2u);
    // A missing clip and an empty path both give null, so a caller has to check the result before
    // using it.
    EXPECT_EQ(sound().Add("Sounds/SFX/Nothing here"), nullptr) << "a missing clip stays silent";
    EXPECT_EQ(sound().Add(""), nullptr);
}

TEST_F(SoundTest, AStartDelayIsWaitedOutAndTheRequestCounterSilencesEverySecondFillUp) {
    // The delay of 0.3 s lies between the two checks, at 0.2 s and 0.4 s. The pop would end at
    // about 0.8 s, so it is still sounding at the second.
    GSound* late = sound().Add("Sounds/SFX/SFX Pop", false, nullptr, 0.3f);
    m_runner.RunSeconds(0.2);
    EXPECT_FALSE(Playing(late));
    m_runner.RunSeconds(0.2);
    EXPECT_TRUE(Playing(late));

    // A count of 2 makes the next request return null and puts the count back to 0, while a count
    // of 1 lets the request through.
    sound().requestCount = 2;
    EXPECT_EQ(sound().Add("Sounds/SFX/SFX Pop"), nullptr);
    EXPECT_EQ(sound().requestCount, 0);
    sound().requestCount = 1;
    EXPECT_NE(sound().Add("Sounds/SFX/SFX Pop"), nullptr);
}

TEST_F(SoundTest, OneMusicAndOneAmbienceWithTheirVolumesAndMutes) {
    GSound* music = sound().AddBGM("Sounds/BGM/BGM Theme", true, nullptr, 0, 0.5f);
    GSound* wind = sound().AddEVS("Sounds/ENV/ENV Wind", true);
    m_runner.Step(2);
    ASSERT_TRUE(Playing(music));
    ASSERT_TRUE(Playing(wind));
    EXPECT_EQ(sound().BGM(), music);
    EXPECT_EQ(sound().EVS(), wind);
    EXPECT_FLOAT_EQ(music->audioSource()->volume, 0.5f) << "music at the volume asked";
    EXPECT_FLOAT_EQ(wind->audioSource()->volume, 0.4f) << "an ENV clip at 0.4";
    // Leaving the volume out asks for 0, which stands for the default of 0.9 and not for silence.
    EXPECT_FLOAT_EQ(sound().AddBGM("Sounds/BGM/BGM Theme", false)->audioSource()->volume, 0.9f) << "0 asked: 0.9";
    EXPECT_FLOAT_EQ(sound().Add("Sounds/SFX/SFX Pop")->audioSource()->volume, 1.0f);

    // The player's settings reach what plays and what comes.
    LumoUserManager::Inst().isEVSMute(true);
    // No frame has passed since the setting changed: a sound that is already playing is muted at
    // once.
    EXPECT_TRUE(wind->audioSource()->mute);
    LumoUserManager::Inst().isSFXMute(true);
    GSound* pop = sound().Add("Sounds/SFX/SFX Pop");
    // The second lets the earlier pops end, so that the next request draws on the pool. Muting has
    // to hold for a reused object as it does for pop.
    m_runner.RunSeconds(1);
    GSound* reused = sound().Add("Sounds/SFX/SFX Pop");
    EXPECT_TRUE(reused->audioSource()->mute) << "a pooled sound handed out again is muted";
    EXPECT_TRUE(pop->audioSource()->mute);
    EXPECT_TRUE(Audio::effectsMuted()) << "the toolkit's clicks too";
    LumoUserManager::Inst().isSFXMute(false);
    EXPECT_FALSE(sound().Add("Sounds/SFX/SFX Pop")->audioSource()->mute);
    LumoUserManager::Inst().isBGMMute(true);
    // The current track is asked for afresh, because another AddBGM has come since music was
    // taken.
    EXPECT_TRUE(sound().BGM()->audioSource()->mute);
}

TEST_F(SoundTest, TheFadeOutQuietensMusicAndAmbienceButNotEffects) {
    // Nothing to fade: the flag still comes.
    sound().FalseAudio();
    m_runner.Step(2);
    EXPECT_TRUE(sound().VolumeDowned());
    // Clearing the flag by hand makes sure that a later true comes from the second fade and not
    // from this empty one.
    sound().VolumeDowned(false);

    // All three loop, so none ends by itself during the frames that follow, and what grows quiet
    // or vanishes is the fade's doing. The music starts at the default 0.9, hence the bound
    // checked after 60 frames.
    GSound* music = sound().AddBGM("Sounds/BGM/BGM Theme", true);
    GSound* wind = sound().AddEVS("Sounds/ENV/ENV Wind", true);
    GSound* pop = sound().Add("Sounds/SFX/SFX Pop", true);
    m_runner.Step(2);
    sound().FalseAudio();
    m_runner.Step(60);
    EXPECT_LT(music->audioSource()->volume, 0.9f);
    EXPECT_FLOAT_EQ(wind->audioSource()->volume, 0.4f) << "one after the other: the music first";
    EXPECT_FALSE(sound().VolumeDowned());
    // The fade destroys both objects, so the raw pointers must not be used after the wait. The
    // weak references read null instead.
    WeakRef<GSound> musicRef = music, windRef = wind;
    ASSERT_TRUE(m_runner.RunUntil([&] { return sound().VolumeDowned(); }, 400));
    // One more frame is allowed for the faded objects to go once the flag is up.
    m_runner.Step();
    EXPECT_EQ(musicRef.get(), nullptr) << "a faded loop goes (music is never used again)";
    EXPECT_EQ(windRef.get(), nullptr);
    EXPECT_FLOAT_EQ(pop->audioSource()->volume, 1.0f) << "effects are never faded";
    EXPECT_TRUE(Playing(pop));
}

TEST_F(SoundTest, TheGameNamesItsCuesThroughTheLinks) {
    // Fills the static hooks through which the screens and the stage ask for sound. Callers pass
    // short cues, and the pools are keyed by the full path without extension.
    InstallSoundLinks();
    Write("Sounds/SFX/BasicPopout.wav", test::Wav(22050, 1, 16, 2205));
    Write("Sounds/VOICE/Knight/VOICE knight(sure)-6.wav", test::Wav(22050, 1, 16, 2205));
    Write("Sounds/BGM/BGM (Worldmap).wav", test::Wav(22050, 1, 16, 44100));
    LumoUIPopup::links.PlaySfx("BasicPopout", 1);
    LumoStageManager::links.PlayVoice("Knight/VOICE knight(sure)-6");
    LumoUIPopup::links.PlayMusic("BGM (Worldmap)", true);
    EXPECT_EQ(sound().sfxSoundList().count("Sounds/SFX/BasicPopout"), 1u);
    // Voices share the effects' pools and differ only in their path.
    EXPECT_EQ(sound().sfxSoundList().count("Sounds/VOICE/Knight/VOICE knight(sure)-6"), 1u);
    ASSERT_NE(sound().BGM(), nullptr);
    EXPECT_EQ(sound().BGM()->AUDIOCLIP->name(), "BGM (Worldmap)");
    LumoUIPopup::links.PlaySfx("Button (Popup)", 0);
    EXPECT_EQ(sound().sfxSoundList().count("Sounds/SFX/Button (Popup)"), 0u) << "volume 0 plays nothing";

    LumoUIPopup::links.FadeOut();
    // IsFadedOut clears the flag as it reports it, so a caller has to act on the first true.
    ASSERT_TRUE(m_runner.RunUntil([] { return LumoUIPopup::links.IsFadedOut(); }, 400));
    EXPECT_FALSE(sound().VolumeDowned()) << "the loading screen took the flag";
}

// ---- the catalogue ---------------------------------------------------------------------

TEST(SoundCatalogue, GroupsAndCuesNameTheirPaths) {
    const std::vector<std::string>& reach = LumoVoiceList::Group("reach");
    ASSERT_EQ(reach.size(), 3u);
    EXPECT_EQ(reach[2], "Sounds/VOICE/Knight/VOICE knight (get)-4");
    EXPECT_EQ(LumoVoiceList::Group("block4"),
              (std::vector<std::string>{"Sounds/SFX/InGame/BlockBreak/Block-4-1", "Sounds/SFX/InGame/BlockBreak/Block-4-2",
                                        "Sounds/SFX/InGame/BlockBreak/Block-4-3"}));
    // An unknown group gives an empty list, not an error.
    EXPECT_TRUE(LumoVoiceList::Group("nothing").empty());
    // A slash alone does not make a cue a voice: InGame/ goes under SFX, Cat/ and knight/ under
    // VOICE, with their case kept. A cue that already starts with Sound/ or Sounds/ comes back
    // unchanged.
    const std::pair<const char*, const char*> paths[] = {
        {"InGame/ObstacleBreak/Obstacle-7", "Sounds/SFX/InGame/ObstacleBreak/Obstacle-7"},
        {"BasicPopout", "Sounds/SFX/BasicPopout"},
        {"Cat/VOICE Cat(laugh)", "Sounds/VOICE/Cat/VOICE Cat(laugh)"},
        {"knight/VOICE knight (Refresh)", "Sounds/VOICE/knight/VOICE knight (Refresh)"},
        {"Sound/Popout", "Sound/Popout"},
        {"Sounds/SFX/Get quests", "Sounds/SFX/Get quests"},
    };
    for (const auto& [cue, path] : paths) EXPECT_EQ(LumoVoiceList::SfxPath(cue), path) << cue;
    const std::vector<std::string> all = LumoVoiceList::AllPaths();
    // A set drops repeats, so equal sizes mean that no path is listed twice.
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), all.size()) << "each path once";
    for (const char* must : {"Sounds/BGM/BGM(BossLv)", "Sounds/ENV/ENV Forest", "Sounds/SFX/InGame/ClearBonus-2",
                             "Sounds/VOICE/King/VOICE King(Happy)-6", "Sounds/SFX/InGame/mBoss2/mBoss2 (defeat)"})
        EXPECT_NE(std::find(all.begin(), all.end(), must), all.end()) << must;
}

TEST_F(SoundTest, AnAddRndOverManyCallsPlaysEveryMember) {
    for (const char* member : {"A", "B", "C"}) Write(std::string("Sounds/SFX/SFX ") + member + ".wav", test::Wav(22050, 1, 16, 100));
    const std::vector<std::string> group = {"Sounds/SFX/SFX A", "Sounds/SFX/SFX B", "Sounds/SFX/SFX C"};
    // A fixed seed gives the same draws on each run, so the test cannot fail now and then by
    // chance.
    Random::Seed(3);
    for (int i = 0; i < 60; ++i) sound().AddRnd(group);
    // A path enters the list with its first sound, so a count of 1 shows that the member was drawn
    // at least once in the 60 calls.
    for (const std::string& path : group) EXPECT_EQ(sound().sfxSoundList().count(path), 1u) << path;
}

}  // namespace
}  // namespace lumo
