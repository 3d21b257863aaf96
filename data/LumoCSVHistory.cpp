/*
 * Reads world history rows into records keyed by level. The parser hands each row to OnCallback,
 * and a downloaded table's records replace these in one move.
 */
#include "data/LumoCSVHistory.h"

namespace lumo {
namespace {
// The columns as the header names them.
constexpr const char* LEVEL = "Level";
constexpr const char* WORLD_NUM = "worldNum";
constexpr const char* HISTROY_KEY = "histroyKey";
}  // namespace

LumoCSVHistory::LumoCSVHistory() : LumoCSVTable("WorldHistory") {
    // The callback keeps this table's address, so it holds only while the table stays in place.
    SetCallback([this](Record& record) { OnCallback(record); });
}

std::vector<std::string> LumoCSVHistory::columns() const { return {LEVEL, WORLD_NUM, HISTROY_KEY}; }

void LumoCSVHistory::Release() {
    LumoCSVTable::Release();
    m_records.Clear();
}

void LumoCSVHistory::TakeRecords(LumoCSVTable& from) {
    m_records = std::move(static_cast<LumoCSVHistory&>(from).m_records);
}

void LumoCSVHistory::OnCallback(Record& record) {
    S_Data data;
    data.nLevel = GetItem_Int(record, LEVEL);
    data.WorldNum = GetItem_Int(record, WORLD_NUM);
    data.HistroyKey = GetItem_Str(record, HISTROY_KEY);
    // Copied out first, because the call below moves data away.
    const int nLevel = data.nLevel;
    AddData(m_records, nLevel, std::move(data), "Level " + std::to_string(nLevel));
}

}  // namespace lumo
