#pragma once
// The end hook of the booster, stage-clear and stage-fail effects: their
// animations call it when they end. Which effect is running is kept
// process-wide, as only one of them plays at a time.
#include "platform/SceneObject.h"

namespace lumo {

class EndOfEffect : public Component {
public:
    enum class E_TYPE : int { FxHammer = 0, FellowAttack, Clear, Fail, Summons, SleepPill, BossAttack, Total };

    // The end of the stage-clear or stage-fail effect: a cleared stage stops
    // waiting for it. (The failed stage's way back to the world map comes with
    // the scene flow; the boosters' end comes with the boosters.)
    void Finish_Game(const HookArg& = {});

    static E_TYPE g_eType;
};

}  // namespace lumo
