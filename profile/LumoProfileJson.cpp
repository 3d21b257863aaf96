/*
 * Copies the loaded profile into one ordered JSON object through the getters of LumoUserManager.
 * The best scores are collected first in an object of their own and moved in later, while indexed
 * slots become arrays whose position is the slot index. Keys come out in the order they are first
 * assigned, so moving a line moves its key in the output.
 */
#include "profile/LumoProfileJson.h"

#include <string>
#include <utility>
#include <vector>

#include "profile/LumoUserManager.h"

namespace lumo {

nlohmann::ordered_json ProfileJson(LumoUserManager& u) {
    using json = nlohmann::ordered_json;
    auto list = [](int count, auto&& get) {
        json out = json::array();
        for (int k = 0; k < count; ++k) out.push_back(get(k));
        return out;
    };
    // Map ids are unique, so each score is appended as it is: inserting by
    // key would search the object for an equal key every time, which grows
    // with the square of the number of scores.
    json scores = json::object();
    // ordered_json keeps an object's members in a vector of pairs, which is why reserve and
    // emplace_back work here; the plain nlohmann::json type uses a std::map and has neither.
    auto& entries = scores.get_ref<json::object_t&>();
    const std::vector<int> mapIDs = u.ScoreMapIDs();
    entries.reserve(mapIDs.size());
    // Each id comes from an existing entry, so GetScore finds it and adds nothing to the profile.
    for (int mapID : mapIDs) entries.emplace_back(std::to_string(mapID), u.GetScore(mapID));

    json out = json::object();
    out["gold"] = u.gold();
    out["heart"] = u.heart();
    out["star"] = u.Star();
    out["stageIdNow"] = u.nStageIDNow();
    out["stageIdNext"] = u.nStageIDNext();
    out["footstepCount"] = u.PlayerFootCount();
    out["items"] = list(LumoUserManager::ITEM_KIND_COUNT, [&](int k) { return u.GetItemAmount(k); });
    out["locks"] = list(LumoConfig::LOCKSTAGE_COUNT, [&](int k) { return u.GetIsLockStage(k); });
    out["isInit"] = u.isInit();
    out["isFirstUpgrade"] = u.isFirstUpgrade();
    out["lastPrincess"] = u.LastPrincess();
    out["lastMerchant"] = u.LastMerchant();
    out["bossMap"] = u.BossMap();
    out["language"] = u.myLanguage();
    // Moved to avoid copying the whole list; scores and entries must not be used after this.
    out["scores"] = std::move(scores);
    out["manyScore"] = u.GetManyScore();
    out["dayClearLevel"] = u.dayClearLvCount();
    out["newQuestCount"] = u.newQuestCount();
    out["worldClear"] = list(LumoConfig::WORLD_GET_NUM, [&](int k) { return u.GetWorldClearNum(k); });
    out["rewardFirst"] = list(LumoConfig::REWARD_MAP_COUNT, [&](int k) { return u.GetRewardFirst(k); });
    out["charge"] = GValueParse::DateToText(u.dtCharge());
    out["login"] = GValueParse::DateToText(u.dtLogin());
    out["gameLogin"] = GValueParse::DateToText(u.gmLogin());
    out["initTime"] = GValueParse::DateToText(u.dtInitTime());
    return out;
}

}  // namespace lumo
