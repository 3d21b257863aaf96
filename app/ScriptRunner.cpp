/*
 * Turns the text of a script into checked commands and plays them against a headless engine.
 * Parsing comes first and covers the whole text, so a bad line near the end stops a run before its
 * first frame. Each command is then executed in order on the one engine the runner was given; taps
 * and keys are only injected there, and frames advance only in `wait`. Failure travels as text:
 * parsing fills an optional error string, execution returns a reason that is empty on success, and
 * both end up prefixed with the script's name and line number.
 */
#include "app/ScriptRunner.h"

#include <nlohmann/json.hpp>

#include "core/GValueParse.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/Renderer.h"
#include "platform/Screen.h"
#include "platform/UiStack.h"
#include "platform/Window.h"

namespace lumo {

// Static, so once set it serves each runner in the process until it is cleared.
std::function<std::vector<std::string>()> ScriptRunner::stackNames;

namespace {

// Dropping '\r' lets scripts with CRLF line ends parse, since the text is split at '\n' alone. The
// result is a view into `s` and lives no longer than its characters.
std::string_view Trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Lets a parse branch record its reason and return nothing in one statement; a null `error` just
// discards the reason.
std::optional<ScriptCommand> Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

// `, not "WHAT"` after a complaint, when something was written.
std::string Not(std::string_view given) {
    return given.empty() ? std::string() : ", not \"" + std::string(given) + "\"";
}

// "PATH" with its quotes and nothing after them.
std::optional<std::string> Quoted(std::string_view rest) {
    // Three characters is the least that holds a name, so `""` is refused, and so is a lone quote,
    // which would match as both front and back.
    if (rest.size() < 3 || rest.front() != '"' || rest.back() != '"') return std::nullopt;
    rest = rest.substr(1, rest.size() - 2);
    // There is no escape for a quote. `"A" "B"` passes the test above and is stripped to `A" "B`,
    // which is refused here.
    if (rest.find('"') != std::string_view::npos) return std::nullopt;
    return std::string(rest);
}

// A file name, bare or quoted.
std::optional<std::string> FileName(std::string_view rest) {
    // An opening quote commits the name to the quoted form, so a missing closing quote is an
    // error. A bare name may contain spaces: `shot my pic.png` writes to `my pic.png`.
    if (!rest.empty() && rest.front() == '"') return Quoted(rest);
    if (rest.empty()) return std::nullopt;
    return std::string(rest);
}

struct KeyName {
    const char* name;
    Key key;
};
// The window turns the system's Back key into Escape too.
constexpr KeyName kKeys[] = {
    {"Escape", Key::Escape}, {"Back", Key::Escape},           {"Enter", Key::Enter},
    {"Space", Key::Space},   {"Backspace", Key::Backspace},
};

// Why `path` names no object: the longest part of it that does name one
// lacks the next name.
std::string WhyMissing(const Engine& engine, std::string_view path) {
    size_t found = std::string_view::npos;  // end of the longest prefix found
    // Only the parts before a slash are tried, as the caller has already failed to find the whole
    // path. For "Menu/Panel/Ok" with no Panel, "Menu" sets `found` to 4 and "Menu/Panel" leaves it
    // there, so the message says "Menu" has no child "Panel".
    for (size_t end = path.find('/'); end != std::string_view::npos; end = path.find('/', end + 1))
        if (engine.Find(path.substr(0, end))) found = end;
    // Also the way out for a path with no slash, where the loop never ran and the whole path is
    // the root's name.
    if (found == std::string_view::npos) {
        const std::string_view root = path.substr(0, path.find('/'));
        return "no scene root is named \"" + std::string(root) + "\"";
    }
    std::string_view next = path.substr(found + 1);
    next = next.substr(0, next.find('/'));
    return "\"" + std::string(path.substr(0, found)) + "\" has no child \"" + std::string(next) + "\"";
}

std::string PathOf(const GameObject* object) {
    std::string path = object->name();
    for (const GameObject* o = object->parent(); o; o = o->parent()) path = o->name() + "/" + path;
    return path;
}

// The object at `path` when it is active; else nullptr with why in `why`.
GameObject* ActiveObject(const Engine& engine, const std::string& path, std::string& why) {
    GameObject* object = engine.Find(path);
    if (!object) {
        why = WhyMissing(engine, path);
        return nullptr;
    }
    if (!object->activeInHierarchy()) {
        // Name the outermost object that is switched off.
        const GameObject* off = object;
        // The climb goes on to the root and overwrites `off` each time, so the last one kept is
        // the outermost. Naming an inner one would mislead, as switching it on would not make the
        // object active.
        for (const GameObject* o = object; o; o = o->parent())
            if (!o->activeSelf()) off = o;
        why = off == object ? "it is inactive" : "it is inactive (\"" + PathOf(off) + "\" is switched off)";
        return nullptr;
    }
    return object;
}

}  // namespace

std::optional<ScriptCommand> ParseScriptLine(std::string_view line, std::string* error) {
    using K = ScriptCommand::Kind;
    line = Trim(line);
    ScriptCommand c;
    if (line.empty() || line.front() == '#') return c;
    // Without a gap the word is the whole line and `rest` stays empty, which the branches below
    // treat as a missing argument.
    const size_t gap = line.find_first_of(" \t");
    const std::string_view word = line.substr(0, gap);
    const std::string_view rest = gap == std::string_view::npos ? std::string_view() : Trim(line.substr(gap));
    const std::string w(word);

    if (word == "wait") {
        const auto n = GValueParse::TryInteger<int>(rest);
        if (!n || *n < 0 || *n > kMostScriptWaitFrames)
            return Fail(error, "wait needs a number of frames from 0 to " + std::to_string(kMostScriptWaitFrames) +
                                   Not(rest));
        c.kind = K::Wait;
        c.frames = *n;
        return c;
    }
    // Must come before the coordinate form, which shares the word: a path would otherwise be
    // searched for a comma and refused as X,Y.
    if (word == "tap" && !rest.empty() && rest.front() == '"') {
        auto path = Quoted(rest);
        if (!path) return Fail(error, "tap needs an object's path in quotes" + Not(rest));
        c.kind = K::TapPath;
        c.text = std::move(*path);
        return c;
    }
    if (word == "tap") {
        // "360,640" splits at 3 into "360" and "640". A missing comma has to be tested for both
        // halves, because npos + 1 wraps to 0 and the second half would be the entire text.
        const size_t comma = rest.find(',');
        const auto x = comma == std::string_view::npos ? std::nullopt : GValueParse::TryFloat(rest.substr(0, comma));
        const auto y = comma == std::string_view::npos ? std::nullopt : GValueParse::TryFloat(rest.substr(comma + 1));
        if (!x || !y) return Fail(error, "tap needs X,Y or \"PATH\"" + Not(rest));
        // The negated tests also refuse NaN.
        if (!(*x >= 0 && *x <= Screen::kDesignWidth && *y >= 0 && *y <= Screen::kDesignHeight))
            return Fail(error, "tap " + std::string(rest) + " is outside the design area (0,0 to 720,1280)");
        // The edges count as inside, so 0,0 and 720,1280 are both accepted. The point stays in
        // design coordinates until the command is executed.
        c.kind = K::TapAt;
        c.point = Vec2{*x, *y};
        return c;
    }
    if (word == "key") {
        for (const KeyName& k : kKeys) {
            // The match is exact, letter case included: `key enter` is refused.
            if (rest == k.name) {
                c.kind = K::Key;
                c.key = k.key;
                return c;
            }
        }
        return Fail(error, "key needs Escape, Back, Enter, Space or Backspace" + Not(rest));
    }
    if (word == "shot" || word == "dump") {
        auto file = FileName(rest);
        if (!file) return Fail(error, w + " needs a file name" + Not(rest));
        c.kind = word == "shot" ? K::Shot : K::Dump;
        c.text = std::move(*file);
        return c;
    }
    if (word == "expect-quit") {
        if (!rest.empty()) return Fail(error, "expect-quit takes nothing, not \"" + std::string(rest) + "\"");
        c.kind = K::ExpectQuit;
        return c;
    }
    if (word == "expect" || word == "expect-not") {
        auto path = Quoted(rest);
        if (!path) return Fail(error, w + " needs an object's path in quotes" + Not(rest));
        c.kind = word == "expect" ? K::Expect : K::ExpectNot;
        c.text = std::move(*path);
        return c;
    }
    return Fail(error, "unknown command \"" + w + "\"");
}

Vec2 DesignPointToScene(Vec2 design) {
    const Vec2 area{Screen::kDesignWidth, Screen::kDesignHeight};
    // The design area is passed for both sizes, so the point is treated as one in a window of just
    // that size.
    return WindowPointToScene(design, area, area);
}

std::optional<Script> Script::Parse(std::string_view text, std::string name, std::string* error) {
    Script script;
    script.name = std::move(name);
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A final '\n' leaves the text empty and adds no line, while a last line without one is
        // still parsed.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Blank and comment lines count too, so the numbers in errors match the file as an editor
        // shows it.
        ++number;
        std::string why;
        auto command = ParseScriptLine(line, &why);
        if (!command) {
            if (error) *error = script.name + ":" + std::to_string(number) + ": " + why;
            return std::nullopt;
        }
        if (command->kind != ScriptCommand::Kind::Blank) script.steps.push_back({number, std::move(*command)});
    }
    return script;
}

bool ScriptRunner::Run(const Script& script, std::string& error) {
    // The quit request is looked at between steps only: a `wait` during which the game asks to end
    // still runs its remaining frames, and the step after it fails unless it is `expect-quit`.
    for (const Script::Step& step : script.steps) {
        // The game's window would be gone: nothing more can happen in it.
        const bool quit = m_runner.engine().quitRequested() && step.command.kind != ScriptCommand::Kind::ExpectQuit;
        const std::string why = quit ? "the game has already quit" : Execute(step.command);
        if (!why.empty()) {
            error = script.name + ":" + std::to_string(step.line) + ": " + why;
            return false;
        }
    }
    return true;
}

std::string ScriptRunner::Execute(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    Engine& engine = m_runner.engine();
    std::string why;
    switch (c.kind) {
        case K::Blank:
            return {};
        case K::Wait:
            for (int i = 0; i < c.frames; ++i) {
                // Asked inside the loop so that a long wait can be cut short between two frames.
                // `wait 0` neither asks nor steps.
                if (stopReason) {
                    why = stopReason();
                    if (!why.empty()) return why;
                }
                m_runner.Step();
            }
            return {};
        case K::TapAt:
            // Nothing has reacted to the tap when this returns. An `expect` placed straight after
            // it, with no `wait` between, still sees the state from before the tap.
            engine.input().InjectTap(DesignPointToScene(c.point));
            return {};
        case K::TapPath: {
            GameObject* object = ActiveObject(engine, c.text, why);
            if (!object) return "tap \"" + c.text + "\": " + why;
            // Still hit-tested where it lands, so a cover over the object takes it.
            const auto* collider = object->GetComponent<BoxCollider2D>();
            // The collider's centre is relative to its object, so it has to go through the
            // object's transform. The result is already in scene coordinates and skips the design
            // conversion that `tap X,Y` needs.
            const Vec3 at = collider ? object->TransformPoint(Vec3{collider->m_vCenter.x, collider->m_vCenter.y, 0})
                                     : object->position();
            engine.input().InjectTap(Vec2{at.x, at.y});
            return {};
        }
        case K::Key:
            engine.input().InjectKeyDown(c.key);
            return {};
        case K::Shot:
            // No frame is stepped here, so taking a picture does not shift the timing of the
            // commands after it.
            m_renderer.Render(engine, true);
            if (!m_renderer.SavePng(c.text, why)) return why;
            return {};
        case K::Expect:
            if (!ActiveObject(engine, c.text, why)) return "expect \"" + c.text + "\": " + why;
            return {};
        // `why` is ignored, since a missing object and an inactive one both satisfy this. A path
        // that matches nothing therefore passes as well.
        case K::ExpectNot:
            if (ActiveObject(engine, c.text, why)) return "expect-not \"" + c.text + "\": it is there and active";
            return {};
        case K::ExpectQuit:
            if (!engine.quitRequested()) return "expect-quit: the game has not asked to end";
            return {};
        case K::Dump: {
            // Each inner pair starts with a string, which makes the library build an object rather
            // than an array.
            nlohmann::json out = {{"scene", engine.sceneName()},
                                  {"stack", stackNames ? stackNames() : engine.uiStack().Names()}};
            if (!WriteFileAtomically(c.text, out.dump(2) + "\n", why)) return why;
            return {};
        }
    }
    // Reached only if `kind` holds a value outside the enum, as each enumerator returns above. A
    // new kind without a case would end up here and fail the run.
    return "unknown command";
}

}  // namespace lumo
