/*
 * Drives the guide icons without a display and checks what they show, play and count. The first
 * tests put the bar up alone and feed it through the callbacks of LumoGuideValues or by setting an
 * icon's value; the later ones load map texts into the stage and read the bar from there. Time
 * passes through the runner's steps, so a new target or a changed callback variable reaches the
 * shown bar after a step. The static LumoStageManager::links is shared by the tests: it carries
 * the sound cues to the first fixture, and both fixtures reset it in TearDown.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Headless.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Widgets.h"
#include "screens/LumoUIGuide.h"
#include "worldmap/GameComponents.h"
#include "stage/LumoStageManager.h"
#include "tests/TestSupport.h"

namespace lumo {
namespace {

using G = LumoGuideIconType;
using S = LumoStageManager::E_STATE;
const char* kBar = "Prefabs_v2/HUD(InGame) Puzzle Navi/HUD(InGame) Guide Icon/Location (Guide Icon)";

// The guide bar of the game's templates, alone, with the sound cues heard.
class GuideBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents();
        LumoStageManager::links.PlaySfx = [this](const std::string& cue) { sounds.push_back(cue); };
        GameObject* go = runner.engine().Instantiate(kBar);
        ASSERT_NE(go, nullptr);
        guide = go->GetComponent<LumoUIGuide>();
        ASSERT_NE(guide, nullptr);
        runner.Step();
    }
    // links is static, while the cue handler in it captures this fixture. Left in place, it would
    // write to a destroyed vector when a later test plays a sound.
    void TearDown() override { LumoStageManager::links = {}; }

    // Add makes the icon visible and the step lets it update once, so callers get an icon that has
    // already run. A type the bar does not hold, such as Princess, gives a null pointer.
    LumoUIGuideIcon* Shown(G type) {
        guide->Add(type);
        runner.Step();
        return guide->GetUIGuideIcon(type);
    }
    int Heard(const std::string& cue) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), cue)); }
    static std::string Count(LumoUIGuideIcon* icon) { return icon->m_uiCount->text(); }
    static int Effects(LumoUIGuideIcon* icon) {
        int n = 0;
        for (GameObject* c : icon->gameObject()->children()) n += c->name() == "Fx GuideIcon (FilledUp)";
        return n;
    }

    HeadlessRunner runner;
    LumoUIGuide* guide = nullptr;
    std::vector<std::string> sounds;
};

TEST_F(GuideBarTest, HoldsTheSixIconsOfTheBarHiddenAndLaysOutOnlyTheShownOnes) {
    ASSERT_EQ(guide->m_listIcon.size(), 6u);
    for (int t = 0; t < 6; ++t) {
        LumoUIGuideIcon* icon = guide->GetUIGuideIcon(static_cast<G>(t));
        ASSERT_NE(icon, nullptr) << t;
        EXPECT_EQ(icon->gameObject()->name(), "GuideIcon_" + std::to_string(t + 1));
        EXPECT_FALSE(icon->gameObject()->activeSelf()) << t;
        ASSERT_NE(icon->m_uiBar, nullptr);
        ASSERT_NE(icon->m_uiCount, nullptr);
        ASSERT_NE(icon->m_goAnchor, nullptr);
    }
    EXPECT_EQ(guide->GetUIGuideIcon(G::Princess), nullptr) << "the escort's icon lives elsewhere";
    guide->Add(G::Key);
    guide->Add(G::Log);
    guide->Add(G::Coin);
    runner.Step();
    // Three shown icons stand 104 apart and centred on 0; the three hidden ones take no room.
    EXPECT_NEAR(guide->GetUIGuideIcon(G::Key)->gameObject()->localPosition().x, -104, 1e-3);
    EXPECT_NEAR(guide->GetUIGuideIcon(G::Log)->gameObject()->localPosition().x, 0, 1e-3);
    EXPECT_NEAR(guide->GetUIGuideIcon(G::Coin)->gameObject()->localPosition().x, 104, 1e-3);
    guide->Reset();
    runner.Step();
    for (LumoUIGuideIcon* icon : guide->m_listIcon) EXPECT_FALSE(icon->gameObject()->activeSelf());
}

TEST_F(GuideBarTest, ARisingTargetFillsAtOnePerSecondAndAFallingOneDropsAtOnce) {
    LumoUIGuideIcon* log = Shown(G::Log);
    // valueImmediate moves the shown bar itself to 0.2, while value sets the target it then climbs
    // to. After 0.3 seconds at one per second the bar is near 0.5; the tolerance of 0.03 allows
    // for whole frames.
    log->valueImmediate(0.2f);
    log->value(0.8f);
    runner.RunSeconds(0.3);
    EXPECT_NEAR(log->shownValue(), 0.5f, 0.03f);
    EXPECT_NEAR(log->m_uiBar->m_uiForeground->fillAmount(), log->shownValue(), 1e-5);
    // Another 0.5 seconds would carry the bar to about 1.0, so one that ran past its target would
    // be caught.
    runner.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(log->shownValue(), 0.8f) << "it stops at its target";
    EXPECT_EQ(Heard("InGame/Guide fillsup"), 1) << "once per fill";
    log->value(0.1f);
    runner.Step();
    EXPECT_FLOAT_EQ(log->shownValue(), 0.1f);
    EXPECT_EQ(Effects(log), 0);
    EXPECT_EQ(Heard("InGame/Guide filled"), 0);
}

TEST_F(GuideBarTest, ReachingTheEndShowsTheEffectAndTheKeyItsOwnCueFirst) {
    struct Case {
        G type;
        std::vector<std::string> cues;
    };
    // The key plays its own cue in place of the common "filled" one. Comparing the whole list
    // checks the order of the cues as well as their number.
    for (const Case& c : {Case{G::Key, {"InGame/Guide fillsup", "InGame/GuideIcon (Get key)"}},
                          Case{G::Coin, {"InGame/Guide fillsup", "InGame/Guide filled"}}}) {
        sounds.clear();
        LumoUIGuideIcon* icon = Shown(c.type);
        icon->value(1);
        ASSERT_TRUE(runner.RunUntil([&] { return icon->shownValue() >= 1; }, 120));
        EXPECT_EQ(sounds, c.cues);
        EXPECT_EQ(Effects(icon), 1);
        runner.RunSeconds(1);
        EXPECT_EQ(Effects(icon), 0) << "the effect removes itself";
        EXPECT_EQ(sounds, c.cues) << "a full bar plays nothing more";
    }
    LumoUIGuideIcon* key = guide->GetUIGuideIcon(G::Key);
    EXPECT_FALSE(key->enabled()) << "a key in hand needs no more updates";
}

TEST_F(GuideBarTest, OnlyTheSummonAndWizardGaugesRunPastOne) {
    for (int t = 0; t < 6; ++t) {
        LumoUIGuideIcon* icon = guide->GetUIGuideIcon(static_cast<G>(t));
        // The icons were not added and no step runs, so the limit does not depend on the bar
        // moving. 1.7 stays 1.7 for the two gauges and becomes 1 for the other four; -1 becomes 0
        // for the six of them.
        icon->value(1.7f);
        const bool gauge = t == static_cast<int>(G::Summon) || t == static_cast<int>(G::Wizard);
        EXPECT_FLOAT_EQ(icon->value(), gauge ? 1.7f : 1.0f) << t;
        icon->value(-1);
        EXPECT_FLOAT_EQ(icon->value(), 0) << t;
    }
}

// The rules turn a full gauge into a charge at once; the icon shows the
// gauge filling up, restarting and filling to what is left.
TEST_F(GuideBarTest, ANewChargeIsShownAsARollOverAndASpentOneAtOnce) {
    struct Case {
        G type;
        bool summon;
    };
    for (const Case& c : {Case{G::Summon, true}, Case{G::Wizard, false}}) {
        // The callbacks below hold gauge and charges by reference, so later changes reach the icon
        // without another SetValues. The conditionals pick which callback is assigned, and one
        // body serves both gauges.
        float gauge = 5;
        int charges = 0;
        LumoGuideValues v;
        (c.summon ? v.summonGauge : v.wizardGauge) = [&] { return gauge; };
        (c.summon ? v.summonMax : v.wizardMax) = [] { return 50.0f; };
        (c.summon ? v.summonCharges : v.wizardCharges) = [&] { return charges; };
        guide->SetValues(v);
        LumoUIGuideIcon* icon = Shown(c.type);
        // 5 of 50 is 0.1, and it is there after the single step in Shown, without the climb a
        // later rise gets.
        EXPECT_FLOAT_EQ(icon->shownValue(), 0.1f) << "a map begins with the gauge as it is";
        EXPECT_EQ(Count(icon), "");
        // 1.3 gauges: one charge and 0.3 left.
        gauge = 15;
        // Gauge 15 of 50 is 0.3 and the charge adds 1, making 1.3. From 0.1 the bar travels 0.9 to
        // full, restarts at 0 and climbs 0.3, about 1.2 seconds in all, which the loop has to
        // outlast.
        charges = 1;
        float highest = 0, lowestAfterFull = 1;
        bool full = false;
        for (int f = 0; f < 180; ++f) {
            runner.Step();
            highest = std::max(highest, icon->shownValue());
            // The bar can reach full and restart within one step, so a value of 1 need not be seen
            // between steps; the effect is the second proof of it.
            full = full || icon->shownValue() >= 1 || Effects(icon) > 0;
            // Sampled only while the effect is there: the bar starts at 0.1, and earlier samples
            // would say nothing about the restart.
            if (Effects(icon) > 0) lowestAfterFull = std::min(lowestAfterFull, icon->shownValue());
        }
        EXPECT_TRUE(full);
        EXPECT_LT(lowestAfterFull, 0.1f) << "the bar restarted from the beginning";
        EXPECT_FLOAT_EQ(icon->shownValue(), 0.3f);
        EXPECT_EQ(Count(icon), "[b]1[/b]");
        EXPECT_EQ(Heard("InGame/Guide filled"), 1);
        charges = 0;
        runner.Step();
        EXPECT_EQ(Count(icon), "") << "a charge spent shows at once";
        guide->Reset();
        sounds.clear();
    }
}

TEST_F(GuideBarTest, LogsAndCoinsFillByTheirCompletionCountAndStayEmptyWithoutOne) {
    int needed = 0;
    LumoGuideValues v;
    v.logs = [] { return 3; };
    v.coins = [] { return 1; };
    v.logsNeeded = [&] { return needed; };
    v.coinsNeeded = [&] { return needed; };
    guide->SetValues(v);
    LumoUIGuideIcon* log = Shown(G::Log);
    LumoUIGuideIcon* coin = Shown(G::Coin);
    runner.RunSeconds(1.5);
    EXPECT_FLOAT_EQ(log->shownValue(), 0);
    EXPECT_FLOAT_EQ(coin->shownValue(), 0);
    // The callbacks read needed by reference, so this alone starts the bars: 3 of 4 is 0.75 and 1
    // of 4 is 0.25. The longer climb takes 0.75 seconds, within the 1.5 given. With 0 needed there
    // was no ratio to show.
    needed = 4;
    runner.RunSeconds(1.5);
    EXPECT_FLOAT_EQ(log->shownValue(), 0.75f);
    EXPECT_FLOAT_EQ(coin->shownValue(), 0.25f);
}

TEST_F(GuideBarTest, ASummonGaugeOutOfReachKeepsItsIconHidden) {
    // The limit is inclusive: 100 shows the icon, 101 does not. The values are set before Add,
    // which decides whether the icon appears, and Reset hides what the previous pass showed.
    for (float max : {100.0f, 101.0f}) {
        LumoGuideValues v;
        v.summonMax = [max] { return max; };
        guide->SetValues(v);
        guide->Reset();
        guide->Add(G::Summon);
        EXPECT_EQ(guide->GetUIGuideIcon(G::Summon)->gameObject()->activeSelf(), max <= 100) << max;
    }
}

TEST_F(GuideBarTest, PopUpsShowTheGainAtAShownIconAndRemoveThemselves) {
    auto popups = [&](G type) {
        std::vector<std::string> texts;
        for (GameObject* c : guide->GetUIGuideIcon(type)->m_goAnchor->children())
            if (c->name() == "Notification (GuideIcon Msg)") texts.push_back(c->GetComponentInChildren<Label>()->text());
        return texts;
    };
    Shown(G::Coin);
    Shown(G::Summon);
    // The argument's type sets the format: the int 2 prints as +2, the float 4.0f with two
    // decimals as +4.00.
    guide->NotifyScore(G::Coin, 2);
    guide->NotifyScore(G::Summon, 4.0f);
    guide->NotifyScore(G::Log, 1);  // hidden: nothing
    EXPECT_EQ(popups(G::Coin), std::vector<std::string>{"+2"});
    EXPECT_EQ(popups(G::Summon), std::vector<std::string>{"+4.00"});
    EXPECT_TRUE(popups(G::Log).empty());
    runner.RunSeconds(1.5);
    EXPECT_TRUE(popups(G::Coin).empty());
    EXPECT_TRUE(popups(G::Summon).empty());
}

TEST_F(GuideBarTest, HealthShowsAtOnceWithItsCount) {
    GameObject* go = runner.engine().Instantiate("Prefabs_v2/HUD(InGame) Puzzle Navi/Princess/Princess Status");
    ASSERT_NE(go, nullptr);
    auto* icon = go->GetComponentInChildren<LumoUIGuideIcon>(true);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->type(), G::Princess);
    float hp = 5;
    LumoGuideValues v;
    v.escortHealth = [&] { return hp; };
    v.escortMax = [] { return 5.0f; };
    // This icon is not part of the bar, so it gets the values directly. hp drops from 5 to 3
    // afterwards, and one step is enough to show 3 of 5 as 0.6.
    icon->SetValues(v);
    hp = 3;
    runner.Step();
    EXPECT_FLOAT_EQ(icon->shownValue(), 0.6f);
    EXPECT_EQ(Count(icon), "3/5");
    EXPECT_TRUE(sounds.empty());
}

// ------------------------------------------------------------ in the stage

class GuideStageTest : public ::testing::Test {
protected:
    void TearDown() override { LumoStageManager::links = {}; }
    // Builds a stage of one board from a map text: the fixed head, then extra, then the rows. It
    // returns once the stage waits for the player. A failed ASSERT leaves this function but not
    // the test that called it.
    void Play(const std::string& extra, const std::string& rows = kRows) {
        RegisterGameComponents();
        LumoMapData map;
        LumoMapError error;
        ASSERT_TRUE(map.Load("Size 6\nCheckBlock 1 1 1 1\nCreateBlock 1 1 1 1 1 1 1 1 1 1\nLMT 20\nMaxScore 1000\n"
                             "Score 30 60 90\n" + extra + rows, true, &error))
            << error.ToString();
        std::vector<LumoMapData> maps;
        maps.push_back(std::move(map));
        stage = &LumoStageManager::Inst();
        stage->Load(900, false, std::move(maps));
        ASSERT_NE(stage->blockManager(), nullptr);
        ASSERT_TRUE(runner.RunUntil([&] { return stage->WaitsForPlayer(); }, 6000));
        guide = dynamic_cast<LumoUIGuide*>(stage->guideBar());
        ASSERT_NE(guide, nullptr);
    }
    // Follows the order of m_listIcon, so expected lists are written in bar order, whatever order
    // the icons were added in.
    std::vector<G> ShownIcons() const {
        std::vector<G> out;
        for (LumoUIGuideIcon* icon : guide->m_listIcon)
            if (icon->gameObject()->activeSelf()) out.push_back(icon->type());
        return out;
    }
    static constexpr const char* kRows = "1 1 1 1 1 1\n1 1 6 1 1 1\n1 1 1 1 1 3\n1 1 1 1 1 1\n1 1 1 1 1 1\n2 1 1 1 1 1\n";

    HeadlessRunner runner;
    LumoStageManager* stage = nullptr;
    LumoUIGuide* guide = nullptr;
};

TEST_F(GuideStageTest, TheMapSetupShowsTheIconsItsBoardNeeds) {
    struct Case {
        const char* what;
        std::string extra, rows;
        std::vector<G> shown;
    };
    const std::string monster = "1 1 1 1 1 1\n1 1 6 9 1 1\n1 1 1 1 1 3\n1 1 1 1 1 1\n1 1 1 1 1 1\n2 1 1 1 1 1\n";
    const std::string campfire = "1 1 1 1 1 1\n1 1 54 1 1 1\n1 1 1 53 1 3\n1 1 1 1 1 1\n1 1 1 1 1 1\n2 1 1 1 1 1\n";
    // The monster board is kRows with a 9 in its second row, which brings the summon icon at
    // MaxSummon 50. At 150 it stays hidden, being past the limit of 100 tested above.
    const Case cases[] = {
        {"a key", "", kRows, {G::Key}},
        {"a campfire", "", campfire, {G::TorchLight}},
        {"logs and coins", "C_LOG 2\nLOG 2\nC_COIN 3\nCOIN 3\n", kRows, {G::Key, G::Log, G::Coin}},
        {"a monster", "MaxSummon 50\n", monster, {G::Key, G::Summon}},
        {"a monster and a gauge out of reach", "MaxSummon 150\n", monster, {G::Key}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play(c.extra, c.rows);
        EXPECT_EQ(ShownIcons(), c.shown);
        // The stage is one shared instance, so it is reset and stepped before Play loads the next
        // map into it.
        stage->Reset(true);
        runner.Step();
    }
}

TEST_F(GuideStageTest, TheNextMapShowsItsOwnIcons) {
    RegisterGameComponents();
    // Play takes a single map and waits for the player; this test needs two boards and looks at
    // the icons right after Load.
    std::vector<LumoMapData> maps(2);
    LumoMapError error;
    const std::string head = "Size 6\nCheckBlock 1 1 1 1\nCreateBlock 1 1 1 1 1 1 1 1 1 1\nMaxScore 1000\nScore 30 60 90\n";
    ASSERT_TRUE(maps[0].Load(head + "LMT 7\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n3 1 1 1 1 1\n2 1 1 1 1 1\n",
                             true, &error)) << error.ToString();
    ASSERT_TRUE(maps[1].Load(head + "LMT 12\nC_LOG 2\nLOG 2\n" + kRows, true, &error)) << error.ToString();
    stage = &LumoStageManager::Inst();
    stage->Load(901, false, std::move(maps));
    guide = dynamic_cast<LumoUIGuide*>(stage->guideBar());
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(ShownIcons(), std::vector<G>{G::Key});
    // Nothing is tapped: the first board finishes by itself and the stage moves on to board 1,
    // counted from 0.
    ASSERT_TRUE(runner.RunUntil([&] { return stage->currentBoard() == 1 && stage->state() == S::Idle; }, 6000));
    EXPECT_EQ(ShownIcons(), (std::vector<G>{G::Key, G::Log}));
    runner.Step();
    EXPECT_FLOAT_EQ(guide->GetUIGuideIcon(G::Key)->shownValue(), 0) << "this map's key is still on the board";
}

TEST_F(GuideStageTest, AClearPopsItsGainsUpAndTheIconsFollowWithoutTouchingTheRules) {
    Play("C_COIN 4\nCOIN 4\nMaxSummon 50\n", "1 1 1 1 1 1\n1 1 6 9 1 1\n1 1 1 1 1 3\n1 1 1 1 1 1\n1 1 1 1 1 1\n2 1 1 1 1 1\n");
    // Two coins beside a block of colour 1, away from the knight.
    const std::vector<std::string> rows = {"CC1212", "21..21", "12121.", "212121", "121212", ".21212"};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            // rows is indexed by y, then x. A dot keeps what the map put there: the 6 and 9 at
            // (2,1) and (3,1), the 3 at (5,2) and the 2 at (0,5).
            const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            if (c == 'C') stage->Place(x, y, LumoPieces::OfCode(LumoMapData::E_BLOCK_TYPE::Coin));
            if (c >= '1' && c <= '9') stage->Place(x, y, LumoPieces::Colour(c - '0'));
        }
    std::vector<std::string> popups;
    auto collect = [&] {
        for (G type : {G::Coin, G::Summon})
            for (GameObject* c : guide->GetUIGuideIcon(type)->m_goAnchor->children())
                if (c->name() == "Notification (GuideIcon Msg)") {
                    const std::string t = c->GetComponentInChildren<Label>()->text();
                    // The pop-ups remove themselves, so they are gathered frame by frame. One
                    // pop-up is met in many frames, and its text is kept once.
                    if (std::find(popups.begin(), popups.end(), t) == popups.end()) popups.push_back(t);
                }
    };
    const int coinsBefore = stage->GetItemCount(LumoBlock::E_ITEM::Coin);
    const float summonBefore = stage->summonScore();
    ASSERT_TRUE(runner.TapOn(stage->blockManager()->block(0, 0)->gameObject()));
    // The first steps are exempt from the end test, as the stage may still report that it waits
    // just after the tap. The 600 steps bound the wait.
    for (int f = 0; f < 600 && !(f > 2 && stage->WaitsForPlayer()); ++f) {
        runner.Step();
        collect();
    }
    const int coins = stage->GetItemCount(LumoBlock::E_ITEM::Coin) - coinsBefore;
    const float summon = stage->summonScore() - summonBefore;
    ASSERT_GT(summon, 0) << "the clear fed the summon gauge";
    ASSERT_EQ(coins, 2);
    std::vector<std::string> expected{"+2"};
    expected.push_back(FormatText("+{0:N2}", static_cast<double>(summon)));
    EXPECT_EQ(popups, expected);

    // The icons follow for a while; the rules are as they were, and a copy
    // taken before plays on exactly as they do.
    const LumoStageModel before = stage->model();
    runner.RunSeconds(3);
    const LumoStageModel& after = stage->model();
    ASSERT_EQ(after.boards().size(), before.boards().size());
    EXPECT_TRUE(after.board() == before.board());
    EXPECT_EQ(after.score(), before.score());
    EXPECT_EQ(after.moves(), before.moves());
    EXPECT_EQ(after.summonScore(), before.summonScore());
    EXPECT_EQ(after.summonCount(), before.summonCount());
    EXPECT_EQ(after.GetItemCount(LumoPieceItem::Coin), before.GetItemCount(LumoPieceItem::Coin));
    EXPECT_EQ(after.board().rules().maxSummon.get(), 50);
    EXPECT_EQ(after.board().rules().completeCoin.get(), 4);
    EXPECT_NEAR(guide->GetUIGuideIcon(G::Coin)->shownValue(), static_cast<float>(after.GetItemCount(LumoPieceItem::Coin)) / 4, 1e-5);
    EXPECT_NEAR(guide->GetUIGuideIcon(G::Summon)->shownValue(), after.summonScore() / 50, 1e-5);
    // The comparisons above do not reach the whole model. Two copies given the same tap must also
    // report the same events, which shows up a difference that matters only in later play.
    LumoStageModel a = before, b = after;
    const LumoPoint tap{4, 3};
    a.Tap(tap.x, tap.y);
    b.Tap(tap.x, tap.y);
    a.RunToWait();
    b.RunToWait();
    EXPECT_EQ(a.TakeEvents(), b.TakeEvents());
}

TEST_F(GuideStageTest, AnEscortStageShowsHerHealthAndHerMissionMark) {
    Play("MaxPrincessHp 5\n", "1 1 1 1 1 1\n1 1 6 1 1 1\n1 1 1 1 1 3\n1 1 1 1 1 1\n1 50 1 1 1 1\n2 1 1 1 1 1\n");
    Engine& engine = runner.engine();
    GameObject* status = engine.Find("UI Root Pop/Panel (UI)/Puzzle Navi/Princess Status");
    ASSERT_NE(status, nullptr);
    EXPECT_NE(engine.Find("UI Root Pop/Panel (UI)/Location (Mark)/Mission-Princess"), nullptr);
    auto* icon = status->GetComponentInChildren<LumoUIGuideIcon>(true);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->type(), G::Princess);
    EXPECT_EQ(icon->m_uiCount->text(), "5/5");
    EXPECT_FLOAT_EQ(icon->shownValue(), 1);
    // The status belongs to the stage and must go with it: after Reset and a step the same path
    // finds nothing.
    stage->Reset(true);
    runner.Step();
    EXPECT_EQ(engine.Find("UI Root Pop/Panel (UI)/Puzzle Navi/Princess Status"), nullptr);
}

}  // namespace
}  // namespace lumo
