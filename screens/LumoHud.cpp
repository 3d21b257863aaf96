#include "screens/LumoHud.h"

#include "platform/Sprite.h"
#include "platform/Text.h"

namespace lumo {

void LumoUIScore::Score(const HookArg& arg) {
    if (m_uiScore) m_uiScore->text(FormatText("[b]{0:N0}[/b]", arg.integer));
    if (m_uiFill) m_uiFill->fillAmount(arg.number);
}

void LumoUIScore::SetPos(const HookArg& arg) {
    if (arg.integer < 0 || arg.integer >= static_cast<int>(m_goSteps.size())) return;
    if (GameObject* step = m_goSteps[static_cast<size_t>(arg.integer)]) {
        // Markers sit along the bar from its left end.
        step->localPosition(Vec3{-m_fBarWidth / 2 + m_fBarWidth * arg.number / 100, 0, 0});
    }
}

void LumoUINavi::Moves(const HookArg& arg) {
    if (m_uiMove) m_uiMove->text(FormatText("[b]{0:N0}[/b]", arg.integer));
}

void LumoUINavi::Pos(const HookArg& arg) {
    if (!m_goMarker || arg.integer < 0 || arg.integer >= static_cast<int>(m_goKnight.size())) return;
    if (GameObject* stop = m_goKnight[static_cast<size_t>(arg.integer)]) {
        m_goMarker->SetParent(stop, false);
        m_goMarker->localPosition(Vec3{});
        m_goMarker->localScale(Vec3{1, 1, 1});
    }
}

void LumoUINavi::Foot(const HookArg& arg) {
    if (m_uiFoot) m_uiFoot->text(FormatText("[b]x{0}[/b]", arg.integer));
}

}  // namespace lumo
