/*
 * Reads quest or mission rows into records by id, and derives two things from them: the ids of
 * each map and the smallest map id among normal stages. OnCallback updates all three row by row.
 * Release empties the records and the id lists together but leaves the smallest map id, which can
 * only fall.
 */
#include "data/LumoCSVQuest.h"

#include <algorithm>

#include "data/LumoMapID.h"

namespace lumo {
namespace {
// The columns as the header names them (the same for quests and missions).
constexpr const char* LEVEL = "level";
constexpr const char* LEVEL_REWARD = "level_reward";
constexpr const char* ID = "id";
constexpr const char* TYPE = "type";
constexpr const char* TARGET_ID = "target_id";
constexpr const char* AMOUNT = "amount";
constexpr const char* REWARD_GOLD = "reward_gold";
constexpr const char* DESC_KO = "descKo";
constexpr const char* DESC_EN = "descEn";
constexpr const char* DESC_JA = "descJa";
constexpr const char* DESC_TH = "descTh";
}  // namespace

LumoCSVQuest::LumoCSVQuest(std::string strName) : LumoCSVTable(std::move(strName)) {
    SetCallback([this](Record& record) { OnCallback(record); });
}

std::vector<std::string> LumoCSVQuest::columns() const {
    return {LEVEL, LEVEL_REWARD, ID, TYPE, TARGET_ID, AMOUNT, REWARD_GOLD, DESC_KO, DESC_EN, DESC_JA, DESC_TH};
}

void LumoCSVQuest::Release() {
    LumoCSVTable::Release();
    m_records.Clear();
    // The lists name records by id, so they must go with the records.
    m_hashStageID.clear();
}

void LumoCSVQuest::TakeRecords(LumoCSVTable& from) {
    auto& other = static_cast<LumoCSVQuest&>(from);
    m_records = std::move(other.m_records);
    m_hashStageID = std::move(other.m_hashStageID);
    // The lower value wins: if 5 is held and the new text starts at 8, it stays 5.
    m_nEnableMapID = std::min(m_nEnableMapID, other.m_nEnableMapID);
}

const std::vector<int>& LumoCSVQuest::GetDataMapList(int nMapID) const {
    // A shared empty list lets a map without records return a reference too, and find adds no
    // entry for it.
    static const std::vector<int> none;
    auto it = m_hashStageID.find(nMapID);
    return it == m_hashStageID.end() ? none : it->second;
}

void LumoCSVQuest::OnCallback(Record& record) {
    const bool IsReward = GetItem_Int(record, LEVEL_REWARD) == 1;
    S_Data data;
    data.nMapID = GetMapID(GetItem_Int(record, LEVEL), IsReward);
    data.nID = GetItem_Int(record, ID);
    data.eType = static_cast<E_TYPE>(GetItem_Int(record, TYPE));
    data.nTargetID = GetItem_Int(record, TARGET_ID);
    data.cvAmount.setValue(GetItem_Int(record, AMOUNT));
    data.cvRewardGold.setValue(GetItem_Int(record, REWARD_GOLD));
    data.strDescKo = GetItem_Str(record, DESC_KO);
    data.strDescEn = GetItem_Str(record, DESC_EN);
    data.strDescJa = GetItem_Str(record, DESC_JA);
    data.strDescTh = GetItem_Str(record, DESC_TH);

    const int nID = data.nID, nMapID = data.nMapID;
    // A repeated id leaves before the steps below, so it is not listed twice and its map id does
    // not count.
    if (!AddData(m_records, nID, std::move(data), "id " + std::to_string(nID))) return;
    m_hashStageID[nMapID].push_back(nID);
    // Reward rows are listed under their map but do not lower the first normal stage.
    if (!IsReward) m_nEnableMapID = std::min(m_nEnableMapID, nMapID);
}

}  // namespace lumo
