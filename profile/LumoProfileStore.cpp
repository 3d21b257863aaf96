/*
 * Chooses where the profile is kept, installs that store as the platform's settings and loads the
 * profile through the LumoPlayerPrefs singleton. The store has to be installed before Load, and
 * the saver is enabled last, or not at all when a file is only read. CloseProfile does the final
 * flush.
 */
#include "profile/LumoProfileStore.h"

#include <memory>

#include "platform/Platform.h"
#include "profile/LumoPlayerPrefs.h"

namespace lumo {
namespace {

void LoadAndEnable() {
    LumoPlayerPrefs& prefs = LumoPlayerPrefs::Inst();
    prefs.Load();
    prefs.enabled(true);
}

}  // namespace

LumoProfileOpen OpenProfile(const std::filesystem::path& dataDir) {
    LumoProfileOpen result;
    result.file = Platform::StoreFile(dataDir);
    auto store = std::make_unique<SqliteStoredSettings>(result.file);
    result.fromFile = store->isOpen();
    // Taken before the move below, which leaves store null.
    result.problem = store->problem();
    Platform::SetSettings(std::move(store));
    LoadAndEnable();
    return result;
}

LumoProfileOpen OpenMemoryProfile() {
    Platform::SetSettings(std::make_unique<MemoryStoredSettings>());
    LoadAndEnable();
    return {};
}

LumoProfileOpen ReadProfile(const std::filesystem::path& storeFile) {
    LumoProfileOpen result;
    result.file = storeFile;
    auto store = std::make_unique<SqliteStoredSettings>(storeFile, SqliteStoredSettings::Access::ReadOnly);
    result.fromFile = store->isOpen();
    result.problem = store->problem();
    // Returning here leaves the previously installed settings in place.
    if (!result.fromFile) return result;
    Platform::SetSettings(std::move(store));
    LumoPlayerPrefs& prefs = LumoPlayerPrefs::Inst();
    prefs.keepUnreadableCopy = false;
    prefs.Load();
    return result;
}

bool CloseProfile() {
    // With no saver, or with one left disabled as after ReadProfile, there is nothing to flush,
    // and that counts as success.
    if (!LumoPlayerPrefs::IsValid() || !LumoPlayerPrefs::Inst().enabled()) return true;
    return LumoPlayerPrefs::Inst().Flush();
}

}  // namespace lumo
