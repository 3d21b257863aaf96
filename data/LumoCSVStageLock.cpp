#include "data/LumoCSVStageLock.h"

namespace lumo {

LumoCSVStageLock::LumoCSVStageLock() : LumoCSVTable("StageLock") {
    SetCallback([this](Record& record) { OnCallback(record); });
}

void LumoCSVStageLock::Release() {
    LumoCSVTable::Release();
    m_records.Clear();
}

void LumoCSVStageLock::OnCallback(Record& record) {
    S_Data data;
    data.nID = GetItem_Int(record, "id");
    data.cvStar.setValue(GetItem_Int(record, "star"));
    const int nID = data.nID;
    AddData(m_records, nID, std::move(data), "id " + std::to_string(nID));
}

}  // namespace lumo
