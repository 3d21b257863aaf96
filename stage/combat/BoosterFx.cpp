/*
 * Runs the booster effects on the stage: it publishes the playing effect to EndOfEffect's statics,
 * moves the pill and the won items, and forwards the clips' hooks. The pill and the items share
 * one flight model, with FlightTime giving the seconds and ArcPoint the place for the fraction
 * elapsed. HelperSleepPill needs its target set before its first update, which measures the
 * flight; Arrive then ends it and starts the delayed sizing of the burst. StunEffect takes the
 * monster from the HelperSleepPill on its own object, so the two must sit together. Targets are
 * held weakly, since pieces can vanish in mid-flight.
 */
#include "stage/combat/BoosterFx.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "stage/EndOfEffect.h"
#include "stage/LumoBlock.h"
#include "stage/LumoBlockManager.h"
#include "stage/LumoConfig.h"
#include "stage/LumoStageManager.h"
#include "stage/combat/CombatHooks.h"

namespace lumo {

namespace {

constexpr float kUnit = LumoConfig::WORLD_UNIT_PIXELS;

// Leaves z out, so a difference in depth doesn't lengthen a flight.
float PlanarDistance(Vec3 a, Vec3 b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Turns `a` towards `b` by the fraction `t` of the angle between them, its
// length going from |a| to |b| (a spherical interpolation in the plane).
Vec3 Slerp(Vec3 a, Vec3 b, float t) {
    const float la = std::hypot(a.x, a.y), lb = std::hypot(b.x, b.y);
    // A zero vector has no direction to turn from. ArcPoint gets here when the end lies exactly
    // two units straight above the start, as the centre then falls on the start; the path becomes
    // a straight line.
    if (la <= 0 || lb <= 0) return Vec3::Lerp(a, b, t);
    const float from = std::atan2(a.y, a.x);
    float turn = std::atan2(b.y, b.x) - from;
    // The short way round.
    if (turn > 3.14159265f) turn -= 6.2831853f;
    // From 170 to -170 degrees the raw difference is -340, which becomes a turn of +20.
    if (turn < -3.14159265f) turn += 6.2831853f;
    const float angle = from + turn * t, length = la + (lb - la) * t;
    return Vec3{std::cos(angle) * length, std::sin(angle) * length, a.z + (b.z - a.z) * t};
}

void Sfx(const char* cue) { Call(LumoStageManager::links.PlaySfx, std::string(cue)); }

// Depth first, without testing `go` itself; the search goes on below a match, so nested matches
// are collected too.
void CollectNamed(GameObject* go, const std::string& name, std::vector<GameObject*>& out) {
    for (GameObject* c : go->children()) {
        if (c->name() == name) out.push_back(c);
        CollectNamed(c, name, out);
    }
}

}  // namespace

Vec3 ArcPoint(Vec3 start, Vec3 end, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // For a level flight of 2 units the centre is 1 below the middle and both radii are about
    // 1.41, so halfway the path is about 0.41 units above the line.
    const Vec3 centre = Vec3::Lerp(start, end, 0.5f) - Vec3{0, kUnit, 0};
    return centre + Slerp(start - centre, end - centre, t);
}

// ---- the hammer and the sword -------------------------------------------------------

void LumoHelperHammer::Awake() {
    EndOfEffect::g_eType = EndOfEffect::E_TYPE::FxHammer;
    EndOfEffect::g_fxHammer = gameObject();
    if (auto* end = gameObject()->GetComponentInChildren<EndOfEffect>(true)) end->m_effect = gameObject();
}

void ItemUse::DestroyViaHammer() { ForwardEffectHook(*this, "DestroyViaHammer"); }
void ItemUse::DestroyViaSword() { ForwardEffectHook(*this, "DestroyViaSword"); }
void ItemUse::HelperEffectBrake() { ForwardEffectHook(*this, "HelperEffectBrake"); }

// ---- the sleeping pill --------------------------------------------------------------

float HelperSleepPill::FlightTime(float distanceUnits, float scale) {
    // Written as a negated test so that NaN is caught as well as zero and negative distances.
    if (!(distanceUnits > 0)) return 0;
    if (!(scale > 0)) scale = 1;
    const float d = distanceUnits / scale;
    // At scale 0.8, 2 units are 2.5 board units, over one, so the world distance counts: 2.0
    // seconds. Half a unit is 0.625 board units and takes 0.6 seconds. Anything under a tenth
    // gives 0, which callers must handle before dividing.
    const float D = d > 1 ? d * scale : d;
    // A length that should be a whole tenth may come out a hair short.
    return std::floor(D * 10 + 1e-3f) / 10;
}

void HelperSleepPill::Awake() {
    // The pill effect is the booster effect that plays now; its end removes it.
    EndOfEffect::g_eType = EndOfEffect::E_TYPE::SleepPill;
    EndOfEffect::g_fxSleePill = gameObject();
    if (auto* end = gameObject()->GetComponent<EndOfEffect>())
        end->m_effect = gameObject()->parent() ? gameObject()->parent() : gameObject();
}

GameObject* HelperSleepPill::target() {
    // The setting is a plain pointer the stage fills in; the monster may go
    // while the pill flies, so it is followed through a weak reference.
    if (sleepTarget != m_targetSetting) {
        // Only a changed setting is read again. Once the monster is gone `sleepTarget` still holds
        // its old address, and making a new weak reference from that would touch a dead object.
        m_targetSetting = sleepTarget;
        m_target = sleepTarget;
    }
    return m_target.get();
}

// The arc moves the bullet's parent where there is one, while Update spins and scales the bullet
// itself, so the motions stay on separate objects.
GameObject* HelperSleepPill::mover() const {
    if (SleepPillBullet && SleepPillBullet->parent()) return SleepPillBullet->parent();
    return SleepPillBullet ? SleepPillBullet : gameObject();
}

void HelperSleepPill::Begin() {
    m_begun = true;
    if (!SleepPillBullet) SleepPillBullet = gameObject()->FindDeep(kBulletName);
    if (!SleepAnim) SleepAnim = gameObject()->GetComponent<Animator>();
    StartTime = Time::time();
    StartingPoint = mover()->position();
    GameObject* monster = target();
    if (!monster) {
        m_vDestination = StartingPoint;
        Arrive();
        return;
    }
    m_vDestination = monster->position();
    // Keeps the pill at its own depth for the whole flight.
    m_vDestination.z = StartingPoint.z;
    const float scale = scaleRate > 0 ? scaleRate : 1.0f;
    const float units = PlanarDistance(StartingPoint, m_vDestination) / kUnit;
    PMDisValue = units / scale;
    TimeToMove = FlightTime(units, scale);
    MoveDecision = true;
    // A zero time must end the flight here: Arrive clears MoveDecision, so Update never divides by
    // it.
    if (TimeToMove <= 0) Arrive();
}

void HelperSleepPill::Update() {
    if (!m_begun) Begin();
    if (m_arrived || !MoveDecision) return;
    fracComplete = static_cast<float>((Time::time() - StartTime) / TimeToMove);
    mover()->position(ArcPoint(StartingPoint, m_vDestination, fracComplete));
    if (SleepPillBullet) {
        SleepPillBullet->localRotation(SleepPillBullet->localRotation() + RotateSpeed * Time::deltaTime());
        // The pill swells to full size on the way up and shrinks to the
        // monster's on the way down.
        Vec3 s = SleepPillBullet->localScale();
        GameObject* monster = target();
        // With the monster gone the bullet's own scale is the goal, so it stops shrinking.
        const float landing = monster ? monster->localScale().x : s.x;
        if (fracComplete < 0.5f) {
            if (s.x < 1) s = Vec3{s.x + SizeUpDown, s.y + SizeUpDown, s.z};
        } else if (s.x > landing) {
            s = Vec3{s.x - SizeUpDown, s.y - SizeUpDown, s.z};
        }
        SleepPillBullet->localScale(s);
    }
    if (fracComplete >= 1) Arrive();
}

// Reached from Begin or Update, and once only, because m_arrived makes later updates return early.
void HelperSleepPill::Arrive() {
    m_arrived = true;
    MoveDecision = false;
    fracComplete = 1;
    mover()->position(m_vDestination);
    Sfx("InGame/Booster/Booster (Sleep pill) zzz");
    if (SleepAnim) SleepAnim->SetTrigger("SleepPillReach");
    StartRoutine(SizeTheBurst());
}

Routine HelperSleepPill::SizeTheBurst() {
    co_await WaitForSeconds(LumoConfig::DELAY_STOP_ITEM_SLEEP);
    // Looked up after the wait, as the monster may have gone in the meantime.
    GameObject* monster = target();
    if (!monster) co_return;
    GameObject* effect = gameObject()->parent() ? gameObject()->parent() : gameObject();
    std::vector<GameObject*> parts;
    CollectNamed(effect, "Break", parts);
    for (GameObject* part : parts) part->localScale(monster->localScale());
}

void StunEffect::Stun() {
    auto* pill = gameObject()->GetComponent<HelperSleepPill>();
    GameObject* monster = pill ? pill->target() : nullptr;
    if (!monster) return;
    GameObject* marker = gameObject()->engine().Instantiate(kMarker, monster);
    if (!marker) return;
    marker->name(kMarkerName);
    marker->localPosition(Vec3{0, 50, 0});
    marker->localScale(monster->localScale());
}

void StunEffect::ReachStop() { ForwardEffectHook(*this, "ReachStop"); }

// ---- an item flying to the knight ------------------------------------------------------

void GetInItem::Awake() {
    m_startTime = Time::time();
    m_vStart = gameObject()->position();
    LumoBlockManager* board = LumoStageManager::IsValid() ? LumoStageManager::Inst().blockManager() : nullptr;
    LumoBlock* knight = board ? board->blockKnight() : nullptr;
    if (!knight) {
        // Nobody to bring it to.
        gameObject()->engine().Destroy(gameObject());
        return;
    }
    m_knight = knight->gameObject();
    m_vDestination = knight->gameObject()->position();
    const float units = PlanarDistance(m_vStart, m_vDestination) / kUnit;
    // The minimum also keeps the divisor in Update above zero: a flight of 0.25 units at scale 1
    // works out at 0.2 seconds and is raised to 0.3.
    m_duration = std::max(kMinDuration, HelperSleepPill::FlightTime(units, board->scaleRate()));
}

void GetInItem::Update() {
    // Awake may already have asked for destruction without a knight, and an update can still come
    // before the object goes.
    if (gameObject()->isDestroying()) return;
    // Unlike the pill, the item follows a knight who moves, though its duration stays as first
    // measured. If he vanishes, it flies on to his last known place.
    if (GameObject* knight = m_knight.get()) m_vDestination = knight->position();
    const float t = static_cast<float>((Time::time() - m_startTime) / m_duration);
    if (t >= 1) {
        gameObject()->position(m_vDestination);
        gameObject()->engine().Destroy(gameObject());
        return;
    }
    gameObject()->position(ArcPoint(m_vStart, m_vDestination, t));
}

}  // namespace lumo
