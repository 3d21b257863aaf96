#pragma once
// A recorded game played again in the stage scene, as a person would play
// it: each time the stage waits for the player, after a short pause, the
// next recorded cell is tapped where a finger would touch it (the tap goes
// through the scene's colliders like any other). The person watching cannot
// tap into the game until the replay has made its last tap; Escape asks to
// stop. The object survives scene changes, so it starts before the stage
// scene has loaded.
#include <cstddef>
#include <vector>

#include "platform/SceneObject.h"
#include "stage/LumoStagePlay.h"

namespace lumo {

class BoxCollider2D;
class Engine;

class LumoReplayPlayer : public Component {
public:
    // The seconds the stage waits before each tap, so a person can follow.
    static constexpr float kPause = 0.6f;

    // Opens the stage scene (at the end of this frame) on the replay's stage
    // with its seed and footstep count, and a player for its taps.
    static LumoReplayPlayer* Start(Engine& engine, const LumoReplay& replay);

    void Awake() override;
    void Update() override;

    std::vector<LumoPoint> taps;
    // Boosters chosen just before the tap of their index.
    std::vector<std::pair<int, LumoCSVItem::E_ITEM>> uses;
    float pause = kPause;

    // Every tap is made (or the stage ended before) and the stage waits for
    // the player or is over.
    bool finished() const { return m_IsFinished; }
    // Escape was pressed.
    bool stopAsked() const { return m_IsStopAsked; }
    // The taps made so far (a cell off the board counts, as in the rules).
    std::size_t made() const { return m_nNext; }

private:
    // A still, invisible cover over the whole screen that takes the person's
    // taps while the replay plays; it steps aside for the frame the replay's
    // own tap reaches the scene.
    BoxCollider2D* m_cover = nullptr;
    std::size_t m_nNext = 0;
    std::size_t m_nNextUse = 0;
    float m_fWaited = 0;
    bool m_IsFinished = false;
    bool m_IsStopAsked = false;
};

}  // namespace lumo
