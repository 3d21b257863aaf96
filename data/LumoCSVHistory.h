#pragma once
// The world history table, "Data/WorldHistory": the story entries of the
// world list, each shown from its level on. Its level column is "Level",
// with a capital L (the other tables write "level").
#include <string>

#include "data/LumoCSVTable.h"

namespace lumo {

class LumoCSVHistory : public LumoCSVTable {
public:
    struct S_Data {
        int nLevel = 0;          // stage number from which the entry is shown
        int WorldNum = 0;
        std::string HistroyKey;  // localisation key of the entry's text
    };

    LumoCSVHistory();

    S_Data& GetData(int nID) { return m_records.Get(nID); }
    std::map<int, S_Data>& hashData() { return m_records.hash(); }

    std::vector<std::string> columns() const override;
    size_t recordCount() const override { return m_records.hash().size(); }
    void Release() override;

protected:
    std::unique_ptr<LumoCSVTable> NewTable() const override { return std::make_unique<LumoCSVHistory>(); }
    void TakeRecords(LumoCSVTable& from) override;

private:
    void OnCallback(Record& record);

    LumoCSVRecords<int, S_Data> m_records;
};

}  // namespace lumo
