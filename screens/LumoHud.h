#pragma once
// The in-stage HUD's score bar and stage navigator. The stage controller
// writes to them through their hooks, so the stage play code does not depend
// on the screens.
#include <vector>

#include "platform/SceneObject.h"

namespace lumo {

class Label;
class Localize;
class Sprite;

// The score, a bar filled by score / the map's maximum, and three markers at
// the star thresholds.
class LumoUIScore : public Component {
public:
    // integer: the score; number: the bar's fill 0..1.
    void Score(const HookArg& arg);
    // integer: the marker (0..2); number: its threshold in percent.
    void SetPos(const HookArg& arg);

    Sprite* m_uiFill = nullptr;
    Label* m_uiScore = nullptr;
    std::vector<GameObject*> m_goSteps;
    float m_fBarWidth = 300;

private:
    // A marker shines once the score has passed its threshold, else it is grey.
    void ShowPassed();
    std::vector<float> m_stepAt;  // each marker's threshold 0..1 (above 1: not set)
};

// One stop per map with the knight's marker on the current one, the moves
// left and the player's footstep count.
class LumoUINavi : public Component {
public:
    void Moves(const HookArg& arg);  // integer: moves left
    void Pos(const HookArg& arg);    // integer: the current map
    void Foot(const HookArg& arg);   // integer: the footstep count

    std::vector<GameObject*> m_goKnight;  // the stops
    GameObject* m_goMarker = nullptr;
    Label* m_uiMove = nullptr;
    Label* m_uiFoot = nullptr;
    Label* m_uiLevel = nullptr;  // "Level N" (a reward stage: "Bonus level")
    // integer: the stage's number; number: 1 on a reward stage.
    void Level(const HookArg& arg);
};

// The goal line under the board: what the current map asks for, in words.
class LumoUIGoal : public Component {
public:
    // text: the goal's text key (empty: the line hides).
    void Goal(const HookArg& arg);

    Localize* m_uiText = nullptr;
};

}  // namespace lumo
