#pragma once
// A piece on a board: colour blocks, the knight and his partners, goals,
// keys, items, monsters, obstacles, rivers, bosses and holes. It carries its
// kind and id, moves towards its target at the board's speed, keeps its
// drawing depth by target row (lower rows draw over upper ones), clips its
// sprite while it enters its column from above, and drives its animator.
#include <array>
#include <string>
#include <vector>

#include "platform/SceneObject.h"
#include "stage/LumoPiece.h"

namespace lumo {

class Animator;
class LumoBlockManager;
class Sprite;
class SpriteAnimation;

class LumoBlock : public Component {
public:
    using E_TYPE = LumoPieceType;
    using E_ITEM = LumoPieceItem;
    using E_STATE = LumoPieceState;
    using E_NOTIFY = LumoPieceNotify;
    enum class E_SPRITE_TYPE : int { Top = 0, Center, Bottom, HTop, HCenter, HBottom, Total };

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

    // The stage's number of this piece (0 for a piece the stage does not know).
    int uid() const { return m_nUid; }
    void uid(int v) { m_nUid = v; }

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
    bool m_IsEndMoving = false;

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
    int m_nUid = 0;
    bool m_IsFixed = false;
    bool m_IsDestroy = false;
    bool m_IsMovement = false;
};

}  // namespace lumo
