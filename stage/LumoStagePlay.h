#pragma once
// Playing a stage without a person: the built-in player, the summary the
// tools print, and replays (a stage, its seed and footstep count, and the
// taps in order), which play the same game again in the rules alone, headless
// through the scene, or in the window.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stage/LumoStageModel.h"

namespace lumo {

// The built-in player: walks towards the key (or the goal once it is held);
// on a partner stage, once the knight waits at the goal with the key, it
// walks the partner there too (and chooses accordingly when asked who
// walks). nullopt when there is nothing to do.
std::optional<LumoPoint> LumoBotTap(const LumoStageModel& stage);

// What `lumo-tool play` prints, one line of JSON. `state` and `knight` are
// what the caller shows (the scene's routine and piece, or the rules').
struct LumoPlaySummary {
    std::string state;
    bool finished = false;
    LumoPoint knight{-1, -1};
    int turns = 0;
    // The player's boosters (hammer, summon, sleep, sword) and the two the
    // stage offers, when the caller has a profile to read them from.
    bool hasBoosters = false;
    std::array<int, 4> items{};
    std::vector<LumoCSVItem::E_ITEM> offered;
    // Fills the booster fields from the profile and the stage-item table.
    void ReadBoosters(const LumoStageModel& stage);
};
std::string LumoPlayJson(const LumoStageModel& stage, const LumoPlaySummary& summary);
// A cell of the board as the summary's "board" shows it: the map code of what
// stands there (0 empty, 2 the knight, 6 the key, ...), 100 + the colour id
// for a normal block, and for the pieces no map holds 200 a bridge across, 201
// a bridge down, 202 a fellow.
int LumoPlayBoardCode(const LumoPiece& piece);
// Why a tap at `cell` cannot be played on the board; empty when it is on it.
std::string LumoOffBoard(const LumoBoardModel& board, LumoPoint cell);
// The boosters' names in the tools: "hammer", "summon", "sleep", "sword"
// (None: "none"), and back (None for any other name).
const char* LumoBoosterName(LumoCSVItem::E_ITEM item);
LumoCSVItem::E_ITEM LumoBoosterOfName(const std::string& name);

// What a stage writes into the player's profile, from its events: the heart
// taken at the start, the goal of the last map, the won stage. The stage
// scene and the tools keep progress the same way.
struct LumoProgressKeeper {
    int heartsAtStart = 0;  // the hearts before the one taken (0: none taken)
    bool lastPrincess = false;
    bool newScore = false;
    void Apply(const LumoStageEvent& e, const LumoStageModel& stage);
};

struct LumoReplay {
    static constexpr int kVersion = 1;
    int stage = 0;
    bool reward = false;
    std::uint64_t seed = 1;
    int foot = 3;
    std::vector<LumoPoint> taps;
    // Boosters chosen, each just before the tap of its index (the key
    // "uses": [[index, "hammer"], ...], written only when there are any).
    std::vector<std::pair<int, LumoCSVItem::E_ITEM>> uses;

    std::string ToJson() const;
    // The replay in a text; nullopt with *error saying why (not JSON, a
    // field missing or of the wrong kind, another version).
    static std::optional<LumoReplay> FromJson(const std::string& text, std::string* error);
};

}  // namespace lumo
