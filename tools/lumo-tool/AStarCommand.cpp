// lumo-tool astar: the board's pathfinder on a plain W x H board.
#include <iostream>
#include <set>
#include <utility>

#include "core/GValueParse.h"
#include "stage/GAStar.h"
#include "tools/lumo-tool/Commands.h"

namespace lumo::tool {
namespace {

// Holds a cell or a board size. ok tells text that could not be read from a valid 0,0.
struct Cell {
    int x = 0, y = 0;
    bool ok = false;
};

// "X,Y" (also "W,H").
Cell ParseCell(const std::optional<std::string>& text) {
    if (!text) return {};
    const auto comma = text->find(',');
    if (comma == std::string::npos) return {};
    auto a = GValueParse::TryInteger<int>(text->substr(0, comma));
    auto b = GValueParse::TryInteger<int>(text->substr(comma + 1));
    if (!a || !b) return {};
    return Cell{*a, *b, true};
}

}  // namespace

// Checks every argument before the search starts; a bad one ends in Fail with exit code 1. Cells
// count from 0, so a board of 8,8 reaches from 0,0 to 7,7.
int AStarCommand(const ToolArgs& args) {
    const Cell size = ParseCell(args.value("--size"));
    const Cell from = ParseCell(args.value("--from"));
    const Cell to = ParseCell(args.value("--to"));
    if (!size.ok || !from.ok || !to.ok)
        return Fail("usage: lumo-tool astar --size W,H --from X,Y --to X,Y [--closed X,Y ...]");
    const int w = size.x, h = size.y;
    if (w < 1 || h < 1 || w > 100 || h > 100) return Fail("--size must be from 1,1 to 100,100");
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h; };
    if (!inside(from.x, from.y)) return Fail("--from is off the board");
    if (!inside(to.x, to.y)) return Fail("--to is off the board");
    // A set, so a cell closed twice counts once.
    std::set<std::pair<int, int>> closed;
    for (const std::string& text : args.values("--closed")) {
        const Cell c = ParseCell(text);
        if (!c.ok || !inside(c.x, c.y)) return Fail("--closed " + text + ": not a cell of the board");
        closed.insert({c.x, c.y});
    }
    // The pathfinder asks this about cells. It refuses those off the board as well as the closed
    // ones, which keeps a path within the edges.
    GAStar astar([&](int x, int y) { return inside(x, y) && !closed.count({x, y}); });
    astar.SetRows(w, false);
    // Written as {"found": true, "path": [[x, y], ...]}, the spacing included.
    if (!astar.GeneratePath(from.x, from.y, to.x, to.y)) {
        // No path is an answer, not an error: it goes to stdout with exit code 0.
        std::cout << "{\"found\": false}\n";
        return 0;
    }
    std::string path;
    // Reading the path empties it, so the loop works on its own copy and writes the cells from the
    // top down.
    for (auto cells = astar.GetPath(); !cells.empty(); cells.pop()) {
        if (!path.empty()) path += ", ";
        // The casts keep the coordinates whole in the output; to_string would give a
        // floating-point value six decimals.
        path += "[" + std::to_string(static_cast<int>(cells.top().x)) + ", " +
                std::to_string(static_cast<int>(cells.top().y)) + "]";
    }
    std::cout << "{\"found\": true, \"path\": [" << path << "]}\n";
    return 0;
}

}  // namespace lumo::tool
