#pragma once
// What every data table shares: its name, its key columns and a load of a
// downloaded text that leaves the table alone when the text is not a good
// table; and the map of records by key with its empty record.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GCSVParser.h"

namespace lumo {

// The records of a table by key, with the empty record that lookups of a
// missing key give.
template <class TKey, class TData>
class LumoCSVRecords {
public:
    // The record of a key; a key without one gives a record whose fields are
    // all zero or empty (cleared again at every such lookup, so a caller that
    // wrote into it does not change the next one).
    TData& Get(TKey key) {
        auto it = m_hash.find(key);
        if (it != m_hash.end()) return it->second;
        m_empty = TData();
        return m_empty;
    }
    // False when the key has a record already; the table then refuses the line.
    bool Add(TKey key, TData data) { return m_hash.emplace(key, std::move(data)).second; }
    void Clear() { m_hash.clear(); }

    std::map<TKey, TData>& hash() { return m_hash; }
    const std::map<TKey, TData>& hash() const { return m_hash; }

private:
    std::map<TKey, TData> m_hash;
    TData m_empty;
};

class LumoCSVTable : public GCSVParser {
public:
    // The table's name: "Quest", "Mission", "Item", "StageItem", "StageLock"
    // or "WorldHistory" (its resource is "Data/" + name).
    const std::string& name() const { return m_strName; }
    // The columns the table reads, as its header names them.
    virtual std::vector<std::string> columns() const = 0;
    virtual size_t recordCount() const = 0;

    // Loads a downloaded text in place of the table's contents. The text is
    // first loaded into a fresh table of the same kind, which then hands its
    // records over; the table keeps what it held, false is returned and
    // strError says why, when that load fails (a column or a key twice,
    // `IsStopped` saying to stop), when the header lacks one of the table's
    // own columns (another table's text, a web page), when there is no row,
    // or when the last row is cut short (a download that ended early).
    // `source` names the text in the error ("/game-data/Quest.csv").
    bool LoadDownloaded(std::string_view text, const std::string& source, std::string& strError,
                        const std::function<bool()>& IsStopped = {});

protected:
    explicit LumoCSVTable(std::string strName) : m_strName(std::move(strName)) {}
    // A new, empty table of the same kind.
    virtual std::unique_ptr<LumoCSVTable> NewTable() const = 0;
    // Moves the records of `from`, a table of the same kind, into this one.
    virtual void TakeRecords(LumoCSVTable& from) = 0;

    // Adds a record under its key; a key that has a record already refuses
    // the line ("id 3 appears twice"), the load stops there and false is
    // returned.
    template <class TKey, class TData>
    bool AddData(LumoCSVRecords<TKey, TData>& records, TKey key, TData data, const std::string& keyText) {
        if (records.Add(key, std::move(data))) return true;
        RefuseRecord(keyText + " appears twice");
        return false;
    }

private:
    std::string m_strName;
};

}  // namespace lumo
