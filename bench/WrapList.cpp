// Lists how every text of the localisation table wraps: one line per text and
// language, "key<TAB>language<TAB>line ⏎ line ...", at a label's width and
// font size in design units. Two lists diff into the texts whose breaks
// changed.
//
//   lumo_wraplist [TABLE.json] [--width 430] [--size 26]
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Files.h"
#include "platform/Localization.h"
#include "platform/Text.h"

int main(int argc, char** argv) {
    std::string path = "resources/Localization/Text.json";
    float width = 430, size = 26;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--width") == 0 && i + 1 < argc) {
            width = std::strtof(argv[++i], nullptr);
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            size = std::strtof(argv[++i], nullptr);
        } else {
            path = argv[i];
        }
    }
    const auto text = lumo::ReadTextFile(path);
    if (!text) {
        std::cerr << "lumo_wraplist: cannot read " << path << "\n";
        return 1;
    }
    const nlohmann::json table = nlohmann::json::parse(*text, nullptr, false);
    if (!table.is_object()) {
        std::cerr << "lumo_wraplist: " << path << " is not a JSON object\n";
        return 1;
    }
    for (const auto& [key, texts] : table.items()) {
        for (std::string_view code : lumo::Localization::kLanguages) {
            const auto it = texts.find(std::string(code));
            if (it == texts.end() || !it->is_string()) continue;
            lumo::TextStyle style;
            style.fontSize = size;
            style.maxWidth = width;
            style.language = lumo::TextLanguageFromCode(code);
            const lumo::TextLayout layout = lumo::LayoutText(it->get<std::string>(), style, 1);
            std::cout << key << '\t' << code << '\t';
            for (std::size_t l = 0; l < layout.lines.size(); ++l) {
                if (l > 0) std::cout << " \u23CE ";
                for (const lumo::TextRun& run : layout.lines[l].runs) std::cout << run.text;
            }
            std::cout << '\n';
        }
    }
    return 0;
}
