// The quests' screens on small templates of their own: a quest's row through
// its states, the quest screen's pages, and the banners of a won stage.
#include "screens/LumoUIQuest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GCryptPlayerPrefs.h"
#include "platform/Headless.h"
#include "platform/Localization.h"
#include "platform/Text.h"
#include "platform/Widgets.h"
#include "profile/LumoPlayerPrefs.h"
#include "profile/LumoProfileStore.h"
#include "profile/LumoUserManager.h"
#include "quests/LumoQuestManager.h"
#include "tests/TestSupport.h"
#include "tests/screens/StageSceneSupport.h"
#include "worldmap/GameComponents.h"

namespace lumo {
namespace {

using Q = LumoCSVQuest::E_TYPE;
using S = LumoUIQuestItem::E_STATE;

// Both rows in SetUp follow this column order. In the first, id 1, type 2, target_id 0, amount 4
// and reward_gold 20 make a quest that needs four reports and pays 20 gold.
constexpr const char* kHeader = "level,level_reward,id,type,target_id,amount,reward_gold,descKo,descEn,descJa,descTh\n";

// A row: three pages, the labels the code fills, a bar.
constexpr const char* kRow = R"J({"name": "Quest-List", "components": [{"type": "LumoUIQuestItem",
  "goProgress": "Progress", "goComplete": "Complete", "goReward": "Reward", "uiLabelSubject": "Subject",
  "uiProgressRate": "Progress/Rate", "uiLabelProgressGold": "Progress/Gold", "uiLabelCompleteGold": "Complete/Gold",
  "uiLabelTitle": "Reward/Title", "uiLabelMsg": "Reward/Msg", "uiProgressBar": "Progress/Bar"}],
  "children": [{"name": "Subject", "components": [{"type": "Label"}]},
    {"name": "Progress", "children": [{"name": "Rate", "components": [{"type": "Label"}]},
      {"name": "Gold", "components": [{"type": "Label"}]}, {"name": "Bar", "components": [{"type": "ProgressBar", "text": "None"}]}]},
    {"name": "Complete", "active": false, "children": [{"name": "Gold", "components": [{"type": "Label"}]}]},
    {"name": "Reward", "active": false, "children": [{"name": "Title", "components": [{"type": "Label"}]},
      {"name": "Msg", "components": [{"type": "Label"}]}]}]})J";
// Neither page is switched off here, so when a test finds Done hidden, the screen did it. Both
// pages have a Grid and an Empty, which is why the fields and the tests name them by path.
constexpr const char* kScreen = R"J({"name": "Quest", "components": [{"type": "LumoUIQuest",
  "uiGridList": "Pending/Grid", "uiGridComplete": "Done/Grid", "goPending": "Pending", "goComplete": "Done"}],
  "children": [{"name": "Pending", "children": [{"name": "Grid", "components": [{"type": "Grid", "arrangement": "Vertical"}]},
      {"name": "Empty"}]},
    {"name": "Done", "children": [{"name": "Grid", "components": [{"type": "Grid", "arrangement": "Vertical"}]},
      {"name": "Empty"}]}]})J";
constexpr const char* kBanner = R"J({"name": "Quest (InGame)", "components": [{"type": "LumoUIInGameQuest",
  "uiProgressBar": "Bar", "uiLabel": "Text"}], "children": [{"name": "Bar", "components": [{"type": "ProgressBar", "text": "None"}]},
  {"name": "Text", "components": [{"type": "Label"}]}]})J";
constexpr const char* kScene = R"J({"objects": [
  {"name": "UI Root Pop", "children": [{"name": "Panel (UI)", "children": [{"name": "Popup"},
    {"name": "Grid (Quest List)"}]}]}]})J";

// Gives each test a memory profile, two accepted quests and a scene with room for banners. The
// managers are singletons, so the accessors below reach the same objects the screens work on.
class QuestScreensTest : public test::PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        RegisterGameComponents();
        // The tests advance type 2 as Monster and type 1 as Key. The first quest has target_id 0
        // and counts reports whose last argument is 5 or 1 alike, one step each; the second needs
        // a single key.
        m_resources->Set("Data/Quest", std::string(kHeader) + "1,0,1,2,0,4,20,괴물,Monsters,モンスター,มอนสเตอร์\n" +
                                           "1,0,2,1,0,1,5,열쇠,Key,カギ,กุญแจ\n");
        m_resources->Set("Prefabs_v2/Popup/Quest/Quest-List", kRow);
        m_resources->Set("Prefabs_v2/Popup/Quest/Quest", kScreen);
        m_resources->Set("Prefabs_v2/Popup/Quest/Quest (InGame)", kBanner);
        m_resources->Set("Scenes/Quests", kScene);
        OpenMemoryProfile();
        LumoPlayerPrefs::Inst().enabled(true);
        Localization::SetLanguage("EN");
        runner.engine().LoadScene("Quests");
        runner.Step();
        user().SetScore(1, 100);
        quests().UpdateAccept();
    }
    // The quest manager and the banner list are static and outlive the fixture, so they are
    // emptied here. The language is put back here too, since a test stopped by an ASSERT would not
    // reach its own last line.
    void TearDown() override {
        quests().Clear();
        LumoUIQuestList::m_QuestObject.clear();
        Localization::SetLanguage("EN");
        PlatformFixture::TearDown();
    }
    LumoQuestManager& quests() { return LumoQuestManager::Inst(); }
    LumoUserManager& user() { return LumoUserManager::Inst(); }
    // A missing path gives "(none)", so the comparison fails with a readable message. An object
    // that is found must carry a Label.
    static std::string Text(GameObject* root, const char* path) {
        GameObject* go = root->Find(path);
        return go ? go->GetComponent<Label>()->text() : "(none)";
    }
    // Pairs of id and state in child order. Rows that are switched off are left out, so the result
    // is what a player would see on the page; each active child has to be a quest row.
    static std::vector<std::pair<int, S>> Rows(Grid* grid) {
        std::vector<std::pair<int, S>> out;
        for (GameObject* child : grid->gameObject()->children())
            if (child->activeSelf()) {
                auto* item = child->GetComponent<LumoUIQuestItem>();
                out.emplace_back(item->id(), item->eState());
            }
        return out;
    }

    HeadlessRunner runner;
};

TEST_F(QuestScreensTest, ARowShowsProgressThenTheRewardThenItsCollection) {
    // One report of the four needed, made before the row exists: 1 / 4 gives the 25% and the bar's
    // 0.25 below.
    quests().Update(Q::Monster, 1, 5);
    GameObject* go = runner.engine().Instantiate("Prefabs_v2/Popup/Quest/Quest-List");
    auto* item = go->GetComponent<LumoUIQuestItem>();
    item->id(1);
    item->eState(S::Progress);
    EXPECT_EQ(Text(go, "Subject"), "Monsters");
    EXPECT_EQ(Text(go, "Progress/Rate"), "25%");
    EXPECT_EQ(Text(go, "Progress/Gold"), "x20");
    EXPECT_FLOAT_EQ(go->Find("Progress/Bar")->GetComponent<ProgressBar>()->value(), 0.25f);

    item->OnClickReward();
    EXPECT_EQ(item->eState(), S::Progress) << "nothing to collect yet";
    for (int i = 0; i < 3; ++i) quests().Update(Q::Monster, 1, 5);
    item->eState(S::Total);  // shown again, as the screen does when it opens
    // Progress is asked for, but the row ends in Complete: the count is 4 of 4 by now, and a full
    // quest is moved on by the row itself.
    item->eState(S::Progress);
    EXPECT_EQ(item->eState(), S::Complete) << "a full bar asks for its reward";
    EXPECT_TRUE(go->Find("Complete")->activeSelf());
    EXPECT_FALSE(go->Find("Progress")->activeSelf());
    EXPECT_EQ(Text(go, "Complete/Gold"), "x20");

    const int gold = user().gold();
    item->OnClickReward();
    EXPECT_EQ(item->eState(), S::Reward);
    EXPECT_EQ(user().gold(), gold + 20);
    EXPECT_EQ(quests().listComplete(), std::vector<int>{1});
    EXPECT_EQ(Text(go, "Reward/Title"), "Monsters");
    // The row is in Reward now, and a press in that state must pay nothing, or the same quest
    // could be collected again and again.
    item->OnClickReward();
    EXPECT_EQ(user().gold(), gold + 20) << "collected once";
}

TEST_F(QuestScreensTest, TheScreenListsPendingAndCompletedQuestsOnTheirPages) {
    user().newQuestCount(2);
    for (int i = 0; i < 4; ++i) quests().Update(Q::Monster, 1, 1);
    // Four of four monsters, collected through the manager before any screen exists. Quest 1
    // therefore belongs on the Done page and quest 2, still at 0 of 1, on the pending one.
    quests().Collect(1);
    Localization::SetLanguage("KO");
    GameObject* go = LumoUIQuest::Create();
    runner.Step(2);
    ASSERT_NE(go, nullptr);
    auto* screen = go->GetComponent<LumoUIQuest>();
    EXPECT_EQ(Rows(screen->uiGridList), (std::vector<std::pair<int, S>>{{2, S::Progress}}));
    EXPECT_EQ(Rows(screen->uiGridComplete), (std::vector<std::pair<int, S>>{{1, S::Reward}}));
    EXPECT_EQ(Text(screen->uiGridList->gameObject()->child(0), "Subject"), "열쇠") << "in the current language";
    EXPECT_EQ(user().newQuestCount(), 0) << "seen";
    EXPECT_EQ(GCryptPlayerPrefs::ReadText("newQuestCount"), "0");
    EXPECT_TRUE(screen->goPending->activeSelf());
    EXPECT_FALSE(screen->goComplete->activeSelf());
    EXPECT_FALSE(go->Find("Pending/Empty")->activeSelf());

    screen->OnClickComplete();
    EXPECT_FALSE(screen->goPending->activeSelf());
    EXPECT_TRUE(screen->goComplete->activeSelf());
    screen->OnClickList();
    EXPECT_TRUE(screen->goPending->activeSelf());

    // The key found: its row completes and is collected; the pending page
    // is empty then, and says so.
    quests().Update(Q::Key, 1, 0);
    // Called by hand because the screen is already open; it reads the quests again, and the key's
    // row, at 1 of 1, turns to Complete.
    screen->_UpdateList(true);
    auto* row = screen->uiGridList->gameObject()->child(0)->GetComponent<LumoUIQuestItem>();
    EXPECT_EQ(row->eState(), S::Complete);
    row->OnClickReward();
    EXPECT_TRUE(screen->m_IsUpdate) << "the next opening refreshes";
    // This refresh takes the key's quest off the pending page and puts it beside quest 1 on the
    // other: no rows and two rows.
    screen->_UpdateList(true);
    EXPECT_TRUE(Rows(screen->uiGridList).empty());
    EXPECT_EQ(Rows(screen->uiGridComplete).size(), 2u);
    EXPECT_TRUE(go->Find("Pending/Empty")->activeSelf());
}

// A quest advanced from 1 to 3 of 4 during a won stage: its banner's bar
// starts at a quarter, rises to three quarters, and the stage waits for it.
TEST_F(QuestScreensTest, AWonStagesBannersRiseFromWhereTheStageFoundThem) {
    quests().Update(Q::Monster, 1, 1);
    // Keeps the quest's count of 1 and sets the point from which the stage's progress is measured,
    // so the bar starts at 1 / 4 and ends at 3 / 4.
    quests().ClearStageProgress();  // the stage starts here
    quests().Update(Q::Monster, 1, 1);
    quests().Update(Q::Key, 1, 0);
    // The second monster report joins the first one's banner: three reports in the stage, two
    // banners.
    quests().Update(Q::Monster, 1, 1);
    LumoUIQuestList::QuestListRenewal();
    ASSERT_TRUE(LumoUIQuestList::IsShowing());
    GameObject* grid = runner.Find("UI Root Pop/Panel (UI)/Grid (Quest List)");
    ASSERT_EQ(grid->children().size(), 2u);
    GameObject* monsters = grid->child(0);
    GameObject* key = grid->child(1);
    EXPECT_EQ(Text(monsters, "Text"), "Monsters");
    EXPECT_FLOAT_EQ(key->localPosition().y, monsters->localPosition().y - 100);
    auto* bar = monsters->Find("Bar")->GetComponent<ProgressBar>();
    EXPECT_FLOAT_EQ(bar->value(), 0.25f);
    // A quarter of a second lands in the middle of the rise, hence the two strict comparisons; a
    // bar that jumped to its end would fail here.
    runner.RunSeconds(0.25);
    EXPECT_GT(bar->value(), 0.25f);
    EXPECT_LT(bar->value(), 0.75f);
    runner.RunSeconds(1);
    EXPECT_FLOAT_EQ(bar->value(), 0.75f) << "not past where the quest stands";
    EXPECT_TRUE(LumoUIQuestList::IsShowing()) << "shown for 2 s";
    // 0.25 + 1 + 1.2 = 2.45 s in all, past the 2 s for which banners are shown; the check before
    // it stood at 1.25 s.
    runner.RunSeconds(1.2);
    EXPECT_FALSE(LumoUIQuestList::IsShowing());
    // A destroyed banner may still hang in the grid for a while, so one marked as going counts as
    // gone.
    EXPECT_TRUE(grid->children().empty() || grid->child(0)->isDestroying());
}

}  // namespace
}  // namespace lumo

// ---- the stage's mission slots -------------------------------------------------------

namespace lumo::test {
namespace {

class StageQuestsTest : public StageSceneTest {};

// Stage 1's missions (the key, the princess) fill the HUD's slots; a report
// through the stage's link counts one down and completes it.
TEST_F(StageQuestsTest, TheMapsMissionsCountDownInTheirSlots) {
    auto* mission = runner.engine().FindObjectOfType<LumoUIMission>();
    ASSERT_NE(mission, nullptr);
    const std::vector<LumoUIMissionSlot*> slots = mission->uiSlot();
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0]->id(), 11);
    EXPECT_EQ(slots[1]->id(), 12);
    EXPECT_NE(slots[0]->gameObject()->Find("Mission-Key"), nullptr) << "the key's icon";
    EXPECT_EQ(slots[0]->uiLabelCount->text(), "[b]x1[/b]");
    EXPECT_FALSE(slots[0]->isComplete());

    ASSERT_TRUE(LumoStageManager::links.UpdateMission) << "the scene installs the missions' link";
    // One key reported against a count of x1 leaves zero, which completes the slot and hides its
    // label; the princess's slot must not move.
    LumoStageManager::links.UpdateMission(LumoCSVQuest::E_TYPE::Key, 1, 0);
    runner.Step(2);
    EXPECT_TRUE(slots[0]->isComplete());
    EXPECT_FALSE(slots[0]->uiLabelCount->gameObject()->activeSelf());
    runner.RunSeconds(1);
    EXPECT_TRUE(slots[0]->gameObject()->Find("Done")->activeSelf()) << "the check mark stays";
    EXPECT_FALSE(slots[1]->isComplete());

    // The next stage starts the counts again and the marks go.
    stage->Reset(true);
    stage->Load(1, false, LumoMapData::LoadMap(1, false));
    ASSERT_TRUE(WaitForTurn());
    runner.Step(2);
    // Looked up again, not reused, because loading the stage may have built new slots.
    auto* again = runner.engine().FindObjectOfType<LumoUIMission>();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->uiSlot()[0]->isComplete());
    EXPECT_EQ(again->uiSlot()[0]->uiLabelCount->text(), "[b]x1[/b]");
}

// A won stage that rescued the princess advances that quest: its banner
// shows over the clear effect and the level-clear screen waits for it.
TEST_F(StageQuestsTest, AWonStageShowsTheQuestsItAdvancedBeforeItsClearScreen) {
    user().SetScore(3, 100);  // the princess quest of map 3 is available
    LumoQuestManager::Inst().UpdateAccept();
    ASSERT_NE(LumoQuestManager::Inst().GetQuestData(4), nullptr);
    TapWinningWalk();
    GameObject* list = runner.Find("UI Root Pop/Panel (UI)/Grid (Quest List)");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(runner.RunUntil([&] { return !list->children().empty(); }, 3000)) << "no banner";
    // The checks from here on fix the order: with a banner in the list the clear screen is not
    // open, and once it opens no banner is showing.
    EXPECT_FALSE(Open("LumoUILevelClear")) << "the clear screen waits for the banner";
    EXPECT_EQ(LumoQuestManager::Inst().GetQuestData(4)->nAmount(), 1);
    ASSERT_TRUE(runner.RunUntil([&] { return Open("LumoUILevelClear"); }, 6000));
    EXPECT_FALSE(LumoUIQuestList::IsShowing());
    // QuestScreensTest clears the quests in its TearDown; this fixture is another one, so the test
    // does it, or quest 4 would stay in the singleton.
    LumoQuestManager::Inst().Clear();
}

}  // namespace
}  // namespace lumo::test
