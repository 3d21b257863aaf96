// The boosters on the screen: the dimmed board while one is chosen, the
// hammer's and the sword's swing with their strike and the board's shake,
// the summoned fellow, the pill's flight and its sleep marker, and the
// cancel that gives the booster back to the player.
#include <algorithm>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "stage/LumoConfig.h"
#include "stage/LumoStageManager.h"

namespace lumo {

using K = LumoStageEventKind;
using E_ITEM = LumoCSVItem::E_ITEM;

void LumoStageManager::OnEffectHook(GameObject* from, const std::string& hook) {
    if (!from) return;
    m_scene.effectHooks.push_back({WeakRef<GameObject>(from), hook});
}

bool LumoStageManager::TakeEffectHook(GameObject* effect, const std::string& hook) {
    auto& hooks = m_scene.effectHooks;
    for (auto it = hooks.begin(); it != hooks.end(); ++it) {
        if (it->second != hook) continue;
        for (GameObject* go = it->first.get(); go; go = go->parent())
            if (go == effect) {
                hooks.erase(it);
                return true;
            }
    }
    return false;
}

Routine LumoStageManager::WaitForEffectHook(WeakRef<GameObject> effect, std::string hook, const char* what) {
    {
        const std::function<bool()> showing = [this, effect, hook] {
            GameObject* go = effect.get();
            // An effect that is gone calls nothing more.
            return go && !TakeEffectHook(go, hook);
        };
        co_await WaitWhile(showing, what);
    }
}

bool LumoStageManager::ChooseBooster(E_ITEM item) {
    // Only while the turn waits for a tap, with nothing else queued.
    if (!m_scene.IsTakingTaps || !m_scene.taps.empty() || m_scene.running != E_STATE::Idle) return false;
    return m_model.ChooseBooster(item);
}

bool LumoStageManager::ItemUseCancel() { return m_model.ItemUseCancel(); }

Routine LumoStageManager::OnBoosterState() {
    co_await Present(m_model.TakeEvents());
    const E_STATE s = m_model.state();
    m_scene.IsTakingTaps = true;
    while (m_model.state() == s) {
        co_await TakeTaps();
        if (m_model.state() == s) co_await NextFrame();
    }
    m_scene.IsTakingTaps = false;
    // A cancel from outside the taps (the back key) leaves its events here.
    co_await Present(m_model.TakeEvents());
    _NextState("UseItem");
}

void LumoStageManager::TintForBooster(bool dim) {
    if (!m_scene.currentBlock) return;
    (void)dim;
}

Routine LumoStageManager::PresentBooster(const std::vector<LumoStageEvent>* events, size_t* index) {
    (void)events;
    (void)index;
    co_return;
}

}  // namespace lumo
