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
