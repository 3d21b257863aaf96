// lumo-tool quests show | accept: the player's quests as the game keeps them.
#include <iostream>
#include <nlohmann/json.hpp>

#include "data/LumoCSVManager.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "profile/LumoPlayerPrefs.h"
#include "profile/LumoProfileStore.h"
#include "profile/LumoUserManager.h"
#include "quests/LumoQuestManager.h"
#include "tools/lumo-tool/Commands.h"

namespace lumo::tool {
namespace {

// Prints the player's accepted and completed quests as JSON, and on request first takes in new
// ones and saves them. Both subcommands start an engine and attach the quest manager before a
// profile is loaded. Showing goes through LoadProfileToShow and never calls CloseProfile;
// accepting opens the profile of a data folder, updates it, closes it, and prints only once the
// close has succeeded.
const char* kUsage = "usage: quests show [--data-dir DIR | --store FILE]\n       quests accept [--data-dir DIR]";

void PrintQuests() {
    LumoQuestManager& quests = LumoQuestManager::Inst();
    nlohmann::ordered_json accepted = nlohmann::ordered_json::array();
    for (LumoQuestManager::S_Quest& q : quests.listAccept()) {
        // The goal comes from the quest table, the progress from the player's own record: with a
        // need of 5, an amount of 4 prints done as false, 5 or more as true.
        const int need = LumoCSVManager::Inst().quest().GetData(q.nID).nAmount();
        accepted.push_back({{"id", q.nID}, {"amount", q.nAmount()}, {"need", need}, {"done", q.nAmount() >= need}});
    }
    const nlohmann::ordered_json out = {{"accepted", accepted},
                                {"completed", quests.listComplete()},
                                {"newQuestCount", LumoUserManager::Inst().newQuestCount()}};
    std::cout << out.dump(2) << "\n";
}

}  // namespace

int QuestsCommand(const ToolArgs& args) {
    const auto& words = args.positional();
    if (words.size() != 2 || (words[1] != "show" && words[1] != "accept")) return Fail(kUsage);
    Engine engine;
    LumoQuestManager::AttachToEveryProfile();
    if (words[1] == "show") {
        if (const int failed = LoadProfileToShow(args, "quests show")) return failed;
        PrintQuests();
        return 0;
    }
    if (args.value("--store")) return Fail("quests accept keeps its changes in a data folder: use --data-dir DIR");
    const auto dataDir = args.value("--data-dir");
    if (dataDir && dataDir->empty()) return Fail("--data-dir needs a folder");
    const LumoProfileOpen profile = OpenProfileQuietly(dataDir ? std::filesystem::path(*dataDir) : Platform::DataDir());
    // Without a file behind the profile the accepted quests could not be kept, so this stops
    // before UpdateAccept changes anything. A problem alongside a file is only a warning, sent to
    // stderr to keep stdout plain JSON.
    if (!profile.fromFile) return Fail("cannot keep the quests in " + profile.file.string() + ": " + profile.problem);
    if (!profile.problem.empty()) std::cerr << "lumo-tool: " << profile.problem << "\n";
    // As the world map does when it settles: accepted, and counted as new.
    if (const int n = LumoQuestManager::Inst().UpdateAccept(); n > 0) {
        LumoUserManager& user = LumoUserManager::Inst();
        user.newQuestCount(user.newQuestCount() + n);
        LumoPlayerPrefs::Inst().SaveNewQuestCount();
    }
    if (!CloseProfile()) return Fail("the quests could not be saved to " + profile.file.string());
    PrintQuests();
    return 0;
}

}  // namespace lumo::tool
