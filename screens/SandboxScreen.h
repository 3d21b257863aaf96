#pragma once
// The showcase screen ("lumo --scene Sandbox"): every widget of the toolkit,
// text in the four languages, tweens, a spring-scrolled list, sound and the
// popup backdrop blur, so the look of the toolkit can be judged in one place.
#include <cstdint>
#include <string>

#include "platform/SceneObject.h"
#include "screens/LumoUIBase.h"

namespace lumo {

class AudioSource;
class Label;

class SandboxScreen : public Component {
public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void LanguageEN(const HookArg& arg) { Language(arg, "EN"); }
    void LanguageKO(const HookArg& arg) { Language(arg, "KO"); }
    void LanguageJA(const HookArg& arg) { Language(arg, "JA"); }
    void LanguageTH(const HookArg& arg) { Language(arg, "TH"); }
    // Runs the progress bar from empty to full.
    void Fill(const HookArg&);
    // Springs the list to its fifteenth row.
    void Jump(const HookArg&);
    // Opens the settings popup (it closes itself).
    void OpenPopup(const HookArg&);
    void Chime(const HookArg&);
    // A toggle: 1 starts the test music, 0 stops it.
    void Music(const HookArg& arg);

    GameObject* m_goList = nullptr;
    std::string m_strRowTemplate;
    int m_nRows = 20;
    GameObject* m_goScroll = nullptr;
    GameObject* m_goProgress = nullptr;
    GameObject* m_goPopupHides = nullptr;  // what the popup keeps hidden
    Label* m_uiGold = nullptr;
    std::string m_strMusic;
    std::string m_strChime;
    // Until the sound manager exists, the popups' cues play these.
    std::string m_strClick;

private:
    void Language(const HookArg& arg, const char* code);
    void FillRows();
    float m_fFillTime = -1;  // seconds into the fill; negative when not filling
    AudioSource* m_music = nullptr;
    std::uint64_t m_languageSeen = 0;
    bool m_IsSoundLinked = false;
};

// The showcase's settings popup: a parchment window over the blurred
// showcase, closed by its Close and OK buttons or the back key; the object
// it is given stays hidden while it shows. One at a time.
class LumoUISandboxPopup : public LumoUIBase<LumoUISandboxPopup> {
public:
    static constexpr const char* kTemplate = "Prefabs_v2/Sandbox/Popup (Settings)";
    static constexpr const char* kOpenCue = "BasicPopout";

    static GameObject* Create(GameObject* hide = nullptr) { return CreateWith(hide); }
    void SetUp(GameObject* hide) { Hide(hide); }
};

}  // namespace lumo
