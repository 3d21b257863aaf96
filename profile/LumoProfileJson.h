#pragma once
// The loaded profile as one JSON object, for looking at it (lumo-tool profile
// show): currencies, stage ids, boosters, locks, story marks, the best scores
// in the order they were added, world and reward slots and the dates.
#include <nlohmann/json.hpp>

namespace lumo {

class LumoUserManager;

nlohmann::ordered_json ProfileJson(LumoUserManager& u);

}  // namespace lumo
