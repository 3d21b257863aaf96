#include "data/LumoCSVHistory.h"

namespace lumo {

LumoCSVHistory::LumoCSVHistory() : LumoCSVTable("WorldHistory") {
    SetCallback([this](Record& record) { OnCallback(record); });
}

void LumoCSVHistory::Release() {
    LumoCSVTable::Release();
    m_records.Clear();
}

void LumoCSVHistory::OnCallback(Record& record) {
    S_Data data;
    data.nLevel = GetItem_Int(record, "Level");
    data.WorldNum = GetItem_Int(record, "worldNum");
    data.HistroyKey = GetItem_Str(record, "histroyKey");
    const int nLevel = data.nLevel;
    AddData(m_records, nLevel, std::move(data), "Level " + std::to_string(nLevel));
}

}  // namespace lumo
