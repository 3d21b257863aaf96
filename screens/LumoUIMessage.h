#pragma once
// The stage's short messages: a line over the board that pops up, fades by
// itself after about 1.5 s (its template's tween calls "Close") and never
// blocks the board's taps; the back key closes it at once. Each call makes a
// new one.
#include "screens/LumoUIBase.h"

namespace lumo {

// A chosen booster was given back.
class LumoUIPopupItemCancle : public LumoUIBase<LumoUIPopupItemCancle> {
public:
    static constexpr const char* kTemplate = "Prefabs_v2/Popup/Message/Message (Cancel) UseItem";
    static constexpr LumoUILayer kLayer = LumoUILayer::Message;
    static constexpr const char* kOpenCue = "BasicPopout";
    static constexpr bool kAlwaysNew = true;
    static constexpr bool kPassThrough = true;

    static GameObject* Create() { return CreateWith(); }
};

// The sleeping pill was aimed at a monster that is already asleep.
class LumoUIPopupSleepPillDisable : public LumoUIBase<LumoUIPopupSleepPillDisable> {
public:
    static constexpr const char* kTemplate = "Prefabs_v2/Popup/Message/Message (Disable Item) SleepPill";
    static constexpr LumoUILayer kLayer = LumoUILayer::Message;
    static constexpr bool kAlwaysNew = true;
    static constexpr bool kPassThrough = true;

    static GameObject* Create() { return CreateWith(); }
};

// Installs the screens' handlers of the stage's links while the stage scene
// is up (the messages and the booster purchase the stage asks for), and takes
// them out when it goes.
class LumoUIStageLinks : public Component {
public:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace lumo
