/*
 * Ends an effect when its animation calls a hook: Finish_Game releases the stage after a clear,
 * Finish_Fx destroys a booster's effect. The static marks say which effect is current, and
 * E_TYPE::Total stands for none.
 */
#include "stage/EndOfEffect.h"

#include "platform/Engine.h"
#include "stage/LumoStageManager.h"

namespace lumo {

EndOfEffect::E_TYPE EndOfEffect::g_eType = EndOfEffect::E_TYPE::Total;
WeakRef<GameObject> EndOfEffect::g_fxHammer;
WeakRef<GameObject> EndOfEffect::g_fxSummons;
WeakRef<GameObject> EndOfEffect::g_fxSleePill;

void EndOfEffect::Finish_Game(const HookArg&) {
    if (g_eType == E_TYPE::Clear && LumoStageManager::IsValid()) LumoStageManager::Inst().isWait(false);
}

namespace {

// Removes the effect an animated object belongs to (its parent; the object
// itself when it has none) and forgets it.
void RemoveEffectOf(WeakRef<GameObject>& animated) {
    if (GameObject* go = animated.get()) go->engine().Destroy(go->parent() ? go->parent() : go);
    animated.reset();
}

}  // namespace

void EndOfEffect::Finish_Fx(const HookArg&) {
    if (GameObject* own = m_effect.get()) {
        // Compares effect roots: the hammer's mark is the root itself, the other two name a child
        // of it. If a pill fades while a hammer effect already runs, the pill's mark is cleared
        // but g_eType stays FxHammer.
        auto forget = [own](WeakRef<GameObject>& mark, E_TYPE type, bool animated) {
            GameObject* go = mark.get();
            if (!go || ((animated && go->parent()) ? go->parent() : go) != own) return;
            mark.reset();
            if (g_eType == type) g_eType = E_TYPE::Total;
        };
        // The marks are compared before the effect is destroyed, while they can still be resolved.
        forget(g_fxHammer, E_TYPE::FxHammer, false);
        forget(g_fxSummons, E_TYPE::Summons, true);
        forget(g_fxSleePill, E_TYPE::SleepPill, true);
        m_effect.reset();
        own->engine().Destroy(own);
        return;
    }
    // With no effect of its own to remove, the hook goes by g_eType.
    switch (g_eType) {
        case E_TYPE::SleepPill: RemoveEffectOf(g_fxSleePill); break;
        case E_TYPE::Summons: RemoveEffectOf(g_fxSummons); break;
        case E_TYPE::FxHammer:
            if (GameObject* go = g_fxHammer.get()) go->engine().Destroy(go);
            g_fxHammer.reset();
            break;
        default: break;
    }
    g_eType = E_TYPE::Total;
}

}  // namespace lumo
