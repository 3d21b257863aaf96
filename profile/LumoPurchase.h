#pragma once
// Buying with gold: the price is checked against the profile's gold, the
// gold taken and the goods added, and both are saved and flushed together.
// When the store cannot be written, both go back to what they were (neither
// is kept, in memory or on disk) and the purchase says so; the caller gives
// nothing.
#include "data/LumoCSVItem.h"

namespace lumo {

struct LumoGoods {
    int hearts = 0;
    LumoCSVItem::E_ITEM item = LumoCSVItem::E_ITEM::None;
    int items = 0;  // of `item`
};

enum class LumoPurchaseResult { Bought, NotEnoughGold, NotSaved };

// A price below 0 buys nothing (NotEnoughGold). Goods may be none (a
// continue buys moves, which are no part of the profile).
LumoPurchaseResult LumoBuyWithGold(int price, const LumoGoods& goods);

}  // namespace lumo
