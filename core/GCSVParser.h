#pragma once
// The data tables' comma-separated dialect: a header line of column names,
// then one record per non-blank line; commas and tabs both separate cells;
// a cell starting with a double quote runs up to the piece that ends with one.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

class GCSVParser {
public:
    using Record = std::map<std::string, std::string>;
    using FuncNode = std::function<void(Record&)>;

    virtual ~GCSVParser() = default;

    void SetCallback(FuncNode func) { m_OnCallback = std::move(func); }
    // Parses a whole text; a leading UTF-8 byte order mark is dropped. False
    // when the load failed: no header line (an empty text), lines that end in
    // a bare carriage return, a column named twice (all reported at line 1),
    // a record the table refused, or `IsStopped` (asked every few hundred
    // lines) saying to stop. The table is then left not loaded and
    // loadError() says why, with the file and line.
    bool LoadString(std::string_view strCSV, const std::function<bool()>& IsStopped = {});
    virtual void Release() { m_IsLoaded = false; }
    // Leaves the table not loaded, with this as its load error (a resource
    // that is there but cannot be read).
    void Refuse(const std::string& error);

    const std::string& file() const { return m_strFile; }
    void file(const std::string& path) { m_strFile = path; }
    bool isLoaded() const { return m_IsLoaded; }
    const std::string& loadError() const { return m_strLoadError; }

    const std::vector<std::string>& fields() const { return m_strFields; }
    const std::vector<Record>& records() const { return m_listData; }
    // Of the last load: the line of the last record (0 when there was none)
    // and whether that record has a cell for every column and no quoted cell
    // left open; a text cut off in transit ends in a short row.
    size_t lastRowLine() const { return m_nLastRowLine; }
    bool isLastRowComplete() const { return m_IsLastRowComplete; }

    static int GetItem_Int(const Record& record, const std::string& column);
    static int GetItem_Int32(const Record& record, const std::string& column);
    static short GetItem_Int16(const Record& record, const std::string& column);
    static unsigned short GetItem_UInt16(const Record& record, const std::string& column);
    static unsigned GetItem_UInt32(const Record& record, const std::string& column);
    static float GetItem_Float(const Record& record, const std::string& column);
    static std::string GetItem_Str(const Record& record, const std::string& column);

protected:
    // Called by a table's callback to refuse the record it was given (for
    // example a key that is already in the table); the load stops there.
    void RefuseRecord(const std::string& reason) { m_strRefusal = reason; }
    // Takes over the header and load state of `from`, a table of the same kind
    // that loaded (its records are moved by the table class).
    void AdoptLoad(GCSVParser& from);

    std::vector<std::string> m_strFields;
    std::vector<Record> m_listData;
    FuncNode m_OnCallback;
    std::string m_strFile;
    bool m_IsLoaded = false;

private:
    std::string m_strLoadError;
    std::string m_strRefusal;
    size_t m_nLastRowLine = 0;
    bool m_IsLastRowComplete = false;
};

// The registered tables, loaded from their text resources on demand.
class GCSVManager {
public:
    struct S_Load {
        GCSVParser* csv;
        std::string strFile;
    };

    void Add(GCSVParser* csv, const std::string& strFile);
    // Loads the next registered table that is not loaded and returns true;
    // false (and the cursor back at the start) when none is left.
    bool Load();
    // Loads one registered table unless it is loaded already.
    bool Load(GCSVParser* csv);

    const std::vector<S_Load>& entries() const { return m_listLoad; }

private:
    void _Load(const S_Load& entry);

    std::vector<S_Load> m_listLoad;
    size_t m_nSelLoad = 0;
};

}  // namespace lumo
