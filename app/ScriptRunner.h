#pragma once
// `lumo --script FILE`: the game driven offscreen by a text file of commands,
// one a line, on fixed frames, so a run can be repeated exactly:
//
//   wait N              run N frames of 1/60 s
//   tap X,Y             a tap at design coordinates (x from the left, y from
//                       the top of the 720 x 1280 design area)
//   tap "PATH"          a tap at the centre of an active object's collider
//                       (its position when it has none)
//   key NAME            Escape, Enter, Space, Backspace; Back is Escape
//   shot FILE.png       the current frame as a picture
//   expect "PATH"       the object is there and active
//   expect-not "PATH"   it is not there or not active
//   expect-quit         the game has asked to end (its quit button); no
//                       command but this one runs after that
//   dump FILE.json      {"scene": ..., "stack": [popups, bottom to top]}
//
// Blank lines and lines starting with '#' are skipped. Taps and keys reach
// the game in the next frame that runs, as a finger's do.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"
#include "platform/Math.h"

namespace lumo {

class HeadlessRunner;
class Renderer;

struct ScriptCommand {
    enum class Kind { Blank, Wait, TapAt, TapPath, Key, Shot, Expect, ExpectNot, ExpectQuit, Dump };
    Kind kind = Kind::Blank;
    int frames = 0;     // Wait
    Vec2 point{};       // TapAt, in design coordinates
    std::string text;   // TapPath, Expect, ExpectNot: the object's path; Shot, Dump: the file
    lumo::Key key = lumo::Key::Escape;
};

// The most frames one `wait` may run (as `--frames`).
constexpr int kMostScriptWaitFrames = 100000;

// One line of a script; a blank line or a comment gives Kind::Blank. Nothing,
// with the reason in *error, when the line is no command.
std::optional<ScriptCommand> ParseScriptLine(std::string_view line, std::string* error = nullptr);

// A design point (x from the left, y from the top of the 720 x 1280 design
// area) in scene coordinates, as a tap of the window lands there.
Vec2 DesignPointToScene(Vec2 design);

struct Script {
    struct Step {
        int line = 0;
        ScriptCommand command;
    };
    std::string name;  // as errors name it
    std::vector<Step> steps;

    // Every line of `text` is read before anything runs; nothing, with
    // "NAME:LINE: what" in *error, at the first line that is no command.
    static std::optional<Script> Parse(std::string_view text, std::string name, std::string* error = nullptr);
};

class ScriptRunner {
public:
    // For tests: the class names `dump` lists instead of the engine's screen
    // stack (bottom to top). Unset: the engine's own stack.
    static std::function<std::vector<std::string>()> stackNames;

    // Steps `runner`'s engine; `shot` draws with `renderer` (at its size).
    ScriptRunner(HeadlessRunner& runner, Renderer& renderer) : m_runner(runner), m_renderer(renderer) {}

    // Asked before each frame; a non-empty answer (why) ends the run there.
    std::function<std::string()> stopReason;

    // Runs the steps in order. False at the first that fails, with
    // "NAME:LINE: what" in `error`.
    bool Run(const Script& script, std::string& error);

private:
    // Empty when the command did what it says, else why not.
    std::string Execute(const ScriptCommand& command);

    HeadlessRunner& m_runner;
    Renderer& m_renderer;
};

}  // namespace lumo
