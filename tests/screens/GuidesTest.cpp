// The guides on the stage scene with the game's templates: the level guide
// once per stage and only where a page exists, the knight's hints one at a
// time and silenced for good, the bubble that sells moves.
#include "screens/LumoShowGuide.h"

#include <gtest/gtest.h>

#include "core/GCryptPlayerPrefs.h"
#include "platform/Widgets.h"
#include "screens/LumoUIShop.h"
#include "tests/screens/StageSceneSupport.h"

namespace lumo::test {
namespace {

class GuidesTest : public StageSceneTest {
protected:
    bool WithGuides() const override { return true; }
    GameObject* Bubble() {
        LumoShowGuideEvent* b = LumoShowGuideEvent::Inst();
        return b ? b->gameObject() : nullptr;
    }
};

TEST_F(GuidesTest, TheLevelGuideShowsOncePerStageWhereItHasAPage) {
    // Stage 1 has a page: it showed when the stage began.
    LumoUIPopupGuide::IsShowGuide = false;
    ASSERT_NE(LumoUIPopupGuide::Create(1), nullptr);
    runner.Step(2);
    EXPECT_TRUE(Open("LumoUIPopupGuide"));
    ASSERT_NE(LumoUIPopupGuide::Inst()->tmContents->childCount(), 0u) << "the page sits in the window";
    EXPECT_EQ(LumoUIPopupGuide::Create(1), nullptr) << "once per stage";
    Press(LumoUIPopupGuide::Inst()->gameObject(), "OnClickConfirm");
    runner.Step(20);
    EXPECT_FALSE(Open("LumoUIPopupGuide"));

    // A new stage may show its own; a stage without a page shows none.
    stage->Reset(true);
    EXPECT_FALSE(LumoUIPopupGuide::IsShowGuide);
    EXPECT_EQ(LumoUIPopupGuide::Create(3333), nullptr);
    EXPECT_FALSE(LumoUIPopupGuide::IsShowGuide);
}

TEST_F(GuidesTest, ARewardStageNeverShowsTheLevelGuide) {
    for (UiScreen* open : runner.engine().uiStack().screens()) open->Close();  // stage 1's own page
    runner.Step(2);
    stage->Reset(true);
    stage->Load(1, true, LumoMapData::LoadMap(1, false));
    ASSERT_TRUE(WaitForTurn());
    LumoUIPopupGuide::IsShowGuide = false;
    LumoShowGuide::OnShowGuide();
    runner.Step(2);
    EXPECT_FALSE(Open("LumoUIPopupGuide"));
}

TEST_F(GuidesTest, HintsShowOneAtATimeAndASilencedOneNeverAgain) {
    for (UiScreen* open : runner.engine().uiStack().screens()) open->Close();
    runner.Step(2);
    LumoShowGuide::ShowFoot();
    runner.Step(2);
    ASSERT_NE(Bubble(), nullptr);
    LumoShowGuideEvent* bubble = LumoShowGuideEvent::Inst();
    EXPECT_EQ(bubble->key, "Show footstep");
    EXPECT_EQ(bubble->GuideKey->text(), Localization::Get("Show footstep"));
    LumoShowGuide::ShowCreateFoot();
    runner.Step(2);
    EXPECT_EQ(LumoShowGuideEvent::Inst()->key, "Show footstep") << "one bubble at a time: the second is dropped";

    // Silenced with its toggle: kept in the first slot.
    ASSERT_NE(bubble->guideToggle, nullptr);
    bubble->guideToggle->Set(true);
    bubble->OnGuideClose();
    runner.Step(20);
    EXPECT_EQ(Bubble(), nullptr);
    EXPECT_EQ(user().GetKnightGuideHide(0), "Show footstep");
    EXPECT_EQ(user().GuidCheckNum(), 1);
    EXPECT_EQ(Stored("GuideNum"), "1");
    LumoShowGuide::ShowFoot();
    runner.Step(2);
    EXPECT_EQ(Bubble(), nullptr) << "silenced for good";
    LumoShowGuide::ShowCreateFoot();
    runner.Step(2);
    ASSERT_NE(Bubble(), nullptr) << "other hints still show";
    // The back key closes it and silences nothing.
    LumoShowGuideEvent::Inst()->guideToggle->Set(true);
    LumoShowGuideEvent::Inst()->OnBack();
    runner.Step(20);
    EXPECT_FALSE(LumoShowGuide::MuteCheck("Cant make footstep"));
}

TEST_F(GuidesTest, BuyingMovesWithoutTheGoldAsksForGoldAndKeepsTheBubbleAside) {
    for (UiScreen* open : runner.engine().uiStack().screens()) open->Close();
    runner.Step(2);
    user().gold(9);
    LumoShowGuide::ShowLackMoveGuide();
    runner.Step(2);
    GameObject* bubble = Bubble();
    ASSERT_NE(bubble, nullptr);
    const int moves = stage->moves();
    LumoShowGuideEvent::Inst()->OnBuyMove();
    runner.Step(2);
    EXPECT_TRUE(Open("LumoUIPopupNotEnoughGold"));
    EXPECT_FALSE(bubble->activeSelf()) << "the bubble steps aside";
    EXPECT_EQ(stage->moves(), moves);
    EXPECT_EQ(user().gold(), 9);
    LumoUIPopupNotEnoughGold::Inst()->OnClickOK();
    runner.Step(20);
    EXPECT_TRUE(bubble->activeSelf()) << "back when the popup closes";

    user().gold(30);
    LumoShowGuideEvent::Inst()->OnBuyMove();
    runner.Step(5);
    EXPECT_EQ(stage->moves(), moves + 5);
    EXPECT_EQ(user().gold(), 20);
    EXPECT_FALSE(stage->model().MovePopupCheck()) << "the bubble may come again when moves run low";
    EXPECT_EQ(Bubble(), nullptr);
}

}  // namespace
}  // namespace lumo::test
