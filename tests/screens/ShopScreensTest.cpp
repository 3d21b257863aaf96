/*
 * Drives the heart shop, the booster popup and the popups for missing gold or hearts on a stage
 * scene, mostly by calling the hooks behind their buttons. A test typically sets gold and hearts,
 * creates a popup, steps the runner, and then reads the popup, the stack of open popups and the
 * stored values. The order of the stack is part of what is checked: a popup opened over another
 * stands after it, and the back key closes the last one first. Hearts count as full at three,
 * which closes the heart popups by themselves, so tests that need one open start below that.
 */
#include "screens/LumoUIShop.h"

#include <gtest/gtest.h>

#include <functional>

#include "data/LumoCSVManager.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "tests/screens/StageSceneSupport.h"

namespace lumo {
namespace {

using I = LumoCSVItem::E_ITEM;

class ShopScreensTest : public test::StageSceneTest {
protected:
    LumoUIHeartShop* OpenShop() {
        LumoUIHeartShop::Create(nullptr);
        runner.Step();
        return LumoUIHeartShop::Inst();
    }
    // The pack's name travels as the hook's text. The assertions return only from this helper, so
    // the caller goes on to its own checks after a failure here.
    void BuyPack(const char* pack) {
        ASSERT_TRUE(LumoUIHeartShop::Inst());
        ASSERT_TRUE(LumoUIHeartShop::Inst()->gameObject()->SendHook("OnClickGoldHeart", HookArg{.text = pack}));
        runner.Step();
    }
};

TEST_F(ShopScreensTest, HeartPacksCostTheirGoldOrSayThereIsTooLittle) {
    struct Case {
        int gold, hearts;
        const char* pack;
        int goldAfter, heartsAfter;
        Names open;
    };
    // The number after the dash picks the pack and the word before it does not matter: "Pack-1"
    // gives 1 heart for 4 gold, "Heart-4" gives 4 for 12 and "Heart-9" gives 9 for 20. The first
    // two rows sit on either side of a price: 11 gold buys nothing, 12 buys and leaves 0.
    const Case cases[] = {
        {11, 0, "Heart-4", 11, 0, {"LumoUIHeartShop", "LumoUIPopupNotEnoughGold"}},
        {12, 0, "Heart-4", 0, 4, {"LumoUIHeartAdded"}},
        {4, 1, "Pack-1", 0, 2, {"LumoUIHeartAdded"}},
        {20, 2, "Heart-9", 0, 11, {"LumoUIHeartAdded"}},  // above three: the shop would close by itself anyway
        {50, 0, "Heart-7", 50, 0, {"LumoUIHeartShop"}},    // no such pack and none chosen before
        {50, 0, "Heart", 50, 0, {"LumoUIHeartShop"}},
    };
    for (const Case& c : cases) {
        user().gold(c.gold);
        // Saved here because the stored gold is compared in every row, also in those where nothing
        // is bought and the shop has no reason to write it.
        LumoPlayerPrefs::Inst().SaveGold();
        user().heartLoad(c.hearts);
        ASSERT_NE(OpenShop(), nullptr);
        BuyPack(c.pack);
        EXPECT_EQ(user().gold(), c.goldAfter) << c.pack << " with " << c.gold;
        EXPECT_EQ(user().heart(), c.heartsAfter) << c.pack << " with " << c.gold;
        EXPECT_EQ(Stored("gold"), std::to_string(c.goldAfter)) << c.pack << " with " << c.gold;
        EXPECT_EQ(Stack(), c.open) << c.pack << " with " << c.gold;
        // Closes whatever the row left open, one popup per press, so the next row starts from an
        // empty stack.
        while (!Stack().empty()) {
            runner.Key(Key::Escape);
            runner.Step(2);
        }
    }
}

TEST_F(ShopScreensTest, TheHeartsAddedSayHowMany) {
    user().gold(20);
    user().heartLoad(0);
    OpenShop();
    BuyPack("Heart-9");
    LumoUIHeartAdded* added = LumoUIHeartAdded::Inst();
    ASSERT_NE(added, nullptr);
    ASSERT_TRUE(added->uiLabelAmount && added->uiDesc);
    EXPECT_EQ(added->uiLabelAmount->text(), "x9");
    EXPECT_EQ(added->uiDesc->text(), FormatText(Localization::Get("Heart added"), "9"));
    // Guards the comparison above: a translation without a place for the number would make both
    // sides equal and still not tell how many hearts came.
    EXPECT_NE(added->uiDesc->text().find('9'), std::string::npos);
    EXPECT_NE(std::find(cues.begin(), cues.end(), "GetHeart"), cues.end());
}

TEST_F(ShopScreensTest, TheShopClosesOnceTheHeartsAreFull) {
    // Three is already full, so the shop has to go without any purchase.
    user().heartLoad(3);
    OpenShop();
    runner.Step(2);
    EXPECT_TRUE(Stack().empty());
}

TEST_F(ShopScreensTest, TheChargeLineCountsDownFromEightMinutes) {
    user().heart(2);  // the refill clock starts now
    LumoUIHeartShop* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->uiLabelChargeTime, nullptr);
    EXPECT_EQ(shop->uiLabelChargeTime->text(), "[b]08:00[/b]");
    // Eight minutes are 480 s. Just over one second later 479 s are left, shown as 07:59, and
    // sixty more leave 419 s, shown as 06:59. The extra 0.02 s keeps the reading off the edge
    // between two seconds.
    runner.RunSeconds(1.02);
    EXPECT_EQ(shop->uiLabelChargeTime->text(), "[b]07:59[/b]");
    runner.RunSeconds(60);
    EXPECT_EQ(shop->uiLabelChargeTime->text(), "[b]06:59[/b]");
}

TEST_F(ShopScreensTest, TheFreeHeartNeedsAVideoAndComesOnlyWhenOneWasWatched) {
    user().heartLoad(1);
    LumoUIHeartShop* shop = OpenShop();
    ASSERT_NE(shop->goFreeHeart, nullptr);
    EXPECT_FALSE(shop->goFreeHeart->activeSelf()) << "no video source";

    // Holds the callback the shop hands over, so the test decides when the video ends and how.
    std::function<void(bool, int)> pending;
    LumoUIPopup::links.IsRewardReady = [] { return true; };
    LumoUIPopup::links.ShowReward = [&](int amount, std::function<void(bool, int)> done) {
        EXPECT_EQ(amount, 1);
        pending = std::move(done);
    };
    // The shop was opened before a video was ready, so one step has to be enough for the open shop
    // to notice and show its button.
    runner.Step();
    EXPECT_TRUE(shop->goFreeHeart->activeSelf());
    Press(shop->gameObject(), "OnClickFreeHeart");
    ASSERT_TRUE(pending);
    pending(true, 1);  // the video failed
    runner.Step();
    // A failed video gives no heart and leaves the shop open, so the button can be pressed again
    // and hands over a new callback.
    EXPECT_EQ(user().heart(), 1);
    EXPECT_EQ(Stack(), Names{"LumoUIHeartShop"});
    Press(shop->gameObject(), "OnClickFreeHeart");
    // False means that the video was watched: 1 heart becomes 2, the count is stored and the shop
    // closes, although 2 is still below full.
    pending(false, 1);
    runner.Step();
    EXPECT_EQ(user().heart(), 2);
    EXPECT_EQ(Stored("heart"), "2");
    EXPECT_TRUE(Stack().empty()) << "the shop closes";
}

TEST_F(ShopScreensTest, TheBackKeyClosesTheNotEnoughGoldPopupBeforeTheShop) {
    user().gold(0);
    user().heartLoad(0);
    OpenShop();
    BuyPack("Heart-1");
    ASSERT_EQ(Stack(), (Names{"LumoUIHeartShop", "LumoUIPopupNotEnoughGold"}));
    runner.Key(Key::Escape);
    runner.Step(2);
    EXPECT_EQ(Stack(), Names{"LumoUIHeartShop"});
    runner.Key(Key::Escape);
    runner.Step(2);
    EXPECT_TRUE(Stack().empty());
}

TEST_F(ShopScreensTest, TheHeartPopupLeadsToTheShopAndGoesWhenTheHeartsAreFull) {
    user().heartLoad(0);
    LumoUIPopupNotEnoughHeart::Create(nullptr, false);
    runner.Step();
    LumoUIPopupNotEnoughHeart* popup = LumoUIPopupNotEnoughHeart::Inst();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->uiLabelChargeTime, nullptr);
    // Only the opening mark is compared, as the time after it depends on the refill clock.
    EXPECT_EQ(popup->uiLabelChargeTime->text().substr(0, 3), "[b]");
    Press(popup->gameObject(), "OnClickOK");
    // The heart popup gives way to the shop instead of staying beneath it.
    EXPECT_EQ(Stack(), Names{"LumoUIHeartShop"});

    // Opened again over the shop, so that both are there when the hearts fill up.
    LumoUIPopupNotEnoughHeart::Create(nullptr, false);
    runner.Step();
    user().heartLoad(3);
    runner.Step(2);
    EXPECT_TRUE(Stack().empty()) << "both close once the hearts are full";
}

TEST_F(ShopScreensTest, TheBoosterPopupShowsTheTablesTextsInThePlayersLanguage) {
    // Set before the popup is created, so its texts are expected in Korean from the start.
    Localization::SetLanguage("KO");
    LumoUIPopupBuyItem::Create(I::Hammer);
    runner.Step();
    LumoUIPopupBuyItem* buy = LumoUIPopupBuyItem::Inst();
    ASSERT_NE(buy, nullptr);
    ASSERT_TRUE(buy->uiLabelName && buy->uiLabelDesc && buy->uiLabelGotMsg && buy->uiLabelPrice && buy->goItemPos);
    LumoCSVItem::S_Data& row = LumoCSVManager::Inst().item().GetData(I::Hammer);
    EXPECT_EQ(buy->uiLabelName->text(), row.strNameKo);
    EXPECT_EQ(buy->uiLabelDesc->text(), row.strDescKo);
    EXPECT_EQ(buy->uiLabelGotMsg->text(), row.strGotMsgKo);
    EXPECT_EQ(buy->uiLabelPrice->text(), FormatText("[b]{0}[/b]", row.nPrice()));
    EXPECT_NE(buy->goItemPos->FindDeep("Big Item-1"), nullptr);

    // A second booster while it is open: still the hammer.
    LumoUIPopupBuyItem::Create(I::Sword);
    runner.Step();
    // The same object must still be there: a second call neither replaces the open popup nor
    // changes its booster.
    EXPECT_EQ(LumoUIPopupBuyItem::Inst(), buy);
    EXPECT_EQ(buy->m_eItem, I::Hammer);
    EXPECT_EQ(Stack(), Names{"LumoUIPopupBuyItem"});
    // The language belongs to the whole process, so it is put back for later tests.
    Localization::SetLanguage("EN");
}

TEST_F(ShopScreensTest, BuyingABoosterTakesItsPriceOrSaysThereIsTooLittleGold) {
    const int price = LumoCSVManager::Inst().item().GetData(I::Sword).nPrice();
    // Exactly the price: the purchase must go through and leave 0.
    user().gold(price);
    LumoUIPopupBuyItem::Create(I::Sword);
    runner.Step();
    Press(LumoUIPopupBuyItem::Inst()->gameObject(), "OnClickBuy");
    Press(LumoUIPopupBuyItem::Inst()->gameObject(), "OnClickBuy");  // a second tap buys nothing more
    EXPECT_EQ(user().gold(), 0);
    EXPECT_EQ(user().GetItemAmount(static_cast<int>(I::Sword)), 1);
    EXPECT_EQ(Stored("item_4"), "1");
    EXPECT_EQ(Stored("gold"), "0");
    // The second tap came with no gold left, yet the popup for too little gold must not appear,
    // since this booster is already bought.
    EXPECT_EQ(Stack(), Names{"LumoUIPopupBuyItem"}) << "it stays open to say so";
    EXPECT_NE(std::find(cues.begin(), cues.end(), "Get Booter"), cues.end());
    Press(LumoUIPopupBuyItem::Inst()->gameObject(), "OnClickOK");
    EXPECT_TRUE(Stack().empty());

    LumoUIPopupBuyItem::Create(I::Sword);
    runner.Step();
    Press(LumoUIPopupBuyItem::Inst()->gameObject(), "OnClickBuy");
    // Here the booster popup makes way for the message, unlike the heart shop, which stays open
    // beneath it.
    EXPECT_EQ(Stack(), Names{"LumoUIPopupNotEnoughGold"});
    EXPECT_EQ(user().GetItemAmount(static_cast<int>(I::Sword)), 1);
}

TEST_F(ShopScreensTest, TheNotEnoughGoldPopupHidesWhatItCoversUntilItCloses) {
    // Both ways out have to bring the covered object back, or the stage would be left without its
    // pause panel.
    for (const char* close : {"OnClickOK", "OnClose"}) {
        GameObject* covered = runner.Find("UI Root Pop/Panel (UI)/Pause");
        ASSERT_NE(covered, nullptr);
        LumoUIPopupNotEnoughGold::Create(covered);
        runner.Step();
        EXPECT_FALSE(covered->activeSelf());
        Press(LumoUIPopupNotEnoughGold::Inst()->gameObject(), close);
        runner.Step();
        EXPECT_TRUE(covered->activeSelf()) << close;
    }
}

}  // namespace
}  // namespace lumo
