#include "core/GCSVParser.h"

#include "core/GText.h"
#include "core/GValueParse.h"
#include "platform/Log.h"
#include "platform/Platform.h"

namespace lumo {

bool GCSVParser::LoadString(const std::string& strCSV) {
    Release();
    m_listData.clear();
    m_strLoadError.clear();
    m_strRefusal.clear();

    const std::vector<std::string> lines = GText::Split(strCSV, "\n");
    m_strFields = GText::Split(lines[0], ",\t");

    auto fail = [this](size_t lineIndex, const std::string& what) {
        m_strLoadError = (m_strFile.empty() ? std::string("table") : m_strFile) + ":" + std::to_string(lineIndex + 1) +
                         ": " + what;
        Release();
        m_listData.clear();
        return false;
    };

    for (size_t li = 1; li < lines.size(); ++li) {
        std::string_view line = GText::Trim(lines[li]);
        if (line.empty()) continue;
        const std::vector<std::string> pieces = GText::Split(line, ",\t");
        Record record;
        size_t j = 0;
        for (size_t k = 0; k < m_strFields.size() && j < pieces.size(); ++k) {
            std::string name(GText::Trim(m_strFields[k]));
            std::string cell(GText::Trim(pieces[j]));
            if (cell.empty() || cell.front() != '"') {
                ++j;
            } else {
                cell.clear();
                do {
                    cell += GText::Trim(pieces[j]);
                    ++j;
                    if (!cell.empty() && cell.back() == '"') break;
                    cell += ',';
                } while (j < pieces.size());
            }
            if (!record.emplace(std::move(name), std::move(cell)).second)
                return fail(li, "column \"" + std::string(GText::Trim(m_strFields[k])) + "\" appears twice in the header");
        }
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

namespace {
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
    for (auto it = m_listLoad.rbegin(); it != m_listLoad.rend(); ++it) {
        if (it->csv == csv) {
            _Load(*it);
            return true;
        }
    }
    return false;
}

void GCSVManager::_Load(const S_Load& entry) {
    entry.csv->file(entry.strFile);
    auto text = Platform::Resources().Read(entry.strFile);
    if (!text) {
        entry.csv->Release();
        return;
    }
    if (!entry.csv->LoadString(*text)) Log::Error("table " + entry.strFile + ": " + entry.csv->loadError());
}

}  // namespace lumo
