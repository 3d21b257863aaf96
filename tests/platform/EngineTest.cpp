/*
 * Steps an engine by hand and checks its frame loop, object tree, scenes, clock and stock
 * components. Recorders write their callbacks as lines such as "a.Update" into a shared journal;
 * Take returns the lines and empties it, so a comparison covers just what happened since the last
 * one. Activating and reparenting act at once, while Destroy, and a scene load asked for during a
 * frame, wait for the end of a Step. Tests therefore often act, look, step and look again. Scenes
 * come from JSON put into the fixture's resources.
 */
#include "platform/Engine.h"

#include <gtest/gtest.h>

#include "platform/ComponentRegistry.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Sprite.h"
#include "tests/TestSupport.h"
#include "tests/platform/EngineTestSupport.h"

namespace lumo {
namespace {

using Lines = std::vector<std::string>;
using test::Journal;
using test::Recorder;

// The base fixture supplies m_resources, which the scene tests fill. Each test gets a fresh engine
// and an empty journal.
class EngineTest : public test::PlatformFixture {
protected:
    Recorder* Add(GameObject* go, const std::string& tag) { return go->AddComponent<Recorder>(&m_journal, tag); }
    Journal m_journal;  // outlives the engine, whose tear-down still reports
    Engine m_engine;
};

TEST_F(EngineTest, LifecycleRunsInItsDocumentedOrder) {
    GameObject* go = m_engine.CreateObject("A");
    Add(go, "a");
    EXPECT_EQ(m_journal.Take(), (Lines{"a.Awake", "a.OnEnable"}));
    m_engine.time().fixedDeltaTime = 0.02;
    // Two steps of 0.02 use up 0.04 s and leave 0.01 s over. The next Step adds 0.01 s, which
    // completes one more fixed step. Start comes before the first FixedUpdate, not just before
    // Update.
    m_engine.Step(0.05);  // two and a half fixed steps
    EXPECT_EQ(m_journal.Take(), (Lines{"a.Start", "a.FixedUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    m_engine.Step(0.01);  // the half step left over and this one make one more
    EXPECT_EQ(m_journal.Take(), (Lines{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    go->SetActive(false);
    // An inactive object adds no lines in this step, and waking it again gives OnEnable without a
    // second Awake.
    m_engine.Step(0.01);
    go->SetActive(true);
    EXPECT_EQ(m_journal.Take(), (Lines{"a.OnDisable", "a.OnEnable"}));
    m_engine.Destroy(go);
    EXPECT_TRUE(m_journal.Take().empty()) << "destruction waits for the end of the frame";
    m_engine.Step(0.01);
    EXPECT_EQ(m_journal.Take(), (Lines{"a.OnDisable", "a.OnDestroy"})) << "an object being destroyed no longer updates";
}

TEST_F(EngineTest, ComponentsOnInactiveObjectsWaitForActivation) {
    GameObject* parent = m_engine.CreateObject("P");
    parent->SetActive(false);
    GameObject* child = m_engine.CreateObject("C", parent);
    // Awake is put off as well, because the child is inactive through its parent even though its
    // own flag is set. It runs once the parent is activated.
    Recorder* r = Add(child, "c");
    m_engine.Step(0.01);
    EXPECT_TRUE(m_journal.Take().empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(m_journal.Take(), (Lines{"c.Awake", "c.OnEnable"}));
    // The component is switched off before its first frame, so Start is still owed; it runs in the
    // first step after the component is enabled again.
    r->enabled(false);
    m_engine.Step(0.01);
    EXPECT_EQ(m_journal.Take(), (Lines{"c.OnDisable"})) << "a disabled component neither starts nor updates";
    r->enabled(true);
    m_engine.Step(0.01);
    EXPECT_EQ(m_journal.Take(), (Lines{"c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
}

TEST_F(EngineTest, UpdatesFollowCreationOrderAndSurviveDestructionDuringTheLoop) {
    m_engine.time().fixedDeltaTime = 100;  // no fixed steps in this test
    GameObject* a = m_engine.CreateObject("A");
    GameObject* b = m_engine.CreateObject("B");
    GameObject* c = m_engine.CreateObject("C");
    Recorder* ra = Add(a, "a");
    Add(b, "b");
    Add(c, "c");
    m_engine.Step(0.01);
    m_journal.Take();

    // A destroys B (later in the order) and creates D during its Update.
    ra->onUpdate = [&] {
        m_engine.Destroy(b);
        GameObject* d = m_engine.CreateObject("D");
        Add(d, "d");
        ra->onUpdate = nullptr;
    };
    m_engine.Step(0.01);
    // D wakes inside A's Update but gets no Update or LateUpdate in the frame that created it. B
    // is skipped from the moment it is marked, and its last two callbacks come after all
    // LateUpdates. In the next frame d.Start runs ahead of every Update.
    EXPECT_EQ(m_journal.Take(), (Lines{"a.Update", "d.Awake", "d.OnEnable", "c.Update", "a.LateUpdate", "c.LateUpdate",
                                       "b.OnDisable", "b.OnDestroy"}));
    EXPECT_EQ(m_engine.Find("B"), nullptr);
    m_engine.Step(0.01);
    EXPECT_EQ(m_journal.Take(),
              (Lines{"d.Start", "a.Update", "c.Update", "d.Update", "a.LateUpdate", "c.LateUpdate", "d.LateUpdate"}));
}

TEST_F(EngineTest, DestroyedObjectsReadAsGoneAndTakeTheirChildren) {
    GameObject* parent = m_engine.CreateObject("Parent");
    GameObject* child = m_engine.CreateObject("Child", parent);
    Add(child, "child");
    WeakRef<GameObject> parentRef = parent, childRef = child;
    WeakRef<Recorder> recorderRef = child->GetComponent<Recorder>();
    // The whole subtree is marked at once, but the objects stay readable until the step ends. Only
    // then do the weak references turn false, for the child's component too.
    m_engine.Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    EXPECT_TRUE(parent->isDestroying());
    EXPECT_TRUE(child->isDestroying());
    m_engine.Step(0.01);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(m_journal.Take(), (Lines{"child.Awake", "child.OnEnable", "child.OnDisable", "child.OnDestroy"}));
    EXPECT_EQ(m_engine.objectCount(), 0u);
}

TEST_F(EngineTest, DestroyingAComponentLeavesItsObject) {
    GameObject* go = m_engine.CreateObject("A");
    Recorder* r = Add(go, "a");
    m_engine.Step(0.01);
    m_journal.Take();
    m_engine.Destroy(r);
    // Lookups drop the component right away, while its OnDisable and OnDestroy wait for the step
    // below.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr) << "a component being destroyed is not found any more";
    m_engine.Step(0.01);
    EXPECT_EQ(m_journal.Take(), (Lines{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(m_engine.Find("A"), go);
}

TEST_F(EngineTest, HierarchyPathsAndSearches) {
    GameObject* ui = m_engine.CreateObject("UI Root");
    GameObject* blocks = m_engine.CreateObject("Blocks", ui);
    GameObject* sprite = m_engine.CreateObject("SpritePosition", blocks);
    GameObject* hidden = m_engine.CreateObject("Panel (Blur UI)", ui);
    hidden->SetActive(false);
    // The four searches differ. The engine's Find walks a path from a root object, and an object's
    // Find walks one below itself, without its own name. FindByName takes a bare name at any depth
    // but passes over inactive objects; FindDeep searches one subtree and returns inactive ones
    // too.
    EXPECT_EQ(m_engine.Find("UI Root/Blocks/SpritePosition"), sprite);
    EXPECT_EQ(m_engine.Find("UI Root/Blocks/Nope"), nullptr);
    EXPECT_EQ(m_engine.Find("Nope/Blocks"), nullptr);
    EXPECT_EQ(ui->Find("Blocks/SpritePosition"), sprite);
    EXPECT_EQ(m_engine.FindByName("SpritePosition"), sprite);
    EXPECT_EQ(m_engine.FindByName("Panel (Blur UI)"), nullptr) << "by name finds active objects only";
    EXPECT_EQ(ui->FindDeep("Panel (Blur UI)"), hidden);
    EXPECT_EQ(sprite->root(), ui);
    EXPECT_EQ(hidden->siblingIndex(), 1);

    sprite->SetParent(nullptr);
    EXPECT_EQ(m_engine.Find("SpritePosition"), sprite);
    EXPECT_EQ(blocks->childCount(), 0u);
    blocks->SetParent(blocks);  // refused: an object cannot be its own parent
    EXPECT_EQ(blocks->parent(), ui);
}

TEST_F(EngineTest, ReparentingUnderAnInactiveParentDisables) {
    GameObject* off = m_engine.CreateObject("Off");
    off->SetActive(false);
    GameObject* go = m_engine.CreateObject("Go");
    Add(go, "go");
    m_journal.Take();
    // Moving under an inactive parent counts as deactivation, with no step needed. The object's
    // own flag stays set, so moving it back out enables it again.
    go->SetParent(off);
    EXPECT_FALSE(go->activeInHierarchy());
    EXPECT_EQ(m_journal.Take(), (Lines{"go.OnDisable"}));
    go->SetParent(nullptr);
    EXPECT_EQ(m_journal.Take(), (Lines{"go.OnEnable"}));
}

TEST_F(EngineTest, WorldTransforms) {
    GameObject* parent = m_engine.CreateObject("P");
    parent->localPosition({10, 0, 0});
    parent->localScale({2, 2, 1});
    GameObject* child = m_engine.CreateObject("C", parent);
    child->localPosition({1, 1, 0});
    // The parent's scale applies before its position: 10 + 2 * 1 = 12 and 0 + 2 * 1 = 2. Setting
    // the world position inverts this: (0 - 10) / 2 = -5.
    EXPECT_EQ(child->position(), (Vec3{12, 2, 0}));
    EXPECT_EQ(child->lossyScale(), (Vec3{2, 2, 1}));
    child->position({0, 0, 0});
    EXPECT_EQ(child->localPosition(), (Vec3{-5, 0, 0}));

    parent->localRotation(90);
    child->localPosition({1, 0, 0});
    // Scale comes first, then rotation, then position: (1, 0) becomes (2, 0), a quarter turn makes
    // it (0, 2), and the parent's place makes it (10, 2).
    EXPECT_NEAR(child->position().x, 10, 1e-4);
    EXPECT_NEAR(child->position().y, 2, 1e-4);
    const Vec3 back = parent->InverseTransformPoint(child->position());
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);

    GameObject* other = m_engine.CreateObject("O");
    other->localPosition({3, 3, 0});
    const Vec3 world = other->position();
    // Passing true keeps the world position, so the local one is recomputed against the scaled and
    // rotated parents.
    other->SetParent(child, true);
    EXPECT_NEAR(other->position().x, world.x, 1e-4);
    EXPECT_NEAR(other->position().y, world.y, 1e-4);
}

// Empty types for lookups; Special derives from Marker so that a search for the base must also
// find it.
struct Marker : Component {};
struct Special : Marker {};

TEST_F(EngineTest, ComponentLookups) {
    GameObject* root = m_engine.CreateObject("R");
    GameObject* mid = m_engine.CreateObject("M", root);
    GameObject* leaf = m_engine.CreateObject("L", mid);
    auto* special = leaf->AddComponent<Special>();
    auto* marker = root->AddComponent<Marker>();
    EXPECT_EQ(leaf->GetComponent<Marker>(), special) << "a derived type counts";
    EXPECT_EQ(root->GetComponentInChildren<Special>(), special);
    // The search upwards starts at the object itself, so the leaf finds its own component before
    // the root's. The search through children includes its starting object as well, hence the
    // count of 2 for the root.
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), special);
    EXPECT_EQ(mid->GetComponentInParent<Marker>(), marker);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 2u);
    // The leaf keeps its own flag but becomes inactive through its parent, which hides it from
    // searches unless true is passed.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Special>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Special>(true), special);
    EXPECT_EQ(m_engine.FindObjectOfType<Special>(), nullptr);
    mid->SetActive(true);
    EXPECT_EQ(m_engine.FindObjectOfType<Special>(), special);
}

// Counts what arrives through hooks, with one handler that takes no argument and one that takes a
// HookArg.
class HookTarget : public Component {
public:
    void Ping() { ++pings; }
    void Say(const HookArg& arg) { said += arg.text; }
    int pings = 0;
    std::string said;
};

TEST_F(EngineTest, HooksReachRegisteredComponents) {
    ComponentRegistry::Instance().Register<HookTarget>("EngineTest.HookTarget").Hook("Ping", &HookTarget::Ping).Hook(
        "Say", &HookTarget::Say);
    GameObject* go = m_engine.CreateObject("G");
    auto* a = go->AddComponent<HookTarget>();
    auto* b = go->AddComponent<HookTarget>();
    // One call reaches both components on the object, so the pings add up to 2. The result tells
    // whether anything handled the name, which is why an unknown hook gives false.
    EXPECT_TRUE(go->SendHook("Ping"));
    EXPECT_TRUE(go->SendHook("Say", HookArg{"hi"}));
    EXPECT_FALSE(go->SendHook("Nobody"));
    EXPECT_EQ(a->pings + b->pings, 2);
    EXPECT_EQ(a->said, "hi");
    EXPECT_EQ(a->typeName(), "EngineTest.HookTarget");
    EXPECT_EQ(go->AddComponent<Marker>()->typeName(), "Marker");
}

TEST_F(EngineTest, ScenesSwitchKeepingSurvivors) {
    m_resources->Set("Scenes/A", R"({"objects": [{"name": "A1"}, {"name": "A2", "children": [{"name": "A2c"}]}]})");
    m_resources->Set("Scenes/B", R"({"objects": [{"name": "B1"}]})");
    m_engine.LoadScene("A");
    EXPECT_EQ(m_engine.sceneName(), "A");
    ASSERT_NE(m_engine.Find("A2/A2c"), nullptr);
    GameObject* keeper = m_engine.CreateObject("Keeper");
    GameObject* keeperChild = m_engine.CreateObject("Child", keeper);
    keeperChild->DontDestroyOnLoad();  // marks its root
    Add(m_engine.Find("A1"), "a1");
    m_journal.Take();

    // Outside a frame the switch is complete when the call returns: A's objects have had their
    // last callbacks and B's exist. The kept root brings its child along.
    m_engine.LoadScene("B");
    EXPECT_EQ(m_engine.sceneName(), "B");
    EXPECT_EQ(m_engine.Find("A1"), nullptr);
    EXPECT_EQ(m_engine.Find("Keeper/Child"), keeperChild);
    EXPECT_NE(m_engine.Find("B1"), nullptr);
    EXPECT_EQ(m_journal.Take(), (Lines{"a1.OnDisable", "a1.OnDestroy"}));

    // Inside a frame the switch waits for the frame's end.
    Recorder* r = Add(m_engine.Find("B1"), "b1");
    r->onUpdate = [&] {
        m_engine.LoadScene("A");
        // The load is only queued here. Removing B1 now would destroy the object whose Update is
        // still running.
        EXPECT_NE(m_engine.Find("B1"), nullptr);
        r->onUpdate = nullptr;
    };
    m_engine.Step(0.01);
    EXPECT_EQ(m_engine.sceneName(), "A");
    EXPECT_EQ(m_engine.Find("B1"), nullptr);
}

TEST_F(EngineTest, UnknownSceneIsLoggedAndTheSceneStays) {
    m_resources->Set("Scenes/A", R"({"objects": [{"name": "A1"}]})");
    m_engine.LoadScene("A");
    LogCapture log;
    m_engine.LoadScene("Nowhere");
    EXPECT_EQ(m_engine.sceneName(), "A");
    EXPECT_NE(m_engine.Find("A1"), nullptr);
    EXPECT_TRUE(log.Contains("Scenes/Nowhere: no such scene")) << log.text();
    m_resources->Set("Scenes/Bad", R"({"objects": [{"name": "X", "colour": 1}]})");
    m_engine.LoadScene("Bad");
    // The message gives the path to the offending field, with objects counted from 0.
    EXPECT_TRUE(log.Contains("Scenes/Bad: objects[0].colour: unknown field")) << log.text();
}

TEST_F(EngineTest, AsyncSceneBuildsOverFramesThenSwitches) {
    m_resources->Set("Scenes/Old", R"({"objects": [{"name": "Old"}]})");
    m_resources->Set("Scenes/New", R"({"objects": [{"name": "N1"}, {"name": "N2"}, {"name": "N3"}]})");
    m_engine.LoadScene("Old");
    auto load = m_engine.LoadSceneAsync("New");
    m_engine.Step(0.01);
    // One of the three objects is built per step, so progress is 1/3 after the first. The third
    // step builds the last one and also makes the switch.
    EXPECT_NEAR(load->progress, 1.0f / 3, 1e-5);
    EXPECT_FALSE(load->isDone);
    EXPECT_NE(m_engine.Find("Old"), nullptr) << "the old scene stays until the new one is built";
    EXPECT_EQ(m_engine.Find("N1"), nullptr) << "objects being built are not in the scene yet";
    m_engine.Step(0.01);
    m_engine.Step(0.01);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(m_engine.sceneName(), "New");
    EXPECT_EQ(m_engine.Find("Old"), nullptr);
    for (const char* name : {"N1", "N2", "N3"}) EXPECT_NE(m_engine.Find(name), nullptr) << name;

    auto missing = m_engine.LoadSceneAsync("Missing");
    // A missing scene finishes at once, without a step. isDone is true for success and failure
    // alike, so a caller has to look at failed as well.
    EXPECT_TRUE(missing->isDone);
    EXPECT_TRUE(missing->failed);
}

TEST_F(EngineTest, InjectableClockAndTimeScale) {
    using namespace std::chrono;
    auto clock = std::make_unique<ManualClock>(SystemTime(seconds(1000)), hours(9));
    // The engine takes ownership of the clock below; this plain pointer still reaches it, and
    // stays usable only while the engine keeps that clock.
    ManualClock* c = clock.get();
    m_engine.SetClock(std::move(clock));
    EXPECT_EQ(Time::UtcNow(), SystemTime(seconds(1000)));
    EXPECT_EQ(Time::LocalNow(), SystemTime(seconds(1000 + 9 * 3600)));
    c->Advance(seconds(480));
    EXPECT_EQ(Time::UtcNow(), SystemTime(seconds(1480)));

    Time::timeScale(0.5f);
    m_engine.Step(0.1);
    // The scale halves the 0.1 s step for deltaTime and the running time, and leaves
    // unscaledDeltaTime alone.
    EXPECT_NEAR(Time::deltaTime(), 0.05, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 0.1, 1e-6);
    EXPECT_NEAR(Time::time(), 0.05, 1e-9);
    EXPECT_EQ(Time::frameCount(), 1u);
}

// Runs without an engine. Reseeding must restart the sequence, and the fixed seed makes the 200
// draws, and so the check that both bounds turn up, the same on every run.
TEST(RandomSource, SeededDrawsRepeatAndStayInBounds) {
    auto draw = [] {
        std::vector<int> values;
        for (int i = 0; i < 200; ++i) values.push_back(Random::Range(4, 7));
        return values;
    };
    Random::Seed(42);
    const auto first = draw();
    Random::Seed(42);
    EXPECT_EQ(draw(), first);
    EXPECT_EQ(*std::min_element(first.begin(), first.end()), 4);
    EXPECT_EQ(*std::max_element(first.begin(), first.end()), 7) << "both bounds are inclusive";
    EXPECT_EQ(Random::Range(3, 3), 3);
    for (int i = 0; i < 500; ++i) {
        float x, y;
        Random::InsideUnitCircle(x, y);
        ASSERT_LE(x * x + y * y, 1.0f);
    }
}

}  // namespace
}  // namespace lumo

namespace lumo {
namespace {

TEST_F(EngineTest, SelfDestroyEndsItsObjectAfterItsTimeOrOnItsHook) {
    GameObject* timed = m_engine.CreateObject("Timed");
    timed->AddComponent<SelfDestroy>()->m_fAfter = 0.5f;
    GameObject* hooked = m_engine.CreateObject("Hooked");
    hooked->AddComponent<SelfDestroy>();
    WeakRef<GameObject> timedRef = timed, hookedRef = hooked;
    // 29 steps are 0.483 s, just short of the half second. The check for its end comes after 31
    // steps, which leaves one frame of slack for rounding.
    for (int i = 0; i < 29; ++i) m_engine.Step(1.0 / 60);
    EXPECT_TRUE(timedRef);
    m_engine.Step(1.0 / 60);
    m_engine.Step(1.0 / 60);
    EXPECT_FALSE(timedRef) << "gone after half a second";
    EXPECT_TRUE(hookedRef) << "without a time it waits for its hook";
    EXPECT_TRUE(hooked->SendHook("Destroy"));
    m_engine.Step(1.0 / 60);
    EXPECT_FALSE(hookedRef);
}

TEST_F(EngineTest, IdleSpriteAnimationLeftAloneEndsItsCycleOnItsFirstImageUntilATap) {
    // Returns the sprite rather than the animation, because the current image is read from there.
    // At 2 images per second one image lasts two steps of 0.25 s, and a cycle of three lasts six.
    auto animated = [&](const char* name, bool idle) {
        GameObject* go = m_engine.CreateObject(name);
        Sprite* sprite = go->AddComponent<Sprite>();
        auto* frames = go->AddComponent<SpriteAnimation>();
        frames->m_listFrames = {"A", "B", "C"};
        frames->m_fFramesPerSecond = 2;
        frames->m_IsIdle = idle;
        return sprite;
    };
    Sprite* breathing = animated("Breathing", true);
    Sprite* walking = animated("Walking", false);
    int steps = 0;
    // Counts the steps until idle motion goes to sleep. At 0.25 s a step, four steps make one
    // second.
    for (; m_engine.idleMotionsAwake(); ++steps) m_engine.Step(0.25);
    EXPECT_EQ(steps, static_cast<int>(Engine::kIdleMotionSeconds * 4)) << "awake for its time after the start";
    std::string rested, walked;
    for (int i = 0; i < 12; ++i) {
        m_engine.Step(0.25);
        rested += breathing->image();
        walked += walking->image();
    }
    const size_t first = rested.find('A');
    // B and C together last at most four steps, so A has to show by index 4. If it never shows,
    // find returns npos, which is far above 4 and fails here too. From there on the string must be
    // all A, while the walking sprite runs through two full cycles in its 12 steps.
    ASSERT_LE(first, 4u) << rested << ": the cycle under way ends within its three images";
    EXPECT_EQ(rested.substr(first), std::string(rested.size() - first, 'A')) << rested;
    for (char image : {'A', 'B', 'C'}) EXPECT_NE(walked.find(image), std::string::npos) << walked << ": not idle, goes on";
    m_engine.input().InjectTap(Vec2{0, 0});
    m_engine.Step(0.25);
    // Two steps give the 0.5 s that the woken animation needs to get from A to B.
    m_engine.Step(0.25);
    EXPECT_EQ(breathing->image(), "B") << "a tap wakes it";
}

}  // namespace
}  // namespace lumo
