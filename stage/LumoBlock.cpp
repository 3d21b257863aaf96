/*
 * Runs one board piece from the moment it is enabled until it returns to the pool. OnEnable
 * derives its flags from its type, vTarget gives it a place to go and Update moves it there, while
 * UpdateFill clips the sprite on the way. The landing bounce depends on two flags: vTarget raises
 * m_IsMovement when there is a distance to cover, and m_IsEndMoving has to be set from outside the
 * class before Update calls EndMoving. OnDisable resets target, speed and flags for the next use.
 */
#include "stage/LumoBlock.h"

#include <cmath>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Sprite.h"
#include "platform/Time.h"
#include "stage/LumoBlockManager.h"
#include "stage/LumoConfig.h"

namespace lumo {

namespace {
constexpr float kFarAway = -3.4028235e38f;
}

// Normal pieces start free to move. The listed monster, obstacle and boss types start fixed with
// m_IsDestroy set, and the remaining types start fixed without it.
void LumoBlock::OnEnable() {
    switch (m_eType) {
        case E_TYPE::Normal:
            m_IsFixed = false;
            m_IsDestroy = false;
            break;
        case E_TYPE::Monster:
        case E_TYPE::Obstacle_Break:
        case E_TYPE::Boss:
        case E_TYPE::BossField:
        case E_TYPE::MBoss:
        case E_TYPE::MBossField:
            m_IsFixed = true;
            m_IsDestroy = true;
            break;
        default:
            m_IsFixed = true;
            m_IsDestroy = false;
            break;
    }
    eState(E_STATE::Show);
}

void LumoBlock::OnDisable() {
    // Back in the pool: the next target always counts as new.
    m_vTarget = Vec3{kFarAway, kFarAway, m_vTarget.z};
    m_fAccSpeed = 0;
    m_ptSel = Vec2{};
    m_nUid = 0;
    m_IsFixed = m_IsDestroy = m_IsMovement = m_IsEndMoving = false;
    if (m_uiSpriteSelect) m_uiSpriteSelect->gameObject()->SetActive(false);
    // A joined piece may come back on a lone cell: its own look again.
    if (!m_sprType.empty()) spriteType(E_SPRITE_TYPE::Total);
}

void LumoBlock::eState(E_STATE state) {
    // Recorded before the animator check, so a piece without an animator still reports its state.
    m_eAniState = state;
    if (!m_animator) return;
    Animator& a = *m_animator;
    auto restart = [](SpriteAnimation* s) {
        if (s) s->ResetToBeginning();
    };
    switch (state) {
        case E_STATE::Show: a.SetTrigger("Show Block"); break;
        case E_STATE::Select: a.SetTrigger("Select Block"); break;
        case E_STATE::Cancel:
            if (m_eType != E_TYPE::Monster) {
                // A select trigger that is still pending could otherwise play after the cancel.
                a.ResetTrigger("Select Block");
                a.SetTrigger("Select Block Cancel");
            }
            break;
        case E_STATE::Arrive: a.SetTrigger("Arrived Block"); break;
        case E_STATE::Attack: a.SetTrigger("Attack"); break;
        case E_STATE::SwapAttack: a.SetTrigger("SwapAttack"); break;
        case E_STATE::KnightIdle:
        case E_STATE::WizardIdle:
        case E_STATE::PrincessIdle: a.SetTrigger("GoIdle"); break;
        case E_STATE::KnightWalk:
            // Rewinds the frame animation, so the walk begins at its first frame rather than where
            // the last one stopped.
            restart(m_uiSprAniWalk);
            a.SetTrigger("Knight_Walk");
            break;
        case E_STATE::KnightAttack:
            restart(m_uiSprAniAttack);
            a.SetTrigger("Knight_Attack");
            break;
        case E_STATE::WizardWalk:
            restart(m_uiSprAniWalk);
            a.SetTrigger("Wizard_Walk");
            break;
        case E_STATE::WizardAttack:
            restart(m_uiSprAniAttack);
            a.SetTrigger("Wizard Attack");
            break;
        case E_STATE::BossMove: a.SetTrigger("Move"); break;
        case E_STATE::BossReach: a.SetBool("isReach", true); break;
        case E_STATE::BossIdel1: a.SetInteger("IdleMotion", 0); break;
        case E_STATE::BossIdel2: a.SetInteger("IdleMotion", 2); break;
        case E_STATE::ChangeBlock: a.SetTrigger("ChangeBlock"); break;
        case E_STATE::BossAttack: a.SetTrigger("Attack"); break;
        case E_STATE::KnightDamageL:
        case E_STATE::PrincessDamageL: a.SetTrigger("DamageL"); break;
        case E_STATE::KnightDamageR:
        case E_STATE::PrincessDamageR: a.SetTrigger("DamageR"); break;
        case E_STATE::BossDie: a.SetBool("Die", true); break;
        case E_STATE::PrincessAttack: a.SetTrigger("Attack"); break;
        case E_STATE::BossFlyIdle: a.SetBool("isFlying", true); break;
        case E_STATE::BossDonwToAir: a.SetTrigger("DownToAir"); break;
        case E_STATE::BossDownIdle: a.SetBool("isFlying", false); break;
        case E_STATE::PrincessWalk: a.SetTrigger("Princess_Walk"); break;
        case E_STATE::PrincessDie: a.SetTrigger("Princess_Die"); break;
        case E_STATE::CampFireOn: a.SetTrigger("OnFire"); break;
        case E_STATE::Total: break;
    }
    // Reached for each state, Total included, so a disabled animator wakes up even when no trigger
    // was set.
    a.enabled(true);
}

void LumoBlock::vTarget(Vec3 target) {
    // Giving the same target again changes nothing, not even m_IsEndMoving.
    if (target == m_vTarget) return;
    m_vTarget = target;
    // piece -> the board's "Block" object -> the board
    GameObject* parent = gameObject()->parent();
    GameObject* boardObject = parent ? parent->parent() : nullptr;
    m_RpBlock = boardObject ? boardObject->GetComponent<LumoBlockManager>() : nullptr;
    // The cell must be known before UpdateDepth, which takes the row from m_ptSel, and the board
    // before UpdateFill, which asks it for the clipping. Without a board m_ptSel keeps its earlier
    // value.
    if (m_RpBlock) m_ptSel = m_RpBlock->GetPos2Sel(target);
    if (m_eType != E_TYPE::River && m_eType != E_TYPE::Bridge) UpdateDepth();
    if (isMoving()) m_IsMovement = true;
    m_IsEndMoving = false;
    UpdateFill();
}

void LumoBlock::UpdateDepth() {
    const int row = static_cast<int>(m_ptSel.y);
    // Each row spans four depths: row 3 draws at 12 above BLOCK_INIT_DEPTH, its walk, attack and
    // select sprites at 13, and row 4 starts at 16. The overlays thus stay below the next row.
    const int base = row * 4 + LumoConfig::BLOCK_INIT_DEPTH;
    if (m_uiSprite) m_uiSprite->depth(base);
    for (GameObject* go : m_sprType)
        if (go)
            if (auto* s = go->GetComponent<Sprite>()) s->depth(base);
    for (Sprite* s : {m_uiSpriteWalk, m_uiSpriteAttack, m_uiSpriteSelect})
        if (s) s->depth(base + 1);
}

bool LumoBlock::isMoving() const {
    // The small tolerance lets a piece count as arrived despite rounding in its position.
    return Vec3::Distance(gameObject()->localPosition(), m_vTarget) > 0.00001f;
}

// Types that Update moves although they are fixed. Any other fixed piece stays where it is, even
// after vTarget gave it a new target.
bool LumoBlock::MovesWhileFixed() const {
    switch (m_eType) {
        case E_TYPE::Knight:
        case E_TYPE::Monster:
        case E_TYPE::Wizard:
        case E_TYPE::Boss:
        case E_TYPE::BossField:
        case E_TYPE::MBoss:
        case E_TYPE::MBossField:
        case E_TYPE::Princess2: return true;
        default: return false;
    }
}

// Falls back to a width of 8 while the piece has no board, so the speed lookup still has a width
// to work with.
int LumoBlock::BoardWidth() const { return m_RpBlock ? m_RpBlock->width() : 8; }

void LumoBlock::Update() {
    if (m_IsFixed && !MovesWhileFixed()) return;
    if (isMoving()) {
        const auto w = static_cast<size_t>(LumoConfig::WidthIndex(BoardWidth()));
        const float dt = Time::deltaTime();
        // Taken before this frame's acceleration is added, so the gain counts from the next frame
        // on.
        const float v = LumoConfig::BLOCK_SPEED[w] + m_fAccSpeed;
        // The walkers keep one pace; everything else falls faster and faster.
        if (m_eType != E_TYPE::Knight && m_eType != E_TYPE::Wizard && m_eType != E_TYPE::Princess2)
            m_fAccSpeed += LumoConfig::BLOCK_ACC_SPEED[w] * dt;
        gameObject()->localPosition(Vec3::MoveTowards(gameObject()->localPosition(), m_vTarget, v * dt));
        UpdateFill();
    } else if (m_IsEndMoving) {
        // Runs on a frame that begins with the piece at rest, so not on the frame of its last
        // step. The flag drops whether or not a bounce was played.
        EndMoving();
        m_IsEndMoving = false;
    }
}

void LumoBlock::EndMoving() {
    // m_IsMovement limits the bounce to one per movement: a second call, or a call on a piece that
    // has not moved, does nothing.
    if (m_IsMovement && !isMoving()) {
        eState(E_STATE::Arrive);
        m_fAccSpeed = 0;
        m_IsMovement = false;
    }
}

void LumoBlock::UpdateFill() {
    if (!m_uiSprite) return;
    float fill = 1;
    // An offset of (0, 2) from the target gives y / len = 1 and is clipped; (1, 2) gives about
    // 0.89 and stays full. The len > 0 test avoids a division by zero for a piece on its target.
    const Vec3 d = gameObject()->localPosition() - m_vTarget;
    const float len = d.Length();
    // Straight above its target: entering its column from above.
    if (m_RpBlock && len > 0 && std::abs(d.y / len - 1) < 1e-6f)
        fill = m_RpBlock->GetBlockFillAmount(gameObject()->localPosition());
    m_uiSprite->fillAmount(fill);
    m_uiSprite->fillDirection(fill < 1 ? FillDirection::Vertical : FillDirection::Horizontal);
}

// Shows the notification as a child of the piece, at its origin and at scale 1, so it travels
// along. Kinds without a path show nothing. m_disappear is a weak reference to the latest one.
void LumoBlock::notify(E_NOTIFY notification) {
    const char* path = nullptr;
    switch (notification) {
        case E_NOTIFY::PartRefresh: path = "Prefabs_v2/Notification/Notification (PartRefrsh)"; break;
        case E_NOTIFY::FX_OverBlock: path = "Prefabs_v2/Notification/Fx-OverBlock"; break;
        case E_NOTIFY::TooMany: path = "Prefabs_v2/Notification/Notification (TooMany)"; break;
        default: return;
    }
    // The voice of the part refresh comes with the sound catalogue.
    GameObject* go = gameObject()->engine().Instantiate(path, gameObject());
    if (!go) return;
    go->localPosition(Vec3{});
    go->localScale(Vec3{1, 1, 1});
    m_disappear = go;
}

void LumoBlock::spriteType(E_SPRITE_TYPE type) {
    // Stays false when the type has no object at its index, as with Total when m_sprType holds the
    // six looks. The piece's own sprite is then enabled again, so it does not vanish.
    bool shown = false;
    for (size_t i = 0; i < m_sprType.size(); ++i) {
        if (!m_sprType[i]) continue;
        const bool on = static_cast<int>(i) == static_cast<int>(type);
        m_sprType[i]->SetActive(on);
        shown = shown || on;
    }
    // A joined look replaces the piece's own (single) look.
    if (m_uiSprite) m_uiSprite->enabled(!shown);
}

}  // namespace lumo
