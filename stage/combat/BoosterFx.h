#pragma once
// The boosters' effects. The hammer's and the sword's swing pass their
// strike to the stage (ItemUse); the sleeping pill flies from the knight to
// the monster on an arc (HelperSleepPill), bursts and leaves the sleep marker
// on it (StunEffect); an item broken out of a block flies to the knight
// (GetInItem). The effects go through EndOfEffect's "Finish_Fx".
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/SceneObject.h"

namespace lumo {

class Animator;

// The point of an arc flight from `start` to `end` at `t` (0..1): round a
// centre one world unit below their midpoint, so the path bows upwards.
Vec3 ArcPoint(Vec3 start, Vec3 end, float t);

// On the hammer's and the sword's effect root: it is the booster effect
// that plays, and the one EndOfEffect's "Finish_Fx" removes.
class LumoHelperHammer : public Component {
public:
    void Awake() override;
};

// The hammer's and the sword's strike and the end of their swing, passed to
// the stage (which breaks the pieces and shakes the board).
class ItemUse : public Component {
public:
    void DestroyViaHammer();
    void DestroyViaSword();
    void HelperEffectBrake();
};

// The pill's flight from the knight to the monster it puts to sleep. The
// stage adds it to the pill effect's animated object with the monster
// (`sleepTarget`) once the effect is placed; the flight starts on its first
// update from where the bullet's parent stands. On arrival it plays the
// "zzz", sets "SleepPillReach" on `SleepAnim` and, a moment later, gives the
// capsule's burst ("Break") the monster's size. Without a monster it
// arrives at once where it is.
class HelperSleepPill : public Component {
public:
    static constexpr const char* kBulletName = "Sprite (SleepPill) Bullet";

    // Seconds of a flight over `distanceUnits` world units on a board drawn
    // at `scale`: the distance in the board's own units when that is at most
    // one unit, else the world distance, cut down to tenths of a second.
    static float FlightTime(float distanceUnits, float scale);

    void Awake() override;
    void Update() override;

    // The monster, while it exists.
    GameObject* target();
    bool arrived() const { return m_arrived; }
    Vec3 destination() const { return m_vDestination; }

    GameObject* sleepTarget = nullptr;
    GameObject* SleepPillBullet = nullptr;  // default: the descendant named kBulletName
    double StartTime = 0;
    Vec3 StartingPoint{};
    float PMDisValue = 0;  // the flight's length in the board's units
    float TimeToMove = 0;
    float fracComplete = 0;
    bool MoveDecision = false;  // flying
    float RotateSpeed = 200;    // degrees a second
    float SizeUpDown = 0.005f;  // scale step a frame
    float scaleRate = 1;        // the board's scale
    Animator* SleepAnim = nullptr;  // default: the animator on its object

private:
    GameObject* mover() const;
    void Begin();
    void Arrive();
    Routine SizeTheBurst();

    WeakRef<GameObject> m_target;
    GameObject* m_targetSetting = nullptr;
    Vec3 m_vDestination{};
    bool m_begun = false;
    bool m_arrived = false;
};

// The pill's burst: "Stun" leaves the sleep marker on the monster (by the
// name the stage and the rules know a sleeping monster by); "ReachStop"
// tells the stage the pill is done.
class StunEffect : public Component {
public:
    static constexpr const char* kMarker = "Prefabs_v2/Fx/Fx-Helper (SleepPill) Stun";
    static constexpr const char* kMarkerName = "Fx-Helper (SleepPill) Stun(Clone)";

    void Stun();
    void ReachStop();
};

// An item (a log, a coin) broken out of its block flies to the knight along
// an arc and goes when it gets there; with no knight to fly to it goes at
// once. Added to the break effect by the effect's "GetItemCheck".
class GetInItem : public Component {
public:
    static constexpr float kMinDuration = 0.3f;

    void Awake() override;
    void Update() override;

    float duration() const { return m_duration; }
    Vec3 start() const { return m_vStart; }

private:
    WeakRef<GameObject> m_knight;
    Vec3 m_vStart{};
    Vec3 m_vDestination{};
    double m_startTime = 0;
    float m_duration = kMinDuration;
};

}  // namespace lumo
