/*
 * Builds object trees from JSON templates held in a resource map and checks the objects, settings
 * and references that result. A test puts template text under a path and instantiates it through
 * the engine, which caches templates by path and builds a new tree each time. The suite first
 * registers a sample component, whose registered names are the setting names the JSON may use.
 * Mistakes in a template must yield no object and a message that leads to the exact place. Other
 * tests cover overrides set on nested templates, references that lead nowhere, and activation
 * after the tree is complete.
 */
#include "platform/Template.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "tests/TestSupport.h"
#include "tests/platform/EngineTestSupport.h"

namespace lumo {
namespace {

// A component with one setting of each kind a template can give.
class Sample : public Component {
public:
    enum class Kind { Normal, Knight, Monster };
    // Counts the calls, so tests can tell one activation from none or from several.
    void Awake() override { ++awakes; }

    int m_nID = 0;
    float m_fSpeed = 0;
    bool m_IsFixed = false;
    std::string m_strLabel;
    Vec3 m_vOffset{};
    Color m_color{};
    Kind m_eKind = Kind::Normal;
    std::vector<std::string> m_listFrames;
    // The JSON gives the pointers from here on as paths. A path to an object fills a Sprite
    // pointer with the Sprite component found on that object.
    Sprite* m_uiSprite = nullptr;
    GameObject* m_goAnchor = nullptr;
    std::vector<GameObject*> m_sprType;
    int awakes = 0;
};

class TemplateTest : public test::PlatformFixture {
protected:
    // Runs once before the suite's first test. The registry is shared by the whole process, so the
    // component name carries the suite's name to avoid clashes.
    static void SetUpTestSuite() {
        ComponentRegistry::Instance()
            .Register<Sample>("TemplateTest.Sample")
            .Field("id", &Sample::m_nID)
            .Field("speed", &Sample::m_fSpeed)
            .Field("fixed", &Sample::m_IsFixed)
            .Field("label", &Sample::m_strLabel)
            .Field("offset", &Sample::m_vOffset)
            .Field("color", &Sample::m_color)
            .Enum("kind", &Sample::m_eKind,
                  {{"Normal", Sample::Kind::Normal}, {"Knight", Sample::Kind::Knight}, {"Monster", Sample::Kind::Monster}})
            .Field("frames", &Sample::m_listFrames)
            .Field("sprite", &Sample::m_uiSprite)
            .Field("anchor", &Sample::m_goAnchor)
            .Field("sprType", &Sample::m_sprType);
    }

    // For templates that must fail: checks that no object comes back and that the returned message
    // also stands in the log, then hands the message over for comparison.
    std::string Error(const std::string& path) {
        std::string error;
        LogCapture log;
        EXPECT_EQ(m_engine.Instantiate(path, nullptr, &error), nullptr) << path;
        EXPECT_TRUE(log.Contains(error)) << "the error is logged too";
        return error;
    }

    Engine m_engine;
};

TEST_F(TemplateTest, BuildsTheDescribedTree) {
    // A template of its own, which the next one includes as a child under another name.
    m_resources->Set("Prefabs_v2/Fx/Glow", R"({"name": "Glow", "components": [{"type": "Sprite", "image": "fx/glow", "depth": 3}]})");
    m_resources->Set("Prefabs_v2/Block/Block-1", R"({
        "name": "Block-1", "position": [1, 2, 3], "scale": [2, 2], "rotation": 45,
        "components": [
            {"type": "TemplateTest.Sample", "id": 1, "speed": 2.5, "fixed": true, "label": "leaf",
             "offset": [4, 5], "color": "#FF800040", "kind": "Monster", "frames": ["a", "b"],
             "sprite": "Body", "anchor": "Body/Anchor", "sprType": ["Top", "Body"]}
        ],
        "children": [
            {"name": "Body", "components": [{"type": "Sprite", "image": "block/leaf", "fillDirection": "Vertical"}],
             "children": [{"name": "Anchor", "active": false}]},
            {"name": "Top"},
            {"template": "Prefabs_v2/Fx/Glow", "name": "Shine", "position": [0, 9], "active": false}
        ]})");
    GameObject* go = m_engine.Instantiate("Prefabs_v2/Block/Block-1");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name(), "Block-1");
    EXPECT_EQ(go->localPosition(), (Vec3{1, 2, 3}));
    // The template gives two numbers, so z is 0 here, not 1.
    EXPECT_EQ(go->localScale(), (Vec3{2, 2, 0}));
    EXPECT_EQ(go->localRotation(), 45);
    auto* s = go->GetComponent<Sample>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->awakes, 1);
    EXPECT_EQ(s->m_nID, 1);
    EXPECT_FLOAT_EQ(s->m_fSpeed, 2.5f);
    EXPECT_TRUE(s->m_IsFixed);
    EXPECT_EQ(s->m_strLabel, "leaf");
    EXPECT_EQ(s->m_vOffset, (Vec3{4, 5, 0}));
    // "#FF800040" is read as red FF, green 80, blue 00 and alpha 40. In decimal, green is 128 and
    // alpha 64, each divided by 255.
    EXPECT_NEAR(s->m_color.g, 128.0f / 255, 1e-6);
    EXPECT_NEAR(s->m_color.a, 64.0f / 255, 1e-6);
    EXPECT_EQ(s->m_eKind, Sample::Kind::Monster);
    EXPECT_EQ(s->m_listFrames, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(s->m_uiSprite, go->Find("Body")->GetComponent<Sprite>());
    EXPECT_EQ(s->m_uiSprite->fillDirection(), FillDirection::Vertical);
    EXPECT_EQ(s->m_goAnchor, go->Find("Body/Anchor"));
    // An inactive object can still be the target of a reference.
    EXPECT_FALSE(s->m_goAnchor->activeSelf());
    // The list keeps the order written in the template, Top before Body, although Body comes first
    // in the tree.
    EXPECT_EQ(s->m_sprType, (std::vector<GameObject*>{go->Find("Top"), go->Find("Body")}));

    GameObject* shine = go->Find("Shine");
    ASSERT_NE(shine, nullptr) << "a child template takes its override name";
    EXPECT_EQ(shine->localPosition(), (Vec3{0, 9, 0}));
    EXPECT_FALSE(shine->activeSelf());
    // The image comes from the Glow template, since the including entry changes just the name, the
    // position and the active flag.
    EXPECT_EQ(shine->GetComponent<Sprite>()->image(), "fx/glow");

    // Every instantiation is a new tree from the cached template.
    GameObject* second = m_engine.Instantiate("Prefabs_v2/Block/Block-1", shine);
    EXPECT_NE(second, go);
    EXPECT_EQ(second->parent(), shine);
    // "Shine" was made inactive by the template, so what is built below it waits for its Awake.
    EXPECT_EQ(second->GetComponent<Sample>()->awakes, 0) << "built under an inactive parent: not awoken yet";
    // The two are Block-1 and the Glow it includes. The second instantiation added nothing to the
    // cache.
    EXPECT_EQ(m_engine.templates().cachedCount(), 2u);
}

TEST_F(TemplateTest, MistakesNameTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* error;
    };
    // A message starts with the template's path and then walks down to the mistake, with list
    // positions counted from 0 and a component's type in parentheses. In
    // "set...TemplateTest.Sample" the middle dot is the path "." and the outer two are separators.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"rotation": 11111111e111111111})", "not valid JSON"},  // a number no double holds
        {R"([1, 2])", "T: expected an object"},
        {R"({"nmae": "x"})", "T: nmae: unknown field"},
        {R"({"position": [1]})", "T: position: expected [x, y] or [x, y, z]"},
        {R"({"active": "yes"})", "T: active: expected true or false"},
        {R"({"components": [{"id": 1}]})", "T: components[0]: a component needs a \"type\""},
        {R"({"components": [{"type": "Nope"}]})", "T: components[0].type: unknown component type \"Nope\""},
        {R"({"components": [{"type": "TemplateTest.Sample", "spede": 1}]})",
         "T: components[0] (TemplateTest.Sample).spede: unknown setting"},
        {R"({"components": [{"type": "TemplateTest.Sample", "id": 1.5}]})",
         "T: components[0] (TemplateTest.Sample).id: expected a whole number"},
        {R"({"components": [{"type": "TemplateTest.Sample", "kind": "Dragon"}]})",
         "T: components[0] (TemplateTest.Sample).kind: unknown value \"Dragon\""},
        {R"({"components": [{"type": "TemplateTest.Sample", "color": "#12"}]})",
         "T: components[0] (TemplateTest.Sample).color: expected \"#RRGGBB\" or \"#RRGGBBAA\""},
        {R"({"components": [{"type": "TemplateTest.Sample", "sprite": 3}]})",
         "T: components[0] (TemplateTest.Sample).sprite: expected a path inside the template"},
        {R"({"children": [{"name": "a"}, {"name": "b", "scale": "big"}]})", "T: children[1].scale: expected [x, y]"},
        {R"({"children": [{"children": [{"components": [{"type": "Sprite", "depth": "x"}]}]}]})",
         "T: children[0].children[0].components[0] (Sprite).depth: expected a whole number"},
        {R"({"children": [{"template": "Missing/One"}]})", "T: children[0].template: Missing/One: no such template"},
        {R"({"children": [{"template": "T"}]})", "T: children[0].template: T: the template contains itself"},
        {R"({"children": [{"template": "Ok", "components": []}]})",
         "T: children[0].components: unknown field (a template child may set only name, active, position, scale, "
         "rotation and \"set\")"},
        {R"({"children": [{"template": "Ok", "set": {"Nope": {"Sprite": {}}}}]})",
         "T: children[0].set.Nope: no object at that path in Ok"},
        {R"({"children": [{"template": "Ok", "set": {".": {"TemplateTest.Sample": {}}}}]})",
         "T: children[0].set...TemplateTest.Sample: the object has no such component"},
        {R"({"children": [{"template": "Ok", "set": {"Icon": {"Sprite": {"dpth": 1}}}}]})",
         "T: children[0].set.Icon.Sprite.dpth: unknown setting"},
        {R"({"children": [{"template": "Ok", "set": {"Icon": {"Sprite": {"depth": "deep"}}}}]})",
         "T: children[0].set.Icon.Sprite.depth: expected a whole number"},
        {R"({"children": [{"template": "Ok", "set": {"Icon": {"Spryte": {}}}}]})",
         "T: children[0].set.Icon.Spryte: unknown component type"},
    };
    // A correct template for the cases that include one. It has a Sprite on Icon and no Sample
    // anywhere, which the "no such component" case needs.
    m_resources->Set("Ok", R"({"name": "ok", "children": [{"name": "Icon", "components": [{"type": "Sprite"}]}]})");
    for (const auto& c : cases) {
        // The cases reuse the path "T", so the cache is emptied to have each new text read.
        m_engine.templates().Clear();
        m_resources->Set("T", c.text);
        const std::string error = Error("T");
        // Looks for a part of the message, so a case can leave out details such as what the JSON
        // parser adds.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n  got: " << error;
    }
    // The same complaint for a path asked for directly, without an including template in front of
    // it.
    EXPECT_EQ(Error("Prefabs_v2/None"), "Prefabs_v2/None: no such template");
}

TEST_F(TemplateTest, InstancesOverrideSettingsOfTheirComponents) {
    // The sprite path "Face/Icon" starts at the button, so each button should point at its own
    // icon.
    m_resources->Set("UI/Button", R"({"name": "Button",
        "components": [{"type": "TemplateTest.Sample", "id": 1, "label": "plain", "sprite": "Face/Icon"}],
        "children": [{"name": "Face", "children": [{"name": "Icon", "components": [{"type": "Sprite", "image": "a", "depth": 2}]},
                                                    {"name": "Other", "components": [{"type": "Sprite"}]}]}]})");
    // As a key of "set", "." is the included button itself. The sprite path leads into "Stop",
    // which is listed after "Play", so references can be resolved only when the siblings exist.
    m_resources->Set("UI/Row", R"({"name": "Row", "children": [
        {"template": "UI/Button", "name": "Play",
         "set": {".": {"TemplateTest.Sample": {"label": "play", "sprite": "Stop/Face/Other", "anchor": "."}},
                 "Face/Icon": {"Sprite": {"image": "play"}}}},
        {"template": "UI/Button", "name": "Stop"}]})");
    // Reaches through the row into a button the row includes, to a component that the row has
    // already changed.
    m_resources->Set("UI/Screen", R"({"name": "Screen", "children": [
        {"template": "UI/Row", "set": {"Play/Face/Icon": {"Sprite": {"depth": 9}}}}]})");
    GameObject* screen = m_engine.Instantiate("UI/Screen");
    ASSERT_NE(screen, nullptr);
    GameObject* play = screen->Find("Row/Play");
    GameObject* stop = screen->Find("Row/Stop");
    ASSERT_NE(play, nullptr);
    ASSERT_NE(stop, nullptr);
    auto* playSample = play->GetComponent<Sample>();
    EXPECT_EQ(playSample->m_strLabel, "play");
    EXPECT_EQ(playSample->m_nID, 1) << "settings not overridden stay";
    // The row set this reference, so "Stop/Face/Other" starts at the row. Starting at Play it
    // would lead nowhere.
    EXPECT_EQ(playSample->m_uiSprite, stop->Find("Face/Other")->GetComponent<Sprite>())
        << "references are paths of the template that sets them";
    // For the same reason the value "." means the row here, while "." as a key of "set" meant the
    // button.
    EXPECT_EQ(playSample->m_goAnchor, screen->Find("Row"));
    // Two levels change the same Sprite: the row turns image "a" into "play", the screen turns
    // depth 2 into 9, and neither undoes the other.
    EXPECT_EQ(play->Find("Face/Icon")->GetComponent<Sprite>()->image(), "play");
    EXPECT_EQ(play->Find("Face/Icon")->GetComponent<Sprite>()->depth(), 9) << "an outer instance reaches deeper";
    // Stop comes from the same button template, so these checks show that Play's overrides did not
    // leak into it.
    EXPECT_EQ(stop->GetComponent<Sample>()->m_strLabel, "plain");
    EXPECT_EQ(stop->Find("Face/Icon")->GetComponent<Sprite>()->image(), "a");
    EXPECT_EQ(stop->GetComponent<Sample>()->m_uiSprite, stop->Find("Face/Icon")->GetComponent<Sprite>());
}

TEST_F(TemplateTest, UnresolvedPathsLeaveReferencesEmpty) {
    m_resources->Set("T", R"({"components": [{"type": "TemplateTest.Sample", "sprite": "Nowhere", "anchor": "."}]})");
    GameObject* go = m_engine.Instantiate("T");
    ASSERT_NE(go, nullptr);
    // A reference that leads nowhere stays null and the tree is still built, whereas a "set" path
    // that leads nowhere is an error.
    EXPECT_EQ(go->GetComponent<Sample>()->m_uiSprite, nullptr);
    EXPECT_EQ(go->GetComponent<Sample>()->m_goAnchor, go);
}

TEST_F(TemplateTest, ActivationRunsAfterTheWholeTreeIsBuilt) {
    // A component's Awake sees its references and its children in place.
    struct Checker : Sample {
        // Records what is in place at the moment of the call. If objects were activated while the
        // tree was being built, the child or the reference could still be missing.
        void Awake() override { sawChild = gameObject()->Find("Body") != nullptr && m_uiSprite != nullptr; }
        bool sawChild = false;
    };
    ComponentRegistry::Instance().Register<Checker>("TemplateTest.Checker").Field("sprite", &Checker::m_uiSprite);
    m_resources->Set("T", R"({"components": [{"type": "TemplateTest.Checker", "sprite": "Body"}],
                              "children": [{"name": "Body", "components": [{"type": "Sprite"}]}]})");
    GameObject* go = m_engine.Instantiate("T");
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->GetComponent<Checker>()->sawChild);

    // The detached tree is not active, so Awake does not run and the flag keeps its initial false,
    // although child and reference exist.
    GameObject* detached = m_engine.InstantiateDetached("T");
    EXPECT_FALSE(detached->activeInHierarchy());
    EXPECT_FALSE(detached->GetComponent<Checker>()->sawChild) << "no lifecycle call outside the scene";
    // The template sets no name, so both roots have the default "GameObject", and the lookup must
    // return the one in the scene.
    EXPECT_EQ(m_engine.Find("GameObject"), go) << "the detached tree is not a scene root";
}

}  // namespace
}  // namespace lumo
