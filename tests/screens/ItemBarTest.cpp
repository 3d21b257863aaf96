/*
 * Plays a six by six stage headless and checks the in-stage bar of two booster widgets: which
 * kinds the stage's table row puts there, how each widget follows the profile's count, and what a
 * tap on it does. SetUp fills the table and records the stage's outgoing calls, Play loads the
 * board and finds the bar, and the tests then change the profile or tap and step the runner before
 * they look. The stage, the profile and the table are singletons, so a test that plays several
 * rounds resets the stage between them.
 */
#include "screens/LumoUIItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "core/GCryptPlayerPrefs.h"
#include "data/LumoCSVManager.h"
#include "data/LumoMapID.h"
#include "platform/Headless.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Sprite.h"
#include "profile/LumoPlayerPrefs.h"
#include "profile/LumoUserManager.h"
#include "worldmap/GameComponents.h"
#include "stage/LumoPiece.h"
#include "stage/LumoStageManager.h"

namespace lumo {
namespace {

using I = LumoCSVItem::E_ITEM;
using S = LumoStageManager::E_STATE;
using Widget = LumoUIWorldMapStartItem;

// The rows are keyed to this number, and kStage + 1 must stay without a row: the first test uses
// it as the stage with an empty bar.
constexpr int kStage = 900;
// Play appends these to a header that says "Size 6", so there must be six lines of six entries.
const char* kRows = "1 1 1 1 1 1\n1 1 6 1 1 1\n1 1 1 1 1 3\n1 1 1 1 1 1\n1 1 1 1 1 1\n2 1 1 1 1 1\n";

// A small stage played headless with the game's templates, on a fresh
// in-memory profile whose saver is on, and with stage-item rows of its own.
class ItemBarTest : public ::testing::Test {
protected:
    // The in-memory settings go in before the saver is switched on, so what a test saves lands in
    // them and the next test starts from nothing.
    void SetUp() override {
        Platform::SetSettings(std::make_unique<MemoryStoredSettings>());
        RegisterGameComponents();
        LumoPlayerPrefs::Inst().enabled(true);
        auto& rows = LumoCSVManager::Inst().stageItem().hashData();
        // GetMapID takes the reward flag into the key, so one stage number can hold two rows:
        // Hammer and Sword for the plain stage, Sleep and Summon for its reward stage.
        rows[GetMapID(kStage, false)] = {GetMapID(kStage, false), I::Hammer, I::Sword};
        rows[GetMapID(kStage, true)] = {GetMapID(kStage, true), I::Sleep, I::Summon};
        auto& l = LumoStageManager::links;
        l.ShowItemBuyPopup = [this](I item) { buyPopups.push_back(item); };
        // Of the quest reports only those of type Item are kept; for them the last argument is the
        // booster's kind.
        l.UpdateQuest = [this](LumoCSVQuest::E_TYPE k, int, int target) {
            if (k == LumoCSVQuest::E_TYPE::Item) itemQuests.push_back(static_cast<I>(target));
        };
    }
    void TearDown() override {
        // The links hold lambdas that capture this fixture, so they must be emptied before it is
        // destroyed.
        LumoStageManager::links = {};
        Platform::SetSettings(nullptr);
    }

    // Loads the small board, waits for the player's turn and sets stage and slot, which the other
    // helpers use; call it before any of them. It returns void because gtest's fatal assertions
    // need that.
    void Play(int stageID = kStage, bool reward = false) {
        LumoMapData map;
        LumoMapError error;
        ASSERT_TRUE(map.Load("Size 6\nCheckBlock 1 1 1 1\nCreateBlock 1 1 1 1 1 1 1 1 1 1\nLMT 20\nMaxScore 1000\n"
                             "Score 30 60 90\n" + std::string(kRows), true, &error))
            << error.ToString();
        std::vector<LumoMapData> maps;
        maps.push_back(std::move(map));
        stage = &LumoStageManager::Inst();
        stage->Load(stageID, reward, std::move(maps));
        ASSERT_NE(stage->blockManager(), nullptr);
        // Both conditions matter: the stage has to be idle and also ready for a tap. The limit
        // makes a stage that never settles fail here instead of hanging the run.
        ASSERT_TRUE(runner.RunUntil([&] { return stage->state() == S::Idle && stage->WaitsForPlayer(); }, 6000));
        runner.Step(2);
        GameObject* go = runner.Find("UI Root Pop/Panel (UI)/Location (Item)/Item Slot");
        ASSERT_NE(go, nullptr);
        slot = go->GetComponent<LumoUIItemSlot>();
        ASSERT_NE(slot, nullptr);
        // Item indexes this list without a check of its own, so the size and both entries are
        // verified here.
        ASSERT_EQ(slot->uiItems.size(), 2u);
        ASSERT_NE(Item(0), nullptr);
        ASSERT_NE(Item(1), nullptr);
    }
    Widget* Item(int i) const { return slot->uiItems[static_cast<size_t>(i)]; }
    // Sets the count rather than adding to it, and leaves the store alone: after Own the tests
    // still expect Saved to give -1, so a stored number proves that the tap saved it.
    static void Own(I item, int amount) { LumoUserManager::Inst().UpdateItem(static_cast<int>(item), amount, false); }
    static int Owned(I item) { return LumoUserManager::Inst().GetItemAmount(static_cast<int>(item)); }
    // What the store holds for the booster; -1 when it was never saved.
    static int Saved(I item) { return GCryptPlayerPrefs::GetInt(LumoPlayerPrefs::ItemKey(static_cast<int>(item)), -1); }
    // Taps the object of m_uiItem, whose type decides which booster the tap chooses.
    void TapItem(Widget* w) {
        ASSERT_TRUE(runner.TapOn(w->m_uiItem->gameObject()));
        runner.Step();  // the tap reaches the button at the start of the next frame
    }
    // Colours the board: 1..9 a colour, anything else left alone.
    void Paint(std::vector<std::string> rows) {
        // The first string is y = 0 and its first character x = 0. In "21.121" as the second
        // string the dot skips cell (2, 1), so what the map put there stays.
        for (int y = 0; y < static_cast<int>(rows.size()); ++y)
            for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(y)].size()); ++x) {
                const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
                // The digit becomes its number: '3' places Colour(3).
                if (c >= '1' && c <= '9') stage->Place(x, y, LumoPieces::Colour(c - '0'));
            }
    }
    // Taps a group of two away from the knight: the turn runs.
    void StartTurn() {
        // The only 3s painted are at (0, 0) and (1, 0), so the tap on (0, 0) takes exactly that
        // pair.
        Paint({"331212", "21.121", "121212", "212121", "121212", ".21212"});
        ASSERT_TRUE(runner.TapOn(stage->blockManager()->block(0, 0)->gameObject()));
        runner.Step(3);
        ASSERT_NE(stage->state(), S::Idle);
    }
    // Taps the piece of a cell and runs until the stage waits.
    void TapCell(int x, int y) {
        ASSERT_TRUE(runner.TapOn(stage->blockManager()->block(x, y)->gameObject()));
        runner.Step(2);
        runner.RunUntil([&] { return stage->WaitsForPlayer(); }, 3000);
        runner.Step(2);
    }

    // Declared before the runner, so it is destroyed after it and outlives everything the runner
    // does.
    LogCapture log;
    HeadlessRunner runner;
    LumoStageManager* stage = nullptr;
    LumoUIItemSlot* slot = nullptr;
    // Kinds the stage wanted to offer for sale, in order; the link in SetUp records them and no
    // popup opens.
    std::vector<I> buyPopups;
    std::vector<I> itemQuests;  // the boosters the stage reported used
};

// ---------------------------------------------------------------- the row

TEST_F(ItemBarTest, TheBarShowsTheTwoBoostersOfTheStagesRow) {
    struct Case {
        const char* what;
        int stage;
        bool reward;
        I first, second;
    };
    const Case cases[] = {
        {"a stage", kStage, false, I::Hammer, I::Sword},
        {"the reward stage of the same number", kStage, true, I::Sleep, I::Summon},
        {"a stage without a row", kStage + 1, false, I::None, I::None},
    };
    // One of each is owned, so every filled slot must show its coloured icon, the one IconImage
    // gives for true.
    Own(I::Hammer, 1);
    Own(I::Sword, 1);
    Own(I::Sleep, 1);
    Own(I::Summon, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play(c.stage, c.reward);
        const I expected[] = {c.first, c.second};
        for (int i = 0; i < 2; ++i) {
            Widget* w = Item(i);
            EXPECT_EQ(w->id(), expected[i]) << i;
            EXPECT_EQ(w->m_uiItem->type, expected[i]) << "the tap chooses what the slot shows";
            EXPECT_EQ(w->gameObject()->activeSelf(), expected[i] != I::None) << "an empty slot hides";
            if (expected[i] != I::None) {
                EXPECT_EQ(w->m_uiIcon->image(), Widget::IconImage(expected[i], true));
            }
        }
        // A full reset, so the next case builds its bar anew; the test below passes false to keep
        // it.
        stage->Reset(true);
        runner.Step();
    }
}

TEST_F(ItemBarTest, ANewStageUnderTheSameBarShowsItsOwnRow) {
    Play(kStage, false);
    LumoUIItemSlot* first = slot;
    stage->Reset(false);  // the HUD stays
    Play(kStage, true);
    // The same bar object proves that the widgets were refilled in place and not just built again.
    ASSERT_EQ(slot, first);
    EXPECT_EQ(Item(0)->id(), I::Sleep);
    EXPECT_EQ(Item(1)->id(), I::Summon);
}

TEST_F(ItemBarTest, EachKindHasItsOwnIconInColourAndGreyed) {
    std::vector<std::string> seen;
    for (I k : {I::Hammer, I::Summon, I::Sleep, I::Sword})
        for (bool owned : {true, false}) {
            const std::string image = Widget::IconImage(k, owned);
            EXPECT_FALSE(image.empty());
            // Looked up before it is added, so a count of 0 means that none of the earlier images
            // has this name. Four kinds in two looks must give eight different images.
            EXPECT_EQ(std::count(seen.begin(), seen.end(), image), 0) << image;
            seen.push_back(image);
            ASSERT_TRUE(Platform::Resources().Read("Art/" + image + ".svg")) << image;
        }
    EXPECT_EQ(Widget::IconImage(I::None, true), "");
    EXPECT_EQ(Widget::IconImage(static_cast<I>(7), true), "") << "a kind the table may name but the game lacks";
}

TEST_F(ItemBarTest, ARowNamingAnUnknownKindLeavesItsSlotEmpty) {
    // Replaces the row from SetUp and must come before Play, which fills the bar from the table.
    LumoCSVManager::Inst().stageItem().hashData()[GetMapID(kStage, false)] = {kStage, static_cast<I>(7), I::Hammer};
    Play();
    EXPECT_EQ(Item(0)->id(), I::None);
    EXPECT_FALSE(Item(0)->gameObject()->activeSelf());
    EXPECT_EQ(Item(1)->id(), I::Hammer);
    runner.Step(2);
    EXPECT_FALSE(log.Contains("item")) << "the empty slot never asks the profile: " << log.text();
}

// -------------------------------------------------------------- the count

TEST_F(ItemBarTest, AWidgetShowsTheProfilesCountAndFollowsItsChanges) {
    Play();
    Widget* w = Item(0);  // the hammer
    struct Step {
        int owned;
        const char* amount;  // "" with the add look
    };
    // In this order: each row is a change of the one before.
    const Step steps[] = {{3, "[b]3[/b]"}, {1, "[b]1[/b]"}, {0, ""}, {2, "[b]2[/b]"}, {150, "[b]99+[/b]"}, {0, ""}};
    // Going 2, 150, 0 covers the cap and the way back: 150 is written as "99+" while m_nAmount
    // stays 150, and 0 then clears the text and swaps the count for the add look.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.owned);
        Own(I::Hammer, s.owned);
        runner.Step();
        const bool owned = s.owned >= 1;
        EXPECT_EQ(w->m_nAmount, s.owned);
        EXPECT_EQ(w->m_uiAmount->text(), s.amount);
        EXPECT_EQ(w->m_goActive->activeSelf(), owned);
        EXPECT_EQ(w->m_goInactive->activeSelf(), !owned);
        EXPECT_EQ(w->m_goCount->activeSelf(), owned);
        EXPECT_EQ(w->m_goAdd->activeSelf(), !owned) << "none owned: a \"+\" instead of the count";
        EXPECT_EQ(w->m_uiIcon->image(), Widget::IconImage(I::Hammer, owned));
    }
    EXPECT_EQ(Item(1)->m_nAmount, 0) << "the other widget shows its own booster";
}

TEST_F(ItemBarTest, AFreshWidgetShowsNothingUntilFilled) {
    RegisterGameComponents();
    GameObject* go = runner.engine().Instantiate("Prefabs_v2/HUD(InGame) Puzzle Navi/Item/Item");
    ASSERT_NE(go, nullptr);
    Widget* w = go->GetComponent<Widget>();
    ASSERT_NE(w, nullptr);
    // -1 is no count a profile would show, which tells a widget never filled from one whose
    // booster has run out.
    EXPECT_EQ(w->m_nAmount, -1);
    ASSERT_NE(w->m_uiItem, nullptr);
    EXPECT_EQ(w->m_uiItem->m_uiParent, w);
    // Owned before the widget gets its kind, with no frame run afterwards, so the 4 can only come
    // from the id setter itself.
    Own(I::Sleep, 4);
    w->id(I::Sleep);
    EXPECT_EQ(w->m_nAmount, 4) << "filling shows the count at once";
    EXPECT_EQ(w->m_uiIcon->image(), Widget::IconImage(I::Sleep, true));
}

// ---------------------------------------------------------------- the tap

TEST_F(ItemBarTest, ATapOnAnOwnedBoosterWhileTheStageWaitsChoosesItAndTakesOne) {
    Play();
    Own(I::Hammer, 2);
    Own(I::Sword, 1);
    runner.Step();
    TapItem(Item(0));
    EXPECT_EQ(stage->chosenBooster(), I::Hammer);
    EXPECT_EQ(Owned(I::Hammer), 1);
    EXPECT_EQ(Saved(I::Hammer), 1) << "saved at once";
    EXPECT_EQ(Item(0)->m_uiAmount->text(), "[b]1[/b]");
    runner.Step(2);
    EXPECT_TRUE(itemQuests.empty()) << "chosen is not used: the quests hear of it once it is aimed";
    EXPECT_TRUE(Item(0)->chosenShown());
    EXPECT_TRUE(Item(0)->m_goChosen->activeSelf());
    EXPECT_FALSE(Item(1)->chosenShown()) << "only the chosen one is ringed";
    EXPECT_EQ(Owned(I::Sword), 1);
    // Cancelling returns the booster: the count goes 2, 1 on the tap and 2 again here, and since
    // nothing was used no quest report follows.
    ASSERT_TRUE(stage->ItemUseCancel());
    runner.Step(2);
    EXPECT_FALSE(Item(0)->chosenShown());
    EXPECT_FALSE(Item(0)->m_goChosen->activeSelf());
    EXPECT_TRUE(buyPopups.empty());
    EXPECT_EQ(Owned(I::Hammer), 2) << "given back";
    EXPECT_TRUE(itemQuests.empty());
    // Chosen again and aimed at a block: used, and reported once.
    TapItem(Item(0));
    // Aiming is what uses the booster up. The count ends at 1 and the list holds a single Hammer,
    // although it was chosen twice.
    TapCell(3, 3);
    EXPECT_EQ(Owned(I::Hammer), 1);
    EXPECT_EQ(itemQuests, std::vector<I>{I::Hammer});
}

TEST_F(ItemBarTest, ATapWhenTheStageDoesNotTakeABoosterChangesNothing) {
    struct Case {
        const char* what;
        // Run after Play, because it acts on the stage and the widgets that Play finds.
        std::function<void()> setUp;
    };
    const Case cases[] = {
        {"mid-turn", [&] { StartTurn(); }},
        {"while the player picks a footstep",
         [&] {
             // The pair of 3s now lies at (0, 4) and (1, 4), beside the unpainted cell (0, 5), and
             // taking it makes the stage wait for a footstep.
             Paint({"121212", "21.121", "121212", "212121", "331212", ".21212"});
             TapCell(0, 4);
             ASSERT_EQ(stage->state(), S::WaitSelectMove);
         }},
        {"with the other booster chosen", [&] { ASSERT_TRUE(stage->ChooseBooster(I::Sword)); }},
        {"on the world map", [&] { Item(0)->isWorldMap = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs with 2 owned and with 0. The round with 0 shows that the stage's refusal
        // comes before the count is looked at, as the buy popup would open otherwise.
        for (int owned : {2, 0}) {
            SCOPED_TRACE(owned);
            Play();
            Own(I::Hammer, owned);
            // The lists live as long as the fixture, so leftovers of the round before must go
            // before the case is set up.
            itemQuests.clear();
            buyPopups.clear();
            c.setUp();
            TapItem(Item(0));
            // Compared with Hammer and not with None, because in one case the Sword is chosen
            // already and stays so.
            EXPECT_NE(stage->chosenBooster(), I::Hammer);
            EXPECT_EQ(Owned(I::Hammer), owned) << "nothing taken";
            EXPECT_EQ(Saved(I::Hammer), -1);
            EXPECT_TRUE(buyPopups.empty()) << "the buy popup only while the stage waits for a tap";
            runner.Step(2);
            EXPECT_EQ(std::count(itemQuests.begin(), itemQuests.end(), I::Hammer), 0);
            EXPECT_FALSE(Item(0)->chosenShown());
            stage->Reset(true);
            runner.Step();
        }
    }
}

TEST_F(ItemBarTest, ATapOnABoosterTheProfileLacksOpensTheBuyPopup) {
    Play();
    Own(I::Sword, 0);
    runner.Step();
    TapItem(Item(1));
    // Exactly one request, and for the tapped slot's kind: the second widget holds the Sword.
    EXPECT_EQ(buyPopups, std::vector<I>{I::Sword});
    EXPECT_EQ(stage->chosenBooster(), I::None) << "nothing chosen";
    EXPECT_EQ(Owned(I::Sword), 0);
    EXPECT_EQ(Saved(I::Sword), -1);
    EXPECT_TRUE(itemQuests.empty());
}

}  // namespace
}  // namespace lumo
