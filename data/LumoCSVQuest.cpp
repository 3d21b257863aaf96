#include "data/LumoCSVQuest.h"

#include <algorithm>

#include "data/LumoMapID.h"

namespace lumo {

LumoCSVQuest::LumoCSVQuest(std::string strName) : LumoCSVTable(std::move(strName)) {
    SetCallback([this](Record& record) { OnCallback(record); });
}

void LumoCSVQuest::Release() {
    LumoCSVTable::Release();
    m_records.Clear();
    m_hashStageID.clear();
}

const std::vector<int>& LumoCSVQuest::GetDataMapList(int nMapID) const {
    static const std::vector<int> none;
    auto it = m_hashStageID.find(nMapID);
    return it == m_hashStageID.end() ? none : it->second;
}

void LumoCSVQuest::OnCallback(Record& record) {
    const bool IsReward = GetItem_Int(record, "level_reward") == 1;
    S_Data data;
    data.nMapID = GetMapID(GetItem_Int(record, "level"), IsReward);
    data.nID = GetItem_Int(record, "id");
    data.eType = static_cast<E_TYPE>(GetItem_Int(record, "type"));
    data.nTargetID = GetItem_Int(record, "target_id");
    data.cvAmount.setValue(GetItem_Int(record, "amount"));
    data.cvRewardGold.setValue(GetItem_Int(record, "reward_gold"));
    data.strDescKo = GetItem_Str(record, "descKo");
    data.strDescEn = GetItem_Str(record, "descEn");
    data.strDescJa = GetItem_Str(record, "descJa");
    data.strDescTh = GetItem_Str(record, "descTh");

    const int nID = data.nID, nMapID = data.nMapID;
    if (!AddData(m_records, nID, std::move(data), "id " + std::to_string(nID))) return;
    m_hashStageID[nMapID].push_back(nID);
    if (!IsReward) m_nEnableMapID = std::min(m_nEnableMapID, nMapID);
}

}  // namespace lumo
