// lumo-tool profile show: the player's profile as the game loads it.
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "profile/LumoPlayerPrefs.h"
#include "profile/LumoProfileJson.h"
#include "profile/LumoProfileStore.h"
#include "profile/LumoUserManager.h"
#include "tools/lumo-tool/Commands.h"

namespace lumo::tool {
namespace {

const char* kUsage = "usage: profile show [--data-dir DIR | --store FILE]";

}  // namespace

LumoProfileOpen OpenProfileQuietly(const std::filesystem::path& dataDir) {
    Log::Sink console = Log::SetSink([](LogLevel, std::string_view) {});
    LumoProfileOpen profile = OpenProfile(dataDir);
    Log::SetSink(std::move(console));
    return profile;
}

int LoadProfileToShow(const ToolArgs& args, const std::string& command) {
    const auto store = args.value("--store");
    const auto dataDir = args.value("--data-dir");
    if (store && dataDir) return Fail(command + " takes --data-dir DIR or --store FILE, not both");
    if (store && store->empty()) return Fail("--store needs a file");
    if (dataDir && dataDir->empty()) return Fail("--data-dir needs a folder");
    const std::filesystem::path file =
        store ? std::filesystem::path(*store) : Platform::StoreFile(dataDir ? std::filesystem::path(*dataDir) : Platform::DataDir());
    std::error_code ec;
    // A FIFO or a folder goes on to be refused by name below.
    const bool none = !std::filesystem::exists(std::filesystem::symlink_status(file, ec));
    // A data folder without a store is a first start's: its defaults.
    const bool firstStart = none && !store && std::filesystem::is_directory(file.parent_path(), ec);
    if (none && !firstStart) return Fail("no store at " + file.string());

    if (firstStart) {
        OpenMemoryProfile();
        std::cerr << "lumo-tool: no store at " << file.string() << " yet; a first start loads these defaults\n";
    } else {
        const LumoProfileOpen opened = ReadProfile(file);
        if (!opened.fromFile) return Fail("cannot read the store: " + opened.problem);
    }
    const int unreadable = LumoPlayerPrefs::Inst().unreadableEntries();
    if (unreadable > 0)
        std::cerr << "lumo-tool: " << unreadable << " stored entr" << (unreadable == 1 ? "y" : "ies")
                  << " cannot be read (another pass phrase, or damage); the game uses defaults for them\n";
    return 0;
}

int ProfileCommand(const ToolArgs& args) {
    const auto& words = args.positional();
    if (words.size() != 2 || words[1] != "show") return Fail(kUsage);
    // The profile lives on scene objects; the engine's clock is the system's,
    // so dates missing from the store read as now, as in the game.
    Engine engine;
    if (const int failed = LoadProfileToShow(args, "profile show")) return failed;
    std::cout << ProfileJson(LumoUserManager::Inst()).dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
              << "\n";
    return 0;
}

}  // namespace lumo::tool
