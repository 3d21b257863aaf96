#pragma once
// The stage lock table, "Data/StageLock": the gold stars that open each lock
// of the world map (ids 1 to 14; the profile's lock index is id - 1).
#include "core/GCryptValue.h"
#include "data/LumoCSVTable.h"

namespace lumo {

class LumoCSVStageLock : public LumoCSVTable {
public:
    struct S_Data {
        int nID = 0;
        GCryptValue<int> cvStar;  // gold stars needed to open the lock

        int nStar() { return cvStar.value(); }
    };

    LumoCSVStageLock();

    S_Data& GetData(int nID) { return m_records.Get(nID); }
    std::map<int, S_Data>& hashData() { return m_records.hash(); }

    std::vector<std::string> columns() const override;
    size_t recordCount() const override { return m_records.hash().size(); }
    void Release() override;

protected:
    std::unique_ptr<LumoCSVTable> NewTable() const override { return std::make_unique<LumoCSVStageLock>(); }
    void TakeRecords(LumoCSVTable& from) override;

private:
    void OnCallback(Record& record);

    LumoCSVRecords<int, S_Data> m_records;
};

}  // namespace lumo
