/*
 * Shows what the stage reports on the HUD: score bar and star markers, level, moves, footsteps,
 * the knight's place and the goal line. Each hook reads the HookArg fields it needs and passes
 * over widgets that aren't set. Score and SetPos both finish with ShowPassed, so thresholds and
 * score may arrive in either order.
 */
#include "screens/LumoHud.h"

#include "platform/Localization.h"

#include "platform/Sprite.h"
#include "platform/Text.h"

namespace lumo {

void LumoUIScore::Score(const HookArg& arg) {
    if (m_uiScore) m_uiScore->text(FormatText("[b]{0:N0}[/b]", arg.integer));
    if (m_uiFill) m_uiFill->fillAmount(arg.number);
    ShowPassed();
}

void LumoUIScore::SetPos(const HookArg& arg) {
    if (arg.integer < 0 || arg.integer >= static_cast<int>(m_goSteps.size())) return;
    // Positions count from the bar's centre: at width 300, 0 percent lies at -150, 50 at 0 and 100
    // at 150.
    if (GameObject* step = m_goSteps[static_cast<size_t>(arg.integer)]) {
        // Markers sit along the bar from its left end.
        step->localPosition(Vec3{-m_fBarWidth / 2 + m_fBarWidth * arg.number / 100, 0, 0});
    }
    // New slots start at 2, which no fill up to 1 reaches, so their markers stay grey. Thresholds
    // already set are kept.
    m_stepAt.resize(m_goSteps.size(), 2.0f);
    m_stepAt[static_cast<size_t>(arg.integer)] = arg.number / 100;
    ShowPassed();
}

void LumoUIScore::ShowPassed() {
    const float fill = m_uiFill ? m_uiFill->fillAmount() : 0;
    constexpr Color kLit{1, 1, 1, 1}, kDim{0.55f, 0.52f, 0.5f, 1};
    // The 1e-4 allowance lets a fill equal to its threshold but for float rounding count as
    // passed.
    for (size_t i = 0; i < m_goSteps.size() && i < m_stepAt.size(); ++i)
        if (GameObject* step = m_goSteps[i])
            for (Sprite* s : step->GetComponentsInChildren<Sprite>(true))
                s->color(fill + 1e-4f >= m_stepAt[i] ? kLit : kDim);
}

void LumoUINavi::Level(const HookArg& arg) {
    if (!m_uiLevel) return;
    m_uiLevel->text(arg.number > 0 ? Localization::Get("Hud.BonusLevel")
                                   : FormatText(Localization::Get("Level {0}"), arg.integer));
}

void LumoUINavi::Moves(const HookArg& arg) {
    if (m_uiMove) m_uiMove->text(FormatText("[b]{0:N0}[/b]", arg.integer));
}

void LumoUINavi::Pos(const HookArg& arg) {
    if (!m_goMarker || arg.integer < 0 || arg.integer >= static_cast<int>(m_goKnight.size())) return;
    if (GameObject* stop = m_goKnight[static_cast<size_t>(arg.integer)]) {
        m_goMarker->SetParent(stop, false);
        // Clears any offset and scale left over, so the marker sits exactly on its new stop.
        m_goMarker->localPosition(Vec3{});
        m_goMarker->localScale(Vec3{1, 1, 1});
    }
}

void LumoUINavi::Foot(const HookArg& arg) {
    if (m_uiFoot) m_uiFoot->text(FormatText("[b]x{0}[/b]", arg.integer));
}

void LumoUIGoal::Goal(const HookArg& arg) {
    if (m_uiText) m_uiText->key(arg.text);
    gameObject()->SetActive(!arg.text.empty());
}

}  // namespace lumo
