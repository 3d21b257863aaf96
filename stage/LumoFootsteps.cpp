/*
 * Picks the cells the walker's next steps may use. Aim decides between the key's cell and the
 * goal; Choose then finds the cleared cell nearest to that aim, keeps the start of the path to it
 * and fills what is left of the count from the road cells. Both work from their arguments alone
 * and keep nothing between calls.
 */
#include "stage/LumoFootsteps.h"

#include <algorithm>

#include "stage/GAStar.h"
#include "stage/LumoBoardModel.h"

namespace lumo {

LumoPoint LumoFootsteps::Aim(bool haveKey, bool haveTorch, bool boardHasCampFire, LumoPoint keyPoint, LumoPoint arrivePoint) {
    if (!haveKey || (boardHasCampFire && !haveTorch)) return keyPoint;
    return arrivePoint;
}

std::vector<LumoPoint> LumoFootsteps::Choose(const LumoBoardModel& board, LumoPoint walker, LumoPoint aim,
                                             const std::vector<LumoPoint>& cleared, const std::vector<LumoPoint>& roadCells,
                                             int footCount) {
    std::vector<LumoPoint> chosen;
    if (cleared.empty() || footCount <= 0) return chosen;
    // The cleared block nearest to the aim's centre; a later one wins only
    // when strictly nearer (cells are squares, so cell distances order as
    // the positions' distances do).
    LumoPoint e{};
    int best = -1;
    for (LumoPoint c : cleared) {
        const int d = (c.x - aim.x) * (c.x - aim.x) + (c.y - aim.y) * (c.y - aim.y);
        if (best < 0 || d < best) {
            e = c;
            best = d;
        }
    }
    GAStar astar([&board](int x, int y) { return board.IsFootstepShown(x, y); });
    astar.SetRows(board.width(), false);
    // Without a path chosen stays empty, so n starts at -1 and nothing is grown either.
    if (astar.GeneratePath(walker.x, walker.y, e.x, e.y)) {
        for (auto path = astar.GetPath(); !path.empty() && static_cast<int>(chosen.size()) < footCount; path.pop())
            chosen.push_back({static_cast<int>(path.top().x), static_cast<int>(path.top().y)});
    }
    // Grow the road from its end.
    auto isRoad = [&](LumoPoint c) { return std::find(roadCells.begin(), roadCells.end(), c) != roadCells.end(); };
    auto isChosen = [&](LumoPoint c) { return std::find(chosen.begin(), chosen.end(), c) != chosen.end(); };
    int n = static_cast<int>(chosen.size()) - 1;
    // An added cell becomes the new end to grow from; at a dead end n steps back to an earlier
    // cell. Cells already chosen are refused, so the loop ends when the count is met or n falls
    // below 0. With a count of 3 and a path of one cell, at most two are added.
    while (n >= 0 && static_cast<int>(chosen.size()) < footCount) {
        const LumoPoint c = chosen[static_cast<size_t>(n)];
        bool added = false;
        for (LumoPoint d : {LumoPoint{0, 1}, LumoPoint{-1, 0}, LumoPoint{0, -1}, LumoPoint{1, 0}}) {
            const LumoPoint next{c.x + d.x, c.y + d.y};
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
