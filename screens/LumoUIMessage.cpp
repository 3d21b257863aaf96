#include "screens/LumoUIMessage.h"

#include "stage/LumoStageManager.h"

namespace lumo {

void LumoUIStageLinks::Awake() {
    auto& links = LumoStageManager::links;
    links.ShowItemCancelPopup = [] { LumoUIPopupItemCancle::Create(); };
    links.ShowSleepPillDisable = [] { LumoUIPopupSleepPillDisable::Create(); };
}

void LumoUIStageLinks::OnDestroy() {
    auto& links = LumoStageManager::links;
    links.ShowItemCancelPopup = nullptr;
    links.ShowSleepPillDisable = nullptr;
}

}  // namespace lumo
