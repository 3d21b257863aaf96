/*
 * Checks pools of reusable game objects, one pool for each resource path. Add hands out an
 * inactive object, built from a JSON template or taken from the pool's free queue, and Delete
 * switches it off and queues it again. A GPoolResID component on the object holds its path, which
 * is how Delete finds the way back. The manager lives on a single object that survives scene
 * changes, and Inst creates it when there is none.
 */
#include "core/GPoolManager.h"

#include <gtest/gtest.h>

#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "tests/TestSupport.h"

namespace lumo {
namespace {

// Counts OnEnable calls, so the tests can tell a built object from an activated one and see a
// reused one start again.
class PoolBlock : public Component {
public:
    void OnEnable() override { ++enables; }
    int m_nID = 0;
    int enables = 0;
};

class GPoolManagerTest : public test::PlatformFixture {
protected:
    static void SetUpTestSuite() {
        // The templates name this component and its "id" field as text, so both must be registered
        // before a template is built.
        ComponentRegistry::Instance().Register<PoolBlock>("GPoolManagerTest.Block").Field("id", &PoolBlock::m_nID);
    }
    void SetUp() override {
        // m_resources belongs to the base fixture, so its set-up has to run before the templates
        // are added.
        PlatformFixture::SetUp();
        m_resources->Set("Prefabs_v2/Block/Block-3",
                         R"({"name": "Block-3", "components": [{"type": "GPoolManagerTest.Block", "id": 3},
                                                               {"type": "Sprite", "depth": 18}]})");
        m_resources->Set("Prefabs_v2/Fx/Fx-Block-Object3",
                         R"({"name": "Object", "children": [{"name": "S", "components": [{"type": "Sprite"}]}]})");
        for (int i = 1; i <= 4; ++i)
            m_resources->Set("Prefabs_v2/Fx/Fx-Block-Land" + std::to_string(i),
                             R"({"name": "Land", "components": [{"type": "Sprite"}]})");
        m_board = m_engine.CreateObject("Block");
    }

    Engine m_engine;
    GameObject* m_board = nullptr;
};

TEST_F(GPoolManagerTest, InstIsOneSurvivingObjectRecreatedAfterDestruction) {
    GPoolManager& a = GPoolManager::Inst();
    GPoolManager& b = GPoolManager::Inst();
    EXPECT_EQ(&a, &b);
    EXPECT_TRUE(GPoolManager::IsValid());
    EXPECT_EQ(a.gameObject()->name(), "GPoolManager");
    EXPECT_TRUE(a.gameObject()->survivesSceneChange());
    int managers = 0;
    // The comparison adds 1 for every root that carries a manager; two calls of Inst must still
    // leave exactly one.
    for (GameObject* root : m_engine.roots()) managers += root->GetComponent<GPoolManager>() != nullptr;
    EXPECT_EQ(managers, 1);

    m_engine.Destroy(a.gameObject());
    // Gives the engine a frame to carry out the destruction before validity is asked.
    m_engine.Step(0.01);
    EXPECT_FALSE(GPoolManager::IsValid());
    GPoolManager& c = GPoolManager::Inst();
    EXPECT_TRUE(GPoolManager::IsValid());
    EXPECT_NE(c.gameObject(), nullptr);
}

TEST_F(GPoolManagerTest, AddBuildsThenReusesObjects) {
    GPoolManager& pools = GPoolManager::Inst();
    GameObject* go = pools.Add("Prefabs_v2/Block/Block-3", m_board);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->parent(), m_board);
    EXPECT_FALSE(go->activeSelf()) << "the caller activates it";
    EXPECT_EQ(go->GetComponent<GPoolResID>()->id(), "Prefabs_v2/Block/Block-3");
    EXPECT_EQ(go->GetComponent<PoolBlock>()->enables, 0) << "nothing ran before the caller activates it";
    go->SetActive(true);
    // Moves and shrinks the object so that the reuse below can prove that Add resets position and
    // scale.
    go->localPosition({74, -74, 0});
    go->localScale({0.5f, 0.5f, 1});
    pools.Delete(go);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(go->parent(), m_board) << "a returned object keeps its parent";
    EXPECT_EQ(pools.pool("Prefabs_v2/Block/Block-3")->freeCount(), 1u);

    GameObject* other = m_engine.CreateObject("Other");
    GameObject* again = pools.Add("Prefabs_v2/Block/Block-3", other);
    EXPECT_EQ(again, go);
    EXPECT_EQ(again->parent(), other);
    EXPECT_EQ(again->localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(again->localScale(), (Vec3{1, 1, 1}));
    EXPECT_FALSE(again->activeSelf());
    again->SetActive(true);
    // The count of 2, one for each activation, also shows that the component was kept and not
    // rebuilt.
    EXPECT_EQ(again->GetComponent<PoolBlock>()->enables, 2);
}

TEST_F(GPoolManagerTest, DestroyedQueueEntriesAreDropped) {
    GPoolManager& pools = GPoolManager::Inst();
    pools.PreLoad("Prefabs_v2/Block/Block-3", 2);
    GPool* pool = pools.pool("Prefabs_v2/Block/Block-3");
    ASSERT_EQ(pool->freeCount(), 2u);
    auto children = pools.gameObject()->children();
    ASSERT_EQ(children.size(), 2u) << "preloaded objects wait under the manager";
    m_engine.Destroy(children[0]);
    m_engine.Step(0.01);
    // The queue still has an entry for the destroyed object. Add must skip it and return the
    // second, so the free count drops from 2 to 0 in one call.
    GameObject* got = pools.Add("Prefabs_v2/Block/Block-3", m_board);
    EXPECT_EQ(got, children[1]);
    EXPECT_EQ(pool->freeCount(), 0u);
}

TEST_F(GPoolManagerTest, BrokenResourceGivesNothing) {
    LogCapture log;
    EXPECT_EQ(GPoolManager::Inst().Add("Prefabs_v2/Block/Missing", m_board), nullptr);
    EXPECT_TRUE(log.Contains("Prefabs_v2/Block/Missing: no such template"));
}

TEST_F(GPoolManagerTest, DeleteOutsideAStrikeOnlyQueues) {
    GPoolManager& pools = GPoolManager::Inst();
    GameObject* go = pools.Add("Prefabs_v2/Block/Block-3", m_board);
    go->SetActive(true);
    pools.Delete(go);
    // The returned object stays under the board, so a count of 1 means nothing was added beside
    // it.
    EXPECT_EQ(m_board->childCount(), 1u) << "no effect objects";

    GameObject* stray = m_engine.CreateObject("Stray", m_board);
    // Has a path but no pool to go with it; the object further down has no GPoolResID at all.
    // Delete leaves both active, and the second case is logged.
    stray->AddComponent<GPoolResID>()->id("Prefabs_v2/NoPool");
    pools.Delete(stray);
    EXPECT_TRUE(stray->activeSelf()) << "an object whose path has no pool is left alone";

    LogCapture log;
    GameObject* plain = m_engine.CreateObject("Plain", m_board);
    pools.Delete(plain);
    EXPECT_TRUE(plain->activeSelf());
    EXPECT_TRUE(log.Contains("was not made by a pool"));
}

}  // namespace
}  // namespace lumo
