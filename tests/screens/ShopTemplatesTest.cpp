// The purchase screens' templates as a player uses them: each is wired to its
// class, its buttons are thumb-sized, and tapping them (not calling the
// hooks) does what they show: each pack its own hearts for its own gold,
// the booster's buy button swaps the offer for the got message.
#include "screens/LumoUIShop.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Headless.h"
#include "platform/Input.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Sprite.h"
#include "profile/LumoProfileStore.h"
#include "profile/LumoUserManager.h"
#include "worldmap/GameComponents.h"

namespace lumo {
namespace {

using Lines = std::vector<std::string>;
using I = LumoCSVItem::E_ITEM;

// Each test starts from the same figures: one heart and 100 gold in a profile held in memory, with
// English texts, which the expected messages rely on. `log` is declared before `runner`, so it is
// built first and destroyed last and spans the runner's whole life.
class ShopTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents();
        Audio::SetBackend(Audio::MakeNullBackend());
        Localization::SetLanguage("EN");
        // The profile is opened before User() is given its hearts and gold, the figures that the
        // tests count from.
        OpenMemoryProfile();
        // The layers of a scene: the blurred popup layer and the full-screen one.
        GameObject* blur = engine().CreateObject("Blur UI Root");
        engine().CreateObject("Panel (Blur UI)", blur);
        GameObject* pop = engine().CreateObject("UI Root Pop");
        engine().CreateObject("Popup", engine().CreateObject("Panel (UI)", pop));
        User().heartLoad(1);  // below the most, so the heart shop stays open
        // Enough for any single pack: the dearest costs 20 and leaves 80.
        User().gold(100);
    }
    void TearDown() override {
        // `links` is static and outlives a test, while the hooks a test puts there may hold
        // references to its local variables. Clearing it here keeps a later test from calling into
        // them.
        LumoUIPopup::links = {};
        Platform::SetSettings(nullptr);
    }
    Engine& engine() { return runner.engine(); }
    static LumoUserManager& User() { return LumoUserManager::Inst(); }
    Lines Names() { return engine().uiStack().Names(); }
    // `path` is relative to `root`. The three frames after the tap let its effect reach the screen
    // stack before the caller looks. A failed ASSERT leaves only this helper: the test is marked
    // failed, but its remaining lines still run.
    void Tap(GameObject* root, const char* path) {
        GameObject* go = root->Find(path);
        ASSERT_NE(go, nullptr) << path;
        ASSERT_TRUE(runner.TapOn(go)) << path;
        runner.Step(3);
    }
    // A missing object or label gives a text naming the path, such as "<no label at
    // Window/Amount>", so the caller's comparison fails with the reason in its message.
    static std::string Text(GameObject* root, const char* path) {
        GameObject* go = root->Find(path);
        Label* label = go ? go->GetComponent<Label>() : nullptr;
        return label ? label->text() : "<no label at " + std::string(path) + ">";
    }

    LogCapture log;
    HeadlessRunner runner;
};

// ---------------------------------------------------------------- every screen

struct ScreenCase {
    const char* name;
    // A function rather than an object, because the case list is built when the tests are
    // registered, before a fixture has set up its engine. It also lets one test open the screen
    // several times.
    std::function<GameObject*()> open;
    // The name expected on the screen stack. It is separate from `name`, which must be unique
    // among the tests: the four booster cases share one class.
    const char* screen;
    // The references the class reads from its template, once built.
    std::function<std::vector<const void*>(GameObject*)> wired;
    Lines closers;  // buttons that close it
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

// The object must carry a T, since the result is dereferenced without a check.
template <class T>
T& Of(GameObject* go) {
    return *go->GetComponent<T>();
}

std::vector<ScreenCase> Screens() {
    std::vector<ScreenCase> out = {
        {"HeartShop", [] { return LumoUIHeartShop::Create(nullptr); }, "LumoUIHeartShop",
         [](GameObject* go) {
             auto& s = Of<LumoUIHeartShop>(go);
             return std::vector<const void*>{s.uiLabelChargeTime, s.uiLabelBuyHeart1, s.uiLabelHeart1GoldQty,
                                             s.uiLabelBuyHeart3, s.uiLabelHeart3GoldQty, s.uiLabelHeart3BounusGold,
                                             s.uiLabelBuyHeart5, s.uiLabelHeart5GoldQty, s.uiLabelHeart5BounusGold,
                                             s.goFreeHeart};
         },
         {"Window/Close"}},
        {"HeartAdded", [] { return LumoUIHeartAdded::Create("4"); }, "LumoUIHeartAdded",
         [](GameObject* go) {
             auto& s = Of<LumoUIHeartAdded>(go);
             return std::vector<const void*>{s.uiLabelAmount, s.uiDesc};
         },
         {"Window/OK"}},
        {"NotEnoughGold", [] { return LumoUIPopupNotEnoughGold::Create(); }, "LumoUIPopupNotEnoughGold",
         [](GameObject*) { return std::vector<const void*>{}; }, {"Window/OK", "Window/Close"}},
        {"NotEnoughGoldStar", [] { return LumoUIPopupNotEnoughGoldStar::Create(); }, "LumoUIPopupNotEnoughGoldStar",
         [](GameObject*) { return std::vector<const void*>{}; }, {"Window/OK", "Window/Close"}},
        {"NotEnoughHeart", [] { return LumoUIPopupNotEnoughHeart::Create(nullptr, false); },
         "LumoUIPopupNotEnoughHeart",
         [](GameObject* go) {
             auto& s = Of<LumoUIPopupNotEnoughHeart>(go);
             return std::vector<const void*>{s.uiLabelChargeTime, s.inGame, s.inWorldmap};
         },
         {"Window/Close"}},
    };
    // The loop number doubles as the item's enum value, so the names follow the enum's order: 1 is
    // the hammer, 4 the sword. The opener captures `k` by value because it runs long after the
    // loop has ended.
    for (int k = 1; k <= 4; ++k)
        out.push_back({k == 1 ? "BuyHammer" : k == 2 ? "BuySummon" : k == 3 ? "BuySleep" : "BuySword",
                       [k] { return LumoUIPopupBuyItem::Create(static_cast<I>(k)); }, "LumoUIPopupBuyItem",
                       [](GameObject* go) {
                           auto& s = Of<LumoUIPopupBuyItem>(go);
                           return std::vector<const void*>{s.animator, s.goItemPos, s.uiLabelPrice, s.uiLabelName,
                                                           s.uiLabelDesc, s.uiLabelGotMsg};
                       },
                       {"Window/Close"}});
    return out;
}

class ShopTemplateTest : public ShopTemplatesTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ShopTemplateTest, IsWiredToItsClassWithThumbSizedButtons) {
    const ScreenCase& c = GetParam();
    GameObject* go = c.open();
    ASSERT_NE(go, nullptr) << log.text();
    runner.Step(30);
    EXPECT_EQ(Names(), Lines{c.screen});
    int i = 0;
    // A screen with an empty list, like the two gold popups, has nothing to check here.
    for (const void* ref : c.wired(go)) EXPECT_NE(ref, nullptr) << "reference " << i++ << " is not wired";
    // Counted so that a template without a single collider fails instead of passing a loop that
    // never ran. Only the height is measured: 96 is the least that passes.
    int buttons = 0;
    for (BoxCollider2D* b : go->GetComponentsInChildren<BoxCollider2D>(true)) {
        ++buttons;
        EXPECT_GE(b->m_vSize.y, 96) << b->gameObject()->name();
    }
    EXPECT_GE(buttons, 1);
}

TEST_P(ShopTemplateTest, ItsButtonsCloseIt) {
    const ScreenCase& c = GetParam();
    // Every closer gets a newly opened screen, as the one before should be gone once its button
    // was tapped.
    for (const std::string& closer : c.closers) {
        GameObject* go = c.open();
        ASSERT_NE(go, nullptr);
        runner.Step(30);
        Tap(go, closer.c_str());
        EXPECT_EQ(Names(), Lines{}) << closer;
    }
}

INSTANTIATE_TEST_SUITE_P(ShopTemplates, ShopTemplateTest, ::testing::ValuesIn(Screens()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the heart shop

struct PackCase {
    // The object's name under "Window". Its number is not the count of hearts: "Pack 3" gives 4
    // and "Pack 5" gives 9.
    const char* row;
    int hearts, gold;
};

void PrintTo(const PackCase& c, std::ostream* os) { *os << c.row; }

class HeartPackTest : public ShopTemplatesTest, public ::testing::WithParamInterface<PackCase> {};

TEST_P(HeartPackTest, ItsBuyButtonBuysItsHeartsForItsGold) {
    const PackCase& c = GetParam();
    GameObject* shop = LumoUIHeartShop::Create(nullptr);
    runner.Step(30);
    Tap(shop, (std::string("Window/") + c.row + "/Buy").c_str());
    // For "Pack 5" this is 1 + 9 = 10 hearts, and 100 - 20 = 80 gold on the next line.
    EXPECT_EQ(User().heart(), 1 + c.hearts);
    EXPECT_EQ(User().gold(), 100 - c.gold);
    // The shop itself must be gone from the stack. This is an ASSERT because the next line takes
    // the screen from Inst().
    ASSERT_EQ(Names(), Lines{"LumoUIHeartAdded"});
    GameObject* added = LumoUIHeartAdded::Inst()->gameObject();
    EXPECT_EQ(Text(added, "Window/Amount"), "x" + std::to_string(c.hearts));
    EXPECT_EQ(Text(added, "Window/Desc"), "You got " + std::to_string(c.hearts) + " hearts!");
}

// Test names cannot hold spaces, so substr(5) drops "Pack " and leaves "1", "3" or "5".
INSTANTIATE_TEST_SUITE_P(ShopTemplates, HeartPackTest,
                         ::testing::Values(PackCase{"Pack 1", 1, 4}, PackCase{"Pack 3", 4, 12},
                                           PackCase{"Pack 5", 9, 20}),
                         [](const auto& info) { return std::string(info.param.row).substr(5); });

TEST_F(ShopTemplatesTest, APackBeyondTheGoldOpensNotEnoughGoldOverTheShop) {
    // One less than the 20 that Pack 5 costs.
    User().gold(19);
    GameObject* shop = LumoUIHeartShop::Create(nullptr);
    runner.Step(30);
    Tap(shop, "Window/Pack 5/Buy");
    // Unlike after a purchase, the shop stays open beneath the popup, and neither hearts nor gold
    // change.
    EXPECT_EQ(Names(), (Lines{"LumoUIHeartShop", "LumoUIPopupNotEnoughGold"}));
    EXPECT_EQ(User().heart(), 1);
    EXPECT_EQ(User().gold(), 19);
}

TEST_F(ShopTemplatesTest, TheFreeHeartRowShowsWhileAVideoIsReadyAndAsksForOne) {
    bool ready = false;
    std::vector<int> asked;
    // The hook captures `ready` by reference, so setting the variable later changes the answer for
    // a shop already open.
    LumoUIPopup::links.IsRewardReady = [&] { return ready; };
    // Only the request is recorded. The callback is never called, so no video finishes and no
    // reward is paid.
    LumoUIPopup::links.ShowReward = [&](int amount, std::function<void(bool, int)>) { asked.push_back(amount); };
    GameObject* shop = LumoUIHeartShop::Create(nullptr);
    runner.Step(30);
    EXPECT_FALSE(shop->Find("Window/Free Heart")->activeSelf());
    ready = true;
    runner.Step(2);
    ASSERT_TRUE(shop->Find("Window/Free Heart")->activeSelf());
    Tap(shop, "Window/Free Heart");
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(ShopTemplatesTest, NotEnoughHeartsOutsideAStageSaysSoAndItsButtonOpensTheShop) {
    GameObject* go = LumoUIPopupNotEnoughHeart::Create(nullptr, false);
    runner.Step(30);
    EXPECT_FALSE(go->Find("Window/In Game")->activeSelf());
    EXPECT_TRUE(go->Find("Window/In Worldmap")->activeSelf());
    Tap(go, "Window/Get Hearts");
    // The shop takes the popup's place instead of opening over it. It can open because the
    // fixture's single heart is below the most.
    EXPECT_EQ(Names(), Lines{"LumoUIHeartShop"});
}

// ---------------------------------------------------------------- buying a booster

TEST_F(ShopTemplatesTest, BuyingABoosterSwapsTheOfferForTheGotMessageAndOK) {
    GameObject* go = LumoUIPopupBuyItem::Create(I::Hammer);
    runner.Step(30);
    // Looks at the whole parent chain, so an object under a hidden parent counts as hidden. It
    // must not be used once OK has closed the popup.
    auto shown = [&](const char* path) { return go->Find(path)->activeInHierarchy(); };
    EXPECT_TRUE(shown("Window/Buy"));
    EXPECT_TRUE(shown("Window/Desc"));
    EXPECT_FALSE(shown("Window/Got"));
    EXPECT_FALSE(shown("Window/OK"));
    EXPECT_EQ(go->Find("Window/Item Pos")->children().size(), 1u) << "the big hammer";
    // Read first because the fixture sets no booster amounts; the check is on the difference of
    // one.
    const int before = User().GetItemAmount(static_cast<int>(I::Hammer));
    Tap(go, "Window/Buy");
    // The swap needs more time than the three frames in Tap, so sixty more pass before the message
    // is looked for.
    runner.Step(60);
    EXPECT_EQ(User().GetItemAmount(static_cast<int>(I::Hammer)), before + 1);
    EXPECT_FALSE(shown("Window/Buy"));
    EXPECT_FALSE(shown("Window/Desc"));
    EXPECT_TRUE(shown("Window/Got"));
    EXPECT_TRUE(shown("Window/Sparkles"));
    // An ASSERT, as the button tapped next is a child of this object.
    ASSERT_TRUE(shown("Window/OK"));
    Tap(go, "Window/OK/Button");
    EXPECT_EQ(Names(), Lines{});
}

}  // namespace
}  // namespace lumo
