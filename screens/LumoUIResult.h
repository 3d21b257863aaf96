#pragma once
// The screens that end or interrupt a stage: the level-clear screen (score,
// stars, the new-score badge, next stage or world map), the level-fail screen
// (continue for gold, retry, heart shop, world map), the pause menu and the
// popup shown when every level is cleared. The stage scene's links open the
// clear and fail screens (LumoUIResultLinks).
#include <string>

#include "screens/LumoUIBase.h"

namespace lumo {

class Animator;
class Label;
class Toggle;

// The land-or-sea backdrop inside a clear screen (a part of it, found by
// Inst, never opened by itself).
class LumoUILevelClearLandCheck : public LumoUIBase<LumoUILevelClearLandCheck> {
public:
    // A sea stage: 80..101 and 310..334 whatever the reward flag, and the
    // reward stages 4 and 12.
    static bool IsSea(int nStageID, bool isReward);
    // Shows one backdrop, hides the other, and plays the boat or the horse
    // with a voice of the sea-start or land-start set half a second later.
    void SetBg(int nStageID, bool isReward);

    GameObject* goLand = nullptr;
    GameObject* goSea = nullptr;
};

class LumoUILevelClear : public LumoUIBase<LumoUILevelClear> {
public:
    static constexpr LumoUILayer kLayer = LumoUILayer::FullScreen;
    static constexpr const char* kButtonCue = kButtonWood;
    static constexpr bool kAlwaysNew = true;

    // The template for the stage's kind, first match wins: a princess stage
    // that is not the last, a rescuer stage, the final boss beaten (once the
    // profile knows it), the last princess stage, else the normal one.
    static std::string TemplateFor(bool IsPrincess, bool IsRescuer, bool IsBoss, bool IsLastPrincess, bool BossMap);

    static GameObject* Show(bool IsPrincess, int nStarCount, int nScore, int nStageID, bool IsReward, bool IsRescuer,
                            bool IsBoss, bool IsLastPrincess, bool NewScore);
    static GameObject* NewScorePop(bool Normal, GameObject* parents);

    void Update() override;
    void OnBack() override {}  // the back key does nothing here

    void OnClickNextStage();
    void OnClickWorldMap();

    Animator* animatorFX = nullptr;
    Label* uiLabelScore = nullptr;
    int m_nStarCount = 1;
    int m_nStageID = 0;
    int m_nScore = 0;
    bool m_IsReward = false;
    bool m_IsNoraml = false;

private:
    bool m_IsResultStarted = false;
};

class LumoUILevelFail : public LumoUIBase<LumoUILevelFail> {
public:
    static constexpr LumoUILayer kLayer = LumoUILayer::Message;
    // Show plays "BasicPopout" itself, also when it shows an open one again.

    // The template for the stage: an escort stage (the princess walks with
    // the knight) whose princess has fallen, an escort stage, any other.
    static std::string TemplateFor(bool IsPrincessMap, float princessHp);
    static GameObject* Show();

    // Back from the heart shop with a heart: Retry again instead of the
    // heart offer.
    void OnEnable() override;
    void Start() override;
    void OnBack() override {}  // the back key does nothing here

    void OnClickBuyMove();
    void OnClickBuyHp();
    void OnClickRetry();
    void OnClickHeartShop();
    void OnClickClose();
    // Animation events.
    void levelFailFVS();
    void LevelFailSound();
    void LevelFailSoundKnight();
    void LevelFailSoundWithPrincess();

    GameObject* goRetry = nullptr;
    GameObject* goHeartZero = nullptr;
    bool PrincessHP = false;

private:
    // Pays for a continue; false (and the not-enough-gold popup, or nothing
    // when the save failed) when it cannot.
    bool PayForContinue();
};

class LumoUIPopupPause : public LumoUIBase<LumoUIPopupPause> {
public:
    static constexpr const char* kTemplate = "Prefabs_v2/Popup/InGame(Pause)/Menu (InGame_Sub)";
    static constexpr const char* kOpenCue = "BasicPopout";

    static GameObject* Create() { return CreateWith(); }

    void Start() override;

    // A toggle that is on means muted.
    void OnClickFXSound();
    void OnClickBGM();
    void OnClickENV();
    void OnRetry();
    void OnClickWorldMap();
    void OnClickClose() { Close(); }

    Toggle* uiToggleFXSound = nullptr;
    Toggle* uiToggleBGM = nullptr;
    Toggle* uiToggleENV = nullptr;
};

class LumoUIPopupMaxLevelClear : public LumoUIBase<LumoUIPopupMaxLevelClear> {
public:
    static constexpr const char* kTemplate = "Prefabs_v2/Popup/Clear all level/Max Level Clear";
    static constexpr const char* kOpenCue = "BasicPopout";

    static GameObject* Create();

    void OnClickOK() { Close(); }
    void OnClickClose() { Close(); }
};

// Installs the stage's result-screen and pause links while the stage scene
// is up.
class LumoUIResultLinks : public Component {
public:
    void Awake() override;
    void OnDestroy() override;
};


void RegisterResultScreens(ComponentRegistry& r);

}  // namespace lumo
