/*
 * Carries animation hooks from the combat objects to whoever handles them. A piece hook is first
 * resolved to its LumoBlock by walking up the parents, while an effect hook keeps the calling
 * object. A listener, when set, takes the hook in place of the stage manager.
 */
#include "stage/combat/CombatHooks.h"

#include "platform/Animator.h"
#include "platform/Random.h"
#include "stage/LumoBlock.h"
#include "stage/LumoStageManager.h"

namespace lumo {

std::function<void(LumoBlock*, const std::string&)> g_pieceHookListener;

LumoBlock* FindPiece(GameObject* go) {
    for (; go; go = go->parent())
        if (auto* b = go->GetComponent<LumoBlock>()) return b;
    return nullptr;
}

void ForwardPieceHook(Component& from, const std::string& hook) {
    // This may be null when no parent has a LumoBlock; the null is passed on, so listeners must
    // expect it.
    LumoBlock* piece = FindPiece(from.gameObject());
    if (g_pieceHookListener) {
        g_pieceHookListener(piece, hook);
        return;
    }
    // Outside a stage (a template shown on its own) nobody waits on the hook.
    if (LumoStageManager::IsValid()) LumoStageManager::Inst().OnPieceHook(piece, hook);
}

std::function<void(GameObject*, const std::string&)> g_effectHookListener;

void ForwardEffectHook(Component& from, const std::string& hook) {
    if (g_effectHookListener) {
        g_effectHookListener(from.gameObject(), hook);
        return;
    }
    if (LumoStageManager::IsValid()) LumoStageManager::Inst().OnEffectHook(from.gameObject(), hook);
}

void MonsterAttack::Awake() {
    if (LumoBlock* b = FindPiece(gameObject()))
        if (Animator* a = b->animator()) a->SetInteger("IdleMotion", Random::Range(1, 2));
}

void SummonsAttacking::SetFlag(const char* name) {
    LumoBlock* b = FindPiece(gameObject());
    // The piece's animator comes first; without one, the animator on the hook's own object is
    // used.
    Animator* a = b && b->animator() ? b->animator() : gameObject()->GetComponent<Animator>();
    if (a) a->SetBool(name, true);
}

void SummonsAttacking::AttackAnimator() {
    // The flag goes up before the hook is forwarded, so a handler already finds it set.
    SetFlag("IsShootBullet");
    ForwardPieceHook(*this, "AttackAnimator");
}

void SummonsAttacking::DeleteSummons() {
    SetFlag("IsLifeEnd");
    ForwardPieceHook(*this, "DeleteSummons");
}

}  // namespace lumo
