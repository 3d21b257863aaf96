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
#include "stage/combat/BoosterFx.h"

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
    // One tap at a time: once one aims the booster (or gives it back), the
    // taps made while that plays are not kept for the turn after it (the pill
    // and the summon leave the stage waiting for a tap at once); they only
    // close the guide, as at any moment the stage takes no taps.
    while (m_model.state() == s) {
        if (m_scene.taps.empty()) {
            co_await NextFrame();
            continue;
        }
        const Tap t = m_scene.taps.front();
        m_scene.taps.pop_front();
        if (t.choice < 0) m_model.Tap(t.cell.x, t.cell.y);
        co_await Present(m_model.TakeEvents());
    }
    for (const Tap& t : m_scene.taps)
        if (t.choice < 0) Call(links.DeleteGuide);
    m_scene.taps.clear();
    m_scene.IsTakingTaps = false;
    // A cancel from outside the taps (the back key) leaves its events here.
    co_await Present(m_model.TakeEvents());
    _NextState("UseItem");
}

void LumoStageManager::TintForBooster(bool dim) {
    LumoBlockManager* board = m_scene.currentBlock;
    if (!board) return;
    const LumoColor c = dim ? LumoConfig::ITEM_USE_BLOCK_COLOR : LumoConfig::ITEM_USE_BLOCK_COLOR_RESTORE;
    const Color colour{c.r, c.g, c.b, c.a};
    board->SetColor(m_scene.boosterTargets, colour);
    board->SetColorTile(colour);
}

namespace {
// The analytics slot of a booster: hammer 0, summon 1, pill 2, sword 3.
int AnalyticsSlot(E_ITEM item) { return static_cast<int>(item) - 1; }
}  // namespace

Routine LumoStageManager::PresentBooster(const std::vector<LumoStageEvent>* events, size_t* index) {
    const LumoStageEvent& e = (*events)[*index];
    Engine& engine = gameObject()->engine();
    LumoBlockManager* board = m_scene.currentBlock;
    LumoBlock* piece = board ? board->Piece(e.uid) : nullptr;
    const auto item = static_cast<E_ITEM>(e.value);
    auto next = [&]() { return *index + 1 < events->size() ? (*events)[*index + 1].kind : K::Total; };
    switch (e.kind) {
        case K::BoosterChosen:
            m_scene.boosterTargets = m_model.itemTargets();
            TintForBooster(true);
            break;
        case K::BoosterCancelled:
            Call(links.ShowItemCancelPopup);
            m_scene.progress.Apply(e, m_model);  // the booster goes back to the player
            TintForBooster(false);
            m_scene.boosterTargets.clear();
            break;
        case K::BoosterRefused: Call(links.ShowSleepPillDisable); break;
        case K::PieceStruck:
            // The summon's block (the hammer's and sword's go with their swing).
            if (board) {
                board->strike.UseItemSummon = true;
                board->Remove(e.uid);
                board->strike.UseItemSummon = false;
            }
            break;
        case K::BoosterAimed: {
            TintForBooster(false);
            m_scene.boosterTargets.clear();
            Call(links.CountBoosterUse, AnalyticsSlot(item));
            if (!board || !piece) break;
            if (item == E_ITEM::Hammer || item == E_ITEM::Sword) {
                const bool hammer = item == E_ITEM::Hammer;
                GameObject* fx = engine.Instantiate(hammer ? "Prefabs_v2/Fx/Fx-Helper (Hammer)" : "Prefabs_v2/Fx/Fx-Helper (Sword)",
                                                    piece->gameObject()->parent());
                WeakRef<GameObject> effect = fx;
                if (fx) {
                    fx->position(piece->gameObject()->position());
                    fx->localScale(piece->gameObject()->localScale());
                    co_await WaitForEffectHook(effect, hammer ? "DestroyViaHammer" : "DestroyViaSword", "the booster's strike");
                }
                // The struck pieces break with their clearing effects.
                while (next() == K::PieceStruck) {
                    const LumoStageEvent& struck = (*events)[++*index];
                    (hammer ? board->strike.HammerProc : board->strike.SwordProc) = true;
                    board->Remove(struck.uid);
                }
                board->strike.HammerProc = board->strike.SwordProc = false;
                co_await NextFrame();
                if (fx) co_await WaitForEffectHook(effect, "HelperEffectBrake", "the booster's swing");
                if (!board->ShakeCheck) {
                    board->ShakeCheck = true;
                    board->StartRoutine(board->ShakeItemEffect());
                }
            } else if (item == E_ITEM::Sleep) {
                co_await ThrowPill(e);
            }
            break;
        }
        default: break;
    }
}

void LumoStageManager::StartPillFlight(GameObject* fx, LumoBlock* monster, LumoBlock* knight) {
    // The pill takes the monster's size and leaves from the knight.
    GameObject* bullet = fx->FindDeep(HelperSleepPill::kBulletName);
    if (bullet) {
        bullet->localScale(monster->gameObject()->localScale());
        if (knight && bullet->parent()) bullet->parent()->position(knight->gameObject()->position());
    }
    // The flight goes on the effect's animated object.
    Animator* anim = fx->GetComponentInChildren<Animator>(true);
    GameObject* animated = anim ? anim->gameObject() : fx;
    auto* flight = animated->AddComponent<HelperSleepPill>();
    flight->sleepTarget = monster->gameObject();
    flight->SleepPillBullet = bullet;
    flight->SleepAnim = anim;
    flight->scaleRate = m_scene.currentBlock ? m_scene.currentBlock->scaleRate() : 1.0f;
}

Routine LumoStageManager::ThrowPill(LumoStageEvent aimed) {
    Engine& engine = gameObject()->engine();
    LumoBlockManager* board = m_scene.currentBlock;
    LumoBlock* monster = board ? board->Piece(aimed.uid) : nullptr;
    LumoBlock* knight = board ? board->Piece(aimed.uid2) : nullptr;
    GameObject* blocks = board ? board->gameObject()->Find("Block") : nullptr;
    GameObject* fx = monster && blocks ? engine.Instantiate("Prefabs_v2/Fx/Fx-Helper (SleepPill)", blocks) : nullptr;
    if (!fx) co_return;
    fx->localPosition(Vec3{});
    fx->localScale(Vec3{1, 1, 1});
    StartPillFlight(fx, monster, knight);
    co_await WaitForEffectHook(WeakRef<GameObject>(fx), "ReachStop", "the pill's flight");
}

}  // namespace lumo
