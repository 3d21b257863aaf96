#include "data/LumoCSVTable.h"

#include <algorithm>

#include "core/GText.h"

namespace lumo {

bool LumoCSVTable::LoadDownloaded(std::string_view text, const std::string& source, std::string& strError) {
    // A text saved with a byte order mark still starts with its first column.
    if (GText::StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);

    // A web page or any other answer that is not this table has no key column
    // (and would otherwise load as an empty table).
    std::vector<std::string> header = GText::Split(text.substr(0, text.find('\n')), ",\t");
    for (auto& column : header) column = std::string(GText::Trim(column));
    for (const std::string& key : keyColumns()) {
        if (std::find(header.begin(), header.end(), key) == header.end()) {
            strError = source + ": the header has no \"" + key + "\" column";
            return false;
        }
    }

    const std::string body(text);
    std::unique_ptr<LumoCSVTable> trial = NewTable();
    trial->file(source);
    if (!trial->LoadString(body)) {
        strError = trial->loadError();
        return false;
    }
    LoadString(body);  // the same text into the same kind of table: it loads as the trial did
    return true;
}

}  // namespace lumo
