#pragma once
// What the template tests of the game's own resources share: the resource
// folder, the templates under a folder, a test name from a resource path,
// and whether an object answers a hook.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Animator.h"
#include "platform/ComponentRegistry.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "platform/SceneObject.h"
#include "platform/StoredSettings.h"
#include "profile/LumoProfileStore.h"
#include "worldmap/GameComponents.h"

namespace lumo::test {

inline std::filesystem::path GameResources() {
    auto dir = Platform::GameResourcesDir();
    return dir ? *dir : std::filesystem::path();
}

// Resource paths ("Prefabs_v2/Popup/...") of the JSON files under a folder, sorted.
inline std::vector<std::string> TemplatesUnder(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(GameResources() / folder, ec)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        std::filesystem::path rel = e.path().lexically_relative(GameResources());
        out.push_back(rel.replace_extension().generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

inline std::string TemplateTestName(const std::string& path) {
    std::string out;
    for (char c : path.substr(path.find('/') + 1)) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out;
}

// A component of the object has the hook.
inline bool Answers(GameObject* target, const std::string& hook) {
    for (Component* comp : target->components()) {
        const ComponentType* type = ComponentRegistry::Instance().Find(std::type_index(typeid(*comp)));
        if (type && type->hooks.count(hook)) return true;
    }
    return false;
}

// Every animator under the roots: its controller loads, each track names an
// object the animator's object has, and each event a hook one of its
// components answers (else they do nothing at run time). `what` names the
// template in the messages.
inline void ExpectAnimatorsNameOnlyTheirObjectsAndHooks(Engine& engine, const std::vector<GameObject*>& roots,
                                                        const std::string& what) {
    for (GameObject* root : roots)
        for (Animator* a : root->GetComponentsInChildren<Animator>(true)) {
            std::string error;
            const AnimatorController* c = engine.animators().Get(a->m_strController, error);
            EXPECT_NE(c, nullptr) << error;
            if (!c) continue;
            GameObject* self = a->gameObject();
            for (const AnimClip& clip : c->clips) {
                for (const AnimClip::Track& t : clip.tracks)
                    EXPECT_NE(t.path.empty() ? self : self->Find(t.path), nullptr)
                        << a->m_strController << " animates \"" << t.path << "\", which " << what << " lacks";
                for (const AnimClip::Event& e : clip.events)
                    EXPECT_TRUE(Answers(self, e.hook))
                        << a->m_strController << " calls " << e.hook << ", which nothing on " << what << " answers";
            }
        }
}

// The game's own resources, every component and a fresh profile in memory,
// on a headless runner.
class GameTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::SetResources(nullptr);
        Platform::SetSettings(std::make_unique<MemoryStoredSettings>());
        ASSERT_TRUE(Platform::GameResourcesDir().has_value());
        RegisterGameComponents();
        OpenMemoryProfile();
    }
    void TearDown() override { Platform::SetSettings(nullptr); }

    HeadlessRunner runner;
};

}  // namespace lumo::test
