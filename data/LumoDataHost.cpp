/*
 * Finds the base URL for table downloads by choosing among environment, settings text and build
 * default, then tidying the result.
 */
#include "data/LumoDataHost.h"

#include <cstdlib>

#include "LumoBuildConfig.h"
#include "core/GText.h"
#include "platform/Platform.h"
#include "platform/TextResources.h"

namespace lumo {

std::string LumoDataHost::BaseURL() {
    return Resolve(std::getenv(ENV_NAME), ReadTextFile(Platform::DataDir() / SETTINGS_FILE), LUMO_DATA_URL);
}

std::string LumoDataHost::Resolve(const char* env, const std::optional<std::string>& settingsText,
                                  std::string_view buildDefault) {
    std::string url(buildDefault);
    if (env) {
        url = env;
    } else if (settingsText) {
        // A settings file without the name leaves the build default in place.
        if (auto value = SettingsValue(*settingsText, SETTINGS_NAME)) url = *value;
    }
    // Trimmed first, since a blank after the last slash would hide it: "host/data/ " becomes
    // "host/data".
    url = std::string(GText::Trim(url));
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

std::optional<std::string> LumoDataHost::SettingsValue(std::string_view text, std::string_view name) {
    std::optional<std::string> found;
    for (const std::string& raw : GText::Split(text, "\n")) {
        const std::string_view line = GText::Trim(raw);
        if (line.empty() || line.front() == '#') continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos || GText::Trim(line.substr(0, eq)) != name) continue;
        // Only the first '=' splits, so "data_url = a?b=c" gives "a?b=c"; a later line with the
        // name replaces it.
        found = std::string(GText::Trim(line.substr(eq + 1)));
    }
    return found;
}

}  // namespace lumo
