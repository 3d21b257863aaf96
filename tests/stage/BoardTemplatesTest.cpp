// The board's templates in the game's own resources (pieces, tiles, effects,
// notifications, the board) with their animator controllers: they build and
// run without a log line, all their art exists, every piece carries what its
// kind needs, and every animator answers what the piece component sends it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/Animator.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Headless.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Renderer.h"
#include "platform/Sprite.h"
#include "stage/LumoBlock.h"
#include "stage/LumoBlockManager.h"
#include "stage/LumoMapData.h"
#include "stage/StageComponents.h"
#include "tests/screens/TemplateTestSupport.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using T = LumoBlock::E_TYPE;
using S = LumoBlock::E_STATE;
using I = LumoBlock::E_ITEM;
using Code = LumoMapData::E_BLOCK_TYPE;

// Gives an empty path when no resource folder is found, rather than reading an empty optional. The
// parameter lists below are built through it before any SetUp runs, so a missing folder has to
// leave them short and let SetUp report the failure.
fs::path Resources() {
    auto dir = Platform::GameResourcesDir();
    return dir ? *dir : fs::path();
}

// Resource paths ("Prefabs_v2/Block/Knight") of the JSON files under a folder.
std::vector<std::string> TemplatesIn(const std::string& folder) {
    // Example: the file "<resources>/Prefabs_v2/Fx/MonsterAttack/Fx ChangeBlock.json" comes out as
    // "Prefabs_v2/Fx/MonsterAttack/Fx ChangeBlock", the form that Instantiate takes.
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, opening a folder that does not exist gives an empty range instead of an
    // exception, which would otherwise end the whole test program while it is still collecting
    // parameters.
    for (const auto& e : fs::recursive_directory_iterator(Resources() / folder, ec)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        fs::path rel = fs::path(folder) / e.path().lexically_relative(Resources() / folder);
        // generic_string keeps forward slashes on every platform; the prefix tests and exclusions
        // further down compare against literals written that way.
        out.push_back(rel.replace_extension().generic_string());
    }
    // The order in which a directory is listed is unspecified, so sorting keeps the order of the
    // generated tests the same from one machine to the next.
    std::sort(out.begin(), out.end());
    return out;
}

// Reads the folders instead of a fixed list, so a template added to one of them gets the per-file
// tests without a change here.
std::vector<std::string> AllBoardTemplates() {
    std::vector<std::string> all;
    for (const char* folder : {"Prefabs_v2/Block", "Prefabs_v2/Tile", "Prefabs_v2/Fx", "Prefabs_v2/Notification"}) {
        auto in = TemplatesIn(folder);
        // The new-score badge belongs to the clear screen (with the popups' templates).
        std::erase_if(in, [](const std::string& path) { return path.starts_with("Prefabs_v2/Fx/NewScore/"); });
        all.insert(all.end(), in.begin(), in.end());
    }
    // The board's own template lies beside the four folders, not in one of them, so the scan does
    // not find it.
    all.push_back("Prefabs_v2/BlockManager");
    return all;
}

bool ArtExists(const std::string& image) { return fs::is_regular_file(Resources() / "Art" / (image + ".svg")); }

// GoogleTest accepts only letters, digits and underscores in a parameter's name. Everything up to
// the first slash is dropped and other characters become underscores: "Prefabs_v2/Fx/Fx-Helper
// (SleepPill)" gives "Fx_Fx_Helper__SleepPill_". Without a slash, npos + 1 wraps to 0 and the
// whole string is kept. Two paths that differ only in punctuation would clash, and names within a
// suite must be unique.
std::string TestName(const std::string& path) {
    std::string out;
    for (char c : path.substr(path.find('/') + 1)) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out;
}

template <class C>
std::vector<C*> All(GameObject* root) {
    return root->GetComponentsInChildren<C>(true);
}

// GoogleTest makes a new fixture for every test, so each starts with its own engine and no object
// is carried over from the test before.
class BoardTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::SetResources(nullptr);
        // A fatal failure in SetUp keeps the test body from running, so a missing resource folder
        // is reported once per test and not as a string of template errors.
        ASSERT_TRUE(Platform::GameResourcesDir().has_value());
        RegisterStageComponents();
    }

    // ASSERT macros work only in functions that return void, so a failure is recorded with EXPECT
    // and null is handed back. Callers follow with ASSERT_NE to stop before using the pointer.
    GameObject* Build(const std::string& path) {
        std::string error;
        GameObject* go = runner.engine().Instantiate(path, nullptr, &error);
        EXPECT_NE(go, nullptr) << path << ": " << error;
        return go;
    }
    const AnimatorController* ControllerOf(const Animator* a) {
        std::string error;
        const AnimatorController* c = runner.engine().animators().Get(a->m_strController, error);
        EXPECT_NE(c, nullptr) << error;
        return c;
    }

    // Frames that look different from the one before, drawn offscreen as the
    // window draws them, over that many frames; `changed` names what changed
    // in the last one drawn.
    int FramesDrawnIn(int frames) {
        // Created on the first call, since most tests here draw nothing, and kept for later calls
        // in the same test.
        if (!renderer) {
            std::string error;
            renderer = Renderer::CreateOffscreen(360, 640, error);
            EXPECT_NE(renderer, nullptr) << error;
            // -1 rather than 0: callers expect 0 drawn frames, so a renderer that could not be
            // made must not pass for a still board.
            if (!renderer) return -1;
            renderer->UpdateScreen();
            renderer->TrackChanges(true);
        }
        // Draws the starting picture and ignores the result. Without it the first frame of the
        // loop would be compared with nothing, or with a picture from an earlier pose, and would
        // count as a change.
        renderer->Render(runner.engine());
        int drawn = 0;
        for (int i = 0; i < frames; ++i) {
            runner.Step();
            if (!renderer->Render(runner.engine())) continue;
            ++drawn;
            // Cleared only when a new frame is drawn, so after the loop the text still describes
            // the last change even if many still frames followed it.
            changed.clear();
            for (const std::string& what : renderer->lastChanges()) changed += "\n  " + what;
        }
        return drawn;
    }

    HeadlessRunner runner;
    // Declared after the runner, so it is destroyed before it: members go in reverse order, and
    // the renderer is gone before the engine whose scenes it drew.
    std::unique_ptr<Renderer> renderer;
    std::string changed;
};

// ---- every file ---------------------------------------------------------------------

class BoardTemplateFileTest : public BoardTemplatesTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(BoardTemplateFileTest, BuildsAndRunsWithoutALogLine) {
    // Opened before the template is built, so that messages logged during the build count as well
    // as those from the second of running.
    LogCapture log;
    GameObject* go = Build(GetParam());
    ASSERT_NE(go, nullptr);
    runner.RunSeconds(1.0);
    EXPECT_EQ(log.text(), "") << GetParam();
}

TEST_P(BoardTemplateFileTest, EveryImageItShowsIsArt) {
    GameObject* go = Build(GetParam());
    ASSERT_NE(go, nullptr);
    for (Sprite* s : All<Sprite>(go)) {
        EXPECT_FALSE(s->image().empty()) << "a sprite without an image on " << s->gameObject()->name();
        EXPECT_TRUE(ArtExists(s->image())) << "missing Art/" << s->image() << ".svg";
    }
    for (SpriteAnimation* a : All<SpriteAnimation>(go)) {
        EXPECT_FALSE(a->m_listFrames.empty()) << a->gameObject()->name();
        // The component swaps the image of a sprite on its own object, so frames without one
        // beside them would have nothing to show.
        EXPECT_NE(a->GetComponent<Sprite>(), nullptr) << "frames without a sprite on " << a->gameObject()->name();
        for (const std::string& f : a->m_listFrames) EXPECT_TRUE(ArtExists(f)) << "missing Art/" << f << ".svg";
    }
    // Images named in a clip's keys do not appear on any sprite until that clip plays, so the
    // sprite loop above cannot see them. They are read from the controller's data instead, whether
    // or not a state ever plays them here.
    for (Animator* a : All<Animator>(go)) {
        const AnimatorController* c = ControllerOf(a);
        if (!c) continue;
        for (const AnimClip& clip : c->clips)
            for (const AnimClip::Track& t : clip.tracks)
                if (t.property == AnimClip::Property::Sprite) {
                    for (const AnimClip::Key& k : t.keys)
                        EXPECT_TRUE(ArtExists(k.text)) << "missing Art/" << k.text << ".svg";
                }
    }
}

// A track on a path the object does not have, or an event no component
// answers, does nothing at run time (or logs only when it fires).
TEST_P(BoardTemplateFileTest, AnimatorsNameOnlyItsObjectsAndHooks) {
    GameObject* go = Build(GetParam());
    ASSERT_NE(go, nullptr);
    test::ExpectAnimatorsNameOnlyTheirObjectsAndHooks(runner.engine(), {go}, GetParam());
}

INSTANTIATE_TEST_SUITE_P(BoardTemplates, BoardTemplateFileTest, ::testing::ValuesIn(AllBoardTemplates()),
                         [](const auto& info) { return TestName(info.param); });

// ---- pieces ---------------------------------------------------------------------------

struct PieceCase {
    // The template's file name under Prefabs_v2/Block without its extension. It must also equal
    // the name LumoMapData::TypeName gives for a map code, since EveryMapCodeHasAPieceOfItsKind
    // looks pieces up by it.
    std::string name;
    T kind;
    int id;
    I item = I::None;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; without
// it a failure would show the struct as raw bytes.
void PrintTo(const PieceCase& c, std::ostream* os) { *os << c.name; }

// Name and kind need not agree: "Rock" is an unbreakable obstacle with id 0, "CheckPoint" is of
// the Princess kind and "Fellow" of the Summon kind. The log and the coin are Normal pieces whose
// ids, 11 and 12, follow the ten colours, and they differ from a colour by their item.
std::vector<PieceCase> Pieces() {
    std::vector<PieceCase> out;
    for (int n = 1; n <= 10; ++n) out.push_back({"Block-" + std::to_string(n), T::Normal, n});
    out.push_back({"Log", T::Normal, 11, I::Log});
    out.push_back({"Coin", T::Normal, 12, I::Coin});
    for (int n = 1; n <= 10; ++n) {
        out.push_back({"Monster" + std::to_string(n), T::Monster, n});
        out.push_back({"Obstacle_Break_" + std::to_string(n), T::Obstacle_Break, n});
        out.push_back({"Obstacle_NoneBreak_" + std::to_string(n), T::Obstacle_NoneBreak, n});
    }
    const PieceCase rest[] = {
        {"Empty", T::Empty, 0},          {"Knight", T::Knight, 0},         {"Princess", T::Princess, 0},
        {"Rock", T::Obstacle_NoneBreak, 0}, {"CheckPoint", T::Princess, 0}, {"Key", T::Key, 0},
        {"River", T::River, 0},          {"DoorKeeper", T::DoorKeeper, 0}, {"Castle", T::Castle, 0},
        {"Door", T::Door, 0},            {"Rescuer", T::Rescuer, 0},       {"Wizard", T::Wizard, 0},
        {"MBoss1", T::MBoss, 1},         {"MBoss2", T::MBoss, 2},          {"Boss", T::Boss, 0},
        {"MBossField", T::MBossField, 0}, {"BossField", T::BossField, 0},  {"Princess2", T::Princess2, 0},
        {"King", T::King, 0},            {"Merchant", T::Merchant, 0},     {"CampFire", T::CampFire, 0},
        {"TorchLight", T::TorchLight, 0}, {"Fellow", T::Summon, 0},        {"Bridge", T::Bridge, 0},
        {"Bridge (vertical)", T::Bridge, 0},
    };
    out.insert(out.end(), std::begin(rest), std::end(rest));
    return out;
}

// The states LumoBlock::eState sends to a piece of each kind; Show on every
// enable, Arrive at the end of every movement.
std::vector<S> StatesFor(T kind) {
    // The order matters, because AnswersEveryStateOfItsKind sends the states one after another to
    // the same piece: Cancel follows the Select it undoes, and BossDie comes last so that no other
    // boss state has to start from it.
    std::vector<S> s = {S::Show, S::Arrive};
    auto add = [&](std::initializer_list<S> more) { s.insert(s.end(), more); };
    switch (kind) {
        case T::Normal: add({S::Select, S::Cancel, S::ChangeBlock}); break;
        case T::Knight: add({S::KnightIdle, S::KnightWalk, S::KnightAttack, S::KnightDamageL, S::KnightDamageR}); break;
        case T::Wizard: add({S::WizardIdle, S::WizardWalk, S::WizardAttack}); break;
        case T::Princess2:
            add({S::PrincessIdle, S::PrincessWalk, S::PrincessDamageL, S::PrincessDamageR, S::PrincessDie,
                 S::PrincessAttack});
            break;
        case T::Monster: add({S::Select, S::Cancel, S::Attack, S::SwapAttack, S::PrincessAttack}); break;
        case T::Boss:
        case T::MBoss:
            add({S::BossMove, S::BossReach, S::BossIdel1, S::BossIdel2, S::ChangeBlock, S::BossAttack, S::BossFlyIdle,
                 S::BossDonwToAir, S::BossDownIdle, S::BossDie});
            break;
        case T::CampFire: add({S::CampFireOn}); break;
        default: break;
    }
    return s;
}

// The trigger a state sets (nullptr: a bool, an int or nothing).
const char* TriggerOf(S state, T kind) {
    // The strings must match the controllers' parameter names to the letter, down to
    // "Knight_Attack" with an underscore and "Wizard Attack" with a space. Several states share a
    // trigger: Attack, BossAttack and PrincessAttack all set "Attack".
    switch (state) {
        case S::Show: return "Show Block";
        case S::Select: return "Select Block";
        case S::Cancel: return kind == T::Monster ? nullptr : "Select Block Cancel";
        case S::Arrive: return "Arrived Block";
        case S::Attack:
        case S::BossAttack:
        case S::PrincessAttack: return "Attack";
        case S::SwapAttack: return "SwapAttack";
        case S::KnightIdle:
        case S::WizardIdle:
        case S::PrincessIdle: return "GoIdle";
        case S::KnightWalk: return "Knight_Walk";
        case S::KnightAttack: return "Knight_Attack";
        case S::WizardWalk: return "Wizard_Walk";
        case S::WizardAttack: return "Wizard Attack";
        case S::BossMove: return "Move";
        case S::ChangeBlock: return "ChangeBlock";
        case S::KnightDamageL:
        case S::PrincessDamageL: return "DamageL";
        case S::KnightDamageR:
        case S::PrincessDamageR: return "DamageR";
        case S::BossDonwToAir: return "DownToAir";
        case S::PrincessWalk: return "Princess_Walk";
        case S::PrincessDie: return "Princess_Die";
        case S::CampFireOn: return "OnFire";
        // Reached by BossReach, the two BossIdel states, BossFlyIdle, BossDownIdle and BossDie
        // among the states listed above. For these the caller has no trigger to look at and checks
        // just that nothing was logged.
        default: return nullptr;
    }
}

class BoardPieceTest : public BoardTemplatesTest, public ::testing::WithParamInterface<PieceCase> {
protected:
    LumoBlock* Piece() {
        GameObject* go = Build("Prefabs_v2/Block/" + GetParam().name);
        if (!go) return nullptr;
        auto* b = go->GetComponent<LumoBlock>();
        EXPECT_NE(b, nullptr) << "no LumoBlock on the root";
        return b;
    }
};

// Reads the piece as it stands right after building, before a frame has run, so it sees the values
// and the active flags saved in the template and not what an animation made of them.
TEST_P(BoardPieceTest, CarriesWhatItsKindNeeds) {
    const PieceCase& c = GetParam();
    LumoBlock* b = Piece();
    ASSERT_NE(b, nullptr);
    GameObject* root = b->gameObject();
    EXPECT_EQ(b->type(), c.kind);
    EXPECT_EQ(b->id(), c.id);
    EXPECT_EQ(b->item(), c.item);
    if (c.kind == T::Empty) {
        EXPECT_EQ(b->sprite(), nullptr) << "a hole draws nothing";
        EXPECT_EQ(All<Sprite>(root).size(), 0u);
    } else {
        ASSERT_NE(b->sprite(), nullptr);
        EXPECT_TRUE(b->sprite()->gameObject()->activeSelf());
        ASSERT_NE(b->animator(), nullptr);
        EXPECT_EQ(b->animator(), root->GetComponent<Animator>());
    }
    // Every piece takes taps (a booster aims at any of them), so it needs a
    // collider; but a hole has nothing to tap, and rivers and bridges lie
    // under the footsteps that cross them.
    const bool taps = c.kind != T::Empty && c.kind != T::River && c.kind != T::Bridge;
    // Compares two booleans, so it fails both ways: when a piece that should take taps has no
    // collider, and when a hole, river or bridge has one.
    EXPECT_EQ(root->GetComponent<BoxCollider2D>() != nullptr, taps);
    if (c.kind == T::Normal) {
        // Decided by kind, so the log and the coin are held to this as well: they need a selection
        // sprite, hidden until they are selected.
        ASSERT_NE(b->m_uiSpriteSelect, nullptr);
        EXPECT_FALSE(b->m_uiSpriteSelect->gameObject()->activeSelf());
        // 0 (never) or a size well above a pair, so ordinary groups clear.
        EXPECT_TRUE(b->m_nOverMatchCount == 0 || b->m_nOverMatchCount >= 6) << b->m_nOverMatchCount;
    } else {
        EXPECT_EQ(b->m_nOverMatchCount, 0);
    }
    const bool walks = c.kind == T::Knight || c.kind == T::Wizard || c.kind == T::Princess2;
    if (walks) {
        ASSERT_NE(b->m_uiSpriteWalk, nullptr);
        ASSERT_NE(b->m_uiSprAniWalk, nullptr);
        // The walk frames must drive the walk sprite itself, so both have to sit on the same
        // object. That object starts inactive, otherwise the walk pose would be drawn together
        // with the standing one.
        EXPECT_EQ(b->m_uiSprAniWalk->gameObject(), b->m_uiSpriteWalk->gameObject());
        EXPECT_FALSE(b->m_uiSpriteWalk->gameObject()->activeSelf());
    }
    // Narrower than the walkers above: Princess2 walks, but an attack sprite is not asked of her.
    if (c.kind == T::Knight || c.kind == T::Wizard) {
        ASSERT_NE(b->m_uiSpriteAttack, nullptr);
        ASSERT_NE(b->m_uiSprAniAttack, nullptr);
        EXPECT_EQ(b->m_uiSprAniAttack->gameObject(), b->m_uiSpriteAttack->gameObject());
    }
    if (c.kind == T::Wizard || c.kind == T::Summon) {
        EXPECT_NE(b->m_goAttackPos, nullptr);
    }
    const bool joins = c.kind == T::River || c.kind == T::Castle || c.kind == T::Door;
    if (joins) {
        // Fatal, because the loop at the end of this branch indexes six entries without checking
        // the size again.
        ASSERT_EQ(b->m_sprType.size(), 6u);
        for (GameObject* v : b->m_sprType) {
            ASSERT_NE(v, nullptr);
            EXPECT_FALSE(v->activeSelf());
            EXPECT_NE(v->GetComponent<Sprite>(), nullptr);
        }
        b->spriteType(LumoBlock::E_SPRITE_TYPE::HCenter);
        // HCenter stands for index 4, so exactly that variant may be active and the other five
        // must be off. A vector filled in the wrong order passes the checks above but can be
        // caught here.
        for (size_t i = 0; i < 6; ++i) EXPECT_EQ(b->m_sprType[i]->activeSelf(), i == 4) << i;
    } else {
        EXPECT_TRUE(b->m_sprType.empty());
    }
}

// Runs through the kind's states on one piece, so each starts from wherever the last one left the
// animator. A knight gets seven: Show, Arrive and his own five, half a second apart.
TEST_P(BoardPieceTest, AnswersEveryStateOfItsKind) {
    const PieceCase& c = GetParam();
    LumoBlock* b = Piece();
    ASSERT_NE(b, nullptr);
    // Lets the pop-in that starts on enabling play out first, so its trigger and its log lines are
    // not mixed up with those of the states sent below.
    runner.RunSeconds(0.5);
    for (S state : StatesFor(c.kind)) {
        SCOPED_TRACE(testing::Message() << "state " << static_cast<int>(state));
        // A new capture for every state, so that a log line is reported under the state that
        // caused it.
        LogCapture log;
        b->eState(state);
        runner.RunSeconds(0.5);
        // A hole has no animator; for it the test comes down to logging nothing.
        if (Animator* a = b->animator()) {
            // A trigger left set is one no transition answers.
            if (const char* trigger = TriggerOf(state, c.kind)) {
                EXPECT_FALSE(a->GetBool(trigger)) << trigger;
            }
        }
        EXPECT_EQ(log.text(), "");
    }
}

// The piece component sends "Show Block" when the piece is enabled; a piece
// fresh from its template must already have a controller to answer it.
TEST_P(BoardPieceTest, PopsInWhenItFirstAppears) {
    LumoBlock* b = Piece();
    ASSERT_NE(b, nullptr);
    Animator* a = b->animator();
    if (!a) return;  // the hole
    const AnimatorController* c = ControllerOf(a);
    ASSERT_NE(c, nullptr);
    // Finds the target of the first transition that has a condition on "Show Block". Conditions
    // hold an index into the controller's parameters and transitions an index into its states,
    // hence the lookups. -1 means that no transition listens for the trigger.
    const int show = c->transitions.empty() ? -1 : [&] {
        for (const auto& t : c->transitions)
            for (const auto& cond : t.conditions)
                if (c->params[static_cast<size_t>(cond.param)].name == "Show Block") return t.to;
        return -1;
    }();
    ASSERT_GE(show, 0) << "nothing answers \"Show Block\"";
    // Two frames are all the piece gets to enter the state: any longer wait would show on screen
    // as a piece standing there before it pops in.
    runner.Step(2);
    EXPECT_EQ(a->currentState(), c->states[static_cast<size_t>(show)].name);
}

// The states a piece holds while the player thinks, besides the one it
// comes in with.
std::vector<S> RestingStatesFor(T kind) {
    switch (kind) {
        case T::Knight: return {S::KnightIdle};
        case T::Wizard: return {S::WizardIdle};
        case T::Princess2: return {S::PrincessIdle};
        case T::Boss:
        case T::MBoss: return {S::BossIdel2, S::BossIdel1, S::BossFlyIdle, S::BossDownIdle};
        case T::CampFire: return {S::CampFireOn};
        default: return {};
    }
}

// A piece left alone comes to rest: its idle motions end within a cycle of
// their rest and nothing it shows changes after that, so a still board
// draws no frame.
TEST_P(BoardPieceTest, ComesToRestWhenLeftAlone) {
    const PieceCase& c = GetParam();
    LumoBlock* b = Piece();
    ASSERT_NE(b, nullptr);
    // The first pose does nothing, so the piece is also checked as the template leaves it. The
    // poses are then entered in turn on the same piece.
    std::vector<std::pair<std::string, std::function<void()>>> poses = {{"as it comes", [] {}}};
    for (S state : RestingStatesFor(c.kind))
        poses.emplace_back("state " + std::to_string(static_cast<int>(state)), [b, state] { b->eState(state); });
    // A monster picks its idle motion by an integer parameter and not by a state, so it is set on
    // the animator directly.
    if (c.kind == T::Monster)  // its other idle motion
        poses.emplace_back("IdleMotion 2", [b] { b->animator()->SetInteger("IdleMotion", 2); });
    for (const auto& [name, enter] : poses) {
        SCOPED_TRACE(name);
        // Called before every pose, because the pose before it ran until the idle motions had come
        // to rest. Without a fresh start a motion that never ends could go unnoticed in the later
        // poses.
        runner.engine().WakeIdleMotions();
        enter();
        // Two seconds more than the engine lets idle motions go on, which leaves time for a cycle
        // already under way to finish.
        runner.RunSeconds(Engine::kIdleMotionSeconds + 2);
        // Watches 180 frames, since one still frame could be a mere pause in a motion. The names
        // of what changed go into the failure message.
        EXPECT_EQ(FramesDrawnIn(60 * 3), 0) << changed;
    }
}

// The slash put in front is the part TestName cuts off, so the piece's whole name is kept: "Bridge
// (vertical)" becomes "Bridge__vertical_".
INSTANTIATE_TEST_SUITE_P(BoardTemplates, BoardPieceTest, ::testing::ValuesIn(Pieces()),
                         [](const auto& info) { return TestName("/" + info.param.name); });

TEST_F(BoardTemplatesTest, EveryMapCodeHasAPieceOfItsKind) {
    const std::vector<PieceCase> pieces = Pieces();
    for (int code = 0; code < static_cast<int>(Code::Total); ++code) {
        if (static_cast<Code>(code) == Code::Block) continue;  // a random colour block
        const std::string name = LumoMapData::TypeName(static_cast<Code>(code));
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::is_regular_file(Resources() / "Prefabs_v2/Block" / (name + ".json")));
        // Asks for a row in Pieces() too. A new map code therefore fails until it is listed there,
        // and the row brings its template under all the per-piece tests.
        auto it = std::find_if(pieces.begin(), pieces.end(), [&](const PieceCase& p) { return p.name == name; });
        EXPECT_NE(it, pieces.end()) << "the piece table lacks it";
    }
    // Every colour a map may use, and the refill's log and coin.
    for (int n = 1; n <= 10; ++n)
        EXPECT_TRUE(fs::is_regular_file(Resources() / "Prefabs_v2/Block" / ("Block-" + std::to_string(n) + ".json")));
}

// The rules know each piece without its template: what the template draws
// must be what the rules' catalogue says it is.
TEST_F(BoardTemplatesTest, EveryPieceTemplateIsWhatTheRulesCallIt) {
    for (LumoPieceRes res = 0; res < LumoPieces::kCount; ++res) {
        // Not every number below kCount has to be a piece, so the gaps are passed over.
        if (!LumoPieces::Valid(res)) continue;
        const std::string path = LumoPieces::Template(res);
        SCOPED_TRACE(path);
        GameObject* go = Build(path);
        ASSERT_NE(go, nullptr);
        const LumoBlock* b = go->GetComponent<LumoBlock>();
        ASSERT_NE(b, nullptr);
        const LumoPiece rules = LumoPieces::Make(res);
        EXPECT_EQ(b->type(), rules.type);
        EXPECT_EQ(b->id(), rules.id);
        EXPECT_EQ(b->item(), rules.item);
        // The template and the catalogue each store these values on their own. If one is changed
        // without the other, the board would show a piece that behaves by different rules.
        EXPECT_EQ(b->m_nOverMatchCount, rules.overMatchCount);
        EXPECT_EQ(b->isFixed(), rules.fixed);
        EXPECT_EQ(b->isDestroy(), rules.destroy);
        runner.engine().Destroy(go);
    }
    runner.Step();
}

TEST_F(BoardTemplatesTest, SomeColourOverMatches) {
    int overMatching = 0;
    for (int n = 1; n <= 10; ++n) {
        GameObject* go = Build("Prefabs_v2/Block/Block-" + std::to_string(n));
        ASSERT_NE(go, nullptr);
        // The comparison adds 1 or 0, so the sum counts the colours with a limit. The checks below
        // accept 1 to 9: at least one colour over-matches and at least one does not.
        overMatching += go->GetComponent<LumoBlock>()->m_nOverMatchCount > 0;
    }
    EXPECT_GT(overMatching, 0);
    EXPECT_LT(overMatching, 10);
}

// What a state shows: the pose object that must be active a few frames in,
// and one that must not.
struct PoseCase {
    const char* piece;
    S state;
    const char* shown;
    // nullptr when there is nothing to check: the selection of a block lies over its sprite, so
    // neither has to be hidden.
    const char* hidden;
};

void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.piece << " state " << static_cast<int>(c.state); }

class BoardPoseTest : public BoardTemplatesTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(BoardPoseTest, StateShowsItsPose) {
    const PoseCase& c = GetParam();
    GameObject* go = Build(std::string("Prefabs_v2/Block/") + c.piece);
    ASSERT_NE(go, nullptr);
    auto* b = go->GetComponent<LumoBlock>();
    runner.RunSeconds(0.5);
    // A cancel has something to undo only on a selected piece. Select is sent first and given half
    // a second, so the case proves that "Select" is switched off again and not that it was never
    // on.
    if (c.state == S::Cancel) {
        b->eState(S::Select);
        runner.RunSeconds(0.5);
    }
    b->eState(c.state);
    // Three frames are enough for the transition to be taken and few enough that a short pose such
    // as an attack has not ended yet.
    runner.Step(3);
    ASSERT_NE(go->Find(c.shown), nullptr) << c.shown;
    EXPECT_TRUE(go->Find(c.shown)->activeSelf()) << c.shown;
    if (c.hidden) {
        ASSERT_NE(go->Find(c.hidden), nullptr) << c.hidden;
        EXPECT_FALSE(go->Find(c.hidden)->activeSelf()) << c.hidden;
    }
}

// The right-hand damage case names "DamageL" as the hidden object instead of "Sprite", so a
// controller with the two sides swapped fails.
INSTANTIATE_TEST_SUITE_P(
    BoardTemplates, BoardPoseTest,
    ::testing::Values(PoseCase{"Block-3", S::Select, "Select", nullptr},
                      PoseCase{"Block-3", S::Cancel, "Sprite", "Select"},
                      PoseCase{"Coin", S::Select, "Select", nullptr},
                      PoseCase{"Knight", S::KnightWalk, "Walk", "Sprite"},
                      PoseCase{"Knight", S::KnightAttack, "Attack", "Sprite"},
                      PoseCase{"Knight", S::KnightDamageL, "DamageL", "Sprite"},
                      PoseCase{"Knight", S::KnightDamageR, "DamageR", "DamageL"},
                      PoseCase{"Knight", S::KnightIdle, "Sprite", "Walk"},
                      PoseCase{"Wizard", S::WizardWalk, "Walk", "Sprite"},
                      PoseCase{"Wizard", S::WizardAttack, "Attack", "Sprite"},
                      PoseCase{"Princess2", S::PrincessWalk, "Walk", "Sprite"},
                      PoseCase{"Princess2", S::PrincessDie, "Fallen", "Sprite"},
                      PoseCase{"Monster4", S::Attack, "Attack", "Sprite"},
                      PoseCase{"Monster4", S::SwapAttack, "Attack", "Sprite"},
                      PoseCase{"CampFire", S::CampFireOn, "Lit", "Sprite"},
                      PoseCase{"MBoss2", S::BossAttack, "Attack", "Body"},
                      PoseCase{"MBoss1", S::BossMove, "Jump", "Body"},
                      PoseCase{"Boss", S::BossDonwToAir, "Fly", "Body"},
                      PoseCase{"Boss", S::BossDie, "Fallen", "Body"}),
    [](const auto& info) {
        // The state's number is part of the name because one piece appears in several cases, the
        // knight in five; the piece alone would give duplicate names.
        return TestName(std::string("/") + info.param.piece) + "_" + std::to_string(static_cast<int>(info.param.state));
    });

TEST_F(BoardTemplatesTest, BlockLandsWithASquashOnItsSprite) {
    GameObject* go = Build("Prefabs_v2/Block/Block-5");
    ASSERT_NE(go, nullptr);
    runner.RunSeconds(0.5);
    GameObject* sprite = go->Find("Sprite");
    go->GetComponent<LumoBlock>()->eState(S::Arrive);
    // Both start at the resting scale of 1, so they record only a stretch beyond it in width and a
    // squash below it in height.
    float widest = 1, lowest = 1;
    for (int i = 0; i < 20; ++i) {
        runner.Step();
        widest = std::max(widest, sprite->localScale().x);
        lowest = std::min(lowest, sprite->localScale().y);
        // Checked in every frame: the clip may scale the child sprite but must leave the root as
        // it is, even halfway through.
        EXPECT_EQ(go->localScale(), (Vec3{1, 1, 1})) << "the root belongs to the board";
    }
    EXPECT_GT(widest, 1.05f);
    EXPECT_LT(lowest, 0.93f);
    // Within the same 20 frames the sprite has to be back at exactly its normal scale, or a landed
    // block would stay deformed.
    EXPECT_EQ(sprite->localScale(), (Vec3{1, 1, 1}));
}

TEST_F(BoardTemplatesTest, BossesCoverTheirAreaFromTheAnchorCell) {
    struct Case {
        const char* piece;
        Vec2 size;
    };
    // A cell is 74 units, so the two MBoss pieces cover 2 x 1 cells and the Boss 3 x 2.
    for (const Case& c : {Case{"MBoss1", {148, 74}}, Case{"MBoss2", {148, 74}}, Case{"Boss", {222, 148}}}) {
        GameObject* go = Build(std::string("Prefabs_v2/Block/") + c.piece);
        ASSERT_NE(go, nullptr);
        Sprite* body = go->Find("Body")->GetComponent<Sprite>();
        EXPECT_EQ(body->size(), c.size) << c.piece;
        // The anchor's cell (centred on the piece) is the area's top-left cell.
        const Vec3 at = go->Find("Body")->localPosition();
        // The piece sits at its cell's centre, so that cell's top-left corner is (-37, 37). For a
        // 148 x 74 body this puts the centre at x = 37, y = 0; for the 222 x 148 one at x = 74, y
        // = -37.
        EXPECT_FLOAT_EQ(at.x - c.size.x / 2, -37) << c.piece;
        EXPECT_FLOAT_EQ(at.y + c.size.y / 2, 37) << c.piece;
    }
}

// ---- footstep, tiles, effects, notifications, board ------------------------------------

TEST_F(BoardTemplatesTest, FootstepAppearsThroughItsFramesWhenPlayed) {
    GameObject* go = Build("Prefabs_v2/Block/FootStep");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<BoxCollider2D>()->m_vSize, (Vec2{74, 74}));
    runner.Step(2);
    auto sprites = All<Sprite>(go);
    ASSERT_EQ(sprites.size(), 1u);
    Sprite* s = sprites[0];
    EXPECT_EQ(s->image(), "Board/FootStep");
    EXPECT_EQ(s->depth(), 6);
    s->alpha(0);  // as the board reveals it
    // The state's name is spelled as the controller has it and must stay so. The first image and
    // full alpha are expected straight after the call, before a frame has run; otherwise the step
    // would be missing for a frame.
    go->GetComponent<Animator>()->Play("FootSetp Show");
    EXPECT_EQ(s->image(), "Board/FootStep-Appear-1");
    EXPECT_FLOAT_EQ(s->alpha(), 1);
    std::set<std::string> seen;
    for (int i = 0; i < 30; ++i) {
        runner.Step();
        seen.insert(s->image());
    }
    // Compared as a whole set: a skipped frame fails, and so does any image outside these five. A
    // set keeps no order, so the last image is checked separately below.
    EXPECT_EQ(seen, (std::set<std::string>{"Board/FootStep-Appear-1", "Board/FootStep-Appear-2",
                                           "Board/FootStep-Appear-3", "Board/FootStep-Appear-4", "Board/FootStep"}));
    EXPECT_EQ(s->image(), "Board/FootStep");
    EXPECT_FLOAT_EQ(s->alpha(), 1);
}

TEST_F(BoardTemplatesTest, CornerTilesDrawTheirCornerUnderEverything) {
    for (int i = 0; i < 16; ++i) {
        std::string digits;
        // Writes the number as four binary digits, highest first, to get the file name: 5 gives
        // "0101". 0 gives "0000", the tile with no corner, which has no sprite at all.
        for (int bit = 3; bit >= 0; --bit) digits += (i >> bit) & 1 ? '1' : '0';
        GameObject* go = Build("Prefabs_v2/Tile/Tile_" + digits);
        ASSERT_NE(go, nullptr);
        auto sprites = All<Sprite>(go);
        if (i == 0) {
            EXPECT_TRUE(sprites.empty());
            continue;
        }
        ASSERT_EQ(sprites.size(), 1u) << digits;
        EXPECT_EQ(sprites[0]->image(), "Board/Tile_" + digits);
        EXPECT_EQ(sprites[0]->depth(), 1);
        EXPECT_EQ(sprites[0]->size(), (Vec2{74, 74}));
    }
    GameObject* deco = Build("Prefabs_v2/Tile/Tile_Deco");
    ASSERT_NE(deco, nullptr);
    // One above the corner tiles' depth of 1, so the decoration is drawn over them and still under
    // the footsteps at 6.
    EXPECT_EQ(All<Sprite>(deco).at(0)->depth(), 2);
}

TEST_F(BoardTemplatesTest, AttackAreaWaitsHiddenThenWarnsAndGoes) {
    // Two copies of the same template, of which one gets the trigger. The other shows that the
    // area stays invisible until it is told to warn.
    GameObject* waiting = Build("Prefabs_v2/Tile/Tile_BossAttackArea");
    GameObject* shown = Build("Prefabs_v2/Tile/Tile_BossAttackArea");
    ASSERT_TRUE(waiting && shown);
    shown->GetComponent<Animator>()->SetTrigger("AttackArear Show");
    // Becomes false once the object is destroyed, which a plain pointer cannot tell.
    WeakRef<GameObject> ref = shown;
    Sprite* s = All<Sprite>(shown).at(0);
    EXPECT_EQ(s->depth(), 8);
    float brightest = 0;
    for (int i = 0; i < 60 && ref; ++i) {
        runner.Step();
        brightest = std::max(brightest, s->alpha());
    }
    // Takes the highest alpha seen and not the value at a fixed frame, so the test does not depend
    // on the exact timing of the fade.
    EXPECT_GT(brightest, 0.8f);
    EXPECT_FLOAT_EQ(All<Sprite>(waiting).at(0)->alpha(), 0);
    runner.RunSeconds(2.5);
    EXPECT_FALSE(ref) << "the warning removes itself";
}

// Effects and notifications end by themselves; the turn marker stays until
// the player taps it, the pill flies only once the stage sends it and its
// sleep marker stays until the monster wakes (BoosterFxTest plays those).
class BoardOneShotTest : public BoardTemplatesTest, public ::testing::WithParamInterface<std::string> {};

// The template has to be there after 0.1 s and gone after 2.1 s. The first check matters as much
// as the second: an effect that removed itself at once would also count as ended.
TEST_P(BoardOneShotTest, EndsByItself) {
    GameObject* go = Build(GetParam());
    ASSERT_NE(go, nullptr);
    WeakRef<GameObject> ref = go;
    runner.RunSeconds(0.1);
    EXPECT_TRUE(ref) << "gone before anyone saw it";
    runner.RunSeconds(2.0);
    EXPECT_FALSE(ref);
}

// Takes all that lies in the two folders apart from the named exceptions. A new effect that is
// meant to stay has to be added to the exceptions, or EndsByItself fails for it.
std::vector<std::string> OneShots() {
    std::vector<std::string> out;
    for (const std::string& n : TemplatesIn("Prefabs_v2/Fx"))
        if (n != "Prefabs_v2/Fx/Fx-Helper (SleepPill)" && n != "Prefabs_v2/Fx/Fx-Helper (SleepPill) Stun" &&
            !n.starts_with("Prefabs_v2/Fx/NewScore/"))  // stays on the clear screen
            out.push_back(n);
    for (const std::string& n : TemplatesIn("Prefabs_v2/Notification"))
        if (n != "Prefabs_v2/Notification/Notification (Myturn)") out.push_back(n);
    // Lives in a folder of its own that the scans do not reach, so it is added by hand.
    out.push_back("Prefabs_v2/Block Refresh/Block Refresh");
    return out;
}

INSTANTIATE_TEST_SUITE_P(BoardTemplates, BoardOneShotTest, ::testing::ValuesIn(OneShots()),
                         [](const auto& info) { return TestName(info.param); });

// The effects that stay on the board while the player thinks (the turn
// marker, a sleeping monster's marker) come to rest too.
TEST_F(BoardTemplatesTest, EffectsThatStayComeToRestWhenLeftAlone) {
    for (const char* path : {"Prefabs_v2/Notification/Notification (Myturn)", "Prefabs_v2/Fx/Fx-Helper (SleepPill) Stun"}) {
        SCOPED_TRACE(path);
        runner.engine().WakeIdleMotions();
        GameObject* go = Build(path);
        ASSERT_NE(go, nullptr);
        runner.RunSeconds(Engine::kIdleMotionSeconds + 2);
        EXPECT_EQ(FramesDrawnIn(60 * 3), 0) << changed;
        // Removed at once, so the first marker is not still on screen while the second one is
        // being watched.
        runner.engine().DestroyImmediate(go);
    }
}

TEST_F(BoardTemplatesTest, NotificationsNamedByTheGameExist) {
    // The names are written as the files have them, "PartRefrsh" included. "Fx-OverBlock" belongs
    // in this list despite its prefix, because its file lies in the Notification folder.
    for (const char* name : {"Notification (Reach)", "Notification (Coin)", "Notification (Key)", "Notification (Log)",
                             "Notification (DoorPass)", "Notification (TorchLight)", "Notification (TooMany)",
                             "Fx-OverBlock", "Notification (PartRefrsh)", "Notification (Myturn)"})
        EXPECT_TRUE(fs::is_regular_file(Resources() / "Prefabs_v2/Notification" / (std::string(name) + ".json")))
            << name;
    for (const char* name : {"Fx BlockBreak(Circle)", "Fx-Block-Land1", "Fx-Block-Land4", "Fx-Block-Object1",
                             "Fx-Block-Object10", "Fx-Block-Object11", "Fx-Block-Object12",
                             "MonsterAttack/Fx ChangeBlock"})
        EXPECT_TRUE(fs::is_regular_file(Resources() / "Prefabs_v2/Fx" / (std::string(name) + ".json"))) << name;
}

// The landing puffs read on the light parchment of the menus and the art
// sheet as well as on the board's grass: in their first frame each puff has
// enough pixels well apart in lightness from the ground under it (its rim on
// parchment, its body on grass; cream dust alone had none on parchment and
// only a faint edge on grass).
TEST_F(BoardTemplatesTest, LandingPuffsStandOutOnParchmentAndOnGrass) {
    std::string error;
    renderer = Renderer::CreateOffscreen(720, 1280, error);  // a pixel a unit
    ASSERT_NE(renderer, nullptr) << error;
    renderer->UpdateScreen();
    struct Ground {
        const char* name;
        Color color;
        // Out of 10,000 pixels, so 100 asks for 1% of the square and 550 for 5.5%.
        int fewestApart;  // of the 100 x 100 pixels round the puff
    };
    const Ground grounds[] = {{"parchment", Color{0.99f, 0.95f, 0.85f, 1}, 100},
                              {"grass", Color{0x7d / 255.f, 0xb1 / 255.f, 0x5c / 255.f, 1}, 550}};
    // The weights add up to 1000, so the result stays within 0 to 255. The grass (125, 177, 92)
    // gives 151 and the parchment about 242. With the limit of 40 used below, a pixel stands out
    // on grass at 111 or less or at 191 or more, but on parchment only by being darker, at about
    // 202 or less.
    auto lightness = [](const std::uint8_t* p) { return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000; };
    for (const Ground& ground : grounds)
        for (int k = 1; k <= 4; ++k) {
            SCOPED_TRACE(std::string(ground.name) + " " + std::to_string(k));
            GameObject* puff = Build("Prefabs_v2/Fx/Fx-Block-Land" + std::to_string(k));
            ASSERT_NE(puff, nullptr);
            runner.Step();
            // The background colour stands in for the ground, so whatever differs from it near the
            // centre was drawn by the puff.
            renderer->clearColor = ground.color;
            renderer->Render(runner.engine(), true);
            const std::vector<std::uint8_t> px = renderer->ReadPixels();
            const int groundLight = lightness(px.data());  // a corner, far from the puff
            int apart = 0;
            for (int y = 640 - 50; y < 640 + 50; ++y)
                for (int x = 360 - 50; x < 360 + 50; ++x)
                    if (std::abs(lightness(&px[(static_cast<size_t>(y) * 720 + x) * 4]) - groundLight) >= 40) ++apart;
            EXPECT_GE(apart, ground.fewestApart);
            // Must be gone before the next round, or the puffs would add up at the same spot and a
            // faint one would pass on the pixels of the one before.
            runner.engine().DestroyImmediate(puff);
        }
}

TEST_F(BoardTemplatesTest, TurnMarkerStaysAndTakesTaps) {
    // The knight right above his partner: the partner's arrow lies over the
    // knight's cell.
    std::string error;
    // Counts taps by the piece whose marker received them.
    std::map<std::string, int> taps;
    auto marked = [&](const char* piece, float y) {
        GameObject* go = Build(std::string("Prefabs_v2/Block/") + piece);
        EXPECT_NE(go, nullptr) << piece;
        if (!go) return;
        go->localPosition(Vec3{100, y, 0});
        // Made a child of the piece, so that the marker sits on the piece's own cell and its arrow
        // above it.
        GameObject* marker = runner.engine().Instantiate("Prefabs_v2/Notification/Notification (Myturn)", go, &error);
        ASSERT_NE(marker, nullptr) << error;
        marker->localPosition(Vec3{});
        // SelectMove listens on the marker and on its arrow.
        for (GameObject* o : {marker, marker->Find("Icon")}) {
            ASSERT_NE(o, nullptr);
            // The piece's name is captured by value because the lambda outlives the call that made
            // it. Marker and arrow add to the same count, so a tap that reached both would show as
            // 2.
            TapListener::Get(o)->onClick = [&taps, piece](GameObject*) { ++taps[piece]; };
        }
    };
    marked("Knight", -200);
    // One cell of 74 units lower, at -274. An arrow about 70 above its piece then lies near -204,
    // inside the knight's cell, which spans -237 to -163.
    marked("Wizard", -200 - 74);
    runner.RunSeconds(3.0);
    const std::pair<Vec2, const char*> cases[] = {
        {{100, -200}, "Knight"},          // the knight's cell, under the partner's arrow
        {{100 + 30, -200 - 30}, "Knight"},  // near its lower edge
        {{100, -200 + 70}, "Knight"},     // the knight's own arrow, above his cell
        {{100, -274}, "Wizard"},          // the partner's cell
        {{100 - 30, -274 - 30}, "Wizard"},
    };
    for (const auto& [at, expected] : cases) {
        taps.clear();
        runner.Tap(at);
        runner.Step(2);
        // Compares the whole map: one tap for the expected piece, and no entry for the other.
        EXPECT_EQ(taps, (std::map<std::string, int>{{expected, 1}})) << at.x << "," << at.y;
    }
}

TEST_F(BoardTemplatesTest, BoardTemplateHoldsPiecesTilesAndRoad) {
    GameObject* go = Build("Prefabs_v2/BlockManager");
    ASSERT_NE(go, nullptr);
    EXPECT_NE(go->GetComponent<LumoBlockManager>(), nullptr);
    std::vector<std::string> names;
    for (GameObject* c : go->children()) names.push_back(c->name());
    // Names and order both count here. The map test below finds the pieces under the child called
    // "Block".
    EXPECT_EQ(names, (std::vector<std::string>{"Block", "Tiles", "Road"}));
}

// The shipped maps built by the board code with these templates, a few of
// their blocks cleared and a row recoloured, with the real effects.
TEST_F(BoardTemplatesTest, ShippedMapsBuildAndClearWithoutALogLine) {
    for (int stage = 1; stage <= 5; ++stage) {
        SCOPED_TRACE(testing::Message() << "stage " << stage);
        auto maps = LumoMapData::LoadMap(stage, false);
        ASSERT_FALSE(maps.empty());
        // Opened once the map has been read, so it covers building the board, clearing,
        // recolouring and the effects.
        LogCapture log;
        GameObject* go = Build("Prefabs_v2/BlockManager");
        ASSERT_NE(go, nullptr);
        auto* board = go->GetComponent<LumoBlockManager>();
        // Seeded with the stage number, so a failure comes back the same way on the next run.
        LumoModelRandom random(static_cast<std::uint64_t>(stage));
        std::int32_t uid = 0;
        std::vector<LumoStageEvent> events;
        LumoBoardEnv env{random, uid, 0, 0, &events};
        LumoBoardModel model;
        model.Load(maps[0], env);
        board->Load(model);
        runner.RunSeconds(0.5);
        int cleared = 0;
        for (int y = 0; y < board->height() && cleared < 3; ++y)
            for (int x = 0; x < board->width() && cleared < 3; ++x)
                if (LumoBlock* b = board->block(x, y); b && b->type() == T::Normal) {
                    // Clears the first three Normal pieces in reading order, passing 0, 1 and 2 as
                    // the second argument. The model clears the same cell straight after, so that
                    // the rules and the picture stay in step for the recolouring.
                    board->ClearBlock(b, cleared++);
                    model.Clear(x, y);
                }
        EXPECT_EQ(cleared, 3);
        for (int x = 0; x < board->width(); ++x) model.ChangeBlock(x, board->height() - 1, env);  // recolour a row
        // Only the recolour events are handed to the board, since the three clears were already
        // shown through ClearBlock. Called after the whole row has changed, so the events arrive
        // in the order the model made them.
        for (const LumoStageEvent& e : events)
            if (e.kind == LumoStageEventKind::Recoloured) board->Recolour(e);
        runner.RunSeconds(1.0);
        EXPECT_EQ(log.text(), "");
        // After the second of running, whatever is left under "Block" must be a piece; an effect
        // or an emptied object that stayed behind fails here.
        for (GameObject* c : go->Find("Block")->children())
            EXPECT_NE(c->GetComponent<LumoBlock>(), nullptr) << c->name() << " is left over";
        runner.engine().Destroy(go);
        // Runs a frame after the board is given up and before the next stage builds its own.
        runner.Step();
    }
}

}  // namespace
}  // namespace lumo
