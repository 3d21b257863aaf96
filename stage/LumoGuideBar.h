#pragma once
// What the stage gives the in-stage guide icons and asks of their bar. The
// icons live with the HUD (screens/LumoUIGuide.h); the stage only knows these
// interfaces, so its code does not depend on the screens. The icons read the
// rules through the getters and never write them.
#include <functional>

namespace lumo {

// The icons' kinds; the bar holds the first six, the boss and the escort
// have icons of their own elsewhere.
enum class LumoGuideIconType : int { Key = 0, Summon, Log, Coin, Wizard, TorchLight, Boss, Princess, Total };
inline constexpr int kGuideBarIcons = 6;

// Getters of what the icons show. An unset getter reads as 0 (or false).
struct LumoGuideValues {
    std::function<float()> summonGauge, summonMax;
    std::function<int()> summonCharges;
    std::function<int()> logs, logsNeeded, coins, coinsNeeded;
    std::function<float()> wizardGauge, wizardMax;
    std::function<int()> wizardCharges;
    std::function<bool()> keyHeld, torchHeld;
    std::function<float()> escortHealth, escortMax;
    std::function<float()> bossHealth, bossMax;
};

// Anything that shows guide values: an icon, or a bar handing them on.
class LumoGuideView {
public:
    virtual ~LumoGuideView() = default;
    virtual void SetValues(const LumoGuideValues& values) = 0;
};

// The bar of guide icons over the board.
class LumoGuideBar : public LumoGuideView {
public:
    // Hides every icon.
    virtual void Reset() = 0;
    // Shows the icon of that kind (the summon icon stays hidden on a map
    // whose gauge is out of reach).
    virtual void Add(LumoGuideIconType type) = 0;
    // A "+n" pop-up at a shown icon.
    virtual void NotifyScore(LumoGuideIconType type, float gain) = 0;
    virtual void NotifyScore(LumoGuideIconType type, int gain) = 0;
    // The filled-up effect on an icon.
    virtual void ShowGuideFilledUp(LumoGuideIconType type) = 0;
};

}  // namespace lumo
