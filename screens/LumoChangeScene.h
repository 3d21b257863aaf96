#pragma once
// The scene switch: every switch between the title, the world map and a
// stage goes through a loading scene, which prepares what the next scene
// needs (the tables, the profile, the stage's maps and pools) and then
// switches to it. Each call records what the loading scene is to do and
// loads it.
//
// While the game's resources have no loading scene (a test's overlay, a
// tool), a call switches straight to its target; without a world map the
// stage scene stands in for it (the world map plays the same stage again,
// and its heart shop opens over the stage).
#include <string>

namespace lumo {

class LumoChangeScene {
public:
    // The world map opens the heart shop on arrival (and clears it).
    static inline bool heartShop = false;
    // The title plays its quit animation on arrival (and clears it).
    static inline bool exit = false;
    // The world map opens the next level's start popup after its walk.
    static inline bool autoPopup = false;

    static void RunIntro(bool IsExit);
    static void RunWorldMapIntro();
    static void RunWorldMap(bool IsHeartShop);
    // After a won stage: when it was the current level, the next level is
    // the one after it (2 after the first), saved.
    static void RunWorldMapNext(int nStageID, bool IsReward, bool IsAutoPopup);
    static void RunStage(int nStageID, bool IsReward);

    // The loading scene for a stage: the boss's for the boss level until the
    // boss is beaten.
    static std::string LoadingSceneFor(int nStageID, bool BossBeaten);
    static bool SceneExists(const std::string& name);

private:
    static void Load(const std::string& loading);
};

}  // namespace lumo
