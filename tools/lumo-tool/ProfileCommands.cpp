// lumo-tool profile show: the player's profile as the game loads it.
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Platform.h"
#include "profile/LumoPlayerPrefs.h"
#include "profile/LumoProfileStore.h"
#include "profile/LumoUserManager.h"
#include "tools/lumo-tool/Commands.h"

namespace lumo::tool {
namespace {

const char* kUsage = "usage: profile show [--data-dir DIR | --store FILE]";

nlohmann::ordered_json ProfileJson(LumoUserManager& u) {
    using json = nlohmann::ordered_json;
    auto list = [](int count, auto&& get) {
        json out = json::array();
        for (int k = 0; k < count; ++k) out.push_back(get(k));
        return out;
    };
    json scores = json::object();
    for (int mapID : u.ScoreMapIDs()) scores[std::to_string(mapID)] = u.GetScore(mapID);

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
    out["scores"] = scores;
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

}  // namespace

int ProfileCommand(const ToolArgs& args) {
    const auto& words = args.positional();
    if (words.size() != 2 || words[1] != "show") return Fail(kUsage);
    const auto store = args.value("--store");
    const auto dataDir = args.value("--data-dir");
    if (store && dataDir) return Fail("profile show takes --data-dir DIR or --store FILE, not both");
    const std::filesystem::path file =
        store ? std::filesystem::path(*store) : Platform::StoreFile(dataDir ? std::filesystem::path(*dataDir) : Platform::DataDir());
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return Fail("no store at " + file.string());

    // The profile lives on scene objects; the engine's clock is the system's,
    // so dates missing from the store read as now, as in the game.
    Engine engine;
    const LumoProfileOpen opened = ReadProfile(file);
    if (!opened.fromFile) return Fail("cannot read the store: " + opened.problem);
    const int unreadable = LumoPlayerPrefs::Inst().unreadableEntries();
    if (unreadable > 0)
        std::cerr << "lumo-tool: " << unreadable << " stored entr" << (unreadable == 1 ? "y" : "ies")
                  << " cannot be read (another pass phrase, or damage); the game uses defaults for them\n";
    std::cout << ProfileJson(LumoUserManager::Inst()).dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
              << "\n";
    return 0;
}

}  // namespace lumo::tool
