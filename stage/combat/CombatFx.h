#pragma once
// The small components of the combat effects: the damage counter, the
// fellow's and the wizard's projectiles, the coloured ring of a break, the
// end hooks that remove an effect, and two helpers of the particle looks.
#include "platform/SceneObject.h"

namespace lumo {

class Animator;
class Label;
class Sprite;

// "-1" over a struck piece: shows its damage when it starts.
class LumoDamageCount : public Component {
public:
    void Start() override;

    int nDamage = 1;
    Label* damageCount = nullptr;
};

// A projectile flying to its target's world position (taken when it starts),
// one fixed step at a time; on arrival it sets "AttackFx_Arrived" on its
// animator, whose hit clip then removes the effect. Without a target it
// arrives where it stands.
class LumoFellowAttack : public Component {
public:
    // Design pixels a second: a shot across an 8-column board (592 px)
    // takes about 0.4 s, a shot at a neighbour a tenth of that.
    static constexpr float FELLOW_ATTACK_SPEED = 1400.0f;

    void Start() override;
    void FixedUpdate() override;
    bool isEndMoving() const { return m_IsEndMoving; }
    Vec3 destination() const { return m_vDestination; }

    GameObject* TARGET = nullptr;
    Animator* ANIMATOR = nullptr;
    GameObject* fxParticle = nullptr;

private:
    Vec3 m_vDestination{};
    bool m_IsEndMoving = false;
};

// The ring of a break, in one of five colours drawn from lumo::Random.
class LumoFxBreakCircle : public Component {
public:
    void OnEnable() override;
    Sprite* sprite = nullptr;  // default: the sprite on its object
};

// End hooks of effects whose animated object is a child of the effect:
// they remove the effect (the parent; the object itself when it has none).
class LumoDestroyFx : public Component {
public:
    void EndOfEffect();
};
class LumoBlockBreak : public Component {
public:
    void OnDeleteFx();
    // The item of a broken log or coin block sets off to the knight: the
    // effect (the parent) flies to him with a GetInItem and goes there.
    void GetItemCheck();
};

// Restarts its sprite animation whenever it is shown again.
class FxCheck : public Component {
public:
    void OnEnable() override;
};

// Keeps its children at its own horizontal scale, uniformly.
class ParticleResizing : public Component {
public:
    void Update() override;
};

// The summoning effect: its clip's "SummonsShowed" marks the moment the
// fellow should appear with the animator bool "isSummonShowed", which the
// stage reads.
class LumoSummonsShow : public Component {
public:
    void SummonsShowed();
};

}  // namespace lumo
