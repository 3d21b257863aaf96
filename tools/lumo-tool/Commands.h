#pragma once
// lumo-tool's command groups. Each prints its result to stdout and its errors
// to stderr, and returns the process exit code.
#include <filesystem>
#include <string>

#include "profile/LumoProfileStore.h"
#include "tools/lumo-tool/ToolArgs.h"

namespace lumo::tool {

int CryptCommand(const ToolArgs& args);
int CsvCommand(const ToolArgs& args);
int MapCommand(const ToolArgs& args);
int PrefsCommand(const ToolArgs& args);
int ProfileCommand(const ToolArgs& args);
int QuestsCommand(const ToolArgs& args);
int SoundCommand(const ToolArgs& args);
// Loads, read-only, the profile of --data-dir DIR (a folder without a store:
// a first start's defaults) or --store FILE, the player's own by default; 0,
// or the exit code of a failure it reported. Needs a current engine.
int LoadProfileToShow(const ToolArgs& args, const std::string& command);
// OpenProfile for a command that keeps the progress: the store's own lines
// stay off the console, since the command says what went wrong itself.
LumoProfileOpen OpenProfileQuietly(const std::filesystem::path& dataDir);
int RenderCommand(const ToolArgs& args);
int RenderPopup(const ToolArgs& args);
int RenderStill(const ToolArgs& args);
int AStarCommand(const ToolArgs& args);
int PlayCommand(const ToolArgs& args);
int ReplayCommand(const ToolArgs& args);
int LevelCommand(const ToolArgs& args);
int TablesCommand(const ToolArgs& args);

// Prints "lumo-tool: message" to stderr and returns 1.
int Fail(const std::string& message);

}  // namespace lumo::tool
