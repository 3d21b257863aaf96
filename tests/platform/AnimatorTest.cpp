/*
 * Exercises animator controllers, from parsing their JSON to playing them on engine objects frame
 * by frame. The parse tests call the static parser with no engine, while the rest build an object
 * with an animator and an event recorder, step the engine and compare state, time, fired events
 * and animated properties with values worked out by hand. The first step enters the entry state at
 * time 0 and later steps advance it, so with a fixed dt the state time in frame n is (n - 1) * dt.
 * Many expected frame numbers rest on that count, so adding or removing a step shifts them. Within
 * a frame the time advances first, then the events it reached fire, and then at most one
 * transition is taken.
 */
#include "platform/Animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Headless.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "tests/TestSupport.h"

namespace lumo {
namespace {

using nlohmann::json;

// ---- a component that records the clip events reaching it --------------------

struct HookCall {
    // The name under which the hook method was registered, not the event's text.
    std::string hook;
    // The engine's frame number when the hook ran: 1 during the first step, and still 0 for a hook
    // fired before any step.
    std::uint64_t frame = 0;
    std::string text;
    // Compares all three fields, which lets a test check a whole vector of calls, order included,
    // in one expectation.
    bool operator==(const HookCall&) const = default;
};

// Lets gtest print a call readably when an expectation fails, such as Ping@3(boundary). The
// brackets are dropped when the event has no text.
std::ostream& operator<<(std::ostream& os, const HookCall& c) {
    return os << c.hook << "@" << c.frame << (c.text.empty() ? "" : "(" + c.text + ")");
}

// Stands in for game code on the animated object: its hooks are called by clip events, and it
// notes what arrived and in which frame. Tests read the result after stepping.
class EventRecorder : public Component {
public:
    void Ping(const HookArg& a) { Record("Ping", a); }
    void Pong(const HookArg& a) { Record("Pong", a); }
    // Leaves the state at once: plays the state named by the event's text.
    void GoTo(const HookArg& a) {
        // Must come before Play, which enters the new state at once and fires its events at time
        // 0. Recorded afterwards, the GoTo call would appear behind the events it caused.
        Record("GoTo", a);
        GetComponent<Animator>()->Play(a.text);
    }

    // Picks out the frames of one hook in firing order and keeps duplicates, so an event that
    // fires twice within frame 2 gives 2, 2. Tests rely on this to count passes through a loop.
    std::vector<std::uint64_t> Frames(const std::string& hook) const {
        std::vector<std::uint64_t> out;
        for (const auto& c : calls)
            if (c.hook == hook) out.push_back(c.frame);
        return out;
    }

    // Runs parallel to args: entry i of both vectors describes the same call.
    std::vector<HookCall> calls;
    std::vector<HookArg> args;

private:
    // The single place that appends to both vectors, which keeps them the same length. The frame
    // is read at the moment of the call, so a hook fired by Play between two steps gets the number
    // of the step before.
    void Record(std::string hook, const HookArg& a) {
        calls.push_back({std::move(hook), gameObject()->engine().currentFrame(), a.text});
        args.push_back(a);
    }
};

// Makes the recorder known to the component registry under the names that template JSON and clip
// events use. SetUp calls it for every test, and the function-local static makes the registration
// happen once per process.
void RegisterRecorder() {
    static const bool registered = [] {
        ComponentRegistry::Instance()
            .Register<EventRecorder>("AnimatorTestRecorder")
            .Hook("Ping", &EventRecorder::Ping)
            .Hook("Pong", &EventRecorder::Pong)
            .Hook("GoTo", &EventRecorder::GoTo);
        return true;
    }();
    (void)registered;
}

// Gives a list of equal frame lengths, for cases that describe their run as one dt per frame.
std::vector<double> Repeat(double dt, int frames) { return std::vector<double>(static_cast<size_t>(frames), dt); }

// ---- fixture ------------------------------------------------------------------

class AnimatorTest : public test::PlatformFixture {
protected:
    // The base fixture is set up first. The recorder has to be registered before a test
    // instantiates a template that names its type.
    void SetUp() override {
        PlatformFixture::SetUp();
        RegisterRecorder();
    }

    // Parses controller text without going through the library or the resources, and keeps
    // ownership in the fixture. The returned pointer stays valid as more controllers are added,
    // because the vector moves the owning pointers and not the controllers themselves. Text that
    // is not valid JSON throws from json::parse and fails the test.
    const AnimatorController* Controller(const std::string& text) {
        std::string error;
        auto c = AnimatorLibrary::Parse(json::parse(text), "Animators/Test", error);
        EXPECT_NE(c, nullptr) << error;
        m_controllers.push_back(std::move(c));
        return m_controllers.back().get();
    }

    // An object "Actor" (under `parent`, if given) with an event recorder and
    // an animator playing the controller.
    Animator* Animate(const std::string& controller, GameObject* parent = nullptr) {
        // Each call overwrites actor and recorder. A test that animates two objects must save the
        // first pointer before the second call, as the test with a resting and a busy loop does.
        actor = engine.CreateObject("Actor", parent);
        recorder = actor->AddComponent<EventRecorder>();
        Animator* animator = actor->AddComponent<Animator>();
        animator->SetController(Controller(controller));
        return animator;
    }

    // Advances the engine by the given number of frames of dt seconds each, so dt is the length of
    // one frame and not the total.
    void Step(double dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }

    // Members are destroyed in reverse order of declaration, so this must stay above the engine:
    // the animators go first, then the controllers they point to.
    std::vector<std::unique_ptr<AnimatorController>> m_controllers;  // outlive the engine's animators
    Engine engine;
    // The object made by the latest Animate call, or set by hand in a test that builds its own
    // hierarchy. The engine owns it.
    GameObject* actor = nullptr;
    EventRecorder* recorder = nullptr;
};

// ---- parsing --------------------------------------------------------------------

struct ParseErrorCase {
    // Becomes the last part of the gtest test name, so it must be unique in the list and hold just
    // letters, digits and underscores.
    const char* name;
    // Has to be well-formed JSON, since json::parse runs on it first and throws otherwise. The
    // mistake under test lies in the controller's content.
    const char* text;
    const char* where;  // the field the error names, after the file
    const char* what;   // part of the reason
};

// Needs no engine and no resources, so it derives from the plain gtest base and not from the
// animator fixture.
class AnimatorParseErrorTest : public ::testing::TestWithParam<ParseErrorCase> {};

// Each mistake must give a null controller and a message of the form "Animators/Test:
// states[0].clip: reason". The path after the file lets an author find the field, so it is checked
// exactly, while the reason is matched by a fragment and may be reworded around it.
TEST_P(AnimatorParseErrorTest, NamesTheFileAndTheField) {
    const ParseErrorCase& c = GetParam();
    std::string error;
    std::unique_ptr<AnimatorController> controller;
    try {
        controller = AnimatorLibrary::Parse(json::parse(c.text), "Animators/Test", error);
    } catch (const std::exception& e) {
        // FAIL returns from the test body, so the checks below do not run on results that were
        // never filled in.
        FAIL() << "threw instead of reporting: " << e.what();
    }
    EXPECT_EQ(controller, nullptr);
    const std::string prefix = std::string("Animators/Test: ") + c.where + ": ";
    // Searching backwards from position 0 can match at index 0 alone, so this is a starts-with
    // test. It gives npos when the prefix stands anywhere else.
    EXPECT_EQ(error.rfind(prefix, 0), 0u) << "error: " << error << "\nexpected to start with: " << prefix;
    EXPECT_NE(error.find(c.what), std::string::npos) << "error: " << error << "\nexpected to contain: " << c.what;
}

// A fragment without the outer braces: cases wrap it in "{ " and "}" and may add further fields
// between, joined by the compiler as adjacent string literals.
#define STATE_A R"("states": [ { "name": "A" } ])"
// Puts the body in as the clip Pop and closes the "clips" object itself, so a case adds just the
// final brace of the controller. Commas in the body do not split the macro argument because a raw
// string is a single token.
#define CLIP_POP(body) R"("states": [ { "name": "A", "clip": "Pop" } ], "clips": { "Pop": )" body "}"

// The third value is a path with indexes from 0, so the second of two states named A is reported
// as states[1]. When a required name or hook is absent the path stops at the object that lacks it,
// as in clips.Pop.events[0], whereas a bad value is reported at its own field. The misspelt keys
// "transitons" and "lenght" are deliberate: spelt correctly, they would no longer be unknown
// fields.
INSTANTIATE_TEST_SUITE_P(
    Animator, AnimatorParseErrorTest,
    ::testing::Values(
        ParseErrorCase{"NotAnObject", "[]", "controller", "expected an object"},
        ParseErrorCase{"UnknownTopField", "{ " STATE_A R"(, "transitons": [] })", "transitons", "unknown field"},
        ParseErrorCase{"MissingStates", "{}", "states", "at least one state"},
        ParseErrorCase{"EmptyStates", R"({ "states": [] })", "states", "at least one state"},
        ParseErrorCase{"StatesNotAnArray", R"({ "states": { "A": {} } })", "states", "at least one state"},
        ParseErrorCase{"StateWithoutName", R"({ "states": [ { "clip": "Idle" } ] })", "states[0]", "needs a name"},
        ParseErrorCase{"StateUnknownField", R"({ "states": [ { "name": "A", "loop": true } ] })", "states[0].loop",
                       "unknown field"},
        ParseErrorCase{"StateUnknownClip", R"({ "states": [ { "name": "A", "clip": "Missing" } ] })", "states[0].clip",
                       "no clip named \"Missing\""},
        ParseErrorCase{"StateTwice", R"({ "states": [ { "name": "A" }, { "name": "A" } ] })", "states[1]",
                       "\"A\" twice"},
        ParseErrorCase{"StateSpeedNotANumber", R"({ "states": [ { "name": "A", "speed": "fast" } ] })",
                       "states[0].speed", "expected a number"},
        ParseErrorCase{"InlineClipBroken", R"({ "states": [ { "name": "A", "clip": { "length": -1 } } ] })",
                       "states[0].clip.length", "above 0"},
        ParseErrorCase{"EntryUnknown", "{ " STATE_A R"(, "entry": "B" })", "entry", "not a state"},
        ParseErrorCase{"ParamUnknownType", R"({ "parameters": [ { "name": "P", "type": "string" } ], )" STATE_A "}",
                       "parameters[0].type", "unknown type \"string\""},
        ParseErrorCase{"ParamTypeNotAString", R"({ "parameters": [ { "name": "P", "type": 3 } ], )" STATE_A "}",
                       "parameters[0].type", "type"},
        ParseErrorCase{"ParamWithoutName", R"({ "parameters": [ { "type": "bool" } ], )" STATE_A "}",
                       "parameters[0]", "needs a name"},
        ParseErrorCase{"ParamTwice", R"({ "parameters": [ { "name": "P" }, { "name": "P", "type": "int" } ], )" STATE_A "}",
                       "parameters[1]", "\"P\" twice"},
        ParseErrorCase{"ParamBadDefault", R"({ "parameters": [ { "name": "P", "type": "int", "default": "one" } ], )" STATE_A "}",
                       "parameters[0].default", "expected a number"},
        ParseErrorCase{"ClipUnknownField", "{ " CLIP_POP(R"({ "lenght": 1 })") "}", "clips.Pop.lenght", "unknown field"},
        ParseErrorCase{"ClipZeroLength", "{ " CLIP_POP(R"({ "length": 0 })") "}", "clips.Pop.length", "above 0"},
        ParseErrorCase{"ClipLoopNotABool", "{ " CLIP_POP(R"({ "loop": 1 })") "}", "clips.Pop.loop", "true or false"},
        ParseErrorCase{"ClipIdleNotABool", "{ " CLIP_POP(R"({ "loop": true, "idle": "yes" })") "}", "clips.Pop.idle",
                       "true or false"},
        ParseErrorCase{"IdleClipThatDoesNotLoop", "{ " CLIP_POP(R"({ "idle": true })") "}", "clips.Pop.idle",
                       "looping clip"},
        ParseErrorCase{"EventOutsideClip",
                       "{ " CLIP_POP(R"({ "length": 0.5, "events": [ { "time": 0.75, "hook": "Ping" } ] })") "}",
                       "clips.Pop.events[0].time", "outside the clip"},
        ParseErrorCase{"EventBeforeClip", "{ " CLIP_POP(R"({ "events": [ { "time": -0.1, "hook": "Ping" } ] })") "}",
                       "clips.Pop.events[0].time", "outside the clip"},
        ParseErrorCase{"EventWithoutHook", "{ " CLIP_POP(R"({ "events": [ { "time": 0.5 } ] })") "}",
                       "clips.Pop.events[0]", "\"hook\""},
        ParseErrorCase{"EventUnknownField",
                       "{ " CLIP_POP(R"({ "events": [ { "hook": "Ping", "args": [1] } ] })") "}",
                       "clips.Pop.events[0].args", "unknown field"},
        ParseErrorCase{"EventIntegerNotWhole",
                       "{ " CLIP_POP(R"({ "events": [ { "hook": "Ping", "integer": 1.5 } ] })") "}",
                       "clips.Pop.events[0].integer", "wrong type"},
        ParseErrorCase{"TrackUnknownProperty",
                       "{ " CLIP_POP(R"({ "tracks": [ { "property": "size", "keys": [ [0, 1] ] } ] })") "}",
                       "clips.Pop.tracks[0].property", "unknown property \"size\""},
        ParseErrorCase{"TrackWithoutProperty", "{ " CLIP_POP(R"({ "tracks": [ { "keys": [ [0, 1] ] } ] })") "}",
                       "clips.Pop.tracks[0]", "\"property\""},
        ParseErrorCase{"TrackWithoutKeys", "{ " CLIP_POP(R"({ "tracks": [ { "property": "alpha" } ] })") "}",
                       "clips.Pop.tracks[0].keys", "[[time, value], ...]"},
        ParseErrorCase{"TrackEmptyKeys", "{ " CLIP_POP(R"({ "tracks": [ { "property": "alpha", "keys": [] } ] })") "}",
                       "clips.Pop.tracks[0].keys", "[[time, value], ...]"},
        ParseErrorCase{"KeyNotAPair",
                       "{ " CLIP_POP(R"({ "tracks": [ { "property": "alpha", "keys": [ [0] ] } ] })") "}",
                       "clips.Pop.tracks[0].keys[0]", "expected [time, value]"},
        ParseErrorCase{"KeysOutOfOrder",
                       "{ " CLIP_POP(R"({ "tracks": [ { "property": "alpha", "keys": [ [0.5, 1], [0.25, 0] ] } ] })") "}",
                       "clips.Pop.tracks[0].keys[1]", "time order"},
        ParseErrorCase{"KeyTooManyNumbers",
                       "{ " CLIP_POP(R"({ "tracks": [ { "property": "color", "keys": [ [0, [1, 1, 1, 1, 1]] ] } ] })") "}",
                       "clips.Pop.tracks[0].keys[0]", "array of numbers"},
        ParseErrorCase{"KeyNumberAsText",
                       "{ " CLIP_POP(R"({ "tracks": [ { "property": "position", "keys": [ [0, "left"] ] } ] })") "}",
                       "clips.Pop.tracks[0].keys[0]", "array of numbers"},
        ParseErrorCase{"SpriteKeyNotAName",
                       "{ " CLIP_POP(R"({ "tracks": [ { "property": "sprite", "keys": [ [0, 3] ] } ] })") "}",
                       "clips.Pop.tracks[0].keys[0]", "image name"},
        ParseErrorCase{"ActiveKeyNotABool",
                       "{ " CLIP_POP(R"({ "tracks": [ { "property": "active", "keys": [ [0, 1] ] } ] })") "}",
                       "clips.Pop.tracks[0].keys[0]", "true or false"},
        ParseErrorCase{"TrackPathNotAString",
                       "{ " CLIP_POP(R"({ "tracks": [ { "property": "alpha", "path": 2, "keys": [ [0, 1] ] } ] })") "}",
                       "clips.Pop.tracks[0].path", "expected a path"},
        ParseErrorCase{"TransitionFromUnknownState",
                       "{ " STATE_A R"(, "transitions": [ { "from": "B", "to": "A", "exitTime": 1 } ] })",
                       "transitions[0].from", "no state \"B\""},
        ParseErrorCase{"TransitionFromNotAString",
                       "{ " STATE_A R"(, "transitions": [ { "from": 0, "to": "A", "exitTime": 1 } ] })",
                       "transitions[0].from", "state"},
        ParseErrorCase{"TransitionToUnknownState",
                       "{ " STATE_A R"(, "transitions": [ { "from": "A", "to": "B", "exitTime": 1 } ] })",
                       "transitions[0].to", "not a state"},
        ParseErrorCase{"TransitionWithoutTo", "{ " STATE_A R"(, "transitions": [ { "from": "A", "exitTime": 1 } ] })",
                       "transitions[0].to", "not a state"},
        ParseErrorCase{"TransitionUnknownField",
                       "{ " STATE_A R"(, "transitions": [ { "to": "A", "exitTime": 1, "after": 2 } ] })",
                       "transitions[0].after", "unknown field"},
        ParseErrorCase{"TransitionNeedsConditionOrExitTime", "{ " STATE_A R"(, "transitions": [ { "to": "A" } ] })",
                       "transitions[0]", "conditions or an exitTime"},
        ParseErrorCase{"TransitionExitTimeNotANumber",
                       "{ " STATE_A R"(, "transitions": [ { "to": "A", "exitTime": "end" } ] })",
                       "transitions[0].exitTime", "expected a number"},
        ParseErrorCase{"TransitionToSelfNotABool",
                       "{ " STATE_A R"(, "transitions": [ { "to": "A", "exitTime": 1, "toSelf": "yes" } ] })",
                       "transitions[0].toSelf", "true or false"},
        ParseErrorCase{"ConditionsNotAnArray",
                       R"({ "parameters": [ { "name": "Go" } ], )" STATE_A
                       R"(, "transitions": [ { "to": "A", "conditions": { "param": "Go" } } ] })",
                       "transitions[0].conditions", "expected an array"},
        ParseErrorCase{"ConditionWithoutParam",
                       R"({ "parameters": [ { "name": "Go" } ], )" STATE_A
                       R"(, "transitions": [ { "to": "A", "conditions": [ { "is": true } ] } ] })",
                       "transitions[0].conditions[0]", "\"param\""},
        ParseErrorCase{"ConditionUnknownParam",
                       R"({ "parameters": [ { "name": "Jump" } ], )" STATE_A
                       R"(, "transitions": [ { "to": "A", "conditions": [ { "param": "Jmp" } ] } ] })",
                       "transitions[0].conditions[0].param", "no parameter \"Jmp\""},
        ParseErrorCase{"ConditionUnknownTest",
                       R"({ "parameters": [ { "name": "N", "type": "int" } ], )" STATE_A
                       R"(, "transitions": [ { "to": "A", "conditions": [ { "param": "N", "above": 2 } ] } ] })",
                       "transitions[0].conditions[0].above", "unknown test"},
        ParseErrorCase{"ConditionValueWrongType",
                       R"({ "parameters": [ { "name": "N", "type": "int" } ], )" STATE_A
                       R"(, "transitions": [ { "to": "A", "conditions": [ { "param": "N", "equals": "2" } ] } ] })",
                       "transitions[0].conditions[0].equals", "wrong type"}),
    [](const auto& info) { return std::string(info.param.name); });

#undef STATE_A
#undef CLIP_POP

// One controller covers what the parser fills in when fields are left out, and shows that it
// converts names to indexes. The events are listed as Late at 0.5 and then Early at 0.1, so
// finding Early first proves the sorting.
TEST(AnimatorParse, ReadsDefaultsAndSortsEvents) {
    std::string error;
    auto c = AnimatorLibrary::Parse(json::parse(R"({
        "parameters": [ { "name": "Hit" }, { "name": "Open", "type": "bool", "default": true },
                        { "name": "Count", "type": "int", "default": 3 } ],
        "clips": { "Pop": { "length": 0.5, "events": [ { "time": 0.5, "hook": "Late" },
                                                         { "time": 0.1, "hook": "Early", "text": "t", "number": 2.5, "integer": 4 } ] } },
        "states": [ { "name": "Idle" }, { "name": "Pop", "clip": "Pop", "speed": 2 } ],
        "transitions": [ { "to": "Pop", "conditions": [ { "param": "Hit" } ] },
                         { "from": "Pop", "to": "Idle", "exitTime": 1 } ] })"),
                                    "Animators/Test", error);
    // Fatal, because everything below dereferences the controller.
    ASSERT_NE(c, nullptr) << error;
    using T = AnimatorController::ParamType;
    ASSERT_EQ(c->params.size(), 3u);
    EXPECT_EQ(c->params[0].type, T::Trigger);  // the type defaults to trigger
    // Defaults of different types share one numeric field, so a bool default of true reads back as
    // 1.
    EXPECT_EQ(c->params[1].defaultValue, 1.0f);
    EXPECT_EQ(c->params[2].defaultValue, 3.0f);
    EXPECT_EQ(c->entry, 0);  // the first state without "entry"
    ASSERT_EQ(c->states.size(), 2u);
    // An index of -1 marks a state that has no clip, so a clip index has to be tested before it is
    // used.
    EXPECT_EQ(c->states[0].clip, -1);
    // Fatal, as the next line converts the index to an unsigned size, where -1 would become a huge
    // number.
    ASSERT_GE(c->states[1].clip, 0);
    const AnimClip& pop = c->clips[static_cast<size_t>(c->states[1].clip)];
    EXPECT_FLOAT_EQ(pop.length, 0.5f);
    EXPECT_EQ(c->states[1].speed, 2.0f);
    ASSERT_EQ(pop.events.size(), 2u);
    EXPECT_EQ(pop.events[0].hook, "Early");
    EXPECT_EQ(pop.events[0].arg.text, "t");
    EXPECT_EQ(pop.events[0].arg.number, 2.5f);
    EXPECT_EQ(pop.events[0].arg.integer, 4);
    EXPECT_EQ(pop.events[1].hook, "Late");
    ASSERT_EQ(c->transitions.size(), 2u);
    // The same -1 that means no clip in a state means here that the transition may leave from
    // whichever state is current.
    EXPECT_EQ(c->transitions[0].from, -1);  // "from" defaults to Any
    EXPECT_EQ(c->transitions[0].to, 1);
    // No exit time is kept apart from an exit time of 0: this transition depends on its condition
    // alone.
    EXPECT_FALSE(c->transitions[0].exitTime.has_value());
    EXPECT_EQ(c->transitions[1].from, 1);
    EXPECT_EQ(c->transitions[1].exitTime, 1.0f);
}

// ---- loading through the library and the "controller" setting -------------------

TEST_F(AnimatorTest, LibraryReportsMissingAndInvalidControllersByPath) {
    // Cut off in the middle of an array, so the JSON parser itself rejects it.
    m_resources->Set("Animators/Garbled", "{ \"states\": [");
    // Correct JSON grammar, but the number does not fit a double. The parser refuses it, and the
    // library must report that as an error instead of letting an exception out.
    m_resources->Set("Animators/Huge", R"({ "states": [ { "name": "A", "speed": 1e99999 } ] })");
    // Valid JSON whose entry names no state. The failure comes from the controller check, so the
    // message carries a field after the path.
    m_resources->Set("Animators/Broken", R"({ "states": [ { "name": "A" } ], "entry": "Z" })");
    struct Case {
        const char* path;
        const char* expected;
    };
    for (const Case& c : {Case{"Animators/Nope", "Animators/Nope: no such animator controller"},
                          Case{"Animators/Garbled", "Animators/Garbled: not valid JSON"},
                          Case{"Animators/Huge", "Animators/Huge: not valid JSON"},
                          Case{"Animators/Broken", "Animators/Broken: entry: not a state"}}) {
        // Fresh for every case, so a message left by the previous controller cannot satisfy the
        // check.
        std::string error;
        EXPECT_EQ(engine.animators().Get(c.path, error), nullptr) << c.path;
        // Compares the beginning of the message, which leaves room for further detail after the
        // expected text.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
}

// The library keeps a parsed controller by path and hands out the same pointer again. Animators
// hold such pointers, so a second request must not replace the object under them.
TEST_F(AnimatorTest, LibraryParsesEachControllerOnce) {
    m_resources->Set("Animators/Door", R"({ "states": [ { "name": "Shut" } ] })");
    std::string error;
    const AnimatorController* first = engine.animators().Get("Animators/Door", error);
    ASSERT_NE(first, nullptr) << error;
    // Changing the source between the two requests makes a second parse visible, as the first
    // state would then be Open.
    m_resources->Set("Animators/Door", R"({ "states": [ { "name": "Open" } ] })");
    EXPECT_EQ(engine.animators().Get("Animators/Door", error), first);
    EXPECT_EQ(first->states[0].name, "Shut");
}

// Covers the whole route from a template's JSON to a playing clip. The entry is the second state,
// so reaching Open also shows that "entry" was followed and not the list order.
TEST_F(AnimatorTest, ControllerSettingInATemplateLoadsAndPlays) {
    m_resources->Set("Animators/Door", R"({
        "clips": { "Open": { "events": [ { "time": 0, "hook": "Ping", "text": "opening" } ] } },
        "states": [ { "name": "Shut" }, { "name": "Open", "clip": "Open" } ],
        "entry": "Open" })");
    m_resources->Set("Prefabs/Door", R"({ "name": "Door", "components": [
        { "type": "AnimatorTestRecorder" }, { "type": "Animator", "controller": "Animators/Door" } ] })");
    GameObject* door = engine.Instantiate("Prefabs/Door");
    ASSERT_NE(door, nullptr);
    auto* animator = door->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->hasController());
    Step(0.125);
    EXPECT_EQ(animator->currentState(), "Open");
    // The event lies at time 0, so it fires in frame 1, the same frame that enters the state.
    EXPECT_EQ(door->GetComponent<EventRecorder>()->calls, (std::vector<HookCall>{{"Ping", 1, "opening"}}));
}

TEST_F(AnimatorTest, BrokenControllerSettingLogsTheObjectFileAndField) {
    m_resources->Set("Animators/Bad", R"({ "parameters": [ { "name": "Go" } ], "states": [ { "name": "A" } ],
        "transitions": [ { "to": "A", "conditions": [ { "param": "Goo" } ] } ] })");
    // Must exist before the object is attached, or the message would be logged before anyone
    // captures it.
    LogCapture log;
    GameObject* go = engine.CreateDetached("Lamp");
    auto* animator = go->AddComponent<Animator>();
    // Set while the object is still detached, so the path is in place when attaching brings the
    // component to life. The checks right after AttachRoot run before any step.
    animator->m_strController = "Animators/Bad";
    engine.AttachRoot(go);
    EXPECT_FALSE(animator->hasController());
    EXPECT_TRUE(log.Contains("\"Lamp\"")) << log.text();
    EXPECT_TRUE(log.Contains("Animators/Bad: transitions[0].conditions[0].param: no parameter \"Goo\"")) << log.text();
    Step(0.125, 3);  // an animator without a controller stays quiet
    EXPECT_EQ(animator->currentState(), "");
}

// Names come from hand-written game code, so a misspelt one has to be reported and otherwise
// ignored. The run afterwards shows that state and parameters are as before.
TEST_F(AnimatorTest, UnknownParameterOrStateLogsAndChangesNothing) {
    Animator* animator = Animate(R"({ "parameters": [ { "name": "Go", "type": "bool" } ],
        "states": [ { "name": "A" }, { "name": "B" } ],
        "transitions": [ { "from": "A", "to": "B", "conditions": [ { "param": "Go" } ] } ] })");
    Step(0.125);
    LogCapture log;
    // Each entry pairs the misspelt name with a call that uses it. The log keeps growing through
    // the loop, and because the names all differ, finding one proves that its own call logged it.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"Jump", [&] { animator->SetTrigger("Jump"); }},   {"Reset", [&] { animator->ResetTrigger("Reset"); }},
        {"Flag", [&] { animator->SetBool("Flag", true); }}, {"Count", [&] { animator->SetInteger("Count", 1); }},
        {"Speed", [&] { animator->SetFloat("Speed", 1); }}, {"Nowhere", [&] { animator->Play("Nowhere"); }}};
    for (const auto& [name, call] : calls) {
        call();
        EXPECT_TRUE(log.Contains(std::string("\"") + name + "\"")) << name << "\n" << log.text();
    }
    // One more frame gives a parameter changed by mistake the chance to trigger the A to B
    // transition.
    Step(0.125);
    EXPECT_EQ(animator->currentState(), "A");
    EXPECT_FALSE(animator->GetBool("Go"));
}

// ---- transitions -------------------------------------------------------------------

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatUsesIt) {
    // The Pop clip has no length and so lasts one second, which puts the exit time of 0.5 at half
    // a second. Entered in frame 3, Pop is left in frame 7, four steps of 0.125 later.
    Animator* animator = Animate(R"({
        "parameters": [ { "name": "Hit" } ],
        "clips": { "Pop": { "events": [ { "time": 0, "hook": "Ping" } ] } },
        "states": [ { "name": "Idle" }, { "name": "Pop", "clip": "Pop" } ],
        "transitions": [ { "from": "Idle", "to": "Pop", "conditions": [ { "param": "Hit" } ] },
                         { "from": "Pop", "to": "Idle", "exitTime": 0.5 } ] })");
    Step(0.125, 2);
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->SetTrigger("Hit");
    // A trigger can be read like a bool while it is waiting to be used.
    EXPECT_TRUE(animator->GetBool("Hit"));
    Step(0.125);  // frame 3
    EXPECT_EQ(animator->currentState(), "Pop");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0);
    EXPECT_EQ(recorder->Frames("Ping"), (std::vector<std::uint64_t>{3}));  // entered at time 0 in the same phase
    EXPECT_FALSE(animator->GetBool("Hit"));
    // Back in Idle, the used trigger does not send it to Pop again.
    Step(0.125, 4);
    EXPECT_EQ(animator->currentState(), "Idle");
    // Three further frames in Idle. If the trigger were still set, the first of them would have
    // gone back to Pop and added a second Ping.
    Step(0.125, 3);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_EQ(recorder->Frames("Ping").size(), 1u);

    // A trigger reset before the phase does nothing.
    animator->SetTrigger("Hit");
    animator->ResetTrigger("Hit");
    Step(0.125);
    EXPECT_EQ(animator->currentState(), "Idle");
}

// Jump has a use in state B alone, yet it is set while A is current. The trigger must be kept
// across frames, not cleared at the end of the phase, so it can act once B is reached.
TEST_F(AnimatorTest, TriggerWithoutMatchingTransitionStaysSetUntilUsed) {
    Animator* animator = Animate(R"({
        "parameters": [ { "name": "Go", "type": "bool" }, { "name": "Jump" } ],
        "states": [ { "name": "A" }, { "name": "B" }, { "name": "C" } ],
        "transitions": [ { "from": "A", "to": "B", "conditions": [ { "param": "Go" } ] },
                         { "from": "B", "to": "C", "conditions": [ { "param": "Jump" } ] } ] })");
    Step(0.125);
    animator->SetTrigger("Jump");
    Step(0.125, 5);
    EXPECT_EQ(animator->currentState(), "A");
    EXPECT_TRUE(animator->GetBool("Jump"));
    animator->SetBool("Go", true);
    Step(0.125);  // one transition per phase: A -> B only
    EXPECT_EQ(animator->currentState(), "B");
    EXPECT_TRUE(animator->GetBool("Jump"));
    // Jump, set six frames earlier, now finds its transition and is used up by it.
    Step(0.125);
    EXPECT_EQ(animator->currentState(), "C");
    EXPECT_FALSE(animator->GetBool("Jump"));
    EXPECT_TRUE(animator->GetBool("Go"));  // bools are never consumed
}

// A transition with a trigger and a bool is tested as a whole. While Armed is false the trigger
// must not be used up, or arming it later would have no effect.
TEST_F(AnimatorTest, TriggerWaitsForTheOtherConditionsOfItsTransition) {
    Animator* animator = Animate(R"({
        "parameters": [ { "name": "Hit" }, { "name": "Armed", "type": "bool" } ],
        "states": [ { "name": "Idle" }, { "name": "Boom" } ],
        "transitions": [ { "from": "Idle", "to": "Boom", "conditions": [ { "param": "Hit" }, { "param": "Armed" } ] } ] })");
    animator->SetTrigger("Hit");
    Step(0.125, 3);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_TRUE(animator->GetBool("Hit"));
    animator->SetBool("Armed", true);
    Step(0.125);
    EXPECT_EQ(animator->currentState(), "Boom");
    EXPECT_FALSE(animator->GetBool("Hit"));
}

// One run of a two-state controller: which parameters exist, what Idle -> On asks for, what is set
// before the first frame, and whether the transition should happen.
struct ConditionCase {
    const char* name;
    const char* parameters;  // the "parameters" array
    const char* conditions;  // the "conditions" array of Idle -> On
    // May be null, in which case the parameters keep their defaults.
    std::function<void(Animator&)> set;
    bool fires;
};

// Adds the parameter interface to the engine fixture. TestWithParam would not do here, because it
// would bring in a second gtest Test base.
class AnimatorConditionTest : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

// Builds the controller by pasting the case's two JSON arrays into a fixed frame, so both must be
// complete arrays with their brackets. On has no way out, so running a second frame cannot hide a
// transition that fired.
TEST_P(AnimatorConditionTest, TransitionFollowsItsConditions) {
    const ConditionCase& c = GetParam();
    Animator* animator = Animate(std::string(R"({ "parameters": )") + c.parameters + R"(,
        "states": [ { "name": "Idle" }, { "name": "On" } ],
        "transitions": [ { "from": "Idle", "to": "On", "conditions": )" + c.conditions + " } ] }");
    // Calling an empty std::function throws, so cases that rely on defaults are skipped here.
    if (c.set) c.set(*animator);
    Step(0.125, 2);
    EXPECT_EQ(animator->currentState(), c.fires ? "On" : "Idle");
}

// Parameter lists shared by the cases below. The names in them must match the ones used by SetB,
// SetN and SetF, otherwise the setter would log an unknown parameter and change nothing. Without a
// "default" the bool starts false.
const char* const kBool = R"([ { "name": "B", "type": "bool" } ])";
const char* const kBoolTrue = R"([ { "name": "B", "type": "bool", "default": true } ])";
const char* const kInt = R"([ { "name": "N", "type": "int" } ])";
const char* const kIntFive = R"([ { "name": "N", "type": "int", "default": 5 } ])";
const char* const kFloat = R"([ { "name": "F", "type": "float" } ])";
const char* const kIntAndBool = R"([ { "name": "N", "type": "int" }, { "name": "B", "type": "bool" } ])";

// Returns a setter that keeps its own copy of the value, because the case list is built long
// before an animator exists to apply it to.
auto SetB(bool v) {
    return [v](Animator& a) { a.SetBool("B", v); };
}
auto SetN(int v) {
    return [v](Animator& a) { a.SetInteger("N", v); };
}
auto SetF(float v) {
    return [v](Animator& a) { a.SetFloat("F", v); };
}

// The bounds matter most: "greater" and "less" are strict, so N = 2 passes neither against 2, and
// F = 0.5 does not pass "greater" 0.5. In AllMustHold N = 1 meets its condition while B is left at
// false, so one satisfied condition is not enough.
INSTANTIATE_TEST_SUITE_P(
    Animator, AnimatorConditionTest,
    ::testing::Values(
        ConditionCase{"BoolTrue", kBool, R"([ { "param": "B" } ])", SetB(true), true},
        ConditionCase{"BoolFalse", kBool, R"([ { "param": "B" } ])", SetB(false), false},
        ConditionCase{"BoolDefaultTrue", kBoolTrue, R"([ { "param": "B" } ])", nullptr, true},
        ConditionCase{"BoolIsFalseHolds", kBool, R"([ { "param": "B", "is": false } ])", nullptr, true},
        ConditionCase{"BoolIsFalseFails", kBool, R"([ { "param": "B", "is": false } ])", SetB(true), false},
        ConditionCase{"BoolSetAndCleared", kBool, R"([ { "param": "B" } ])",
                      [](Animator& a) {
                          // Both calls come before the first frame. Conditions read the value at
                          // the time of the phase, so the short spell at true leaves no trace.
                          a.SetBool("B", true);
                          a.SetBool("B", false);
                      }, false},
        ConditionCase{"IntEquals", kInt, R"([ { "param": "N", "equals": 2 } ])", SetN(2), true},
        ConditionCase{"IntEqualsOther", kInt, R"([ { "param": "N", "equals": 2 } ])", SetN(3), false},
        ConditionCase{"IntNotEquals", kInt, R"([ { "param": "N", "notEquals": 2 } ])", SetN(0), true},
        ConditionCase{"IntNotEqualsSame", kInt, R"([ { "param": "N", "notEquals": 2 } ])", SetN(2), false},
        ConditionCase{"IntGreater", kInt, R"([ { "param": "N", "greater": 2 } ])", SetN(3), true},
        ConditionCase{"IntGreaterAtBound", kInt, R"([ { "param": "N", "greater": 2 } ])", SetN(2), false},
        ConditionCase{"IntLess", kInt, R"([ { "param": "N", "less": 2 } ])", SetN(1), true},
        ConditionCase{"IntLessAtBound", kInt, R"([ { "param": "N", "less": 2 } ])", SetN(2), false},
        ConditionCase{"IntLessNegative", kInt, R"([ { "param": "N", "less": 0 } ])", SetN(-1), true},
        ConditionCase{"IntDefaultUsed", kIntFive, R"([ { "param": "N", "greater": 4 } ])", nullptr, true},
        ConditionCase{"FloatGreater", kFloat, R"([ { "param": "F", "greater": 0.5 } ])", SetF(0.75f), true},
        ConditionCase{"FloatGreaterAtBound", kFloat, R"([ { "param": "F", "greater": 0.5 } ])", SetF(0.5f), false},
        ConditionCase{"AllMustHold", kIntAndBool, R"([ { "param": "N", "greater": 0 }, { "param": "B" } ])", SetN(1),
                      false},
        ConditionCase{"AllHold", kIntAndBool, R"([ { "param": "N", "greater": 0 }, { "param": "B" } ])",
                      [](Animator& a) {
                          // The counterpart of AllMustHold: the same two conditions, this time
                          // with both met.
                          a.SetInteger("N", 1);
                          a.SetBool("B", true);
                      }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The event and the exit time fall on the same instant, the end of the clip. The event has to fire
// before the transition leaves the state, or the last event of a clip would be lost whenever it is
// followed by an exit.
TEST_F(AnimatorTest, ExitTimeLeavesAfterTheClipEndsAndItsLastEventFires) {
    Animator* animator = Animate(R"({
        "clips": { "Pop": { "length": 0.5, "events": [ { "time": 0.5, "hook": "Pong" } ] } },
        "states": [ { "name": "Pop", "clip": "Pop" }, { "name": "Idle" } ],
        "transitions": [ { "from": "Pop", "to": "Idle", "exitTime": 1.0 } ] })");
    // Frame 5 reaches 0.5 s, which is 1.0 clip lengths, but the state is left in that same frame,
    // so the table shows Idle at 0 and never Pop at 1. In frame 6 Idle has no clip and counts in
    // seconds, hence 0.125.
    const std::vector<std::pair<const char*, float>> expected = {
        {"Pop", 0}, {"Pop", 0.25f}, {"Pop", 0.5f}, {"Pop", 0.75f}, {"Idle", 0}, {"Idle", 0.125f}};
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        Step(0.125);
        EXPECT_EQ(animator->currentState(), expected[frame].first) << "frame " << frame + 1;
        EXPECT_FLOAT_EQ(animator->normalizedTime(), expected[frame].second) << "frame " << frame + 1;
    }
    // Pong belongs to frame 5 although the current state after that frame is already Idle.
    EXPECT_EQ(recorder->Frames("Pong"), (std::vector<std::uint64_t>{5}));
}

// Checks both orders in which the two requirements can become true, each with its own animator on
// the same engine.
TEST_F(AnimatorTest, ExitTimeAndConditionsMustBothHold) {
    const char* controller = R"({
        "parameters": [ { "name": "Done", "type": "bool" } ],
        "states": [ { "name": "Work", "clip": { "length": 1 } }, { "name": "Rest" } ],
        "transitions": [ { "from": "Work", "to": "Rest", "exitTime": 0.5, "conditions": [ { "param": "Done" } ] } ] })";
    {
        // The condition holds from the start: the exit time still has to pass.
        Animator* animator = Animate(controller);
        // Set before the first frame, so the condition holds in all five frames and the exit time
        // alone decides when Work is left.
        animator->SetBool("Done", true);
        Step(0.125, 4);  // state time 0.375
        EXPECT_EQ(animator->currentState(), "Work");
        Step(0.125);  // 0.5
        EXPECT_EQ(animator->currentState(), "Rest");
    }
    {
        // The exit time has passed: the condition still has to hold.
        Animator* animator = Animate(controller);
        // Twelve frames bring the state to 1.375 s, well past the exit time and past the end of
        // the clip.
        Step(0.125, 12);
        EXPECT_EQ(animator->currentState(), "Work");
        animator->SetBool("Done", true);
        // The exit time is a threshold and not a single moment, so the transition fires in the
        // first frame in which the condition holds too.
        Step(0.125);
        EXPECT_EQ(animator->currentState(), "Rest");
    }
}

// Normalized time is not wrapped for a looping clip: it goes on counting clip lengths, and this is
// what allows an exit time above 1. Here 2.5 lengths of 0.5 s make 1.25 s, reached in frame 11.
TEST_F(AnimatorTest, ExitTimeCountsLoopsOfALoopingClip) {
    Animator* animator = Animate(R"({
        "states": [ { "name": "Spin", "clip": { "length": 0.5, "loop": true } }, { "name": "Stop" } ],
        "transitions": [ { "from": "Spin", "to": "Stop", "exitTime": 2.5 } ] })");
    Step(0.125, 10);  // state time 1.125: 2.25 clip lengths
    EXPECT_EQ(animator->currentState(), "Spin");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 2.25f);
    Step(0.125);
    EXPECT_EQ(animator->currentState(), "Stop");
}

TEST_F(AnimatorTest, AnyStateTransitionsAreTestedFirst) {
    // The current state's transition is listed first and holds too; the Any one wins.
    Animator* animator = Animate(R"({
        "parameters": [ { "name": "Moving", "type": "bool" }, { "name": "Hit" } ],
        "states": [ { "name": "Idle" }, { "name": "Walk" }, { "name": "Hurt" } ],
        "transitions": [ { "from": "Idle", "to": "Walk", "conditions": [ { "param": "Moving" } ] },
                         { "from": "Any", "to": "Hurt", "conditions": [ { "param": "Hit" } ] },
                         { "from": "Hurt", "to": "Idle", "exitTime": 1 } ] })");
    Step(0.125);
    // Both parameters are set before the same phase, so both transitions hold at once and the
    // order of testing is what decides.
    animator->SetBool("Moving", true);
    animator->SetTrigger("Hit");
    Step(0.125);
    EXPECT_EQ(animator->currentState(), "Hurt");
    EXPECT_FALSE(animator->GetBool("Hit"));
    Step(0.125, 8);  // one clip length in Hurt (no clip: one second)
    EXPECT_EQ(animator->currentState(), "Idle");
    // Moving was never cleared, so the ordinary transition follows as soon as Idle is current
    // again. It needs a frame of its own because the previous phase already spent its one
    // transition on Hurt -> Idle.
    Step(0.125);
    EXPECT_EQ(animator->currentState(), "Walk");
}

// Describes a transition from Any into Pop that is fired twice, once from Idle and once while Pop
// is already playing. The second time decides whether Pop restarts.
struct ToSelfCase {
    const char* name;
    const char* parameters;
    const char* transition;  // Any -> Pop
    std::function<void(Animator&)> fire;
    // Starts with 2, the first entry. A last value of 5 says that the second firing restarted the
    // state.
    std::vector<std::uint64_t> pings;  // frames that entered Pop
};

// Joins the engine fixture and the parameter interface in the same way as the condition tests.
class AnimatorToSelfTest : public AnimatorTest, public ::testing::WithParamInterface<ToSelfCase> {};

// Frame 1 is spent in Idle, frame 2 enters Pop and frames 3 and 4 let it play. The parameter is
// then set again and frame 5 shows whether Pop started over. The clip lasts 2 s, so it does not
// end during the run.
TEST_P(AnimatorToSelfTest, AnyStateTransitionIntoTheCurrentState) {
    const ToSelfCase& c = GetParam();
    Animator* animator = Animate(std::string(R"({ "parameters": )") + c.parameters + R"(,
        "clips": { "Pop": { "length": 2, "events": [ { "time": 0, "hook": "Ping" } ] } },
        "states": [ { "name": "Idle" }, { "name": "Pop", "clip": "Pop" } ],
        "transitions": [ )" + c.transition + " ] }");
    Step(0.125);
    c.fire(*animator);
    Step(0.125);
    ASSERT_EQ(animator->currentState(), "Pop");
    ASSERT_EQ(recorder->Frames("Ping"), (std::vector<std::uint64_t>{2}));
    Step(0.125, 2);
    // For a trigger this is a new signal, since the first one was used up. For a bool or an int it
    // writes the value that is already there.
    c.fire(*animator);
    Step(0.125);  // frame 5
    EXPECT_EQ(recorder->Frames("Ping"), c.pings);
    // Without a restart, Pop has run three frames since frame 2: 3 * 0.125 s of a 2 s clip, or
    // 0.1875. A restart puts it back at 0.
    const bool reenteredNow = c.pings.back() == 5;
    EXPECT_FLOAT_EQ(animator->normalizedTime(), reenteredNow ? 0 : 3 * 0.125f / 2);
}

// When "toSelf" is left out, a transition on triggers alone may restart the current state, and one
// with a bool or int condition may not. A bool stays true after use and would restart the state in
// each phase, which is what BoolWithToSelfTrue asks for and why it pings in 2, 3, 4 and 5. An
// explicit "toSelf" overrides the default both ways.
INSTANTIATE_TEST_SUITE_P(
    Animator, AnimatorToSelfTest,
    ::testing::Values(
        ToSelfCase{"TriggerReenters", R"([ { "name": "Hit" } ])",
                   R"({ "to": "Pop", "conditions": [ { "param": "Hit" } ] })",
                   [](Animator& a) { a.SetTrigger("Hit"); }, {2, 5}},
        ToSelfCase{"TriggerWithToSelfFalse", R"([ { "name": "Hit" } ])",
                   R"({ "to": "Pop", "conditions": [ { "param": "Hit" } ], "toSelf": false })",
                   [](Animator& a) { a.SetTrigger("Hit"); }, {2}},
        ToSelfCase{"BoolDoesNotReenter", R"([ { "name": "On", "type": "bool" } ])",
                   R"({ "to": "Pop", "conditions": [ { "param": "On" } ] })",
                   [](Animator& a) { a.SetBool("On", true); }, {2}},
        ToSelfCase{"IntDoesNotReenter", R"([ { "name": "N", "type": "int" } ])",
                   R"({ "to": "Pop", "conditions": [ { "param": "N", "equals": 1 } ] })",
                   [](Animator& a) { a.SetInteger("N", 1); }, {2}},
        ToSelfCase{"TriggerAndBoolDoesNotReenter", R"([ { "name": "Hit" }, { "name": "On", "type": "bool" } ])",
                   R"({ "to": "Pop", "conditions": [ { "param": "Hit" }, { "param": "On" } ] })",
                   [](Animator& a) {
                       // A fresh trigger is not enough here: the bool among the conditions rules
                       // the restart out.
                       a.SetTrigger("Hit");
                       a.SetBool("On", true);
                   }, {2}},
        ToSelfCase{"BoolWithToSelfTrue", R"([ { "name": "On", "type": "bool" } ])",
                   R"({ "to": "Pop", "conditions": [ { "param": "On" } ], "toSelf": true })",
                   [](Animator& a) { a.SetBool("On", true); }, {2, 3, 4, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

// A transition passed over because of "toSelf" does not count as taken, so it must leave its
// trigger set.
TEST_F(AnimatorTest, SkippedSelfTransitionKeepsItsTrigger) {
    Animator* animator = Animate(R"({ "parameters": [ { "name": "Hit" }, { "name": "Back" } ],
        "states": [ { "name": "Idle" }, { "name": "Pop" } ],
        "transitions": [ { "to": "Pop", "conditions": [ { "param": "Hit" } ], "toSelf": false },
                         { "from": "Pop", "to": "Idle", "conditions": [ { "param": "Back" } ] } ] })");
    Step(0.125);
    animator->SetTrigger("Hit");
    Step(0.125);
    ASSERT_EQ(animator->currentState(), "Pop");
    // Pop is already current, so the Any transition is skipped in the next three frames and Hit
    // stays waiting.
    animator->SetTrigger("Hit");
    Step(0.125, 3);
    EXPECT_EQ(animator->currentState(), "Pop");
    EXPECT_TRUE(animator->GetBool("Hit"));
    animator->SetTrigger("Back");
    // The skipped Any transition does not block the ones listed for Pop, so Back is still acted on
    // in this phase.
    Step(0.125);
    EXPECT_EQ(animator->currentState(), "Idle");
    Step(0.125);  // the kept trigger now sends it back
    EXPECT_EQ(animator->currentState(), "Pop");
    EXPECT_FALSE(animator->GetBool("Hit"));
}

// The condition is true from the start and stays true, so the state could restart without end. The
// limit of one transition per phase is what makes each step finish.
TEST_F(AnimatorTest, BoolSelfTransitionAllowedRestartsEveryPhase) {
    Animator* animator = Animate(R"({ "parameters": [ { "name": "On", "type": "bool", "default": true } ],
        "clips": { "Pop": { "events": [ { "time": 0, "hook": "Ping" } ] } },
        "states": [ { "name": "Pop", "clip": "Pop" } ],
        "transitions": [ { "to": "Pop", "conditions": [ { "param": "On" } ], "toSelf": true } ] })");
    Step(0.125, 3);
    // Entry at frame 1 and the transition right after it: once per phase, never more.
    EXPECT_EQ(recorder->Frames("Ping"), (std::vector<std::uint64_t>{1, 1, 2, 3}));
    // Each phase ends with a restart, so the time gained at its beginning is thrown away again.
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0);
}

// ---- clip events --------------------------------------------------------------------

TEST_F(AnimatorTest, EventsFireInTheFrameTheirTimeIsReached) {
    // State time in frame n is (n - 1) / 8 s: entry at 0, then 1/8 s a frame.
    Animate(R"({ "clips": { "Clip": { "length": 1, "events": [
            { "time": 1.0, "hook": "Pong", "text": "end" },
            { "time": 0.35, "hook": "Pong", "text": "b" },
            { "time": 0.3, "hook": "Ping", "text": "a" },
            { "time": 0.25, "hook": "Ping", "text": "boundary" },
            { "time": 0, "hook": "Ping", "text": "start" } ] } },
        "states": [ { "name": "S", "clip": "Clip" } ] })");
    // Runs far past the end at frame 9, which shows that a clip without looping fires nothing more
    // once it is over.
    Step(0.125, 20);
    // An event exactly on a frame's time belongs to that frame, so 0.25 fires in frame 3. Both 0.3
    // and 0.35 lie between 0.25 and 0.375, so they share frame 4 and come in time order although
    // the controller lists them the other way round.
    EXPECT_EQ(recorder->calls, (std::vector<HookCall>{{"Ping", 1, "start"},
                                                      {"Ping", 3, "boundary"},
                                                      {"Ping", 4, "a"},
                                                      {"Pong", 4, "b"},
                                                      {"Pong", 9, "end"}}));
}

TEST_F(AnimatorTest, EventPassesItsValueToTheHook) {
    // The number 1.5 has an exact binary form, so the argument can be compared without a
    // tolerance.
    Animate(R"({ "clips": { "Clip": { "events": [ { "time": 0, "hook": "Ping", "text": "x", "number": 1.5, "integer": -3 } ] } },
        "states": [ { "name": "S", "clip": "Clip" } ] })");
    Step(0.125);
    // Fatal, because the following lines index the first argument.
    ASSERT_EQ(recorder->args.size(), 1u);
    EXPECT_EQ(recorder->args[0].text, "x");
    EXPECT_EQ(recorder->args[0].number, 1.5f);
    EXPECT_EQ(recorder->args[0].integer, -3);
}

// One clip of a second with an event at its start and one in its middle, played with given frame
// lengths. The two lists hold the frames in which the events should fire, with a frame repeated if
// an event fires more than once in it.
struct PassCase {
    const char* name;
    bool loop;
    float speed;
    // One entry per frame. The first adds no state time, because frame 1 enters the state at 0
    // whatever its length.
    std::vector<double> steps;
    std::vector<std::uint64_t> ping;  // event at 0
    std::vector<std::uint64_t> pong;  // event at 0.5
};

class AnimatorEventPassTest : public AnimatorTest, public ::testing::WithParamInterface<PassCase> {};

// An event has to fire once for every time the playback passes it, whether the frames are short,
// fast or longer than the clip.
TEST_P(AnimatorEventPassTest, EventsFireOncePerPass) {
    const PassCase& c = GetParam();
    // The speed is written by std::to_string, so 2 becomes 2.000000, which JSON reads as the same
    // number.
    Animate(std::string(R"({ "clips": { "Clip": { "length": 1, "loop": )") + (c.loop ? "true" : "false") +
            R"(, "events": [ { "time": 0, "hook": "Ping" }, { "time": 0.5, "hook": "Pong" } ] } },
            "states": [ { "name": "S", "clip": "Clip", "speed": )" + std::to_string(c.speed) + " } ] }");
    for (double dt : c.steps) Step(dt);
    EXPECT_EQ(recorder->Frames("Ping"), c.ping);
    EXPECT_EQ(recorder->Frames("Pong"), c.pong);
}

// Takes the first list by value so it can append to it and return it without touching the
// caller's.
std::vector<double> Join(std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// In LoopingLongFrame, frame 2 runs from 0 to 2.5 s and passes 0.5, 1, 1.5, 2 and 2.5: three Pongs
// and two Pings, all in frame 2. At speed 2 a step of 0.25 moves half a clip, so LoopingFast
// alternates between the two events from frame to frame.
INSTANTIATE_TEST_SUITE_P(
    Animator, AnimatorEventPassTest,
    ::testing::Values(PassCase{"Looping", true, 1, Repeat(0.25, 12), {1, 5, 9}, {3, 7, 11}},
                      PassCase{"NotLooping", false, 1, Repeat(0.25, 12), {1}, {3}},
                      PassCase{"LoopingFast", true, 2, Repeat(0.25, 6), {1, 3, 5}, {2, 4, 6}},
                      PassCase{"NotLoopingFast", false, 2, Repeat(0.25, 6), {1}, {2}},
                      // One long frame passes several loops: each pass fires.
                      PassCase{"LoopingLongFrame", true, 1, {0.25, 2.5}, {1, 2, 2}, {2, 2, 2}},
                      PassCase{"NotLoopingLongFrame", false, 1, {0.25, 2.5}, {1}, {2}},
                      // A pass ending exactly on the loop point fires the event at 0 then, not again later.
                      PassCase{"LoopingEndsOnLoopPoint", true, 1, Join({0.25}, Repeat(0.5, 4)), {1, 3, 5}, {2, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses a frame length that has no exact binary form, so the summed time drifts slightly around the
// event times. An event must neither be skipped nor fire twice because of that.
TEST_F(AnimatorTest, LoopingEventsAtSixtyFramesASecondFireOncePerLoop) {
    Animate(R"({ "clips": { "Clip": { "length": 1, "loop": true,
            "events": [ { "time": 0, "hook": "Ping" }, { "time": 0.5, "hook": "Pong" } ] } },
        "states": [ { "name": "S", "clip": "Clip" } ] })");
    // 320 frames reach about 5.3 s. Ping falls on 0, 1, 2, 3, 4 and 5 s, six times, and Pong on
    // 0.5 up to 4.5 s, five times.
    Step(HeadlessRunner::kFrame, 60 * 5 + 20);  // a little over five loops
    const auto ping = recorder->Frames("Ping"), pong = recorder->Frames("Pong");
    ASSERT_EQ(ping.size(), 6u);
    ASSERT_EQ(pong.size(), 5u);
    EXPECT_EQ(ping[0], 1u);
    // One frame of tolerance covers a crossing that rounding moves to a neighbouring frame.
    for (size_t i = 1; i < ping.size(); ++i) EXPECT_NEAR(static_cast<double>(ping[i] - ping[i - 1]), 60, 1) << i;
    // Half a second is 30 steps after the entry in frame 1, so the first Pong is due near frame 31
    // and the others follow 60 frames apart.
    for (size_t i = 0; i < pong.size(); ++i)
        EXPECT_NEAR(static_cast<double>(pong[i]), 31 + 60.0 * static_cast<double>(i), 1) << i;
}

TEST_F(AnimatorTest, EventWithoutAnyHookLogsAnErrorAndOthersStillFire) {
    // Captures from before the controller is set, so the check after two frames also covers
    // messages logged while setting it up.
    LogCapture log;
    Animate(R"({ "clips": { "Clip": { "events": [ { "time": 0.25, "hook": "Vanish" }, { "time": 0.25, "hook": "Ping" } ] } },
        "states": [ { "name": "S", "clip": "Clip" } ] })");
    Step(0.125, 2);
    // At 0.125 s the event is not due yet. The missing hook is reported when the event fires and
    // not in advance.
    EXPECT_FALSE(log.Contains("Vanish"));
    Step(0.125);
    EXPECT_TRUE(log.Contains("error: ")) << log.text();
    EXPECT_TRUE(log.Contains("Vanish")) << log.text();
    EXPECT_TRUE(log.Contains("\"Actor\"")) << log.text();
    // Ping shares its time with the event that has no receiver and comes after it, so the failure
    // must not end the frame's events.
    EXPECT_EQ(recorder->Frames("Ping"), (std::vector<std::uint64_t>{3}));
}

// A hook may change the state while the animator is still working through the events of a frame.
// Those left over belong to a state that is no longer current and must be dropped.
TEST_F(AnimatorTest, EventThatChangesStateStopsTheLeftStatesEvents) {
    Animator* animator = Animate(R"({ "clips": {
            "A": { "events": [ { "time": 0.25, "hook": "GoTo", "text": "B" }, { "time": 0.25, "hook": "Ping" },
                               { "time": 0.375, "hook": "Ping" } ] },
            "B": { "events": [ { "time": 0, "hook": "Pong" } ] } },
        "states": [ { "name": "A", "clip": "A" }, { "name": "B", "clip": "B" } ] })");
    Step(0.125);
    // This single frame covers 0 to 0.5 s and so has all three events of A due. GoTo comes first
    // and enters B at once, which fires Pong in the same frame, and neither Ping is heard.
    Step(0.5);
    EXPECT_EQ(recorder->calls, (std::vector<HookCall>{{"GoTo", 2, "B"}, {"Pong", 2, ""}}));
    EXPECT_EQ(animator->currentState(), "B");
    // B starts at 0. The part of the long frame that lies after the event at 0.25 s is not carried
    // over to it.
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0);
}

// ---- property tracks ----------------------------------------------------------------

TEST_F(AnimatorTest, TracksInterpolateTheirProperties) {
    // Built by hand instead of with Animate, because the tracks address children by name and those
    // need their own widgets and starting values.
    actor = engine.CreateObject("Actor");
    // The z of 7 is there to be kept: position keys with two numbers must not reset it to 0.
    actor->localPosition({0, 0, 7});
    GameObject* icon = engine.CreateObject("Icon", actor);
    // Starts with an image that no key names, so the first row shows that the track has taken
    // over.
    icon->AddComponent<Sprite>()->image("start");
    icon->AddComponent<Label>();
    GameObject* tint = engine.CreateObject("Tint", actor);
    // The color track gives no alpha, so this half transparency has to survive it.
    tint->AddComponent<Sprite>()->alpha(0.5f);
    GameObject* bar = engine.CreateObject("Bar", actor);
    bar->AddComponent<Sprite>();
    GameObject* spark = engine.CreateObject("Spark", actor);
    actor->AddComponent<Animator>()->SetController(Controller(R"({ "clips": { "Clip": { "length": 1, "tracks": [
        { "property": "position", "keys": [ [0, [0, 0]], [1, [8, -4]] ] },
        { "path": "Icon", "property": "scale", "keys": [ [0, [0, 0, 1]], [0.5, [2, 2, 1]], [1, [1, 1, 1]] ] },
        { "path": "Icon", "property": "rotation", "keys": [ [0.5, 0], [1, 90] ] },
        { "path": "Icon", "property": "alpha", "keys": [ [0, 0], [1, 1] ] },
        { "path": "Icon", "property": "sprite", "keys": [ [0.25, "a"], [0.75, "b"] ] },
        { "path": "Tint", "property": "color", "keys": [ [0, [1, 0, 0]], [1, [0, 0, 1]] ] },
        { "path": "Bar", "property": "fill", "keys": [ [0, 0], [1, 1] ] },
        { "path": "Spark", "property": "active", "keys": [ [0, false], [0.75, true] ] } ] } },
        "states": [ { "name": "S", "clip": "Clip" } ] })"));

    // The expected values of all animated properties at one moment, with scale standing for both x
    // and y.
    struct Row {
        float t;
        float x, y;
        float scale;
        float rotation;
        float alpha;
        const char* image;
        float red, blue;
        float fill;
        bool spark;
    };
    // One row a frame, 0.25 s apart; the clip ends at 1 and holds its last keys.
    const Row rows[] = {
        {0.00f, 0, 0, 0.0f, 0, 0.00f, "a", 1.00f, 0.00f, 0.00f, false},
        {0.25f, 2, -1, 1.0f, 0, 0.25f, "a", 0.75f, 0.25f, 0.25f, false},
        {0.50f, 4, -2, 2.0f, 0, 0.50f, "a", 0.50f, 0.50f, 0.50f, false},
        {0.75f, 6, -3, 1.5f, 45, 0.75f, "b", 0.25f, 0.75f, 0.75f, true},
        {1.00f, 8, -4, 1.0f, 90, 1.00f, "b", 0.00f, 1.00f, 1.00f, true},
        {1.25f, 8, -4, 1.0f, 90, 1.00f, "b", 0.00f, 1.00f, 1.00f, true},
    };
    // Numbers are blended between keys: scale at 0.75 s is halfway from 2 to 1, so 1.5. Images and
    // the active flag switch when a key is reached. Before its first key a track already shows
    // that key's value, so rotation is 0 and the image is "a" at time 0.
    for (const Row& r : rows) {
        Step(0.25);
        // Adds the row's time to failure messages, since the expectations in the loop share their
        // source lines.
        SCOPED_TRACE(testing::Message() << "t = " << r.t);
        EXPECT_FLOAT_EQ(actor->localPosition().x, r.x);
        EXPECT_FLOAT_EQ(actor->localPosition().y, r.y);
        EXPECT_FLOAT_EQ(actor->localPosition().z, 7);  // two numbers leave z alone
        EXPECT_FLOAT_EQ(icon->localScale().x, r.scale);
        EXPECT_FLOAT_EQ(icon->localScale().y, r.scale);
        EXPECT_FLOAT_EQ(icon->localRotation(), r.rotation);
        EXPECT_FLOAT_EQ(icon->GetComponent<Sprite>()->alpha(), r.alpha);
        EXPECT_FLOAT_EQ(icon->GetComponent<Label>()->alpha(), r.alpha);  // every widget of the object
        EXPECT_EQ(icon->GetComponent<Sprite>()->image(), r.image);
        const Color c = tint->GetComponent<Sprite>()->color();
        EXPECT_FLOAT_EQ(c.r, r.red);
        EXPECT_FLOAT_EQ(c.g, 0);
        EXPECT_FLOAT_EQ(c.b, r.blue);
        EXPECT_FLOAT_EQ(c.a, 0.5f);  // three numbers leave alpha alone
        EXPECT_FLOAT_EQ(bar->GetComponent<Sprite>()->fillAmount(), r.fill);
        EXPECT_EQ(spark->activeSelf(), r.spark);
    }
}

TEST_F(AnimatorTest, LoopingTrackWrapsAround) {
    Animate(R"({ "clips": { "Clip": { "length": 1, "loop": true,
            "tracks": [ { "property": "position", "keys": [ [0, 0], [1, 10] ] } ] } },
        "states": [ { "name": "S", "clip": "Clip" } ] })");
    // At 1 s the clip is back at its start, so frame 5 shows 0 and not the last key's 10. A key
    // with a single number moves x.
    const float expected[] = {0, 2.5f, 5, 7.5f, 0, 2.5f};
    for (float x : expected) {
        Step(0.25);
        EXPECT_FLOAT_EQ(actor->localPosition().x, x) << "frame " << engine.currentFrame();
    }
}

// A bob from 0 up to 10 and back in a second; "idle" as given.
std::string Bob(bool idle) {
    // The bob starts and ends at 0, so a loop that stops at the end of its cycle does not jump.
    // The Hit clip moves between 20 and 30, outside the bob's range, so x alone tells which clip
    // is being applied.
    return std::string(R"({ "parameters": [ { "name": "Hit" } ],
        "clips": { "Bob": { "length": 1, "loop": true, "idle": )") + (idle ? "true" : "false") + R"(,
                            "events": [ { "time": 0.5, "hook": "Ping" } ],
                            "tracks": [ { "property": "position", "keys": [ [0, 0], [0.5, 10], [1, 0] ] } ] },
                   "Hit": { "length": 0.5, "tracks": [ { "property": "position", "keys": [ [0, 20], [0.5, 30] ] } ] } },
        "states": [ { "name": "Bob", "clip": "Bob" }, { "name": "Hit", "clip": "Hit" } ],
        "transitions": [ { "from": "Any", "to": "Hit", "conditions": [ { "param": "Hit" } ] } ] })";
}

TEST_F(AnimatorTest, IdleLoopLeftAloneEndsItsCycleAndRestsOnItsFirstPoseUntilATap) {
    Animate(Bob(true));
    Step(0.25, 3);
    engine.WakeIdleMotions();  // at 0.75 s: they rest from 4.75 s on
    // After 18 frames the state time is 4.25 s, a quarter into the fifth cycle, while the idle
    // motions are one step away from running out.
    Step(0.25, 15);
    ASSERT_TRUE(engine.idleMotionsAwake());
    EXPECT_FLOAT_EQ(actor->localPosition().x, 5);  // a quarter into a cycle
    // Counted just before the rest period begins, so that the checks below do not depend on how
    // many cycles were played so far.
    const size_t pings = recorder->calls.size();
    Step(0.25);
    ASSERT_FALSE(engine.idleMotionsAwake());
    EXPECT_FLOAT_EQ(actor->localPosition().x, 10) << "the cycle under way plays on";
    EXPECT_EQ(recorder->calls.size(), pings + 1) << "its events still fire";
    Step(0.25);
    EXPECT_FLOAT_EQ(actor->localPosition().x, 5);
    // Three seconds, enough for three more cycles. The first of these frames completes the running
    // cycle at 5 s, and from there on both the pose and the events stand still.
    Step(0.25, 12);
    EXPECT_FLOAT_EQ(actor->localPosition().x, 0) << "held on its first pose";
    EXPECT_EQ(recorder->calls.size(), pings + 1) << "a resting loop fires nothing";
    engine.input().InjectTap(Vec2{300, 300});  // anywhere
    // The tap is handled and the loop moves on within the same frame: x = 5 is one step of 0.25 s
    // away from the resting pose.
    Step(0.25);
    EXPECT_TRUE(engine.idleMotionsAwake());
    EXPECT_FLOAT_EQ(actor->localPosition().x, 5) << "a tap wakes it where it rested";
}

TEST_F(AnimatorTest, OnlyIdleLoopsRestAndAResterStillTakesItsTransitions) {
    // Kept in locals because the second Animate call points actor at the other object.
    Animator* idle = Animate(Bob(true));
    GameObject* resting = actor;
    Animate(Bob(false));
    GameObject* busy = actor;
    // With the idle time a whole number of seconds k, these 4k + 6 frames reach a state time of k
    // + 1.25 s. The loop that is not idle is then a quarter into a cycle, at 5, and the idle one
    // has had time to finish its last cycle and stop at 0.
    Step(0.25, static_cast<int>(Engine::kIdleMotionSeconds) * 4 + 6);  // rested a while
    EXPECT_FLOAT_EQ(resting->localPosition().x, 0);
    EXPECT_FLOAT_EQ(busy->localPosition().x, 5);
    // No tap is sent, so the animator has to test its transitions while its loop is resting.
    idle->SetTrigger("Hit");
    Step(0.25);
    EXPECT_EQ(idle->currentState(), "Hit");
    EXPECT_FLOAT_EQ(resting->localPosition().x, 20);
    Step(0.25);
    // Halfway through the Hit clip of 0.5 s, between 20 and 30. Resting holds back idle clips, not
    // the animator as a whole.
    EXPECT_FLOAT_EQ(resting->localPosition().x, 25) << "a clip that is not idle plays";
}

TEST_F(AnimatorTest, WakingTheIdleMotionsKeepsAnIdleLoopGoing) {
    Animate(Bob(true));
    // Runs for three times the idle limit in frames of 0.25 s. Waking every 8 frames means every 2
    // s, which comes before the limit each time.
    for (int i = 0; i < static_cast<int>(Engine::kIdleMotionSeconds) * 4 * 3; ++i) {
        if (i % 8 == 0) engine.WakeIdleMotions();  // as a stage does after each step of its turn
        Step(0.25);
    }
    const float before = actor->localPosition().x;
    Step(0.25);
    // In steps of 0.25 s the bob goes 0, 5, 10, 5, so two frames in a row differ wherever the
    // cycle stands, and equal values would mean the loop is at rest.
    EXPECT_NE(actor->localPosition().x, before);
}

// A new state's pose is shown in the frame that enters it. Otherwise the object would be drawn for
// one frame in its old pose after the state had changed.
TEST_F(AnimatorTest, EnteringAStateAppliesItsTracksAtTimeZero) {
    Animator* animator = Animate(R"({ "parameters": [ { "name": "Go" } ],
        "clips": { "Grow": { "tracks": [ { "property": "scale", "keys": [ [0, [3, 3, 1]], [1, [5, 5, 1]] ] } ] } },
        "states": [ { "name": "Idle" }, { "name": "Grow", "clip": "Grow" } ],
        "transitions": [ { "from": "Idle", "to": "Grow", "conditions": [ { "param": "Go" } ] } ] })");
    Step(0.125);
    // Idle has no clip, so nothing writes the scale and it keeps its value of 1.
    EXPECT_FLOAT_EQ(actor->localScale().x, 1);
    animator->SetTrigger("Go");
    Step(0.125);
    EXPECT_FLOAT_EQ(actor->localScale().x, 3);
    // Half a second into keys from 3 to 5 gives 3 + 0.5 * 2 = 4.
    Step(0.5);
    EXPECT_FLOAT_EQ(actor->localScale().x, 4);
}

// ---- activity and Play ----------------------------------------------------------------

struct PauseCase {
    const char* name;
    // Two halves of one pause: resume must undo exactly what stop did. The parent is passed along
    // for the case that switches off the parent and not the object itself.
    std::function<void(Animator&, GameObject& parent)> stop, resume;
};

// Runs the same checks for each way of pausing, on the engine fixture.
class AnimatorPauseTest : public AnimatorTest, public ::testing::WithParamInterface<PauseCase> {};

// A paused animator keeps its place: no time passes, no events fire and no properties are written,
// and it goes on from the same point afterwards.
TEST_P(AnimatorPauseTest, InactiveAnimatorDoesNotAdvance) {
    const PauseCase& c = GetParam();
    GameObject* parent = engine.CreateObject("Parent");
    Animator* animator = Animate(R"({ "clips": { "Clip": { "length": 1, "loop": true,
            "events": [ { "time": 0.5, "hook": "Pong" } ],
            "tracks": [ { "property": "position", "keys": [ [0, 0], [1, 8] ] } ] } },
        "states": [ { "name": "S", "clip": "Clip" } ] })",
                                 parent);
    Step(0.125, 3);  // state time 0.25
    c.stop(*animator, *parent);
    // Twelve frames are 1.5 s, enough to pass the event at 0.5 s and go round the loop if time
    // were still counted.
    Step(0.125, 12);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.25f);
    EXPECT_TRUE(recorder->calls.empty());
    // Moves the object to a place outside the track's range of 0 to 8. A track still being applied
    // would pull x back to 2.
    actor->localPosition({-1, 0, 0});
    Step(0.125);
    EXPECT_FLOAT_EQ(actor->localPosition().x, -1);  // its tracks are not applied either
    c.resume(*animator, *parent);
    Step(0.125, 2);  // resumes where it stopped
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
    // Frames 4 to 16 were spent paused, so frames 17 and 18 bring the time from 0.25 to 0.5 s,
    // where the event lies.
    EXPECT_EQ(recorder->Frames("Pong"), (std::vector<std::uint64_t>{18}));
    EXPECT_FLOAT_EQ(actor->localPosition().x, 4);
}

// In the first two cases the object is inactive in the scene, by itself or through its parent. In
// the third it stays active and just the animator component is switched off.
INSTANTIATE_TEST_SUITE_P(
    Animator, AnimatorPauseTest,
    ::testing::Values(PauseCase{"ObjectInactive", [](Animator& a, GameObject&) { a.gameObject()->SetActive(false); },
                                [](Animator& a, GameObject&) { a.gameObject()->SetActive(true); }},
                      PauseCase{"ParentInactive", [](Animator&, GameObject& p) { p.SetActive(false); },
                                [](Animator&, GameObject& p) { p.SetActive(true); }},
                      PauseCase{"ComponentDisabled", [](Animator& a, GameObject&) { a.enabled(false); },
                                [](Animator& a, GameObject&) { a.enabled(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, AnimatorOnAnObjectInactiveFromTheStartWaitsForIt) {
    m_resources->Set("Animators/Blink", R"({ "clips": { "Clip": { "events": [ { "time": 0, "hook": "Ping" } ] } },
        "states": [ { "name": "S", "clip": "Clip" } ] })");
    GameObject* go = engine.CreateObject("Lamp");
    // Done before the components are added, so the animator is never active until the test
    // switches the object on.
    go->SetActive(false);
    auto* rec = go->AddComponent<EventRecorder>();
    auto* animator = go->AddComponent<Animator>();
    animator->m_strController = "Animators/Blink";
    Step(0.125, 4);
    EXPECT_TRUE(rec->calls.empty());
    go->SetActive(true);
    // Frame 5 is the animator's first: it enters the state at 0 and fires the event. Frame 6 adds
    // 0.125 s, and the four frames before count for nothing.
    Step(0.125, 2);
    EXPECT_EQ(rec->Frames("Ping"), (std::vector<std::uint64_t>{5}));
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.125f);
}

// Play works outside the frame phase: the state, its events at time 0 and its pose are all in
// place when the call returns, so a caller can rely on them at once.
TEST_F(AnimatorTest, PlayEntersAStateAtOnce) {
    Animator* animator = Animate(R"({
        "clips": { "Idle": { "events": [ { "time": 0, "hook": "Ping", "text": "idle" } ] },
                   "Pop": { "length": 0.5, "events": [ { "time": 0, "hook": "Pong", "text": "pop" } ],
                            "tracks": [ { "property": "scale", "keys": [ [0, [2, 2, 1]], [0.5, [1, 1, 1]] ] } ] } },
        "states": [ { "name": "Idle", "clip": "Idle" }, { "name": "Pop", "clip": "Pop" } ] })");
    // Played before the first frame: the entry state is never entered.
    animator->Play("Pop");
    EXPECT_EQ(animator->currentState(), "Pop");
    // Frame 0, because no step has run yet. No Ping appears, so the Idle entry state was skipped
    // altogether.
    EXPECT_EQ(recorder->calls, (std::vector<HookCall>{{"Pong", 0, "pop"}}));
    EXPECT_FLOAT_EQ(actor->localScale().x, 2);  // its tracks at time 0 apply at once
    // The state was already entered by Play, so the first step advances it like any other: two
    // steps make 0.25 s of a 0.5 s clip.
    Step(0.125, 2);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f);
    EXPECT_EQ(recorder->calls.size(), 1u);
    // Playing the current state restarts it.
    animator->Play("Pop");
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0);
    EXPECT_FLOAT_EQ(actor->localScale().x, 2);
    // The restart fires the event at time 0 again. Its frame is 2, the last step that ran, since
    // Play was called between steps.
    EXPECT_EQ(recorder->Frames("Pong"), (std::vector<std::uint64_t>{0, 2}));
    animator->Play("Idle");
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_EQ(recorder->calls.back(), (HookCall{"Ping", 2, "idle"}));
}

}  // namespace
}  // namespace lumo
