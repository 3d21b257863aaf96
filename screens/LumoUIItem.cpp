/*
 * Keeps booster widgets in step with the profile and the stage, and turns taps into a use or a
 * purchase. The slot bar polls the stage's map id and hands its widgets their kinds; a widget
 * passes its kind on to its button and polls its count and chosen state. A tap asks the stage
 * first and takes from the profile only if the stage agrees. The profile holds the real count; a
 * widget's own number is just what it last drew.
 */
#include "screens/LumoUIItem.h"

#include "data/LumoCSVManager.h"
#include "data/LumoMapID.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "profile/LumoPlayerPrefs.h"
#include "profile/LumoUserManager.h"
#include "stage/LumoStageManager.h"

namespace lumo {

using E_ITEM = LumoCSVItem::E_ITEM;

namespace {

void Show(GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

// The stage, when one exists: the bar never makes one (the world map has none).
LumoStageManager* Stage() { return LumoStageManager::IsValid() ? &LumoStageManager::Inst() : nullptr; }

}  // namespace

// ----------------------------------------------------------------- widget

std::string LumoUIWorldMapStartItem::IconImage(E_ITEM item, bool owned) {
    const char* name = nullptr;
    switch (item) {
        case E_ITEM::Hammer: name = "Hammer"; break;
        case E_ITEM::Summon: name = "Summon"; break;
        case E_ITEM::Sleep: name = "Sleep"; break;
        case E_ITEM::Sword: name = "Sword"; break;
        // The empty name also serves id() as the test for a kind it cannot show.
        default: return "";
    }
    return std::string("ItemBar/Booster-") + name + (owned ? "" : "-Off");
}

std::string LumoUIWorldMapStartItem::AmountText(int amount) {
    // The badge holds two digits.
    return amount > 99 ? std::string("[b]99+[/b]") : FormatText("[b]{0}[/b]", amount);
}

void LumoUIWorldMapStartItem::Awake() {
    // A template may leave the button or its parent unset; both links are in place before id(),
    // which passes the kind to the button.
    if (!m_uiItem) m_uiItem = gameObject()->GetComponentInChildren<LumoUIItem>(true);
    if (m_uiItem && !m_uiItem->m_uiParent) m_uiItem->m_uiParent = this;
    if (m_eItem != E_ITEM::None) id(m_eItem);
}

void LumoUIWorldMapStartItem::id(E_ITEM item) {
    // A table row may name a kind the game does not have: the slot stays empty.
    if (IconImage(item, true).empty()) item = E_ITEM::None;
    m_eItem = item;
    // Set before the early return, so an emptied slot's button ignores taps as well.
    if (m_uiItem) m_uiItem->type = item;
    const bool shown = item != E_ITEM::None;
    Show(gameObject(), shown);
    if (!shown) return;
    // Forces a redraw. Going from two hammers to two swords leaves the count the same, and Refresh
    // would otherwise keep the hammer's icon.
    m_nAmount = -1;
    Refresh();
    ShowChosen(false);
}

void LumoUIWorldMapStartItem::Refresh() {
    if (m_eItem == E_ITEM::None) return;
    const int amount = LumoUserManager::Inst().GetItemAmount(static_cast<int>(m_eItem));
    if (amount != m_nAmount) ShowAmount(amount);
}

void LumoUIWorldMapStartItem::ShowAmount(int amount) {
    m_nAmount = amount;
    const bool owned = amount >= 1;
    if (m_uiIcon) m_uiIcon->image(IconImage(m_eItem, owned));
    Show(m_goActive, owned);
    Show(m_goInactive, !owned);
    Show(m_goCount, owned);
    Show(m_goAdd, !owned);
    if (m_uiAmount) m_uiAmount->text(owned ? AmountText(amount) : "");
}

void LumoUIWorldMapStartItem::ShowChosen(bool chosen) {
    m_IsChosen = chosen;
    Show(m_goChosen, chosen);
}

void LumoUIWorldMapStartItem::Update() {
    if (m_eItem == E_ITEM::None) return;
    Refresh();
    // A world map widget does not look at the stage, so its ring stays off.
    const LumoStageManager* stage = isWorldMap ? nullptr : Stage();
    const bool chosen = stage && stage->chosenBooster() == m_eItem;
    if (chosen != m_IsChosen) ShowChosen(chosen);
}

// ----------------------------------------------------------------- button

void LumoUIItem::OnClickItem() {
    // The world map's popup only shows what the player has.
    if (type == E_ITEM::None || (m_uiParent && m_uiParent->isWorldMap)) return;
    LumoStageManager* stage = Stage();
    if (!stage) return;
    LumoUserManager& user = LumoUserManager::Inst();
    const int kind = static_cast<int>(type);
    if (user.GetItemAmount(kind) >= 1) {
        // The stage's rules show the cancel guide (and report the quests once it is aimed).
        if (!stage->ChooseBooster(type)) return;
        // Reached only once the stage has accepted the booster; a refusal leaves the count as it
        // was. The save is given just the kind, so the change has to come first.
        user.UpdateItem(kind, -1, true);
        LumoPlayerPrefs::Inst().SaveItem(kind);
        if (m_uiParent) m_uiParent->Refresh();
        return;
    }
    // With none left, a tap offers a purchase only while the stage is idle, unfinished, waiting
    // for the player and has no booster chosen.
    const bool waiting = stage->state() == LumoStageManager::E_STATE::Idle && stage->chosenBooster() == E_ITEM::None &&
                         !stage->isFinished() && stage->WaitsForPlayer();
    if (waiting) Call(LumoStageManager::links.ShowItemBuyPopup, type);
}

// -------------------------------------------------------------------- bar

void LumoUIItemSlot::Start() { Follow(); }

void LumoUIItemSlot::Update() { Follow(); }

void LumoUIItemSlot::Follow() {
    const LumoStageManager* stage = Stage();
    // A stage without boards has no map to show yet; Update tries again.
    if (!stage || stage->model().boards().empty()) return;
    const int mapID = GetMapID(stage->stageID(), stage->isReward());
    if (mapID == m_nMapID) return;
    m_nMapID = mapID;
    const LumoCSVStageItem::S_Data& row = LumoCSVManager::Inst().stageItem().GetData(mapID);
    const E_ITEM offered[] = {row.eItemFirst, row.eItemSecond};
    // A row offers two kinds, so a third widget and later ones get None and hide.
    for (size_t i = 0; i < uiItems.size(); ++i)
        if (uiItems[i]) uiItems[i]->id(i < 2 ? offered[i] : E_ITEM::None);
}

}  // namespace lumo
