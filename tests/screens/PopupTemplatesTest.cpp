// The popups' and screens' templates and the title's and loading screens'
// scenes in the game's own resources: they build and run without a log line,
// their art and texts exist, every button and toggle calls a hook that its
// target answers, every animator names only its own objects and hooks, and
// the animators the code drives have the triggers it sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <typeindex>
#include <vector>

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
#include "quests/LumoMissionManager.h"
#include "worldmap/GameComponents.h"
#include "tests/TestSupport.h"
#include "tests/screens/TemplateTestSupport.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

fs::path Resources() { return test::GameResources(); }

// A macro and not a constant, so that the compiler can join it with the literal after it, as in
// kHud "Mission".
#define kHud "Prefabs_v2/HUD(InGame) Puzzle Navi/"

// Lists the paths that become the parameters of PopupTemplateFileTest. It runs while gtest
// registers the tests, before any fixture exists, so it can use only the files on disk. A template
// added to one of these folders is tested without a change here.
std::vector<std::string> PopupTemplates() {
    // Scenes are built whole.
    std::vector<std::string> out = {"Scenes/Intro", "Scenes/Loading", "Scenes/Loading (Boss)"};
    for (const char* folder : {"Prefabs_v2/Popup", "Prefabs_v2/Fx/NewScore", "Prefabs_v2/Loading", kHud "Mission",
                               kHud "Sub Mission", kHud "Main Mission"}) {
        const std::vector<std::string> in = test::TemplatesUnder(folder);
        out.insert(out.end(), in.begin(), in.end());
    }
    // Sorted so that the order of the tests does not depend on how the folders are listed.
    std::sort(out.begin(), out.end());
    return out;
}

// gtest accepts only letters, digits and underscores in a parameter's name, so a path with
// slashes, spaces and brackets has to be converted.
std::string TestName(const std::string& path) { return test::TemplateTestName(path); }

using test::Answers;

class TemplateFixture : public test::GameTemplatesTest {
protected:

    // The template's root, or every root of the scene "Scenes/NAME"; empty
    // when it does not build.
    std::vector<GameObject*> Build(const std::string& path) {
        // rfind with position 0 asks whether the path starts with "Scenes/". Those 7 characters
        // are then cut off: "Scenes/Intro" loads the scene "Intro".
        if (path.rfind("Scenes/", 0) == 0) {
            LogCapture log;
            runner.engine().LoadScene(path.substr(7));
            EXPECT_EQ(log.text(), "") << path;
            // The engine's scene name tells whether the load took effect; if it did not, the roots
            // would be those of some other scene, so the list stays empty.
            return runner.engine().sceneName() == path.substr(7) ? runner.engine().roots() : std::vector<GameObject*>{};
        }
        std::string error;
        // A failure is noted here with the engine's reason and returned as an empty list, on which
        // the callers stop.
        GameObject* go = runner.engine().Instantiate(path, nullptr, &error);
        EXPECT_NE(go, nullptr) << path << ": " << error;
        return go ? std::vector<GameObject*>{go} : std::vector<GameObject*>{};
    }
    // Gathers the components of one type below all the roots. The true takes in inactive objects
    // too, so windows and marks that start hidden are checked like the rest. The pointers belong
    // to the engine and hold only while the objects live.
    template <class C>
    static std::vector<C*> All(const std::vector<GameObject*>& roots) {
        std::vector<C*> out;
        for (GameObject* root : roots)
            for (C* c : root->GetComponentsInChildren<C>(true)) out.push_back(c);
        return out;
    }

    HeadlessRunner runner;
};

class PopupTemplateFileTest : public TemplateFixture, public ::testing::WithParamInterface<std::string> {
protected:
    // This overload hides the one that takes a path, hence the qualified call.
    std::vector<GameObject*> Build() { return TemplateFixture::Build(GetParam()); }
};

// Building alone would miss what goes wrong later, so the template also runs for a second and a
// half, time for its components to start and its animators to play.
TEST_P(PopupTemplateFileTest, BuildsAndRunsWithoutALogLine) {
    LogCapture log;
    ASSERT_FALSE(Build().empty());
    runner.RunSeconds(1.5);
    EXPECT_EQ(log.text(), "") << GetParam();
}

TEST_P(PopupTemplateFileTest, ItsArtAndTextsExist) {
    const std::vector<GameObject*> go = Build();
    ASSERT_FALSE(go.empty());
    // A sprite names its image without folder or ending: an image "X" must exist as Art/X.svg.
    for (Sprite* s : All<Sprite>(go))
        EXPECT_TRUE(fs::is_regular_file(Resources() / "Art" / (s->image() + ".svg")))
            << "missing Art/" << s->image() << ".svg on " << s->gameObject()->name();
    for (Localize* l : All<Localize>(go))
        EXPECT_TRUE(Localization::Has(l->key())) << "no text \"" << l->key() << "\" on " << l->gameObject()->name();
}

TEST_P(PopupTemplateFileTest, EveryButtonAndToggleCallsAHookItsTargetAnswers) {
    const std::vector<GameObject*> go = Build();
    ASSERT_FALSE(go.empty());
    for (Button* b : All<Button>(go)) {
        // Without a hook there is nothing to call, so such a button is passed over.
        if (b->m_strHook.empty()) continue;
        // A button without a target calls the hook on its own object.
        GameObject* target = b->m_goTarget ? b->m_goTarget : b->gameObject();
        EXPECT_TRUE(Answers(target, b->m_strHook)) << b->gameObject()->name() << " calls " << b->m_strHook;
    }
    for (Toggle* t : All<Toggle>(go)) {
        if (t->m_strHook.empty()) continue;
        GameObject* target = t->m_goTarget ? t->m_goTarget : t->gameObject();
        EXPECT_TRUE(Answers(target, t->m_strHook)) << t->gameObject()->name() << " calls " << t->m_strHook;
    }
}

TEST_P(PopupTemplateFileTest, AnimatorsNameOnlyTheirObjectsAndHooks) {
    const std::vector<GameObject*> go = Build();
    ASSERT_FALSE(go.empty());
    test::ExpectAnimatorsNameOnlyTheirObjectsAndHooks(runner.engine(), go, GetParam());
}

// Trigger names are plain strings on both sides, so the compiler cannot notice when one is
// renamed. This table repeats the names the code sets and looks for each in the animator's
// controller; a new trigger needs its entry here.
TEST_F(TemplateFixture, TheAnimatorsTheCodeDrivesHaveItsTriggers) {
    struct Case {
        const char* file;
        const char* object;  // from the template's root, or in a scene from the scene's roots
        std::vector<const char*> triggers;
    };
    const Case cases[] = {
        {"Prefabs_v2/Popup/Start Level/Start", ".", {"LevelResult-GS1", "LevelResult-GS2", "LevelResult-GS3"}},
        {"Prefabs_v2/Popup/Locked Stage/Stage Locked (Prefab)", ".",
         {"Star for locked stage", "Gold for locked stage", "Close sub notice"}},
        {"Scenes/Intro", "SceneIntro/UI Root/Step-2/Animation", {"StartIntro_FB(LogOut)"}},
        {"Scenes/Intro", "SceneIntro/UI Root/Step-3/Animation", {"StartIntro_FB(LogOut)"}},
        {"Scenes/Intro", "SceneIntro/UI Root/Step-2/Quit Game", {"ExitGame_Show"}},
        {"Scenes/Intro", "SceneIntro/UI Root/Step-3/Quit Game", {"ExitGame_Show"}},
        {kHud "Mission/Location (Mission)", "Slot 1", {"MissionComplete"}},
        {kHud "Mission/Location (Mission)", "Slot 2", {"MissionComplete"}},
    };
    for (const Case& c : cases) {
        // Each row builds its file again, so the Intro scene is loaded anew for each of its four
        // rows.
        const std::vector<GameObject*> roots = Build(c.file);
        ASSERT_FALSE(roots.empty()) << c.file;
        const bool scene = std::string(c.file).rfind("Scenes/", 0) == 0;
        // Three ways to find the object: by full path from the scene's roots, "." for the
        // template's root itself, or a path below that root.
        GameObject* animated = scene                              ? runner.engine().Find(c.object)
                               : std::string(c.object) == "." ? roots.front()
                                                              : roots.front()->Find(c.object);
        ASSERT_NE(animated, nullptr) << c.file << " lacks " << c.object;
        Animator* a = animated->GetComponent<Animator>();
        ASSERT_NE(a, nullptr) << c.file << ": no animator on " << c.object;
        std::string error;
        // The component holds only the controller's name; the triggers are in the controller that
        // the engine's store returns for it. ParamIndex is negative for a name it lacks.
        const AnimatorController* controller = runner.engine().animators().Get(a->m_strController, error);
        ASSERT_NE(controller, nullptr) << error;
        for (const char* t : c.triggers)
            EXPECT_GE(controller->ParamIndex(t), 0) << a->m_strController << " has no trigger " << t;
    }
}

TEST_F(TemplateFixture, EveryMissionMarkHasAnIconTheSlotCanShow) {
    for (int m = 0; m < static_cast<int>(LumoMissionManager::E_MARK::Total); ++m) {
        const std::string icon = LumoMissionManager::GetMarkResID(static_cast<LumoMissionManager::E_MARK>(m));
        // A mark with an empty path has no icon to build.
        if (icon.empty()) continue;
        SCOPED_TRACE(icon);
        const std::vector<GameObject*> roots = Build(icon);
        ASSERT_FALSE(roots.empty());
        const std::vector<Sprite*> sprites = All<Sprite>(roots);
        // Without this an icon that has no sprite would pass, since the loop below would check
        // nothing.
        ASSERT_FALSE(sprites.empty());
        for (Sprite* s : sprites) EXPECT_TRUE(fs::is_regular_file(Resources() / "Art" / (s->image() + ".svg")));
    }
}

TEST_F(TemplateFixture, AMissionSlotPopsAndKeepsItsCheckMark) {
    const std::vector<GameObject*> roots = Build(kHud "Mission/Location (Mission)");
    ASSERT_FALSE(roots.empty());
    GameObject* slot = roots.front()->Find("Slot 1");
    ASSERT_NE(slot, nullptr);
    GameObject* done = slot->Find("Done");
    ASSERT_NE(done, nullptr);
    // The HUD hides its slots in this frame, so it has to pass before they are shown; otherwise
    // they would be hidden again.
    runner.Step();
    // Without a stage the HUD hides its slots; show them as a map with missions does.
    for (GameObject* s : {slot, roots.front()->Find("Slot 2")}) s->SetActive(true);
    runner.Step();
    EXPECT_FALSE(done->activeSelf()) << "an open mission shows no check mark";
    slot->GetComponent<Animator>()->SetTrigger("MissionComplete");
    // 0.14 seconds lands in the middle of the pop, while the slot is still more than a tenth
    // larger than normal. A second later it must be back at exactly 1, so a change to the clip's
    // timing may need a new moment here.
    runner.RunSeconds(0.14);
    EXPECT_GT(slot->localScale().x, 1.1f) << "the slot pops";
    runner.RunSeconds(1);
    EXPECT_TRUE(done->activeSelf());
    EXPECT_FLOAT_EQ(done->localScale().x, 1);
    EXPECT_FLOAT_EQ(slot->localScale().x, 1);
    // Both slots are shown but only the first got the trigger, so the second must keep its mark
    // hidden.
    EXPECT_FALSE(roots.front()->Find("Slot 2/Done")->activeSelf()) << "only the completed slot";
}

INSTANTIATE_TEST_SUITE_P(PopupTemplates, PopupTemplateFileTest, ::testing::ValuesIn(PopupTemplates()),
                         [](const auto& info) { return TestName(info.param); });

}  // namespace
}  // namespace lumo
