// The boss on the screen: its status display (health, mark, stress), the
// area where it looks for the knight, its moves, its recolouring spell, its
// attacks with their bullets and claws, the blows it takes and its fall.
// The rules decided all of it; this plays it, waiting on the hooks the
// boss's clips call, and never longer than the stage's longest wait.
#include <algorithm>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Random.h"
#include "stage/LumoConfig.h"
#include "stage/LumoStageManager.h"
#include "stage/combat/BossHooks.h"
#include "stage/combat/CombatFx.h"

namespace lumo {

using K = LumoStageEventKind;
using PS = LumoPieceState;

namespace {
// Ends in a slash because the display and mark names are appended to it directly.
const char* const kBossHud = "Prefabs_v2/HUD(InGame) Puzzle Navi/Boss/";

// Lets a prefab lack a named anchor: the new object then hangs on the root itself. The result is
// null only when the root is null, so callers still have to test for that case.
GameObject* FindOrSelf(GameObject* root, const char* name) {
    if (!root) return nullptr;
    GameObject* go = root->Find(name);
    return go ? go : root;
}

// Takes null quietly, so the result of Instantiate can be passed straight in without a test at
// each call.
void AttachAtZero(GameObject* go) {
    if (!go) return;
    go->localPosition(Vec3{});
    go->localScale(Vec3{1, 1, 1});
}
}  // namespace

// Answers BossStarted: e.value carries the kind of boss and e.value2 its health. The scene fields
// are filled before anything is built, because the routine returns early when the status prefab
// cannot be read, and the later events still choose their poses and sounds by bossKind and
// bossFlying.
void LumoStageManager::CreateBossStatus(const LumoStageEvent& e) {
    Engine& engine = gameObject()->engine();
    m_scene.bossHp = static_cast<float>(e.value2);
    m_scene.bossFlying = false;
    m_scene.bossKind = static_cast<LumoBossKind>(e.value);
    // A stage shows one boss's status: an earlier display goes.
    for (auto* hud : {&m_goBossStatus, &m_goBossStress})
        if (GameObject* go = hud->get()) engine.Destroy(go);
    // Both handles are emptied here, ahead of the early return below, so neither can go on naming
    // the display just destroyed.
    m_goBossStatus.reset();
    m_goBossStress.reset();
    if (!Call(links.IsGuideShowing)) Call(links.PlayMusic, std::string("BGM(BossLv)"));
    GameObject* panel = goRoot();
    GameObject* navi = panel->Find("Puzzle Navi");
    if (!navi) navi = engine.CreateObject("Puzzle Navi", panel);
    const std::string status = std::string(kBossHud) + "Boss Status";
    GameObject* go = Platform::Resources().Read(status) ? engine.Instantiate(status, navi) : nullptr;
    if (!go) return;
    go->name("Boss Status");
    m_goBossStatus = go;
    const LumoGuideValues values = GuideValues();
    for (LumoGuideView* view : go->GetComponentsInChildren<LumoGuideView>(true)) view->SetValues(values);
    // Whatever is neither of the two mid-bosses gets the third mark.
    const char* mark = m_scene.bossKind == LumoBossKind::MBoss1   ? "Mark (Boss-1)"
                       : m_scene.bossKind == LumoBossKind::MBoss2 ? "Mark (Boss-2)"
                                                                  : "Mark (Boss-3)";
    AttachAtZero(engine.Instantiate(std::string(kBossHud) + mark, FindOrSelf(go, "Location (Mark)")));
}

// Moves the stress bar from the count before to the count now, touching only the points that
// differ. From 1 to 3 it lights points 2 and 3; from 3 to 0 it hides 3, 2 and 1; with equal counts
// neither loop runs.
void LumoStageManager::ShowStress(int stress, int before) {
    Engine& engine = gameObject()->engine();
    auto point = [](int i, bool shown) {
        if (GameObject* p = GetStress::Point(i)) p->SetActive(shown);
    };
    if (stress > before) {
        if (stress == 1) {
            // The first point of a new bar: the stress display starts afresh.
            if (GameObject* old = m_goBossStress.get()) engine.Destroy(old);
            // With no status display FindOrSelf gives null, nothing is instantiated, and the
            // stress handle ends up empty instead of keeping the old bar.
            GameObject* at = FindOrSelf(m_goBossStatus.get(), "Location (StressBar)");
            GameObject* go = at ? engine.Instantiate(std::string(kBossHud) + "Boss Status (Stress)", at) : nullptr;
            if (go) {
                go->name("Boss Status (Stress)");
                AttachAtZero(go);
            }
            m_goBossStress = go;
        }
        // Points are numbered from 1, so the count before is itself the last point already lit.
        for (int i = before + 1; i <= stress; ++i) point(i, true);
    } else {
        for (int i = before; i > stress; --i) point(i, false);
    }
}

// May be called with no bar up, in which case only the handle is reset. Both the end of an attack
// on the knight and the boss's fall come through here.
void LumoStageManager::DestroyStress() {
    if (GameObject* go = m_goBossStress.get()) gameObject()->engine().Destroy(go);
    m_goBossStress.reset();
}

// Takes the event by value, so the routine keeps its own copy across its waits. The blow runs in a
// fixed order: the boss's clip reaches its strike, the effect is made, the knight's clip reports
// the hurt, and then the lost-moves notice appears and the stress bar goes.
Routine LumoStageManager::BossAttackKnight(LumoStageEvent e) {
    Engine& engine = gameObject()->engine();
    LumoBlockManager* board = m_scene.currentBlock;
    LumoBlock* boss = board ? board->Piece(e.uid) : nullptr;
    LumoBlock* knight = board ? board->Piece(e.uid2) : nullptr;
    if (!boss || !knight) co_return;
    const auto kind = static_cast<LumoBossKind>(e.value);
    // Both pieces are passed to Forget before the attack pose begins, since this routine waits on
    // a hook from each of them: AttackToKnight from the boss, then GetDamage from the knight.
    Forget(e.uid);
    Forget(e.uid2);
    boss->eState(PS::BossAttack);
    co_await WaitForHook(e.uid, "AttackToKnight", "the boss's attack");
    GameObject* effect = nullptr;
    if (kind == LumoBossKind::Boss) {
        Call(links.PlayVoiceSet, std::string("gallyAttack"));
        effect = engine.Instantiate("Prefabs_v2/Fx/Boss/Fx Boss-Damage", knight->gameObject());
    } else {
        // Inside this branch every kind but MBoss2 plays the first mid-boss's sound and bullet.
        const bool second = kind == LumoBossKind::MBoss2;
        Call(links.PlaySfx, std::string(second ? "InGame/mBoss2/mBoss2 (attack)" : "InGame/mBoss1/mBoss1 (attack)"));
        GameObject* mouth = boss->gameObject()->Find("Location (Bullet)");
        // A mid-boss's bullet starts at its own anchor, or at the boss when it has none, while the
        // full boss's effect above is placed on the knight directly.
        effect = engine.Instantiate(second ? "Prefabs_v2/Fx/Boss/Fx Boss2-Bullet" : "Prefabs_v2/Fx/Boss/Fx Boss1-Bullet",
                                    mouth ? mouth : boss->gameObject());
    }
    AttachAtZero(effect);
    if (auto* attack = effect ? effect->GetComponentInChildren<LumoBossAttack>(true) : nullptr) {
        attack->Target = knight->gameObject();
        // The side of the blow: -1 is the left, as the fallback below reads the same value.
        attack->DamageLR = e.value2;
        // The first mid-boss's bullet flies at once; the second's after its charge.
        if (kind == LumoBossKind::MBoss1) attack->AttackTime = true;
    } else {
        // No effect to bring the blow: the knight takes it at once.
        knight->eState(e.value2 == -1 ? PS::KnightDamageL : PS::KnightDamageR);
    }
    // This waits on the knight's uid and not the boss's, so the notice and the voice follow the
    // moment he is hurt, whichever way the blow reached him.
    co_await WaitForHook(e.uid2, "GetDamage", "the knight's hurt");
    Call(links.PlayVoiceSet, std::string("knightSurprise"));
    GameObject* anchor = knight->gameObject()->Find("Location (Notification)");
    AttachAtZero(engine.Instantiate("Prefabs_v2/Notification/Notification (Moves)", anchor ? anchor : knight->gameObject()));
    co_await WaitForSeconds(0.1);
    DestroyStress();
}

// Plays the event at *index. Where several events form one movement it also plays the ones behind
// it and leaves *index on the last one used, so the caller goes on after that. The reference e
// points into the caller's vector, which therefore has to stay alive and unchanged until the
// routine ends.
Routine LumoStageManager::PresentBoss(const std::vector<LumoStageEvent>* events, size_t* index) {
    const LumoStageEvent& e = (*events)[*index];
    Engine& engine = gameObject()->engine();
    LumoBlockManager* board = m_scene.currentBlock;
    LumoBlock* boss = board ? board->Piece(e.uid) : nullptr;
    // At the end of the list this gives K::Total, which none of the comparisons below look for, so
    // no case reads past the last event.
    auto next = [&]() { return *index + 1 < events->size() ? (*events)[*index + 1].kind : K::Total; };
    switch (e.kind) {
        case K::BossStarted: CreateBossStatus(e); break;
        case K::BossLooked: {
            // The bar follows the new count even when the boss saw nobody or there is no board;
            // only the flashing area depends on those.
            ShowStress(e.value2, e.value3);
            if (!e.value || !board) break;
            // Where it looked and found him: the area flashes.
            GameObject* tiles = board->gameObject()->Find("Tiles");
            const float scale = board->scaleRate();
            for (LumoPoint c : e.path) {
                GameObject* tile = engine.Instantiate("Prefabs_v2/Tile/Tile_BossAttackArea", tiles ? tiles : board->gameObject());
                if (!tile) continue;
                tile->localPosition(board->GetSel2Pos(c));
                tile->localScale(Vec3{scale, scale, 1});
                if (Animator* a = tile->GetComponent<Animator>()) a->SetTrigger("AttackArear Show");
            }
            co_await WaitForSeconds(0.5);
            break;
        }
        // The full boss takes no rest pose here. A mid-boss's pose is drawn from the platform's
        // Random, apart from the generator the stage model was seeded with.
        case K::BossRested:
            // Only the look depends on which rest it takes.
            if (boss && m_scene.bossKind != LumoBossKind::Boss)
                boss->eState(Random::Range(0, 1) == 1 ? PS::BossIdel2 : PS::BossIdel1);
            break;
        case K::BossTookOff:
            if (boss) {
                Forget(e.uid);
                boss->eState(PS::BossDonwToAir);
                co_await WaitForHook(e.uid, "BossCreateToDust", "the boss's take-off");
                boss->eState(PS::BossFlyIdle);
            }
            // Set outside the piece test, because BossMoved reads it later to choose between the
            // flying and the standing idle.
            m_scene.bossFlying = true;
            break;
        // A move spans several events: the jump, one BossPieceMoved for each piece, and
        // BossMoveEnded. They are used up here together, so that the pieces slide at once and the
        // landing comes after the slide.
        case K::BossMoved: {
            if (boss) {
                Forget(e.uid);
                boss->eState(PS::BossMove);
                co_await WaitForHook(e.uid, "MovePoint", "the boss's jump");
                if (m_scene.bossKind != LumoBossKind::Boss)
                    Call(links.PlaySfx, std::string(m_scene.bossKind == LumoBossKind::MBoss2 ? "InGame/mBoss2/mBoss2 (move)"
                                                                                           : "InGame/mBoss1/mBoss1 (move)"));
            }
            // Its pieces slide to the new place; the blocks there go when it lands.
            std::vector<int> displaced;
            while (next() == K::BossPieceMoved) {
                const LumoStageEvent& m = (*events)[++*index];
                if (board) board->MoveBlock(m.uid, m.at, m.to, false);
                // A uid2 of 0 means the piece moved onto a cell with no block to displace. The
                // others are kept for the landing.
                if (m.uid2) displaced.push_back(m.uid2);
            }
            {
                // Without a board the condition is false at once, so the wait ends and the landing
                // still plays.
                const std::function<bool()> sliding = [board] { return board && board->isMoving(); };
                co_await WaitWhile(sliding, "the boss's slide");
            }
            if (boss) boss->eState(PS::BossReach);
            if (next() == K::BossMoveEnded) ++*index;
            if (boss) co_await WaitForHook(e.uid, "BlockDestroy", "the boss's landing");
            if (board) {
                // The displaced blocks go only after the landing hook. BossMove is raised for each
                // removal and lowered after the loop, so that later removals do not run under the
                // landing's flag.
                for (int uid : displaced) {
                    board->strike.BossMove = true;
                    board->Remove(uid);
                }
                board->strike.BossMove = false;
            }
            if (boss) {
                if (Animator* a = boss->animator()) a->SetBool("isReach", false);
                // Only the full boss is given an idle pose after landing, chosen by whether it is
                // still in the air.
                if (m_scene.bossKind == LumoBossKind::Boss)
                    boss->eState(m_scene.bossFlying ? PS::BossFlyIdle : PS::BossDownIdle);
            }
            break;
        }
        case K::BossRecolour:
            if (boss) {
                Forget(e.uid);
                boss->eState(PS::ChangeBlock);
                co_await WaitForHook(e.uid, "BlockChange", "the boss's spell");
            }
            Call(links.PlaySfx, std::string("InGame/Block Change (monsterAttack)"));
            // The spell's blocks change colour together.
            while (next() == K::Recoloured) {
                // Each Recoloured event is taken off the list even when there is no board to
                // change, otherwise the caller would come upon it again on its own.
                const LumoStageEvent& r = (*events)[++*index];
                if (board) board->Recolour(r);
            }
            if (boss) co_await WaitForHook(e.uid, "PlayContinue", "the end of the boss's spell");
            break;
        case K::BossAttack: co_await BossAttackKnight(e); break;
        // The event carries the damage in e.value and the health left in e.value2. The counter
        // shows the first, and bossHp keeps the second.
        case K::BossDamaged: {
            m_scene.bossHp = static_cast<float>(e.value2);
            if (boss) {
                GameObject* at = boss->gameObject()->Find("Location (Damage)");
                if (GameObject* fx = engine.Instantiate("Prefabs_v2/Fx/Boss/Fx Damage Counter", at ? at : boss->gameObject())) {
                    // The random shift of up to 15 either way keeps the numbers of successive
                    // blows from lying exactly on each other.
                    fx->localPosition(Vec3{static_cast<float>(Random::Range(-15, 15)), static_cast<float>(Random::Range(-15, 15)), 0});
                    fx->localScale(Vec3{1, 1, 1});
                    if (auto* count = fx->GetComponentInChildren<LumoDamageCount>(true)) count->nDamage = e.value;
                }
            }
            // A blow that brings the boss down is followed directly by BossLanded. It is used up
            // here so that the pose changes before the wait for the end of the hurt, not after it.
            if (next() == K::BossLanded) {
                ++*index;
                if (boss) boss->eState(PS::BossDownIdle);
                m_scene.bossFlying = false;
            }
            if (next() == K::BossDefeated) break;  // its fall follows
            if (boss) co_await WaitForHook(e.uid, "PlayContinue", "the end of the boss's hurt");
            break;
        }
        // Reached only when the landing does not directly follow a BossDamaged, which would have
        // consumed it.
        case K::BossLanded:
            if (boss) boss->eState(PS::BossDownIdle);
            m_scene.bossFlying = false;
            break;
        case K::BossDefeated:
            // The stress bar goes before the fall begins, so it does not hang over the dying boss
            // during the wait below.
            DestroyStress();
            m_scene.bossFlying = false;
            if (boss) {
                Forget(e.uid);
                boss->eState(PS::BossDie);
                co_await WaitForHook(e.uid, "BossDie", "the boss's fall");
            }
            break;
        default: break;
    }
}

}  // namespace lumo
