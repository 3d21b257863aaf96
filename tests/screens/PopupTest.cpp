/*
 * Checks the popup base class through a shop popup made for the tests, the sandbox popup and two
 * short messages: creation and caching, hidden objects, sounds, the back key, layers and taps on
 * the board beneath. PopupTest lays a template folder over the game's resources, records the sound
 * cues instead of playing them and builds a small scene with a popup layer and a tappable board.
 * Create takes effect at once, while a closed popup leaves at the end of the frame, so the tests
 * step the runner before they read the screen stack. The layer tests and the stage scene test
 * build their own surroundings.
 */
#include "screens/LumoUIBase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Audio.h"
#include "platform/Headless.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Widgets.h"
#include "profile/LumoUserManager.h"
#include "screens/LumoUIMessage.h"
#include "screens/SandboxScreen.h"
#include "worldmap/GameComponents.h"
#include "stage/LumoBlockManager.h"
#include "stage/LumoStageManager.h"
#include "tests/TestSupport.h"

namespace lumo {

// A popup of the tests' own (its template lies in a resource overlay): a
// button with a cue of its own, one with the class's cue that closes it, and
// a music source.
class TestShopPopup : public LumoUIBase<TestShopPopup> {
public:
    // Must match the path of the file that PopupTest::SetUp writes into the overlay, without the
    // ".json".
    static constexpr const char* kTemplate = "Prefabs_v2/Test/Shop";
    // Overrides the base's click cue, so a button with a sound component but no cue of its own
    // plays "Button (Wood)" here, where the sandbox popup plays "Button (Popup)".
    static constexpr const char* kButtonCue = kButtonWood;

    // The argument travels through CreateWith to SetUp, which puts the object on the hide list.
    static GameObject* Create(GameObject* hide = nullptr) { return CreateWith(hide); }
    void SetUp(GameObject* hide) { Hide(hide); }
};

namespace {

using Lines = std::vector<std::string>;

// The type "PopupTest.Shop" has to be the name registered in SetUp, and it is also the name the
// screen stack reports. Buy has no hook and its own cue; OK calls Close on the popup and names no
// cue, so it falls back to the class's. The two colliders do not overlap, so a tap reaches just
// one of them.
const char* kShopTemplate = R"({"name": "Shop", "components": [{"type": "PopupTest.Shop"}],
  "children": [
    {"name": "Buy", "position": [0, -100],
     "components": [{"type": "BoxCollider2D", "size": [200, 80]}, {"type": "Button"},
                    {"type": "LumoUIPlaySound", "cue": "Coins"}]},
    {"name": "OK", "position": [0, -250],
     "components": [{"type": "BoxCollider2D", "size": [200, 80]}, {"type": "Button", "target": ".", "hook": "Close"},
                    {"type": "LumoUIPlaySound"}]},
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "Sounds/Test/SFX Chime"}]}
  ]})";

class PopupTest : public ::testing::Test {
protected:
    // The template must be on disk and the overlay in use before a test creates the shop. The
    // resources, settings, links and sound backend set here are global to the process, which is
    // why TearDown puts back what later tests would stumble over.
    void SetUp() override {
        Platform::SetSettings(std::make_unique<MemoryStoredSettings>());
        std::filesystem::create_directories(overlay.path() / "Prefabs_v2/Test");
        std::ofstream(overlay.path() / "Prefabs_v2/Test/Shop.json") << kShopTemplate;
        std::string error;
        ASSERT_TRUE(Platform::UseResourceOverlay(overlay.path(), error)) << error;
        RegisterGameComponents();
        // The registry outlives the single test, so the type is registered by the first test that
        // gets here and found by the others.
        if (!ComponentRegistry::Instance().Find("PopupTest.Shop")) RegisterPopup<TestShopPopup>(ComponentRegistry::Instance(), "PopupTest.Shop");
        Audio::SetBackend(Audio::MakeNullBackend());
        // One test compares a message with its English text.
        Localization::SetLanguage("EN");
        LumoUIPopup::links.PlaySfx = [this](const std::string& cue, float volume) {
            // Full volume leaves the bare name, anything else is appended: "Coins" at 0.5 would be
            // kept as "Coins at 0.500000". The expected lists of plain names thus check the volume
            // as well.
            cues.push_back(cue + (volume == 1 ? "" : " at " + std::to_string(volume)));
        };
        // The layers of a scene with popups: the blurred popup layer and the board.
        GameObject* blur = engine().CreateObject("Blur UI Root");
        // Popups look for this panel under exactly this root; PopupLayerTest covers what happens
        // without it.
        engine().CreateObject("Panel (Blur UI)", blur);
        board = engine().CreateObject("Board");
        // Placed well above the shop's buttons, so that a tap on the board cannot hit one of them.
        board->position(Vec3{0, 400, 0});
        board->AddComponent<BoxCollider2D>()->m_vSize = Vec2{100, 100};
        TapListener::Get(board)->onClick = [this](GameObject*) { ++boardTaps; };
    }
    void TearDown() override {
        // Both sets of links are emptied: the sound link captures this fixture, and the stage
        // links may have been filled by a test's installer.
        LumoUIPopup::links = {};
        LumoStageManager::links = {};
        // Drops the overlay before its temporary folder is deleted along with the fixture.
        Platform::SetResources(nullptr);
        Platform::SetSettings(nullptr);
    }
    Engine& engine() { return runner.engine(); }
    Lines Names() { return engine().uiStack().Names(); }
    // The frames after the tap are needed: the button hears of it only when the next frame runs,
    // and a popup it closes has to leave the stack.
    void Tap(GameObject* go) {
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(runner.TapOn(go));
        runner.Step(2);
    }
    void Back() {
        runner.Key(Key::Escape);
        runner.Step(2);
    }

    // Declared before the runner and so destroyed after it: the template's folder is there as long
    // as the engine is.
    test::TempDir overlay;
    LogCapture log;
    HeadlessRunner runner;
    GameObject* board = nullptr;
    int boardTaps = 0;
    Lines cues;
};

// A second Create returns the live popup instead of building another, even before the first frame
// has run, yet each call sounds. Three calls give one screen and three cues.
TEST_F(PopupTest, TwoCreateCallsLeaveOnePopupAndPlayTheCueTwice) {
    GameObject* first = LumoUISandboxPopup::Create();
    GameObject* again = LumoUISandboxPopup::Create();  // in the same frame
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(again, first);
    runner.Step(2);
    EXPECT_EQ(LumoUISandboxPopup::Create(), first) << "a later frame too";
    runner.Step(2);
    EXPECT_EQ(Names(), Lines{"LumoUISandboxPopup"});
    EXPECT_EQ(cues, (Lines{"BasicPopout", "BasicPopout", "BasicPopout"}));
}

TEST_F(PopupTest, AHiddenPopupCreatedAgainShowsAndComesToTheTop) {
    GameObject* sandbox = LumoUISandboxPopup::Create();
    TestShopPopup::Create();
    runner.Step();
    // Hidden, not closed: the object lives on and stays cached, so Create wakes it instead of
    // building a copy.
    sandbox->SetActive(false);
    runner.Step();
    EXPECT_EQ(LumoUISandboxPopup::Create(), sandbox) << "the cached one, though inactive";
    runner.Step();
    EXPECT_TRUE(sandbox->activeSelf());
    // The stack lists screens from bottom to top. The sandbox popup was created first, but showing
    // it again puts it last, above the shop.
    EXPECT_EQ(Names(), (Lines{"PopupTest.Shop", "LumoUISandboxPopup"}));
}

// One popup class that is never reused: how to create it, the name its screen has on the stack,
// and the cues that two calls play together.
struct AlwaysNewCase {
    const char* name;
    GameObject* (*create)();
    const char* screen;
    Lines cues;
};

class PopupAlwaysNewTest : public PopupTest, public ::testing::WithParamInterface<AlwaysNewCase> {};

TEST_P(PopupAlwaysNewTest, EachCallMakesACopy) {
    const AlwaysNewCase& c = GetParam();
    GameObject* a = c.create();
    GameObject* b = c.create();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    runner.Step();
    EXPECT_EQ(Names(), (Lines{c.screen, c.screen}));
    EXPECT_EQ(cues, c.cues);
}

// The cancel message sounds on each call; the sleep pill message has no opening cue, so its list
// is empty.
INSTANTIATE_TEST_SUITE_P(
    Popup, PopupAlwaysNewTest,
    ::testing::Values(AlwaysNewCase{"ItemCancel", &LumoUIPopupItemCancle::Create, "LumoUIPopupItemCancle",
                                    {"BasicPopout", "BasicPopout"}},
                      AlwaysNewCase{"SleepPillDisable", &LumoUIPopupSleepPillDisable::Create,
                                    "LumoUIPopupSleepPillDisable", {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct CloseCase {
    const char* name;
    bool byBackKey;
};

class PopupHideListTest : public PopupTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(PopupHideListTest, HiddenObjectsComeBackWhenThePopupCloses) {
    GameObject* card = engine().CreateObject("Card");
    GameObject* shop = LumoUISandboxPopup::Create(card);
    ASSERT_NE(shop, nullptr);
    // Checked before a frame has run: the card is hidden within Create itself.
    EXPECT_FALSE(card->activeSelf());
    runner.Step(2);
    if (GetParam().byBackKey)
        Back();
    else
        Tap(shop->Find("Window/OK"));
    EXPECT_EQ(Names(), Lines{});
    EXPECT_TRUE(card->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Popup, PopupHideListTest,
                         ::testing::Values(CloseCase{"ByItsButton", false}, CloseCase{"ByTheBackKey", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only what the popup itself hid may come back when it closes. An object that was off beforehand
// is never put on the list, and when a popup is shown again the list is cleaned first, so closing
// neither wakes a foreign object nor touches one that is gone.
TEST_F(PopupTest, TheHideListLeavesAloneWhatWasHiddenAlreadyOrHasGone) {
    GameObject* off = engine().CreateObject("Off");
    off->SetActive(false);
    GameObject* gone = engine().CreateObject("Gone");
    GameObject* kept = engine().CreateObject("Kept");
    GameObject* shop = TestShopPopup::Create(off);
    auto* popup = shop->GetComponent<TestShopPopup>();
    EXPECT_TRUE(popup->m_listHide.empty()) << "an object hidden already is not the popup's to show";
    runner.Step();
    // Shown again: entries that have gone or are inactive drop out, the
    // others are hidden.
    shop->SetActive(false);
    // Three entries, one of each sort: an active object, an inactive one and one about to be
    // destroyed. Activating the popup must leave only the first and hide it.
    popup->m_listHide = {kept, off, gone};
    // No frame runs between this and the activation, so an object marked for destruction must
    // already count as gone.
    engine().Destroy(gone);
    shop->SetActive(true);
    ASSERT_EQ(popup->m_listHide.size(), 1u);
    EXPECT_EQ(popup->m_listHide[0].get(), kept);
    EXPECT_FALSE(kept->activeSelf());
    popup->Close();
    runner.Step();
    EXPECT_TRUE(kept->activeSelf());
    EXPECT_FALSE(off->activeSelf());
}

struct MuteCase {
    const char* name;
    bool muted;
    Lines cues;
};

class PopupMuteTest : public PopupTest, public ::testing::WithParamInterface<MuteCase> {};

TEST_P(PopupMuteTest, TheProfilesEffectMuteSilencesTheButtonsAndSources) {
    const MuteCase& c = GetParam();
    // Set before the popup is created, since the music source's mute is checked straight after
    // Create.
    LumoUserManager::Inst().isSFXMute(c.muted);
    GameObject* shop = TestShopPopup::Create();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->Find("Music")->GetComponent<AudioSource>()->mute, c.muted);
    runner.Step();
    Tap(shop->Find("Buy"));
    Tap(shop->Find("OK"));
    EXPECT_EQ(cues, c.cues);
    EXPECT_EQ(Names(), Lines{}) << "OK closed it";
}

// Buy plays its own cue and OK the class's. No opening cue comes first, as the test's popup has
// none; when muted, nothing is recorded at all.
INSTANTIATE_TEST_SUITE_P(
    Popup, PopupMuteTest,
    ::testing::Values(MuteCase{"Sounding", false, {"Coins", "Button (Wood)"}}, MuteCase{"Muted", true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupTest, ButtonSoundPlayPlaysTheClassesClickCue) {
    auto* sandbox = LumoUISandboxPopup::Create()->GetComponent<LumoUIPopup>();
    auto* shop = TestShopPopup::Create()->GetComponent<LumoUIPopup>();
    // Creating the sandbox popup has recorded its opening cue, which would otherwise stand first
    // in the list.
    cues.clear();
    sandbox->gameObject()->SendHook("ButtonSoundPlay");
    shop->gameObject()->SendHook("ButtonSoundPlay");
    EXPECT_EQ(cues, (Lines{"Button (Popup)", "Button (Wood)"}));
}

TEST_F(PopupTest, APopupClosesItselfFromItsButtonAndTheButtonStillSounds) {
    GameObject* popup = LumoUISandboxPopup::Create();
    runner.Step(2);
    cues.clear();
    // A weak reference can be asked after the popup's destruction, when the plain pointer may no
    // longer be used.
    WeakRef<GameObject> ref = popup;
    Tap(popup->Find("Window/Close"));
    EXPECT_FALSE(ref);
    // The button's hook and its sound sit on an object that Close destroys. Because destruction
    // waits for the end of the frame, the sound plays whichever of the two hears the tap first.
    EXPECT_EQ(cues, Lines{"Button (Popup)"}) << "the close waited for the end of the frame";
    EXPECT_EQ(log.text(), "");
}

TEST_F(PopupTest, TheBackKeyClosesOnlyTheTopPopupThenReachesTheScene) {
    LumoUISandboxPopup::Create();
    runner.Step();
    TestShopPopup::Create();
    runner.Step();
    ASSERT_EQ(Names(), (Lines{"LumoUISandboxPopup", "PopupTest.Shop"}));
    Back();
    EXPECT_EQ(Names(), Lines{"LumoUISandboxPopup"});
    Back();
    EXPECT_EQ(Names(), Lines{});
    // With the stack empty the key is left to the scene. This is read after the single frame that
    // sees the key, not after the two that Back runs.
    runner.Key(Key::Escape);
    runner.Step();
    EXPECT_TRUE(engine().uiStack().IsBackKeyForScene());
}

TEST_F(PopupTest, InstIsNoneOnceClosedAndCreateThenBuildsAFreshOne) {
    GameObject* first = LumoUISandboxPopup::Create();
    EXPECT_EQ(LumoUISandboxPopup::Inst(), first->GetComponent<LumoUISandboxPopup>());
    runner.Step();
    LumoUISandboxPopup::Inst()->Close();
    // No frame has passed since Close, so the object still exists; Inst must refuse it all the
    // same, or Create would return a popup that is about to vanish.
    EXPECT_EQ(LumoUISandboxPopup::Inst(), nullptr) << "closing counts as closed";
    runner.Step();
    EXPECT_EQ(LumoUISandboxPopup::Inst(), nullptr);
    GameObject* second = LumoUISandboxPopup::Create();
    ASSERT_NE(second, nullptr);
    runner.Step();
    EXPECT_EQ(Names(), Lines{"LumoUISandboxPopup"});
    EXPECT_EQ(LumoUISandboxPopup::Inst(), second->GetComponent<LumoUISandboxPopup>());
}

// Inst first tries its cached popup and then searches the scene. The first call finds the placed
// object and caches it, which is why it is still found when inactive. Once it is destroyed, a
// second popup hidden from the start was never cached, and the search passes it over.
TEST_F(PopupTest, InstFindsAnActivePopupNobodyCreated) {
    GameObject* placed = engine().Instantiate(LumoUISandboxPopup::kTemplate);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(LumoUISandboxPopup::Inst(), placed->GetComponent<LumoUISandboxPopup>());
    placed->SetActive(false);
    runner.Step();
    EXPECT_EQ(LumoUISandboxPopup::Inst(), placed->GetComponent<LumoUISandboxPopup>()) << "cached while it lives";
    engine().Destroy(placed);
    runner.Step();
    GameObject* hidden = engine().Instantiate(LumoUISandboxPopup::kTemplate);
    hidden->SetActive(false);
    EXPECT_EQ(LumoUISandboxPopup::Inst(), nullptr) << "the search finds active ones only";
}

struct LayerCase {
    const char* name;
    GameObject* (*create)();
    const char* layerPath;  // built before the popup; "" for none
    const char* parent;     // the popup's parent path; "" for a scene root
};

// Built on the plain gtest class, because PopupTest's SetUp already makes the blurred layer and
// the cases without it could not be told apart.
class PopupLayerTest : public ::testing::Test, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(PopupLayerTest, APopupGoesUnderItsLayerOrToTheSceneRoot) {
    const LayerCase& c = GetParam();
    RegisterGameComponents();
    LogCapture log;
    HeadlessRunner runner;
    Engine& engine = runner.engine();
    GameObject* parent = nullptr;
    // Takes one name off the front in each round and nests it under the one before: "Stage
    // UI/Panel (Blur UI)" makes "Stage UI" and then the panel inside it. An empty path makes
    // nothing.
    for (std::string_view path = c.layerPath; !path.empty();) {
        const size_t slash = path.find('/');
        parent = engine.CreateObject(std::string(path.substr(0, slash)), parent);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    GameObject* popup = c.create();
    ASSERT_NE(popup, nullptr);
    // Tests the first character, so an empty string means that the popup should be a scene root.
    if (*c.parent)
        EXPECT_EQ(popup->parent(), engine.Find(c.parent));
    else
        EXPECT_EQ(popup->parent(), nullptr);
    EXPECT_EQ(popup->localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(popup->localScale(), (Vec3{1, 1, 1}));
    runner.Step();
    EXPECT_EQ(log.text(), "") << "a missing layer is no mistake";
}

// The two kinds search differently. A popup accepts the panel only under "Blur UI Root", so the
// one under "Stage UI" leaves it at the scene's root. A message takes a panel of that name
// wherever it lies.
INSTANTIATE_TEST_SUITE_P(
    Popup, PopupLayerTest,
    ::testing::Values(
        LayerCase{"PopupUnderTheBlurLayer", [] { return LumoUISandboxPopup::Create(); }, "Blur UI Root/Panel (Blur UI)",
                  "Blur UI Root/Panel (Blur UI)"},
        LayerCase{"PopupWithoutItsLayer", [] { return LumoUISandboxPopup::Create(); }, "", ""},
        LayerCase{"PopupNotUnderAnotherPanelOfTheName", [] { return LumoUISandboxPopup::Create(); },
                  "Stage UI/Panel (Blur UI)", ""},
        LayerCase{"MessageFindsItsPanelByName", &LumoUIPopupItemCancle::Create, "Stage UI/Panel (Blur UI)",
                  "Stage UI/Panel (Blur UI)"},
        LayerCase{"MessageWithoutItsLayer", &LumoUIPopupSleepPillDisable::Create, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupTest, AMessageLetsTheBoardBeTappedAndFadesByItself) {
    GameObject* message = LumoUIPopupItemCancle::Create();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->parent(), engine().Find("Blur UI Root/Panel (Blur UI)"));
    runner.Step();
    ASSERT_EQ(Names(), Lines{"LumoUIPopupItemCancle"});
    Tap(board);
    EXPECT_EQ(boardTaps, 1) << "a message never blocks the board";
    EXPECT_EQ(engine().Find("Blur UI Root/Panel (Blur UI)/Message (Cancel) UseItem/Window/Text")
                  ->GetComponent<Label>()
                  ->text(),
              "The booster was returned.");
    WeakRef<GameObject> ref = message;
    // Brackets the message's life: it must outlast the first second and be gone by 1.6 seconds.
    runner.RunSeconds(1.0);
    EXPECT_TRUE(ref) << "still showing after a second";
    runner.RunSeconds(0.6);
    EXPECT_FALSE(ref) << "gone after about a second and a half";
    EXPECT_EQ(Names(), Lines{});
}

// The popup beneath keeps blocking the board even though the screen on top lets taps through. The
// back key still goes to the topmost screen, so it takes the message and leaves the popup.
TEST_F(PopupTest, AMessageOverAPopupLeavesThePopupModal) {
    LumoUISandboxPopup::Create();
    LumoUIPopupSleepPillDisable::Create();
    runner.Step();
    Tap(board);
    EXPECT_EQ(boardTaps, 0);
    Back();
    EXPECT_EQ(Names(), Lines{"LumoUISandboxPopup"}) << "the back key closed the message on top";
}

TEST_F(PopupTest, TheStageScenesLinksOpenTheMessagesWhileTheSceneIsUp) {
    GameObject* installer = engine().CreateObject("LumoUIStageLinks");
    // Adding the component is what fills the stage links, so a stage can open messages without
    // knowing their classes.
    installer->AddComponent<LumoUIStageLinks>();
    Call(LumoStageManager::links.ShowItemCancelPopup);
    Call(LumoStageManager::links.ShowSleepPillDisable);
    runner.Step();
    EXPECT_EQ(Names(), (Lines{"LumoUIPopupItemCancle", "LumoUIPopupSleepPillDisable"}));
    // The links must go with the scene's object, or a later call would open messages in a scene
    // that is no longer there. The frame after it lets the destruction happen.
    engine().Destroy(installer);
    runner.Step();
    EXPECT_FALSE(LumoStageManager::links.ShowItemCancelPopup);
    EXPECT_FALSE(LumoStageManager::links.ShowSleepPillDisable);
}

// In the stage scene: the back key gives a chosen booster back and the
// message says so over the board, which still takes taps.
TEST(PopupStageScene, ABoosterGivenBackShowsItsMessageOverTheBoard) {
    RegisterGameComponents();
    Localization::SetLanguage("EN");
    LogCapture log;
    HeadlessRunner runner;
    runner.engine().LoadScene("SceneStage");
    LumoStageManager* stage = nullptr;
    ASSERT_TRUE(runner.RunUntil([&] {
        // Looked up afresh in each round, since the manager may not exist until the scene has
        // loaded.
        stage = LumoStageManager::IsValid() ? &LumoStageManager::Inst() : nullptr;
        return stage && stage->blockManager() && stage->WaitsForPlayer();
    }, 6000));
    // Stage 1's page is read and closed first.
    ASSERT_TRUE(LumoStageManager::links.CloseLevelGuide);
    LumoStageManager::links.CloseLevelGuide();
    // Gives the guide's window time to close, so that it does not take the back key or show up
    // among the names below.
    runner.Step(20);
    ASSERT_TRUE(stage->ChooseBooster(LumoCSVItem::E_ITEM::Hammer));
    runner.Step(2);
    // The knight says how to use it or keep it; the back key closes that
    // and gives the booster back.
    EXPECT_EQ(runner.engine().uiStack().Names(), Lines{"LumoShowGuideEvent"});
    runner.Key(Key::Escape);
    // Waits until the message is the only screen, which means the knight's bubble has closed as
    // well; one key press has to do both.
    ASSERT_TRUE(runner.RunUntil([&] { return runner.engine().uiStack().Names() == Lines{"LumoUIPopupItemCancle"}; }, 120));
    EXPECT_EQ(stage->chosenBooster(), LumoCSVItem::E_ITEM::None);
    EXPECT_NE(runner.Find("Blur UI Root/Panel (Blur UI)/Message (Cancel) UseItem"), nullptr);
    EXPECT_FALSE(runner.Find("Blur UI Root/Blur")->activeSelf()) << "a message blurs nothing";
    // Every cell of the board, also those under the message, takes taps.
    LumoBlockManager* board = stage->blockManager();
    int cells = 0;
    // Aims at the centre of each block's collider and asks which object a tap there would hit.
    // Anything of the message that caught the tap would be returned instead of the block.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            LumoBlock* block = board->block(x, y);
            auto* collider = block ? block->gameObject()->GetComponent<BoxCollider2D>() : nullptr;
            // Places without a block, or with one that is hidden or has no collider, cannot be
            // tapped and are left out.
            if (!collider || !block->gameObject()->activeInHierarchy()) continue;
            const Vec3 at = block->gameObject()->TransformPoint(Vec3{collider->m_vCenter.x, collider->m_vCenter.y, 0});
            ++cells;
            EXPECT_EQ(runner.engine().input().HitTest(Vec2{at.x, at.y}), block->gameObject()) << x << "," << y;
        }
    // Guards against a loop that skipped nearly everything and so proved nothing.
    EXPECT_GT(cells, 20);
    EXPECT_EQ(log.text().find("error"), std::string::npos) << log.text();
    // No fixture's TearDown runs here, so the test empties the links itself.
    LumoStageManager::links = {};
}

}  // namespace
}  // namespace lumo
