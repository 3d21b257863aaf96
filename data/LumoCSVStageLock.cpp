/*
 * Reads the star count of each lock into records keyed by lock id, one row at a time through
 * OnCallback.
 */
#include "data/LumoCSVStageLock.h"

namespace lumo {
namespace {
// The columns as the header names them.
constexpr const char* ID = "id";
constexpr const char* STAR = "star";
}  // namespace

LumoCSVStageLock::LumoCSVStageLock() : LumoCSVTable("StageLock") {
    SetCallback([this](Record& record) { OnCallback(record); });
}

std::vector<std::string> LumoCSVStageLock::columns() const { return {ID, STAR}; }

void LumoCSVStageLock::Release() {
    LumoCSVTable::Release();
    // The records are kept here and not in the parser base, so they need their own clearing.
    m_records.Clear();
}

void LumoCSVStageLock::TakeRecords(LumoCSVTable& from) {
    // The cast holds because NewTable makes this same type.
    m_records = std::move(static_cast<LumoCSVStageLock&>(from).m_records);
}

void LumoCSVStageLock::OnCallback(Record& record) {
    S_Data data;
    data.nID = GetItem_Int(record, ID);
    data.cvStar.setValue(GetItem_Int(record, STAR));
    const int nID = data.nID;
    AddData(m_records, nID, std::move(data), "id " + std::to_string(nID));
}

}  // namespace lumo
