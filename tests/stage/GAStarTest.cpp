/*
 * Checks the exact walks GAStar returns on small boards, not just that they reach the end, so a
 * change in how it breaks ties shows up. Walk runs one search over a Board and turns the returned
 * stack into a list of cells, which the table of cases compares with the expected one. A separate
 * test runs two searches on one object, since nothing of the first may remain in the second.
 */
#include "stage/GAStar.h"

#include <gtest/gtest.h>

#include <optional>

#include <string>
#include <utility>
#include <vector>

namespace lumo {
namespace {

using Cells = std::vector<std::pair<int, int>>;

// A W x H board on which every cell is passable except the closed ones,
// written "x,y x,y ...".
struct Board {
    int w, h;
    const char* closed;
    bool Open(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return false;
        const std::string cell = std::to_string(x) + "," + std::to_string(y);
        // The spaces around the list and the cell make whole entries match: without them 1,0 would
        // also be found in 11,0.
        const std::string list = std::string(" ") + closed + " ";
        return list.find(" " + cell + " ") == std::string::npos;
    }
};

std::optional<Cells> Walk(const Board& board, std::pair<int, int> from, std::pair<int, int> to) {
    GAStar astar([&](int x, int y) { return board.Open(x, y); });
    astar.SetRows(board.w, false);
    if (!astar.GeneratePath(from.first, from.second, to.first, to.second)) return std::nullopt;
    Cells out;
    // The first step lies on top of the stack, so popping lists the walk from the start's
    // neighbour to the end. The start itself is not in it.
    for (auto path = astar.GetPath(); !path.empty(); path.pop())
        out.emplace_back(static_cast<int>(path.top().x), static_cast<int>(path.top().y));
    return out;
}

struct PathCase {
    const char* name;
    Board board;
    std::pair<int, int> from, to;
    // No value means that there is no path; an empty list means a path without steps, as when
    // start and end are the same cell.
    std::optional<Cells> expected;
};

class GAStarPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(GAStarPathTest, FindsTheWalkItsTieBreaksChoose) {
    const PathCase& c = GetParam();
    EXPECT_EQ(Walk(c.board, c.from, c.to), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    GAStar, GAStarPathTest,
    ::testing::Values(
        PathCase{"StraightAlongARow", {3, 1, ""}, {0, 0}, {2, 0}, Cells{{1, 0}, {2, 0}}},
        // Every cell but the start passable: the newest-first open list goes
        // right first, then down the far column.
        PathCase{"ThreeByThreeCorner", {3, 3, "0,0"}, {0, 0}, {2, 2}, Cells{{1, 0}, {2, 0}, {2, 1}, {2, 2}}},
        PathCase{"FourByFourCorner", {4, 4, "0,0"}, {0, 0}, {3, 3},
                 Cells{{1, 0}, {2, 0}, {2, 1}, {2, 2}, {3, 2}, {3, 3}}},
        // The end cell need not be passable; reaching it costs 1.
        PathCase{"ClosedEndIsStillReached", {3, 1, "2,0"}, {0, 0}, {2, 0}, Cells{{1, 0}, {2, 0}}},
        PathCase{"AroundAWall", {3, 3, "1,0 1,1"}, {0, 0}, {2, 0},
                 Cells{{0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}}},
        PathCase{"NoPassableNeighbour", {3, 3, "1,0 0,1"}, {0, 0}, {2, 2}, std::nullopt},
        PathCase{"WalledOffEnd", {4, 1, "1,0"}, {0, 0}, {3, 0}, std::nullopt},
        PathCase{"StartIsEnd", {2, 2, ""}, {1, 1}, {1, 1}, Cells{}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GAStar, ASearchForgetsThePreviousOne) {
    Board board{3, 3, ""};
    GAStar astar([&](int x, int y) { return board.Open(x, y); });
    astar.SetRows(3, false);
    ASSERT_TRUE(astar.GeneratePath(0, 0, 2, 0));
    EXPECT_EQ(astar.GetPath().size(), 2u);
    // The search object reads this board by reference, so the new walls hold for its next search.
    board.closed = "1,0 0,1";
    EXPECT_FALSE(astar.GeneratePath(0, 0, 2, 2));
    EXPECT_TRUE(astar.GetPath().empty()) << "a failed search leaves no path";
    EXPECT_TRUE(astar.stackNode().empty());
}

}  // namespace
}  // namespace lumo
