#include "screens/ScreenComponents.h"

#include "platform/ComponentRegistry.h"
#include "platform/Sprite.h"
#include "screens/SandboxScreen.h"
#include "stage/StageComponents.h"

namespace lumo {

void RegisterScreenComponents(ComponentRegistry& r) {
    RegisterStageComponents(r);
    if (r.Find("SandboxScreen")) return;  // once
    r.Register<SandboxScreen>("SandboxScreen")
        .Field("list", &SandboxScreen::m_goList)
        .Field("rowTemplate", &SandboxScreen::m_strRowTemplate)
        .Field("rows", &SandboxScreen::m_nRows)
        .Field("scroll", &SandboxScreen::m_goScroll)
        .Field("progress", &SandboxScreen::m_goProgress)
        .Field("popup", &SandboxScreen::m_goPopup)
        .Field("gold", &SandboxScreen::m_uiGold)
        .Field("music", &SandboxScreen::m_strMusic)
        .Field("chime", &SandboxScreen::m_strChime)
        .Hook("LanguageEN", &SandboxScreen::LanguageEN)
        .Hook("LanguageKO", &SandboxScreen::LanguageKO)
        .Hook("LanguageJA", &SandboxScreen::LanguageJA)
        .Hook("LanguageTH", &SandboxScreen::LanguageTH)
        .Hook("Fill", &SandboxScreen::Fill)
        .Hook("Jump", &SandboxScreen::Jump)
        .Hook("OpenPopup", &SandboxScreen::OpenPopup)
        .Hook("ClosePopup", &SandboxScreen::ClosePopup)
        .Hook("Chime", &SandboxScreen::Chime)
        .Hook("Music", &SandboxScreen::Music);
}

void RegisterScreenComponents() { RegisterScreenComponents(ComponentRegistry::Instance()); }

}  // namespace lumo
