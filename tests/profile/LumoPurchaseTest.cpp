/*
 * Buys goods for gold through LumoBuyWithGold and checks three things: the result code, the
 * profile in memory and what the store kept. The fixture puts in a store whose saves can be
 * switched off before the profile is loaded, so the load and later flushes go through it. The
 * tests cover the price check, the single write of a purchase and the return to the old profile
 * when the save is refused.
 */
#include "profile/LumoPurchase.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/Platform.h"
#include "tests/profile/ProfileTestSupport.h"

namespace lumo {
namespace {

using E_ITEM = LumoCSVItem::E_ITEM;

// A store whose writes can be made to fail; `durable` is what a save made
// lasting.
class FlakyStore : public MemoryStoredSettings {
public:
    bool Save() override {
        if (failing) return false;
        // Copied only on a save that goes through, so after a refused one it still shows the last
        // saved state, whatever m_entries holds by then.
        durable = m_entries;
        return MemoryStoredSettings::Save();
    }
    bool failing = false;
    std::map<std::string, std::string> durable;
};

class PurchaseTest : public test::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        auto store = std::make_unique<FlakyStore>();
        // Ownership moves to Platform below; the raw pointer stays for switching failures on and
        // counting saves.
        m_store = store.get();
        Platform::SetSettings(std::move(store));
        StartIntro();
        Frame();
    }

    FlakyStore* m_store = nullptr;
};

TEST_F(PurchaseTest, ThePriceIsCheckedBeforeAnythingChanges) {
    struct Case {
        int gold, price;
        LumoPurchaseResult want;
        int goldAfter, heartsAfter;
    };
    // Gold equal to the price is enough (12 for 12 leaves 0) and a price of 0 works with no gold.
    // A price of -1 is refused although 5 covers it, so a purchase cannot add gold. Bought hearts
    // may pass the refill maximum: 3 + 4 = 7.
    const Case cases[] = {
        {11, 12, LumoPurchaseResult::NotEnoughGold, 11, 3},
        {12, 12, LumoPurchaseResult::Bought, 0, 7},
        {30, 4, LumoPurchaseResult::Bought, 26, 7},
        {0, 0, LumoPurchaseResult::Bought, 0, 7},
        {5, -1, LumoPurchaseResult::NotEnoughGold, 5, 3},
    };
    for (const Case& c : cases) {
        user().gold(c.gold);
        user().heartLoad(3);
        EXPECT_EQ(LumoBuyWithGold(c.price, {.hearts = 4}), c.want) << c.gold << " gold, price " << c.price;
        EXPECT_EQ(user().gold(), c.goldAfter) << c.gold << " gold, price " << c.price;
        EXPECT_EQ(user().heart(), c.heartsAfter) << c.gold << " gold, price " << c.price;
    }
}

TEST_F(PurchaseTest, TheGoldAndTheGoodsAreSavedInOneWrite) {
    user().gold(25);
    const int saves = m_store->saveCount();
    ASSERT_EQ(LumoBuyWithGold(20, {.item = E_ITEM::Sword, .items = 1}), LumoPurchaseResult::Bought);
    EXPECT_EQ(m_store->saveCount(), saves + 1) << "written at once, in one transaction";
    EXPECT_EQ(Stored("gold"), "5");
    EXPECT_EQ(Stored("item_4"), "1");
    EXPECT_EQ(user().GetItemAmount(static_cast<int>(E_ITEM::Sword)), 1);
}

TEST_F(PurchaseTest, APurchaseTheStoreRefusesKeepsNeitherTheGoldNorTheGoods) {
    user().gold(30);
    user().heartLoad(2);
    user().UpdateItem(static_cast<int>(E_ITEM::Hammer), 1, false);
    prefs().SaveGold();
    prefs().SaveHeart();
    prefs().SaveItem(static_cast<int>(E_ITEM::Hammer));
    Frame();
    // The frame has flushed the three saves, so this copy is the state a refused purchase must
    // leave behind.
    const auto before = m_store->durable;

    m_store->failing = true;
    EXPECT_EQ(LumoBuyWithGold(20, {.item = E_ITEM::Hammer, .items = 1}), LumoPurchaseResult::NotSaved);
    EXPECT_EQ(LumoBuyWithGold(12, {.hearts = 4}), LumoPurchaseResult::NotSaved);
    EXPECT_EQ(user().gold(), 30);
    EXPECT_EQ(user().heart(), 2);
    EXPECT_EQ(user().GetItemAmount(static_cast<int>(E_ITEM::Hammer)), 1);

    // Once the store takes writes again, what it keeps is the profile before.
    m_store->failing = false;
    // This frame would flush anything a refused purchase had left pending, and it would show up as
    // a difference from the copy.
    Frame();
    EXPECT_EQ(m_store->durable, before);
    EXPECT_FALSE(prefs().isSave());
}

}  // namespace
}  // namespace lumo
