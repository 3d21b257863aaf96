#include "stage/combat/BossHooks.h"

#include <cmath>
#include <string>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "stage/LumoBlock.h"
#include "stage/LumoConfig.h"
#include "stage/LumoStageManager.h"
#include "stage/combat/CombatHooks.h"

namespace lumo {

namespace {

void Sfx(const char* cue) { Call(LumoStageManager::links.PlaySfx, std::string(cue)); }
void Voice(const char* cue) { Call(LumoStageManager::links.PlayVoice, std::string(cue)); }
void VoiceSet(const char* set) { Call(LumoStageManager::links.PlayVoiceSet, std::string(set)); }

// An effect at the anchor's cell: beside the piece, where the board keeps its
// effects, at the piece's place and scale (the effect centres itself on the
// boss's area).
void SpawnAtPiece(Component& from, const char* path) {
    LumoBlock* piece = FindPiece(from.gameObject());
    GameObject* at = piece ? piece->gameObject() : from.gameObject();
    GameObject* fx = at->engine().Instantiate(path, at->parent());
    if (!fx) return;
    fx->localPosition(at->localPosition());
    fx->localScale(at->localScale());
}

// Two decimals, a midpoint to the even neighbour (the default rounding mode).
float Round2(float v) { return static_cast<float>(std::nearbyint(static_cast<double>(v) * 100.0) / 100.0); }

}  // namespace

// ---- BossStatusManager ------------------------------------------------------------

void BossStatusManager::MovePoint() { ForwardPieceHook(*this, "MovePoint"); }
void BossStatusManager::BlockDestroy() { ForwardPieceHook(*this, "BlockDestroy"); }
void BossStatusManager::BlockChange() { ForwardPieceHook(*this, "BlockChange"); }
void BossStatusManager::AttackToKnight() { ForwardPieceHook(*this, "AttackToKnight"); }
void BossStatusManager::Attacked() { ForwardPieceHook(*this, "Attacked"); }
void BossStatusManager::PlayContinue() { ForwardPieceHook(*this, "PlayContinue"); }
void BossStatusManager::BossDie() { ForwardPieceHook(*this, "BossDie"); }

void BossStatusManager::EffectCreate() {
    SpawnAtPiece(*this, "Prefabs_v2/Fx/Boss/Fx Boss2-MoveDust");
    ForwardPieceHook(*this, "EffectCreate");
}

void BossStatusManager::BossCreateToDust() {
    SpawnAtPiece(*this, "Prefabs_v2/Fx/Boss/Fx Boss-Dust");
    ForwardPieceHook(*this, "BossCreateToDust");
}

void BossStatusManager::MBoss1Attack() { VoiceSet("mBosss1Attack"); }
void BossStatusManager::MBoss1Defeat() { VoiceSet("mBosss1Defeat"); }
void BossStatusManager::MBoss1Jump() { VoiceSet("mBosss1Jump"); }
void BossStatusManager::MBoss1Landing() { VoiceSet("mBosss1Land"); }
void BossStatusManager::MBoss1Die() { Voice("MBoss-1/VOICE mBoss-1 (die)-2"); }
void BossStatusManager::MBoss2Attack() { VoiceSet("mBosss2Attack"); }
void BossStatusManager::MBoss2Defeat() { VoiceSet("mBosss2Defeat"); }
void BossStatusManager::MBoss2Jump() { VoiceSet("mBosss2Jump"); }
void BossStatusManager::MBoss2Landing() { VoiceSet("mBosss2Land"); }
void BossStatusManager::MBoss2Die() { Voice("MBoss-2/VOICE mBoss-2 (die)-3"); }
void BossStatusManager::BossDefeat() { VoiceSet("gallyDefeat"); }
void BossStatusManager::BossLanding() { VoiceSet("gallyLanding"); }
void BossStatusManager::BossJump() { VoiceSet("gallyJump"); }
void BossStatusManager::BossDieVoice() { Voice("Cat/VOICE Cat(Die)-5"); }
void BossStatusManager::BossWing() { Sfx("InGame/Boss/Boss (wing)"); }
void BossStatusManager::FxBossAttack() { Sfx("InGame/Boss/Boss (attack)"); }
void BossStatusManager::FxBossJump() { Sfx("InGame/Boss/Boss (jump)"); }
void BossStatusManager::FxBossLanding() { Sfx("InGame/Boss/Boss (landing)"); }
void BossStatusManager::FxBossMove() { Sfx("InGame/Boss/Boss (move)"); }

// ---- LumoBossAttack ---------------------------------------------------------------

GameObject* LumoBossAttack::target() {
    // The setting is a plain pointer the stage fills in; the knight may go
    // while the effect plays, so it is followed through a weak reference.
    if (Target != m_targetSetting) {
        m_targetSetting = Target;
        m_target = Target;
    }
    return m_target.get();
}

void LumoBossAttack::Start() {
    Sfx("InGame/Boss/Boss (attackDamage)");
    GameObject* knight = target();
    m_vDestination = knight && EffectCheck != EffectType::BossEffect ? knight->position() : moving()->position();
    if (!knight || !Particle || EffectCheck == EffectType::BossEffect) return;
    // The shot takes the knight's size (not his facing) and points where it
    // flies: its art flies to the left, mirrored when it flies to the right,
    // so it is never upside down.
    const Vec3 d = m_vDestination - Particle->position();
    const float size = std::abs(knight->localScale().x);
    const bool right = d.x > 0;
    Vec3 scale = Particle->localScale();
    scale.x = right ? -size : size;
    scale.y = size;
    Particle->localScale(scale);
    if (d.Length() > 0) {
        float angle = std::atan2(d.y, d.x) * 57.29578f;  // the way it flies
        if (!right) angle = angle > 0 ? angle - 180 : angle + 180;
        const float parent = Particle->parent() ? Particle->parent()->rotation() : 0.0f;
        Particle->localRotation(angle - parent);
    }
}

void LumoBossAttack::FixedUpdate() {
    if (!AttackTime || m_arrived) return;
    GameObject* bullet = moving();
    const Vec3 at = bullet->position();
    // Flights are worked out in world units, each step rounded to two
    // decimals, so the speed reads in units a second.
    constexpr float unit = LumoConfig::WORLD_UNIT_PIXELS;
    const float dis = Round2(Vec3::Distance(at, m_vDestination) / unit);
    const float move = Round2(Time::fixedDeltaTime() * LumoConfig::BOSS_ATTACK_SPEED);
    // A step that rounds to nothing would never arrive: it lands at once.
    if (dis < move || move <= 0) {
        Arrive();
        return;
    }
    bullet->position(Vec3::MoveTowards(at, m_vDestination, move * unit));
}

void LumoBossAttack::Arrive() {
    moving()->position(m_vDestination);
    m_arrived = true;
    AttackTime = false;
    if (EffectCheck == EffectType::MBoss2Effect) Sfx("InGame/mBoss2/mBoss2 (defeat)");
    if (EffectCheck == EffectType::MBoss1Effect) Sfx("InGame/mBoss1/mBoss1 (defeat)");
    if (Anim) Anim->SetTrigger("BulletArrived");
    StrikeKnight();
}

void LumoBossAttack::StrikeKnight() {
    GameObject* knight = target();
    LumoBlock* piece = knight ? knight->GetComponent<LumoBlock>() : nullptr;
    // The knight's "DamageL" is a blow from his right.
    if (piece) piece->eState(DamageLR == -1 ? LumoPieceState::KnightDamageL : LumoPieceState::KnightDamageR);
}

void LumoBossAttack::KnightDamage() {
    GameObject* knight = target();
    if (!knight) return;
    const char* path = nullptr;
    if (EffectCheck == EffectType::MBoss1Effect) path = "Prefabs_v2/Fx/Boss/Fx Boss1-Damage";
    if (EffectCheck == EffectType::MBoss2Effect) path = "Prefabs_v2/Fx/Boss/Fx Boss2-Damage";
    if (!path) return;
    GameObject* fx = gameObject()->engine().Instantiate(path, knight);
    if (!fx) return;
    fx->localPosition(Vec3{});
    fx->localScale(Vec3{1, 1, 1});
}

void LumoBossAttack::KnightToDamageAnim() { StrikeKnight(); }

// ---- GetStress --------------------------------------------------------------------

WeakRef<GameObject> GetStress::g_StressPoint1, GetStress::g_StressPoint2, GetStress::g_StressPoint3;

void GetStress::Awake() {
    g_StressPoint1 = StressPoint1;
    g_StressPoint2 = StressPoint2;
    g_StressPoint3 = StressPoint3;
}

GameObject* GetStress::Point(int i) {
    switch (i) {
        case 1:
            return g_StressPoint1.get();
        case 2:
            return g_StressPoint2.get();
        case 3:
            return g_StressPoint3.get();
        default:
            return nullptr;
    }
}

}  // namespace lumo
