/*
 * Sells hearts and boosters for gold, adds hearts for a watched video, and runs the popups around
 * those purchases. A popup is built through CreateWith, gets its arguments in SetUp, and then
 * answers the button hooks named in RegisterShopScreens. The two buying hooks hand price and goods
 * to LumoBuyWithGold and branch on its result: too little gold opens the gold popup, a failed save
 * leaves the screen as it is, and success is confirmed to the player. The heart shop and the
 * not-enough-heart popup share one countdown, driven by the heart count and charge time in
 * LumoUserManager, which closes them once the hearts are full.
 */
#include "screens/LumoUIShop.h"

#include <algorithm>
#include <array>

#include "data/LumoCSVManager.h"
#include "data/LumoCSVQuest.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Localization.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "profile/LumoPlayerPrefs.h"
#include "profile/LumoPurchase.h"
#include "profile/LumoUserManager.h"
#include "quests/LumoQuestManager.h"
#include "stage/LumoConfig.h"

namespace lumo {

namespace {

using C = LumoConfig;

// One row per gold button: the key is compared with the button's argument, the buyer receives
// amount plus bonus hearts, and gold is the price of the whole pack.
struct HeartPack {
    const char* key;
    int amount, bonus, gold;
};
// The keys are "1", "4" and "9", while the constants are numbered 1, 3 and 5. A key must match the
// text the button sends, so it cannot be derived from the constant's name.
constexpr std::array<HeartPack, 3> kPacks = {{
    {"1", C::BUY_HEART1_AMOUNT, C::BUY_HEART1_BONUS, C::BUY_HEART1_GOLD_QTY},
    {"4", C::BUY_HEART3_AMOUNT, C::BUY_HEART3_BONUS, C::BUY_HEART3_GOLD_QTY},
    {"9", C::BUY_HEART5_AMOUNT, C::BUY_HEART5_BONUS, C::BUY_HEART5_GOLD_QTY},
}};

// The world map's status bar: its heart box and bottom bar, and the
// gold-star box, which the heart shop covers.
constexpr std::array<const char*, 3> kShopCovers = {
    "UI Root Pop/Panel (HUD)/Top/Hud (Heart)",
    "UI Root Pop/Panel (HUD)/Bottom",
    "UI Root Pop/Panel (HUD)/Top/Hud (GoldStar)",
};

void SetText(Label* label, std::string text) {
    if (label) label->text(std::move(text));
}

// The heart popups close themselves once the hearts are full, whatever
// opened them; until then they count down to the next heart. False when it
// closed.
bool CountDownOrClose(LumoUIPopup& popup, Label* label) {
    // Tested first, so a popup already on its way out is not closed again on later updates while
    // the hearts stay full.
    if (popup.isClosing()) return false;
    if (LumoUserManager::Inst().heart() >= C::MAX_HEART) {
        popup.Close();
        return false;
    }
    SetText(label, HeartChargeText());
    return true;
}

}  // namespace

std::string HeartChargeText() {
    const long long since = LumoUserManager::Inst().tsCharge().count();
    // The clamp keeps the clock between zero and one full charge: an overdue heart reads 00:00,
    // and a negative elapsed time reads as a full wait. With 125 seconds left, 125 / 60 and 125 %
    // 60 give 02:05. Minutes are not carried into hours.
    const long long secs = std::clamp<long long>(C::TIME_HEART_CHARGE - since, 0, C::TIME_HEART_CHARGE);
    return FormatText("[b]{0:D2}:{1:D2}[/b]", secs / 60, secs % 60);
}

// ---- the heart shop ------------------------------------------------------------

GameObject* LumoUIHeartShop::Create(GameObject* goHide) {
    GameObject* go = CreateWith(goHide);
    if (!go || !Engine::HasCurrent()) return go;
    // Only entries 0 and 1, the heart box and the bottom bar, are hidden here, so the order of
    // kShopCovers matters. The gold-star box at index 2 is put on the list by OnEnable alone.
    if (auto* shop = go->GetComponent<LumoUIHeartShop>())
        for (const char* path : {kShopCovers[0], kShopCovers[1]}) shop->Hide(Engine::Current().Find(path));
    return go;
}

void LumoUIHeartShop::SetUp(GameObject* goHide) {
    // Kept, not hidden: the object that opened the shop shows again when it closes.
    if (goHide) m_listHide.emplace_back(goHide);
}

void LumoUIHeartShop::OnEnable() {
    // A cover that the current scene does not have is skipped, so the shop can also open where
    // there is no world map bar.
    if (Engine::HasCurrent())
        for (const char* path : kShopCovers)
            if (GameObject* cover = Engine::Current().Find(path)) m_listHide.emplace_back(cover);
    // Runs last, so the covers are already on the list when the base activates the popup.
    LumoUIPopup::OnEnable();
}

void LumoUIHeartShop::Start() {
    SetText(uiLabelBuyHeart1, FormatText("[b]{0}[/b]", C::BUY_HEART1_AMOUNT));
    SetText(uiLabelBuyHeart3, FormatText("[b]{0}+{1}[/b]", C::BUY_HEART3_AMOUNT, C::BUY_HEART3_BONUS));
    SetText(uiLabelBuyHeart5, FormatText("[b]{0}+{1}[/b]", C::BUY_HEART5_AMOUNT, C::BUY_HEART5_BONUS));
    // The lookup key itself holds the {0} placeholder. The translated pattern is fetched once and
    // filled in separately for the two packs that have a bonus.
    const std::string bonus = Localization::Get("BONUS {0}%");
    SetText(uiLabelHeart3BounusGold, FormatText(bonus, C::BUY_HEART3_BONUSPercent));
    SetText(uiLabelHeart5BounusGold, FormatText(bonus, C::BUY_HEART5_BONUSPercent));
    SetText(uiLabelHeart1GoldQty, FormatText("x{0}", C::BUY_HEART1_GOLD_QTY));
    SetText(uiLabelHeart3GoldQty, FormatText("x{0}", C::BUY_HEART3_GOLD_QTY));
    SetText(uiLabelHeart5GoldQty, FormatText("x{0}", C::BUY_HEART5_GOLD_QTY));
    // Sets the countdown and the free-heart button right away instead of showing the template's
    // contents until the next update. It may also close the shop at once when the hearts are full.
    Update();
}

void LumoUIHeartShop::Update() {
    if (!CountDownOrClose(*this, uiLabelChargeTime)) return;
    // Asked on every update because a video can become ready while the shop is open. With no
    // IsRewardReady link installed the button stays hidden.
    if (goFreeHeart) goFreeHeart->SetActive(links.IsRewardReady && links.IsRewardReady());
}

void LumoUIHeartShop::OnBack() {
    // While the not-enough-gold popup lies over the shop, the back key must not close the shop
    // underneath it.
    if (!LumoUIPopupNotEnoughGold::Inst()) Close();
}

// An argument such as "x-4" is cut after its first dash, and key "4" selects the second pack:
// BUY_HEART3_AMOUNT plus BUY_HEART3_BONUS hearts for BUY_HEART3_GOLD_QTY gold. Without a dash or
// with an unknown key the two counts keep their values, so an earlier choice still applies.
void LumoUIHeartShop::OnClickGoldHeart(const std::string& heartList) {
    if (isClosing()) return;
    const std::size_t dash = heartList.find('-');
    if (dash != std::string::npos) {
        const std::string key = heartList.substr(dash + 1);
        for (const HeartPack& pack : kPacks)
            if (key == pack.key) {
                heartCount = pack.amount + pack.bonus;
                goldCount = pack.gold;
            }
    }
    if (heartCount <= 0) return;  // no pack chosen yet
    // The shop stays open unless the purchase went through, so the player can pick another pack or
    // press again.
    switch (LumoBuyWithGold(goldCount, {.hearts = heartCount})) {
        case LumoPurchaseResult::NotEnoughGold: LumoUIPopupNotEnoughGold::Create(); return;
        case LumoPurchaseResult::NotSaved: return;
        case LumoPurchaseResult::Bought: break;
    }
    Close();
    LumoUIHeartAdded::Create(std::to_string(heartCount));
}

void LumoUIHeartShop::OnClickFreeHeart() {
    if (isClosing() || !links.ShowReward) return;
    // The answer can arrive after the shop is gone, hence the weak reference. The hearts are added
    // and saved whether or not the shop still exists; only the closing depends on it. An error or
    // a quantity of zero or less grants nothing.
    links.ShowReward(C::FREE_HEART_AMOUNT, [shop = WeakRef<LumoUIHeartShop>(this)](bool error, int nRewardQty) {
        if (error || nRewardQty <= 0) return;
        LumoUserManager& user = LumoUserManager::Inst();
        user.heart(user.heart() + nRewardQty);
        LumoPlayerPrefs::Inst().SaveHeart();
        if (LumoUIHeartShop* open = shop.get(); open && !open->isClosing()) open->Close();
    });
}

void LumoUIHeartShop::OnClickFacebookHeart() {
    Close();
    // No hearts are added here; the tap only counts towards the HeartGift quests.
    LumoQuestManager::Inst().Update(LumoCSVQuest::E_TYPE::HeartGift, 1, 0);
}

// ---- heart added -----------------------------------------------------------------

GameObject* LumoUIHeartAdded::Create(const std::string& nAmount) {
    GameObject* go = CreateWith(nAmount);
    // An open one shows the new amount too.
    if (auto* open = go ? go->GetComponent<LumoUIHeartAdded>() : nullptr) open->SetUp(nAmount);
    return go;
}

// Create calls this directly on the popup it gets back, so it has to stay repeatable: it only
// overwrites texts. An amount of "6" shows as "x6" and also fills the translated sentence.
void LumoUIHeartAdded::SetUp(const std::string& nAmount) {
    SetText(uiLabelAmount, "x" + nAmount);
    SetText(uiDesc, FormatText(Localization::Get("Heart added"), nAmount));
}

// ---- not enough -----------------------------------------------------------------

GameObject* LumoUIPopupNotEnoughGold::Create(GameObject* hidepop) { return CreateWith(hidepop); }

GameObject* LumoUIPopupNotEnoughGoldStar::Create(GameObject* hidepop) { return CreateWith(hidepop); }

GameObject* LumoUIPopupNotEnoughHeart::Create(GameObject* goStart, bool IsPopupStart) {
    return CreateWith(goStart, IsPopupStart);
}

void LumoUIPopupNotEnoughHeart::SetUp(GameObject* goStart, bool IsPopupStart) {
    // Held weakly, since the object that asked may be destroyed while this popup waits.
    m_goStart = goStart;
    m_IsPopupStart = IsPopupStart;
}

void LumoUIPopupNotEnoughHeart::Start() {
    // The same template serves both places, and the scene name decides which of its two parts is
    // visible.
    const bool inStage = gameObject()->engine().sceneName() == "SceneStage";
    if (inGame) inGame->SetActive(inStage);
    if (inWorldmap) inWorldmap->SetActive(!inStage);
    Update();
}

// The result can be ignored because nothing follows the countdown; the popup goes away by itself
// when the last heart has charged.
void LumoUIPopupNotEnoughHeart::Update() { CountDownOrClose(*this, uiLabelChargeTime); }

void LumoUIPopupNotEnoughHeart::OnClickOK() {
    if (isClosing()) return;
    Close();
    // If the asking object is gone this passes null, which the shop's SetUp skips, so there is
    // simply nothing to show again later.
    LumoUIHeartShop::Create(m_goStart.get());
}

// ---- buy a booster ---------------------------------------------------------------

GameObject* LumoUIPopupBuyItem::Create(LumoCSVItem::E_ITEM eItem) { return CreateWith(eItem); }

// For None the popup keeps its template texts and a price of 0, and OnClickBuy refuses to sell.
void LumoUIPopupBuyItem::SetUp(LumoCSVItem::E_ITEM eItem) {
    m_eItem = eItem;
    if (eItem == LumoCSVItem::E_ITEM::None) return;
    // The prefab is chosen by the enum's number, so value 3 loads "Big Item-3". Renumbering E_ITEM
    // would change the pictures.
    const std::string icon = "Prefabs_v2/Popup/Item/Big Item-" + std::to_string(static_cast<int>(eItem));
    // Without an anchor the icon hangs on the popup itself. Its position and scale are reset to
    // sit exactly on the parent, and a failed load still leaves price and texts to be filled in.
    if (GameObject* big = gameObject()->engine().Instantiate(icon, goItemPos ? goItemPos : gameObject())) {
        big->localPosition(Vec3{});
        big->localScale(Vec3{1, 1, 1});
    }
    LumoCSVItem::S_Data& row = LumoCSVManager::Inst().item().GetData(eItem);
    // Read once and kept, so the price charged later is the one on the label.
    m_nPrice = row.nPrice();
    SetText(uiLabelPrice, FormatText("[b]{0}[/b]", m_nPrice));
    const std::string& lang = Localization::language();
    // Any language other than these three falls back to English, so "FR" shows the strNameEn,
    // strDescEn and strGotMsgEn texts.
    const bool ko = lang == "KO", ja = lang == "JA", th = lang == "TH";
    SetText(uiLabelName, ko ? row.strNameKo : ja ? row.strNameJa : th ? row.strNameTh : row.strNameEn);
    SetText(uiLabelDesc, ko ? row.strDescKo : ja ? row.strDescJa : th ? row.strDescTh : row.strDescEn);
    SetText(uiLabelGotMsg, ko ? row.strGotMsgKo : ja ? row.strGotMsgJa : th ? row.strGotMsgTh : row.strGotMsgEn);
}

void LumoUIPopupBuyItem::OnClickBuy() {
    // One purchase per opening: the button goes with the "Purchased" look.
    if (isClosing() || m_IsBought || m_eItem == LumoCSVItem::E_ITEM::None) return;
    switch (LumoBuyWithGold(m_nPrice, {.item = m_eItem, .items = 1})) {
        case LumoPurchaseResult::NotEnoughGold:
            // Unlike the heart shop, this popup makes way for the gold popup instead of staying
            // beneath it.
            Close();
            LumoUIPopupNotEnoughGold::Create();
            return;
        case LumoPurchaseResult::NotSaved: return;
        case LumoPurchaseResult::Bought: break;
    }
    // Set only after a completed purchase, so a failed save leaves the button usable. The popup
    // stays open to show the purchased look until the player dismisses it.
    m_IsBought = true;
    if (animator) animator->SetTrigger("Purchased");
    PlayCue("Get Booter");
}

// The names are plain strings beside the member pointers, so renaming a member in C++ does not
// rename its entry. OnClickGoldHeart needs a lambda because it takes the hook's text argument,
// which the other hooks do without.
void RegisterShopScreens(ComponentRegistry& r) {
    RegisterPopup<LumoUIHeartShop>(r, "LumoUIHeartShop")
        .Field("uiLabelChargeTime", &LumoUIHeartShop::uiLabelChargeTime)
        .Field("uiLabelBuyHeart1", &LumoUIHeartShop::uiLabelBuyHeart1)
        .Field("uiLabelHeart1GoldQty", &LumoUIHeartShop::uiLabelHeart1GoldQty)
        .Field("uiLabelBuyHeart3", &LumoUIHeartShop::uiLabelBuyHeart3)
        .Field("uiLabelHeart3GoldQty", &LumoUIHeartShop::uiLabelHeart3GoldQty)
        .Field("uiLabelHeart3BounusGold", &LumoUIHeartShop::uiLabelHeart3BounusGold)
        .Field("uiLabelBuyHeart5", &LumoUIHeartShop::uiLabelBuyHeart5)
        .Field("uiLabelHeart5GoldQty", &LumoUIHeartShop::uiLabelHeart5GoldQty)
        .Field("uiLabelHeart5BounusGold", &LumoUIHeartShop::uiLabelHeart5BounusGold)
        .Field("goFreeHeart", &LumoUIHeartShop::goFreeHeart)
        .Hook("OnClickGoldHeart",
              [](LumoUIHeartShop& shop, const HookArg& arg) { shop.OnClickGoldHeart(arg.text); })
        .Hook("OnClickFreeHeart", &LumoUIHeartShop::OnClickFreeHeart)
        .Hook("OnClickFacebookHeart", &LumoUIHeartShop::OnClickFacebookHeart)
        .Hook("OnClickClose", &LumoUIHeartShop::OnClickClose);
    RegisterPopup<LumoUIHeartAdded>(r, "LumoUIHeartAdded")
        .Field("uiLabelAmount", &LumoUIHeartAdded::uiLabelAmount)
        .Field("uiDesc", &LumoUIHeartAdded::uiDesc)
        .Hook("OnClickOK", &LumoUIHeartAdded::OnClickOK);
    RegisterPopup<LumoUIPopupNotEnoughGold>(r, "LumoUIPopupNotEnoughGold")
        .Hook("OnClickOK", &LumoUIPopupNotEnoughGold::OnClickOK)
        .Hook("OnClose", &LumoUIPopupNotEnoughGold::OnClose);
    RegisterPopup<LumoUIPopupNotEnoughGoldStar>(r, "LumoUIPopupNotEnoughGoldStar")
        .Hook("OnClickOK", &LumoUIPopupNotEnoughGoldStar::OnClickOK)
        .Hook("OnClose", &LumoUIPopupNotEnoughGoldStar::OnClose);
    // Only OnClickOK leads on to the heart shop; OnClose and OnExit both just close.
    RegisterPopup<LumoUIPopupNotEnoughHeart>(r, "LumoUIPopupNotEnoughHeart")
        .Field("uiLabelChargeTime", &LumoUIPopupNotEnoughHeart::uiLabelChargeTime)
        .Field("inGame", &LumoUIPopupNotEnoughHeart::inGame)
        .Field("inWorldmap", &LumoUIPopupNotEnoughHeart::inWorldmap)
        .Hook("OnClickOK", &LumoUIPopupNotEnoughHeart::OnClickOK)
        .Hook("OnClose", &LumoUIPopupNotEnoughHeart::OnClose)
        .Hook("OnExit", &LumoUIPopupNotEnoughHeart::OnExit);
    // The booster and its price are not registered as fields; they come from SetUp at run time.
    RegisterPopup<LumoUIPopupBuyItem>(r, "LumoUIPopupBuyItem")
        .Field("animator", &LumoUIPopupBuyItem::animator)
        .Field("goItemPos", &LumoUIPopupBuyItem::goItemPos)
        .Field("uiLabelPrice", &LumoUIPopupBuyItem::uiLabelPrice)
        .Field("uiLabelName", &LumoUIPopupBuyItem::uiLabelName)
        .Field("uiLabelDesc", &LumoUIPopupBuyItem::uiLabelDesc)
        .Field("uiLabelGotMsg", &LumoUIPopupBuyItem::uiLabelGotMsg)
        .Hook("OnClickBuy", &LumoUIPopupBuyItem::OnClickBuy)
        .Hook("OnClickOK", &LumoUIPopupBuyItem::OnClickOK)
        .Hook("OnClickClose", &LumoUIPopupBuyItem::OnClickClose);
}

}  // namespace lumo
