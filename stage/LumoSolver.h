#pragma once
// A search for a winning sequence of taps on one seeded game, on the rules
// alone: a beam over whole turns (a tap on a group and the choices it asks
// for: who walks, which footstep, a booster's aim), each turn's states ranked
// by how far the stage has come: won, then the key (or torch) held, then the
// shortest way left from the knight (and partner) to the key or goal, then
// the boss's health lost, then the score. States with the same board and
// counters are kept once. The same start and options always give the same
// result: no clock and no unordered iteration decide anything.
#include <cstdint>
#include <vector>

#include "data/LumoCSVItem.h"
#include "stage/LumoStageModel.h"

namespace lumo {

struct LumoSolverOptions {
    // States whose turns are tried, at most; the beam's width is this spread
    // over the stage's moves.
    int budget = 1500;
    // The boosters the search may choose (each at most `boosterUses` times);
    // none unless asked for.
    std::vector<LumoCSVItem::E_ITEM> boosters;
    int boosterUses = 1;
};

struct LumoSolverStep {
    LumoCSVItem::E_ITEM use = LumoCSVItem::E_ITEM::None;  // chosen just before this tap
    LumoPoint cell;
    bool operator==(const LumoSolverStep&) const = default;
};

struct LumoSolverResult {
    bool won = false;
    std::vector<LumoSolverStep> steps;  // the winning steps in order (empty when lost)
    int score = 0;
    int movesLeft = 0;  // the moves left when the goal was reached (before the bonus)
    int stars = 0;
    int expanded = 0;   // states whose turns were tried
    bool operator==(const LumoSolverResult&) const = default;
};

// Searches from a stage that waits for the player (or is loaded: it is run to
// its first wait). The stage itself is not changed.
LumoSolverResult LumoSolve(const LumoStageModel& start, const LumoSolverOptions& options = {});

// The built-in player (`LumoBotTap`) played to the end from a loaded stage,
// at most maxTurns taps; true when it won.
bool LumoBotWins(LumoStageModel stage, int maxTurns = 500);

}  // namespace lumo
