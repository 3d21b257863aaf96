#include "data/LumoCSVTable.h"

#include <algorithm>

#include "core/GText.h"

namespace lumo {

bool LumoCSVTable::LoadDownloaded(std::string_view text, const std::string& source, std::string& strError,
                                  const std::function<bool()>& IsStopped) {
    std::unique_ptr<LumoCSVTable> trial = NewTable();
    trial->file(source);
    if (!trial->LoadString(text, IsStopped)) {
        strError = trial->loadError();
        return false;
    }
    // A web page, or another table served under this one's name, lacks some
    // of the columns (and would otherwise load with zeros).
    std::vector<std::string> header;
    for (const std::string& column : trial->fields()) header.emplace_back(GText::Trim(column));
    for (const std::string& column : columns()) {
        if (std::find(header.begin(), header.end(), column) == header.end()) {
            strError = source + ":1: the header has no \"" + column + "\" column, so this is not the " + name() +
                       " table";
            return false;
        }
    }
    if (trial->recordCount() == 0) {
        strError = source + ":1: a header without rows";
        return false;
    }
    // Without a declared length, a connection that closed early looks like a
    // whole answer: only the last row shows it.
    if (!trial->isLastRowComplete()) {
        strError = source + ":" + std::to_string(trial->lastRowLine()) + ": the last row is cut short";
        return false;
    }
    TakeRecords(*trial);
    AdoptLoad(*trial);
    return true;
}

}  // namespace lumo
