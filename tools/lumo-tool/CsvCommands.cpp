#include <iostream>
#include <nlohmann/json.hpp>

#include "core/GCSVParser.h"
#include "core/GText.h"
#include "platform/TextResources.h"
#include "tools/lumo-tool/Commands.h"

namespace lumo::tool {

int CsvCommand(const ToolArgs& args) {
    const auto& words = args.positional();
    if (words.size() != 3 || words[1] != "dump") return Fail("usage: csv dump FILE");
    // Only a regular file is read: a FIFO would wait for a writer for ever.
    std::string error;
    auto text = ReadTextFile(words[2], &error);
    if (!text) return Fail("cannot read " + error);

    GCSVParser table;
    table.file(words[2]);
    const bool loaded = table.LoadString(*text);

    nlohmann::ordered_json out;
    out["loaded"] = loaded;
    out["fields"] = table.fields();
    out["records"] = nlohmann::ordered_json::array();
    for (const auto& record : table.records()) {
        nlohmann::ordered_json row = nlohmann::ordered_json::object();
        // Header order; a column left out of a short line is absent.
        for (const auto& field : table.fields()) {
            const std::string name(GText::Trim(field));
            if (auto it = record.find(name); it != record.end() && !row.contains(name)) row[name] = it->second;
        }
        out["records"].push_back(std::move(row));
    }
    std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    if (!loaded) {
        std::cerr << "lumo-tool: " << table.loadError() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace lumo::tool
