/*
 * Keeps one record for each booster kind and hands it out by mutable reference, so a caller's
 * write changes the table itself. Rows come in only through the private callback or from another
 * table of this type.
 */
#pragma once
// The booster table, "Data/Item": the price and texts of each booster kind.
#include <string>

#include "core/GCryptValue.h"
#include "data/LumoCSVTable.h"

namespace lumo {

class LumoCSVItem : public LumoCSVTable {
public:
    // The numbers are those of the table's id column and of the stage booster table's item
    // columns, so they must not be renumbered alone.
    enum class E_ITEM { None = 0, Hammer = 1, Summon = 2, Sleep = 3, Sword = 4, Total = 5 };

    struct S_Data {
        E_ITEM eID = E_ITEM::None;
        GCryptValue<int> cvPrice;  // gold price of one booster
        std::string strNameEn, strDescEn, strGotMsgEn;
        std::string strNameKo, strDescKo, strGotMsgKo;
        std::string strNameJa, strDescJa, strGotMsgJa;
        std::string strNameTh, strDescTh, strGotMsgTh;

        int nPrice() { return cvPrice.value(); }
    };

    LumoCSVItem();

    S_Data& GetData(E_ITEM eID) { return m_records.Get(eID); }
    std::map<E_ITEM, S_Data>& hashData() { return m_records.hash(); }

    std::vector<std::string> columns() const override;
    size_t recordCount() const override { return m_records.hash().size(); }
    void Release() override;

protected:
    // Must create this exact type, because TakeRecords casts the trial table to it.
    std::unique_ptr<LumoCSVTable> NewTable() const override { return std::make_unique<LumoCSVItem>(); }
    void TakeRecords(LumoCSVTable& from) override;

private:
    void OnCallback(Record& record);

    LumoCSVRecords<E_ITEM, S_Data> m_records;
};

}  // namespace lumo
