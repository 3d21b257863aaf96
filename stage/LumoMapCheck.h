#pragma once
// What a map needs to be playable, beyond parsing: exactly one knight, one
// goal, at least one colour, boss codes with usable point sets, and so on.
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

    // Every map text under "Maps/" of the resources (single, linked and
    // reward texts), one line per problem as "Maps/NAME:LINE: message".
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
