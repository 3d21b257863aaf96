/*
 * Moves the guide icons' bars and counts towards what the stage's values say. The guide hands a
 * set of getters to its icons; each icon snaps to them once, then reads them again on Update and
 * steps its bar towards the target. Two pairs of numbers carry the motion: the target against the
 * bar shown, and the real charges against the charges shown. A gap between the charges makes a
 * gauge roll over.
 */
#include "screens/LumoUIGuide.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "stage/LumoConfig.h"
#include "stage/LumoStageManager.h"

namespace lumo {

namespace {

template <class R>
R Get(const std::function<R()>& f) {
    // A getter that is not set reads as zero or false, so a missing source gives an empty bar
    // rather than an exception.
    return f ? f() : R{};
}

float Ratio(float part, float whole) { return whole > 0 ? part / whole : 0.0f; }

void Sfx(const char* cue) { Call(LumoStageManager::links.PlaySfx, std::string(cue)); }

GameObject* Place(GameObject* go) {
    if (!go) return nullptr;
    go->localPosition(Vec3{});
    go->localRotation(0);
    go->localScale(Vec3{1, 1, 1});
    return go;
}

}  // namespace

void ShowGuideFilledUp(GameObject* icon) {
    if (icon && icon->activeInHierarchy()) Place(icon->engine().Instantiate(kGuideIconFilledUp, icon));
}

// ------------------------------------------------------------------- icon

void LumoUIGuideIcon::value(float v) {
    // A gauge keeps the excess: 1.3 stays 1.3 on a summon icon and becomes 1 on a log icon.
    m_fTarget = Gauge() ? std::max(0.0f, v) : std::clamp(v, 0.0f, 1.0f);
    // Update switches a full key or torch icon off, so a new target has to wake it.
    enabled(true);
}

void LumoUIGuideIcon::valueImmediate(float v) {
    value(v);
    m_fBar = std::min(m_fTarget, 1.0f);
    m_IsFilling = false;
    ShowBar();
}

void LumoUIGuideIcon::SetValues(const LumoGuideValues& values) {
    m_values = values;
    m_hasValues = true;
    Snap();
}

void LumoUIGuideIcon::Snap() {
    // Taking the real charges as shown leaves Update no difference to roll through.
    if (ReadValues()) m_nShownCharges = m_nCharges;
    m_fBar = std::min(m_fTarget, 1.0f);
    m_IsFilling = false;
    ShowBar();
    if (Gauge()) Count(m_nShownCharges >= 1 ? FormatText("[b]{0}[/b]", m_nShownCharges) : "");
    enabled(true);
}

bool LumoUIGuideIcon::ReadValues() {
    // Without values, a target set through value() stays in force.
    if (!m_hasValues) return false;
    const LumoGuideValues& v = m_values;
    auto part = [](int have, int need) { return need > 0 ? std::clamp(static_cast<float>(have) / static_cast<float>(need), 0.0f, 1.0f) : 0.0f; };
    switch (m_eType) {
        case E_TYPE::Summon:
            m_fTarget = std::max(0.0f, Ratio(Get(v.summonGauge), Get(v.summonMax)));
            m_nCharges = Get(v.summonCharges);
            break;
        case E_TYPE::Wizard:
            m_fTarget = std::max(0.0f, Ratio(Get(v.wizardGauge), Get(v.wizardMax)));
            m_nCharges = Get(v.wizardCharges);
            break;
        case E_TYPE::Log: m_fTarget = part(Get(v.logs), Get(v.logsNeeded)); break;
        case E_TYPE::Coin: m_fTarget = part(Get(v.coins), Get(v.coinsNeeded)); break;
        case E_TYPE::Key: m_fTarget = Get(v.keyHeld) ? 1.0f : 0.0f; break;
        case E_TYPE::TorchLight: m_fTarget = Get(v.torchHeld) ? 1.0f : 0.0f; break;
        case E_TYPE::Boss:
        case E_TYPE::Princess: {
            const float health = m_eType == E_TYPE::Boss ? Get(v.bossHealth) : Get(v.escortHealth);
            const float max = m_eType == E_TYPE::Boss ? Get(v.bossMax) : Get(v.escortMax);
            m_fTarget = std::clamp(Ratio(health, max), 0.0f, 1.0f);
            // The casts drop the fraction: 12.7 of 50 reads "12/50", and health below zero reads
            // 0.
            Count(FormatText("{0}/{1}", static_cast<int>(std::max(0.0f, health)), static_cast<int>(max)));
            break;
        }
        default: break;
    }
    return true;
}

void LumoUIGuideIcon::Update() {
    ReadValues();
    if (m_eType == E_TYPE::Boss || m_eType == E_TYPE::Princess) {
        // Health shows at once.
        m_fBar = m_fTarget;
        ShowBar();
        return;
    }
    // The rules turn a full gauge into a charge at once; the icon shows it:
    // the bar fills to the end, restarts and fills to what is left. Charges
    // spent show at once.
    if (Gauge() && m_nCharges < m_nShownCharges) {
        m_nShownCharges = m_nCharges;
        Count(m_nShownCharges >= 1 ? FormatText("[b]{0}[/b]", m_nShownCharges) : "");
    }
    // Example: bar 0.9, one charge shown, two held, target 0.2. The goal is 1 until the bar gets
    // there; then the count becomes 2, the bar restarts at 0 and the goal drops to 0.2. Several
    // new charges take one such run each.
    const bool rolling = Gauge() && m_nCharges > m_nShownCharges;
    const float goal = rolling ? 1.0f : std::min(m_fTarget, 1.0f);
    // A lower goal is taken at once, without steps or sound.
    if (goal <= m_fBar) {
        m_fBar = goal;
        m_IsFilling = false;
    } else {
        // The cue marks the start of a fill; the flag stays set across a rollover, so the cue is
        // not repeated for the remainder.
        if (!m_IsFilling) Sfx("InGame/Guide fillsup");
        m_IsFilling = true;
        m_fBar = std::min(goal, m_fBar + LumoConfig::UI_GUIDEICON_PROGRESSBAR_SPEED * Time::deltaTime());
        // Only a goal of 1 gets here. Without a rollover the bar now equals its goal, so the next
        // frame takes the branch above and the effect is not repeated.
        if (m_fBar >= 1.0f) {
            FilledUp();
            if (rolling) {
                ++m_nShownCharges;
                Count(FormatText("[b]{0}[/b]", m_nShownCharges));
                m_fBar = 0;
            }
        }
    }
    ShowBar();
    // A key or torch in hand stays shown; nothing more to follow.
    if ((m_eType == E_TYPE::Key || m_eType == E_TYPE::TorchLight) && m_fTarget >= 1 && m_fBar >= 1) enabled(false);
}

void LumoUIGuideIcon::FilledUp() {
    if (m_eType == E_TYPE::Key) {
        Sfx("InGame/GuideIcon (Get key)");
        ShowGuideFilledUp(gameObject());
    } else {
        ShowGuideFilledUp(gameObject());
        Sfx("InGame/Guide filled");
    }
}

void LumoUIGuideIcon::ShowBar() {
    if (!m_uiBar) return;
    m_uiBar->m_fValue = m_fBar;
    m_uiBar->Refresh();
}

void LumoUIGuideIcon::Count(const std::string& text) {
    if (m_uiCount) m_uiCount->text(text);
}

// -------------------------------------------------------------------- bar

LumoUIGuideIcon* LumoUIGuide::GetUIGuideIcon(E_TYPE type) const {
    for (LumoUIGuideIcon* icon : m_listIcon)
        if (icon && icon->type() == type) return icon;
    return nullptr;
}

void LumoUIGuide::Reset() {
    for (LumoUIGuideIcon* icon : m_listIcon)
        if (icon) icon->gameObject()->SetActive(false);
    if (m_grid) m_grid->Reposition();
}

void LumoUIGuide::Add(E_TYPE type) {
    LumoUIGuideIcon* icon = GetUIGuideIcon(type);
    if (!icon) return;
    // A summon gauge that large is never filled on this map.
    const bool show = type != E_TYPE::Summon || Get(m_values.summonMax) <= 100;
    icon->gameObject()->SetActive(show);
    // Snapping lets an icon appear at its current level instead of filling up from the last one
    // shown.
    if (show) icon->Snap();
    if (m_grid) m_grid->Reposition();
}

void LumoUIGuide::SetValues(const LumoGuideValues& values) {
    // The guide's own copy serves Add, which reads the summon maximum from it; while that getter
    // is unset it reads 0 and the summon icon may show.
    m_values = values;
    for (LumoUIGuideIcon* icon : m_listIcon)
        if (icon) icon->SetValues(values);
}

void LumoUIGuide::NotifyScore(E_TYPE type, float gain) { Popup(type, FormatText("+{0:N2}", static_cast<double>(gain))); }

void LumoUIGuide::NotifyScore(E_TYPE type, int gain) { Popup(type, FormatText("+{0}", gain)); }

void LumoUIGuide::Popup(E_TYPE type, const std::string& text) {
    LumoUIGuideIcon* icon = GetUIGuideIcon(type);
    if (!icon || !icon->gameObject()->activeInHierarchy()) return;
    GameObject* at = icon->m_goAnchor ? icon->m_goAnchor : icon->gameObject();
    GameObject* popup = Place(gameObject()->engine().Instantiate(kGuideIconMsg, at));
    if (!popup) return;
    if (Label* label = popup->GetComponentInChildren<Label>(true)) label->text(text);
}

void LumoUIGuide::ShowGuideFilledUp(E_TYPE type) {
    // The qualifier is needed: inside the class, the member of this name hides the free function
    // that takes an object.
    if (LumoUIGuideIcon* icon = GetUIGuideIcon(type)) lumo::ShowGuideFilledUp(icon->gameObject());
}

}  // namespace lumo
