/*
 * Checks how a played stage ends on screen: which clear or fail template is chosen, what the
 * result and pause screens write to the profile, and where their buttons lead. The template rules
 * are plain functions, checked from tables without a scene. The other tests run on StageSceneTest:
 * they lose or win a stage, or open a clear screen directly with Show, press a button by its
 * hook's name, then compare the stack of open screens, the profile and the stored text. Many
 * effects need frames, so a step or a wait for the stage's turn often comes between a press and
 * its check.
 */
#include "screens/LumoUIResult.h"

#include <gtest/gtest.h>

#include "data/LumoWorldMapTable.h"
#include "platform/Sprite.h"
#include "platform/Widgets.h"
#include "screens/LumoUIShop.h"
#include "tests/screens/StageSceneSupport.h"

namespace lumo {
namespace {

TEST(LevelClearTemplate, TheFirstMatchingKindChoosesIt) {
    struct Case {
        bool princess, rescuer, boss, last, bossMap;
        const char* want;
    };
    // The flags are not equal in rank. Princess wins over rescuer, as in row two, until last is
    // set as well, which gives Wizard in row three. Boss needs both the boss flag and bossMap:
    // either one alone, rows six and eight, falls back to Normal.
    const Case cases[] = {
        {true, false, false, false, false, "LevelClear (Princess)"},
        {true, true, false, false, false, "LevelClear (Princess)"},
        {true, true, false, true, false, "LevelClear (Wizard)"},  // the last princess map that is a rescuer map
        {false, true, true, false, true, "LevelClear (Wizard)"},
        {false, false, true, false, true, "LevelClear (Boss)"},
        {false, false, true, false, false, "LevelClear (Normal)"},  // the profile does not know the boss map yet
        {true, false, false, true, false, "LevelClear (Princess) Last"},
        {false, false, false, false, true, "LevelClear (Normal)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LumoUILevelClear::TemplateFor(c.princess, c.rescuer, c.boss, c.last, c.bossMap),
                  std::string("Prefabs_v2/Popup/LevelResult/") + c.want)
            << c.princess << c.rescuer << c.boss << c.last << c.bossMap;
}

TEST(LevelClearTemplate, SeaStagesAreTheTwoStretchesAndTwoRewardStages) {
    struct Case {
        int stage;
        bool reward, sea;
    };
    // Both stretches include their ends, 80 to 101 and 310 to 334, so each end is listed with the
    // neighbour just outside it. Stages 4 and 12 are sea as reward stages and land otherwise;
    // stage 5 shows that being a reward stage is not enough.
    const Case cases[] = {{80, false, true},  {101, false, true}, {90, true, true},   {79, false, false},
                          {102, false, false}, {310, false, true}, {334, true, true},  {309, false, false},
                          {335, false, false}, {4, true, true},   {12, true, true},   {4, false, false},
                          {12, false, false},  {5, true, false},  {1, false, false}};
    for (const Case& c : cases)
        EXPECT_EQ(LumoUILevelClearLandCheck::IsSea(c.stage, c.reward), c.sea) << c.stage << (c.reward ? " reward" : "");
}

TEST(LevelFailTemplate, TheEscortsHealthChoosesIt) {
    EXPECT_EQ(LumoUILevelFail::TemplateFor(false, 0), "Prefabs_v2/Popup/LevelResult/Fx-LevelFail (Prefab)");
    EXPECT_EQ(LumoUILevelFail::TemplateFor(true, 3), "Prefabs_v2/Popup/LevelResult/Fx-LevelFail (Prefab) withPrincess");
    EXPECT_EQ(LumoUILevelFail::TemplateFor(true, 0), "Prefabs_v2/Popup/LevelResult/Fx-LevelFail (Prefab) PrincessDie");
}

class ResultScreensTest : public test::StageSceneTest {
protected:
    LumoUILevelFail* Fail() { return LumoUILevelFail::Inst(); }
};

TEST_F(ResultScreensTest, TheClearScreenAddsItsStarsToTheProfileEachTime) {
    // A start other than zero tells adding from overwriting: 4 + 2 = 6 here, then 6 + 3 = 9 for
    // the second clear, with no regard to the stars the stage gave before.
    user().Star(4);
    // The first five arguments are princess, stars, score, stage and reward stage; the last one
    // asks for the new-score badge.
    GameObject* first = LumoUILevelClear::Show(false, 2, 12345, 3, false, false, false, false, false);
    ASSERT_NE(first, nullptr);
    runner.Step();
    EXPECT_EQ(user().Star(), 6);
    EXPECT_EQ(Stored("Star"), "6");
    LumoUILevelClear* screen = first->GetComponent<LumoUILevelClear>();
    ASSERT_NE(screen->uiLabelScore, nullptr);
    EXPECT_EQ(screen->uiLabelScore->text(), "12,345");
    EXPECT_TRUE(screen->m_IsNoraml);
    EXPECT_EQ(Stack(), Names{"LumoUILevelClear"});

    // The same stage cleared again with three stars: three more. A clear
    // screen is always a new one.
    GameObject* second = LumoUILevelClear::Show(false, 3, 900, 3, false, false, false, false, false);
    runner.Step();
    EXPECT_NE(second, first);
    EXPECT_EQ(user().Star(), 9);
    EXPECT_EQ(Stored("Star"), "9");
}

TEST_F(ResultScreensTest, TheClearScreenStartsItsStarsAndReportsTheScoreOnce) {
    std::vector<std::pair<std::string, int>> scores;
    std::vector<std::string> achievements;
    LumoUIPopup::links.ReportScore = [&](const std::string& board, int score) { scores.emplace_back(board, score); };
    LumoUIPopup::links.AdvanceAchievement = [&](const std::string& id) { achievements.push_back(id); };
    GameObject* go = LumoUILevelClear::Show(false, 2, 5000, 1, false, false, false, false, false);
    ASSERT_NE(go, nullptr);
    // Far more frames than one report needs: a score sent on every frame would make the list
    // longer than one entry and fail the comparison.
    runner.Step(30);
    EXPECT_EQ(scores, (std::vector<std::pair<std::string, int>>{{"Leaderboard", 5000}}));
    EXPECT_EQ(achievements, std::vector<std::string>{"achievement-1"});
}

TEST_F(ResultScreensTest, TheNewScoreBadgeSitsOnTheScreenOrItsThirdStep) {
    for (const bool princess : {false, true}) {
        GameObject* go = LumoUILevelClear::Show(princess, 3, 64000, 7, false, false, false, false, true);
        ASSERT_NE(go, nullptr);
        GameObject* badge = go->FindDeep("NewScore");
        ASSERT_NE(badge, nullptr) << princess;
        EXPECT_EQ(badge->parent()->name(), princess ? "Step 3" : go->name());
        GameObject* label = badge->FindDeep("Label (Score)");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetComponent<Label>()->text(), "64,000");
    }
}

TEST_F(ResultScreensTest, TheNormalScreenShowsTheSeaOnSeaStages) {
    struct Case {
        int stage;
        bool reward, sea;
    };
    // Stage 90 lies in the first sea stretch. Stage 4 comes twice, with only the reward flag
    // changed, to show that the flag alone swaps sea for land and boat for horse.
    for (const Case c : {Case{90, false, true}, Case{4, true, true}, Case{4, false, false}}) {
        // Cues pile up in the fixture; without this the second round would also see the first
        // one's, and the match with a single name would fail.
        cues.clear();
        GameObject* go = LumoUILevelClear::Show(false, 1, 100, c.stage, c.reward, false, false, false, false);
        ASSERT_NE(go, nullptr);
        auto* land = go->GetComponentInChildren<LumoUILevelClearLandCheck>(true);
        ASSERT_NE(land, nullptr);
        ASSERT_TRUE(land->goSea && land->goLand);
        EXPECT_EQ(land->goSea->activeSelf(), c.sea) << c.stage;
        EXPECT_EQ(land->goLand->activeSelf(), !c.sea) << c.stage;
        EXPECT_EQ(cues, Names{c.sea ? "Boat" : "HorseRun"});
    }
}

TEST_F(ResultScreensTest, AWonCurrentLevelMakesTheNextOneTheNextLevel) {
    // The table gets one entry, for level 5. Level 1 is absent and still leads to 2, while 10003,
    // absent too, leads to 0.
    LumoWorldMapTable::Add(5, {.nNextMapID = 10002});
    struct Case {
        int now, stage;
        bool reward;
        int nextBefore, nextAfter;
    };
    // Only a clear of the current level moves the next one on: with 7 as current and stage 5
    // cleared, 7 stays. The last case is reward stage 3, whose map id is 10003.
    const Case cases[] = {
        {1, 1, false, 1, 2},       // the first level is followed by the second
        {5, 5, false, 5, 10002},   // the table's next level
        {7, 5, false, 7, 7},       // an older level changes nothing
        {10003, 3, true, 10003, 0},  // a level the table does not know: none
    };
    for (const Case& c : cases) {
        // each press goes to the world map: the next case plays the stage again
        if (runner.engine().sceneName() != "SceneStage") runner.engine().LoadScene("SceneStage");
        ASSERT_TRUE(WaitForTurn());
        user().nStageIDNow(c.now);
        user().nStageIDNext(c.nextBefore);
        GameObject* go = LumoUILevelClear::Show(false, 1, 100, c.stage, c.reward, false, false, false, false);
        runner.RunSeconds(3);  // the buttons come in after the stars
        Press(go, "OnClickWorldMap");
        EXPECT_EQ(user().nStageIDNext(), c.nextAfter) << c.now << " " << c.stage;
        // An older level leaves the next one alone, so there is no new stored value to compare.
        if (c.now == GetMapID(c.stage, c.reward)) {
            EXPECT_EQ(Stored("stageIdNext"), std::to_string(c.nextAfter)) << "saved";
        }
    }
    LumoWorldMapTable::Clear();
}

// With the game's flow: the world map through the loading screen.
class ResultFlowTest : public ResultScreensTest {
protected:
    bool WithFlow() const override { return true; }
};

TEST_F(ResultFlowTest, NextGoesToTheWorldMapToWalkOnToTheNextStage) {
    user().nStageIDNow(1);
    GameObject* go = LumoUILevelClear::Show(false, 1, 100, 1, false, false, false, false, false);
    runner.RunSeconds(3);
    Press(go, "OnClickNextStage");
    runner.Step(2);
    EXPECT_EQ(runner.engine().sceneName(), "Loading");
    ASSERT_TRUE(runner.RunUntil([&] { return runner.engine().sceneName() == "Worldmap"; }, 600));
    EXPECT_EQ(user().nStageIDNext(), 2);
    EXPECT_TRUE(LumoChangeScene::autoPopup) << "the map offers the next stage once the knight is there";
    // Static, so it is put back for the tests that follow.
    LumoChangeScene::autoPopup = false;
}

TEST_F(ResultScreensTest, AContinueCostsTenGoldAndGivesFiveMoves) {
    LoseStage();
    EXPECT_EQ(Stack(), Names{"LumoUILevelFail"});
    EXPECT_EQ(std::count(cues.begin(), cues.end(), "BasicPopout"), 1) << "its cue once";
    GameObject* screen = Fail()->gameObject();
    EXPECT_EQ(screen->name(), "Fx-LevelFail (Prefab)");

    // 9 gold: the not-enough-gold popup covers the fail screen; nothing is spent.
    user().gold(9);
    // One gold short of the price of 10. The press must change neither gold nor moves, and the
    // fail screen has to stay alive though inactive, since the back key returns to it.
    Press(screen, "OnClickBuyMove");
    EXPECT_EQ(Stack(), Names{"LumoUIPopupNotEnoughGold"}) << "the fail screen is hidden under it";
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(user().gold(), 9);
    EXPECT_EQ(stage->moves(), 0);
    runner.Key(Key::Escape);
    runner.Step(2);
    EXPECT_EQ(Stack(), Names{"LumoUILevelFail"}) << "back on the fail screen";
    EXPECT_TRUE(screen->activeSelf());

    // 10 gold: the stage goes on with five moves and no gold left.
    user().gold(10);
    // Exactly the price, so the smallest amount that works: 10 - 10 = 0 gold, and 0 + 5 = 5 moves.
    Press(screen, "OnClickBuyMove");
    runner.Step();
    EXPECT_EQ(user().gold(), 0);
    EXPECT_EQ(Stored("gold"), "0");
    EXPECT_TRUE(Stack().empty());
    ASSERT_TRUE(WaitForTurn());
    EXPECT_EQ(stage->moves(), 5);
    EXPECT_FALSE(stage->isFinished());
}

TEST_F(ResultScreensTest, BuyingHealthWithNoMovesLeftAddsFiveMoves) {
    LoseStage();
    user().gold(30);
    // Health alone would leave a stage with zero moves that could not be played on, so this
    // purchase brings moves as well, for 30 - 20 = 10 gold.
    Press(Fail()->gameObject(), "OnClickBuyHp");
    EXPECT_EQ(user().gold(), 20);
    ASSERT_TRUE(WaitForTurn());
    EXPECT_EQ(stage->moves(), 5);
}

TEST_F(ResultScreensTest, RetryWithoutAHeartOffersHearts) {
    LoseStage();
    LumoUILevelFail* fail = Fail();
    ASSERT_TRUE(fail->goRetry && fail->goHeartZero);
    EXPECT_TRUE(fail->goRetry->activeSelf());
    EXPECT_FALSE(fail->goHeartZero->activeSelf());
    // The hearts are taken away after the loss, with the retry button already showing; the press
    // then swaps it for the heart button and starts nothing.
    user().heartLoad(0);
    Press(fail->gameObject(), "OnClickRetry");
    EXPECT_FALSE(fail->goRetry->activeSelf());
    EXPECT_TRUE(fail->goHeartZero->activeSelf());
    EXPECT_EQ(Stack(), Names{"LumoUILevelFail"});

    // Its heart button: the heart shop over the stage until the world map
    // exists. The fail screen's layer is drawn above the shop's, so it steps
    // aside while the shop is open.
    Press(fail->gameObject(), "OnClickHeartShop");
    EXPECT_EQ(Stack(), Names{"LumoUIHeartShop"});
    EXPECT_FALSE(fail->gameObject()->activeInHierarchy());
    runner.Key(Key::Escape);
    runner.Step(2);
    EXPECT_EQ(Stack(), Names{"LumoUILevelFail"}) << "the shop closed with nothing bought";
    EXPECT_TRUE(fail->gameObject()->activeInHierarchy());
    EXPECT_TRUE(fail->goHeartZero->activeSelf()) << "still no heart";
}

TEST_F(ResultScreensTest, HeartsBoughtFromTheFailScreenBringItsRetryBack) {
    LoseStage();
    LumoUILevelFail* fail = Fail();
    user().heartLoad(0);
    user().gold(4);
    Press(fail->gameObject(), "OnClickRetry");
    Press(fail->gameObject(), "OnClickHeartShop");
    ASSERT_TRUE(LumoUIHeartShop::Inst());
    // Sends the shop's purchase hook directly, with the product's name as its text, so no tap on a
    // row of the shop is needed.
    ASSERT_TRUE(LumoUIHeartShop::Inst()->gameObject()->SendHook("OnClickGoldHeart", HookArg{.text = "Heart-1"}));
    runner.Step(2);
    EXPECT_EQ(user().heart(), 1);
    EXPECT_EQ(Stack(), Names{"LumoUIHeartAdded"});
    EXPECT_FALSE(fail->gameObject()->activeInHierarchy()) << "it would show through the hearts-added popup";
    // The fail screen returns after this popup, not right after the purchase, and goes by the
    // hearts held then: 1 now, so retry replaces the heart button.
    Press(LumoUIHeartAdded::Inst()->gameObject(), "OnClickOK");
    EXPECT_EQ(Stack(), Names{"LumoUILevelFail"});
    EXPECT_TRUE(fail->goRetry->activeSelf()) << "a heart to play again with";
    EXPECT_FALSE(fail->goHeartZero->activeSelf());
    Press(fail->gameObject(), "OnClickRetry");
    ASSERT_TRUE(WaitForTurn());
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(user().heart(), 0) << "the new start took the heart bought";
}

TEST_F(ResultScreensTest, RetryWithAHeartPlaysTheStageAgain) {
    LoseStage();
    user().heartLoad(2);
    Press(Fail()->gameObject(), "OnClickRetry");
    ASSERT_TRUE(WaitForTurn());
    EXPECT_TRUE(Stack().empty());
    // The moves are back at the model's full number. Inst() is asked here because the retry may
    // have set up the stage afresh.
    EXPECT_EQ(LumoStageManager::Inst().moves(), LumoStageManager::Inst().model().moves());
    EXPECT_FALSE(LumoStageManager::Inst().isFinished());
    EXPECT_EQ(user().heart(), 1) << "the new start takes a heart";
}

TEST_F(ResultScreensTest, TheBackKeyPausesAndThePausesTogglesAreSaved) {
    // One of the three starts muted, so a single tap on each covers both directions: uiToggleBGM
    // goes from 1 to 0, the other two from 0 to 1.
    user().isBGMMute(true);
    runner.Key(Key::Escape);
    runner.Step(2);
    ASSERT_EQ(Stack(), Names{"LumoUIPopupPause"});
    LumoUIPopupPause* pause = LumoUIPopupPause::Inst();
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(pause->uiToggleFXSound && pause->uiToggleBGM && pause->uiToggleENV);
    EXPECT_FALSE(pause->uiToggleFXSound->isOn());
    EXPECT_TRUE(pause->uiToggleBGM->isOn()) << "on means muted";
    EXPECT_FALSE(pause->uiToggleENV->isOn());

    for (Toggle* t : {pause->uiToggleFXSound, pause->uiToggleBGM, pause->uiToggleENV}) {
        ASSERT_TRUE(runner.TapOn(t->gameObject()));
        runner.Step(2);
    }
    EXPECT_TRUE(user().isSFXMute());
    EXPECT_FALSE(user().isBGMMute());
    EXPECT_TRUE(user().isEVSMute());
    EXPECT_EQ(Stored("sfx"), "1");
    EXPECT_EQ(Stored("bgm"), "0");
    EXPECT_EQ(Stored("evs"), "1");

    runner.Key(Key::Escape);
    runner.Step(2);
    EXPECT_TRUE(Stack().empty()) << "the back key closes it";
}

TEST_F(ResultScreensTest, ThePauseRetryWithoutAHeartOpensTheHeartPopup) {
    user().heartLoad(0);
    runner.Key(Key::Escape);
    runner.Step(2);
    ASSERT_NE(LumoUIPopupPause::Inst(), nullptr);
    // The pause menu must be off the stack once the heart popup is on it; the popup then shows its
    // inGame half, since a stage is being played.
    Press(LumoUIPopupPause::Inst()->gameObject(), "OnRetry");
    runner.Step();
    EXPECT_EQ(Stack(), Names{"LumoUIPopupNotEnoughHeart"});
    LumoUIPopupNotEnoughHeart* hearts = LumoUIPopupNotEnoughHeart::Inst();
    ASSERT_TRUE(hearts->inGame && hearts->inWorldmap);
    EXPECT_TRUE(hearts->inGame->activeSelf()) << "in the stage";
    EXPECT_FALSE(hearts->inWorldmap->activeSelf());
}

// The pause menu opened while the last move still plays: the result screen
// takes its place. (Left open, it would stay drawn over the clear screen
// while that screen takes every tap and the back key.)
TEST_F(ResultScreensTest, AResultScreenClosesThePauseMenuOpenedDuringTheLastMove) {
    for (const bool won : {true, false}) {
        const std::string screen = won ? "LumoUILevelClear" : "LumoUILevelFail";
        if (won)
            TapWinningWalk();
        else
            TapLosingMove();
        // Two frames: the last move has begun but has not ended, which is the moment when pausing
        // is still allowed and the result is still to come.
        runner.Step(2);
        ASSERT_TRUE(stage->MayPause()) << screen;
        runner.Key(Key::Escape);
        runner.Step(2);
        ASSERT_EQ(Stack(), Names{"LumoUIPopupPause"}) << screen;
        ASSERT_TRUE(runner.RunUntil([&] { return Open(screen); }, 6000)) << screen;
        runner.Step(2);
        EXPECT_EQ(Stack(), Names{screen});
        for (UiScreen* open : runner.engine().uiStack().screens()) open->Close();
        runner.Step();
    }
}

// A booster chosen and not yet aimed is no booster used: leaving the stage
// from the pause menu gives it back.
TEST_F(ResultScreensTest, LeavingFromThePauseMenuGivesAChosenBoosterBack) {
    using I = LumoCSVItem::E_ITEM;
    const int hammer = static_cast<int>(I::Hammer);
    for (const char* leave : {"OnRetry", "OnClickWorldMap"}) {
        // Sets the amount and does not add to it: the second round begins with the hammer given
        // back in the first, and a tap must still bring the count from 1 to 0.
        user().UpdateItem(hammer, 1, false);
        GameObject* item = runner.Find("UI Root Pop/Panel (UI)/Location (Item)/Item Slot/Item1/Button");
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(runner.TapOn(item));
        runner.Step(2);
        ASSERT_EQ(stage->chosenBooster(), I::Hammer) << leave;
        // Choosing takes the hammer out of the profile at once, so leaving has to put it back, in
        // memory and in the stored text.
        ASSERT_EQ(user().GetItemAmount(hammer), 0) << leave;
        ASSERT_TRUE(runner.TapOn(runner.Find("UI Root Pop/Panel (UI)/Pause")));
        runner.Step(2);
        ASSERT_NE(LumoUIPopupPause::Inst(), nullptr) << "the pause button pauses with a booster chosen";
        Press(LumoUIPopupPause::Inst()->gameObject(), leave);
        ASSERT_TRUE(WaitForTurn()) << leave;
        // Leaving can bring a new stage manager, and the next round reads chosenBooster through
        // this pointer.
        stage = &LumoStageManager::Inst();
        EXPECT_EQ(user().GetItemAmount(hammer), 1) << leave;
        EXPECT_EQ(Stored("item_" + std::to_string(hammer)), "1") << leave;
    }
}

TEST_F(ResultScreensTest, ALostStageDoesNotPause) {
    LoseStage();
    // A lost stage refuses to pause, so the key below must neither add a pause menu nor close the
    // fail screen.
    EXPECT_FALSE(stage->MayPause());
    runner.Key(Key::Escape);
    runner.Step(2);
    EXPECT_EQ(Stack(), Names{"LumoUILevelFail"}) << "the fail screen keeps the back key";
}

}  // namespace
}  // namespace lumo
