/*
 * Tells a component registry which stage components exist, under which names, and which of their
 * fields, enum values and methods can be reached by name. RegisterStageComponents(r) is the root:
 * it adds the core types and calls the combat set, which in turn calls the boss and booster sets.
 * The strings are what templates refer to, so they have to stay as they are even when a C++ member
 * is renamed. The check against registering twice sits in the root alone.
 */
#include "stage/StageComponents.h"

#include "platform/Animator.h"
#include "platform/ComponentRegistry.h"
#include "platform/Sprite.h"
#include "stage/EndOfEffect.h"
#include "stage/LumoBlock.h"
#include "stage/LumoBlockManager.h"
#include "stage/LumoMapEditor.h"
#include "stage/LumoStageManager.h"
#include "stage/SelectMove.h"
#include "stage/combat/BoosterFx.h"
#include "stage/combat/BossHooks.h"
#include "stage/combat/CombatFx.h"
#include "stage/combat/CombatHooks.h"

namespace lumo {

void RegisterStageComponents(ComponentRegistry& r) {
    // LumoBlock stands for the whole set: once it is found, nothing below runs. It therefore has
    // to stay registered in this function, and registering it elsewhere beforehand would leave the
    // rest out.
    if (r.Find("LumoBlock")) return;
    using T = LumoBlock::E_TYPE;
    // A link in the chain ties a string to a member, and the two need not match: "sprite" sets
    // m_uiSprite and "id" sets m_nID. The compiler checks the member but not the string, so a
    // misspelt string still builds.
    r.Register<LumoBlock>("LumoBlock")
        .Field("animator", &LumoBlock::m_animator)
        // "kind": a component's "type" in a template names the component itself.
        .Enum("kind", &LumoBlock::m_eType,
              {{"Normal", T::Normal},
               {"Knight", T::Knight},
               {"Princess", T::Princess},
               {"Key", T::Key},
               {"Monster", T::Monster},
               {"Summon", T::Summon},
               {"Obstacle_Break", T::Obstacle_Break},
               {"Empty", T::Empty},
               {"River", T::River},
               {"Bridge", T::Bridge},
               {"DoorKeeper", T::DoorKeeper},
               {"Castle", T::Castle},
               {"Door", T::Door},
               {"Obstacle_NoneBreak", T::Obstacle_NoneBreak},
               {"Rescuer", T::Rescuer},
               {"Wizard", T::Wizard},
               {"Boss", T::Boss},
               {"BossField", T::BossField},
               {"MBoss", T::MBoss},
               {"MBossField", T::MBossField},
               {"Princess2", T::Princess2},
               {"King", T::King},
               {"CampFire", T::CampFire},
               {"Merchant", T::Merchant},
               {"TorchLight", T::TorchLight}})
        .Enum("item", &LumoBlock::m_eItem,
              {{"None", LumoBlock::E_ITEM::None}, {"Log", LumoBlock::E_ITEM::Log}, {"Coin", LumoBlock::E_ITEM::Coin}})
        .Field("id", &LumoBlock::m_nID)
        .Field("sprite", &LumoBlock::m_uiSprite)
        .Field("spriteWalk", &LumoBlock::m_uiSpriteWalk)
        .Field("spriteAttack", &LumoBlock::m_uiSpriteAttack)
        .Field("spriteSelect", &LumoBlock::m_uiSpriteSelect)
        .Field("sprAniWalk", &LumoBlock::m_uiSprAniWalk)
        .Field("sprAniAttack", &LumoBlock::m_uiSprAniAttack)
        .Field("attackPos", &LumoBlock::m_goAttackPos)
        .Field("sprType", &LumoBlock::m_sprType)
        .Field("overMatchCount", &LumoBlock::m_nOverMatchCount);
    // A type registered by name alone offers no fields or hooks. SelectMove needs none, for
    // example, because it attaches its tap handlers in code.
    r.Register<LumoBlockManager>("LumoBlockManager");
    r.Register<SelectMove>("SelectMove");
    r.Register<LumoStageManager>("LumoStageManager");
    // A hook ties a string to a method instead of a field, so the method can be called by name.
    r.Register<EndOfEffect>("EndOfEffect")
        .Hook("Finish_Game", &EndOfEffect::Finish_Game)
        .Hook("Finish_Fx", &EndOfEffect::Finish_Fx);
    r.Register<LumoMapEditor>("LumoMapEditor")
        .Field("stageID", &LumoMapEditor::m_nStageID)
        .Field("rewardMap", &LumoMapEditor::m_IsRewardMap)
        .Field("editorMode", &LumoMapEditor::m_IsEditorMode);
    // Runs behind the check at the top, so the combat, boss and booster types are also added only
    // once per registry when they come in this way.
    RegisterCombatComponents(r);
}

// Has no check of its own and relies on the one in RegisterStageComponents. A direct call on a
// registry that is already filled hands it the same names again.
void RegisterCombatComponents(ComponentRegistry& r) {
    // The hook strings repeat the method names letter for letter, including the small first letter
    // of normalMobDie. Keep that spelling when a method is renamed.
    r.Register<MonsterAttack>("MonsterAttack")
        .Hook("ChangeAttack", &MonsterAttack::ChangeAttack)
        .Hook("ChangeBlock", &MonsterAttack::ChangeBlock)
        .Hook("SwapAttack", &MonsterAttack::SwapAttack)
        .Hook("AttackEnd", &MonsterAttack::AttackEnd)
        .Hook("normalMobDie", &MonsterAttack::normalMobDie)
        .Hook("Defeated", &MonsterAttack::Defeated);
    r.Register<ObstacleDamage>("ObstacleDamage").Hook("DestroyObstacle", &ObstacleDamage::DestroyObstacle);
    r.Register<SummonsAttacking>("SummonsAttacking")
        .Hook("AttackAnimator", &SummonsAttacking::AttackAnimator)
        .Hook("PlayAttackSound", &SummonsAttacking::PlayAttackSound)
        .Hook("DeleteSummons", &SummonsAttacking::DeleteSummons);
    // Hook names belong to their component, so they may repeat: AttackAnimator is also a hook of
    // SummonsAttacking, and AttackAudioPlay one of KnightAttack. Each is tied to its own class's
    // method.
    r.Register<WizardAttacking>("WizardAttacking")
        .Hook("WizardFlip", &WizardAttacking::WizardFlip)
        .Hook("AttackAudioPlay", &WizardAttacking::AttackAudioPlay)
        .Hook("AttackAnimator", &WizardAttacking::AttackAnimator);
    r.Register<KnightAttack>("KnightAttack")
        .Hook("AttackAudioPlay", &KnightAttack::AttackAudioPlay)
        .Hook("AttackPoint", &KnightAttack::AttackPoint)
        .Hook("GetDamage", &KnightAttack::GetDamage);
    // GetDamage here is the princess's own method; KnightAttack registers another under the same
    // string.
    r.Register<PrincessState>("PrincessState")
        .Hook("GetDamage", &PrincessState::GetDamage)
        .Hook("PrincessDie", &PrincessState::PrincessDie);
    r.Register<LumoDamageCount>("LumoDamageCount")
        .Field("nDamage", &LumoDamageCount::nDamage)
        .Field("damageCount", &LumoDamageCount::damageCount);
    // The field strings are in capitals, as the members are, unlike the ones of LumoBlock.
    r.Register<LumoFellowAttack>("LumoFellowAttack")
        .Field("TARGET", &LumoFellowAttack::TARGET)
        .Field("ANIMATOR", &LumoFellowAttack::ANIMATOR)
        .Field("fxParticle", &LumoFellowAttack::fxParticle);
    r.Register<LumoFxBreakCircle>("LumoFxBreakCircle").Field("sprite", &LumoFxBreakCircle::sprite);
    // "EndOfEffect" is a method of LumoDestroyFx here, while the root registers a component type
    // with the same name. Renaming one does not call for renaming the other.
    r.Register<LumoDestroyFx>("LumoDestroyFx").Hook("EndOfEffect", &LumoDestroyFx::EndOfEffect);
    r.Register<LumoBlockBreak>("LumoBlockBreak")
        .Hook("OnDeleteFx", &LumoBlockBreak::OnDeleteFx)
        .Hook("GetItemCheck", &LumoBlockBreak::GetItemCheck);
    r.Register<FxCheck>("FxCheck");
    r.Register<ParticleResizing>("ParticleResizing");
    r.Register<LumoSummonsShow>("LumoSummonsShow").Hook("SummonsShowed", &LumoSummonsShow::SummonsShowed);
    // Called from here and not from the root, so registering the combat set always brings the boss
    // and booster types with it.
    RegisterBossComponents(r);
    RegisterBoosterComponents(r);
}

void RegisterBossComponents(ComponentRegistry& r) {
    using B = BossStatusManager;
    // One component serves all the boss kinds, with m_BossType naming the kind. That is why
    // similar hooks stand side by side, such as BossJump, MBoss1Jump and MBoss2Jump: the string
    // picks the method, and the registration does not compare it with the kind. A further kind
    // needs its name in the enum list as well as its hooks.
    r.Register<BossStatusManager>("BossStatusManager")
        .Enum("m_BossType", &B::m_BossType,
              {{"Boss", BossType::Boss},
               {"MBoss1", BossType::MBoss1},
               {"MBoss2", BossType::MBoss2},
               {"Total", BossType::Total}})
        .Hook("MovePoint", &B::MovePoint)
        .Hook("BlockDestroy", &B::BlockDestroy)
        .Hook("BlockChange", &B::BlockChange)
        .Hook("AttackToKnight", &B::AttackToKnight)
        .Hook("Attacked", &B::Attacked)
        .Hook("PlayContinue", &B::PlayContinue)
        .Hook("BossDie", &B::BossDie)
        .Hook("EffectCreate", &B::EffectCreate)
        .Hook("BossCreateToDust", &B::BossCreateToDust)
        .Hook("MBoss1Attack", &B::MBoss1Attack)
        .Hook("MBoss1Defeat", &B::MBoss1Defeat)
        .Hook("MBoss1Jump", &B::MBoss1Jump)
        .Hook("MBoss1Landing", &B::MBoss1Landing)
        .Hook("MBoss1Die", &B::MBoss1Die)
        .Hook("MBoss2Attack", &B::MBoss2Attack)
        .Hook("MBoss2Defeat", &B::MBoss2Defeat)
        .Hook("MBoss2Jump", &B::MBoss2Jump)
        .Hook("MBoss2Landing", &B::MBoss2Landing)
        .Hook("MBoss2Die", &B::MBoss2Die)
        .Hook("BossDefeat", &B::BossDefeat)
        .Hook("BossLanding", &B::BossLanding)
        .Hook("BossJump", &B::BossJump)
        .Hook("BossDieVoice", &B::BossDieVoice)
        .Hook("BossWing", &B::BossWing)
        .Hook("FxBossAttack", &B::FxBossAttack)
        .Hook("FxBossJump", &B::FxBossJump)
        .Hook("FxBossLanding", &B::FxBossLanding)
        .Hook("FxBossMove", &B::FxBossMove);
    using A = LumoBossAttack;
    using E = LumoBossAttack::EffectType;
    // The field is called EffectCheck but its type is EffectType, and the strings are the names of
    // that enum's values. A value added to the enum needs a pair here before it can be given by
    // name.
    r.Register<LumoBossAttack>("LumoBossAttack")
        .Field("Target", &A::Target)
        .Enum("EffectCheck", &A::EffectCheck,
              {{"BossEffect", E::BossEffect}, {"MBoss1Effect", E::MBoss1Effect}, {"MBoss2Effect", E::MBoss2Effect}})
        .Field("Anim", &A::Anim)
        .Field("Particle", &A::Particle)
        .Field("AttackTime", &A::AttackTime)
        .Field("DamageLR", &A::DamageLR)
        .Hook("StartMove", &A::StartMove)
        .Hook("KnightDamage", &A::KnightDamage)
        .Hook("KnightToDamageAnim", &A::KnightToDamageAnim);
    // The three points are separate fields, not a list, so a fourth would need a member and a line
    // of its own.
    r.Register<GetStress>("GetStress")
        .Field("StressPoint1", &GetStress::StressPoint1)
        .Field("StressPoint2", &GetStress::StressPoint2)
        .Field("StressPoint3", &GetStress::StressPoint3);
}

// Reached through RegisterCombatComponents and, like it, without a check against a second call.
void RegisterBoosterComponents(ComponentRegistry& r) {
    r.Register<LumoHelperHammer>("LumoHelperHammer");
    // Hammer and sword end in different methods of the same component, so the two strings must not
    // be swapped.
    r.Register<ItemUse>("ItemUse")
        .Hook("DestroyViaHammer", &ItemUse::DestroyViaHammer)
        .Hook("DestroyViaSword", &ItemUse::DestroyViaSword)
        .Hook("HelperEffectBrake", &ItemUse::HelperEffectBrake);
    r.Register<StunEffect>("StunEffect").Hook("Stun", &StunEffect::Stun).Hook("ReachStop", &StunEffect::ReachStop);
    using P = HelperSleepPill;
    // Offers fields only; none of its methods can be called by name.
    r.Register<HelperSleepPill>("HelperSleepPill")
        .Field("sleepTarget", &P::sleepTarget)
        .Field("SleepPillBullet", &P::SleepPillBullet)
        .Field("StartTime", &P::StartTime)
        .Field("StartingPoint", &P::StartingPoint)
        .Field("PMDisValue", &P::PMDisValue)
        .Field("TimeToMove", &P::TimeToMove)
        .Field("fracComplete", &P::fracComplete)
        .Field("MoveDecision", &P::MoveDecision)
        .Field("RotateSpeed", &P::RotateSpeed)
        .Field("SizeUpDown", &P::SizeUpDown)
        .Field("scaleRate", &P::scaleRate)
        .Field("SleepAnim", &P::SleepAnim);
    r.Register<GetInItem>("GetInItem");
}

// Fills the shared registry. A second call returns at once because LumoBlock is already there,
// while the overload that takes a registry can fill a separate one, which is checked on its own.
void RegisterStageComponents() { RegisterStageComponents(ComponentRegistry::Instance()); }

}  // namespace lumo
