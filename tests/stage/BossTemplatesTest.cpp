// The bosses' pieces, effects and HUD in the game's own resources: each
// boss's clips call the stage's hooks and the bosses' cues in the order the
// stage waits for them, whatever the stage sets meanwhile; the shots fly to
// the knight at the bosses' speed and strike him from the right side; the
// claw strikes him at its slash; the stress points and the health bar are
// where the stage looks for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Headless.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Sprite.h"
#include "screens/LumoUIGuide.h"
#include "worldmap/GameComponents.h"
#include "stage/LumoBlock.h"
#include "stage/LumoStageManager.h"
#include "stage/StageComponents.h"
#include "stage/combat/BossHooks.h"
#include "stage/combat/CombatHooks.h"

namespace lumo {
namespace {

using S = LumoBlock::E_STATE;
using E = LumoBossAttack::EffectType;

// What a boss says and sounds like, as the stage's sound links hear it.
struct Cues {
    // Each list is in playing order, since the tests compare whole sequences. The mid-bosses leave
    // wing empty because only Boss is scripted to fly.
    std::vector<std::string> jump, land, attack, defeat, die, takeoff, wing;
};

// Picks the cues by the piece's name, and any name but the two mid-bosses gets Boss's. The strings
// carry the "set ", "sfx " and "voice " prefixes that the links in SetUp put before a cue, so they
// can be compared with heard as they are.
Cues CuesOf(const std::string& boss) {
    if (boss == "MBoss1")
        return {{"set mBosss1Jump"},
                {"set mBosss1Land"},
                {"set mBosss1Attack"},
                {"set mBosss1Defeat"},
                {"voice MBoss-1/VOICE mBoss-1 (die)-2"},
                {"set mBosss1Jump"},
                {}};
    if (boss == "MBoss2")
        return {{"set mBosss2Jump"},
                {"set mBosss2Land"},
                {"set mBosss2Attack"},
                {"set mBosss2Defeat"},
                {"voice MBoss-2/VOICE mBoss-2 (die)-3"},
                {"set mBosss2Jump"},
                {}};
    // A jump and a landing are two cues here, a voice set and then an effect. Takeoff shares the
    // jump's voice set but ends in another effect, so the two can be told apart in heard.
    return {{"set gallyJump", "sfx InGame/Boss/Boss (move)"},
            {"set gallyLanding", "sfx InGame/Boss/Boss (landing)"},
            {"sfx InGame/Boss/Boss (attack)"},
            {"set gallyDefeat"},
            {"voice Cat/VOICE Cat(Die)-5"},
            {"set gallyJump", "sfx InGame/Boss/Boss (jump)"},
            {"sfx InGame/Boss/Boss (wing)"}};
}

// Flattens the parts into one sequence in the order given; an empty part adds nothing.
std::vector<std::string> Cat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// rfind with position 0 can match only at the very start, so this is a prefix test. It tells cues
// from hooks by text alone, so a hook whose name began with one of these prefixes would be counted
// as a cue.
bool IsCue(const std::string& heard) {
    return heard.rfind("sfx ", 0) == 0 || heard.rfind("set ", 0) == 0 || heard.rfind("voice ", 0) == 0;
}

class BossTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::SetResources(nullptr);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the resources. TearDown still runs.
        ASSERT_TRUE(Platform::GameResourcesDir().has_value());
        RegisterStageComponents();
        // The hook is recorded before onHook runs, so whatever onHook sets off is heard after it
        // and the order stays true.
        g_pieceHookListener = [this](LumoBlock* piece, const std::string& hook) {
            heard.push_back(hook);
            pieces.push_back(piece);
            if (onHook) onHook(hook);
        };
        auto& links = LumoStageManager::links;
        // Cues go into the same list as the hooks, which lets one comparison check how the two
        // interleave. They add nothing to pieces, so the two vectors do not share indices.
        links.PlaySfx = [this](const std::string& cue) { heard.push_back("sfx " + cue); };
        links.PlayVoice = [this](const std::string& cue) { heard.push_back("voice " + cue); };
        links.PlayVoiceSet = [this](const std::string& set) { heard.push_back("set " + set); };
    }
    // The listener and the links are globals whose lambdas hold this fixture. They must be emptied
    // before it goes, or the next sound or hook would write into a dead object.
    void TearDown() override {
        g_pieceHookListener = nullptr;
        LumoStageManager::links = {};
    }

    // Reports a failed build without stopping the test and then returns null, so callers check the
    // result before using it.
    GameObject* Build(const std::string& path, GameObject* parent = nullptr) {
        std::string error;
        GameObject* go = runner.engine().Instantiate(path, parent, &error);
        EXPECT_NE(go, nullptr) << path << ": " << error;
        return go;
    }
    // A piece after its entrance, with what was heard so far forgotten.
    LumoBlock* Piece(const std::string& name, GameObject* parent = nullptr) {
        GameObject* go = Build("Prefabs_v2/Block/" + name, parent);
        if (!go) return nullptr;
        // Half a second lets the entrance play out, so its hooks and cues are in heard before the
        // clearing and do not reach the test. Building a second piece also forgets what the first
        // one caused.
        runner.RunSeconds(0.5);
        heard.clear();
        pieces.clear();
        return go->GetComponent<LumoBlock>();
    }
    // Counts what is not a cue. The tests use it where sounds may go on but the hooks must not.
    size_t HooksHeard() const {
        return static_cast<size_t>(std::count_if(heard.begin(), heard.end(), [](const auto& h) { return !IsCue(h); }));
    }

    // Declared first and so destroyed last, after the vectors below. By then TearDown has unhooked
    // the listeners, so nothing the engine does while closing reaches those vectors.
    HeadlessRunner runner;
    std::vector<std::string> heard;  // hooks passed to the stage and cues played, in order
    // The piece behind each hook, in hook order; cleared together with heard.
    std::vector<LumoBlock*> pieces;
    // Optional answer given from inside the hook call itself, as opposed to the scripted steps,
    // which act between frames.
    std::function<void(const std::string&)> onHook;
};

// ---- the bosses' clips: the stage's hooks and the cues, in order ------------------

using Act = std::function<void(LumoBlock&)>;

Act State(S s) {
    return [s](LumoBlock& b) { b.eState(s); };
}
// The lambda keeps the pointer and not a copy of the text, so the name must outlive the script;
// string literals do.
Act Trigger(const char* t) {
    return [t](LumoBlock& b) { b.animator()->SetTrigger(t); };
}
// The stage clears "isReach" once the landing is over.
Act ClearReach() {
    return [](LumoBlock& b) { b.animator()->SetBool("isReach", false); };
}

// What the stage does: once `after` has been heard (right away when empty)
// and `delay` seconds more have passed.
struct Do {
    // Looked for only behind the entry that the previous wait matched, so the same name can be
    // waited for twice.
    std::string after;
    Act act;
    // Seconds, counted from the moment the wait is over.
    double delay = 0;
};

struct ScriptCase {
    std::string name;
    std::string boss;
    std::vector<Do> script;
    // What must be heard from the first step on, hooks and cues together. Whatever follows this
    // list may only be cues.
    std::vector<std::string> heard;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter in its
// messages.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.boss << " " << c.name; }

// Builds the table once per boss: ten cases that they share, two more for each mid-boss and seven
// more for Boss, which makes 12 + 12 + 17 = 41.
std::vector<ScriptCase> ScriptCases() {
    std::vector<ScriptCase> out;
    for (const std::string boss : {"MBoss1", "MBoss2", "Boss"}) {
        const Cues c = CuesOf(boss);
        // For MBoss1 this is five entries: EffectCreate, the jump, MovePoint, the landing,
        // BlockDestroy. Boss has two cues for the jump and two for the landing, so its list has
        // seven.
        const auto moved = Cat({{"EffectCreate"}, c.jump, {"MovePoint"}, c.land, {"BlockDestroy"}});
        // A whole hit, from the blow to the hook that lets play go on. The cases in which death
        // cuts the hit short leave out PlayContinue and so cannot use it.
        const auto hit = Cat({{"Attacked"}, c.defeat, {"PlayContinue"}});
        // The boss hangs for half a second after MovePoint before it is told that it has arrived.
        // The landing cue must wait for that and still come once.
        out.push_back(
            {"MoveThenSlide",
             boss,
             {{"", State(S::BossMove)}, {"MovePoint", State(S::BossReach), 0.5}, {"BlockDestroy", ClearReach()}},
             moved});
        // Blocked: isReach at once, and cleared a little late: one landing.
        out.push_back(
            {"BlockedMove",
             boss,
             {{"", State(S::BossMove)}, {"MovePoint", State(S::BossReach)}, {"BlockDestroy", ClearReach(), 0.1}},
             moved});
        // The board says the piece arrived while the boss still hangs.
        out.push_back({"ArrivesWhileHanging",
                       boss,
                       {{"", State(S::BossMove)},
                        {"MovePoint", State(S::Arrive), 0.2},
                        {"", State(S::BossReach), 0.1},
                        {"BlockDestroy", ClearReach()}},
                       moved});
        // The cue comes before the hook: the sound starts with the swing, and AttackToKnight
        // follows at the strike.
        out.push_back({"Attack", boss, {{"", State(S::BossAttack)}}, Cat({c.attack, {"AttackToKnight"}})});
        // Both sides expect the same sequence, so the two triggers may differ in looks but not in
        // what the stage hears.
        out.push_back({"StruckFromTheLeft", boss, {{"", Trigger("DamageL")}}, hit});
        out.push_back({"StruckFromTheRight", boss, {{"", Trigger("DamageR")}}, hit});
        out.push_back({"Dies", boss, {{"", State(S::BossDie)}}, Cat({c.die, {"BossDie"}})});
        // The last blow: the fall cuts the hit short (and its voice, when it
        // comes with the blow).
        out.push_back({"DiesAtTheBlow",
                       boss,
                       {{"", Trigger("DamageR")}, {"Attacked", State(S::BossDie)}},
                       Cat({{"Attacked"}, c.die, {"BossDie"}})});
        // Waits for the last defeat cue, so the hit's voice is already out when death comes.
        // PlayContinue is missing from the expected list because the fall replaces the rest of the
        // hit.
        out.push_back({"DiesDuringAHit",
                       boss,
                       {{"", Trigger("DamageL")}, {c.defeat.back(), State(S::BossDie)}},
                       Cat({{"Attacked"}, c.defeat, c.die, {"BossDie"}})});
        // A hit right after the strike plays once the attack is over.
        out.push_back({"StruckAfterItsStrike",
                       boss,
                       {{"", State(S::BossAttack)}, {"AttackToKnight", Trigger("DamageR")}},
                       Cat({c.attack, {"AttackToKnight"}, hit})});
        if (boss != "Boss") {
            out.push_back({"RecoloursBlocks", boss, {{"", State(S::ChangeBlock)}}, {"BlockChange", "PlayContinue"}});
            // The blow is asked for at BlockChange, yet the spell's own PlayContinue is expected
            // before Attacked: the hit waits until the spell is over.
            out.push_back({"StruckDuringTheSpell",
                           boss,
                           {{"", State(S::ChangeBlock)}, {"BlockChange", Trigger("DamageR")}},
                           Cat({{"BlockChange", "PlayContinue"}, hit})});
            // The cases below need the flying states, which only Boss is put through.
            continue;
        }
        // The climb is handed over to the flying idle at the dust hook, so each flying case starts
        // from the same point.
        const std::vector<Do> takeOff = {{"", State(S::BossDonwToAir)}, {"BossCreateToDust", State(S::BossFlyIdle)}};
        // Five entries: two takeoff cues, a wing beat, the dust hook, and the first beat of the
        // flying idle.
        const auto tookOff = Cat({c.takeoff, c.wing, {"BossCreateToDust"}, c.wing});
        // Landing calls the same dust hook as the takeoff, so it appears twice in a flight that
        // ends on the ground.
        const auto landed = Cat({c.land, {"BossCreateToDust"}});
        // Works on a copy of takeOff, so one case's steps do not leak into the next.
        auto flying = [&](std::vector<Do> then) {
            std::vector<Do> script = takeOff;
            script.insert(script.end(), then.begin(), then.end());
            return script;
        };
        // The wing beat heard last is the flying idle's: the boss is up.
        const std::string wing = c.wing.front();
        // The wait on the wing finds the right beat because the search moves on. The dust hook is
        // matched at index 3, the next search starts at 4, and the beat at index 2, heard during
        // the climb, is passed over.
        out.push_back({"TakesOffAndLands", boss, flying({{wing, State(S::BossDownIdle)}}), Cat({tookOff, landed})});
        // Arriving in the air gives a wing beat where the ground move has its landing cues, since
        // the boss stays up.
        out.push_back(
            {"MovesFlying", boss,
             flying(
                 {{wing, State(S::BossMove)}, {"MovePoint", State(S::BossReach), 0.3}, {"BlockDestroy", ClearReach()}}),
             Cat({tookOff, {"EffectCreate"}, c.jump, {"MovePoint"}, c.wing, {"BlockDestroy"}})});
        out.push_back({"AttacksFlying", boss, flying({{wing, State(S::BossAttack)}}),
                       Cat({tookOff, c.attack, {"AttackToKnight"}})});
        // Struck flying: told to land with the hit, it lands first; told
        // while the hit plays or after it, it lands when the hit is over.
        out.push_back({"LandsBeforeItsHit", boss, flying({{wing, State(S::BossDownIdle)}, {"", Trigger("DamageL")}}),
                       Cat({tookOff, landed, hit})});
        out.push_back({"LandsAfterItsHitWhenToldDuringIt", boss,
                       flying({{wing, Trigger("DamageR")}, {"Attacked", State(S::BossDownIdle)}}),
                       Cat({tookOff, hit, landed})});
        out.push_back({"LandsAfterItsHit", boss,
                       flying({{wing, Trigger("DamageR")}, {"PlayContinue", State(S::BossDownIdle)}}),
                       Cat({tookOff, hit, landed})});
        // Death comes at the blow, so neither the defeat cue nor PlayContinue is expected after
        // Attacked.
        out.push_back({"DiesFlying", boss, flying({{wing, Trigger("DamageL")}, {"Attacked", State(S::BossDie)}}),
                       Cat({tookOff, {"Attacked"}, c.die, {"BossDie"}})});
    }
    return out;
}

class BossClipTest : public BossTemplatesTest, public ::testing::WithParamInterface<ScriptCase> {};

// Each step of the stage waits on a hook that comes in a brisk turn's time;
// everything is heard once, in order, from the boss itself, with no log line.
TEST_P(BossClipTest, CallsItsHooksInOrder) {
    const ScriptCase& c = GetParam();
    LumoBlock* b = Piece(c.boss);
    ASSERT_NE(b, nullptr);
    // Made after the piece is built, so it covers the script and not the loading.
    LogCapture log;
    constexpr int kTurn = 90;  // frames a step may hold the turn
    // Index in heard behind the last match. It stays put for steps that wait for nothing.
    size_t from = 0;
    for (const Do& d : c.script) {
        if (!d.after.empty()) {
            size_t at = heard.size();
            const bool came = runner.RunUntil(
                [&] {
                    // Searches the entries already heard as well, so a hook that came during the
                    // previous step's delay is not missed.
                    auto it = std::find(heard.begin() + static_cast<long>(from), heard.end(), d.after);
                    at = static_cast<size_t>(it - heard.begin());
                    return it != heard.end();
                },
                kTurn);
            ASSERT_TRUE(came) << "no \"" << d.after << "\"; heard " << testing::PrintToString(heard);
            from = at + 1;
        }
        // The clips run on during the delay, and what they call is recorded and stays open to the
        // next search.
        if (d.delay > 0) runner.RunSeconds(d.delay);
        d.act(*b);
    }
    // The result is not looked at here; the size check below reports a shortfall along with
    // everything that was heard.
    runner.RunUntil([&] { return heard.size() >= c.heard.size(); }, kTurn);
    ASSERT_GE(heard.size(), c.heard.size()) << testing::PrintToString(heard);
    // Compares the first entries only, because looping cues such as the wing beat may already have
    // added more.
    EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + static_cast<long>(c.heard.size())), c.heard);
    const size_t hooks = HooksHeard();
    // A clip that looped or was entered twice would call its hooks again within this time. Cues
    // may still come, so only the hooks are counted.
    runner.RunSeconds(1.5);
    EXPECT_EQ(HooksHeard(), hooks) << "a hook came again: " << testing::PrintToString(heard);
    for (LumoBlock* p : pieces) EXPECT_EQ(p, b);
    EXPECT_EQ(log.text(), "");
}

// Test names must be unique and may hold only letters, digits and underscores, which rules out
// spaces in the case names. One of them ends in MBoss1_MoveThenSlide.
INSTANTIATE_TEST_SUITE_P(Boss, BossClipTest, ::testing::ValuesIn(ScriptCases()),
                         [](const auto& info) { return info.param.boss + "_" + info.param.name; });

// The stage may answer "MovePoint" of a blocked move inside the hook itself.
TEST_F(BossTemplatesTest, ReachSetInsideTheMoveHookStillLands) {
    for (const char* boss : {"MBoss1", "MBoss2", "Boss"}) {
        SCOPED_TRACE(boss);
        LumoBlock* b = Piece(boss);
        ASSERT_NE(b, nullptr);
        // Runs in the middle of the animator's own hook call, so the state changes while the clip
        // is still being played.
        onHook = [b](const std::string& hook) {
            if (hook == "MovePoint") b->eState(S::BossReach);
            if (hook == "BlockDestroy") b->animator()->SetBool("isReach", false);
        };
        b->eState(S::BossMove);
        ASSERT_TRUE(runner.RunUntil([&] { return HooksHeard() >= 3; }, 120)) << testing::PrintToString(heard);
        // Gives a second landing the time to show itself; the exact list below would then have a
        // fourth hook.
        runner.RunSeconds(1.0);
        std::vector<std::string> hooks;
        for (const auto& h : heard)
            if (!IsCue(h)) hooks.push_back(h);
        EXPECT_EQ(hooks, (std::vector<std::string>{"EffectCreate", "MovePoint", "BlockDestroy"}));
        // The lambda holds this boss's pointer, so it is dropped before the boss is destroyed.
        onHook = nullptr;
        runner.engine().Destroy(b->gameObject());
        runner.Step();
    }
}

// The anchors carry what the stage looks for on them.
TEST_F(BossTemplatesTest, AnchorsCarryTheirTypeControllerAndLocations) {
    struct Case {
        const char* piece;
        BossType type;
        // Width and height in cells; the area runs to the right and down from the anchor.
        Vec2 area;  // the boss's cells, from the anchor cell
    };
    for (const Case& c : {Case{"MBoss1", BossType::MBoss1, {2, 1}}, Case{"MBoss2", BossType::MBoss2, {2, 1}},
                          Case{"Boss", BossType::Boss, {3, 2}}}) {
        SCOPED_TRACE(c.piece);
        // Build is enough here, since nothing depends on the entrance having played.
        GameObject* go = Build(std::string("Prefabs_v2/Block/") + c.piece);
        ASSERT_NE(go, nullptr);
        // Looks on the root itself and not among its children, so a component placed deeper fails
        // the test.
        auto* status = go->GetComponent<BossStatusManager>();
        ASSERT_NE(status, nullptr) << "not on the animated root";
        EXPECT_EQ(status->m_BossType, c.type);
        EXPECT_EQ(go->GetComponent<Animator>()->m_strController, std::string("Animators/") + c.piece);
        // Both locations lie on the boss's area (the anchor cell is centred
        // on the piece), the damage counter's at its top.
        const float left = -37, right = c.area.x * 74 - 37, top = 37, bottom = 37 - c.area.y * 74;
        // With cells of 74 and the anchor cell centred on zero, an area of 2 by 1 runs from -37 to
        // 111 across and from -37 to 37 up. For 3 by 2 the right edge is 185 and the bottom -111.
        for (const char* name : {"Location (Bullet)", "Location (Damage)"}) {
            GameObject* at = go->Find(name);
            ASSERT_NE(at, nullptr) << name;
            const Vec3 p = at->localPosition();
            EXPECT_TRUE(p.x > left && p.x < right && p.y > bottom && p.y < top) << name << " " << p.x << "," << p.y;
        }
        // Within 12 of the top edge, so above 25.
        EXPECT_GT(go->Find("Location (Damage)")->localPosition().y, top - 12);
    }
}

// Leaving and touching the ground raise dust at the anchor's place, beside it.
TEST_F(BossTemplatesTest, JumpsRaiseDustAtTheAnchorsCell) {
    struct Case {
        const char* piece;
        S state;
        const char* hook;
        const char* dust;
    };
    for (const Case& c : {Case{"MBoss2", S::BossMove, "EffectCreate", "Fx Boss2-MoveDust"},
                          Case{"Boss", S::BossDonwToAir, "BossCreateToDust", "Fx Boss-Dust"}}) {
        SCOPED_TRACE(c.piece);
        // A parent of its own for the boss, so that the dust can be looked for among the boss's
        // siblings.
        GameObject* block = runner.engine().CreateObject("Block");
        LumoBlock* b = Piece(c.piece, block);
        ASSERT_NE(b, nullptr);
        // Neither the place nor the scale is a default, so dust that was merely created under the
        // parent without being placed would fail the comparisons below.
        b->gameObject()->localPosition(Vec3{148, -74, 0});
        b->gameObject()->localScale(Vec3{0.9f, 0.9f, 1});
        b->eState(c.state);
        ASSERT_TRUE(runner.RunUntil([&] { return std::count(heard.begin(), heard.end(), c.hook) > 0; }, 90));
        GameObject* dust = nullptr;
        for (GameObject* child : block->children())
            if (child->name() == c.dust) dust = child;
        ASSERT_NE(dust, nullptr);
        EXPECT_EQ(dust->localPosition(), b->gameObject()->localPosition());
        EXPECT_EQ(dust->localScale(), b->gameObject()->localScale());
        // Turns false once the object is destroyed, so it can be asked after the raw pointer is no
        // longer valid.
        WeakRef<GameObject> ref = dust;
        runner.RunSeconds(1.0);
        EXPECT_FALSE(ref) << "the dust settles by itself";
    }
}

// ---- the shots and the claw ----------------------------------------------------------

// A board scaled for the screen, with the knight and a mid-boss on it.
struct Board {
    GameObject* block = nullptr;
    LumoBlock* knight = nullptr;
    LumoBlock* boss = nullptr;
};

class BossAttackTest : public BossTemplatesTest {
protected:
    // Puts the knight and the boss under one parent, so their local positions can be compared
    // directly. If a piece cannot be built its pointer stays null, which the callers check.
    Board Place(const char* boss, Vec3 knightAt) {
        Board out;
        GameObject* board = runner.engine().CreateObject("Board");
        // The board's scale makes local and world sizes differ: a piece at 0.9 is drawn at 0.72.
        // Code that mixes up the two fails the position and scale checks.
        board->localScale(Vec3{0.8f, 0.8f, 1});
        out.block = runner.engine().CreateObject("Block");
        out.block->SetParent(board);
        out.knight = Piece("Knight", out.block);
        // Built after the knight, so its clearing of heard also covers the knight's entrance, and
        // the tests start from an empty list.
        out.boss = Piece(boss, out.block);
        if (!out.knight || !out.boss) return out;
        // Set after both entrances have played, so a clip cannot be caught halfway through scaling
        // the piece.
        for (LumoBlock* p : {out.knight, out.boss}) p->gameObject()->localScale(Vec3{0.9f, 0.9f, 1});
        out.knight->gameObject()->localPosition(knightAt);
        return out;
    }
    // As the stage sends a shot: from the boss's mouth, then its target.
    LumoBossAttack* Shoot(const Board& b, const std::string& path, int damageLR, bool attackTime) {
        // Parented to the boss's bullet location, so the shot starts at the mouth without being
        // placed.
        GameObject* shot = Build(path, b.boss->gameObject()->Find("Location (Bullet)"));
        if (!shot) return nullptr;
        auto* attack = shot->GetComponentInChildren<LumoBossAttack>(true);
        EXPECT_NE(attack, nullptr);
        if (!attack) return nullptr;
        // These are set before the engine steps again, so the shot has its target and side from
        // its first frame.
        attack->Target = b.knight->gameObject();
        attack->DamageLR = damageLR;
        attack->AttackTime = attackTime;
        return attack;
    }
};

struct ShotCase {
    const char* path;
    // Name of the object that must appear among the knight's children after the strike.
    const char* spark;
    // Cue of the arrival, without the "sfx " that heard puts before it.
    const char* arrival;
    bool charges;  // waits for its clip's "StartMove"
    // -1 when the knight stands to the left of the boss and 1 when he stands to the right; it has
    // to agree with the sign of knightX.
    int damageLR;
    float knightX;  // the boss's anchor stands at x 0
    S struck;
};

void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.path << " " << c.damageLR; }

class BossShotTest : public BossAttackTest, public ::testing::WithParamInterface<ShotCase> {};

// The shot leaves the mouth, flies a world unit (600 design pixels) a second
// to where the knight stands, turned and sized to him, strikes him from the
// boss's side, bursts into sparks over him and goes.
TEST_P(BossShotTest, FliesToTheKnightAndStrikesHim) {
    const ShotCase& c = GetParam();
    Board b = Place(c.charges ? "MBoss2" : "MBoss1", Vec3{c.knightX, -148, 0});
    ASSERT_TRUE(b.knight && b.boss);
    LogCapture log;
    // A shot that charges starts with AttackTime off and must switch it on itself; the other one
    // may fly at once.
    LumoBossAttack* shot = Shoot(b, c.path, c.damageLR, !c.charges);
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(shot->Particle, nullptr);
    // The effect's object and the bullet are followed separately: the bullet is what moves, the
    // effect is what must be gone at the end.
    WeakRef<GameObject> effect = shot->gameObject();
    GameObject* bullet = shot->Particle;
    // Both places are taken in world space before the first step, so they hold the start of the
    // flight.
    const Vec3 mouth = bullet->position();
    const Vec3 knight = b.knight->gameObject()->position();
    runner.Step();
    ASSERT_FALSE(heard.empty());
    // Place left heard empty, so the first entry is the first thing the shot itself caused.
    EXPECT_EQ(heard.front(), "sfx InGame/Boss/Boss (attackDamage)");
    EXPECT_FLOAT_EQ(std::abs(bullet->localScale().x), 0.9f) << "the knight's size";
    EXPECT_FLOAT_EQ(bullet->localScale().y, 0.9f);
    // Its art flies to the left: mirrored, it flies right; turned, along its way.
    EXPECT_EQ(bullet->localScale().x<0, knight.x> mouth.x);
    // The constant turns degrees into radians. ahead is the way the unturned art points along x:
    // -1 as drawn, 1 when mirrored.
    const float turn = bullet->rotation() / 57.29578f, ahead = bullet->localScale().x < 0 ? 1.0f : -1.0f;
    // Unit vector from the mouth to the knight.
    const Vec3 way = (knight - mouth) * (1 / Vec3::Distance(knight, mouth));
    // Turning (ahead, 0) by the angle gives (ahead cos, ahead sin), which must equal the way. For
    // a knight straight to the left that is -1 with no turn; to the right the mirrored art gives
    // 1, also with no turn.
    EXPECT_NEAR(ahead * std::cos(turn), way.x, 1e-3);
    EXPECT_NEAR(ahead * std::sin(turn), way.y, 1e-3);
    if (c.charges) {
        runner.RunSeconds(0.3);
        EXPECT_FALSE(shot->AttackTime);
        EXPECT_EQ(bullet->position(), mouth) << "it moved before its charge-up ended";
        // The wait ends when flight begins, so the charge-up is not counted in the flight time
        // below.
        ASSERT_TRUE(runner.RunUntil([&] { return shot->AttackTime; }, 60));
    }
    int frames = 0;
    // The limit is four seconds of frames, so a shot that never arrives fails the assertion
    // instead of hanging the test.
    while (!shot->arrived() && frames < 240) {
        runner.Step();
        ++frames;
    }
    ASSERT_TRUE(shot->arrived());
    EXPECT_LT(Vec3::Distance(bullet->position(), knight), 0.01f);
    // Distance in pixels over 600 pixels a second: 300 pixels should take half a second, or 30
    // frames. The tolerance of 0.06 s is between three and four frames.
    const double flight = frames / 60.0, expected = Vec3::Distance(mouth, knight) / 600.0;
    EXPECT_NEAR(flight, expected, 0.06);
    // Guards the test's own numbers: on a very short flight the tolerance would hide a wrong
    // speed.
    EXPECT_GT(expected, 0.2) << "the knight stands too near to tell the speed";
    EXPECT_NE(std::find(heard.begin(), heard.end(), std::string("sfx ") + c.arrival), heard.end());
    EXPECT_EQ(b.knight->eState(), c.struck);
    runner.Step(3);
    EXPECT_EQ(shot->Anim->currentState(), "Hit");
    EXPECT_TRUE(b.knight->gameObject()->Find(c.struck == S::KnightDamageL ? "DamageL" : "DamageR")->activeSelf());
    GameObject* spark = nullptr;
    // Ends as soon as the sparks exist; if they do not come, the null check after it fails.
    runner.RunUntil(
        [&] {
            for (GameObject* child : b.knight->gameObject()->children())
                if (child->name() == c.spark) spark = child;
            return spark != nullptr;
        },
        30);
    ASSERT_NE(spark, nullptr) << "no sparks over the knight";
    // No offset and no scale of their own under the knight, so the sparks take his place and size.
    EXPECT_EQ(spark->localPosition(), Vec3{});
    EXPECT_EQ(spark->localScale(), (Vec3{1, 1, 1}));
    runner.RunSeconds(1.0);
    EXPECT_FALSE(effect) << "the shot stays";
    EXPECT_EQ(log.text(), "");
}

// In cells of 74 the knight stands four to the left (-296) or five to the right (370) of the
// anchor, and two below it. Each kind of shot is fired both ways.
INSTANTIATE_TEST_SUITE_P(Boss, BossShotTest,
                         ::testing::Values(ShotCase{"Prefabs_v2/Fx/Boss/Fx Boss1-Bullet", "Fx Boss1-Damage",
                                                    "InGame/mBoss1/mBoss1 (defeat)", false, -1, -296, S::KnightDamageL},
                                           ShotCase{"Prefabs_v2/Fx/Boss/Fx Boss1-Bullet", "Fx Boss1-Damage",
                                                    "InGame/mBoss1/mBoss1 (defeat)", false, 1, 370, S::KnightDamageR},
                                           ShotCase{"Prefabs_v2/Fx/Boss/Fx Boss2-Bullet", "Fx Boss2-Damage",
                                                    "InGame/mBoss2/mBoss2 (defeat)", true, -1, -296, S::KnightDamageL},
                                           ShotCase{"Prefabs_v2/Fx/Boss/Fx Boss2-Bullet", "Fx Boss2-Damage",
                                                    "InGame/mBoss2/mBoss2 (defeat)", true, 1, 370, S::KnightDamageR}),
                         [](const auto& info) {
                             // Names the side the shot comes from, which is opposite to where the
                             // knight stands: with -1 he is on the left and is struck from the
                             // right.
                             return std::string(info.param.charges ? "Boss2" : "Boss1") +
                                    (info.param.damageLR < 0 ? "_FromTheRight" : "_FromTheLeft");
                         });

// Each step is a whole number of hundredths of a unit, a half to the even
// hundredth: 0.125 s at one unit a second is 0.12 units (72 pixels).
TEST_F(BossAttackTest, EachStepIsRoundedToHundredthsOfAUnit) {
    struct Case {
        double fixedStep;
        float pixels;
    };
    // 0.02 s gives 0.02 units, or 12 pixels. For 0.125 s, unrounded movement would give 75 pixels
    // and rounding the half up 78, so 72 tells the rule apart from both.
    for (const Case& c : {Case{0.02, 12}, Case{0.125, 72}}) {
        SCOPED_TRACE(c.fixedStep);
        runner.engine().time().fixedDeltaTime = c.fixedStep;
        // Far enough away that three steps of 72 pixels cannot reach him: 2000 at the board's
        // scale of 0.8 is 1600 pixels.
        Board b = Place("MBoss1", Vec3{-2000, 0, 0});
        ASSERT_TRUE(b.knight && b.boss);
        LumoBossAttack* shot = Shoot(b, "Prefabs_v2/Fx/Boss/Fx Boss1-Bullet", -1, true);
        ASSERT_NE(shot, nullptr);
        runner.Step();
        std::vector<float> steps;
        Vec3 last = shot->Particle->position();
        for (int i = 0; i < 60 && steps.size() < 3; ++i) {
            runner.Step();
            const Vec3 now = shot->Particle->position();
            // The bullet moves on fixed steps, and at 0.125 s one comes only every seven or eight
            // frames. Frames without movement are skipped, so each entry is one fixed step.
            if (now != last) steps.push_back(Vec3::Distance(now, last));
            last = now;
        }
        ASSERT_EQ(steps.size(), 3u);
        for (float s : steps) EXPECT_NEAR(s, c.pixels, 0.01f);
        // The block's parent is the board, so this takes the pieces and the shot with it before
        // the next case builds its own.
        runner.engine().Destroy(b.block->parent());
        runner.Step();
    }
}

// The claw over the knight strikes him from the boss's side at its slash.
TEST_F(BossAttackTest, ClawStrikesTheKnightAtItsSlashAndGoes) {
    for (int damageLR : {-1, 1}) {
        SCOPED_TRACE(damageLR);
        // The knight stands in the same place for both values, so only DamageLR can decide the
        // side he is struck from.
        Board b = Place("Boss", Vec3{-296, -148, 0});
        ASSERT_TRUE(b.knight && b.boss);
        LogCapture log;
        GameObject* claw = Build("Prefabs_v2/Fx/Boss/Fx Boss-Damage", b.block);
        ASSERT_NE(claw, nullptr);
        // Both are children of the block, so copying the local position puts the claw exactly over
        // him.
        claw->localPosition(b.knight->gameObject()->localPosition());
        auto* attack = claw->GetComponentInChildren<LumoBossAttack>(true);
        ASSERT_NE(attack, nullptr);
        attack->Target = b.knight->gameObject();
        attack->DamageLR = damageLR;
        WeakRef<GameObject> ref = claw;
        // Kept for comparison, because the claw's first frame must leave him as he was.
        const S before = b.knight->eState();
        runner.Step();
        // Compares the whole list, so any hook or second sound in the first frame would fail as
        // well.
        EXPECT_EQ(heard, std::vector<std::string>{"sfx InGame/Boss/Boss (attackDamage)"});
        EXPECT_EQ(b.knight->eState(), before) << "struck before the slash";
        const S struck = damageLR == -1 ? S::KnightDamageL : S::KnightDamageR;
        // The slash must come within half a second.
        ASSERT_TRUE(runner.RunUntil([&] { return b.knight->eState() == struck; }, 30));
        EXPECT_TRUE(ref) << "the slash shows while he is struck";
        runner.RunSeconds(1.0);
        EXPECT_FALSE(ref);
        EXPECT_EQ(log.text(), "");
        runner.engine().Destroy(b.block->parent());
        runner.Step();
    }
}

// Without a knight to strike, a shot lands where it stands, a claw strikes
// nobody, and each goes by itself.
TEST_F(BossAttackTest, WithoutATargetNothingBreaks) {
    for (const char* path : {"Prefabs_v2/Fx/Boss/Fx Boss1-Bullet", "Prefabs_v2/Fx/Boss/Fx Boss2-Bullet",
                             "Prefabs_v2/Fx/Boss/Fx Boss-Damage"}) {
        SCOPED_TRACE(path);
        LogCapture log;
        GameObject* go = Build(path);
        ASSERT_NE(go, nullptr);
        go->localPosition(Vec3{50, 60, 0});
        auto* attack = go->GetComponentInChildren<LumoBossAttack>(true);
        ASSERT_NE(attack, nullptr);
        WeakRef<GameObject> ref = go;
        // The shots move a separate particle; an effect without one is watched by its root.
        GameObject* moving = attack->Particle ? attack->Particle : go;
        const Vec3 start = moving->position();
        // The claw has no flight, so arrival is asked of the shots only. They must arrive without
        // having moved from their start.
        if (attack->EffectCheck != E::BossEffect) {
            ASSERT_TRUE(runner.RunUntil([&] { return attack->arrived(); }, 120));
            EXPECT_EQ(moving->position(), start);
        }
        runner.RunSeconds(1.5);
        EXPECT_FALSE(ref);
        EXPECT_EQ(log.text(), "");
    }
}

// ---- the notification, the stress points and the health bar ----------------------

TEST_F(BossTemplatesTest, MovesBubbleRisesOverTheKnightAndEnds) {
    LumoBlock* knight = Piece("Knight");
    ASSERT_NE(knight, nullptr);
    GameObject* at = knight->gameObject()->Find("Location (Notification)");
    ASSERT_NE(at, nullptr);
    GameObject* bubble = Build("Prefabs_v2/Notification/Notification (Moves)", at);
    ASSERT_NE(bubble, nullptr);
    Sprite* icon = bubble->Find("Icon")->GetComponent<Sprite>();
    EXPECT_EQ(icon->image(), "Notify/Notify-Moves");
    WeakRef<GameObject> ref = bubble;
    runner.RunSeconds(0.3);
    // 37 is half a cell of 74, so the icon has left the top edge of the knight's cell.
    EXPECT_GT(icon->gameObject()->localPosition().y, 37) << "over the knight's cell";
    // Brings the total to a second and a half, by which time the bubble must have removed itself.
    runner.RunSeconds(1.2);
    EXPECT_FALSE(ref) << "the stage's notification wait would not end";
}

const std::string kHud = "Prefabs_v2/HUD(InGame) Puzzle Navi/Boss/";

TEST_F(BossTemplatesTest, StressPointsStartHiddenAndPopWhenShown) {
    GameObject* display = Build(kHud + "Boss Status (Stress)");
    ASSERT_NE(display, nullptr);
    // Points are numbered from 1 to 3; a number outside that gives null.
    EXPECT_EQ(GetStress::Point(0), nullptr);
    EXPECT_EQ(GetStress::Point(4), nullptr);
    for (int i = 1; i <= 3; ++i) {
        GameObject* point = GetStress::Point(i);
        ASSERT_NE(point, nullptr) << i;
        EXPECT_EQ(point->name(), "StressPoint" + std::to_string(i));
        // The lookup is static and takes no display, so this checks that it found the points of
        // the one just built.
        EXPECT_EQ(point->parent(), display);
        EXPECT_FALSE(point->activeSelf());
    }
    GameObject* second = GetStress::Point(2);
    Sprite* look = second->GetComponent<Sprite>();
    // The second round proves that the pop starts over on each showing and is not left on its last
    // frame.
    for (int shown = 0; shown < 2; ++shown) {  // every time it is shown
        second->SetActive(true);
        runner.Step();
        EXPECT_EQ(look->image(), "Boss/Boss-Stress-Pop") << shown;
        runner.RunSeconds(0.5);
        EXPECT_EQ(look->image(), "Boss/Boss-Stress-Full") << shown;
        second->SetActive(false);
    }
    runner.engine().Destroy(display);
    runner.Step();
    // The static lookup must not keep a pointer to a point that was destroyed with its display.
    EXPECT_EQ(GetStress::Point(1), nullptr) << "a display that is gone";
}

TEST_F(BossTemplatesTest, BossStatusShowsItsHealthWithRoomForMarkAndStress) {
    // SetUp registers just the stage's components, so the game's are added before the status is
    // built.
    RegisterGameComponents();
    LogCapture log;
    GameObject* status = Build(kHud + "Boss Status");
    ASSERT_NE(status, nullptr);
    auto* icon = status->GetComponent<LumoUIGuideIcon>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->type(), LumoGuideIconType::Boss);
    GameObject* mark = status->Find("Location (Mark)");
    GameObject* stress = status->Find("Location (StressBar)");
    ASSERT_TRUE(mark && stress);
    // The mark's place is to the left of the count.
    EXPECT_LT(mark->localPosition().x, icon->m_uiCount->gameObject()->localPosition().x)
        << "the mark is beside the bar";
    EXPECT_LT(stress->localPosition().y, status->Find("Bar")->localPosition().y) << "the stress is under the bar";
    // The mark and the stress display are really built in their places, so a problem in loading
    // them would show in the log checked at the end.
    ASSERT_NE(Build(kHud + "Mark (Boss-3)", mark), nullptr);
    ASSERT_NE(Build(kHud + "Boss Status (Stress)", stress), nullptr);
    float hp = 3;
    LumoGuideValues v;
    // Reads hp by reference. It is changed after SetValues, and the next step must show the new
    // value, so the icon has to ask again and not keep the first answer.
    v.bossHealth = [&] { return hp; };
    v.bossMax = [] { return 3.0f; };
    icon->SetValues(v);
    hp = 2;
    runner.Step();
    EXPECT_NEAR(icon->shownValue(), 2.0f / 3, 1e-5);
    EXPECT_EQ(icon->m_uiCount->text(), "2/3");
    EXPECT_EQ(log.text(), "");
}

// The HUD's templates draw only art that exists.
TEST_F(BossTemplatesTest, HudTemplatesShowOnlyTheirArt) {
    RegisterGameComponents();
    const auto dir = *Platform::GameResourcesDir();
    // An image name is a path below Art without its extension: Notify/Notify-Moves stands for
    // Art/Notify/Notify-Moves.svg.
    auto art = [&](const std::string& image) {
        return std::filesystem::is_regular_file(dir / "Art" / (image + ".svg"));
    };
    for (const char* name :
         {"Boss Status", "Boss Status (Stress)", "Mark (Boss-1)", "Mark (Boss-2)", "Mark (Boss-3)"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        GameObject* go = Build(kHud + name);
        ASSERT_NE(go, nullptr);
        for (Sprite* s : go->GetComponentsInChildren<Sprite>(true)) EXPECT_TRUE(art(s->image())) << s->image();
        // A sprite tells only the image it holds now, so the frames of each animation are checked
        // one by one.
        for (SpriteAnimation* a : go->GetComponentsInChildren<SpriteAnimation>(true))
            for (const std::string& f : a->m_listFrames) EXPECT_TRUE(art(f)) << f;
        // Lets the animations run, so a complaint that comes only while they play is caught too.
        runner.RunSeconds(0.5);
        EXPECT_EQ(log.text(), "");
    }
}

}  // namespace
}  // namespace lumo
