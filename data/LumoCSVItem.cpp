/*
 * Reads booster rows into records keyed by booster kind. The column constants serve twice:
 * columns() lists what a downloaded header must have, and OnCallback reads the cells by the same
 * names, so a new column belongs in both. A download is parsed by a separate table, whose records
 * then move in here.
 */
#include "data/LumoCSVItem.h"

namespace lumo {
namespace {
// The columns as the header names them.
constexpr const char* ID = "id";
constexpr const char* PRICE = "price";
constexpr const char* NAME_EN = "nameEn";
constexpr const char* DESC_EN = "descEn";
constexpr const char* GOT_MSG_EN = "got_msgEn";
constexpr const char* NAME_KO = "nameKo";
constexpr const char* DESC_KO = "descKo";
constexpr const char* GOT_MSG_KO = "got_msgKo";
constexpr const char* NAME_JA = "nameJa";
constexpr const char* DESC_JA = "descJa";
constexpr const char* GOT_MSG_JA = "got_msgJa";
constexpr const char* NAME_TH = "nameTh";
constexpr const char* DESC_TH = "descTh";
constexpr const char* GOT_MSG_TH = "got_msgTh";
}  // namespace

LumoCSVItem::LumoCSVItem() : LumoCSVTable("Item") {
    SetCallback([this](Record& record) { OnCallback(record); });
}

std::vector<std::string> LumoCSVItem::columns() const {
    // Order does not matter, since LoadDownloaded looks each name up in the header; one missing
    // name is enough to refuse the text.
    return {ID, PRICE, NAME_EN, DESC_EN, GOT_MSG_EN, NAME_KO, DESC_KO,
            GOT_MSG_KO, NAME_JA, DESC_JA, GOT_MSG_JA, NAME_TH, DESC_TH, GOT_MSG_TH};
}

void LumoCSVItem::Release() {
    LumoCSVTable::Release();
    m_records.Clear();
}

// Replaces the whole map, so a booster absent from the download is gone afterwards.
void LumoCSVItem::TakeRecords(LumoCSVTable& from) { m_records = std::move(static_cast<LumoCSVItem&>(from).m_records); }

void LumoCSVItem::OnCallback(Record& record) {
    S_Data data;
    data.eID = static_cast<E_ITEM>(GetItem_Int(record, ID));
    data.cvPrice.setValue(GetItem_Int(record, PRICE));
    data.strNameEn = GetItem_Str(record, NAME_EN);
    data.strDescEn = GetItem_Str(record, DESC_EN);
    data.strGotMsgEn = GetItem_Str(record, GOT_MSG_EN);
    data.strNameKo = GetItem_Str(record, NAME_KO);
    data.strDescKo = GetItem_Str(record, DESC_KO);
    data.strGotMsgKo = GetItem_Str(record, GOT_MSG_KO);
    data.strNameJa = GetItem_Str(record, NAME_JA);
    data.strDescJa = GetItem_Str(record, DESC_JA);
    data.strGotMsgJa = GetItem_Str(record, GOT_MSG_JA);
    data.strNameTh = GetItem_Str(record, NAME_TH);
    data.strDescTh = GetItem_Str(record, DESC_TH);
    data.strGotMsgTh = GetItem_Str(record, GOT_MSG_TH);
    const E_ITEM key = data.eID;
    // A second row with id 2 is refused as "id 2 appears twice", and the first one stays.
    AddData(m_records, key, std::move(data), "id " + std::to_string(static_cast<int>(key)));
}

}  // namespace lumo
