/*
 * Connects the screens and the stage to the sound manager through callbacks, so that they ask for
 * cues by name without calling it directly. Small helpers add the right root and do nothing when
 * no engine is running. InstallSoundLinks fills both sets of links, including the pair that starts
 * a fade and polls for its end; RegisterSoundComponents makes the components and their hooks known
 * by name.
 */
#include "audio/SoundComponents.h"

#include "audio/GSoundManager.h"
#include "audio/LumoVoiceList.h"
#include "screens/LumoUIBase.h"
#include "stage/LumoStageManager.h"

namespace lumo {

namespace {

GSoundManager* Manager() { return Engine::HasCurrent() ? &GSoundManager::Inst() : nullptr; }

void Effect(const std::string& cue) {
    // SfxPath sorts voices from effects, which is why the stage's PlaySfx and PlayVoice can both
    // use this function.
    if (GSoundManager* m = Manager()) m->Add(LumoVoiceList::SfxPath(cue));
}
void Group(const std::string& set) {
    if (GSoundManager* m = Manager()) m->AddRnd(LumoVoiceList::Group(set));
}
void Music(const std::string& cue, bool loop, float volume) {
    // Takes the bare name under the music root. A volume of 0 means none was asked, and VolumeFor
    // then chooses the level.
    if (GSoundManager* m = Manager()) m->AddBGM(LumoVoiceList::rootBGM + cue, loop, nullptr, 0, volume);
}
void Ambience(const std::string& cue) {
    if (GSoundManager* m = Manager()) m->AddEVS(LumoVoiceList::rootENV + cue, true);
}

}  // namespace

void InstallSoundLinks() {
    LumoUILinks& ui = LumoUIPopup::links;
    ui.PlaySfx = [](const std::string& cue, float volume) {
        // The volume only decides whether the cue plays; its loudness comes from VolumeFor.
        if (volume > 0) Effect(cue);
    };
    ui.PlayVoiceSet = Group;
    ui.PlayMusic = [](const std::string& cue, bool loop) { Music(cue, loop, 0); };
    ui.PlayAmbience = Ambience;
    ui.FadeOut = [] {
        if (GSoundManager* m = Manager()) m->FalseAudio();
    };
    // The loading screen waits for the quiet, then the flag is down again.
    ui.IsFadedOut = [] {
        GSoundManager* m = Manager();
        // Without a manager the answer is true, or a caller waiting for the fade would never go
        // on. A true answer from a manager uses the flag up, so the next call gives false until
        // another fade ends.
        if (!m || !m->VolumeDowned()) return m == nullptr;
        m->VolumeDowned(false);
        return true;
    };
    LumoStageLinks& stage = LumoStageManager::links;
    stage.PlaySfx = Effect;
    stage.PlayVoiceSet = Group;
    stage.PlayVoice = Effect;
    stage.PlayMusicOnce = [](const std::string& cue, float volume) { Music(cue, false, volume); };
    stage.PlayMusic = [](const std::string& cue) { Music(cue, true, 0); };
    stage.PlayAmbience = Ambience;
}

void RegisterSoundComponents(ComponentRegistry& r) {
    r.Register<GSound>("GSound");
    r.Register<GSoundManager>("GSoundManager");
    using Arg = const HookArg&;
    // Hooks that need a clip take it from the argument's text; the others bind the method
    // directly.
    r.Register<LumoVoicePlay>("LumoVoicePlay")
        .Hook("CatVoice", [](LumoVoicePlay& v, Arg a) { v.CatVoice(a.text); })
        .Hook("KnightVoice", [](LumoVoicePlay& v, Arg a) { v.KnightVoice(a.text); })
        .Hook("WizardVoice", [](LumoVoicePlay& v, Arg a) { v.WizardVoice(a.text); })
        .Hook("MerchantVoice", [](LumoVoicePlay& v, Arg a) { v.MerchantVoice(a.text); })
        .Hook("KnightLevelClear", &LumoVoicePlay::KnightLevelClear)
        .Hook("BossWing", &LumoVoicePlay::BossWing)
        .Hook("RewardBoxOpen", &LumoVoicePlay::RewardBoxOpen)
        .Hook("InGameSFX", [](LumoVoicePlay& v, Arg a) { v.InGameSFX(a.text); })
        .Hook("PlaySFX", [](LumoVoicePlay& v, Arg a) { v.PlaySFX(a.text); });
    r.Register<LumoEvsPlay>("LumoEvsPlay").Field("evs", &LumoEvsPlay::evs);
}

}  // namespace lumo
