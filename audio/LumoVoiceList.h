#pragma once
// The game's sound catalogue: the five roots, the groups one member of which
// plays at random, the path of a cue by its name, and the two components
// that let scenes play cues (animation hooks, a scene's environment loop).
#include <map>
#include <string>
#include <vector>

#include "platform/SceneObject.h"

namespace lumo {

struct LumoVoiceList {
    static constexpr const char* rootBGM = "Sounds/BGM/";
    static constexpr const char* rootENV = "Sounds/ENV/";
    static constexpr const char* rootVOICE = "Sounds/VOICE/";
    static constexpr const char* rootSFX = "Sounds/SFX/";
    static constexpr const char* rootSFXBlock = "Sounds/SFX/InGame/BlockBreak/";

    // A group by its name ("reach", "block4", "bonusMark"): full paths;
    // empty for a name that is no group.
    static const std::vector<std::string>& Group(const std::string& name);
    static const std::map<std::string, std::vector<std::string>>& Groups();
    // The full path of a cue named as the game's code names it: a voice
    // ("Knight/VOICE knight(sure)-1") under the voice root, an effect
    // ("BasicPopout", "InGame/...") under the effect root, a full path
    // ("Sounds/...", "Sound/Popout") as it stands.
    static std::string SfxPath(const std::string& cue);
    // Every cue path the catalogue and the game's code can ask for.
    static std::vector<std::string> AllPaths();

    // The world map's fairy has called the knight in this run.
    static inline bool isFairySpoke = false;
};

// Animation hooks that play cues; a hook handed a clip uses its name.
class LumoVoicePlay : public Component {
public:
    void CatVoice(const std::string& clip);
    void KnightVoice(const std::string& clip);
    void WizardVoice(const std::string& clip);
    void MerchantVoice(const std::string& clip);
    void KnightLevelClear();
    void BossWing();
    void RewardBoxOpen();
    void InGameSFX(const std::string& clip);
    void PlaySFX(const std::string& clip);
};

// A scene's own environment loop, started when its scene starts.
class LumoEvsPlay : public Component {
public:
    void Start() override;
    std::string evs;  // the clip's name under the environment root
};

}  // namespace lumo
