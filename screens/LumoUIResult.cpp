/*
 * Puts up the popups that end or interrupt a stage and carries the player's choice back to the
 * stage or on to another scene. The stage reaches them through the handlers LumoUIResultLinks
 * installs in its links; a clear or a fail first closes an open pause menu. Showing a clear picks
 * a prefab, banks the stars and stores the result on the screen, where Update later uses it to
 * start the animation and report the score once. On the fail popup a purchase has to succeed
 * before the popup closes and the same stage continues, while retrying and leaving go through
 * LumoChangeScene.
 */
#include "screens/LumoUIResult.h"

#include "data/LumoCSVQuest.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Widgets.h"
#include "profile/LumoPlayerPrefs.h"
#include "profile/LumoPurchase.h"
#include "profile/LumoUserManager.h"
#include "screens/LumoChangeScene.h"
#include "screens/LumoUIOption.h"
#include "quests/LumoQuestManager.h"
#include "screens/LumoUIShop.h"
#include "stage/LumoConfig.h"
#include "stage/LumoStageManager.h"
#include "stage/EndOfEffect.h"

namespace lumo {

namespace {

constexpr const char* kResultFolder = "Prefabs_v2/Popup/LevelResult/";

void PlayVoiceSet(const char* set) {
    if (LumoUIPopup::links.PlayVoiceSet) LumoUIPopup::links.PlayVoiceSet(set);
}

void UpdateQuest(LumoCSVQuest::E_TYPE kind, int amount, int target) {
    LumoQuestManager::Inst().Update(kind, amount, target);
}

// Null when there is no stage manager, so callers test the result before using it.
LumoStageManager* Stage() { return LumoStageManager::IsValid() ? &LumoStageManager::Inst() : nullptr; }

// A pause menu opened while the last move still played gives way to the
// result: left open, it would stay drawn while the result takes the taps
// and the back key.
void ClosePause() {
    if (LumoUIPopupPause* pause = LumoUIPopupPause::Inst()) pause->Close();
}

}  // namespace

// ---- land or sea ---------------------------------------------------------------

bool LumoUILevelClearLandCheck::IsSea(int nStageID, bool isReward) {
    // Both ends of a range count as sea. Stages 4 and 12 are added only in their reward form:
    // reward stage 4 is sea whatever the ranges say, while ordinary stage 4 depends on them alone.
    const auto in = [nStageID](int from, int to) { return nStageID >= from && nStageID <= to; };
    return in(LumoConfig::SEA_LV_START, LumoConfig::SEA_LV_END) ||
           in(LumoConfig::SEA_LV_START_WORLD7, LumoConfig::SEA_LV_END_WORLD7) ||
           (isReward && (nStageID == 4 || nStageID == 12));
}

// Picture, sound and voice all follow the one flag, so they can't disagree.
void LumoUILevelClearLandCheck::SetBg(int nStageID, bool isReward) {
    const bool sea = IsSea(nStageID, isReward);
    if (goSea) goSea->SetActive(sea);
    if (goLand) goLand->SetActive(!sea);
    PlayCue(sea ? "Boat" : "HorseRun");
    PlayVoiceSetLater(sea ? "seaLevelStartVoice" : "landLevelStartVoice", 0.5);
}

// ---- level clear -----------------------------------------------------------------

std::string LumoUILevelClear::TemplateFor(bool IsPrincess, bool IsRescuer, bool IsBoss, bool IsLastPrincess,
                                          bool BossMap) {
    // The order of the tests decides when several flags are set. A last princess skips the first
    // case, but rescuer and boss still come before her own prefab: with IsBoss set too, BossMap
    // true gives "(Boss)" and BossMap false gives "(Princess) Last".
    const char* name = IsPrincess && !IsLastPrincess ? "LevelClear (Princess)"
                       : IsRescuer                   ? "LevelClear (Wizard)"
                       : IsBoss && BossMap           ? "LevelClear (Boss)"
                       : IsLastPrincess              ? "LevelClear (Princess) Last"
                                                     : "LevelClear (Normal)";
    return std::string(kResultFolder) + name;
}

GameObject* LumoUILevelClear::Show(bool IsPrincess, int nStarCount, int nScore, int nStageID, bool IsReward,
                                   bool IsRescuer, bool IsBoss, bool IsLastPrincess, bool NewScore) {
    // Without a user manager the boss prefab can't be chosen and no stars are banked, but the
    // screen still shows.
    LumoUserManager* user = LumoUserManager::IsValid() ? &LumoUserManager::Inst() : nullptr;
    const std::string tmpl = TemplateFor(IsPrincess, IsRescuer, IsBoss, IsLastPrincess, user && user->BossMap());
    ClosePause();
    GameObject* go = CreateFrom(tmpl, FindUILayer(kLayer));
    LumoUILevelClear* screen = go ? go->GetComponent<LumoUILevelClear>() : nullptr;
    // Leaves before any stars or quest progress are counted if the screen could not be built.
    if (!screen) return nullptr;
    go->localRotation(0);
    if (screen->uiLabelScore) screen->uiLabelScore->text(FormatText("{0:N0}", nScore));
    screen->m_nStarCount = nStarCount;
    if (user) {
        // Adds to the running total, so 12 stars and a result of 3 become 15. Each call adds
        // again, so a win must be shown only once.
        user->Star(user->Star() + nStarCount);
        LumoPlayerPrefs::Inst().SavePlayerGetStar();
    }
    // Has to be set before NewScorePop, which reads the score back from the screen. Update and the
    // buttons use these values later.
    screen->m_nScore = nScore;
    screen->m_nStageID = nStageID;
    screen->m_IsReward = IsReward;
    // Compares the whole path, so this name has to match the one in TemplateFor; if only one were
    // changed, the flag would stay false.
    screen->m_IsNoraml = tmpl == std::string(kResultFolder) + "LevelClear (Normal)";
    if (NewScore) NewScorePop(screen->m_IsNoraml, go);
    // Counts one clear of this map for the quests, and only when a stage manager exists to name
    // the map.
    if (LumoStageManager* stage = Stage()) UpdateQuest(LumoCSVQuest::E_TYPE::StageClear, 1, stage->mapID());
    if (IsReward || screen->m_IsNoraml)
        if (auto* land = go->GetComponentInChildren<LumoUILevelClearLandCheck>(true)) land->SetBg(nStageID, IsReward);
    return go;
}

// Hangs the new-score badge on the result screen. On the normal prefab it goes under the root; on
// the others under the child named "Step 3", or under the root if there is no such child.
GameObject* LumoUILevelClear::NewScorePop(bool Normal, GameObject* parents) {
    if (!parents || !Engine::HasCurrent()) return nullptr;
    GameObject* under = parents;
    if (!Normal)
        for (GameObject* child : parents->children())
            if (child->name() == "Step 3") under = child;
    GameObject* badge = Engine::Current().Instantiate("Prefabs_v2/Fx/NewScore/NewScore", under);
    if (!badge) return nullptr;
    badge->localPosition(Vec3{});
    badge->localScale(Vec3{1, 1, 1});
    // Falls back to a score of 0 when the parent carries no level-clear screen.
    const LumoUILevelClear* screen = parents->GetComponent<LumoUILevelClear>();
    if (GameObject* label = badge->FindDeep("Label (Score)"))
        if (auto* l = label->GetComponent<Label>()) l->text(FormatText("{0:N0}", screen ? screen->m_nScore : 0));
    return badge;
}

// Waits until the effect's animator is active and enabled, then starts the result once; three
// stars set the trigger "Result (Star3)".
void LumoUILevelClear::Update() {
    if (m_IsResultStarted || !animatorFX || !animatorFX->isActiveAndEnabled()) return;
    // Set before the reports, so the trigger, the score and the achievements go out once per
    // screen although Update runs every frame.
    m_IsResultStarted = true;
    animatorFX->SetTrigger(FormatText("Result (Star{0})", m_nStarCount));
    if (links.ReportScore) links.ReportScore("Leaderboard", m_nScore);
    const auto advance = [](const char* id) {
        if (links.AdvanceAchievement) links.AdvanceAchievement(id);
    };
    // The reward form counts separately: clearing ordinary stage 1 advances achievement-1 and its
    // reward form achievement-2, while stage 80 counts only in its ordinary form.
    if (m_nStageID == 80 && !m_IsReward) advance("achievement-5");
    if (m_nStageID == 1) advance(m_IsReward ? "achievement-2" : "achievement-1");
}

// Both buttons take the same route with the same stage; only the last flag tells them apart.
void LumoUILevelClear::OnClickNextStage() { LumoChangeScene::RunWorldMapNext(m_nStageID, m_IsReward, true); }

void LumoUILevelClear::OnClickWorldMap() { LumoChangeScene::RunWorldMapNext(m_nStageID, m_IsReward, false); }

// ---- level fail ------------------------------------------------------------------

std::string LumoUILevelFail::TemplateFor(bool IsPrincessMap, float princessHp) {
    // The princess's hp matters only on her maps: there 0 or less picks "PrincessDie" and anything
    // above it "withPrincess".
    const char* name = !IsPrincessMap     ? "Fx-LevelFail (Prefab)"
                       : princessHp <= 0 ? "Fx-LevelFail (Prefab) PrincessDie"
                                         : "Fx-LevelFail (Prefab) withPrincess";
    return std::string(kResultFolder) + name;
}

// Brings back an existing fail popup, open or hidden, before building a new one, so a second fail
// doesn't stack another on top.
GameObject* LumoUILevelFail::Show() {
    PlayCue("BasicPopout");
    // Set here as well as in Start, because a popup that is shown again has already been through
    // its Start.
    EndOfEffect::g_eType = EndOfEffect::E_TYPE::Fail;
    ClosePause();
    if (LumoUILevelFail* open = Inst()) {
        open->gameObject()->SetActive(true);
        // Being active is not enough: the popup is also put on the UI stack again.
        open->gameObject()->engine().uiStack().Open(open);
        return open->gameObject();
    }
    // A hidden one (behind a not-enough-gold popup) is shown again too.
    if (Engine::HasCurrent())
        for (GameObject* root : Engine::Current().roots())
            for (LumoUILevelFail* hidden : root->GetComponentsInChildren<LumoUILevelFail>(true))
                if (!hidden->isClosing() && !hidden->gameObject()->isDestroying()) {
                    // A popup that is closing or being destroyed is passed over, since it is about
                    // to go.
                    hidden->gameObject()->SetActive(true);
                    hidden->gameObject()->engine().uiStack().Open(hidden);
                    return hidden->gameObject();
                }
    // These defaults give the plain fail prefab when there is no stage or its model has no boards
    // yet.
    bool princessMap = false;
    float hp = 0;
    if (LumoStageManager* stage = Stage(); stage && !stage->model().boards().empty()) {
        princessMap = stage->model().PrincessMap();  // the escorted princess is on the board
        hp = stage->PrincessHp();
    }
    GameObject* go = CreateFrom(TemplateFor(princessMap, hp), FindUILayer(kLayer));
    if (go) go->localRotation(0);
    return go;
}

// Undoes the swap OnClickRetry makes when hearts run out: if the popup is enabled again and the
// user now has a heart, the retry part returns. In any other case the popup stays as it was.
void LumoUILevelFail::OnEnable() {
    LumoUIPopup::OnEnable();
    if (!goHeartZero || !goHeartZero->activeSelf() || !LumoUserManager::IsValid() ||
        LumoUserManager::Inst().heart() <= 0)
        return;
    goHeartZero->SetActive(false);
    if (goRetry) goRetry->SetActive(true);
}

void LumoUILevelFail::Start() { EndOfEffect::g_eType = EndOfEffect::E_TYPE::Fail; }

// True only when the gold was spent. On either failure the popup stays open; with too little gold
// the not-enough-gold popup is created and given this object. The voice plays before the outcome
// is known.
bool LumoUILevelFail::PayForContinue() {
    PlayVoiceSet("sure");
    switch (LumoBuyWithGold(LumoConfig::PRICE_INC_MOVE, {})) {
        case LumoPurchaseResult::Bought: return true;
        case LumoPurchaseResult::NotEnoughGold: LumoUIPopupNotEnoughGold::Create(gameObject()); return false;
        case LumoPurchaseResult::NotSaved: return false;
    }
    return false;
}

void LumoUILevelFail::OnClickBuyMove() {
    // The closing check comes first, so a second tap during the close is not charged. Paying comes
    // before Close, so a failed purchase leaves the other choices open.
    if (isClosing() || !PayForContinue()) return;
    Close();
    PrincessHP = false;
    if (LumoStageManager* stage = Stage()) stage->ContinueGame(0, LumoConfig::BUY_INC_MOVE, false);
}

void LumoUILevelFail::OnClickBuyHp() {
    if (isClosing() || !PayForContinue()) return;
    Close();
    PrincessHP = true;
    if (LumoStageManager* stage = Stage()) {
        const LumoStageModel& model = stage->model();
        // Moves are added only when both have run out: with 0 moves and 0 hp the player gets
        // BUY_INC_MOVE moves as well, with 5 moves left only the hp.
        const int moves = model.moves() <= 0 && model.PrincessHp() <= 0 ? LumoConfig::BUY_INC_MOVE : 0;
        // The purchase asks for the board's full princess hp. The check for boards comes first
        // because the rules are read from the current board.
        const int hp = model.boards().empty() ? 0 : model.board().rules().maxPrincessHp.get();
        stage->ContinueGame(hp, moves, true);
    }
}

void LumoUILevelFail::OnClickRetry() {
    if (isClosing()) return;
    // Without a heart the popup stays open and swaps its retry part for the heart-zero part;
    // OnEnable swaps them back later.
    if (LumoUserManager::Inst().heart() <= 0) {
        if (goRetry) goRetry->SetActive(false);
        if (goHeartZero) goHeartZero->SetActive(true);
        return;
    }
    Close();
    PlayVoiceSet("sure");
    // Runs the same stage again in the same form, ordinary or reward.
    if (LumoStageManager* stage = Stage()) LumoChangeScene::RunStage(stage->stageID(), stage->isReward());
}

// Differs from OnClickClose only in the flag handed to the world map.
void LumoUILevelFail::OnClickHeartShop() { LumoChangeScene::RunWorldMap(true); }

void LumoUILevelFail::OnClickClose() { LumoChangeScene::RunWorldMap(false); }

// These four are registered as hooks below under their own names, so changing what one plays
// affects whatever is bound to that name.
void LumoUILevelFail::levelFailFVS() { PlayCue("InGame/level Fail"); }
void LumoUILevelFail::LevelFailSound() { PlayVoiceSetLater("gallyKidnap", 0.5); }
void LumoUILevelFail::LevelFailSoundKnight() { PlayVoiceSetLater("knightSurprise", 0.5); }
void LumoUILevelFail::LevelFailSoundWithPrincess() { PlayVoiceSetLater("disappointment", 0.5); }

// ---- pause -------------------------------------------------------------------------

void LumoUIPopupPause::Start() { LumoMuteToggles::Show(uiToggleFXSound, uiToggleBGM, uiToggleENV); }

void LumoUIPopupPause::OnClickFXSound() {
    // Checked here because isOn() is read below. The other two handlers only pass their toggle on.
    if (!uiToggleFXSound) return;
    LumoMuteToggles::ApplyFX(uiToggleFXSound);
    // The toggle's state is passed on unchanged, since on already means muted.
    sfxMute(uiToggleFXSound->isOn());
}

void LumoUIPopupPause::OnClickBGM() { LumoMuteToggles::ApplyBGM(uiToggleBGM); }

// The toggle is called ENV here but drives the mute that the shared code calls EVS.
void LumoUIPopupPause::OnClickENV() { LumoMuteToggles::ApplyEVS(uiToggleENV); }

void LumoUIPopupPause::OnRetry() {
    if (isClosing()) return;
    // Closes before looking at the hearts, unlike the fail popup's retry: without a heart the
    // pause menu gives way to the not-enough-heart popup instead of staying open.
    Close();
    if (LumoUserManager::Inst().heart() <= 0) {
        LumoUIPopupNotEnoughHeart::Create(gameObject(), true);
        return;
    }
    if (LumoStageManager* stage = Stage()) LumoChangeScene::RunStage(stage->stageID(), stage->isReward());
}

void LumoUIPopupPause::OnClickWorldMap() { LumoChangeScene::RunWorldMap(false); }

// ---- every level cleared --------------------------------------------------------

GameObject* LumoUIPopupMaxLevelClear::Create() {
    GameObject* go = CreateWith();
    if (auto* popup = go ? go->GetComponent<LumoUIPopupMaxLevelClear>() : nullptr) {
        // The popup is passed as an argument, not captured. A coroutine keeps its own copy of its
        // parameters, while captures live in the lambda object, which is gone by the time the wait
        // ends.
        popup->StartRoutine([](LumoUIPopupMaxLevelClear*) -> Routine {
            co_await WaitForSeconds(0.5);
            // The link is looked up after the wait, so a handler removed in the meantime is not
            // called.
            if (links.PlaySfx) links.PlaySfx("Knight/VOICE knight(sure)-1", 1);
        }(popup));
    }
    return go;
}

// ---- the stage's links -----------------------------------------------------------

void LumoUIResultLinks::Awake() {
    // This is the stage's table of links, not the popups' own one that is also called links.
    auto& links = LumoStageManager::links;
    links.ShowLevelClear = [](const LumoLevelClearResult& r) {
        // Passed by position, and several neighbours are of the same type, so a swapped pair would
        // still compile. Keep the order in step with Show.
        LumoUILevelClear::Show(r.IsPrincess, r.nStarCount, r.nScore, r.nStageID, r.IsReward, r.IsRescuer, r.IsBoss,
                               r.IsLastPrincess, r.NewScore);
    };
    links.ShowLevelFail = [] { LumoUILevelFail::Show(); };
    links.ShowPause = [] { LumoUIPopupPause::Create(); };
}


// Has to clear each handler Awake sets, so that the stage is left with empty links and not with
// handlers of a scene that has gone.
void LumoUIResultLinks::OnDestroy() {
    auto& links = LumoStageManager::links;
    links.ShowLevelClear = nullptr;
    links.ShowLevelFail = nullptr;
    links.ShowPause = nullptr;
}

void RegisterResultScreens(ComponentRegistry& r) {
    // Registered as a plain component, not a popup: it sits inside a result prefab, where Show
    // looks it up among the children.
    r.Register<LumoUILevelClearLandCheck>("LumoUILevelClearLandCheck")
        .Field("goLand", &LumoUILevelClearLandCheck::goLand)
        .Field("goSea", &LumoUILevelClearLandCheck::goSea);
    RegisterPopup<LumoUILevelClear>(r, "LumoUILevelClear")
        .Field("animatorFX", &LumoUILevelClear::animatorFX)
        .Field("uiLabelScore", &LumoUILevelClear::uiLabelScore)
        .Hook("OnClickNextStage", &LumoUILevelClear::OnClickNextStage)
        .Hook("OnClickWorldMap", &LumoUILevelClear::OnClickWorldMap);
    // The sound methods are hooked by name alongside the button handlers, so a name changed here
    // must also change wherever it is bound.
    RegisterPopup<LumoUILevelFail>(r, "LumoUILevelFail")
        .Field("goRetry", &LumoUILevelFail::goRetry)
        .Field("goHeartZero", &LumoUILevelFail::goHeartZero)
        .Hook("OnClickBuyMove", &LumoUILevelFail::OnClickBuyMove)
        .Hook("OnClickBuyHp", &LumoUILevelFail::OnClickBuyHp)
        .Hook("OnClickRetry", &LumoUILevelFail::OnClickRetry)
        .Hook("OnClickHeartShop", &LumoUILevelFail::OnClickHeartShop)
        .Hook("OnClickClose", &LumoUILevelFail::OnClickClose)
        .Hook("levelFailFVS", &LumoUILevelFail::levelFailFVS)
        .Hook("LevelFailSound", &LumoUILevelFail::LevelFailSound)
        .Hook("LevelFailSoundKnight", &LumoUILevelFail::LevelFailSoundKnight)
        .Hook("LevelFailSoundWithPrincess", &LumoUILevelFail::LevelFailSoundWithPrincess);
    RegisterPopup<LumoUIPopupPause>(r, "LumoUIPopupPause")
        .Field("uiToggleFXSound", &LumoUIPopupPause::uiToggleFXSound)
        .Field("uiToggleBGM", &LumoUIPopupPause::uiToggleBGM)
        .Field("uiToggleENV", &LumoUIPopupPause::uiToggleENV)
        .Hook("OnClickFXSound", &LumoUIPopupPause::OnClickFXSound)
        .Hook("OnClickBGM", &LumoUIPopupPause::OnClickBGM)
        .Hook("OnClickENV", &LumoUIPopupPause::OnClickENV)
        .Hook("OnRetry", &LumoUIPopupPause::OnRetry)
        .Hook("OnClickWorldMap", &LumoUIPopupPause::OnClickWorldMap)
        .Hook("OnClickClose", &LumoUIPopupPause::OnClickClose);
    RegisterPopup<LumoUIPopupMaxLevelClear>(r, "LumoUIPopupMaxLevelClear")
        .Hook("OnClickOK", &LumoUIPopupMaxLevelClear::OnClickOK)
        .Hook("OnClickClose", &LumoUIPopupMaxLevelClear::OnClickClose);
    // Has no fields or hooks; its work is done in Awake and OnDestroy.
    r.Register<LumoUIResultLinks>("LumoUIResultLinks");
}

}  // namespace lumo
