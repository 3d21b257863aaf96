// The script runner of `lumo --script`: reading its lines, the design
// coordinates of taps, and the commands on a small scene of objects.
#include "app/ScriptRunner.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/Headless.h"
#include "platform/Renderer.h"
#include "platform/Screen.h"
#include "tests/TestSupport.h"

namespace lumo {
namespace {

using K = ScriptCommand::Kind;

// Fields that are not given keep their ScriptCommand defaults. The table in ReadsEachCommand
// relies on this, since it compares the unused fields as well.
ScriptCommand Command(K kind, std::string text = {}) {
    ScriptCommand c;
    c.kind = kind;
    c.text = std::move(text);
    return c;
}
ScriptCommand Wait(int frames) {
    ScriptCommand c = Command(K::Wait);
    c.frames = frames;
    return c;
}
ScriptCommand TapAt(float x, float y) {
    ScriptCommand c = Command(K::TapAt);
    c.point = Vec2{x, y};
    return c;
}
// The key name in the script is not kept in text: the expected command has an empty text and only
// the key set.
ScriptCommand Press(Key key) {
    ScriptCommand c = Command(K::Key);
    c.key = key;
    return c;
}

// The table covers the edges of the grammar: blanks, tabs and a trailing carriage return are
// ignored, a wait may be 0 or 100000 frames, and blanks may stand on either side of a tap's comma.
// Back and Escape give the same key. Quotes around a path or file name are stripped, and they let
// a name contain blanks.
TEST(ScriptLineTest, ReadsEachCommand) {
    const std::pair<const char*, ScriptCommand> cases[] = {
        {"", Command(K::Blank)},
        {"   \t\r", Command(K::Blank)},
        {"# tap 1,2", Command(K::Blank)},
        {"  # indented comment", Command(K::Blank)},
        {"wait 30", Wait(30)},
        {"  wait\t0  \r", Wait(0)},
        {"wait 100000", Wait(100000)},
        {"tap 360,640", TapAt(360, 640)},
        {"tap 0, 1280", TapAt(0, 1280)},
        {"tap 12.5 ,720", TapAt(12.5f, 720)},
        {R"(tap "UI Root Pop/Panel (UI)/Pause")", Command(K::TapPath, "UI Root Pop/Panel (UI)/Pause")},
        {"key Escape", Press(Key::Escape)},
        {"key Back", Press(Key::Escape)},
        {"key Enter", Press(Key::Enter)},
        {"key Space", Press(Key::Space)},
        {"key Backspace", Press(Key::Backspace)},
        {"shot out/first.png", Command(K::Shot, "out/first.png")},
        {R"(shot "two words.png")", Command(K::Shot, "two words.png")},
        {"dump stack.json", Command(K::Dump, "stack.json")},
        {R"(expect "UI Root/Blocks")", Command(K::Expect, "UI Root/Blocks")},
        {R"(expect-not "UI Root Pop/Result")", Command(K::ExpectNot, "UI Root Pop/Result")},
        {"expect-quit", Command(K::ExpectQuit)},
    };
    for (const auto& [line, want] : cases) {
        SCOPED_TRACE(line);
        std::string error;
        const auto command = ParseScriptLine(line, &error);
        // The assertion must come before the fields are read, because the result is empty when the
        // line is refused. It also ends the whole test, so later cases do not run after such a
        // failure.
        ASSERT_TRUE(command) << error;
        // Fields that do not belong to the command are compared too, so a tap that also changed
        // the frame count would fail here.
        EXPECT_EQ(command->kind, want.kind);
        EXPECT_EQ(command->frames, want.frames);
        EXPECT_EQ(command->point.x, want.point.x);
        EXPECT_EQ(command->point.y, want.point.y);
        EXPECT_EQ(command->text, want.text);
        EXPECT_EQ(command->key, want.key);
    }
}

// Messages are compared word for word. Names are case-sensitive, so "Wait" is unknown, and a
// command must be set off from its argument, so "tap360,640" is one unknown word. A missing
// argument gets the bare message, while a wrong one is quoted after "not". A point that parses but
// lies outside the area has its own message, and so does nan, which fails no plain less-than or
// greater-than test.
TEST(ScriptLineTest, RefusesWhatIsNoCommand) {
    const std::pair<const char*, const char*> cases[] = {
        {"jump 3", R"(unknown command "jump")"},
        {"Wait 3", R"(unknown command "Wait")"},
        {"tap360,640", R"(unknown command "tap360,640")"},
        {"wait", "wait needs a number of frames from 0 to 100000"},
        {"wait soon", R"(wait needs a number of frames from 0 to 100000, not "soon")"},
        {"wait -1", R"(wait needs a number of frames from 0 to 100000, not "-1")"},
        {"wait 100001", R"(wait needs a number of frames from 0 to 100000, not "100001")"},
        {"wait 3 frames", R"(wait needs a number of frames from 0 to 100000, not "3 frames")"},
        {"tap", R"(tap needs X,Y or "PATH")"},
        {"tap 360", R"(tap needs X,Y or "PATH", not "360")"},
        {"tap 360,", R"(tap needs X,Y or "PATH", not "360,")"},
        {"tap a,b", R"(tap needs X,Y or "PATH", not "a,b")"},
        {"tap 1,2,3", R"(tap needs X,Y or "PATH", not "1,2,3")"},
        {"tap 720.5,0", "tap 720.5,0 is outside the design area (0,0 to 720,1280)"},
        {"tap 0,-1", "tap 0,-1 is outside the design area (0,0 to 720,1280)"},
        {"tap nan,5", "tap nan,5 is outside the design area (0,0 to 720,1280)"},
        {R"(tap "UI Root)", R"(tap needs an object's path in quotes, not ""UI Root")"},
        {R"(tap "")", R"(tap needs an object's path in quotes, not """")"},
        {R"(tap "A" now)", R"(tap needs an object's path in quotes, not ""A" now")"},
        {"key", "key needs Escape, Back, Enter, Space or Backspace"},
        {"key escape", R"(key needs Escape, Back, Enter, Space or Backspace, not "escape")"},
        {"key F12", R"(key needs Escape, Back, Enter, Space or Backspace, not "F12")"},
        {"shot", "shot needs a file name"},
        {R"(shot "open.png)", R"(shot needs a file name, not ""open.png")"},
        {"dump", "dump needs a file name"},
        {"expect UI Root", R"(expect needs an object's path in quotes, not "UI Root")"},
        {"expect-not", "expect-not needs an object's path in quotes"},
        {"expect-quit now", R"(expect-quit takes nothing, not "now")"},
    };
    for (const auto& [line, why] : cases) {
        SCOPED_TRACE(line);
        std::string error;
        EXPECT_FALSE(ParseScriptLine(line, &error));
        // The refusal must also fill in the error; an empty result with no reason would fail here.
        EXPECT_EQ(error, why);
    }
}

// Design points count from the top left; the scene's origin is the centre
// of the design area with y upwards.
TEST(ScriptLineTest, DesignPointsLandOnTheScene) {
    // The mapping is x - 360 and 640 - y. Design (100, 200) becomes (-260, 440), and (249, 495)
    // becomes (-111, 145).
    const std::pair<Vec2, Vec2> cases[] = {
        {{0, 0}, {-360, 640}},     {{720, 0}, {360, 640}},      {{360, 640}, {0, 0}},
        {{720, 1280}, {360, -640}}, {{100, 200}, {-260, 440}}, {{249, 495}, {-111, 145}},
    };
    for (const auto& [design, scene] : cases) {
        SCOPED_TRACE(testing::Message() << design.x << "," << design.y);
        const Vec2 at = DesignPointToScene(design);
        EXPECT_FLOAT_EQ(at.x, scene.x);
        EXPECT_FLOAT_EQ(at.y, scene.y);
    }
}

TEST(ScriptParseTest, KeepsEachCommandWithItsLine) {
    std::string error;
    const auto script = Script::Parse("# opening\r\nwait 2\r\n\r\n  tap 1,2\nexpect \"A\"", "s.txt", &error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->name, "s.txt");
    // Stops the test on a wrong count, since the indexing below needs three steps.
    ASSERT_EQ(script->steps.size(), 3u);
    EXPECT_EQ(script->steps[0].line, 2);
    EXPECT_EQ(script->steps[0].command.kind, K::Wait);
    EXPECT_EQ(script->steps[1].line, 4);
    EXPECT_EQ(script->steps[1].command.kind, K::TapAt);
    EXPECT_EQ(script->steps[2].line, 5);
    EXPECT_EQ(script->steps[2].command.text, "A");

    // The first line that is no command is named, with its file.
    EXPECT_FALSE(Script::Parse("wait 1\n\n# x\nwiat 2\njump\n", "dir/s.txt", &error));
    EXPECT_EQ(error, R"(dir/s.txt:4: unknown command "wiat")");
}

// Counts the clicks on its object's collider.
class Clicks : public Component {
public:
    void Awake() override {
        // The callback holds a raw pointer to this component, so the component must live as long
        // as clicks can arrive.
        TapListener::Get(gameObject())->onClick = [this](GameObject*) { ++count; };
    }
    int count = 0;
};

// Notes the keys that went down in each frame.
class KeyWatch : public Component {
public:
    void Update() override {
        // Keys that go down in the same frame are noted in the order of this list, not in the
        // order they were pressed.
        for (Key k : {Key::Escape, Key::Enter, Key::Space, Key::Backspace})
            if (gameObject()->engine().input().GetKeyDown(k)) seen.push_back(k);
    }
    std::vector<Key> seen;
};

// Gives each test its own engine, offscreen renderer and script runner on top of the in-memory
// platform. The members are empty until SetUp fills them, which lets TearDown choose the order in
// which they go. Within one test they persist, so taps and keys left waiting by one Run are still
// there for the next.
class ScriptRunnerTest : public test::PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        m_runner.emplace(1);
        std::string error;
        // The picture is the 720 by 1280 design area at one eighth of its size, so scripts still
        // tap in design units.
        m_renderer = Renderer::CreateOffscreen(90, 160, error);
        // The renderer is dereferenced on the next line, so a failed creation has to stop here.
        // TearDown still runs then, and resetting an empty member does nothing.
        ASSERT_TRUE(m_renderer) << error;
        m_script.emplace(*m_runner, *m_renderer);
    }
    void TearDown() override {
        // Teardown goes from user to used: the script runner was built on the engine runner and
        // the renderer, so it goes first. The base class comes last and takes away the settings
        // and resources after the engine is gone.
        m_script.reset();
        m_runner.reset();
        m_renderer.reset();
        // This is a static member, so a function set by one test would otherwise be called in the
        // next.
        ScriptRunner::stackNames = nullptr;
        PlatformFixture::TearDown();
    }

    Engine& engine() { return m_runner->engine(); }
    // A null parent makes the object a scene root, which is where a script path begins. The
    // position is relative to the parent.
    GameObject* Add(const char* name, GameObject* parent, Vec3 at) {
        GameObject* go = engine().CreateObject(name, parent);
        go->localPosition(at);
        return go;
    }
    Clicks* Button(const char* name, GameObject* parent, Vec3 at, Vec2 size = {40, 40}, Vec2 centre = {}) {
        GameObject* go = Add(name, parent, at);
        auto* collider = go->AddComponent<BoxCollider2D>();
        collider->m_vSize = size;
        collider->m_vCenter = centre;
        // Adding Clicks runs its Awake, which hooks the click listener. The object keeps the
        // component; callers hold the pointer just to read the count.
        return go->AddComponent<Clicks>();
    }
    // Runs the script text; empty when it ran to its end, else the error.
    std::string Run(std::string_view text) {
        std::string error;
        auto script = Script::Parse(text, "s.txt", &error);
        // The prefix tells a parse failure from a run failure, as both kinds of message begin with
        // the file and line.
        if (!script) return "(no script) " + error;
        return m_script->Run(*script, error) ? std::string() : error;
    }

    std::optional<HeadlessRunner> m_runner;
    std::unique_ptr<Renderer> m_renderer;
    std::optional<ScriptRunner> m_script;
};

// Checks how a tap finds its point and when it is delivered. A path aims at the collider's centre
// if the object has one, otherwise at its world position.
TEST_F(ScriptRunnerTest, TapsReachTheGameInTheNextFrame) {
    GameObject* board = Add("Board", nullptr, {});
    // The collider's centre is 200 units right of the object; a tap at the
    // object's position would hit the decoy.
    Clicks* offset = Button("Offset", board, {}, {40, 40}, {200, 0});
    Clicks* decoy = Button("Decoy", board, {});
    // No collider: the tap goes to its world position, where the target is.
    GameObject* holder = Add("Holder", board, {50, 50, 0});
    // Holder and Marker each add (50, 50), so the marker's world position is (100, 100), inside
    // the target's 20 by 20 collider.
    Add("Marker", holder, {50, 50, 0});
    Clicks* target = Button("Target", board, {100, 100, 0}, {20, 20});
    // At design (100, 200) of the top-left-based design area.
    Clicks* corner = Button("Corner", board, {-260, 440, 0}, {10, 10});

    EXPECT_EQ(Run("tap \"Board/Offset\"\ntap \"Board/Holder/Marker\"\ntap 100,200"), "");
    // No frame has run yet, so the three taps are still waiting. The single frame of the next
    // script must deliver them all.
    EXPECT_EQ(offset->count + target->count + corner->count, 0);
    EXPECT_EQ(Run("wait 1"), "");
    EXPECT_EQ(offset->count, 1);
    EXPECT_EQ(decoy->count, 0);
    EXPECT_EQ(target->count, 1);
    EXPECT_EQ(corner->count, 1);
}

// An object can be missing or inactive, and expect and tap report the two differently. For
// expect-not either state is a success.
TEST_F(ScriptRunnerTest, ObjectsMustBeThereAndActive) {
    GameObject* board = Add("Board", nullptr, {});
    // Two levels switched off: the outer one is named.
    GameObject* off = Add("Off", board, {});
    GameObject* inner = Add("Inner", off, {});
    Button("Child", inner, {});
    inner->SetActive(false);
    off->SetActive(false);
    // The script looks for this object with no frame run since the destruction, and it must
    // already count as missing.
    engine().Destroy(Add("Gone", nullptr, {}));

    const std::pair<const char*, const char*> cases[] = {
        {R"(expect "Board")", ""},
        {R"(expect "Board/Off")", R"(s.txt:1: expect "Board/Off": it is inactive)"},
        {R"(expect "Board/Off/Inner/Child")",
         R"(s.txt:1: expect "Board/Off/Inner/Child": it is inactive ("Board/Off" is switched off))"},
        {R"(expect "Board/Nothing/Child")", R"(s.txt:1: expect "Board/Nothing/Child": "Board" has no child "Nothing")"},
        {R"(expect "Gone")", R"(s.txt:1: expect "Gone": no scene root is named "Gone")"},
        {R"(expect-not "Board/Off")", ""},
        {R"(expect-not "Board/Off/Inner/Child")", ""},
        {R"(expect-not "Board/Nothing")", ""},
        {R"(expect-not "Gone")", ""},
        {R"(expect-not "Board")", R"(s.txt:1: expect-not "Board": it is there and active)"},
        {R"(tap "Board/Off/Inner")", R"(s.txt:1: tap "Board/Off/Inner": it is inactive ("Board/Off" is switched off))"},
        {R"(tap "Board/Nothing")", R"(s.txt:1: tap "Board/Nothing": "Board" has no child "Nothing")"},
    };
    // The cases share one scene. That works because the expectations change nothing and the taps
    // listed are refused.
    for (const auto& [script, error] : cases) {
        SCOPED_TRACE(script);
        EXPECT_EQ(Run(script), error);
    }
}

TEST_F(ScriptRunnerTest, StopsAtTheFirstLineThatFails) {
    test::TempDir dir;
    Add("Board", nullptr, {});
    const auto dump = dir.path() / "never.json";
    EXPECT_EQ(Run("expect \"Board\"\n\nexpect \"Board/Nothing\"\ndump " + dump.string()),
              R"(s.txt:3: expect "Board/Nothing": "Board" has no child "Nothing")");
    EXPECT_FALSE(std::filesystem::exists(dump));
}

TEST_F(ScriptRunnerTest, WaitRunsItsFramesUnlessAskedToStop) {
    const auto start = engine().currentFrame();
    EXPECT_EQ(Run("wait 3\nwait 0\nwait 4"), "");
    // The waits add up to 3 + 0 + 4 = 7 frames, so a wait of 0 runs none.
    EXPECT_EQ(engine().currentFrame() - start, 7u);

    int asked = 0;
    // The first two calls return an empty string, which means carry on; the third gives the reason
    // to stop.
    m_script->stopReason = [&] { return ++asked > 2 ? std::string("stopped by SIGTERM") : std::string(); };
    EXPECT_EQ(Run("wait 1\nwait 5\nwait 1"), "s.txt:2: stopped by SIGTERM");
    EXPECT_EQ(engine().currentFrame() - start, 9u);
}

// Once the game has asked to end, only expect-quit may follow.
TEST_F(ScriptRunnerTest, NothingRunsAfterTheGameHasQuit) {
    Add("Board", nullptr, {});
    EXPECT_EQ(Run("expect-quit"), "s.txt:1: expect-quit: the game has not asked to end");
    engine().RequestQuit();
    const auto frame = engine().currentFrame();
    // Board exists and is active, so this expect would succeed on its own. The error shows that
    // the quit is checked before the command is tried.
    EXPECT_EQ(Run("expect-quit\nexpect \"Board\""), "s.txt:2: the game has already quit");
    EXPECT_EQ(Run("wait 5"), "s.txt:1: the game has already quit");
    // The refused wait ran no frame at all.
    EXPECT_EQ(engine().currentFrame(), frame);
}

TEST_F(ScriptRunnerTest, KeysReachTheGameInTheNextFrame) {
    auto* watch = Add("Watch", nullptr, {})->AddComponent<KeyWatch>();
    EXPECT_EQ(Run("wait 1\nkey Back\nkey Enter"), "");
    // The one frame of that script ran before the keys were pressed, so nothing has been seen yet.
    EXPECT_TRUE(watch->seen.empty());
    EXPECT_EQ(Run("wait 2"), "");
    // Two frames ran but each key is noted once, because a key counts as going down in a single
    // frame. Back arrives as Escape.
    EXPECT_EQ(watch->seen, (std::vector<Key>{Key::Escape, Key::Enter}));
}

TEST_F(ScriptRunnerTest, DumpNamesTheSceneAndTheScreenStack) {
    test::TempDir dir;
    // The scene is loaded by its bare name from the resource stored under "Scenes/".
    m_resources->Set("Scenes/Tiny", R"({"objects": [{"name": "Only"}]})");
    engine().LoadScene("Tiny");
    const auto file = dir.path() / "dump.json";
    const std::string script = "dump " + file.string();

    EXPECT_EQ(Run(script), "");
    // Both sides are parsed, so spacing and the order of the keys do not matter. With stackNames
    // unset the stack is an empty array.
    EXPECT_EQ(nlohmann::json::parse(test::FileBytes(file)),
              nlohmann::json::parse(R"({"scene": "Tiny", "stack": []})"));

    ScriptRunner::stackNames = [] { return std::vector<std::string>{"LumoUIPause", "LumoUIConfirm"}; };
    // The same file is written again and must hold the new content alone; leftovers of the first
    // dump would break the parsing.
    EXPECT_EQ(Run(script), "");
    EXPECT_EQ(nlohmann::json::parse(test::FileBytes(file)),
              nlohmann::json::parse(R"({"scene": "Tiny", "stack": ["LumoUIPause", "LumoUIConfirm"]})"));

    const auto nowhere = dir.path() / "missing" / "dump.json";
    const std::string error = Run("wait 1\ndump " + nowhere.string());
    // rfind with position 0 tests whether the message starts with this text. The reason after the
    // last colon is left open. The folder "missing" was never created, which is why the write
    // fails.
    EXPECT_EQ(error.rfind("s.txt:2: cannot write " + nowhere.string() + ": ", 0), 0u) << error;
}

TEST_F(ScriptRunnerTest, ShotWritesAPictureOfTheRenderersSize) {
    test::TempDir dir;
    Add("Board", nullptr, {});
    const auto file = dir.path() / "shot.png";
    EXPECT_EQ(Run("shot " + file.string()), "");
    const std::string png = test::FileBytes(file);
    // A PNG begins with an 8-byte signature, then the header chunk's length and type at 4 bytes
    // each, then width and height at 4 bytes each: 24 in all, so the substrings below stay in
    // range. The expected sizes are 0x5a = 90 and 0xa0 = 160, and the explicit length of 8 keeps
    // their zero bytes in the string.
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // The header chunk's width and height, big-endian.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\0\x5a\0\0\0\xa0", 8));

    const auto nowhere = dir.path() / "missing" / "shot.png";
    const std::string error = Run("shot " + nowhere.string());
    EXPECT_EQ(error.rfind("s.txt:1: cannot write " + nowhere.string() + ": ", 0), 0u) << error;
}

}  // namespace
}  // namespace lumo
