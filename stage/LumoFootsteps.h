#pragma once
// Which footsteps a walk may use after a clear that touched the walker: the
// first steps of the path towards the cleared block nearest to the aim (the
// key, or the goal once the key is held), then, while the player's footstep
// count allows more, cells grown from the road's end (below, left, above,
// right, depth first).
#include <vector>

#include "platform/Math.h"

namespace lumo {

class GAStar;
class LumoBlock;
class LumoBlockManager;

struct LumoFootsteps {
    // The walker: the wizard or the escorted princess when their move flag is
    // set, else the knight.
    static LumoBlock* Walker(const LumoBlockManager& board);
    // The aim: the key (or torch) while it is not held, else the goal.
    static Vec2 Aim(bool haveKey, bool haveTorch, bool boardHasCampFire);
    // The chosen cells in walking order. `cleared` is the cells of the
    // cleared blocks in clearing order, `roadCells` the cleared cells that
    // have a footstep; their footsteps must be passable for `astar`.
    static std::vector<Vec2> Choose(const LumoBlockManager& board, GAStar& astar, Vec2 walker, Vec2 aim,
                                    const std::vector<Vec2>& cleared, const std::vector<Vec2>& roadCells,
                                    int footCount);
};

}  // namespace lumo
