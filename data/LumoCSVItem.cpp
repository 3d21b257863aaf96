#include "data/LumoCSVItem.h"

namespace lumo {

LumoCSVItem::LumoCSVItem() : LumoCSVTable("Item") {
    SetCallback([this](Record& record) { OnCallback(record); });
}

void LumoCSVItem::Release() {
    LumoCSVTable::Release();
    m_records.Clear();
}

void LumoCSVItem::OnCallback(Record& record) {
    S_Data data;
    data.eID = static_cast<E_ITEM>(GetItem_Int(record, "id"));
    data.cvPrice.setValue(GetItem_Int(record, "price"));
    data.strNameEn = GetItem_Str(record, "nameEn");
    data.strDescEn = GetItem_Str(record, "descEn");
    data.strGotMsgEn = GetItem_Str(record, "got_msgEn");
    data.strNameKo = GetItem_Str(record, "nameKo");
    data.strDescKo = GetItem_Str(record, "descKo");
    data.strGotMsgKo = GetItem_Str(record, "got_msgKo");
    data.strNameJa = GetItem_Str(record, "nameJa");
    data.strDescJa = GetItem_Str(record, "descJa");
    data.strGotMsgJa = GetItem_Str(record, "got_msgJa");
    data.strNameTh = GetItem_Str(record, "nameTh");
    data.strDescTh = GetItem_Str(record, "descTh");
    data.strGotMsgTh = GetItem_Str(record, "got_msgTh");
    const E_ITEM key = data.eID;
    AddData(m_records, key, std::move(data), "id " + std::to_string(static_cast<int>(key)));
}

}  // namespace lumo
