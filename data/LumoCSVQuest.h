#pragma once
// The quest table, "Data/Quest", and the mission table, "Data/Mission": one
// layout for both. Besides the records by id it keeps the ids of each map's
// records in file order, and the first normal stage that has a record.
#include <climits>
#include <string>
#include <vector>

#include "core/GCryptValue.h"
#include "data/LumoCSVTable.h"

namespace lumo {

class LumoCSVQuest : public LumoCSVTable {
public:
    enum class E_TYPE {
        None = 0,
        Key = 1,
        Monster = 2,
        Obstacle = 3,
        Summon = 4,
        Bridge = 5,
        DoorKeeper = 6,
        CheckPoint = 7,
        Princess = 8,
        Lock = 9,
        DailyEvent = 10,
        Quest = 11,
        Item = 12,
        FB_Invite = 13,
        FB_Share = 14,
        HeartGift = 15,
        StageClear = 16,
        Rescuer = 17,
        Boss = 18,
        MBoss = 19,
        TorchLight = 20,
        CampFire = 21,
        Merchant = 22,
        King = 23,
        Total = 24,
    };

    struct S_Data {
        int nMapID = 0;     // the map id of "level" and "level_reward"
        int nID = 0;
        E_TYPE eType = E_TYPE::None;
        int nTargetID = 0;  // 0: any target counts
        GCryptValue<int> cvAmount;      // count to reach
        GCryptValue<int> cvRewardGold;  // gold paid when a quest is completed
        std::string strDescKo, strDescEn, strDescJa, strDescTh;

        int nAmount() { return cvAmount.value(); }
        int nRewardGold() { return cvRewardGold.value(); }
    };

    // strName: "Quest" or "Mission".
    explicit LumoCSVQuest(std::string strName);

    S_Data& GetData(int nID) { return m_records.Get(nID); }
    std::map<int, S_Data>& hashData() { return m_records.hash(); }
    // The ids of a map's records in file order; empty when it has none.
    const std::vector<int>& GetDataMapList(int nMapID) const;
    // The smallest map id of the normal-stage rows loaded so far (INT_MAX
    // before any); a reload never raises it.
    int enableMapID() const { return m_nEnableMapID; }

    std::vector<std::string> columns() const override;
    size_t recordCount() const override { return m_records.hash().size(); }
    void Release() override;

protected:
    std::unique_ptr<LumoCSVTable> NewTable() const override { return std::make_unique<LumoCSVQuest>(name()); }
    void TakeRecords(LumoCSVTable& from) override;

private:
    void OnCallback(Record& record);

    LumoCSVRecords<int, S_Data> m_records;
    std::map<int, std::vector<int>> m_hashStageID;
    int m_nEnableMapID = INT_MAX;
};

}  // namespace lumo
