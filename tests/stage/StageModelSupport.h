#pragma once
// The stage's rules on the model alone, for tests: boards drawn as rows of
// characters, one a cell, a fixture that loads and plays them, and event
// filters.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "stage/LumoStageModel.h"

namespace lumo::test {

using Code = LumoMapData::E_BLOCK_TYPE;
using S = LumoStageState;
using K = LumoStageEventKind;
using T = LumoPieceType;
using Cells = std::vector<LumoPoint>;
using Events = std::vector<LumoStageEvent>;

// A board drawn as square rows, one character a cell:
//   1-9 a block of that colour (on the first board of a stage; a random
//   block on the others)   ? a random block   . an empty cell
//   K knight   P princess   W wizard   k key   R rock   ~ river
//   G door keeper   D door   L log   C coin
//   M monster 1   N monster 4   O breakable obstacle 3   X unbreakable
//   obstacle 1   E the escorted princess   A mid-boss 1 (Z mid-boss 2)
//   a its field   B the boss   b its field   F the flag (a checkpoint)
//   c a campfire   t a torch
// The refill draws colours 1 to 3 unless `colours` says otherwise; every
// column creates unless `lines` holds a CreateBlock line.
struct Board {
    Board(std::vector<std::string> rows, int moves = 20, std::string lines = "", std::string colours = "1 1 1")
        : rows(std::move(rows)), moves(moves), lines(std::move(lines)), colours(std::move(colours)) {}
    std::vector<std::string> rows;
    int moves;
    std::string lines;    // more map lines: "C_LOG 2\nLOG 2\n", ...
    std::string colours;  // the CheckBlock line
};

inline Code CodeOf(char c) {
    if (c == '?' || (c >= '1' && c <= '9')) return Code::Block;  // digits are painted after the load
    switch (c) {
        case '.': return Code::Empty;
        case 'K': return Code::Knight;
        case 'P': return Code::Princess;
        case 'W': return Code::Wizard;
        case 'k': return Code::Key;
        case 'R': return Code::Rock;
        case '~': return Code::River;
        case 'G': return Code::DoorKeeper;
        case 'D': return Code::Door;
        case 'L': return Code::Log;
        case 'C': return Code::Coin;
        case 'M': return Code::Monster1;
        case 'N': return Code::Monster4;
        case 'O': return Code::Obstacle_Break_3;
        case 'X': return Code::Obstacle_NoneBreak_1;
        case 'E': return Code::Princess2;
        case 'B': return Code::Boss;
        case 'b': return Code::BossField;
        case 'A': return Code::MBoss1;
        case 'Z': return Code::MBoss2;
        case 'a': return Code::MBossField;
        case 'F': return Code::CheckPoint;
        case 'c': return Code::CampFire;
        case 't': return Code::TorchLight;
        default: ADD_FAILURE() << "no cell is drawn as '" << c << "'"; return Code::Empty;
    }
}

inline std::string MapText(const Board& b) {
    const size_t n = b.rows.size();
    std::string text = "Size " + std::to_string(n) + "\nCheckBlock " + b.colours + "\n";
    if (b.lines.find("CreateBlock") == std::string::npos) text += "CreateBlock 1 1 1 1 1 1 1 1 1 1\n";
    text += "LMT " + std::to_string(b.moves) + "\nMaxScore 1000\nScore 30 60 90\n" + b.lines;
    for (const std::string& row : b.rows) {
        EXPECT_EQ(row.size(), n) << "rows are square: " << row;
        for (char c : row) text += std::to_string(static_cast<int>(CodeOf(c))) + " ";
        text += "\n";
    }
    return text;
}

inline bool MapOf(const Board& b, LumoMapData& map) {
    LumoMapError error;
    const bool loaded = map.Load(MapText(b), true, &error);
    EXPECT_TRUE(loaded) << error.ToString();
    return loaded;
}

inline std::vector<LumoStageEvent> Of(const Events& events, K kind) {
    std::vector<LumoStageEvent> out;
    std::copy_if(events.begin(), events.end(), std::back_inserter(out), [&](const LumoStageEvent& e) { return e.kind == kind; });
    return out;
}

inline Cells CellsOf(const Events& events, K kind) {
    Cells out;
    for (const LumoStageEvent& e : Of(events, kind)) out.push_back(e.at);
    return out;
}

inline int Count(const Events& events, K kind) { return static_cast<int>(Of(events, kind).size()); }

inline int IndexOf(const Events& events, K kind) {
    auto it = std::find_if(events.begin(), events.end(), [&](const LumoStageEvent& e) { return e.kind == kind; });
    return it == events.end() ? -1 : static_cast<int>(it - events.begin());
}

inline bool Has(const Events& events, K kind, int value) {
    return std::any_of(events.begin(), events.end(), [&](const LumoStageEvent& e) { return e.kind == kind && e.value == value; });
}

inline std::set<std::pair<int, int>> SetOf(const Cells& cells) {
    std::set<std::pair<int, int>> out;
    for (LumoPoint c : cells) out.insert({c.x, c.y});
    return out;
}

class StageModelTest : public ::testing::Test {
protected:
    // Loads a stage of these boards (played in order), paints the colours of
    // the first and, unless told otherwise, runs the first check step.
    bool Load(const std::vector<Board>& boards, LumoStageModel::Setup setup = {}, bool run = true) {
        std::vector<LumoMapData> maps(boards.size());
        for (size_t i = 0; i < boards.size(); ++i)
            if (!MapOf(boards[i], maps[i])) return false;
        if (!model.Load(setup, maps)) return false;
        const std::vector<std::string>& rows = boards.front().rows;
        for (int y = 0; y < static_cast<int>(rows.size()); ++y)
            for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(y)].size()); ++x)
                if (const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)]; c >= '1' && c <= '9')
                    model.Place(x, y, LumoPieces::Colour(c - '0'));
        if (run) model.RunToWait();
        return !run || model.WaitsForPlayer();
    }
    // Taps a cell and plays on until the stage waits: the events since the last call.
    Events Play(int x, int y) {
        model.TakeEvents();
        model.Tap(x, y);
        model.RunToWait();
        return model.TakeEvents();
    }
    const LumoPiece& At(int x, int y) const { return model.board().piece(x, y); }
    // The uids of a column, top to bottom.
    std::vector<int> Column(int x) const {
        std::vector<int> out;
        for (int y = 0; y < model.board().height(); ++y) out.push_back(At(x, y).uid);
        return out;
    }

    LumoStageModel model;
};

}  // namespace lumo::test
