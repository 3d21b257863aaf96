/*
 * Fills a ComponentRegistry with the names under which scenes and templates refer to component
 * classes, their fields, enum values and hooks. RegisterScreenComponents is the entry: stage
 * components first, then the HUD, the showcase screen and the popups together with the remaining
 * screen groups. Field ties a name to a data member and Hook ties one to a method, both by member
 * pointer, so the compiler catches a renamed member but not a changed name. The strings are a
 * contract with the data that uses them.
 */
#include "screens/ScreenComponents.h"

#include "platform/ComponentRegistry.h"
#include "platform/Localization.h"
#include "platform/Sprite.h"
#include "platform/Widgets.h"
#include "screens/LumoHud.h"
#include "screens/LumoUIGuide.h"
#include "screens/LumoUIItem.h"
#include "screens/LumoUIMessage.h"
#include "screens/LumoUIOption.h"
#include "screens/LumoUIQuest.h"
#include "screens/LumoShowGuide.h"
#include "screens/LumoScenes.h"
#include "screens/LumoUIResult.h"
#include "screens/LumoUIShop.h"
#include "screens/SandboxScreen.h"
#include "stage/StageComponents.h"

namespace lumo {

// Popup classes go through RegisterPopup, the two plain components through Register. The calls at
// the end let the other screen groups add their own components to the same registry.
static void RegisterPopups(ComponentRegistry& r) {
    r.Register<LumoUIPlaySound>("LumoUIPlaySound").Field("cue", &LumoUIPlaySound::m_strCue).Field("volume", &LumoUIPlaySound::m_fVolume);
    RegisterPopup<LumoUIPopupItemCancle>(r, "LumoUIPopupItemCancle");
    RegisterPopup<LumoUIPopupSleepPillDisable>(r, "LumoUIPopupSleepPillDisable");
    RegisterPopup<LumoUISandboxPopup>(r, "LumoUISandboxPopup");
    r.Register<LumoUIStageLinks>("LumoUIStageLinks");
    RegisterResultScreens(r);
    RegisterShopScreens(r);
    RegisterOptionComponents(r);
    RegisterQuestScreens(r);
    RegisterGuideComponents(r);
    RegisterSceneComponents(r);
}

// A field and a hook may differ in case alone: on LumoUINavi "level" names the member m_uiLevel
// and "Level" the method. Keep the case exact when adding or using a name.
static void RegisterHud(ComponentRegistry& r) {
    r.Register<LumoUIScore>("LumoUIScore")
        .Field("fill", &LumoUIScore::m_uiFill)
        .Field("score", &LumoUIScore::m_uiScore)
        .Field("steps", &LumoUIScore::m_goSteps)
        .Field("barWidth", &LumoUIScore::m_fBarWidth)
        .Hook("Score", &LumoUIScore::Score)
        .Hook("SetPos", &LumoUIScore::SetPos);
    // Names need not follow the members: "stops" is bound to m_goKnight, so look here before
    // searching the data for a member's name.
    r.Register<LumoUINavi>("LumoUINavi")
        .Field("stops", &LumoUINavi::m_goKnight)
        .Field("marker", &LumoUINavi::m_goMarker)
        .Field("moves", &LumoUINavi::m_uiMove)
        .Field("level", &LumoUINavi::m_uiLevel)
        .Hook("Level", &LumoUINavi::Level)
        .Field("foot", &LumoUINavi::m_uiFoot)
        .Hook("Moves", &LumoUINavi::Moves)
        .Hook("Pos", &LumoUINavi::Pos)
        .Hook("Foot", &LumoUINavi::Foot);
    r.Register<LumoUIGoal>("LumoUIGoal").Field("text", &LumoUIGoal::m_uiText).Hook("Goal", &LumoUIGoal::Goal);
    using G = LumoGuideIconType;
    // Enum pairs each text name with its value. A new LumoGuideIconType value needs an entry in
    // this list before data can name it.
    r.Register<LumoUIGuideIcon>("LumoUIGuideIcon")
        .Enum("kind", &LumoUIGuideIcon::m_eType,
              {{"Key", G::Key}, {"Summon", G::Summon}, {"Log", G::Log}, {"Coin", G::Coin}, {"Wizard", G::Wizard},
               {"TorchLight", G::TorchLight}, {"Boss", G::Boss}, {"Princess", G::Princess}})
        .Field("bar", &LumoUIGuideIcon::m_uiBar)
        .Field("count", &LumoUIGuideIcon::m_uiCount)
        .Field("anchor", &LumoUIGuideIcon::m_goAnchor);
    r.Register<LumoUIGuide>("LumoUIGuide").Field("icons", &LumoUIGuide::m_listIcon).Field("grid", &LumoUIGuide::m_grid);
    using I = LumoCSVItem::E_ITEM;
    // One table serves both LumoUIWorldMapStartItem and LumoUIItem, so the same item names work in
    // either.
    const std::vector<std::pair<std::string, I>> kinds = {
        {"None", I::None}, {"Hammer", I::Hammer}, {"Summon", I::Summon}, {"Sleep", I::Sleep}, {"Sword", I::Sword}};
    r.Register<LumoUIWorldMapStartItem>("LumoUIWorldMapStartItem")
        .Enum("item", &LumoUIWorldMapStartItem::m_eItem, kinds)
        .Field("icon", &LumoUIWorldMapStartItem::m_uiIcon)
        .Field("worldMap", &LumoUIWorldMapStartItem::isWorldMap)
        .Field("active", &LumoUIWorldMapStartItem::m_goActive)
        .Field("inactive", &LumoUIWorldMapStartItem::m_goInactive)
        .Field("count", &LumoUIWorldMapStartItem::m_goCount)
        .Field("amount", &LumoUIWorldMapStartItem::m_uiAmount)
        .Field("add", &LumoUIWorldMapStartItem::m_goAdd)
        .Field("chosen", &LumoUIWorldMapStartItem::m_goChosen)
        .Field("button", &LumoUIWorldMapStartItem::m_uiItem);
    r.Register<LumoUIItem>("LumoUIItem")
        .Enum("type", &LumoUIItem::type, kinds)
        .Field("parent", &LumoUIItem::m_uiParent)
        .Hook("OnClickItem", &LumoUIItem::OnClickItem);
    r.Register<LumoUIItemSlot>("LumoUIItemSlot").Field("items", &LumoUIItemSlot::uiItems);
}

void RegisterScreenComponents(ComponentRegistry& r) {
    // Stands ahead of the check below, so it is called on repeated calls too.
    RegisterStageComponents(r);
    // The name "SandboxScreen" doubles as the mark that this registry has been filled: it is
    // registered further down, so a second call stops here. If that name changes, change it here
    // as well, or the rest is registered again.
    if (r.Find("SandboxScreen")) return;  // once
    RegisterHud(r);
    r.Register<SandboxScreen>("SandboxScreen")
        .Field("list", &SandboxScreen::m_goList)
        .Field("rowTemplate", &SandboxScreen::m_strRowTemplate)
        .Field("rows", &SandboxScreen::m_nRows)
        .Field("scroll", &SandboxScreen::m_goScroll)
        .Field("progress", &SandboxScreen::m_goProgress)
        .Field("popupHides", &SandboxScreen::m_goPopupHides)
        .Field("gold", &SandboxScreen::m_uiGold)
        .Field("music", &SandboxScreen::m_strMusic)
        .Field("chime", &SandboxScreen::m_strChime)
        .Field("click", &SandboxScreen::m_strClick)
        .Hook("LanguageEN", &SandboxScreen::LanguageEN)
        .Hook("LanguageKO", &SandboxScreen::LanguageKO)
        .Hook("LanguageJA", &SandboxScreen::LanguageJA)
        .Hook("LanguageTH", &SandboxScreen::LanguageTH)
        .Hook("Fill", &SandboxScreen::Fill)
        .Hook("Jump", &SandboxScreen::Jump)
        .Hook("OpenPopup", &SandboxScreen::OpenPopup)
        .Hook("Chime", &SandboxScreen::Chime)
        .Hook("Music", &SandboxScreen::Music);
    RegisterPopups(r);
}

// Fills the shared registry. The check for an earlier run looks at the registry passed in, so a
// separate one is filled on its own.
void RegisterScreenComponents() { RegisterScreenComponents(ComponentRegistry::Instance()); }

}  // namespace lumo
