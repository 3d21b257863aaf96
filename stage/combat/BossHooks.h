#pragma once
// The bosses' components. BossStatusManager sits on a boss anchor's animated
// root: its clips call the hooks the stage waits for (passed on like the
// combat pieces' hooks), spawn the jump and landing dust, and play the
// bosses' voices and sounds. LumoBossAttack drives the bosses' effects on the
// knight: the mid-bosses' shots that fly to him and the boss's claw. GetStress
// publishes the stress display's points, which the stage shows one by one.
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "stage/LumoStageEvent.h"

namespace lumo {

class Animator;

// Which boss an anchor is (the rules' kinds); Total until its template says.
using BossType = LumoBossKind;

class BossStatusManager : public Component {
public:
    BossType m_BossType = BossType::Total;

    // The moments the stage waits for.
    void MovePoint();       // the jump's top: the stage slides the boss (or sets isReach at once)
    void BlockDestroy();    // the landing is over: the stage clears isReach
    void BlockChange();     // the recolouring spell's peak
    void AttackToKnight();  // the strike: the stage sends the shot or the claw
    void Attacked();        // a hit lands: the damage counter
    void PlayContinue();    // a spell or a hit is over
    void BossDie();         // the fall is over
    // Dust at the anchor's cell (a 2 x 1 puff), then passed on.
    void EffectCreate();
    // A big dust cloud at the anchor's cell (3 x 2), then passed on: the
    // stage puts a boss that took off into its flying idle.
    void BossCreateToDust();

    // Voices and sounds, one cue each through the stage's sound links.
    void MBoss1Attack();
    void MBoss1Defeat();
    void MBoss1Jump();
    void MBoss1Landing();
    void MBoss1Die();
    void MBoss2Attack();
    void MBoss2Defeat();
    void MBoss2Jump();
    void MBoss2Landing();
    void MBoss2Die();
    void BossDefeat();
    void BossLanding();
    void BossJump();
    void BossDieVoice();
    void BossWing();
    void FxBossAttack();
    void FxBossJump();
    void FxBossLanding();
    void FxBossMove();
};

// A boss's effect on the knight. The mid-bosses' shots ("Particle" flies to
// where the knight stood when the shot started, once "AttackTime" is set:
// by the stage for mid-boss 1's shot, which leaves at once, by the clip's
// "StartMove" after mid-boss 2's charge-up) and the boss's claw over the
// knight ("KnightToDamageAnim" at the slash). The stage sets Target (the
// knight piece's object) and DamageLR right after creating it; without a
// target a shot arrives where it stands and a claw strikes nobody.
class LumoBossAttack : public Component {
public:
    enum class EffectType : int { BossEffect = 0, MBoss1Effect = 1, MBoss2Effect = 2 };
    void Start() override;
    void FixedUpdate() override;

    void StartMove() { AttackTime = true; }
    // Hit sparks over the knight (the shots' hit clip).
    void KnightDamage();
    // The knight's damage look, struck from the boss's side (the claw).
    void KnightToDamageAnim();

    bool arrived() const { return m_arrived; }
    Vec3 destination() const { return m_vDestination; }

    GameObject* Target = nullptr;
    EffectType EffectCheck = EffectType::BossEffect;
    Animator* Anim = nullptr;
    GameObject* Particle = nullptr;
    bool AttackTime = false;
    int DamageLR = 1;  // -1: the boss stands to the knight's right

private:
    GameObject* target();
    GameObject* moving() { return Particle ? Particle : gameObject(); }
    void Arrive();
    void StrikeKnight();

    WeakRef<GameObject> m_target;
    GameObject* m_targetSetting = nullptr;
    Vec3 m_vDestination{};
    bool m_arrived = false;
};

// The stress display: its three points, published for the stage.
class GetStress : public Component {
public:
    void Awake() override;
    // Point 1..3 of the display that woke last (nullptr outside 1..3 or
    // once it is gone).
    static GameObject* Point(int i);

    GameObject* StressPoint1 = nullptr;
    GameObject* StressPoint2 = nullptr;
    GameObject* StressPoint3 = nullptr;

    static WeakRef<GameObject> g_StressPoint1, g_StressPoint2, g_StressPoint3;
};

}  // namespace lumo
