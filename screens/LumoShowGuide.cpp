/*
 * Shows the knight's hints and the level guide over a stage and carries out what their buttons ask
 * for. The stage reaches this code through function links that LumoUIGuideLinks fills in on Awake
 * and empties on OnDestroy. Bubble requests pass through LumoShowGuide, which drops one while
 * another bubble is up, and drops a hint whose key is silenced. Closing a hint with its toggle on
 * writes the key into the user's slots, which MuteCheck reads next time. The level guide is held
 * back by the static IsShowGuide flag instead, which stays set after closing until the ResetGuides
 * link clears it.
 */
#include "screens/LumoShowGuide.h"

#include <cstdlib>

#include "platform/Localization.h"
#include "platform/Platform.h"
#include "platform/Text.h"
#include "platform/Widgets.h"
#include "profile/LumoPlayerPrefs.h"
#include "profile/LumoUserManager.h"
#include "screens/LumoUIShop.h"
#include "stage/LumoConfig.h"
#include "stage/LumoStageManager.h"

namespace lumo {

namespace {

// Null when there is no stage manager, so each handler here tests the result before using it.
LumoStageManager* Stage() { return LumoStageManager::IsValid() ? &LumoStageManager::Inst() : nullptr; }

void PlayVoiceSet(const char* set) {
    if (LumoUIPopup::links.PlayVoiceSet) LumoUIPopup::links.PlayVoiceSet(set);
}

// Does nothing on a stage without the boss HUD, so Confirm can call it for an ordinary stage's
// guide too.
void BossMusic() {
    if (LumoStageManager* stage = Stage(); stage && stage->hasBossHud() && LumoUIPopup::links.PlayMusic)
        LumoUIPopup::links.PlayMusic("BGM(BossLv)", true);
}

}  // namespace

// ---- the knight's bubble ---------------------------------------------------------------

GameObject* LumoShowGuideEvent::Create(const std::string& stKey, bool isInstancePop) {
    PlayCue("InGame/Knight Guide");
    return CreateWith(stKey, isInstancePop);
}

GameObject* LumoShowGuideEvent::CreateRes(const std::string& stRes) {
    PlayCue("InGame/Knight Guide");
    return CreateFrom(stRes, FindUILayer(kLayer));
}

// The key is kept even when the template has no GuideKey label, because OnGuideClose and MuteCheck
// compare the key and not the translated text.
void LumoShowGuideEvent::SetUp(const std::string& stKey, bool isInstancePop) {
    key = stKey;
    isInstance = isInstancePop;
    if (GuideKey) GuideKey->text(Localization::Get(stKey));
}

void LumoShowGuideEvent::OnGuideClose() {
    // A second click while the bubble is closing must not use up another slot or play the cue
    // again.
    if (isClosing()) return;
    LumoUserManager& user = LumoUserManager::Inst();
    // Five slots: a hint silenced when they are full is not kept (the
    // bubble just closes).
    if (isInstance && guideToggle && guideToggle->isOn() && !LumoShowGuide::MuteCheck(key) &&
        user.GuidCheckNum() < LumoConfig::KnightGuideMax) {
        // The count of silenced hints is also the index of the next free slot: with two kept,
        // slots 0 and 1 are taken, the key goes into slot 2 and the count becomes 3. Slot and
        // count are saved by separate calls, so both are needed here.
        const int slot = user.GuidCheckNum();
        user.SetKnightGuideHide(slot, key);
        LumoPlayerPrefs::Inst().SaveKnightGuide(slot);
        user.GuidCheckNum(slot + 1);
        LumoPlayerPrefs::Inst().GuideCheckNum();
    }
    PlayCue(kButtonGuide);
    Close();
}

void LumoShowGuideEvent::OnBuyMove() {
    if (isClosing()) return;
    PlayVoiceSet("sure");
    LumoUserManager& user = LumoUserManager::Inst();
    // With too little gold nothing is taken and this bubble stays open under the new popup, so the
    // player can press buy again. Gold equal to the price is enough.
    if (user.gold() < LumoConfig::PRICE_INC_MOVE) {
        LumoUIPopupNotEnoughGold::Create(gameObject());
        return;
    }
    user.gold(user.gold() - LumoConfig::PRICE_INC_MOVE);
    LumoPlayerPrefs::Inst().SaveGold();
    if (LumoStageManager* stage = Stage()) stage->BuyMoves(LumoConfig::BUY_INC_MOVE);
    Close();
    PlayVoiceSet("sure");
}

void LumoShowGuideEvent::OnCancelUseItem() {
    PlayCue(kButtonGuide);
    if (LumoStageManager* stage = Stage()) stage->ItemUseCancel();
    Close();
}

// Goes through OnGuideClose and not DestroyGuide, so a toggle that is on still silences the hint
// before the move popup opens on the message layer.
void LumoShowGuideEvent::ShowAddMoves() {
    OnGuideClose();
    PlayCue("BasicPopout");
    if (Engine::HasCurrent()) Engine::Current().Instantiate("Prefabs_v2/Popup/Guide/Knight Guide (Addmove) Popup",
                                                             FindUILayer(LumoUILayer::Message));
}

// ---- the level guide -------------------------------------------------------------------------

GameObject* LumoUIPopupGuide::Create(int nLevel) {
    const std::string page = kPagePrefix + std::to_string(nLevel);
    // Reading the resource serves as the test for whether the stage has a page: level 12 looks for
    // the prefix followed by "12". A stage without one leaves IsShowGuide unset.
    if (IsShowGuide || !Platform::Resources().Read(page)) return nullptr;
    IsShowGuide = true;
    GameObject* go = CreateWith(page);
    PlayCue("Get quests");
    return go;
}

void LumoUIPopupGuide::SetUp(const std::string& page) {
    // A holder that already has a child keeps it, so a repeated call does not stack a second page
    // on the first.
    if (!tmContents || tmContents->childCount() > 0) return;
    if (GameObject* contents = gameObject()->engine().Instantiate(page, tmContents)) {
        contents->localPosition(Vec3{});
        contents->localScale(Vec3{1, 1, 1});
    }
}

// Also the path taken by the page's own confirm button and by the CloseLevelGuide link. The
// closing test comes first so that a second press does not start the boss music again.
void LumoUIPopupGuide::Confirm() {
    if (isClosing()) return;
    BossMusic();
    Close();
}

void LumoUIPopupGuide::OnClickClose() {
    // On a boss stage every way of closing has to go through Confirm, since a plain Close would
    // leave the music unstarted. This branch returns before the pause menu is looked for.
    if (LumoStageManager* stage = Stage(); stage && stage->hasBossHud()) {
        Confirm();
        return;
    }
    // The pause menu opened over it closes first.
    if (!Engine::HasCurrent()) return;
    for (const std::string& name : Engine::Current().uiStack().Names())
        if (name == "LumoUIPopupPause") return;
    Close();
}

void LumoUIPopupGuideContents::OnClickConfirm() {
    if (auto* guide = gameObject()->GetComponentInParent<LumoUIPopupGuide>()) guide->Confirm();
}

void LumoUIPopupGuideContents::ButtonSoundPlay() {
    if (LumoUIPopup::links.PlaySfx) LumoUIPopup::links.PlaySfx(kButtonGuide, 1);
}

// ---- which bubble shows ----------------------------------------------------------------------

void LumoShowGuide::OnShowGuide() {
    LumoStageManager* stage = Stage();
    if (!stage || stage->isReward() || stage->model().RescuerWizardMap()) return;
    LumoUIPopupGuide::Create(stage->stageID());
}

void LumoShowGuide::ShowBlockDrogGuide() {
    LumoStageManager* stage = Stage();
    // While the stage waits for a move to be selected the hint is about footsteps; in any other
    // state, or with no stage, it is the one about dragging.
    const bool footsteps = stage && stage->state() == LumoStageManager::E_STATE::WaitSelectMove;
    Hint(footsteps ? "Touch footstetp" : "NotDrag");
}

bool LumoShowGuide::MuteCheck(const std::string& key) {
    LumoUserManager& user = LumoUserManager::Inst();
    // Looks through all the slots, whatever GuidCheckNum says. The match is exact, so changing a
    // hint's key string makes a hint that was silenced under the old key appear again.
    for (int slot = 0; slot < LumoConfig::KnightGuideMax; ++slot)
        if (user.GetKnightGuideHide(slot) == key) return true;
    return false;
}

// A hint that arrives while a bubble is up is dropped, not queued. Passing true is what lets
// OnGuideClose silence it later.
void LumoShowGuide::Hint(const std::string& key) {
    if (LumoShowGuideEvent::Inst() || MuteCheck(key)) return;
    LumoShowGuideEvent::Create(key, true);
}

// Fixed bubbles have no key to look up, so the mute slots do not hold them back; only a bubble
// already showing does.
void LumoShowGuide::Bubble(const std::string& res) {
    if (LumoShowGuideEvent::Inst()) return;
    LumoShowGuideEvent::CreateRes(res);
}

// Closes without looking at the toggle, so a bubble removed by the stage is not silenced.
void LumoShowGuide::DeleteGuide() {
    if (LumoShowGuideEvent* bubble = LumoShowGuideEvent::Inst()) bubble->DestroyGuide();
}

void TutoMovie::Awake() {
    // getenv returns null for an unset variable, and a std::string must not be built from null.
    const char* url = std::getenv("LUMO_TUTORIAL_URL");
    m_videoURL = url ? url : "";
}

// ---- links -----------------------------------------------------------------------------------

void LumoUIGuideLinks::Awake() {
    // The links are static and outlive this component, so each one set here has to be cleared in
    // OnDestroy as well.
    auto& links = LumoStageManager::links;
    links.ShowBlockDrogGuide = &LumoShowGuide::ShowBlockDrogGuide;
    links.ShowCreateFoot = &LumoShowGuide::ShowCreateFoot;
    links.ShowFoot = &LumoShowGuide::ShowFoot;
    links.WizardAttackGuide = &LumoShowGuide::WizardAttackGuide;
    links.KeyBelongToKnight = &LumoShowGuide::KeyBelongToKnight;
    links.ShowLackMoveGuide = &LumoShowGuide::ShowLackMoveGuide;
    links.DeleteGuide = &LumoShowGuide::DeleteGuide;
    links.MoveSelectOverlap = &LumoShowGuide::MoveSelectOverlap;
    links.OnShowGuide = &LumoShowGuide::OnShowGuide;
    links.ShowItemCancleGuide = &LumoShowGuide::ShowItemCancleGuide;
    // The links set from lambdas capture nothing and look up the guide's instance or flag at the
    // time of the call, so they hold no pointer to a popup that may have gone.
    links.IsGuideShowing = [] { return LumoUIPopupGuide::Inst() != nullptr; };
    links.ResetGuides = [] { LumoUIPopupGuide::IsShowGuide = false; };
    links.CloseLevelGuide = [] {
        if (LumoUIPopupGuide* guide = LumoUIPopupGuide::Inst()) guide->Confirm();
    };
}

void LumoUIGuideLinks::OnDestroy() {
    auto& links = LumoStageManager::links;
    for (auto* f : {&links.ShowBlockDrogGuide, &links.ShowCreateFoot, &links.ShowFoot, &links.WizardAttackGuide,
                    &links.KeyBelongToKnight, &links.ShowLackMoveGuide, &links.DeleteGuide, &links.MoveSelectOverlap,
                    &links.OnShowGuide, &links.ShowItemCancleGuide, &links.ResetGuides, &links.CloseLevelGuide})
        *f = nullptr;
    // Cleared on its own because it returns a bool: the braced list above needs all its pointers
    // to have one type.
    links.IsGuideShowing = nullptr;
}

// The strings are the registered names of types, fields and hooks. The compiler does not check
// them against the C++ names, so renaming a member here leaves its string as it was.
void RegisterGuideComponents(ComponentRegistry& r) {
    RegisterPopup<LumoShowGuideEvent>(r, "LumoShowGuideEvent")
        .Field("guideToggle", &LumoShowGuideEvent::guideToggle)
        .Field("GuideKey", &LumoShowGuideEvent::GuideKey)
        .Hook("OnGuideClose", &LumoShowGuideEvent::OnGuideClose)
        .Hook("OnBuyMove", &LumoShowGuideEvent::OnBuyMove)
        .Hook("OnCancelUseItem", &LumoShowGuideEvent::OnCancelUseItem)
        .Hook("ShowAddMoves", &LumoShowGuideEvent::ShowAddMoves)
        .Hook("DestroyGuide", &LumoShowGuideEvent::DestroyGuide);
    RegisterPopup<LumoUIPopupGuide>(r, "LumoUIPopupGuide")
        .Field("tmContents", &LumoUIPopupGuide::tmContents)
        .Hook("OnClickClose", &LumoUIPopupGuide::OnClickClose);
    r.Register<LumoUIPopupGuideContents>("LumoUIPopupGuideContents")
        .Hook("OnClickConfirm", &LumoUIPopupGuideContents::OnClickConfirm)
        .Hook("ButtonSoundPlay", &LumoUIPopupGuideContents::ButtonSoundPlay);
    r.Register<LumoShowGuide>("LumoShowGuide");
    r.Register<LumoCheckpointShowGuide>("LumoCheckpointShowGuide")
        .Hook("OnFinishAni", &LumoCheckpointShowGuide::OnFinishAni);
    r.Register<TutoMovie>("TutoMovie").Hook("OnPlay", &TutoMovie::OnPlay).Hook("OnPlayFinished", &TutoMovie::OnPlayFinished);
    r.Register<LumoUIGuideLinks>("LumoUIGuideLinks");
}

}  // namespace lumo
