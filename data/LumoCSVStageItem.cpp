/*
 * Reads the two boosters offered for each stage into records keyed by map id. The map id is not a
 * column: OnCallback derives it from the level and the reward flag, so both must be read before
 * the record is stored.
 */
#include "data/LumoCSVStageItem.h"

#include "data/LumoMapID.h"

namespace lumo {
namespace {
// The columns as the header names them.
constexpr const char* LEVEL = "level";
constexpr const char* LEVEL_REWARD = "level_reward";
constexpr const char* ITEM1 = "item1";
constexpr const char* ITEM2 = "item2";
}  // namespace

LumoCSVStageItem::LumoCSVStageItem() : LumoCSVTable("StageItem") {
    SetCallback([this](Record& record) { OnCallback(record); });
}

std::vector<std::string> LumoCSVStageItem::columns() const { return {LEVEL, LEVEL_REWARD, ITEM1, ITEM2}; }

void LumoCSVStageItem::Release() {
    LumoCSVTable::Release();
    m_records.Clear();
}

void LumoCSVStageItem::TakeRecords(LumoCSVTable& from) {
    m_records = std::move(static_cast<LumoCSVStageItem&>(from).m_records);
}

void LumoCSVStageItem::OnCallback(Record& record) {
    const int nLevel = GetItem_Int(record, LEVEL);
    // Only 1 marks a reward row; any other number counts as a normal stage.
    const bool IsReward = GetItem_Int(record, LEVEL_REWARD) == 1;
    S_Data data;
    data.nMapID = GetMapID(nLevel, IsReward);
    data.eItemFirst = static_cast<LumoCSVItem::E_ITEM>(GetItem_Int(record, ITEM1));
    data.eItemSecond = static_cast<LumoCSVItem::E_ITEM>(GetItem_Int(record, ITEM2));
    const int nMapID = data.nMapID;
    // The error names the level as the file has it, not the derived map id: "reward level 12
    // appears twice".
    AddData(m_records, nMapID, std::move(data), (IsReward ? "reward level " : "level ") + std::to_string(nLevel));
}

}  // namespace lumo
