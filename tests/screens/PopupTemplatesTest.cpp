// The popups' and screens' templates in the game's own resources: they build
// and run without a log line, their art and texts exist, every button and
// toggle calls a hook that its target answers, and every animator names only
// its own objects and hooks.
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
#include "worldmap/GameComponents.h"
#include "tests/TestSupport.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

fs::path Resources() {
    auto dir = Platform::GameResourcesDir();
    return dir ? *dir : fs::path();
}

std::vector<std::string> PopupTemplates() {
    std::vector<std::string> out;
    for (const char* folder : {"Prefabs_v2/Popup", "Prefabs_v2/Fx/NewScore"}) {
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(Resources() / folder, ec)) {
            if (!e.is_regular_file() || e.path().extension() != ".json") continue;
            fs::path rel = e.path().lexically_relative(Resources());
            out.push_back(rel.replace_extension().generic_string());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string TestName(const std::string& path) {
    std::string out;
    for (char c : path.substr(path.find('/') + 1)) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out;
}

bool Answers(GameObject* target, const std::string& hook) {
    for (Component* comp : target->components()) {
        const ComponentType* type = ComponentRegistry::Instance().Find(std::type_index(typeid(*comp)));
        if (type && type->hooks.count(hook)) return true;
    }
    return false;
}

class PopupTemplateFileTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        Platform::SetResources(nullptr);
        Platform::SetSettings(std::make_unique<MemoryStoredSettings>());
        ASSERT_TRUE(Platform::GameResourcesDir().has_value());
        RegisterGameComponents();
        OpenMemoryProfile();
    }
    void TearDown() override { Platform::SetSettings(nullptr); }

    GameObject* Build() {
        std::string error;
        GameObject* go = runner.engine().Instantiate(GetParam(), nullptr, &error);
        EXPECT_NE(go, nullptr) << GetParam() << ": " << error;
        return go;
    }
    template <class C>
    static std::vector<C*> All(GameObject* root) {
        return root->GetComponentsInChildren<C>(true);
    }

    HeadlessRunner runner;
};

TEST_P(PopupTemplateFileTest, BuildsAndRunsWithoutALogLine) {
    LogCapture log;
    ASSERT_NE(Build(), nullptr);
    runner.RunSeconds(1.5);
    EXPECT_EQ(log.text(), "") << GetParam();
}

TEST_P(PopupTemplateFileTest, ItsArtAndTextsExist) {
    GameObject* go = Build();
    ASSERT_NE(go, nullptr);
    for (Sprite* s : All<Sprite>(go))
        EXPECT_TRUE(fs::is_regular_file(Resources() / "Art" / (s->image() + ".svg")))
            << "missing Art/" << s->image() << ".svg on " << s->gameObject()->name();
    for (Localize* l : All<Localize>(go))
        EXPECT_TRUE(Localization::Has(l->key())) << "no text \"" << l->key() << "\" on " << l->gameObject()->name();
}

TEST_P(PopupTemplateFileTest, EveryButtonAndToggleCallsAHookItsTargetAnswers) {
    GameObject* go = Build();
    ASSERT_NE(go, nullptr);
    for (Button* b : All<Button>(go)) {
        if (b->m_strHook.empty()) continue;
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
    GameObject* go = Build();
    ASSERT_NE(go, nullptr);
    for (Animator* a : All<Animator>(go)) {
        std::string error;
        const AnimatorController* c = runner.engine().animators().Get(a->m_strController, error);
        ASSERT_NE(c, nullptr) << error;
        GameObject* self = a->gameObject();
        for (const AnimClip& clip : c->clips) {
            for (const AnimClip::Track& t : clip.tracks)
                EXPECT_NE(t.path.empty() ? self : self->Find(t.path), nullptr)
                    << a->m_strController << " animates \"" << t.path << "\", which " << GetParam() << " lacks";
            for (const AnimClip::Event& e : clip.events)
                EXPECT_TRUE(Answers(self, e.hook)) << a->m_strController << " calls " << e.hook;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PopupTemplates, PopupTemplateFileTest, ::testing::ValuesIn(PopupTemplates()),
                         [](const auto& info) { return TestName(info.param); });

}  // namespace
}  // namespace lumo
