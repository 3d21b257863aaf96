// The saved progress with any decrypted values: each input line "KEY=VALUE"
// is stored encrypted as the game stores it, then the profile is loaded. What
// the game relies on must hold afterwards, and saving and loading again must
// give the same profile.
#include <memory>
#include <sstream>
#include <string>

#include "core/GCryptPlayerPrefs.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "profile/LumoPlayerPrefs.h"
#include "profile/LumoProfileJson.h"
#include "profile/LumoUserManager.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

bool StageIdInRange(int id) { return id >= -1 && (id <= 380 || (id >= 10001 && id <= 10012)); }

// As lumo-tool profile show prints it: texts that are no UTF-8 are shown, not fatal.
std::string Shown(lumo::LumoUserManager& user) {
    return lumo::ProfileJson(user).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    DropLogLines();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumo;
    HeadlessRunner runner(5);
    Platform::SetSettings(std::make_unique<MemoryStoredSettings>());
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string line; std::getline(lines, line);) {
        const auto eq = line.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        GCryptPlayerPrefs::SetString(line.substr(0, eq), line.substr(eq + 1));
    }
    LumoPlayerPrefs& prefs = LumoPlayerPrefs::Inst();
    prefs.Load();
    prefs.enabled(true);

    LumoUserManager& user = LumoUserManager::Inst();
    FUZZ_CHECK(user.PlayerFootCount() >= 1 && user.PlayerFootCount() <= 18);
    FUZZ_CHECK(user.gold() >= 0);
    FUZZ_CHECK(user.heart() >= 0);
    FUZZ_CHECK(user.Star() >= 0);
    FUZZ_CHECK(StageIdInRange(user.nStageIDNow()));
    FUZZ_CHECK(StageIdInRange(user.nStageIDNext()));
    for (int id : user.ScoreMapIDs()) FUZZ_CHECK(user.GetScore(id) >= 0);

    // Everything written back reads back the same.
    const std::string before = Shown(user);
    prefs.SaveWholeProfile();
    prefs.Load();
    FUZZ_CHECK(Shown(LumoUserManager::Inst()) == before);
    Platform::SetSettings(nullptr);
    return 0;
}
