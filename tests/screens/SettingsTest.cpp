// The player's settings: the title's quit question and language choice, and
// the world map's options menu, on the game's own scenes and templates.
#include "screens/LumoUIOption.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/GCryptPlayerPrefs.h"
#include "platform/Localization.h"
#include "platform/Text.h"
#include "platform/Widgets.h"
#include "profile/LumoPlayerPrefs.h"
#include "profile/LumoUserManager.h"
#include "tests/screens/TemplateTestSupport.h"

namespace lumo {
namespace {

TEST(LanguageButton, TheThirdWordNamesTheLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"Language set KO", "KO"}, {"Language set TH", "TH"}, {"  Language   set  JA  ", "JA"},
        {"Language set EN", "EN"}, {"Language set XX", "EN"},  {"Language set", "EN"},
        {"", "EN"},                {"Language set ko", "EN"},  {"a b TH c", "TH"},
    };
    for (const auto& [text, code] : cases) EXPECT_EQ(LanguageFromButton(text), code) << '"' << text << '"';
}

class SettingsTest : public test::GameTemplatesTest {
protected:
    void SetUp() override {
        GameTemplatesTest::SetUp();
        Localization::SetLanguage("EN");
        LumoPlayerPrefs::Inst().enabled(true);
    }
    void TearDown() override {
        Localization::SetLanguage("EN");
        GameTemplatesTest::TearDown();
    }
    void Load(const char* scene) {
        runner.engine().LoadScene(scene);
        runner.Step(5);
        ASSERT_EQ(runner.engine().sceneName(), scene);
    }
    std::vector<std::string> Stack() { return runner.engine().uiStack().Names(); }
    bool Open(const std::string& name) {
        const auto names = Stack();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    void Key(lumo::Key key) {
        runner.engine().input().InjectKeyDown(key);
        runner.Step(2);
    }
    // Taps the button under `root` that calls `hook` (with `text`, when given).
    void Tap(GameObject* root, const std::string& hook, const std::string& text = {}) {
        ASSERT_NE(root, nullptr);
        for (Button* b : root->GetComponentsInChildren<Button>())
            if (b->m_strHook == hook && (text.empty() || b->m_strHookText == text)) {
                ASSERT_TRUE(runner.TapOn(b->gameObject())) << hook;
                runner.Step(2);
                return;
            }
        FAIL() << "no button calls " << hook << " " << text;
    }
    // The languages whose buttons under `root` show their check mark.
    static std::vector<std::string> Checked(GameObject* root) {
        std::vector<std::string> out;
        for (Button* b : root->GetComponentsInChildren<Button>())
            if (b->m_strHook == "OnChangeLang" && b->gameObject()->Find("Check")->activeSelf())
                out.push_back(LanguageFromButton(b->m_strHookText));
        return out;
    }
    static std::optional<std::string> Stored(const std::string& key) { return GCryptPlayerPrefs::ReadText(key); }
    LumoUserManager& user() { return LumoUserManager::Inst(); }
};

// The title's back key asks before quitting; a second press closes the
// question; with the language choice open it only closes that.
TEST_F(SettingsTest, TheTitlesBackKeyAsksBeforeQuitting) {
    Load("Intro");
    Key(Key::Escape);
    EXPECT_EQ(Stack(), std::vector<std::string>{"LumoUIPopupExit"});
    Key(Key::Escape);
    EXPECT_TRUE(Stack().empty());

    ASSERT_NE(HuxUIPopupSetLanguage::Create(), nullptr);
    runner.Step(2);
    Key(Key::Escape);
    EXPECT_TRUE(Stack().empty()) << "the language choice closed and no quit question opened";

    LumoUIPopupExit::Create();
    runner.Step(30);
    Tap(LumoUIPopupExit::Inst()->gameObject(), "OnClickCancel");
    runner.Step(20);
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(runner.engine().quitRequested());
    LumoUIPopupExit::Create();
    runner.Step(30);
    Tap(LumoUIPopupExit::Inst()->gameObject(), "OnClickOK");
    EXPECT_TRUE(runner.engine().quitRequested());
}

// Thai chosen on the title is kept, marked, and the options menu opened
// afterwards speaks Thai.
TEST_F(SettingsTest, ALanguageChosenOnTheTitleIsKeptAndUsedEverywhere) {
    Load("Intro");
    // A new player's title shows its first step.
    GameObject* button = runner.Find("SceneIntro/UI Root/Step-0/Language");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(runner.TapOn(button));
    runner.Step(30);
    ASSERT_TRUE(Open("HuxUIPopupSetLanguage"));
    GameObject* popup = HuxUIPopupSetLanguage::Inst()->gameObject();
    EXPECT_EQ(Checked(popup), std::vector<std::string>{"EN"});
    Tap(popup, "OnChangeLang", "Language set TH");
    EXPECT_EQ(Localization::language(), "TH");
    EXPECT_EQ(user().myLanguage(), "TH");
    EXPECT_EQ(Stored("mylang"), "TH");
    EXPECT_EQ(Checked(popup), std::vector<std::string>{"TH"});
    Tap(popup, "OnClose");
    runner.Step(20);
    EXPECT_TRUE(Stack().empty());

    GameObject* menu = LumoUISubMenu::Create();
    runner.Step(30);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->Find("Window/Title/Label")->GetComponent<Label>()->text(), Localization::Get("Settings"));
    EXPECT_NE(Localization::Get("Settings"), "Settings");
    EXPECT_EQ(Checked(menu), std::vector<std::string>{"TH"});
}

// The options menu: a mute toggle is kept across a restart, the title
// screen and quitting.
TEST_F(SettingsTest, TheOptionsMenuKeepsItsTogglesAndLeaves) {
    Load("Worldmap");
    GameObject* option = runner.Find("UI Root Pop/Panel (HUD)/Bottom/Option");
    ASSERT_NE(option, nullptr);
    ASSERT_TRUE(runner.TapOn(option));
    runner.Step(30);
    ASSERT_TRUE(Open("LumoUISubMenu"));
    LumoUISubMenu* menu = LumoUISubMenu::Inst();
    ASSERT_NE(menu->uiToggleBGM, nullptr);
    EXPECT_FALSE(menu->uiToggleBGM->isOn());
    ASSERT_TRUE(runner.TapOn(menu->uiToggleBGM->gameObject()));
    runner.Step(2);
    EXPECT_TRUE(user().isBGMMute());
    EXPECT_FALSE(user().isSFXMute());
    EXPECT_TRUE(GCryptPlayerPrefs::GetBool("bgm", false)) << "music stays muted after a restart";

    // Closed, the button makes a new menu showing the saved toggles (the
    // closed one is gone: its address may well be reused, so it is followed
    // by a weak reference).
    WeakRef<GameObject> closed = menu->gameObject();
    menu->Close();
    runner.Step(20);
    EXPECT_FALSE(closed) << "a closed menu is destroyed";
    ASSERT_TRUE(runner.TapOn(option));
    runner.Step(30);
    ASSERT_NE(LumoUISubMenu::Inst(), nullptr);
    EXPECT_TRUE(LumoUISubMenu::Inst()->uiToggleBGM->isOn());

    Tap(LumoUISubMenu::Inst()->gameObject(), "OnClickAppQuit");
    EXPECT_TRUE(runner.engine().quitRequested());
    Tap(LumoUISubMenu::Inst()->gameObject(), "OnClickQuit");
    ASSERT_TRUE(runner.RunUntil([&] { return runner.engine().sceneName() == "Intro"; }, 1200));
}

}  // namespace
}  // namespace lumo
