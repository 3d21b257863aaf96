/*
 * Fills three handlers of the stage's shared links with popup creators on Awake and empties them
 * on destruction.
 */
#include "screens/LumoUIMessage.h"

#include "screens/LumoUIShop.h"
#include "stage/LumoStageManager.h"

namespace lumo {

void LumoUIStageLinks::Awake() {
    auto& links = LumoStageManager::links;
    // The handlers capture nothing, so none of them depends on this object staying alive.
    links.ShowItemCancelPopup = [] { LumoUIPopupItemCancle::Create(); };
    links.ShowSleepPillDisable = [] { LumoUIPopupSleepPillDisable::Create(); };
    links.ShowItemBuyPopup = [](LumoCSVItem::E_ITEM item) { LumoUIPopupBuyItem::Create(item); };
}

void LumoUIStageLinks::OnDestroy() {
    auto& links = LumoStageManager::links;
    links.ShowItemCancelPopup = nullptr;
    links.ShowSleepPillDisable = nullptr;
    links.ShowItemBuyPopup = nullptr;
}

}  // namespace lumo
