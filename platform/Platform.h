#pragma once
// The platform services the game code reaches: text resources and the
// stored-settings store. Both start with safe defaults (the game's own
// resource folder, an in-memory store); the binaries install the real ones.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/StoredSettings.h"
#include "platform/TextResources.h"

namespace lumo::Platform {

TextResources& Resources();
void SetResources(std::unique_ptr<TextResources> resources);

StoredSettings& Settings();
void SetSettings(std::unique_ptr<StoredSettings> settings);

// The game's own resource folder: "resources" next to the binary, the source
// tree's folder for a build-tree binary, or the installed data folder.
std::optional<std::filesystem::path> GameResourcesDir();

// Makes DIR an overlay over the game's own resources: a resource in DIR wins,
// every other one still comes from the game. False (with a message) when DIR
// is no folder.
bool UseResourceOverlay(const std::filesystem::path& dir, std::string& error);

// The player's data folder: the one chosen with SetDataDir (lumo --data-dir),
// else $LUMO_DATA_DIR, else $XDG_DATA_HOME/lumo, else ~/.local/share/lumo.
std::filesystem::path DataDir();
// Chooses the data folder for this process; nothing goes back to the
// environment's choice.
void SetDataDir(std::optional<std::filesystem::path> dir);
// The durable store file inside a data folder.
std::filesystem::path StoreFile(const std::filesystem::path& dataDir);

// Pictures (textures of the software renderer, rasterised art) are each
// allocated on their own and go back to the system when freed. Without it,
// glibc raises its threshold for that after the first freed picture and keeps
// later ones in its heaps, and the process grows by every picture it ever
// held at once. The binaries call it first thing.
void KeepLargeBlocksApart();

}  // namespace lumo::Platform
