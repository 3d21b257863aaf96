// The world map's content in the game's own resources: its templates build
// and run without a log line, their art and texts exist, every button calls
// a hook its target answers and every animator names only its own objects;
// the scene loads, each world panel holds its levels in play order in the
// stretches the locks divide, along a path whose stops stay clear of the
// status bar at both ends of the scroll.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <typeindex>
#include <vector>

#include "data/LumoWorldMapTable.h"
#include "platform/Animator.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Headless.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Sprite.h"
#include "platform/Widgets.h"
#include "profile/LumoProfileStore.h"
#include "profile/LumoUserManager.h"
#include "stage/LumoConfig.h"
#include "stage/LumoStageManager.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "tests/TestSupport.h"
#include "tests/screens/TemplateTestSupport.h"
#include "worldmap/GameComponents.h"
#include "worldmap/LumoWorldMap.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

fs::path Resources() { return test::GameResources(); }

std::vector<std::string> WorldMapTemplates() {
    std::vector<std::string> out = test::TemplatesUnder("Prefabs_v2/Worldmap");
    out.push_back("Prefabs_v2/Fx/Fx Navi(Princess)");
    out.push_back("Prefabs_v2/Fx/Fx Navi(Merchant)");
    std::sort(out.begin(), out.end());
    return out;
}

std::string TestName(const std::string& path) { return test::TemplateTestName(path); }

using test::Answers;

class WorldMapContent : public test::GameTemplatesTest {
protected:

    template <class C>
    static std::vector<C*> All(GameObject* root) {
        return root->GetComponentsInChildren<C>(true);
    }

};

class WorldMapTemplateFileTest : public WorldMapContent, public ::testing::WithParamInterface<std::string> {
protected:
    GameObject* Build() {
        std::string error;
        GameObject* go = runner.engine().Instantiate(GetParam(), nullptr, &error);
        EXPECT_NE(go, nullptr) << GetParam() << ": " << error;
        return go;
    }
};

TEST_P(WorldMapTemplateFileTest, BuildsAndRunsWithoutALogLine) {
    LogCapture log;
    ASSERT_NE(Build(), nullptr);
    runner.RunSeconds(1.5);
    EXPECT_EQ(log.text(), "") << GetParam();
}

TEST_P(WorldMapTemplateFileTest, ItsArtAndTextsExist) {
    GameObject* go = Build();
    ASSERT_NE(go, nullptr);
    for (Sprite* s : All<Sprite>(go))
        EXPECT_TRUE(fs::is_regular_file(Resources() / "Art" / (s->image() + ".svg")))
            << "missing Art/" << s->image() << ".svg on " << s->gameObject()->name();
    for (Localize* l : All<Localize>(go))
        EXPECT_TRUE(Localization::Has(l->key())) << "no text \"" << l->key() << "\" on " << l->gameObject()->name();
}

TEST_P(WorldMapTemplateFileTest, EveryButtonCallsAHookItsTargetAnswers) {
    GameObject* go = Build();
    ASSERT_NE(go, nullptr);
    for (Button* b : All<Button>(go)) {
        ASSERT_FALSE(b->m_strHook.empty()) << b->gameObject()->name();
        GameObject* target = b->m_goTarget ? b->m_goTarget : b->gameObject();
        EXPECT_TRUE(Answers(target, b->m_strHook)) << b->gameObject()->name() << " calls " << b->m_strHook;
        auto* collider = b->GetComponent<BoxCollider2D>();
        ASSERT_NE(collider, nullptr) << b->gameObject()->name();
        EXPECT_GE(collider->m_vSize.y, 96) << b->gameObject()->name() << " is too small to tap";
    }
}

TEST_P(WorldMapTemplateFileTest, AnimatorsNameOnlyTheirObjectsAndHooks) {
    GameObject* go = Build();
    ASSERT_NE(go, nullptr);
    test::ExpectAnimatorsNameOnlyTheirObjectsAndHooks(runner.engine(), {go}, GetParam());
}

INSTANTIATE_TEST_SUITE_P(WorldMapTemplates, WorldMapTemplateFileTest, ::testing::ValuesIn(WorldMapTemplates()),
                         [](const auto& info) { return TestName(info.param); });

// ---- the scene ------------------------------------------------------------------

class WorldMapScene : public WorldMapContent {
protected:
    void Load() {
        runner.engine().LoadScene("Worldmap");
        runner.Step(2);
    }
    GameObject* Panel(int world) { return runner.Find("UI Root/Panel (Worldmap)/WorldMap " + std::to_string(world)); }
};

TEST_F(WorldMapScene, LoadsAndRunsWithoutALogLine) {
    LogCapture log;
    Load();
    runner.RunSeconds(2);
    EXPECT_EQ(log.text(), "");
    EXPECT_NE(LumoWorldMap::Shown(), nullptr);
    for (const char* path : {"SceneWorldMap", "UI Root Pop/Panel (HUD)/Top", "UI Root Pop/Panel (HUD)/Bottom",
                             "UI Root Pop/Panel (UI)/Popup", "Blur UI Root/Panel (Blur UI)"})
        EXPECT_NE(runner.Find(path), nullptr) << path;
}

// The last level of world 1 won: the next visit clears world 1, shows world
// 2 and starts its first level afresh.
TEST_F(WorldMapScene, AFinishedWorldOpensTheNextOne) {
    LumoUserManager& user = LumoUserManager::Inst();
    user.nStageIDNow(60);
    user.nStageIDNext(0);
    LumoWorldMapTable::Clear();
    Load();
    EXPECT_EQ(user.GetWorldClearNum(0), 1);
    EXPECT_FALSE(Panel(1)->activeSelf());
    EXPECT_TRUE(Panel(2)->activeSelf());
    EXPECT_EQ(LumoWorldMap::Shown(), Panel(2)->GetComponent<LumoWorldMap>());
    // A new world starts with the knight on its first level, which is
    // played, not walked past.
    EXPECT_EQ(user.nStageIDNow(), 61);
    EXPECT_EQ(user.nStageIDNext(), 61);
    EXPECT_NE(LumoWorldMapTable::Find(61), nullptr);
    EXPECT_EQ(LumoWorldMapTable::GetC2SMapID(61), 64) << "world 2 counts on after world 1's 63 levels";
    LumoWorldMapTable::Clear();
}

// The test panel shows on a developer build only, and its buttons work.
TEST_F(WorldMapScene, TheDevelopersPanelShowsOnlyOnADeveloperBuild) {
    LumoUserManager& user = LumoUserManager::Inst();
    user.IsCheatMode(false);
    Load();
    GameObject* panel = runner.Find("UI Root Pop/Panel (HUD)/Top/Developer");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf()) << "a player's build";

    user.IsCheatMode(true);
    Load();
    panel = runner.Find("UI Root Pop/Panel (HUD)/Top/Developer");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeSelf());
    const int gold = user.gold(), hearts = user.heart(), stars = user.Star();
    for (const char* button : {"+100 gold", "+10 hearts", "+50 stars"}) {
        ASSERT_TRUE(runner.TapOn(panel->Find(button))) << button;
        runner.Step(2);
    }
    EXPECT_EQ(user.gold(), gold + 100);
    EXPECT_EQ(user.heart(), hearts + 10);
    EXPECT_EQ(user.Star(), stars + 50);

    // The speed goes round x1, x2, x4, x0.5 and back.
    GameObject* speed = panel->Find("Speed x1");
    const std::pair<float, const char*> speeds[] = {{2, "Speed x2"}, {4, "Speed x4"}, {0.5f, "Speed x0.5"}, {1, "Speed x1"}};
    for (const auto& [scale, text] : speeds) {
        ASSERT_TRUE(runner.TapOn(speed));
        runner.Step(2);
        EXPECT_FLOAT_EQ(Time::timeScale(), scale);
        EXPECT_EQ(speed->Find("Label")->GetComponent<Label>()->text(), text);
    }

    // A stage by its number: one the game lacks changes nothing; one it has loads.
    auto* field = panel->Find("Stage Number")->GetComponent<InputField>();
    ASSERT_NE(field, nullptr);
    for (const char* typed : {"", "0", "381", "999", "x"}) {  // 381: past the last stage
        field->text(typed);
        ASSERT_TRUE(runner.TapOn(panel->Find("Play")));
        runner.Step(5);
        EXPECT_EQ(runner.engine().sceneName(), "Worldmap") << '"' << typed << '"';
    }
    field->text("9");
    ASSERT_TRUE(runner.TapOn(panel->Find("Play")));
    ASSERT_TRUE(runner.RunUntil([&] { return runner.engine().sceneName() == "SceneStage"; }, 2000))
        << runner.engine().sceneName();
    EXPECT_EQ(LumoStageManager::g_nStageID, 9);
    EXPECT_FALSE(LumoStageManager::g_IsRewardMap);
    user.IsCheatMode(false);
}

// Each world in play order: its stages, the reward stages after the stage
// named, a new stretch behind each of its two locks.
struct WorldRule {
    int world;
    int first, last;
    std::vector<int> rewardAfter;  // reward stage R(k) follows this stage
    int firstReward;
    int lockBefore[2];
};

const WorldRule kWorlds[] = {
    {1, 1, 60, {15, 35, 55}, 1, {21, 41}},      {2, 61, 118, {90}, 4, {81, 101}},
    {3, 119, 175, {130, 160}, 5, {138, 157}},   {4, 176, 219, {185, 205}, 7, {191, 206}},
    {5, 220, 250, {235}, 9, {231, 241}},        {6, 251, 300, {265, 290}, 10, {268, 285}},
    {7, 301, 380, {320}, 12, {327, 354}},
};

TEST_F(WorldMapScene, EveryWorldHoldsItsLevelsInPlayOrderInTheStretchesItsLocksDivide) {
    Load();
    for (const WorldRule& rule : kWorlds) {
        SCOPED_TRACE("world " + std::to_string(rule.world));
        GameObject* panel = Panel(rule.world);
        ASSERT_NE(panel, nullptr);
        GameObject* positions = panel->FindDeep("Level (Position)");
        GameObject* locks = panel->FindDeep("Stage Lock");
        ASSERT_TRUE(positions && locks);
        std::vector<std::vector<std::string>> want(3);
        int stretch = 0, reward = rule.firstReward;
        for (int stage = rule.first; stage <= rule.last; ++stage) {
            if (stretch < 2 && stage == rule.lockBefore[stretch]) ++stretch;
            want[stretch].push_back("Level-" + std::to_string(stage));
            if (std::find(rule.rewardAfter.begin(), rule.rewardAfter.end(), stage) != rule.rewardAfter.end())
                want[stretch].push_back("Level-R-" + std::to_string(reward++));
        }
        ASSERT_EQ(positions->children().size(), 3u);
        size_t count = 0;
        for (int g = 0; g < 3; ++g) {
            GameObject* group = positions->children()[g];
            EXPECT_EQ(group->name(), "Stretch-" + std::to_string(2 * rule.world - 1 + g));
            std::vector<std::string> got;
            for (GameObject* c : group->children()) got.push_back(c->name());
            EXPECT_EQ(got, want[g]);
            count += got.size();
        }
        EXPECT_EQ(static_cast<int>(count), LumoConfig::WORLD_MAX_NUM[rule.world - 1] -
                                               (rule.world > 1 ? LumoConfig::WORLD_MAX_NUM[rule.world - 2] : 0));
        ASSERT_EQ(locks->children().size(), 2u);
        for (int k = 0; k < 2; ++k) {
            GameObject* l = locks->children()[k];
            EXPECT_EQ(l->name(), "Lock-" + std::to_string(2 * rule.world - 1 + k));
            auto* lock = l->GetComponent<LumoUIWorldMapLock>();
            ASSERT_NE(lock, nullptr);
            EXPECT_TRUE(lock->uiSprite && lock->Talkbox) << l->name();
        }
    }
}

// The stops' positions within their panel's content, in play order with the
// locks where they stand (before the first level of their stretch).
std::vector<GameObject*> Stops(GameObject* panel) {
    std::vector<GameObject*> out;
    GameObject* locks = panel->FindDeep("Stage Lock");
    int g = 0;
    for (GameObject* group : panel->FindDeep("Level (Position)")->children()) {
        if (g++ > 0) out.push_back(locks->children()[g - 2]);
        for (GameObject* c : group->children()) out.push_back(c);
    }
    return out;
}

TEST_F(WorldMapScene, NeighbouringStopsStandAStepApartAndClearOfTheStatusBarAtBothEnds) {
    Load();
    for (const WorldRule& rule : kWorlds) {
        SCOPED_TRACE("world " + std::to_string(rule.world));
        GameObject* panel = Panel(rule.world);
        ASSERT_NE(panel, nullptr);
        panel->SetActive(true);
        auto* map = panel->GetComponent<LumoWorldMap>();
        ASSERT_TRUE(map && map->scrollView);
        Vec2 low{}, high{};
        ASSERT_TRUE(map->scrollView->ContentLimits(low, high));
        const std::vector<GameObject*> stops = Stops(panel);
        ASSERT_FALSE(stops.empty());
        for (size_t i = 0; i + 1 < stops.size(); ++i) {
            const Vec3 a = stops[i]->localPosition(), b = stops[i + 1]->localPosition();
            const float d = std::hypot(b.x - a.x, b.y - a.y);
            EXPECT_TRUE(d >= 110 && d <= 140) << stops[i]->name() << " to " << stops[i + 1]->name() << ": " << d;
        }
        for (GameObject* s : stops) EXPECT_LE(std::abs(s->localPosition().x), 290) << s->name();
        // Scrolled to the bottom the first stop sits over the bottom bar's
        // buttons; scrolled to the top the last one, with the knight's pin
        // over it, stays under the top bar.
        const float first = stops.front()->localPosition().y + high.y;
        const float last = stops.back()->localPosition().y + low.y;
        EXPECT_GE(first, -640 + 220) << stops.front()->name();
        EXPECT_LE(last, 640 - 250) << stops.back()->name();
        panel->SetActive(rule.world == 1);
    }
}

}  // namespace
}  // namespace lumo
