// The combat pieces and effects of the game's own resources: their clips
// call the pieces' hooks in the order the stage waits for them, set the
// flags the stage reads, the projectiles reach their targets, and every
// effect goes by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Headless.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Sprite.h"
#include "stage/LumoBlock.h"
#include "stage/StageComponents.h"
#include "stage/combat/CombatFx.h"
#include "stage/combat/CombatHooks.h"

namespace lumo {
namespace {

using S = LumoBlock::E_STATE;

// Records the hooks that pieces call while a test runs. A global listener appends to hooks and
// pieces together, so entry i of both belongs to the same call. GoogleTest builds a new fixture
// for each test, so the engine in runner and both lists start fresh.
class CombatTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::SetResources(nullptr);
        ASSERT_TRUE(Platform::GameResourcesDir().has_value());
        RegisterStageComponents();
        // The lambda holds this fixture's address in a global, which is why TearDown has to clear
        // it.
        g_pieceHookListener = [this](LumoBlock* piece, const std::string& hook) {
            hooks.push_back(hook);
            pieces.push_back(piece);
        };
    }
    // Without this the global would still point at a destroyed fixture, and a hook called
    // afterwards would write into freed lists.
    void TearDown() override { g_pieceHookListener = nullptr; }

    // A template that cannot be built fails the test with the engine's message but does not stop
    // it. The null result goes back to the caller, which has to check it.
    GameObject* Build(const std::string& path, GameObject* parent = nullptr) {
        std::string error;
        GameObject* go = runner.engine().Instantiate(path, parent, &error);
        EXPECT_NE(go, nullptr) << path << ": " << error;
        return go;
    }
    // A piece after its entrance, with the hooks so far forgotten.
    LumoBlock* Piece(const std::string& name) {
        GameObject* go = Build("Prefabs_v2/Block/" + name);
        if (!go) return nullptr;
        // Half a second lets the entrance play out. Hooks it may call are dropped below, so a test
        // sees just those of the clip it starts itself.
        runner.RunSeconds(0.5);
        hooks.clear();
        pieces.clear();
        return go->GetComponent<LumoBlock>();
    }

    HeadlessRunner runner;
    std::vector<std::string> hooks;
    std::vector<LumoBlock*> pieces;
};

// ---- pieces: the hooks of each clip, in order ---------------------------------------

struct HookCase {
    std::string piece;
    const char* trigger;  // set on the animator (nullptr: the state below)
    // Read when trigger is null. Trigger cases put S::Total here as a filler, and its number still
    // goes into the test name.
    S state;
    std::vector<std::string> hooks;
};

void PrintTo(const HookCase& c, std::ostream* os) { *os << c.piece << " " << (c.trigger ? c.trigger : "state"); }

// Ten monsters give four cases each and ten obstacles two, so the loop makes 60; the nine below
// bring it to 69. The order inside each hooks list matters, because the test compares it as a
// whole.
std::vector<HookCase> HookCases() {
    std::vector<HookCase> out;
    for (int n = 1; n <= 10; ++n) {
        const std::string m = "Monster" + std::to_string(n);
        out.push_back({m, nullptr, S::Attack, {"ChangeAttack", "ChangeBlock", "AttackEnd"}});
        out.push_back({m, nullptr, S::SwapAttack, {"SwapAttack", "AttackEnd"}});
        out.push_back({m, "DamageL", S::Total, {"Defeated", "normalMobDie"}});
        out.push_back({m, "DamageR", S::Total, {"Defeated", "normalMobDie"}});
        const std::string o = "Obstacle_Break_" + std::to_string(n);
        out.push_back({o, "DamageL", S::Total, {"DestroyObstacle"}});
        out.push_back({o, "DamageR", S::Total, {"DestroyObstacle"}});
    }
    out.push_back({"Knight", nullptr, S::KnightAttack, {"AttackAudioPlay", "AttackPoint"}});
    out.push_back({"Knight", nullptr, S::KnightDamageL, {"GetDamage"}});
    out.push_back({"Knight", nullptr, S::KnightDamageR, {"GetDamage"}});
    out.push_back({"Wizard", nullptr, S::WizardAttack, {"WizardFlip", "AttackAudioPlay", "AttackAnimator"}});
    out.push_back({"Princess2", nullptr, S::PrincessDamageL, {"GetDamage"}});
    out.push_back({"Princess2", nullptr, S::PrincessDamageR, {"GetDamage"}});
    out.push_back({"Princess2", nullptr, S::PrincessDie, {"PrincessDie"}});
    out.push_back({"Fellow", "Fellow Attack", S::Total, {"AttackAnimator", "PlayAttackSound"}});
    out.push_back({"Fellow", "Fellow Disappear", S::Total, {"DeleteSummons"}});
    return out;
}

class CombatHookTest : public CombatTemplatesTest, public ::testing::WithParamInterface<HookCase> {};

// Every hook once, in order, from the piece itself, within the length a
// brisk turn allows; the piece is still drawn at the end.
TEST_P(CombatHookTest, ClipCallsItsHooksInOrder) {
    const HookCase& c = GetParam();
    LumoBlock* b = Piece(c.piece);
    ASSERT_NE(b, nullptr);
    // Opened after the piece is built, so the log checked at the end is that of the clip and not
    // of the loading.
    LogCapture log;
    if (c.trigger)
        b->animator()->SetTrigger(c.trigger);
    else
        b->eState(c.state);
    int frames = 0;
    // Stops at the expected number of hooks, or after 120 frames. The limit is twice the second
    // allowed below, so a slow clip fails on its length and a missing hook on the list.
    while (hooks.size() < c.hooks.size() && frames < 120) {
        runner.Step();
        ++frames;
    }
    EXPECT_EQ(hooks, c.hooks);
    EXPECT_LE(frames / 60.0, 1.0) << "the clip holds the turn too long";
    runner.RunSeconds(1.0);
    EXPECT_EQ(hooks, c.hooks) << "a hook came twice";
    for (LumoBlock* p : pieces) EXPECT_EQ(p, b);
    EXPECT_EQ(log.text(), "");
}

INSTANTIATE_TEST_SUITE_P(Combat, CombatHookTest, ::testing::ValuesIn(HookCases()), [](const auto& info) {
    // State cases need the number at the end: Monster1 has one for Attack and one for SwapAttack,
    // and both would otherwise be Monster1_state. GoogleTest refuses duplicate names.
    std::string name = info.param.piece + "_" + (info.param.trigger ? info.param.trigger : "state") + "_" +
                       std::to_string(static_cast<int>(info.param.state));
    // Test names may hold just letters, digits and underscores, so "Fellow Attack" becomes
    // Fellow_Attack. The cast keeps isalnum defined for chars that are negative.
    std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
    return name;
});

TEST_F(CombatTemplatesTest, StruckMonsterStaysVisibleUntilRemoved) {
    LumoBlock* b = Piece("Monster3");
    ASSERT_NE(b, nullptr);
    b->animator()->SetTrigger("DamageR");
    runner.RunSeconds(2.0);
    ASSERT_EQ(hooks.back(), "normalMobDie");
    // The struck look is a child named after the trigger. The clip's last hook has come by now,
    // and a clip that hid or faded this child at its end would fail the checks below.
    GameObject* pose = b->gameObject()->Find("DamageR");
    EXPECT_TRUE(pose->activeInHierarchy());
    EXPECT_GT(pose->GetComponent<Sprite>()->alpha(), 0.9f);
}

TEST_F(CombatTemplatesTest, MonsterStrikesOnItsSecondAttackFrame) {
    LumoBlock* b = Piece("Monster4");
    ASSERT_NE(b, nullptr);
    Sprite* attack = b->gameObject()->Find("Attack")->GetComponent<Sprite>();
    for (int round = 0; round < 2; ++round) {  // restarted on every attack
        // Emptied so that the wait below ends on this round's first hook and not on one left from
        // the round before.
        hooks.clear();
        b->eState(S::Attack);
        runner.Step();
        // One frame into the second round the first picture must be back, which shows that the
        // clip starts over rather than staying on its last frame.
        EXPECT_EQ(attack->image(), "Monster/Monster-4-Attack-1") << round;
        ASSERT_TRUE(runner.RunUntil([&] { return !hooks.empty(); }, 120));
        EXPECT_EQ(attack->image(), "Monster/Monster-4-Attack-2") << "the block changes at the blow";
        runner.RunSeconds(1.0);
    }
}

// The idle motion only changes the look: 1 or 2, both drawn.
TEST_F(CombatTemplatesTest, MonstersPickBothIdleMotions) {
    std::vector<int> seen(3, 0);
    // i % 10 + 1 goes through Monster1 to Monster10 three times. If both motions are equally
    // likely, 30 builds miss one of them about twice in a billion runs.
    for (int i = 0; i < 30; ++i) {
        GameObject* go = Build("Prefabs_v2/Block/Monster" + std::to_string(i % 10 + 1));
        ASSERT_NE(go, nullptr);
        const int motion = go->GetComponent<Animator>()->GetInteger("IdleMotion");
        ASSERT_TRUE(motion == 1 || motion == 2) << motion;
        ++seen[static_cast<size_t>(motion)];
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

TEST_F(CombatTemplatesTest, FellowSetsTheFlagsTheStageReads) {
    LumoBlock* b = Piece("Fellow");
    ASSERT_NE(b, nullptr);
    Animator* a = b->animator();
    ASSERT_NE(b->m_goAttackPos, nullptr);
    a->SetTrigger("Fellow Attack");
    // Ends on the frame of the first hook, so the flag checked below has to be set no later than
    // the hook that reports the shot.
    ASSERT_TRUE(runner.RunUntil([&] { return !hooks.empty(); }, 60));
    EXPECT_EQ(hooks.front(), "AttackAnimator");
    EXPECT_TRUE(a->GetBool("IsShootBullet"));
    EXPECT_FALSE(a->GetBool("IsLifeEnd"));
    a->SetBool("IsShootBullet", false);  // as the stage does once the shot flies
    runner.RunSeconds(0.5);
    EXPECT_FALSE(a->GetBool("IsShootBullet")) << "only the stage clears it";
    a->SetTrigger("Fellow Disappear");
    runner.RunSeconds(0.6);
    EXPECT_TRUE(a->GetBool("IsLifeEnd"));
    EXPECT_EQ(hooks.back(), "DeleteSummons");
}

// Outside a listening test, a hook goes to the stage's entry point; with no
// stage nothing is created for it.
TEST_F(CombatTemplatesTest, HookWithoutAStageGoesNowhere) {
    // Dropped before the piece is built, so each hook of this test takes the route used in play.
    g_pieceHookListener = nullptr;
    LumoBlock* b = Piece("Knight");
    ASSERT_NE(b, nullptr);
    LogCapture log;
    b->eState(S::KnightAttack);
    runner.RunSeconds(1.0);
    EXPECT_EQ(runner.Find("LumoStageManager"), nullptr);
    EXPECT_EQ(log.text(), "");
}

TEST_F(CombatTemplatesTest, HookComponentFindsThePieceAbove) {
    GameObject* root = runner.engine().CreateObject("Piece");
    auto* piece = root->AddComponent<LumoBlock>();
    GameObject* child = runner.engine().CreateObject("Body");
    child->SetParent(root);
    // The hook component sits on a child without a piece of its own, so FindPiece has to climb to
    // the parent. Called directly, the hook needs no clip.
    auto* hooksOn = child->AddComponent<ObstacleDamage>();
    EXPECT_EQ(FindPiece(child), piece);
    hooksOn->DestroyObstacle();
    EXPECT_EQ(hooks, std::vector<std::string>{"DestroyObstacle"});
    EXPECT_EQ(pieces, std::vector<LumoBlock*>{piece});
    EXPECT_EQ(FindPiece(runner.engine().CreateObject("Loose")), nullptr);
}

// ---- effects -------------------------------------------------------------------------

// A projectile flies from where the creator puts it to the target it is
// given, takes the target's scale, says it arrived and goes.
TEST_F(CombatTemplatesTest, ProjectilesReachTheirTargetAndGo) {
    for (const char* path : {"Prefabs_v2/Fx/Fx_Fellow Attack", "Prefabs_v2/Fx/Fx_Wizard Attack"}) {
        SCOPED_TRACE(path);
        LogCapture log;
        GameObject* board = runner.engine().CreateObject("Board");
        board->localScale(Vec3{0.8f, 0.8f, 1});
        GameObject* target = runner.engine().CreateObject("Target");
        target->SetParent(board);
        target->localPosition(Vec3{-370, 148, 0});
        target->localScale(Vec3{0.8f, 0.8f, 1});
        GameObject* shot = Build(path, board);
        ASSERT_NE(shot, nullptr);
        shot->localPosition(Vec3{222, -74, 0});
        auto* fly = shot->GetComponent<LumoFellowAttack>();
        ASSERT_NE(fly, nullptr);
        fly->TARGET = target;
        // Watches the object's life. Once the effect has removed itself, shot and fly are dangling
        // pointers and this reference alone may be asked.
        WeakRef<GameObject> ref = shot;
        // Both are children of the board, so the local gap of 592 by 222, about 632 long, becomes
        // about 506 after the board's scale of 0.8.
        const float distance = Vec3::Distance(shot->position(), target->position());
        int frames = 0;
        while (!fly->isEndMoving() && frames < 120) {
            runner.Step();
            ++frames;
        }
        ASSERT_TRUE(fly->isEndMoving());
        EXPECT_LT(Vec3::Distance(shot->position(), target->position()), 0.01f);
        // Across most of a board (about 500 px here) in well under a second.
        EXPECT_GT(distance, 450.0f);
        // Between 15 and 30 frames is a quarter to half a second, roughly 17 to 34 units a frame
        // for this distance.
        EXPECT_LE(frames, 30);
        EXPECT_GE(frames, 15) << "too fast to follow";
        // The value is the target's local scale. Multiplied by the board's scale it would be 0.8 x
        // 0.8 = 0.64.
        EXPECT_FLOAT_EQ(fly->fxParticle->localScale().x, 0.8f);
        EXPECT_FLOAT_EQ(fly->fxParticle->localScale().y, 0.8f);
        runner.Step(2);
        EXPECT_EQ(fly->ANIMATOR->currentState(), "Hit");
        EXPECT_TRUE(shot->Find("Fx/Particle/Hit")->activeSelf());
        runner.RunSeconds(0.5);
        EXPECT_FALSE(ref);
        EXPECT_EQ(log.text(), "");
    }
}

TEST_F(CombatTemplatesTest, DamageCounterShowsItsDamageAndFloatsUp) {
    for (int damage : {1, 3}) {
        GameObject* go = Build("Prefabs_v2/Fx/Boss/Fx Damage Counter");
        ASSERT_NE(go, nullptr);
        go->GetComponent<LumoDamageCount>()->nDamage = damage;  // as a creator may, before it starts
        auto* label = go->Find("Fx/Count")->GetComponent<Label>();
        ASSERT_NE(label, nullptr);
        runner.Step();
        EXPECT_EQ(label->text(), "[b]-" + std::to_string(damage) + "[/b]");
        const float start = label->gameObject()->localPosition().y;
        runner.RunSeconds(0.6);
        EXPECT_GT(label->gameObject()->localPosition().y, start + 15);
    }
}

TEST_F(CombatTemplatesTest, SummoningMarksTheFellowsMomentThenGoes) {
    GameObject* go = Build("Prefabs_v2/Fx/Fx-Summons Show");
    ASSERT_NE(go, nullptr);
    WeakRef<GameObject> ref = go;
    Animator* a = go->Find("Fx")->GetComponent<Animator>();
    runner.Step();
    EXPECT_FALSE(a->GetBool("isSummonShowed"));
    // Asks about the effect first: once it is gone, a points at a destroyed animator and must not
    // be touched. The check after it tells which of the two ended the wait.
    ASSERT_TRUE(runner.RunUntil([&] { return !ref || a->GetBool("isSummonShowed"); }, 120));
    EXPECT_TRUE(ref) << "the fellow appears while the light still shows";
    runner.RunSeconds(1.0);
    EXPECT_FALSE(ref);
}

// The break ring takes one of its five colours, each of them in time.
TEST_F(CombatTemplatesTest, BreakRingTakesEachOfItsColours) {
    const std::vector<Color> colours = {{1.0f, 110 / 255.0f, 64 / 255.0f, 1}, {103 / 255.0f, 64 / 255.0f, 1.0f, 1},
                                        {11 / 255.0f, 135 / 255.0f, 29 / 255.0f, 1},
                                        {142 / 255.0f, 136 / 255.0f, 0, 1}, {210 / 255.0f, 43 / 255.0f, 127 / 255.0f, 1}};
    std::vector<int> seen(colours.size(), 0);
    // With equal chances, 60 builds miss a given colour with probability 0.8 to the power 60,
    // about 1.5 in a million.
    for (int i = 0; i < 60; ++i) {
        GameObject* go = Build("Prefabs_v2/Fx/Damage/Fx Break(Monster)");
        ASSERT_NE(go, nullptr);
        const Color c = go->Find("Fx/Ring")->GetComponent<Sprite>()->color();
        auto it = std::find_if(colours.begin(), colours.end(), [&](const Color& k) {
            return std::abs(k.r - c.r) < 1e-4f && std::abs(k.g - c.g) < 1e-4f && std::abs(k.b - c.b) < 1e-4f;
        });
        ASSERT_NE(it, colours.end()) << c.r << "," << c.g << "," << c.b;
        ++seen[static_cast<size_t>(it - colours.begin())];
        runner.engine().Destroy(go);
    }
    for (size_t k = 0; k < seen.size(); ++k) EXPECT_GT(seen[k], 0) << k;
}

// The end hooks remove the effect they belong to, not only their own object.
TEST_F(CombatTemplatesTest, EndHooksRemoveTheWholeEffect) {
    for (int which = 0; which < 2; ++which) {
        // The hook is called on the child while the reference below watches the parent, so
        // destroying the child alone would fail.
        GameObject* effect = runner.engine().CreateObject("Effect");
        GameObject* fx = runner.engine().CreateObject("Fx");
        fx->SetParent(effect);
        if (which == 0)
            fx->AddComponent<LumoDestroyFx>()->EndOfEffect();
        else
            fx->AddComponent<LumoBlockBreak>()->OnDeleteFx();
        WeakRef<GameObject> ref = effect;
        runner.Step();
        EXPECT_FALSE(ref) << which;
    }
}

TEST_F(CombatTemplatesTest, ParticleChildrenFollowTheHorizontalScale) {
    GameObject* go = runner.engine().CreateObject("Particles");
    go->AddComponent<ParticleResizing>();
    GameObject* a = runner.engine().CreateObject("A");
    a->SetParent(go);
    go->localScale(Vec3{0.6f, 0.9f, 1});
    runner.Step();
    // The horizontal 0.6 goes to all three axes; the 0.9 is not used.
    EXPECT_EQ(a->localScale(), (Vec3{0.6f, 0.6f, 0.6f}));
}

TEST_F(CombatTemplatesTest, FxCheckRestartsItsFramesWhenShownAgain) {
    GameObject* go = Build("Prefabs_v2/Fx/Fx-Summons Show");
    ASSERT_NE(go, nullptr);
    GameObject* sparkle = go->Find("Fx/Sparkle");
    auto* frames = sparkle->GetComponent<SpriteAnimation>();
    runner.RunSeconds(0.15);
    // Unless the animation has left frame 0, the check after showing it again would prove nothing.
    ASSERT_NE(frames->frame(), 0);
    sparkle->SetActive(false);
    // No step follows, so the restart must happen in the activation itself.
    sparkle->SetActive(true);
    EXPECT_EQ(frames->frame(), 0);
}

}  // namespace
}  // namespace lumo
