#pragma once
// Hearts and gold purchases: the heart shop (three packs for gold and a free
// heart for a rewarded video), the heart-added confirmation, the three
// not-enough popups and the booster purchase popup. Every purchase goes
// through LumoBuyWithGold (profile/LumoPurchase.h): the price checked, the
// gold taken and the goods added, both saved together or neither.
#include <string>

#include "data/LumoCSVItem.h"
#include "screens/LumoUIBase.h"

namespace lumo {

class Animator;
class Label;

// "[b]07:59[/b]": the time left until the next heart.
std::string HeartChargeText();

class LumoUIHeartShop : public LumoUIBase<LumoUIHeartShop> {
public:
    static constexpr const char* kTemplate = "Prefabs_v2/Popup/Add Heart/Heart Shop";
    static constexpr LumoUILayer kLayer = LumoUILayer::FullScreen;
    static constexpr const char* kOpenCue = "WorldScreenPop";
    static constexpr const char* kButtonCue = kButtonWood;

    // goHide is made active again when the shop closes (it is not hidden).
    static GameObject* Create(GameObject* goHide);
    void SetUp(GameObject* goHide);

    // Adds the world map's heart box, its bottom bar and the gold-star box
    // to the hide list, then the base's activation.
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnBack() override;

    // heartList's part after the first "-" chooses a pack ("1", "4", "9").
    void OnClickGoldHeart(const std::string& heartList);
    void OnClickFreeHeart();
    void OnClickFacebookHeart();
    void OnClickClose() { Close(); }

    Label* uiLabelChargeTime = nullptr;
    Label* uiLabelBuyHeart1 = nullptr;
    Label* uiLabelHeart1GoldQty = nullptr;
    Label* uiLabelBuyHeart3 = nullptr;
    Label* uiLabelHeart3GoldQty = nullptr;
    Label* uiLabelHeart3BounusGold = nullptr;
    Label* uiLabelBuyHeart5 = nullptr;
    Label* uiLabelHeart5GoldQty = nullptr;
    Label* uiLabelHeart5BounusGold = nullptr;
    GameObject* goFreeHeart = nullptr;  // hidden while no video is ready
    int heartCount = 0;
    int goldCount = 0;
};

class LumoUIHeartAdded : public LumoUIBase<LumoUIHeartAdded> {
public:
    static constexpr const char* kTemplate = "Prefabs_v2/Popup/Add Heart/HeartAdded";
    static constexpr const char* kOpenCue = "GetHeart";

    static GameObject* Create(const std::string& nAmount);
    void SetUp(const std::string& nAmount);
    void OnClickOK() { Close(); }

    Label* uiLabelAmount = nullptr;
    Label* uiDesc = nullptr;
};

class LumoUIPopupNotEnoughGold : public LumoUIBase<LumoUIPopupNotEnoughGold> {
public:
    static constexpr const char* kTemplate = "Prefabs_v2/Popup/Not Enough/Not Enough Gold";
    static constexpr const char* kOpenCue = "BasicPopout";

    static GameObject* Create(GameObject* hidepop = nullptr);
    void SetUp(GameObject* hidepop) { Hide(hidepop); }
    void OnClickOK() { Close(); }
    void OnClose() { Close(); }
};

class LumoUIPopupNotEnoughGoldStar : public LumoUIBase<LumoUIPopupNotEnoughGoldStar> {
public:
    static constexpr const char* kTemplate = "Prefabs_v2/Popup/Not Enough/Not Enough GoldStar";
    static constexpr const char* kOpenCue = "BasicPopout";

    static GameObject* Create(GameObject* hidepop = nullptr);
    void SetUp(GameObject* hidepop) { Hide(hidepop); }
    void OnClickOK() { Close(); }
    void OnClose() { Close(); }
};

class LumoUIPopupNotEnoughHeart : public LumoUIBase<LumoUIPopupNotEnoughHeart> {
public:
    static constexpr const char* kTemplate = "Prefabs_v2/Popup/Not Enough/Not Enough Heart";
    static constexpr const char* kOpenCue = "BasicPopout";

    static GameObject* Create(GameObject* goStart, bool IsPopupStart);
    void SetUp(GameObject* goStart, bool IsPopupStart);
    void Start() override;
    void Update() override;

    // Opens the heart shop for the object that asked.
    void OnClickOK();
    void OnClose() { Close(); }
    void OnExit() { Close(); }

    Label* uiLabelChargeTime = nullptr;
    GameObject* inGame = nullptr;
    GameObject* inWorldmap = nullptr;
    WeakRef<GameObject> m_goStart;
    bool m_IsPopupStart = false;
};

class LumoUIPopupBuyItem : public LumoUIBase<LumoUIPopupBuyItem> {
public:
    static constexpr const char* kTemplate = "Prefabs_v2/Popup/Item Purchase Confirm/Purchase (Item)";
    static constexpr const char* kOpenCue = "BasicPopout";

    // An open one shows again and keeps its booster.
    static GameObject* Create(LumoCSVItem::E_ITEM eItem);
    void SetUp(LumoCSVItem::E_ITEM eItem);

    void OnClickBuy();
    void OnClickOK() { Close(); }
    void OnClickClose() { Close(); }

    Animator* animator = nullptr;
    GameObject* goItemPos = nullptr;
    Label* uiLabelPrice = nullptr;
    Label* uiLabelName = nullptr;
    Label* uiLabelDesc = nullptr;
    Label* uiLabelGotMsg = nullptr;
    LumoCSVItem::E_ITEM m_eItem = LumoCSVItem::E_ITEM::None;
    int m_nPrice = 0;  // of m_eItem, from the item table

private:
    bool m_IsBought = false;
};

void RegisterShopScreens(ComponentRegistry& r);

}  // namespace lumo
