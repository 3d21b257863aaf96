#pragma once
// The stage booster table, "Data/StageItem": the two boosters offered for a
// level, by map id.
#include "data/LumoCSVItem.h"
#include "data/LumoCSVTable.h"

namespace lumo {

class LumoCSVStageItem : public LumoCSVTable {
public:
    struct S_Data {
        int nMapID = 0;
        LumoCSVItem::E_ITEM eItemFirst = LumoCSVItem::E_ITEM::None;
        LumoCSVItem::E_ITEM eItemSecond = LumoCSVItem::E_ITEM::None;
    };

    LumoCSVStageItem();

    // The row of a map id (GetMapID of the stage and its reward flag).
    S_Data& GetData(int nStageID) { return m_records.Get(nStageID); }
    std::map<int, S_Data>& hashData() { return m_records.hash(); }

    std::vector<std::string> columns() const override;
    size_t recordCount() const override { return m_records.hash().size(); }
    void Release() override;

protected:
    std::unique_ptr<LumoCSVTable> NewTable() const override { return std::make_unique<LumoCSVStageItem>(); }
    void TakeRecords(LumoCSVTable& from) override;

private:
    void OnCallback(Record& record);

    LumoCSVRecords<int, S_Data> m_records;
};

}  // namespace lumo
