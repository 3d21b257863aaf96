#pragma once
// The end hooks of the booster, stage-clear and stage-fail effects: their
// animations call them when they end. Which effect is running is kept
// process-wide, as only one of them plays at a time.
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace lumo {

class EndOfEffect : public Component {
public:
    enum class E_TYPE : int { FxHammer = 0, FellowAttack, Clear, Fail, Summons, SleepPill, BossAttack, Total };

    // The end of the stage-clear or stage-fail effect: a cleared stage stops
    // waiting for it. (The failed stage's way back to the world map comes with
    // the scene flow.)
    void Finish_Game(const HookArg& = {});
    // The end of a booster's effect: removes the effect that plays (the
    // hammer's or the sword's, the summoning, the pill) and clears its mark;
    // afterwards no booster effect plays. An end that knows its own effect
    // (`m_effect`) removes that one, and clears the mark only while the mark
    // still names it: the next booster's effect may have started as this one
    // faded.
    void Finish_Fx(const HookArg& = {});

    // The booster effect this end belongs to, set by the effect as it starts.
    WeakRef<GameObject> m_effect;

    static E_TYPE g_eType;
    // The hammer's or the sword's effect root.
    static WeakRef<GameObject> g_fxHammer;
    // The animated objects of the summoning and of the pill (their parent is
    // the effect).
    static WeakRef<GameObject> g_fxSummons;
    static WeakRef<GameObject> g_fxSleePill;
};

}  // namespace lumo
