#pragma once
// Opening the player's profile: the durable store of a data folder, or a
// fresh one in memory. Both the game and lumo-tool open it this way. Each
// needs a current engine (the profile and its saver live on scene objects)
// and is called before anything else touches the profile.
#include <filesystem>
#include <string>

namespace lumo {

struct LumoProfileOpen {
    // The profile is kept in `file` (ReadProfile: was read from it); false:
    // in memory only, nothing reaches the disk.
    bool fromFile = false;
    std::filesystem::path file;
    // What went wrong, or what was done to open the file (a damaged file
    // moved aside); empty when it opened as it was. Also logged.
    std::string problem;
};

// Installs the store of the data folder (Platform::StoreFile(dataDir)) as the
// platform's store, then does what the intro screen does first: creates the
// saver, loads the profile and enables the saver.
LumoProfileOpen OpenProfile(const std::filesystem::path& dataDir);

// The same on a fresh in-memory store: a first-run profile whose saves go
// nowhere (screenshots, headless runs without a data folder).
LumoProfileOpen OpenMemoryProfile();

// Loads the profile of a store file for looking at it: the file is opened
// read-only and never changed or copied, and the saver stays disabled.
// fromFile is false, with the reason in `problem`, when the file cannot be
// read (nothing is loaded then).
LumoProfileOpen ReadProfile(const std::filesystem::path& storeFile);

// Flushes what the last frame saved; the game calls it when it ends. False
// when that could not be written (a store kept in memory only because its
// file could not be used fails as soon as anything was saved).
bool CloseProfile();

}  // namespace lumo
