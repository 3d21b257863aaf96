/*
 * Runs the looks of a fight from spawn to removal. Components set themselves up in Start or
 * OnEnable, and the projectile fixes its destination and heading once, so a target that moves
 * later is not followed. FixedUpdate then carries it there until m_IsEndMoving stops it. Both end
 * hooks go through DestroyEffect, which removes the parent in preference to the object.
 */
#include "stage/combat/CombatFx.h"

#include <array>
#include <cmath>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "stage/combat/BoosterFx.h"

namespace lumo {

void LumoDamageCount::Start() {
    if (damageCount) damageCount->text(FormatText("[b]-{0}[/b]", nDamage));
}

void LumoFellowAttack::Start() {
    m_vDestination = TARGET ? TARGET->position() : gameObject()->position();
    // The shot points where it flies (its art points right).
    const Vec3 d = m_vDestination - gameObject()->position();
    // atan2 gives radians and the factor turns them into degrees: an offset of (0, 5) gives 90. A
    // zero offset has no direction, so the rotation stays as it was.
    if (d.Length() > 0) gameObject()->localRotation(std::atan2(d.y, d.x) * 57.29578f);
    if (TARGET && fxParticle) {
        const float s = TARGET->localScale().x;
        fxParticle->localScale(Vec3{s, s, s});
    }
}

void LumoFellowAttack::FixedUpdate() {
    if (m_IsEndMoving) return;
    const float step = FELLOW_ATTACK_SPEED * Time::fixedDeltaTime();
    const Vec3 at = gameObject()->position();
    // At 0.02 s a step is 28 units. A distance of exactly 28 is moved in full and reported as
    // arrival one step later.
    if (Vec3::Distance(at, m_vDestination) < step) {
        gameObject()->position(m_vDestination);
        m_IsEndMoving = true;
        if (ANIMATOR) ANIMATOR->SetTrigger("AttackFx_Arrived");
        return;
    }
    gameObject()->position(Vec3::MoveTowards(at, m_vDestination, step));
}

namespace {

Color Hex(unsigned rgb) {
    return Color{((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, 1};
}

void DestroyEffect(GameObject* go) {
    GameObject* effect = go->parent() ? go->parent() : go;
    go->engine().Destroy(effect);
}

}  // namespace

void LumoFxBreakCircle::OnEnable() {
    static const std::array<unsigned, 5> kColours = {0xFF6E40, 0x6740FF, 0x0B871D, 0x8E8800, 0xD22B7F};
    Sprite* s = sprite ? sprite : gameObject()->GetComponent<Sprite>();
    if (!s) return;
    Color c = Hex(kColours[static_cast<size_t>(Random::Range(0, static_cast<int>(kColours.size()) - 1))]);
    // Hex returns alpha 1, so the sprite's own alpha is put back first; otherwise a half-faded
    // ring would turn opaque.
    c.a = s->alpha();
    s->color(c);
}

void LumoDestroyFx::EndOfEffect() { DestroyEffect(gameObject()); }
void LumoBlockBreak::OnDeleteFx() { DestroyEffect(gameObject()); }

void LumoBlockBreak::GetItemCheck() {
    GameObject* effect = gameObject()->parent() ? gameObject()->parent() : gameObject();
    // A repeated hook finds the component and adds no second one.
    if (!effect->GetComponent<GetInItem>()) effect->AddComponent<GetInItem>();
}

void FxCheck::OnEnable() {
    if (auto* a = gameObject()->GetComponent<SpriteAnimation>()) a->ResetToBeginning();
}

void ParticleResizing::Update() {
    const float s = gameObject()->localScale().x;
    for (GameObject* c : gameObject()->children()) c->localScale(Vec3{s, s, s});
}

void LumoSummonsShow::SummonsShowed() {
    if (auto* a = gameObject()->GetComponent<Animator>()) a->SetBool("isSummonShowed", true);
}

}  // namespace lumo
