// The boosters' effects in the game's own resources: the hammer's, the
// sword's and the pill's clips call the stage's hooks in the order the stage
// waits on them and remove themselves; the pill flies to its monster on an
// arc in its flight time and leaves the sleep marker on it; a log or coin
// broken out of its block flies to the knight and goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Headless.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Sprite.h"
#include "worldmap/GameComponents.h"
#include "stage/EndOfEffect.h"
#include "stage/LumoConfig.h"
#include "stage/LumoMapData.h"
#include "stage/LumoStageManager.h"
#include "stage/StageComponents.h"
#include "stage/combat/BoosterFx.h"
#include "stage/combat/CombatHooks.h"

namespace lumo {
namespace {

using FxType = EndOfEffect::E_TYPE;

constexpr const char* kMarkerName = "Fx-Helper (SleepPill) Stun(Clone)";
constexpr const char* kZzz = "InGame/Booster/Booster (Sleep pill) zzz";

bool Inside(GameObject* go, GameObject* root) {
    for (; go; go = go->parent())
        if (go == root) return true;
    return false;
}

GameObject* MarkerOn(GameObject* monster) {
    for (GameObject* c : monster->children())
        if (c->name() == kMarkerName) return c;
    return nullptr;
}

// How far `p` lies above the straight line from `a` to `b` (world units of
// the scene, measured upright).
float AboveChord(Vec3 a, Vec3 b, Vec3 p) {
    if (std::abs(b.x - a.x) < 1e-3f) return 0;
    const float t = (p.x - a.x) / (b.x - a.x);
    return p.y - (a.y + (b.y - a.y) * t);
}

class BoosterFxTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::SetResources(nullptr);
        ASSERT_TRUE(Platform::GameResourcesDir().has_value());
        RegisterStageComponents();
        g_effectHookListener = [this](GameObject* from, const std::string& hook) {
            hooks.push_back(hook);
            callers.push_back(from);
            if (onHook) onHook(hook);
        };
        LumoStageManager::links.PlaySfx = [this](const std::string& cue) { sounds.push_back(cue); };
    }
    void TearDown() override {
        g_effectHookListener = nullptr;
        LumoStageManager::links = {};
        EndOfEffect::g_eType = FxType::Total;
        EndOfEffect::g_fxHammer.reset();
        EndOfEffect::g_fxSummons.reset();
        EndOfEffect::g_fxSleePill.reset();
    }

    GameObject* Build(const std::string& path, GameObject* parent = nullptr) {
        std::string error;
        GameObject* go = runner.engine().Instantiate(path, parent, &error);
        EXPECT_NE(go, nullptr) << path << ": " << error;
        return go;
    }
    GameObject* Object(const std::string& name, GameObject* parent, Vec3 at = {}, float scale = 1) {
        GameObject* go = runner.engine().CreateObject(name, parent);
        go->localPosition(at);
        go->localScale(Vec3{scale, scale, 1});
        return go;
    }
    // The pill sent as the stage sends it: under the board's "Block", its
    // bullet at the knight, HelperSleepPill added with the monster.
    HelperSleepPill* SendPill(GameObject* block, Vec3 knightWorld, GameObject* monster, float scaleRate = 1) {
        GameObject* fx = Build("Prefabs_v2/Fx/Fx-Helper (SleepPill)", block);
        if (!fx) return nullptr;
        pillEffect = fx;
        GameObject* animated = fx->Find("Fx");
        GameObject* bullet = fx->FindDeep(HelperSleepPill::kBulletName);
        EXPECT_TRUE(animated && bullet);
        if (!animated || !bullet) return nullptr;
        bullet->parent()->position(knightWorld);
        auto* pill = animated->AddComponent<HelperSleepPill>();
        pill->sleepTarget = monster;
        pill->scaleRate = scaleRate;
        pill->SleepPillBullet = bullet;
        pill->SleepAnim = animated->GetComponent<Animator>();
        return pill;
    }

    HeadlessRunner runner;
    std::vector<std::string> hooks;
    std::vector<GameObject*> callers;
    std::vector<std::string> sounds;
    std::function<void(const std::string&)> onHook;
    WeakRef<GameObject> pillEffect;
};

// ---- the clips: the hooks in order, then the effect goes ------------------------------

struct ClipCase {
    std::string effect;
    FxType marks;                     // what the effect marks itself as
    std::vector<std::string> hooks;   // passed to the stage, in order
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.effect; }

class BoosterClipTest : public BoosterFxTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(BoosterClipTest, CallsItsHooksInOrderThenRemovesItself) {
    const ClipCase& c = GetParam();
    LogCapture log;
    GameObject* block = Object("Block", nullptr);
    GameObject* monster = Object("Monster", block, Vec3{222, 74, 0});
    GameObject* fx = nullptr;
    if (c.marks == FxType::SleepPill) {
        ASSERT_NE(SendPill(block, Vec3{0, 0, 0}, monster), nullptr);
        fx = pillEffect.get();
    } else {
        fx = Build("Prefabs_v2/Fx/" + c.effect, block);
    }
    ASSERT_NE(fx, nullptr);
    WeakRef<GameObject> ref = fx;
    runner.Step();
    EXPECT_EQ(EndOfEffect::g_eType, c.marks);
    // Each moment the stage waits on finds the effect still there; the
    // pill's "ReachStop" comes once the marker is on the monster.
    std::vector<bool> presentAt, fromInside;
    bool asleepAtStop = false;
    onHook = [&](const std::string& hook) {
        presentAt.push_back(static_cast<bool>(ref));
        // Checked while the caller lives (the effect is gone by the end).
        fromInside.push_back(ref && Inside(callers.back(), ref.get()));
        if (hook == "ReachStop") asleepAtStop = MarkerOn(monster) != nullptr;
    };
    int frames = 0;
    while (ref && frames < 180) {
        runner.Step();
        ++frames;
    }
    EXPECT_EQ(hooks, c.hooks);
    EXPECT_EQ(fromInside, std::vector<bool>(c.hooks.size(), true)) << "the stage knows the effect by its caller";
    EXPECT_EQ(presentAt, std::vector<bool>(c.hooks.size(), true));
    if (c.marks == FxType::SleepPill) {
        EXPECT_TRUE(asleepAtStop) << "\"Stun\" comes before \"ReachStop\"";
    }
    EXPECT_FALSE(ref) << "the effect removes itself";
    EXPECT_LE(frames / 60.0, 1.5) << "the effect holds the turn too long";
    EXPECT_EQ(EndOfEffect::g_eType, FxType::Total);
    EXPECT_FALSE(EndOfEffect::g_fxHammer);
    EXPECT_FALSE(EndOfEffect::g_fxSleePill);
    EXPECT_EQ(log.text(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Boosters, BoosterClipTest,
    ::testing::Values(ClipCase{"Fx-Helper (Hammer)", FxType::FxHammer, {"DestroyViaHammer", "HelperEffectBrake"}},
                      ClipCase{"Fx-Helper (Sword)", FxType::FxHammer, {"DestroyViaSword", "HelperEffectBrake"}},
                      ClipCase{"Fx-Helper (SleepPill)", FxType::SleepPill, {"ReachStop"}}),
    [](const auto& info) {
        std::string name = info.param.effect;
        std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return name;
    });

// The hammer's blow comes down while the turn is brisk and the swing rests
// a little after it: the stage strikes at the one and goes on at the other.
TEST_F(BoosterFxTest, HammerAndSwordStrikeBeforeTheyRest) {
    for (const char* path : {"Prefabs_v2/Fx/Fx-Helper (Hammer)", "Prefabs_v2/Fx/Fx-Helper (Sword)"}) {
        SCOPED_TRACE(path);
        hooks.clear();
        std::vector<double> at;
        onHook = [&](const std::string&) { at.push_back(runner.engine().time().time); };
        const double start = runner.engine().time().time;
        ASSERT_NE(Build(path), nullptr);
        runner.RunSeconds(1.0);
        ASSERT_EQ(at.size(), 2u);
        EXPECT_GT(at[0] - start, 0.2) << "no wind-up";
        EXPECT_LT(at[0] - start, 0.5);
        EXPECT_GT(at[1] - at[0], 0.05) << "rests as it strikes";
        onHook = nullptr;
    }
}

// ---- Finish_Fx removes the booster effect that plays ----------------------------------

struct FinishCase {
    FxType type;
    const char* removed;  // "hammer", "summons", "pill" or nullptr
};

void PrintTo(const FinishCase& c, std::ostream* os) { *os << static_cast<int>(c.type); }

class FinishFxTest : public BoosterFxTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FinishFxTest, RemovesOnlyTheEffectThatPlays) {
    const FinishCase& c = GetParam();
    // The hammer's mark is its root; the others' their animated child.
    GameObject* hammer = Object("hammer", nullptr);
    GameObject* summons = Object("summons", nullptr);
    GameObject* pill = Object("pill", nullptr);
    GameObject* summonsFx = Object("Fx", summons);
    GameObject* pillFx = Object("Fx", pill);
    EndOfEffect::g_fxHammer = hammer;
    EndOfEffect::g_fxSummons = summonsFx;
    EndOfEffect::g_fxSleePill = pillFx;
    EndOfEffect::g_eType = c.type;
    WeakRef<GameObject> h = hammer, s = summons, p = pill;
    GameObject* caller = Object("Caller", nullptr);
    caller->AddComponent<EndOfEffect>()->Finish_Fx();
    runner.Step();
    const std::string removed = c.removed ? c.removed : "";
    EXPECT_EQ(!h, removed == "hammer");
    EXPECT_EQ(!s, removed == "summons");
    EXPECT_EQ(!p, removed == "pill");
    EXPECT_EQ(!EndOfEffect::g_fxHammer, removed == "hammer");
    EXPECT_EQ(!EndOfEffect::g_fxSummons, removed == "summons");
    EXPECT_EQ(!EndOfEffect::g_fxSleePill, removed == "pill");
    EXPECT_EQ(EndOfEffect::g_eType, FxType::Total);
    EXPECT_NE(runner.engine().FindByName("Caller"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Boosters, FinishFxTest,
                         ::testing::Values(FinishCase{FxType::FxHammer, "hammer"},
                                           FinishCase{FxType::Summons, "summons"},
                                           FinishCase{FxType::SleepPill, "pill"},
                                           FinishCase{FxType::Clear, nullptr}, FinishCase{FxType::Total, nullptr}));

TEST_F(BoosterFxTest, FinishAfterTheEffectWentOnlyClearsTheMark) {
    GameObject* hammer = Object("hammer", nullptr);
    EndOfEffect::g_fxHammer = hammer;
    EndOfEffect::g_eType = FxType::FxHammer;
    runner.engine().Destroy(hammer);
    runner.Step();
    Object("Caller", nullptr)->AddComponent<EndOfEffect>()->Finish_Fx();
    EXPECT_EQ(EndOfEffect::g_eType, FxType::Total);
    EXPECT_FALSE(EndOfEffect::g_fxHammer);
}

// ---- the pill's flight ----------------------------------------------------------------

struct FlightTimeCase {
    float units, scale, seconds;
};

TEST(HelperSleepPillTest, FlightTimeIsTheDistanceCutToTenths) {
    const FlightTimeCase cases[] = {
        {3, 1, 3.0f},
        {0.55f, 1, 0.5f},
        {1.2f, 0.5f, 1.2f},   // beyond a board unit: the world distance
        {0.4f, 0.5f, 0.8f},   // within one: the board's own units
        {96.0f / 600.0f, 0.8f, 0.2f},  // 0.2 board units, which come out a hair short
        {0.05f, 1, 0},
        {0, 1, 0},
        {0.3f, 0, 0.3f},      // no board scale: drawn at 1
    };
    for (const auto& c : cases)
        EXPECT_NEAR(HelperSleepPill::FlightTime(c.units, c.scale), c.seconds, 1e-5f) << c.units << " at " << c.scale;
}

struct FlightCase {
    const char* name;
    float boardScale;  // the board container's scale (and the pill's scaleRate)
    Vec3 knight, monster;  // on the board
    float seconds;
};

void PrintTo(const FlightCase& c, std::ostream* os) { *os << c.name; }

class PillFlightTest : public BoosterFxTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(PillFlightTest, ArrivesOnItsMonsterOverAnArcInItsFlightTime) {
    const FlightCase& c = GetParam();
    GameObject* stage = Object("Stage", nullptr, Vec3{-200, -300, 0}, c.boardScale);
    GameObject* block = Object("Block", stage);
    GameObject* monster = Object("Monster", block, c.monster);
    const Vec3 from = block->TransformPoint(c.knight);
    HelperSleepPill* pill = SendPill(block, from, monster, c.boardScale);
    ASSERT_NE(pill, nullptr);
    GameObject* bullet = pill->SleepPillBullet;
    GameObject* flying = bullet->parent();
    Animator* anim = pill->SleepAnim;
    const Vec3 to = monster->position();
    float highest = -1e9f;
    int frames = 0;
    while (!pill->arrived() && frames < 200) {
        runner.Step();
        ++frames;
        highest = std::max(highest, AboveChord(from, to, flying->position()));
    }
    ASSERT_TRUE(pill->arrived());
    EXPECT_NEAR(pill->TimeToMove, c.seconds, 1e-4f);
    const double flown = (frames - 1) / 60.0;  // the first frame starts the flight
    EXPECT_NEAR(flown, c.seconds, 1.5 / 60);
    EXPECT_LT(Vec3::Distance(flying->position(), to), 0.01f);
    EXPECT_GT(highest, 3.0f * c.boardScale) << "the pill flies straight";
    // It turns on every frame of the flight, the first and the last included.
    EXPECT_NEAR(bullet->localRotation(), pill->RotateSpeed * frames / 60, 0.01f);
    EXPECT_EQ(sounds, std::vector<std::string>{kZzz});
    runner.Step();
    EXPECT_EQ(anim->currentState(), "Reach") << "\"SleepPillReach\" was set";
}

INSTANTIATE_TEST_SUITE_P(Boosters, PillFlightTest,
                         ::testing::Values(FlightCase{"Level", 1, {0, 0}, {360, 0}, 0.6f},
                                           FlightCase{"UpAndRight", 1, {0, -148}, {222, 0}, 0.4f},
                                           FlightCase{"ScaledBoard", 0.5f, {0, 0}, {360, 0}, 0.6f},
                                           FlightCase{"FarToTheLeft", 1, {0, 0}, {-666, 74}, 1.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

// On the way up the pill swells, never past full size; on the way down it
// shrinks to the monster's size, which the burst takes too.
TEST_F(BoosterFxTest, PillSwellsThenLandsAtTheMonstersSize) {
    GameObject* block = Object("Block", nullptr);
    GameObject* monster = Object("Monster", block, Vec3{-666, 74, 0}, 0.8f);
    HelperSleepPill* pill = SendPill(block, Vec3{}, monster);
    ASSERT_NE(pill, nullptr);
    GameObject* bullet = pill->SleepPillBullet;
    const float start = bullet->localScale().x;
    float largest = start;
    while (!pill->arrived() && runner.engine().time().frameCount < 200) {
        runner.Step();
        largest = std::max(largest, bullet->localScale().x);
        EXPECT_FLOAT_EQ(bullet->localScale().x, bullet->localScale().y);
    }
    EXPECT_GT(largest, start + 0.05f);
    EXPECT_LE(largest, 1 + pill->SizeUpDown);
    EXPECT_NEAR(bullet->localScale().x, 0.8f, pill->SizeUpDown + 1e-4f);
    runner.RunSeconds(LumoConfig::DELAY_STOP_ITEM_SLEEP + 2.0 / 60);
    GameObject* burst = pillEffect->FindDeep("Break");
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(burst->activeInHierarchy());
    EXPECT_FLOAT_EQ(burst->localScale().x, 0.8f);
    EXPECT_FLOAT_EQ(burst->localScale().y, 0.8f);
}

TEST_F(BoosterFxTest, SleepMarkerLandsOnTheMonsterAndStays) {
    GameObject* block = Object("Block", nullptr);
    GameObject* monster = Object("Monster", block, Vec3{148, 0, 0}, 0.9f);
    ASSERT_NE(SendPill(block, Vec3{}, monster), nullptr);
    ASSERT_TRUE(runner.RunUntil([&] { return MarkerOn(monster) != nullptr; }, 120));
    GameObject* marker = MarkerOn(monster);
    EXPECT_EQ(marker->localPosition(), (Vec3{0, 50, 0}));
    EXPECT_EQ(marker->localScale(), monster->localScale());
    // It floats its "z"s on long after the pill has gone.
    runner.RunSeconds(3.0);
    EXPECT_FALSE(pillEffect);
    ASSERT_EQ(MarkerOn(monster), marker);
    GameObject* z = marker->Find("Z3");
    ASSERT_NE(z, nullptr);
    std::vector<float> heights;
    for (int i = 0; i < 12; ++i) {
        heights.push_back(z->localPosition().y);
        runner.RunSeconds(0.15);
    }
    EXPECT_GT(*std::max_element(heights.begin(), heights.end()) - *std::min_element(heights.begin(), heights.end()),
              10.0f);
}

TEST_F(BoosterFxTest, PillWithoutAMonsterBurstsWhereItIs) {
    LogCapture log;
    GameObject* block = Object("Block", nullptr);
    const Vec3 at{120, -40, 0};
    HelperSleepPill* pill = SendPill(block, at, nullptr);
    ASSERT_NE(pill, nullptr);
    runner.Step();
    EXPECT_TRUE(pill->arrived());
    EXPECT_LT(Vec3::Distance(pill->SleepPillBullet->parent()->position(), at), 0.01f);
    runner.RunSeconds(1.0);
    EXPECT_EQ(hooks, std::vector<std::string>{"ReachStop"});
    EXPECT_FALSE(pillEffect) << "it still ends";
    EXPECT_EQ(runner.engine().FindByName(kMarkerName), nullptr);
    EXPECT_EQ(log.text(), "");
}

TEST_F(BoosterFxTest, MonsterGoneInFlightLeavesNoMarker) {
    LogCapture log;
    GameObject* block = Object("Block", nullptr);
    GameObject* monster = Object("Monster", block, Vec3{-666, 74, 0}, 0.8f);
    HelperSleepPill* pill = SendPill(block, Vec3{}, monster);
    ASSERT_NE(pill, nullptr);
    const Vec3 to = monster->position();
    runner.Step(10);
    runner.engine().Destroy(monster);
    ASSERT_TRUE(runner.RunUntil([&] { return pill->arrived(); }, 120));
    EXPECT_LT(Vec3::Distance(pill->SleepPillBullet->parent()->position(), to), 0.01f);
    runner.RunSeconds(1.0);
    EXPECT_EQ(hooks, std::vector<std::string>{"ReachStop"});
    EXPECT_FALSE(pillEffect);
    EXPECT_EQ(runner.engine().FindByName(kMarkerName), nullptr);
    EXPECT_EQ(log.text(), "");
}

// ---- items flying to the knight ---------------------------------------------------------

// A stage with the knight at the bottom left of a 6 x 6 board.
class ItemFlightTest : public BoosterFxTest {
protected:
    void Load() {
        RegisterGameComponents();
        LumoMapData map;
        LumoMapError error;
        ASSERT_TRUE(map.Load("Size 6\nCheckBlock 1 1 1 1\nCreateBlock 1 1 1 1 1 1 1 1 1 1\nLMT 20\nMaxScore 1000\n"
                             "Score 30 60 90\n1 1 1 1 1 1\n1 1 6 1 1 1\n1 1 1 1 1 3\n1 1 1 1 1 1\n1 1 1 1 1 1\n"
                             "2 1 1 1 1 1\n",
                             true, &error))
            << error.ToString();
        std::vector<LumoMapData> maps;
        maps.push_back(std::move(map));
        LumoStageManager::Inst().Load(900, false, std::move(maps));
        board = LumoStageManager::Inst().blockManager();
        ASSERT_NE(board, nullptr);
        ASSERT_NE(board->blockKnight(), nullptr);
        // A stage starts with a check step, then waits for the player.
        ASSERT_TRUE(runner.RunUntil([] { return LumoStageManager::Inst().WaitsForPlayer(); }, 6000));
    }
    // The break effect of the block at a cell, placed as the board places it.
    GameObject* BreakAt(int id, int x, int y) {
        LumoBlock* b = board->block(x, y);
        EXPECT_NE(b, nullptr);
        if (!b) return nullptr;
        GameObject* fx = Build("Prefabs_v2/Fx/Fx-Block-Object" + std::to_string(id), b->gameObject()->parent());
        if (!fx) return nullptr;
        fx->localPosition(b->gameObject()->localPosition());
        fx->localScale(b->gameObject()->localScale());
        return fx;
    }

    LumoBlockManager* board = nullptr;
};

struct ItemCase {
    int id;  // 11 the log, 12 the coin
    int x, y;
};

void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.id << " at " << c.x << "," << c.y; }

class ItemFlightCaseTest : public ItemFlightTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(ItemFlightCaseTest, ItemFliesToTheKnightAndGoes) {
    const ItemCase& c = GetParam();
    Load();
    GameObject* knight = board->blockKnight()->gameObject();
    GameObject* fx = BreakAt(c.id, c.x, c.y);
    ASSERT_NE(fx, nullptr);
    WeakRef<GameObject> ref = fx;
    const Vec3 from = fx->position(), to = knight->position();
    ASSERT_TRUE(runner.RunUntil([&] { return !ref || ref->GetComponent<GetInItem>(); }, 30)) << "no \"GetItemCheck\"";
    ASSERT_TRUE(ref) << "it flies only with a knight to fly to";
    GetInItem* flight = fx->GetComponent<GetInItem>();
    ASSERT_NE(flight, nullptr);
    const float units = Vec3::Distance(from, to) / LumoConfig::WORLD_UNIT_PIXELS;
    const float seconds = std::max(GetInItem::kMinDuration, HelperSleepPill::FlightTime(units, board->scaleRate()));
    EXPECT_FLOAT_EQ(flight->duration(), seconds);
    Vec3 last = fx->position();
    float highest = -1e9f;
    int frames = 0;
    while (ref && frames < 200) {
        last = ref->position();
        highest = std::max(highest, AboveChord(from, to, last));
        runner.Step();
        ++frames;
    }
    EXPECT_FALSE(ref) << "it goes when it gets there";
    EXPECT_NEAR(frames / 60.0, seconds, 2.0 / 60);
    // The last frame drawn was a frame's flight short of the knight.
    EXPECT_LT(Vec3::Distance(last, to), Vec3::Distance(from, to) / (seconds * 60) * 2 + 1);
    if (std::abs(to.x - from.x) > 1) {
        EXPECT_GT(highest, 1.0f) << "it flies straight";
    }
}

INSTANTIATE_TEST_SUITE_P(Boosters, ItemFlightCaseTest,
                         ::testing::Values(ItemCase{11, 1, 5}, ItemCase{12, 1, 5}, ItemCase{11, 5, 0},
                                           ItemCase{12, 4, 1}));

// Outside a stage there is no knight: the item pops out of its block and goes.
TEST_F(BoosterFxTest, ItemWithoutAStageJustGoes) {
    for (const char* path : {"Prefabs_v2/Fx/Fx-Block-Object11", "Prefabs_v2/Fx/Fx-Block-Object12"}) {
        SCOPED_TRACE(path);
        LogCapture log;
        GameObject* fx = Build(path);
        ASSERT_NE(fx, nullptr);
        ASSERT_NE(fx->FindDeep("Item"), nullptr);
        WeakRef<GameObject> ref = fx;
        runner.RunSeconds(0.1);
        EXPECT_TRUE(ref) << "gone before it popped out";
        runner.RunSeconds(0.2);
        EXPECT_FALSE(ref);
        EXPECT_EQ(log.text(), "");
    }
}

}  // namespace
}  // namespace lumo
