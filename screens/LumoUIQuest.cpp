/*
 * Shows quests and stage missions from the managers' data and passes reward taps back to them. The
 * quest screen keeps a pool of rows: _UpdateList hides them all, then _AddItem reuses or builds
 * one for each completed and accepted quest, and eState picks the page a row shows. The links
 * component installs handlers in the stage's links while it lives; through them stage events reach
 * the managers and a won stage gets its banners. The static m_QuestObject list is shared by the
 * code that adds banners, the banners that remove themselves and the check the stage waits on.
 * Mission slots poll the mission manager and are filled again when the map changes.
 */
#include "screens/LumoUIQuest.h"

#include <algorithm>
#include <cmath>

#include "data/LumoCSVManager.h"
#include "platform/Animator.h"
#include "platform/Localization.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "profile/LumoPlayerPrefs.h"
#include "profile/LumoUserManager.h"
#include "quests/LumoQuestManager.h"
#include "stage/LumoStageManager.h"

namespace lumo {

namespace {

LumoCSVQuest& QuestTable() { return LumoCSVManager::Inst().quest(); }

// A null object is passed over, so a prefab may leave a page out.
void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

std::string QuestDescription(const LumoCSVQuest::S_Data& record) {
    const std::string lang = Localization::language();
    if (lang == "KO") return record.strDescKo;
    if (lang == "JA") return record.strDescJa;
    if (lang == "TH") return record.strDescTh;
    return record.strDescEn;
}

// ---- a quest's row -----------------------------------------------------------------

void LumoUIQuestItem::id(int nID) {
    // Setting the same id again keeps the state, so a reused row stays on its page until eState
    // changes it.
    if (nID == m_nID) return;
    m_nID = nID;
    m_eState = E_STATE::Total;  // the next state is shown afresh
}

// Shows one of the three pages and hides the other two; the page is matched by pointer.
void LumoUIQuestItem::ShowPage(GameObject* page) {
    for (GameObject* p : {goProgress, goComplete, goReward}) Show(p, p == page);
}

void LumoUIQuestItem::eState(E_STATE state) {
    // A repeated state does nothing, not even refresh the numbers. A row already in Progress gets
    // its refresh from OnEnable instead.
    if (state == m_eState) return;
    // Stored before the pages are set, because UpdateProgress below may call eState again with
    // Complete. Stored afterwards, it would overwrite that newer state.
    m_eState = state;
    LumoCSVQuest::S_Data& r = QuestTable().GetData(m_nID);
    const std::string text = QuestDescription(r);
    const std::string gold = FormatText("x{0}", r.nRewardGold());
    switch (state) {
        case E_STATE::Reward:
            ShowPage(goReward);
            if (uiLabelSubject) uiLabelSubject->text(text);
            if (uiLabelTitle) uiLabelTitle->text(text);
            break;
        case E_STATE::Complete:
            ShowPage(goComplete);
            if (uiLabelSubject) uiLabelSubject->text(text);
            if (uiLabelCompleteGold) uiLabelCompleteGold->text(gold);
            break;
        case E_STATE::Progress:
            ShowPage(goProgress);
            if (uiLabelSubject) uiLabelSubject->text(text);
            if (uiLabelProgressGold) uiLabelProgressGold->text(gold);
            // Comes last: if the amount already meets the need, this moves the row on to the
            // Complete page within the same call.
            UpdateProgress();
            break;
        // Total is the "nothing shown yet" state and leaves the pages as they are.
        case E_STATE::Total: break;
    }
}

// Turns the quest's amount into a share of the need, held between 0 and 1. A quest the manager
// doesn't return, or a need of 0, gives 0 and so never completes the row.
void LumoUIQuestItem::UpdateProgress() {
    LumoQuestManager::S_Quest* q = LumoQuestManager::Inst().GetQuestData(m_nID);
    const int need = QuestTable().GetData(m_nID).nAmount();
    const float f = need > 0 && q ? std::clamp(static_cast<float>(q->nAmount()) / static_cast<float>(need), 0.0f, 1.0f)
                                  : 0.0f;
    if (uiProgressBar) uiProgressBar->value(f);
    // The percentage is rounded up: 1 of 3 gives 33.33 and shows 34%. The small subtraction keeps
    // a result a hair above a whole number from gaining a full percent; 0 still shows 0% and a
    // full bar 100%.
    if (uiProgressRate) uiProgressRate->text(FormatText("{0}%", static_cast<int>(std::ceil(f * 100 - 1e-4f))));
    // An amount past the need is clamped to 1 above, so it completes the row just as an exact
    // match does.
    if (need > 0 && std::abs(f - 1) < 1e-4f) eState(E_STATE::Complete);
}

// The amount may have changed while the row was hidden, and eState ignores a state that is already
// set.
void LumoUIQuestItem::OnEnable() {
    if (m_eState == E_STATE::Progress) UpdateProgress();
}

void LumoUIQuestItem::OnClickReward() {
    // The state is tested first, so Collect runs only for a complete row. After a success the row
    // is in Reward, which stops a second tap from collecting again; when Collect returns false the
    // row stays as it was.
    if (m_eState != E_STATE::Complete || !LumoQuestManager::Inst().Collect(m_nID)) return;
    eState(E_STATE::Reward);
    // The row stays where it is for now. The flag makes the next Create on the open screen refill
    // both pages.
    if (LumoUIQuest* screen = LumoUIQuest::Inst()) screen->m_IsUpdate = true;
}

void LumoUIQuestItem::ButtonSoundPlay() {
    if (LumoUIPopup::links.PlaySfx) LumoUIPopup::links.PlaySfx("Get quest reward", 1);
}

// ---- the quest screen ----------------------------------------------------------------

GameObject* LumoUIQuest::Create() {
    if (LumoUIQuest* open = Inst()) {
        // Even with the flag clear, the refill goes ahead when the user has new quests. The flag
        // is dropped only after it has been passed on.
        open->_UpdateList(open->m_IsUpdate);
        open->m_IsUpdate = false;
        return CreateWith();
    }
    GameObject* go = CreateWith();
    // A screen just built has no rows, so its first fill is forced.
    if (LumoUIQuest* screen = go ? go->GetComponent<LumoUIQuest>() : nullptr) screen->_UpdateList(true);
    return go;
}

void LumoUIQuest::OnEnable() {
    // The world map's status bar steps aside while the screen shows (the
    // base hides what is on the list, and shows it again when it goes).
    if (Engine::HasCurrent())
        for (const char* path : {"UI Root Pop/Panel (HUD)/Top", "UI Root Pop/Panel (HUD)/Bottom"})
            if (GameObject* bar = Engine::Current().Find(path)) m_listHide.emplace_back(bar);
    // The bars have to be on the list before the base runs, since it is the base that hides them.
    LumoUIPopup::OnEnable();
    ShowPages(true);
}

void LumoUIQuest::ShowPages(bool pending) {
    Show(goPending, pending);
    Show(goComplete, !pending);
}

// The refill is forced so that rewards collected on the pending page since the last fill appear
// among the completed quests.
void LumoUIQuest::OnClickComplete() {
    ShowPages(false);
    _UpdateList(true);
}

void LumoUIQuest::OnClickClose() {
    // The back key comes here too. The check keeps onClosed from running again for a tap that
    // arrives while the screen is closing.
    if (isClosing()) return;
    if (onClosed) onClosed();
    Close();
}

// Takes a hidden row that already carries this id, moving it to the wanted grid, or builds a new
// one. Only hidden rows qualify, so the caller has to hide the pool first. Returns null without a
// grid.
GameObject* LumoUIQuest::_AddItem(int nID, Grid* parent) {
    if (!parent) return nullptr;
    for (const WeakRef<GameObject>& ref : m_listItem) {
        GameObject* go = ref.get();
        auto* item = go ? go->GetComponent<LumoUIQuestItem>() : nullptr;
        // An active row has already been handed out in this fill and must not be taken twice.
        if (!item || go->activeSelf() || item->id() != nID) continue;
        go->SetParent(parent->gameObject());
        go->localPosition(Vec3{});
        go->localScale(Vec3{1, 1, 1});
        go->SetActive(true);
        return go;
    }
    GameObject* go = gameObject()->engine().Instantiate(LumoUIQuestItem::kTemplate, parent->gameObject());
    if (auto* item = go ? go->GetComponent<LumoUIQuestItem>() : nullptr) {
        item->id(nID);
        // Kept for later fills; a row whose quest is in neither list then simply stays hidden.
        m_listItem.emplace_back(go);
    }
    return go;
}

void LumoUIQuest::_UpdateList(bool IsUpdate) {
    LumoUserManager& user = LumoUserManager::Inst();
    if (user.newQuestCount() <= 0 && !IsUpdate) return;
    // Cleared and saved before the refill, so the same new quests don't cause another one later.
    user.newQuestCount(0);
    if (LumoPlayerPrefs::IsValid()) LumoPlayerPrefs::Inst().SaveNewQuestCount();
    // Dead references go first, because the next loop uses each one without a null check.
    std::erase_if(m_listItem, [](const WeakRef<GameObject>& r) { return !r.get(); });
    // Hiding the rows is what frees them for _AddItem.
    for (const WeakRef<GameObject>& ref : m_listItem) ref.get()->SetActive(false);
    LumoQuestManager& quests = LumoQuestManager::Inst();
    for (int id : quests.listComplete())
        if (GameObject* go = _AddItem(id, uiGridComplete))
            go->GetComponent<LumoUIQuestItem>()->eState(LumoUIQuestItem::E_STATE::Reward);
    if (uiGridComplete) uiGridComplete->Reposition();
    for (LumoQuestManager::S_Quest& q : quests.listAccept())
        if (GameObject* go = _AddItem(q.nID, uiGridList)) {
            // The row may come back in any state. Going through id 0 gets past the same-id check
            // in id(), which then resets the state to Total.
            auto* item = go->GetComponent<LumoUIQuestItem>();
            // A row reused from the completed page starts again as progress.
            if (item->eState() == LumoUIQuestItem::E_STATE::Reward) item->id(0), item->id(q.nID);
            // A Complete row passes through Progress too, and UpdateProgress returns it to
            // Complete if its amount still meets the need.
            item->eState(LumoUIQuestItem::E_STATE::Progress);
        }
    if (uiGridList) uiGridList->Reposition();
    ShowEmptyHints();
}

// Shows a page's "Empty" child when its grid has no active row. Pooled rows remain children while
// hidden, so counting children would not do; a missing grid counts as empty.
void LumoUIQuest::ShowEmptyHints() {
    const auto hint = [](GameObject* page, Grid* grid) {
        GameObject* empty = page ? page->Find("Empty") : nullptr;
        if (!empty) return;
        bool any = false;
        if (grid)
            for (GameObject* child : grid->gameObject()->children()) any = any || child->activeSelf();
        empty->SetActive(!any);
    };
    hint(goPending, uiGridList);
    hint(goComplete, uiGridComplete);
}

// ---- new quests ------------------------------------------------------------------------

void LumoUIPopupNewQuest::OnClickQuest() {
    if (isClosing()) return;
    Close();
    LumoUIQuest::Create();
}

// ---- what a won stage advanced ------------------------------------------------------------

void LumoUIQuestList::QuestListRenewal() {
    // Builds one banner for each quest id the stage advanced, stacked downwards at 0, -100, -200
    // and so on.
    LumoQuestManager::StageProgress& progress = LumoQuestManager::Inst().stageProgress();
    if (progress.ids.empty() || !Engine::HasCurrent()) return;
    Engine& engine = Engine::Current();
    GameObject* grid = engine.FindByName("Grid (Quest List)");
    if (!grid) return;
    // The offset is static and still holds the value from the previous win.
    m_Distance = 0;
    for (int id : progress.ids) {
        LumoQuestManager::S_Quest* q = LumoQuestManager::Inst().GetQuestData(id);
        LumoCSVQuest::S_Data& r = QuestTable().GetData(id);
        GameObject* go = engine.Instantiate(LumoUIInGameQuest::kTemplate, grid);
        auto* entry = go ? go->GetComponent<LumoUIInGameQuest>() : nullptr;
        if (!entry) continue;
        // From here on IsShowing reports true, which holds the stage until the banner goes.
        m_QuestObject.emplace_back(go);
        go->localPosition(Vec3{0, m_Distance, 0});
        go->localScale(Vec3{1, 1, 1});
        m_Distance -= kSpacing;
        if (entry->uiLabel) entry->uiLabel->text(QuestDescription(r));
        // At least 1, so that the divisions below never divide by zero.
        const float need = static_cast<float>(std::max(1, r.nAmount()));
        // A quest completed in the meantime (collected) shows full.
        const int now = q ? q->nAmount() : r.nAmount();
        entry->fRate = std::clamp(static_cast<float>(now) / need, 0.0f, 1.0f);
        float start = entry->fRate;
        // With a need of 10, an amount of 4 before the stage and 7 now, the bar starts at 0.4 and
        // ValueCheck lets Update raise it to 0.7. Without an earlier amount it starts at its final
        // value.
        if (auto it = progress.before.find(id); it != progress.before.end()) {
            start = std::clamp(static_cast<float>(it->second) / need, 0.0f, 1.0f);
            entry->ValueCheck = true;
        }
        if (entry->uiProgressBar) entry->uiProgressBar->value(start);
    }
}

// Drops banners that are gone or being destroyed before answering, so a banner removed from
// outside can't keep the stage waiting.
bool LumoUIQuestList::IsShowing() {
    std::erase_if(m_QuestObject, [](const WeakRef<GameObject>& r) { return !r.get() || r.get()->isDestroying(); });
    return !m_QuestObject.empty();
}

// Raises the bar by a full length per second, so 0.4 to 0.7 takes about 0.3 seconds. The banner
// goes once kShowSeconds have passed and the bar has reached its target.
void LumoUIInGameQuest::Update() {
    DelayTime += Time::deltaTime();
    if (uiProgressBar && ValueCheck && std::abs(uiProgressBar->value() - fRate) > 1e-4f)
        uiProgressBar->value(std::min(fRate, uiProgressBar->value() + Time::deltaTime()));
    // A banner without a bar counts as filled, or it would never go.
    const bool filled = !uiProgressBar || std::abs(uiProgressBar->value() - fRate) <= 1e-4f;
    if (DelayTime >= kShowSeconds && filled) {
        DelayTime = 0;
        // Gone from the list the stage waits on, and from the screen.
        std::erase_if(LumoUIQuestList::m_QuestObject,
                      [this](const WeakRef<GameObject>& r) { return r.get() == gameObject(); });
        gameObject()->engine().Destroy(gameObject());
    }
}

// ---- mission slots ------------------------------------------------------------------------

void LumoUIMissionSlot::id(int nID) {
    // The icon is chosen from m_eMark, so mark() has to be called before this.
    m_nID = nID;
    m_IsComplete = false;
    m_nAmount = -1;
    // A slot used again for another map's mission starts unmarked.
    if (animator && animator->hasController()) animator->Play("Idle");
    if (GameObject* done = gameObject()->Find("Done")) done->SetActive(false);
    // The previous icon goes first, or a reused slot would carry two.
    if (GameObject* old = m_goItem.get()) gameObject()->engine().Destroy(old);
    // A negative id, or a mark without a resource, leaves this empty. The slot then shows the
    // empty icon, hides its count and is skipped by Update.
    std::string res = nID >= 0 ? LumoMissionManager::GetMarkResID(m_eMark) : std::string();
    m_IsCounting = !res.empty();
    if (uiLabelCount) uiLabelCount->gameObject()->SetActive(m_IsCounting);
    if (!m_IsCounting) res = kEmptyIcon;
    GameObject* icon = gameObject()->engine().Instantiate(res, gameObject());
    if (icon) {
        icon->localPosition(Vec3{});
        icon->localScale(Vec3{1, 1, 1});
    }
    m_goItem = icon;
    // Fills in the count at once, and completes the slot straight away if the mission is already
    // met.
    if (m_IsCounting) Refresh();
}

// Works out what is left: a need of 20 with 15 done shows x5. With 22 done the remainder is -2;
// the label is held at x0 and the slot completes. Completion sticks until id() is called again, so
// the trigger is set once per mission.
void LumoUIMissionSlot::Refresh() {
    if (m_IsComplete) return;
    const int need = LumoCSVManager::Inst().mission().GetData(m_nID).nAmount();
    m_nAmount = need - LumoMissionManager::Inst().GetAmount(m_nID);
    if (uiLabelCount) uiLabelCount->text(FormatText("[b]x{0}[/b]", std::max(0, m_nAmount)));
    if (m_nAmount > 0) return;
    if (animator) animator->SetTrigger("MissionComplete");
    m_IsComplete = true;
    if (uiLabelCount) uiLabelCount->gameObject()->SetActive(false);
}

void LumoUIMissionSlot::Update() {
    if (!m_IsCounting || m_IsComplete) return;
    const int need = LumoCSVManager::Inst().mission().GetData(m_nID).nAmount();
    // Compares with the remainder last shown, so the label is rewritten only when the amount has
    // changed.
    if (need - LumoMissionManager::Inst().GetAmount(m_nID) != m_nAmount) Refresh();
}

// Inactive slots are asked for as well, because Load hides them on a map without missions and has
// to find them again for the next map.
std::vector<LumoUIMissionSlot*> LumoUIMission::uiSlot() const {
    return gameObject()->GetComponentsInChildren<LumoUIMissionSlot>(true);
}

void LumoUIMission::Load() {
    const int mapID = LumoStageManager::IsValid() ? LumoStageManager::Inst().mapID() : 0;
    // Recorded even when nothing is filled; otherwise Update would load again every frame.
    m_nLoadedMapID = mapID;
    const std::vector<LumoUIMissionSlot*> slots = uiSlot();
    size_t next = 0;
    if (mapID != 0) {
        LumoMissionManager& missions = LumoMissionManager::Inst();
        // The manager is moved to this map before its mission list is read.
        missions.mapID(mapID);
        for (int id : missions.listPrgress()) {
            // Missions beyond the number of slots are left out.
            if (next >= slots.size()) break;
            LumoCSVQuest::S_Data& r = LumoCSVManager::Inst().mission().GetData(id);
            const LumoMissionManager::E_MARK mark = LumoMissionManager::GetMark(r.eType, r.nTargetID);
            // Skipped without using up a slot, so the filled slots stay next to each other.
            if (mark == LumoMissionManager::E_MARK::Total) continue;
            slots[next]->mark(mark);
            slots[next]->id(id);
            ++next;
        }
    }
    // The rest stay empty; a map without missions hides the slots.
    for (size_t i = next; i < slots.size(); ++i) {
        slots[i]->mark(LumoMissionManager::E_MARK::Total);
        slots[i]->id(-1);
    }
    // All slots show or none: with three slots and two missions the third shows the empty icon,
    // and with no missions all three hide.
    for (LumoUIMissionSlot* slot : slots) slot->gameObject()->SetActive(next > 0);
}

void LumoUIMission::Update() {
    const int mapID = LumoStageManager::IsValid() ? LumoStageManager::Inst().mapID() : 0;
    if (mapID != m_nLoadedMapID) Load();
}

// ---- links ---------------------------------------------------------------------------------

void LumoUIQuestLinks::Awake() {
    // The handlers capture nothing and go through the managers or static functions, so none of
    // them holds on to this component.
    auto& stage = LumoStageManager::links;
    stage.UpdateQuest = [](LumoCSVQuest::E_TYPE kind, int amount, int target) {
        LumoQuestManager::Inst().Update(kind, amount, target);
    };
    stage.UpdateMission = [](LumoCSVQuest::E_TYPE kind, int amount, int target) {
        LumoMissionManager::Inst().Update(kind, amount, target);
    };
    stage.QuestPopupsQueued = [] { return LumoUIQuestList::IsShowing(); };
    stage.QuestListRenewal = [] { LumoUIQuestList::QuestListRenewal(); };
    stage.ClearQuestProgress = [] { LumoQuestManager::Inst().ClearStageProgress(); };
}

// Has to clear each handler Awake sets. The banner list is static and outlives the scene, so it is
// emptied here too.
void LumoUIQuestLinks::OnDestroy() {
    auto& stage = LumoStageManager::links;
    stage.UpdateQuest = nullptr;
    stage.UpdateMission = nullptr;
    stage.QuestPopupsQueued = nullptr;
    stage.QuestListRenewal = nullptr;
    stage.ClearQuestProgress = nullptr;
    LumoUIQuestList::m_QuestObject.clear();
}

void RegisterQuestScreens(ComponentRegistry& r) {
    // Every profile saver reads and writes the quest lists.
    LumoQuestManager::AttachToEveryProfile();
    // The names given as strings are separate from the C++ members: renaming a member doesn't
    // rename its entry.
    r.Register<LumoUIQuestItem>("LumoUIQuestItem")
        .Field("goProgress", &LumoUIQuestItem::goProgress)
        .Field("goComplete", &LumoUIQuestItem::goComplete)
        .Field("goReward", &LumoUIQuestItem::goReward)
        .Field("uiLabelSubject", &LumoUIQuestItem::uiLabelSubject)
        .Field("uiProgressRate", &LumoUIQuestItem::uiProgressRate)
        .Field("uiLabelProgressGold", &LumoUIQuestItem::uiLabelProgressGold)
        .Field("uiLabelCompleteGold", &LumoUIQuestItem::uiLabelCompleteGold)
        .Field("uiLabelTitle", &LumoUIQuestItem::uiLabelTitle)
        .Field("uiLabelMsg", &LumoUIQuestItem::uiLabelMsg)
        .Field("uiProgressBar", &LumoUIQuestItem::uiProgressBar)
        .Hook("OnClickReward", &LumoUIQuestItem::OnClickReward)
        .Hook("ButtonSoundPlay", &LumoUIQuestItem::ButtonSoundPlay);
    // Both close names lead to OnClickClose, so onClosed runs whichever one is used.
    RegisterPopup<LumoUIQuest>(r, "LumoUIQuest")
        .Field("uiGridList", &LumoUIQuest::uiGridList)
        .Field("uiGridComplete", &LumoUIQuest::uiGridComplete)
        .Field("goPending", &LumoUIQuest::goPending)
        .Field("goComplete", &LumoUIQuest::goComplete)
        .Hook("OnClickList", &LumoUIQuest::OnClickList)
        .Hook("OnDefaultShow", &LumoUIQuest::OnDefaultShow)
        .Hook("OnClickComplete", &LumoUIQuest::OnClickComplete)
        .Hook("OnClickClose", &LumoUIQuest::OnClickClose)
        .Hook("OnClose", &LumoUIQuest::OnClickClose);
    RegisterPopup<LumoUIPopupNewQuest>(r, "LumoUIPopupNewQuest")
        .Hook("OnClickQuest", &LumoUIPopupNewQuest::OnClickQuest)
        .Hook("OnClickClose", &LumoUIPopupNewQuest::OnClickClose);
    r.Register<LumoUIInGameQuest>("LumoUIInGameQuest")
        .Field("uiProgressBar", &LumoUIInGameQuest::uiProgressBar)
        .Field("uiLabel", &LumoUIInGameQuest::uiLabel);
    r.Register<LumoUIMissionSlot>("LumoUIMissionSlot")
        .Field("uiLabelCount", &LumoUIMissionSlot::uiLabelCount)
        .Field("animator", &LumoUIMissionSlot::animator);
    // Needs no fields, since it finds its slots among its children.
    r.Register<LumoUIMission>("LumoUIMission");
    r.Register<LumoUIQuestLinks>("LumoUIQuestLinks");
}

}  // namespace lumo
