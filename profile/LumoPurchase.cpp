#include "profile/LumoPurchase.h"

#include "platform/Log.h"
#include "profile/LumoPlayerPrefs.h"
#include "profile/LumoUserManager.h"

namespace lumo {

namespace {

void SaveAll(LumoPlayerPrefs& prefs, const LumoGoods& goods) {
    prefs.SaveGold();
    if (goods.hearts != 0) prefs.SaveHeart();
    if (goods.items != 0) prefs.SaveItem(static_cast<int>(goods.item));
}

}  // namespace

LumoPurchaseResult LumoBuyWithGold(int price, const LumoGoods& goods) {
    LumoUserManager& user = LumoUserManager::Inst();
    LumoPlayerPrefs& prefs = LumoPlayerPrefs::Inst();
    if (price < 0 || user.gold() < price) return LumoPurchaseResult::NotEnoughGold;
    const int item = static_cast<int>(goods.item);
    const int gold = user.gold(), hearts = user.heart(), items = user.GetItemAmount(item);

    user.gold(gold - price);
    if (goods.hearts != 0) user.heart(hearts + goods.hearts);
    if (goods.items != 0) user.UpdateItem(item, goods.items, true);
    SaveAll(prefs, goods);
    // Until the intro starts the saver nothing is written at all.
    if (!prefs.enabled() || prefs.Flush()) return LumoPurchaseResult::Bought;

    // The store refused: the pending values go back too, so the next flush
    // that succeeds writes the purchase as never made.
    user.gold(gold);
    if (goods.hearts != 0) user.heartLoad(hearts);
    if (goods.items != 0) user.UpdateItem(item, items, false);
    SaveAll(prefs, goods);
    Log::Error("purchase: the progress could not be saved, so nothing was bought and no gold was taken");
    return LumoPurchaseResult::NotSaved;
}

}  // namespace lumo
