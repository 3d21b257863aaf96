#pragma once
// Animators: a controller (data file "Animators/NAME") holds parameters
// (triggers, bools, ints, floats), states that play clips, and transitions on
// parameters or at an exit time. A clip has a length, may loop, calls named
// hooks on the components of the animated object at given times (clip
// events), and has property tracks for the animated object or its
// descendants: position, scale, rotation, color, alpha, fill, sprite, active.
//
//   { "parameters": [ { "name": "Select Block", "type": "trigger" },
//                     { "name": "IdleMotion", "type": "int", "default": 0 } ],
//     "clips": { "Pop": { "length": 0.5, "loop": false,
//                         "events": [ { "time": 0.5, "hook": "Disappear" } ],
//                         "tracks": [ { "path": "Icon", "property": "scale",
//                                       "keys": [ [0, [0, 0, 1]], [0.2, [1.2, 1.2, 1]], [0.5, [1, 1, 1]] ] } ] } },
//     "states": [ { "name": "Idle", "clip": "Idle" }, { "name": "Pop", "clip": "Pop", "speed": 1 } ],
//     "entry": "Idle",
//     "transitions": [ { "from": "Any", "to": "Pop", "conditions": [ { "param": "Select Block" } ] },
//                      { "from": "Pop", "to": "Idle", "exitTime": 1.0 } ] }
//
// A looping clip marked "idle": true (a breathing or bobbing loop) comes to
// rest at the end of a cycle while the engine's idle motions rest
// (Engine::idleMotionsAwake).
//
// Conditions: { "param": P } (trigger set, or bool true), { "param": P, "is": false },
// { "param": P, "equals" | "notEquals" | "greater" | "less": N }.
// Each animation phase: time advances and the events passed fire, then the
// transitions are tested (Any-state ones first); a transition that fires
// enters its state at time 0 (events at 0 fire) and consumes its triggers.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/SceneObject.h"

namespace lumo {

struct AnimClip {
    enum class Property { Position, Scale, Rotation, Color, Alpha, Fill, Sprite, Active };
    struct Key {
        float time = 0;
        std::vector<float> numbers;  // numeric values (1 to 4 of them)
        std::string text;            // sprite name
        bool flag = false;           // active
    };
    struct Track {
        std::string path;  // "" is the animated object
        Property property = Property::Position;
        std::vector<Key> keys;
    };
    struct Event {
        float time = 0;
        std::string hook;
        HookArg arg;
    };
    float length = 1;
    bool loop = false;
    // An idle motion (a looping clip only): it comes to rest at the end of a
    // cycle when the engine's idle motions do, and goes on when they wake.
    bool idle = false;
    std::vector<Event> events;  // sorted by time
    std::vector<Track> tracks;
};

struct AnimatorController {
    enum class ParamType { Trigger, Bool, Int, Float };
    struct Param {
        std::string name;
        ParamType type = ParamType::Trigger;
        float defaultValue = 0;
    };
    struct Condition {
        int param = 0;
        enum class Mode { If, IfNot, Equals, NotEquals, Greater, Less } mode = Mode::If;
        float value = 0;
    };
    struct State {
        std::string name;
        int clip = -1;
        float speed = 1;
    };
    struct Transition {
        int from = -1;  // -1: any state
        int to = 0;
        std::vector<Condition> conditions;
        std::optional<float> exitTime;  // in clip lengths
        bool canTransitionToSelf = true;
    };
    std::vector<Param> params;
    std::vector<AnimClip> clips;
    std::vector<State> states;
    std::vector<Transition> transitions;
    int entry = 0;

    int ParamIndex(const std::string& name) const;
    int StateIndex(const std::string& name) const;
};

class AnimatorLibrary {
public:
    // The controller, or nullptr with the reason (file and field) in `error`.
    const AnimatorController* Get(const std::string& path, std::string& error);
    // Parses a controller text; for tests and validators.
    static std::unique_ptr<AnimatorController> Parse(const nlohmann::json& j, const std::string& file,
                                                     std::string& error);

private:
    std::map<std::string, std::unique_ptr<AnimatorController>> m_cache;
};

class Animator : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    // Enters a state at once (at time 0).
    void Play(const std::string& state);

    // The state being played and the time in it, in clip lengths.
    std::string currentState() const;
    float normalizedTime() const;
    bool hasController() const { return m_controller != nullptr; }
    // Uses a controller given in code instead of the "controller" setting.
    void SetController(const AnimatorController* controller);

    // The engine's animation phase.
    void Advance(float dt);

    std::string m_strController;  // resource path, e.g. "Animators/Block"

private:
    void Enter(int state);
    void FireEvents(float from, float to, bool includeFrom);
    void ApplyTracks();
    bool Holds(const AnimatorController::Condition& c) const;
    int ParamOrWarn(const std::string& name) const;

    const AnimatorController* m_controller = nullptr;
    std::vector<float> m_values;
    int m_state = -1;
    float m_time = 0;  // seconds into the state's clip (not wrapped)
    bool m_enterPending = false;
    bool m_resting = false;  // an idle loop at rest on its first pose
};

}  // namespace lumo
