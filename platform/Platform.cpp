/*
 * Holds the process-wide resource and settings services and works out which folders the game reads
 * and writes. Each service lives in a slot that is filled with a default on first access and can
 * be replaced through its setter. Resource folders are found by probing candidates in order, the
 * data folder by an explicit choice and then the environment.
 */
#include "platform/Platform.h"

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <vector>

#include "LumoBuildConfig.h"

namespace lumo::Platform {
namespace {

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An empty path when the link cannot be read; GameResourcesDir then leaves out the candidates
    // relative to the binary.
    return ec ? std::filesystem::path() : exe.parent_path();
}

std::vector<std::filesystem::path> DefaultRoots() {
    auto dir = GameResourcesDir();
    if (!dir) return {};
    return {*dir};
}

std::unique_ptr<TextResources>& ResourcesSlot() {
    static std::unique_ptr<TextResources> slot;
    return slot;
}

std::unique_ptr<StoredSettings>& SettingsSlot() {
    static std::unique_ptr<StoredSettings> slot;
    return slot;
}

std::optional<std::filesystem::path>& ChosenDataDir() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, so an empty XDG_DATA_HOME falls through to HOME.
    return value && *value ? value : nullptr;
}

}  // namespace

TextResources& Resources() {
    auto& slot = ResourcesSlot();
    if (!slot) slot = std::make_unique<FolderTextResources>(DefaultRoots());
    return *slot;
}

// Destroys the previous service, so a reference from Resources() must not be kept across this
// call. After a null pointer the next Resources() builds the default again.
void SetResources(std::unique_ptr<TextResources> resources) { ResourcesSlot() = std::move(resources); }

StoredSettings& Settings() {
    auto& slot = SettingsSlot();
    if (!slot) slot = std::make_unique<MemoryStoredSettings>();
    return *slot;
}

void SetSettings(std::unique_ptr<StoredSettings> settings) { SettingsSlot() = std::move(settings); }

std::optional<std::filesystem::path> GameResourcesDir() {
    std::vector<std::filesystem::path> candidates;
    auto exeDir = ExecutableDir();
    if (!exeDir.empty()) candidates.push_back(exeDir / "resources");
    candidates.emplace_back(LUMO_SOURCE_RESOURCES);
    // For a binary in /usr/bin this is /usr/share/lumo/resources.
    if (!exeDir.empty()) candidates.push_back(exeDir.parent_path() / "share" / "lumo" / "resources");
    candidates.emplace_back(LUMO_INSTALL_RESOURCES);
    for (const auto& dir : candidates) {
        std::error_code ec;
        // The "Maps" subfolder marks a real resource folder, so an unrelated "resources" folder is
        // passed over. With the error code, a candidate that cannot be examined is skipped instead
        // of throwing.
        if (std::filesystem::is_directory(dir / "Maps", ec)) return dir;
    }
    return std::nullopt;
}

bool UseResourceOverlay(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        error = "--resources: " + dir.string() + " is not a folder";
        return false;
    }
    // Starts from the defaults each time, so a second overlay replaces the first instead of
    // stacking on it.
    auto roots = DefaultRoots();
    roots.insert(roots.begin(), dir);
    SetResources(std::make_unique<FolderTextResources>(std::move(roots)));
    return true;
}

void SetDataDir(std::optional<std::filesystem::path> dir) { ChosenDataDir() = std::move(dir); }

std::filesystem::path DataDir() {
    if (ChosenDataDir()) return *ChosenDataDir();
    if (const char* dir = NonEmptyEnv("LUMO_DATA_DIR")) return dir;
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME")) return std::filesystem::path(xdg) / "lumo";
    if (const char* home = NonEmptyEnv("HOME")) return std::filesystem::path(home) / ".local" / "share" / "lumo";
    // With no variable to go by, the folder is relative to the working directory.
    return std::filesystem::path(".lumo");
}

std::filesystem::path StoreFile(const std::filesystem::path& dataDir) { return dataDir / "prefs.sqlite"; }

void KeepLargeBlocksApart() {
#if defined(__GLIBC__)
    // A quarter of a megabyte: a 256 x 256 picture and up.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace lumo::Platform
