#pragma once
// A piece on a board: colour blocks, the knight and his partners, goals,
// keys, items, monsters, obstacles, rivers, bosses and holes. It carries its
// kind and id, moves towards its target at the board's speed, keeps its
// drawing depth by target row (lower rows draw over upper ones), clips its
// sprite while it enters its column from above, and drives its animator.
#include <array>
#include <string>
#include <vector>

#include "core/GPoolManager.h"
#include "platform/SceneObject.h"

namespace lumo {

class Animator;
class LumoBlockManager;
class Sprite;
class SpriteAnimation;

class LumoBlock : public Component, public GPoolBlock {
public:
    enum class E_TYPE : int {
        Normal = 0, Knight, Princess, Key, Monster, Summon, Obstacle_Break, Empty, River, Bridge,
        DoorKeeper, Castle, Door, Obstacle_NoneBreak, Rescuer, Wizard, Boss, BossField, MBoss, MBossField,
        Princess2, King, CampFire, Merchant, TorchLight, Total
    };
    enum class E_ITEM : int { None = 0, Log, Coin, Total };
    enum class E_SPRITE_TYPE : int { Top = 0, Center, Bottom, HTop, HCenter, HBottom, Total };
    enum class E_NOTIFY : int { None = 0, TooMany, FX_OverBlock, PartRefresh, Total };
    enum class E_STATE : int {
        Show = 0, Select, Cancel, Arrive, Attack, SwapAttack, KnightIdle, KnightWalk, KnightAttack, WizardIdle,
        WizardWalk, WizardAttack, BossMove, BossReach, BossIdel1, BossIdel2, ChangeBlock, BossAttack,
        KnightDamageL, KnightDamageR, BossDie, PrincessAttack, BossFlyIdle, BossDonwToAir, BossDownIdle,
        PrincessWalk, PrincessIdle, PrincessDamageL, PrincessDamageR, PrincessDie, CampFireOn, Total
    };

    // ---- lifecycle
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // ---- state
    E_STATE eState() const { return m_eAniState; }
    void eState(E_STATE state);
    // Where the piece moves to (local to the board's "Block" object).
    void vTarget(Vec3 target);
    Vec3 target() const { return m_vTarget; }
    bool isMoving() const;
    void notify(E_NOTIFY notification);
    void spriteType(E_SPRITE_TYPE type);
    // The landing bounce, when the piece has come to rest after a movement.
    void EndMoving();

    E_TYPE type() const { return m_eType; }
    E_ITEM item() const { return m_eItem; }
    int id() const { return m_nID; }
    Vec2 ptSel() const { return m_ptSel; }
    float accSpeed() const { return m_fAccSpeed; }
    void accSpeed(float v) { m_fAccSpeed = v; }
    bool isFixed() const { return m_IsFixed; }
    bool isDestroy() const { return m_IsDestroy; }
    Animator* animator() const { return m_animator; }
    Sprite* sprite() const { return m_uiSprite; }
    LumoBlockManager* board() const { return m_RpBlock; }
    GameObject* disappear() const { return m_disappear.get(); }

    // GPoolBlock
    int poolBlockID() const override { return m_nID; }
    Sprite* poolBlockSprite() const override { return m_uiSprite; }

    // ---- template settings
    Animator* m_animator = nullptr;
    E_TYPE m_eType = E_TYPE::Normal;
    E_ITEM m_eItem = E_ITEM::None;
    int m_nID = 0;
    Sprite* m_uiSprite = nullptr;
    Sprite* m_uiSpriteWalk = nullptr;
    Sprite* m_uiSpriteAttack = nullptr;
    Sprite* m_uiSpriteSelect = nullptr;
    SpriteAnimation* m_uiSprAniWalk = nullptr;
    SpriteAnimation* m_uiSprAniAttack = nullptr;
    GameObject* m_goAttackPos = nullptr;
    std::vector<GameObject*> m_sprType;
    int m_nOverMatchCount = 0;

    // ---- run-time
    int m_nSleepCount = 0;
    int m_nAttackCount = 0;
    int m_nAttackTotal = 0;
    bool m_IsEndMoving = false;

    // The board whose width sets the speeds (the stage's current board);
    // the piece's own board when none is set.
    static WeakRef<LumoBlockManager> s_speedBoard;

private:
    void UpdateFill();
    void UpdateDepth();
    int BoardWidth() const;
    bool MovesWhileFixed() const;

    LumoBlockManager* m_RpBlock = nullptr;
    WeakRef<GameObject> m_disappear;
    Vec3 m_vTarget{-3.4028235e38f, -3.4028235e38f, 0};
    E_STATE m_eAniState = E_STATE::Total;
    float m_fAccSpeed = 0;
    Vec2 m_ptSel{};
    bool m_IsFixed = false;
    bool m_IsDestroy = false;
    bool m_IsMovement = false;
};

}  // namespace lumo
