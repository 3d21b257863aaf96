/*
 * Puts option choices into effect and stores them. A toggle or a language button changes the user
 * profile first and then calls a save that takes no value, so that order matters. A language
 * change also goes to the localization before the check marks are redrawn. Language buttons carry
 * their code inside their hook text, which is parsed both on a tap and when marking. The last
 * function binds methods to the names that hooks use.
 */
#include "screens/LumoUIOption.h"

#include <algorithm>

#include "platform/Localization.h"
#include "platform/Widgets.h"
#include "profile/LumoPlayerPrefs.h"
#include "profile/LumoUserManager.h"
#include "screens/LumoChangeScene.h"

namespace lumo {

// ---- the mute toggles -----------------------------------------------------------

void LumoMuteToggles::Show(Toggle* fx, Toggle* bgm, Toggle* evs) {
    const LumoUserManager& user = LumoUserManager::Inst();
    // An on toggle means muted, here and in the Apply methods; a null toggle is skipped.
    if (fx) fx->Set(user.isSFXMute(), false);
    if (bgm) bgm->Set(user.isBGMMute(), false);
    if (evs) evs->Set(user.isEVSMute(), false);
}

void LumoMuteToggles::ApplyFX(Toggle* fx) {
    if (!fx) return;
    LumoUserManager::Inst().isSFXMute(fx->isOn());
    LumoPlayerPrefs::Inst().SaveSFX();
}

void LumoMuteToggles::ApplyBGM(Toggle* bgm) {
    if (!bgm) return;
    LumoUserManager::Inst().isBGMMute(bgm->isOn());
    LumoPlayerPrefs::Inst().SaveBGM();
}

void LumoMuteToggles::ApplyEVS(Toggle* evs) {
    if (!evs) return;
    // The profile hands the flag on to the sound, which mutes the ambience.
    LumoUserManager::Inst().isEVSMute(evs->isOn());
    LumoPlayerPrefs::Inst().SaveEVS();
}

// ---- the language ------------------------------------------------------------------

std::string LanguageFromButton(std::string_view text) {
    // The third word, words split at spaces.
    std::string_view word;
    // Runs of spaces count as one gap: in "Set  to EN" the passes yield "Set", "to" and "EN". Text
    // that runs out before the third word gives "EN".
    for (int i = 0; i < 3; ++i) {
        const size_t start = text.find_first_not_of(' ');
        if (start == std::string_view::npos) return "EN";
        text.remove_prefix(start);
        const size_t end = text.find(' ');
        word = text.substr(0, end);
        // At the last word find returns npos, and removing more than the view holds is undefined,
        // so the rest is dropped by its size.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end);
    }
    const auto& all = Localization::kLanguages;
    // The comparison is exact, so a code not spelled as in the list falls back to "EN".
    return std::find(all.begin(), all.end(), word) != all.end() ? std::string(word) : "EN";
}

void ChangeLanguage(const std::string& code) {
    Localization::SetLanguage(code);
    LumoUserManager::Inst().myLanguage(code);
    LumoPlayerPrefs::Inst().SaveLang();
}

void MarkLanguage(GameObject* root) {
    if (!root) return;
    for (Button* button : root->GetComponentsInChildren<Button>(true)) {
        // Language buttons are known by their hook name; other buttons under the root are left
        // alone.
        if (button->m_strHook != "OnChangeLang") continue;
        if (GameObject* check = button->gameObject()->Find("Check"))
            check->SetActive(LanguageFromButton(button->m_strHookText) == Localization::language());
    }
}

void HuxUIPopupSetLanguage::OnChangeLang(const std::string& nation) {
    ChangeLanguage(LanguageFromButton(nation));
    // The marks compare with the current language, so they are redrawn after the change.
    MarkLanguage(gameObject());
}

// ---- the options menu --------------------------------------------------------------

GameObject* LumoUISubMenu::Create() {
    GameObject* menu = CreateWith();
    go = menu;
    return menu;
}

void LumoUISubMenu::Start() {
    LumoMuteToggles::Show(uiToggleFXSound, uiToggleBGM, uiToggleEVS);
    MarkLanguage(gameObject());
}

void LumoUISubMenu::OnChangeLang(const std::string& nation) {
    ChangeLanguage(LanguageFromButton(nation));
    MarkLanguage(gameObject());
}

void LumoUISubMenu::OnDestroy() {
    // A newer menu may already be held here; only a reference to this one is cleared.
    if (go.get() == gameObject()) go.reset();
    LumoUIBase<LumoUISubMenu>::OnDestroy();
}

void LumoUISubMenu::OnClickQuit() {
    // A second tap while the menu closes must not start the scene change again.
    if (isClosing()) return;
    Close();
    LumoChangeScene::RunIntro(true);
}

void LumoUISubMenu::OnClickAppQuit() { gameObject()->engine().RequestQuit(); }

// ---- the quit popup ----------------------------------------------------------------

void LumoUIPopupExit::OnClickOK() { gameObject()->engine().RequestQuit(); }

void RegisterOptionComponents(ComponentRegistry& r) {
    using Arg = const HookArg&;
    // RegisterPopup has already added the hooks common to popups. OnChangeLang goes through a
    // lambda because it needs the text of the hook's argument; its name must stay equal to the one
    // MarkLanguage looks for.
    RegisterPopup<LumoUISubMenu>(r, "LumoUISubMenu")
        .Field("uiToggleFXSound", &LumoUISubMenu::uiToggleFXSound)
        .Field("uiToggleBGM", &LumoUISubMenu::uiToggleBGM)
        .Field("uiToggleEVS", &LumoUISubMenu::uiToggleEVS)
        .Hook("OnClickClose", &LumoUISubMenu::OnClickClose)
        .Hook("OnClickQuit", &LumoUISubMenu::OnClickQuit)
        .Hook("OnClickAppQuit", &LumoUISubMenu::OnClickAppQuit)
        .Hook("OnClickFXSound", &LumoUISubMenu::OnClickFXSound)
        .Hook("OnClickBGM", &LumoUISubMenu::OnClickBGM)
        .Hook("OnClickEVSSound", &LumoUISubMenu::OnClickEVSSound)
        .Hook("OnChangeLang", [](LumoUISubMenu& m, Arg a) { m.OnChangeLang(a.text); });
    RegisterPopup<HuxUIPopupSetLanguage>(r, "HuxUIPopupSetLanguage")
        .Hook("OnChangeLang", [](HuxUIPopupSetLanguage& p, Arg a) { p.OnChangeLang(a.text); })
        .Hook("OnExit", &HuxUIPopupSetLanguage::OnExit)
        .Hook("OnClose", &HuxUIPopupSetLanguage::OnClose);
    RegisterPopup<LumoUIPopupExit>(r, "LumoUIPopupExit")
        .Hook("OnClickOK", &LumoUIPopupExit::OnClickOK)
        .Hook("OnClickCancel", &LumoUIPopupExit::OnClickCancel)
        .Hook("OnClickClose", &LumoUIPopupExit::OnClickClose);
}

}  // namespace lumo
