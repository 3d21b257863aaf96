// lumo-tool sound list: every cue path the game can ask for, whether a sound
// file is there for it.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>

#include "audio/LumoVoiceList.h"
#include "platform/Platform.h"
#include "tools/lumo-tool/Commands.h"

namespace lumo::tool {
namespace {

// The cues a template or scene names: button sounds, sound sources, a
// scene's environment loop, any other "Sounds/..." setting.
void CollectCues(const nlohmann::json& value, std::set<std::string>& out) {
    // Walks the whole tree, as components can sit at any depth. The set drops a cue named in
    // several places and keeps the list sorted.
    if (value.is_object()) {
        const std::string type = value.value("type", "");
        // The cue is a bare name that SfxPath turns into a path; an empty one is passed over.
        if (type == "LumoUIPlaySound" && value.contains("cue") && value["cue"].is_string() &&
            !value["cue"].get<std::string>().empty())
            out.insert(LumoVoiceList::SfxPath(value["cue"].get<std::string>()));
        if (type == "LumoEvsPlay" && value.contains("evs") && value["evs"].is_string())
            out.insert(LumoVoiceList::rootENV + value["evs"].get<std::string>());
        // This visits the settings handled above once more, but their text is added as it stands
        // only if it begins with one of the two folder names tested below.
        for (const auto& [key, v] : value.items()) CollectCues(v, out);
    } else if (value.is_array()) {
        for (const auto& v : value) CollectCues(v, out);
    } else if (value.is_string()) {
        const std::string s = value.get<std::string>();
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        if (s.rfind("Sounds/", 0) == 0 || s.rfind("Sound/", 0) == 0) out.insert(s);
    }
}

}  // namespace

int SoundCommand(const ToolArgs& args) {
    const auto& words = args.positional();
    if (words.size() != 2 || words[1] != "list") return Fail("usage: sound list");
    std::set<std::string> cues;
    for (const std::string& p : LumoVoiceList::AllPaths()) cues.insert(p);
    // The game's own templates and scenes.
    if (const auto root = Platform::GameResourcesDir())
        for (const char* folder : {"Prefabs_v2", "Scenes"}) {
            // With an error code, a folder that cannot be opened gives an empty loop instead of an
            // exception.
            std::error_code ec;
            for (const auto& e : std::filesystem::recursive_directory_iterator(*root / folder, ec)) {
                if (!e.is_regular_file() || e.path().extension() != ".json") continue;
                // Resources are read by their name below the root, without extension:
                // Scenes/A.json becomes "Scenes/A".
                const auto rel = e.path().lexically_relative(*root).replace_extension().generic_string();
                const auto text = Platform::Resources().Read(rel);
                if (!text) continue;
                // Parsing without exceptions returns a discarded value for malformed text, and
                // that file is then skipped.
                const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
                if (!j.is_discarded()) CollectCues(j, cues);
            }
        }
    int missing = 0;
    for (const std::string& cue : cues) {
        // One file in any of the three formats is enough.
        const bool there = Platform::Resources().LocateFile(cue, {".ogg", ".wav", ".mp3"}).has_value();
        missing += there ? 0 : 1;
        std::cout << (there ? "ok" : "missing") << "\t" << cue << "\n";
    }
    // The totals go to stderr so that stdout holds only the tab-separated list. Missing sounds do
    // not change the exit code.
    std::cerr << cues.size() << " cues, " << missing << " missing\n";
    return 0;
}

}  // namespace lumo::tool
