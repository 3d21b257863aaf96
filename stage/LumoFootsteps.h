#pragma once
// Which footsteps a walk may use after a clear that touched the walker: the
// first steps of the path towards the cleared block nearest to the aim (the
// key, or the goal once the key is held), then, while the player's footstep
// count allows more, cells grown from the road's end (below, left, above,
// right, depth first).
#include <vector>

#include "stage/LumoMapData.h"

namespace lumo {

class LumoBoardModel;

struct LumoFootsteps {
    // The aim: the key (or torch) while it is not held, else the goal.
    static LumoPoint Aim(bool haveKey, bool haveTorch, bool boardHasCampFire, LumoPoint keyPoint, LumoPoint arrivePoint);
    // The chosen cells in walking order. `cleared` is the cells of the
    // cleared blocks in clearing order, `roadCells` the cleared cells that
    // have a footstep; their footsteps are shown (the path runs over them).
    static std::vector<LumoPoint> Choose(const LumoBoardModel& board, LumoPoint walker, LumoPoint aim,
                                         const std::vector<LumoPoint>& cleared, const std::vector<LumoPoint>& roadCells,
                                         int footCount);
};

}  // namespace lumo
