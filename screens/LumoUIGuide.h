#pragma once
// The in-stage guide icons: a bar of icons over the board (the key or the
// torch, the summon gauge, logs, coins, the wizard's gauge) and icons of the
// same kind elsewhere (the escorted princess's health). Each icon follows
// the stage's values (`LumoGuideValues`) frame by frame and only shows them:
// a bar moving towards its target, a count, pop-ups and effects.
#include <string>
#include <vector>

#include "platform/SceneObject.h"
#include "stage/LumoGuideBar.h"

namespace lumo {

class Grid;
class Label;
class ProgressBar;

class LumoUIGuideIcon : public Component, public LumoGuideView {
public:
    using E_TYPE = LumoGuideIconType;

    E_TYPE type() const { return m_eType; }
    // The target the bar moves to.
    float value() const { return m_fTarget; }
    // A new target (0..1, except the summon and wizard gauges, which may run
    // past 1); the icon updates again each frame.
    void value(float v);
    // The bar and the target at once, without sound or effect.
    void valueImmediate(float v);
    // What the bar shows now.
    float shownValue() const { return m_fBar; }
    // The charges the count shows (summon and wizard).
    int shownCharges() const { return m_nShownCharges; }

    void SetValues(const LumoGuideValues& values) override;
    // Takes the values as they are now, with no fill to show (a map begins).
    void Snap();

    void Update() override;

    E_TYPE m_eType = E_TYPE::Key;
    ProgressBar* m_uiBar = nullptr;
    Label* m_uiCount = nullptr;
    GameObject* m_goAnchor = nullptr;  // where "+n" pop-ups appear

private:
    bool Gauge() const { return m_eType == E_TYPE::Summon || m_eType == E_TYPE::Wizard; }
    // Reads the target (and the charges) from the values; false without them.
    bool ReadValues();
    void ShowBar();
    void FilledUp();
    void Count(const std::string& text);

    LumoGuideValues m_values;
    bool m_hasValues = false;
    float m_fTarget = 0, m_fBar = 0;
    int m_nCharges = 0, m_nShownCharges = 0;
    bool m_IsFilling = false;
};

class LumoUIGuide : public Component, public LumoGuideBar {
public:
    using E_TYPE = LumoGuideIconType;

    void Reset() override;
    void Add(E_TYPE type) override;
    void NotifyScore(E_TYPE type, float gain) override;
    void NotifyScore(E_TYPE type, int gain) override;
    void ShowGuideFilledUp(E_TYPE type) override;
    void SetValues(const LumoGuideValues& values) override;

    LumoUIGuideIcon* GetUIGuideIcon(E_TYPE type) const;

    std::vector<LumoUIGuideIcon*> m_listIcon;
    Grid* m_grid = nullptr;

private:
    void Popup(E_TYPE type, const std::string& text);
    LumoGuideValues m_values;
};

// The pop-up and the effect the icons make.
inline constexpr const char* kGuideIconMsg = "Prefabs_v2/Notification/Notification (GuideIcon Msg)";
inline constexpr const char* kGuideIconFilledUp = "Prefabs_v2/Fx/Fx GuideIcon (FilledUp)";
// Shows the filled-up effect on an icon object.
void ShowGuideFilledUp(GameObject* icon);

}  // namespace lumo
