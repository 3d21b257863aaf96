#pragma once
// The hook components of the combat pieces. Their animations call the hooks
// at the moments that count (the strike, the shot, the end of a hit); each
// component only passes the hook on to the stage, which plays what the rules
// decided for that moment. They decide nothing and change no game state; the
// few animator flags the stage reads back are set here as the clips ask.
#include <functional>
#include <string>

#include "platform/SceneObject.h"

namespace lumo {

class Animator;
class LumoBlock;

// The piece a hook component belongs to: the LumoBlock on its object or the
// nearest parent that has one.
LumoBlock* FindPiece(GameObject* go);

// Passes a piece's hook to LumoStageManager::OnPieceHook (when a stage
// exists). A test may listen instead: while `g_pieceHookListener` is set,
// hooks go to it and not to the stage.
void ForwardPieceHook(Component& from, const std::string& hook);
extern std::function<void(LumoBlock*, const std::string&)> g_pieceHookListener;

// Passes an effect's hook (a booster's strike, the pill's arrival) to
// LumoStageManager::OnEffectHook with the object that called it; while
// `g_effectHookListener` is set, hooks go to it instead.
void ForwardEffectHook(Component& from, const std::string& hook);
extern std::function<void(GameObject*, const std::string&)> g_effectHookListener;

// Monsters: the colour-change strike, the swap, the defeat.
class MonsterAttack : public Component {
public:
    // Picks the idle motion (1 or 2); only the look depends on it.
    void Awake() override;
    void ChangeAttack() { ForwardPieceHook(*this, "ChangeAttack"); }
    void ChangeBlock() { ForwardPieceHook(*this, "ChangeBlock"); }
    void SwapAttack() { ForwardPieceHook(*this, "SwapAttack"); }
    void AttackEnd() { ForwardPieceHook(*this, "AttackEnd"); }
    void normalMobDie() { ForwardPieceHook(*this, "normalMobDie"); }
    void Defeated() { ForwardPieceHook(*this, "Defeated"); }
};

// Breakable obstacles: the end of the cracking.
class ObstacleDamage : public Component {
public:
    void DestroyObstacle() { ForwardPieceHook(*this, "DestroyObstacle"); }
};

// The fellow: its shot and its end. The stage reads "IsShootBullet" (and
// clears it) and "IsLifeEnd" on the fellow's animator.
class SummonsAttacking : public Component {
public:
    void AttackAnimator();
    void PlayAttackSound() { ForwardPieceHook(*this, "PlayAttackSound"); }
    void DeleteSummons();

private:
    void SetFlag(const char* name);
};

// The wizard's spell: he turns to the target, the sound, the shot.
class WizardAttacking : public Component {
public:
    void WizardFlip() { ForwardPieceHook(*this, "WizardFlip"); }
    void AttackAudioPlay() { ForwardPieceHook(*this, "AttackAudioPlay"); }
    void AttackAnimator() { ForwardPieceHook(*this, "AttackAnimator"); }
};

// The knight's blow and the end of a hit he takes.
class KnightAttack : public Component {
public:
    void AttackAudioPlay() { ForwardPieceHook(*this, "AttackAudioPlay"); }
    void AttackPoint() { ForwardPieceHook(*this, "AttackPoint"); }
    void GetDamage() { ForwardPieceHook(*this, "GetDamage"); }
};

// The escorted princess: the end of a hit and of her fall.
class PrincessState : public Component {
public:
    void GetDamage() { ForwardPieceHook(*this, "GetDamage"); }
    void PrincessDie() { ForwardPieceHook(*this, "PrincessDie"); }
};

}  // namespace lumo
