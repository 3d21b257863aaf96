#pragma once
// The player's settings: the world map's options menu (the three mute
// toggles, the language, back to the title, quit), the title's language
// popup and its quit popup.
#include <string>
#include <string_view>

#include "screens/LumoUIBase.h"

namespace lumo {

class Toggle;

// The mute toggles the pause popup and the options menu share: a toggle that
// is on means muted; each change goes into the profile and is saved at once.
struct LumoMuteToggles {
    static void Show(Toggle* fx, Toggle* bgm, Toggle* evs);
    static void ApplyFX(Toggle* fx);
    static void ApplyBGM(Toggle* bgm);
    static void ApplyEVS(Toggle* evs);
};

// A language button's text ("Language set KO"): its third word, when it is
// one of the four languages, else "EN".
std::string LanguageFromButton(std::string_view text);
// Makes the language current, keeps it in the profile and saves it.
void ChangeLanguage(const std::string& code);
// Shows the "Check" mark on the language button (under `root`) of the
// language in use, and only there.
void MarkLanguage(GameObject* root);

class LumoUISubMenu : public LumoUIBase<LumoUISubMenu> {
public:
    static constexpr const char* kTemplate = "Prefabs_v2/Popup/Worldmap/Worldmap(Option)";
    static constexpr const char* kOpenCue = "BasicPopout";
    // The options button shows a hidden menu again; Create always builds one.
    static constexpr bool kAlwaysNew = true;

    static GameObject* Create();

    void Start() override;
    void OnDestroy() override;

    void OnClickClose() { Close(); }
    void OnClickQuit();
    void OnClickAppQuit();
    void OnClickFXSound() { LumoMuteToggles::ApplyFX(uiToggleFXSound); }
    void OnClickBGM() { LumoMuteToggles::ApplyBGM(uiToggleBGM); }
    void OnClickEVSSound() { LumoMuteToggles::ApplyEVS(uiToggleEVS); }
    void OnChangeLang(const std::string& nation);

    Toggle* uiToggleFXSound = nullptr;
    Toggle* uiToggleBGM = nullptr;
    Toggle* uiToggleEVS = nullptr;

    // The menu's object while it exists (shown or hidden).
    static inline WeakRef<GameObject> go;
};

class HuxUIPopupSetLanguage : public LumoUIBase<HuxUIPopupSetLanguage> {
public:
    static constexpr const char* kTemplate = "Prefabs_v2/Popup/SetLanguage/SetLanguage";
    static constexpr const char* kOpenCue = "BasicPopout";

    static GameObject* Create() { return CreateWith(); }

    void Start() override { MarkLanguage(gameObject()); }
    void OnChangeLang(const std::string& nation);
    void OnExit() { Close(); }
    void OnClose() { Close(); }
};

class LumoUIPopupExit : public LumoUIBase<LumoUIPopupExit> {
public:
    static constexpr const char* kTemplate = "Prefabs_v2/Popup/Exit Game/ExitGame";
    static constexpr const char* kOpenCue = "Sound/Popout";

    static GameObject* Create() { return CreateWith(); }

    void OnClickOK();
    void OnClickCancel() { Close(); }
    void OnClickClose() { Close(); }
};

void RegisterOptionComponents(ComponentRegistry& r);

}  // namespace lumo
