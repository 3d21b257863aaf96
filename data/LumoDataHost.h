#pragma once
// The web host of the data tables. Its base URL is a setting, first found of:
//   1. the environment variable LUMO_DATA_URL,
//   2. a "data_url = ..." line in settings.txt in the player's data folder,
//   3. the build's default (CMake LUMO_DATA_URL, empty unless set).
// A setting that is present but empty means "no host": nothing is downloaded
// and the shipped tables serve. Trailing slashes are dropped, so the base
// URL is followed directly by "/game-data/...".
#include <optional>
#include <string>
#include <string_view>

namespace lumo {

class LumoDataHost {
public:
    static constexpr const char* ENV_NAME = "LUMO_DATA_URL";
    static constexpr const char* SETTINGS_FILE = "settings.txt";
    static constexpr const char* SETTINGS_NAME = "data_url";

    // The configured base URL; empty when there is none.
    static std::string BaseURL();

    // The rule above over given sources (null: the variable is not set;
    // nothing: there is no settings file).
    static std::string Resolve(const char* env, const std::optional<std::string>& settingsText,
                               std::string_view buildDefault);
    // The value of the last "name = value" line of a settings text; blank
    // lines and lines starting with # are skipped. Nothing when no line
    // names it.
    static std::optional<std::string> SettingsValue(std::string_view text, std::string_view name);
};

}  // namespace lumo
