/*
 * Plays the world map scene headless on a five-level world of its own. The fixture writes the
 * scene, templates and maps into a temporary folder and lays it over the game's resources, with
 * settings and profile kept in memory. A test sets the player's progress, scores and purse first
 * and then calls Open, since loading the scene is what acts on them. It then steps the engine and
 * reads the result from the knight's marker, the stack of open popups and the profile.
 */
#include "screens/LumoUIQuest.h"
#include "worldmap/LumoWorldMap.h"

#include <gtest/gtest.h>

#include <fstream>

#include "data/LumoCSVManager.h"
#include "platform/Headless.h"
#include "platform/Localization.h"
#include "platform/Platform.h"
#include "platform/Sprite.h"
#include "profile/LumoPlayerPrefs.h"
#include "profile/LumoProfileStore.h"
#include "profile/LumoUserManager.h"
#include "screens/LumoChangeScene.h"
#include "tests/TestSupport.h"
#include "worldmap/GameComponents.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using A = LumoUIWorldMapLevel::E_ACTIVE;

// A small world of its own: two stretches, the second behind Lock-1; the
// levels 1, 2, reward 1, then 3 and 381 (381 has no map: the end of the content).
const char* kScene = R"J({"objects": [
  {"name": "SceneWorldMap", "components": [{"type": "LumoSceneWorldMap"}]},
  {"name": "UI Root", "children": [{"name": "Panel (Worldmap)", "children": [
    {"name": "WorldMap 1", "components": [{"type": "LumoWorldMap", "WorldNumber": 1}], "children": [
      {"name": "Level (Position)", "children": [
        {"name": "Stretch-1", "children": [
          {"name": "Level-1", "position": [0, -400]}, {"name": "Level-2", "position": [0, -250]},
          {"name": "Level-R-1", "position": [0, -100]}]},
        {"name": "Stretch-2", "children": [
          {"name": "Level-3", "position": [0, 100]}, {"name": "Level-381", "position": [0, 250]}]}]},
      {"name": "Stage Lock", "children": [
        {"name": "Lock-1", "position": [0, 0], "components": [
          {"type": "LumoUIWorldMapLock"},
          {"type": "Sprite", "image": "UI/Icon_Lock", "size": [80, 80]},
          {"type": "BoxCollider2D", "size": [100, 100]}, {"type": "Button", "hook": "OnClickLock"}],
         "children": [{"name": "Talkbox", "active": false}]}]}]}]}]},
  {"name": "UI Root Pop", "children": [{"name": "Panel (HUD)"}, {"name": "Panel (UI)", "children": [{"name": "Popup"}]}]},
  {"name": "Blur UI Root", "children": [{"name": "Panel (Blur UI)"}]}
]})J";

// The component's strings name child objects, so a child renamed here must be renamed in both
// places. The child Navi is where the knight's marker hangs, which is how the tests tell the level
// he stands on.
const char* kLevel = R"J({"name": "Level", "components": [
    {"type": "LumoUIWorldMapLevel", "goActive": "Active", "goDeActive": "Grey", "goReward": "Chest",
     "goRewardDeActive": "Grey Chest", "goClearMark": "Mark", "uiLevel": "Number", "uiStarQty": "Stars",
     "uiClearLevel": "Cleared", "goNavi": "Navi"},
    {"type": "BoxCollider2D", "size": [100, 100]}, {"type": "Button", "hook": "OnClickStart"}],
  "children": [{"name": "Active"}, {"name": "Grey"}, {"name": "Chest"}, {"name": "Grey Chest"}, {"name": "Mark"},
    {"name": "Number", "components": [{"type": "Label"}]}, {"name": "Stars", "components": [{"type": "Label"}]},
    {"name": "Cleared", "components": [{"type": "Label"}]}, {"name": "Navi"}]})J";

// One template serves both marker files, the player's own and the princess's.
const char* kNavi = R"J({"name": "Navi", "components": [
    {"type": "LumoUIWorldMapNavi", "uiPicture": "Picture", "uiFrame": "Frame"}, {"type": "BoxCollider2D"}],
  "children": [{"name": "Frame", "components": [{"type": "Sprite"}]}, {"name": "Picture", "components": [{"type": "Sprite"}]}]})J";

// A 6 x 6 board whose goal value becomes the last cell of the third row. With MaxScore 1000 and
// thresholds 30 60 90, more than one star needs a score of at least 610.
std::string Map(const char* goal) {
    return std::string("Size 6\nCheckBlock 1 1 1 1\nCreateBlock 1 1 1 1 1 1 1 1 1 1\nLMT 20\nMaxScore 1000\nScore 30 60 90\n"
                       "1 1 1 1 1 1\n1 1 6 1 1 1\n1 1 1 1 1 ") +
           goal + "\n1 1 1 1 1 1\n1 1 1 1 1 1\n2 1 1 1 1 1\n";
}

class WorldMapTest : public ::testing::Test {
protected:
    // The files must be on disk and the components registered before a test loads the scene, which
    // is built from both. Memory settings and a memory profile keep the player's own progress out
    // of the tests.
    void SetUp() override {
        Platform::SetSettings(std::make_unique<MemoryStoredSettings>());
        const std::vector<std::pair<std::string, std::string>> files = {
            {"Scenes/Worldmap.json", kScene},
            {"Prefabs_v2/Worldmap/Level.json", kLevel},
            {"Prefabs_v2/Worldmap/Navi(Mine).json", kNavi},
            {"Prefabs_v2/Worldmap/Navi (Princess).json", kNavi},
            {"Prefabs_v2/Worldmap/Clear Mark (Get).json", R"J({"name": "Clear Mark (Get)"})J"},
            {"Prefabs_v2/Worldmap/NaviScreen.json", R"J({"name": "NaviScreen"})J"},
            {"Prefabs_v2/Popup/Start Level/Start.json", R"J({"name": "Start", "components": [{"type": "LumoUIWorldMapStart"}]})J"},
            {"Prefabs_v2/Popup/Locked Stage/Stage Locked (Prefab).json",
             R"J({"name": "Stage Locked (Prefab)", "components": [{"type": "LumoUIPopupStageLocked"}]})J"},
            {"Prefabs_v2/Popup/Clear all level/Max Level Clear.json",
             R"J({"name": "Max Level Clear", "components": [{"type": "LumoUIPopupMaxLevelClear"}]})J"},
            {"Maps/1.txt", Map("5")}, {"Maps/2.txt", Map("5")}, {"Maps/R1.txt", Map("5")}, {"Maps/3.txt", Map("5")},
        };
        for (const auto& [path, text] : files) {
            // The paths nest several folders deep, and writing a file does not create its folders.
            fs::create_directories((overlay.path() / path).parent_path());
            std::ofstream(overlay.path() / path) << text;
        }
        std::string error;
        ASSERT_TRUE(Platform::UseResourceOverlay(overlay.path(), error)) << error;
        RegisterGameComponents();
        Localization::SetLanguage("EN");
        OpenMemoryProfile();
        LumoWorldMapTable::Clear();
        // Off by default, so that the next level's start popup does not turn up in the stacks the
        // tests compare; the walking test turns it on.
        LumoChangeScene::autoPopup = false;
    }
    // These statics outlive the fixture, so they are put back for the next test. This runs before
    // the members are destroyed, so the platform lets go of the overlay while its folder object
    // still exists.
    void TearDown() override {
        LumoWorldMapTable::Clear();
        LumoUIPopup::links = {};
        Platform::SetResources(nullptr);
        Platform::SetSettings(nullptr);
    }
    LumoUserManager& user() { return LumoUserManager::Inst(); }
    // The level the knight stands on and the one he is to walk to; equal values leave him
    // standing. Call it before Open.
    void Progress(int now, int next) {
        user().nStageIDNow(now);
        user().nStageIDNext(next);
    }
    // Loads the scene and gives it three steps to set itself up before the panel is looked for.
    // Returns null when the panel is missing, so callers check it first.
    LumoWorldMap* Open() {
        runner.engine().LoadScene("Worldmap");
        runner.Step(3);
        GameObject* panel = runner.Find("UI Root/Panel (Worldmap)/WorldMap 1");
        return panel ? panel->GetComponent<LumoWorldMap>() : nullptr;
    }
    // Takes map ids, in which reward stage 1 is 10001. The level must be on the map, as the result
    // of Level is used unchecked.
    static A Look(LumoWorldMap* map, int mapID) { return map->Level(mapID)->eActive(); }
    static GameObject* Under(LumoWorldMap* map, int mapID) { return map->Level(mapID)->goNavi; }
    Names Stack() { return runner.engine().uiStack().Names(); }

    // Declared before the runner and so destroyed after it: the folder object outlives the engine
    // that loads from it.
    test::TempDir overlay;
    HeadlessRunner runner;
};

// A fresh profile gets level 1 as both its current and its next level. The same visit fills the
// table from the scene: play order is 1, 2, 10001, 3, 381, so the reward stage has sequence number
// 3 and the lock belongs to index 3, level 3.
TEST_F(WorldMapTest, AFirstVisitStandsOnTheFirstLevelAndWalksNowhere) {
    LumoWorldMap* map = Open();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(user().nStageIDNow(), 1);
    EXPECT_EQ(user().nStageIDNext(), 1);
    // Asserted rather than expected, because levels()[3] is read further down.
    ASSERT_EQ(map->levels().size(), 5u);
    EXPECT_EQ(map->knightMarker()->parent(), Under(map, 1));
    EXPECT_EQ(Look(map, 1), A::Active);
    for (int id : {2, 10001, 3}) EXPECT_EQ(Look(map, id), A::DeActive) << id;
    // The table: the chain of next levels, the sequence numbers, the lock and the end.
    const std::vector<std::pair<int, int>> chain = {{1, 2}, {2, 10001}, {10001, 3}, {3, 381}, {381, 0}};
    for (const auto& [id, next] : chain) EXPECT_EQ(LumoWorldMapTable::GetNextID(id), next) << id;
    EXPECT_EQ(LumoWorldMapTable::GetC2SMapID(10001), 3);
    EXPECT_TRUE(LumoWorldMapTable::Find(3)->IsNextLock);
    EXPECT_FALSE(LumoWorldMapTable::Find(2)->IsNextLock);
    EXPECT_TRUE(LumoWorldMapTable::Find(381)->IsEndStage);
    EXPECT_EQ(map->levels()[3].uiLock->id(), 1);
    // Long enough for a walk to show, had one been started.
    runner.RunSeconds(2);
    EXPECT_EQ(map->knightMarker()->parent(), Under(map, 1)) << "nothing to walk to";
    EXPECT_TRUE(Stack().empty());
}

// The order under test is news, walk, start popup. Scrolling is already off while the news is
// still open, and it comes back only with the knight's arrival, which also moves the current level
// on to 2.
TEST_F(WorldMapTest, AWonLevelShowsItsStarsAndTheKnightWalksOnAndOffersTheNext) {
    Progress(1, 2);
    user().SetScore(1, 500);   // 50 %: one star
    user().SetScore(2, 600);   // exactly on the second threshold: still one
    LumoChangeScene::autoPopup = true;
    LumoWorldMap* map = Open();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Level(1)->m_nStarCount, 1);
    EXPECT_FALSE(map->isEnableScroll()) << "no taps while the knight walks";
    // The scores made the quests of maps 1 and 2 available: that news comes
    // first and holds the map; the knight walks once it is closed.
    runner.Step(3);
    ASSERT_EQ(Stack(), Names{"LumoUIPopupNewQuest"});
    EXPECT_GT(user().newQuestCount(), 0);
    // Without the news in the way the marker could have left level 1 in this second.
    runner.RunSeconds(1);
    EXPECT_EQ(map->knightMarker()->parent(), Under(map, 1)) << "the news holds the walk";
    LumoUIPopupNewQuest::Inst()->OnClickClose();
    // The walk takes a number of steps the test does not fix, so it waits for the end of the move,
    // up to a limit.
    ASSERT_TRUE(runner.RunUntil([&] { return !map->isMapMove(); }, 600));
    EXPECT_EQ(map->knightMarker()->parent(), Under(map, 2));
    EXPECT_EQ(user().nStageIDNow(), 2);
    EXPECT_EQ(Look(map, 2), A::Active);
    EXPECT_TRUE(map->isEnableScroll());
    runner.Step(2);
    EXPECT_EQ(Stack(), Names{"LumoUIWorldMapStart"}) << "the next level's start opens by itself";
    EXPECT_EQ(LumoUIWorldMapStart::Inst()->m_nStageID, 2);
}

// The lock stands between reward stage 1 and level 3, so the knight waits at 10001 with 3 as his
// next level. It costs 30 gold: 29 is refused and leaves purse and lock as they were, while 30 is
// taken whole, releases the lock and sets him walking without another visit.
TEST_F(WorldMapTest, ALockStopsTheKnightUntilItIsOpened) {
    Progress(10001, 3);
    user().SetScore(10001, 900);
    user().gold(29);
    LumoWorldMap* map = Open();
    ASSERT_NE(map, nullptr);
    runner.RunSeconds(1);
    // A lock is reached through the first level behind it, here level 3 at index 3.
    LumoUIWorldMapLock* lock = map->levels()[3].uiLock;
    ASSERT_NE(lock, nullptr);
    ASSERT_NE(lock->Talkbox, nullptr);
    EXPECT_EQ(lock->eState(), LumoUIWorldMapLock::E_STATE::Lock);
    EXPECT_TRUE(lock->Talkbox->activeSelf()) << "the door keeper speaks";
    EXPECT_EQ(map->knightMarker()->parent(), Under(map, 10001));

    ASSERT_TRUE(runner.TapOn(lock->gameObject()));
    runner.Step(2);
    ASSERT_EQ(Stack(), Names{"LumoUIPopupStageLocked"});
    LumoUIPopupStageLocked* popup = LumoUIPopupStageLocked::Inst();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_nID, 1);
    popup->OnClickGold();  // 29 gold: refused
    runner.Step();
    EXPECT_EQ(user().gold(), 29);
    // The profile counts locks from 0, so Lock-1, with id 1, is entry 0 here.
    EXPECT_TRUE(user().GetIsLockStage(0));
    // The refusal put a notice on top of the popup, so it takes two presses to empty the stack.
    popup->OnClickOK();  // closes the notice
    popup->OnClickOK();  // closes the popup
    runner.Step(2);
    EXPECT_TRUE(Stack().empty());

    user().gold(30);
    ASSERT_TRUE(runner.TapOn(lock->gameObject()));
    runner.Step(2);
    ASSERT_NE(LumoUIPopupStageLocked::Inst(), nullptr);
    LumoUIPopupStageLocked::Inst()->OnClickGold();
    runner.Step();
    EXPECT_EQ(user().gold(), 0);
    EXPECT_FALSE(user().GetIsLockStage(0));
    EXPECT_EQ(lock->eState(), LumoUIWorldMapLock::E_STATE::Release);
    // Waits for both conditions: the marker under level 3 and the move over.
    ASSERT_TRUE(runner.RunUntil([&] { return map->knightMarker()->parent() == Under(map, 3) && !map->isMapMove(); }, 600));
    EXPECT_EQ(user().nStageIDNow(), 3);
}

// The price is read from the game's table, so a new price there does not break the test.
TEST_F(WorldMapTest, ALockOpensForItsGoldStars) {
    Progress(10001, 3);
    const int price = LumoCSVManager::Inst().stageLock().GetData(1).cvStar.value();
    ASSERT_GT(price, 0);
    // One star short must come first: paying opens the lock in the profile, which both rounds
    // share, and a refusal could no longer be seen after it.
    for (const int stars : {price - 1, price}) {
        user().Star(stars);
        LumoWorldMap* map = Open();
        ASSERT_NE(map, nullptr);
        runner.Step(5);
        // Opens the popup directly rather than by a tap on the lock, which the gold test covers.
        LumoUIPopupStageLocked::Create(map->levels()[3].uiLock);
        runner.Step();
        ASSERT_NE(LumoUIPopupStageLocked::Inst(), nullptr);
        LumoUIPopupStageLocked::Inst()->OnClickStar();
        runner.Step(2);
        EXPECT_EQ(user().GetIsLockStage(0), stars < price) << stars;
        // A refusal keeps the stars; a purchase takes the full price and leaves 0.
        EXPECT_EQ(user().Star(), stars < price ? stars : 0) << stars;
    }
}

// Level 381 has no map file, so its record marks the end. The popup comes even with autoPopup off,
// and the next level is set back from 381 to 3 so that no walk begins.
TEST_F(WorldMapTest, TheLevelWithoutAMapEndsTheContent) {
    Progress(3, 381);
    // The knight is already on level 3, behind Lock-1, so that lock has to be open.
    user().SetLockStage(0, false);
    Open();
    runner.Step(3);
    EXPECT_EQ(Stack(), Names{"LumoUIPopupMaxLevelClear"});
    EXPECT_EQ(user().nStageIDNext(), 3) << "the knight stays";
}

}  // namespace
}  // namespace lumo
