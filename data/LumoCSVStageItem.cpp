#include "data/LumoCSVStageItem.h"

#include "data/LumoMapID.h"

namespace lumo {

LumoCSVStageItem::LumoCSVStageItem() : LumoCSVTable("StageItem") {
    SetCallback([this](Record& record) { OnCallback(record); });
}

void LumoCSVStageItem::Release() {
    LumoCSVTable::Release();
    m_records.Clear();
}

void LumoCSVStageItem::OnCallback(Record& record) {
    const int nLevel = GetItem_Int(record, "level");
    const bool IsReward = GetItem_Int(record, "level_reward") == 1;
    S_Data data;
    data.nMapID = GetMapID(nLevel, IsReward);
    data.eItemFirst = static_cast<LumoCSVItem::E_ITEM>(GetItem_Int(record, "item1"));
    data.eItemSecond = static_cast<LumoCSVItem::E_ITEM>(GetItem_Int(record, "item2"));
    const int nMapID = data.nMapID;
    AddData(m_records, nMapID, std::move(data), (IsReward ? "reward level " : "level ") + std::to_string(nLevel));
}

}  // namespace lumo
