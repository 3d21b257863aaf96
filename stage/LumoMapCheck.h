#pragma once
// What a map needs to be playable, beyond parsing: exactly one knight, one
// goal, at least one colour, boss codes with usable point sets, star
// thresholds that rise and can be passed, and so on.
#include <string>
#include <vector>

#include "stage/LumoMapData.h"

namespace lumo {

class TextResources;

struct LumoMapProblem {
    int line = 0;
    std::string message;
};

class LumoMapCheck {
public:
    // Problems of one parsed map, with the text line each one belongs to.
    static std::vector<LumoMapProblem> CheckPlayable(LumoMapData& map);

    // Problems of a stage's maps in play order (one text or a chain), one
    // list per map: each map's own, then its star thresholds, which must rise
    // and must each be passed by some score the stage can make.
    static std::vector<std::vector<LumoMapProblem>> CheckStage(std::vector<LumoMapData>& maps);

    // The most a stage of these maps can score with the moves its maps give
    // (none bought, no continue); a clear upper bound, not an estimate.
    static long long MostScore(std::vector<LumoMapData>& maps);

    // Every map text under "Maps/" of the resources (single, linked and
    // reward texts), one line per problem as "Maps/NAME:LINE: message".
    // A stage's star thresholds are checked when all its texts load.
    static std::vector<std::string> CheckAll(const TextResources& resources);

    struct S_Name {
        bool IsReward = false;
        int nStageID = 0;
        bool IsLinked = false;
        int nIndex = 0;  // 1-based position in a linked chain
    };
    // Reads a resource name such as "Maps/R12" or "Maps/40-2".
    static bool ParseName(const std::string& resource, S_Name& name);
};

}  // namespace lumo
