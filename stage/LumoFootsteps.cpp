#include "stage/LumoFootsteps.h"

#include <algorithm>

#include "stage/GAStar.h"
#include "stage/LumoBlockManager.h"

namespace lumo {

LumoBlock* LumoFootsteps::Walker(const LumoBlockManager& board) {
    if (LumoBlockManager::WizardMove && board.blockWizard()) return board.blockWizard();
    if (LumoBlockManager::PrincessMove && board.blockPrincess2()) return board.blockPrincess2();
    return board.blockKnight();
}

Vec2 LumoFootsteps::Aim(bool haveKey, bool haveTorch, bool boardHasCampFire) {
    if (!haveKey || (boardHasCampFire && !haveTorch)) return LumoBlockManager::KeyPoint;
    return LumoBlockManager::ArrivePoint;
}

std::vector<Vec2> LumoFootsteps::Choose(const LumoBlockManager& board, GAStar& astar, Vec2 walker, Vec2 aim,
                                        const std::vector<Vec2>& cleared, const std::vector<Vec2>& roadCells,
                                        int footCount) {
    std::vector<Vec2> chosen;
    if (cleared.empty() || footCount <= 0) return chosen;
    // The cleared block nearest to the aim's centre; a later one wins only when strictly nearer.
    const Vec3 target = board.GetSel2Pos(static_cast<int>(aim.x), static_cast<int>(aim.y));
    // (A cleared block rests at its cell's centre.)
    Vec2 e{};
    float best = -1;
    for (const Vec2& c : cleared) {
        const float d = Vec3::Distance(board.GetSel2Pos(static_cast<int>(c.x), static_cast<int>(c.y)), target);
        if (best < 0 || d < best) {
            e = c;
            best = d;
        }
    }
    astar.SetRows(board.width(), false);
    if (astar.GeneratePath(static_cast<int>(walker.x), static_cast<int>(walker.y), static_cast<int>(e.x),
                           static_cast<int>(e.y))) {
        for (auto path = astar.GetPath(); !path.empty() && static_cast<int>(chosen.size()) < footCount; path.pop())
            chosen.push_back(path.top());
    }
    // Grow the road from its end.
    auto isRoad = [&](Vec2 c) { return std::find(roadCells.begin(), roadCells.end(), c) != roadCells.end(); };
    auto isChosen = [&](Vec2 c) { return std::find(chosen.begin(), chosen.end(), c) != chosen.end(); };
    int n = static_cast<int>(chosen.size()) - 1;
    while (n >= 0 && static_cast<int>(chosen.size()) < footCount) {
        const Vec2 c = chosen[static_cast<size_t>(n)];
        bool added = false;
        for (Vec2 d : {Vec2{0, 1}, Vec2{-1, 0}, Vec2{0, -1}, Vec2{1, 0}}) {
            const Vec2 next = c + d;
            if (isRoad(next) && !isChosen(next)) {
                chosen.push_back(next);
                added = true;
                break;
            }
        }
        n = added ? static_cast<int>(chosen.size()) - 1 : n - 1;
    }
    return chosen;
}

}  // namespace lumo
