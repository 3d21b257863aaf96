#pragma once
// The scene switch as the result screens see it: back to the world map (to
// its heart shop, when asked), or on to the next stage's start. The game's
// flow between scenes installs the handlers; until it does, the stage scene
// stands in for the world map: the world map plays the same stage again, the
// next stage loads the next stage, and the heart shop opens over the stage.
#include <functional>

namespace lumo {

class LumoChangeScene {
public:
    struct Links {
        std::function<void(bool IsHeartShop)> RunWorldMap;
        std::function<void(int nStageID, bool IsReward, bool IsNext)> RunWorldMapNext;
    };
    static Links links;

    static void RunWorldMap(bool IsHeartShop);
    static void RunWorldMapNext(int nStageID, bool IsReward, bool IsNext);

    // The stage that follows (the next level; a reward stage is followed by
    // itself, as is the last level or one whose map is missing).
    static int NextStage(int nStageID, bool IsReward);
};

}  // namespace lumo
