/*
 * Turns comma- or tab-separated text into records keyed by column name, and loads registered
 * tables from their resources. GCSVManager reads a text and hands it to LoadString, which checks
 * the header, builds a record from each non-blank line and either stores it or passes it to the
 * table's callback. The load resets the table first and sets the loaded flag last, so a failure on
 * the way leaves it not loaded, with a message.
 */
#include "core/GCSVParser.h"

#include "core/GText.h"
#include "core/GValueParse.h"
#include "platform/Log.h"
#include "platform/Platform.h"

namespace lumo {

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Between two questions whether to stop.
constexpr size_t kLinesPerStopCheck = 256;
}  // namespace

bool GCSVParser::LoadString(std::string_view strCSV, const std::function<bool()>& IsStopped) {
    Release();
    m_listData.clear();
    m_strLoadError.clear();
    m_strRefusal.clear();
    m_nLastRowLine = 0;
    m_IsLastRowComplete = false;

    // Takes a zero-based line index and reports it one-based. Records stored before the failure
    // are dropped, and the false it returns is passed straight on by LoadString.
    auto fail = [this](size_t lineIndex, const std::string& what) {
        m_strLoadError = (m_strFile.empty() ? std::string("table") : m_strFile) + ":" + std::to_string(lineIndex + 1) +
                         ": " + what;
        Release();
        m_listData.clear();
        return false;
    };

    // A text saved with a byte order mark still starts with its first column.
    if (GText::StartsWith(strCSV, kByteOrderMark)) strCSV.remove_prefix(kByteOrderMark.size());
    const std::vector<std::string> lines = GText::Split(strCSV, "\n");
    m_strFields = GText::Split(lines[0], ",\t");

    const std::string_view header = GText::Trim(lines[0]);
    if (GText::Trim(strCSV).empty()) return fail(0, "no header line: the text is empty");
    if (header.empty()) return fail(0, "the first line is blank; it must name the columns");
    // A text with bare carriage returns has no line feed to split at, so its rows all land in
    // lines[0]; a carriage return inside the trimmed header gives that away.
    if (header.find('\r') != std::string_view::npos)
        return fail(0, "the lines end in a bare carriage return; save the text with line feeds");
    std::vector<std::string> names;
    names.reserve(m_strFields.size());
    std::map<std::string, size_t> seen;
    for (size_t k = 0; k < m_strFields.size(); ++k) {
        names.emplace_back(GText::Trim(m_strFields[k]));
        // Maps each trimmed name to its first column. One nameless column is accepted, under the
        // empty key; the header "id,,x," fails with columns 2 and 4 reported.
        auto [it, added] = seen.emplace(names.back(), k);
        if (added) continue;
        if (names.back().empty())
            return fail(0, "columns " + std::to_string(it->second + 1) + " and " + std::to_string(k + 1) +
                               " of the header have no name");
        return fail(0, "column \"" + names.back() + "\" appears twice in the header");
    }

    for (size_t li = 1; li < lines.size(); ++li) {
        // IsStopped may be empty, so it is tested before the call. It is asked at indices 256, 512
        // and so on, so a text of up to 256 lines is not interrupted.
        if (IsStopped && li % kLinesPerStopCheck == 0 && IsStopped()) return fail(li, "the load ran out of time here");
        std::string_view line = GText::Trim(lines[li]);
        if (line.empty()) continue;
        const std::vector<std::string> pieces = GText::Split(line, ",\t");
        Record record;
        bool IsQuoteOpen = false;
        size_t j = 0;
        // k counts columns and j pieces; they drift apart when a quoted cell takes several pieces.
        // Columns a short row doesn't reach are absent from the record, and surplus pieces are
        // ignored.
        for (size_t k = 0; k < names.size() && j < pieces.size(); ++k) {
            std::string cell(GText::Trim(pieces[j]));
            if (cell.empty() || cell.front() != '"') {
                ++j;
            } else {
                // The split ignored quotes, so a quoted cell is joined again here: 7,"a,b",9
                // arrives as four pieces and gives three cells, the second being "a,b" with its
                // quotes kept. A tab inside the quotes comes back as a comma, and blanks around
                // the pieces are trimmed.
                cell.clear();
                IsQuoteOpen = true;
                do {
                    cell += GText::Trim(pieces[j]);
                    ++j;
                    if (!cell.empty() && cell.back() == '"') {
                        IsQuoteOpen = false;
                        break;
                    }
                    cell += ',';
                } while (j < pieces.size());
            }
            record.emplace(names[k], std::move(cell));
        }
        m_nLastRowLine = li + 1;
        m_IsLastRowComplete = record.size() == names.size() && !IsQuoteOpen;
        // With a callback set, records() stays empty and the callback must keep what it needs. Its
        // refusal is seen after it returns, and an empty reason does not stop the load.
        if (m_OnCallback) {
            m_OnCallback(record);
            if (!m_strRefusal.empty()) return fail(li, m_strRefusal);
        } else {
            m_listData.push_back(std::move(record));
        }
    }
    m_IsLoaded = true;
    return true;
}

void GCSVParser::Refuse(const std::string& error) {
    Release();
    m_listData.clear();
    m_strLoadError = error;
}

void GCSVParser::AdoptLoad(GCSVParser& from) {
    m_strFields = std::move(from.m_strFields);
    m_listData = std::move(from.m_listData);
    m_nLastRowLine = from.m_nLastRowLine;
    m_IsLastRowComplete = from.m_IsLastRowComplete;
    m_strLoadError.clear();
    m_strRefusal.clear();
    // Must be copied before from.Release(), which clears the flag in the source. This table keeps
    // its own file name and callback.
    m_IsLoaded = from.m_IsLoaded;
    from.Release();
}

namespace {
// Null means the record lacks the column; the getters then return zero or an empty string. The
// pointer is valid as long as the record's cell.
const std::string* Cell(const GCSVParser::Record& record, const std::string& column) {
    auto it = record.find(column);
    return it == record.end() ? nullptr : &it->second;
}
}  // namespace

int GCSVParser::GetItem_Int(const Record& record, const std::string& column) {
    const auto* cell = Cell(record, column);
    return cell ? GValueParse::IntParse(*cell) : 0;
}
int GCSVParser::GetItem_Int32(const Record& record, const std::string& column) { return GetItem_Int(record, column); }
short GCSVParser::GetItem_Int16(const Record& record, const std::string& column) {
    const auto* cell = Cell(record, column);
    return cell ? GValueParse::Int16Parse(*cell) : 0;
}
unsigned short GCSVParser::GetItem_UInt16(const Record& record, const std::string& column) {
    const auto* cell = Cell(record, column);
    return cell ? GValueParse::UInt16Parse(*cell) : 0;
}
unsigned GCSVParser::GetItem_UInt32(const Record& record, const std::string& column) {
    const auto* cell = Cell(record, column);
    return cell ? GValueParse::UInt32Parse(*cell) : 0;
}
float GCSVParser::GetItem_Float(const Record& record, const std::string& column) {
    const auto* cell = Cell(record, column);
    return cell ? GValueParse::FloatParse(*cell) : 0.0f;
}
std::string GCSVParser::GetItem_Str(const Record& record, const std::string& column) {
    const auto* cell = Cell(record, column);
    return cell ? *cell : std::string();
}

void GCSVManager::Add(GCSVParser* csv, const std::string& strFile) { m_listLoad.push_back({csv, strFile}); }

// True means a load was tried, not that it succeeded. The cursor steps past a failed table, so
// repeated calls come to an end; the next round after a false tries it again.
bool GCSVManager::Load() {
    for (; m_nSelLoad < m_listLoad.size(); ++m_nSelLoad) {
        const S_Load& entry = m_listLoad[m_nSelLoad];
        if (!entry.csv->isLoaded()) {
            _Load(entry);
            ++m_nSelLoad;
            return true;
        }
    }
    m_nSelLoad = 0;
    return false;
}

bool GCSVManager::Load(GCSVParser* csv) {
    if (csv->isLoaded()) return false;
    // Searched from the back, so the latest registration of a parser wins.
    for (auto it = m_listLoad.rbegin(); it != m_listLoad.rend(); ++it) {
        if (it->csv == csv) {
            _Load(*it);
            return true;
        }
    }
    return false;
}

void GCSVManager::_Load(const S_Load& entry) {
    const TextResources& resources = Platform::Resources();
    // Messages name the file as the designer sees it, with its extension.
    entry.csv->file(resources.FileName(entry.strFile));
    auto text = resources.Read(entry.strFile);
    if (!text) {
        // A file that is there but is no text (a folder, a FIFO, a dangling
        // link) is reported by the resources; the table keeps the reason.
        const std::string why = resources.Unreadable(entry.strFile);
        // Without a reason the table is left not loaded and no new load error is recorded.
        if (why.empty()) entry.csv->Release();
        else entry.csv->Refuse(why);
        return;
    }
    if (!entry.csv->LoadString(*text)) Log::Error("table " + entry.csv->loadError());
}

}  // namespace lumo
