#pragma once
// The game teaching itself: the knight's speech bubble (a hint by its text
// key, which the player may silence for good, or a fixed bubble: cancel a
// booster, buy moves, a new world, a reward stage) and the level guide, a
// page made for a stage and shown once when it begins.
#include <string>

#include "core/GSingletonMono.h"
#include "screens/LumoUIBase.h"

namespace lumo {

class Label;
class Toggle;

class LumoShowGuideEvent : public LumoUIBase<LumoShowGuideEvent> {
public:
    static constexpr const char* kTemplate = "Prefabs_v2/Popup/Guide/Knight Guide (Instant)";
    static constexpr LumoUILayer kLayer = LumoUILayer::KnightGuide;
    static constexpr const char* kButtonCue = kButtonGuide;
    // The board keeps taking taps while the knight speaks, and the back key
    // goes on to the stage (which gives a chosen booster back) once the
    // bubble has closed.
    static constexpr bool kPassThrough = true;
    LumoShowGuideEvent() { m_IsPassBack = true; }

    // A hint: the text of a key; `isInstancePop`: it may be silenced.
    static GameObject* Create(const std::string& stKey, bool isInstancePop);
    // A fixed bubble by its template.
    static GameObject* CreateRes(const std::string& stRes);
    void SetUp(const std::string& stKey, bool isInstancePop);
    void SetUp() {}

    // Closes it; a silenced hint (its toggle on) is kept silent from then on.
    void OnGuideClose();
    void OnBuyMove();
    void OnCancelUseItem();
    void ShowAddMoves();
    // The back key closes it without silencing anything.
    void DestroyGuide() { Close(); }
    void OnBack() override { DestroyGuide(); }

    Toggle* guideToggle = nullptr;
    Label* GuideKey = nullptr;
    std::string key;
    bool isInstance = false;
};

class LumoUIPopupGuide : public LumoUIBase<LumoUIPopupGuide> {
public:
    static constexpr const char* kTemplate = "Prefabs_v2/Popup/Guide/Guide";
    static constexpr const char* kPagePrefix = "Prefabs_v2/Popup/Guide/G_Contents Lv-";

    // The level guide of a stage: nothing when the stage has no page or its
    // guide was shown since the stage began.
    static GameObject* Create(int nLevel);
    void SetUp(const std::string& page);

    void OnClickClose();
    void OnBack() override { OnClickClose(); }
    // Closes it (and starts a boss stage's music, which waited for it).
    void Confirm();

    GameObject* tmContents = nullptr;
    static inline bool IsShowGuide = false;
};

class LumoUIPopupGuideContents : public Component {
public:
    void OnClickConfirm();
    void ButtonSoundPlay();
};

// Decides which bubble shows: one at a time; a hint the player silenced
// never again.
class LumoShowGuide : public GSingletonMono<LumoShowGuide> {
public:
    // The level guide of the stage beginning (none on a reward stage or a
    // rescuer's map).
    static void OnShowGuide();
    static void ShowBlockDrogGuide();
    static void WizardAttackGuide() { Hint("WizardAttackGuide"); }
    static void ShowCreateFoot() { Hint("Cant make footstep"); }
    static void ShowFoot() { Hint("Show footstep"); }
    static void KeyBelongToKnight() { Hint("Key belong to knight"); }
    static void MoveSelectOverlap() { Hint("SelectChar"); }
    static void ShowItemCancleGuide() { Bubble("Prefabs_v2/Popup/Guide/Knight Guide (CancelBooster)"); }
    static void ShowLackMoveGuide() { Bubble("Prefabs_v2/Popup/Guide/Knight Guide (AddMoves)"); }
    static void ShowWorldChanged() { Bubble("Prefabs_v2/Popup/Guide/Knight Guide (Worldmap)"); }
    static void ShowRewardLevel() { Bubble("Prefabs_v2/Popup/Guide/Knight Guide (RewardLevel)"); }
    static void DeleteGuide();
    // The key is one of the five silenced ones.
    static bool MuteCheck(const std::string& key);

private:
    static void Hint(const std::string& key);
    static void Bubble(const std::string& res);
};

// On a stage's opening animation: its end shows the stage's level guide.
class LumoCheckpointShowGuide : public Component {
public:
    void OnFinishAni() { LumoShowGuide::OnShowGuide(); }
};

// The tutorial video's place: it keeps the video's address (a setting) and
// plays nothing.
class TutoMovie : public Component {
public:
    void Awake() override;
    void OnPlay() {}
    void OnPlayFinished() {}
    std::string m_videoURL;
};

// Installs the guides' handlers of the stage's links while the stage scene is up.
class LumoUIGuideLinks : public Component {
public:
    void Awake() override;
    void OnDestroy() override;
};

void RegisterGuideComponents(ComponentRegistry& r);

}  // namespace lumo
