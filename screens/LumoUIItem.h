#pragma once
// The in-stage item bar: the stage's two boosters under the board, each with
// the count the player owns. A tap on an owned booster chooses it while the
// stage waits for a tap (one is taken from the profile); a tap on one the
// player has none of opens the buy popup. The world map's stage-start popup
// shows the same widget, where a tap chooses nothing.
#include <string>
#include <vector>

#include "data/LumoCSVItem.h"
#include "platform/SceneObject.h"

namespace lumo {

class Label;
class LumoUIItem;
class Sprite;

// One booster: its icon, the count the player owns, and its looks: active
// (owned), or greyed with a "+" instead of the count (none), with a ring
// while the stage is in its state.
class LumoUIWorldMapStartItem : public Component {
public:
    using E_ITEM = LumoCSVItem::E_ITEM;

    E_ITEM id() const { return m_eItem; }
    // Fills the slot with a booster kind and shows its count; None hides it.
    void id(E_ITEM item);
    // Shows the profile's count now.
    void Refresh();
    // The chosen ring is showing.
    bool chosenShown() const { return m_IsChosen; }

    // The art of a kind's icon, in colour when owned, greyed when not; ""
    // for None.
    static std::string IconImage(E_ITEM item, bool owned);
    // The count as the badge shows it.
    static std::string AmountText(int amount);

    void Awake() override;
    void Update() override;

    E_ITEM m_eItem = E_ITEM::None;
    Sprite* m_uiIcon = nullptr;
    int m_nAmount = -1;  // the count shown; -1 until first shown
    bool isWorldMap = false;
    GameObject* m_goActive = nullptr;    // the look with one or more
    GameObject* m_goInactive = nullptr;  // the look with none
    GameObject* m_goCount = nullptr;     // the count's badge
    Label* m_uiAmount = nullptr;
    GameObject* m_goAdd = nullptr;  // the "+" badge
    GameObject* m_goChosen = nullptr;
    LumoUIItem* m_uiItem = nullptr;  // the button that takes the taps

private:
    void ShowAmount(int amount);
    void ShowChosen(bool chosen);
    bool m_IsChosen = false;
};

// The button of a booster widget: takes its taps.
class LumoUIItem : public Component {
public:
    // Bound to the button's tap.
    void OnClickItem();

    LumoCSVItem::E_ITEM type = LumoCSVItem::E_ITEM::None;
    LumoUIWorldMapStartItem* m_uiParent = nullptr;
};

// The bar: when it starts (and when the stage played changes), its widgets
// show the stage-item row of the stage's map, the first booster and the second.
class LumoUIItemSlot : public Component {
public:
    void Start() override;
    void Update() override;

    std::vector<LumoUIWorldMapStartItem*> uiItems;

private:
    void Follow();
    int m_nMapID = -1;  // the map id whose row is shown
};

}  // namespace lumo
