#pragma once
// Missions: the side goals of the map being played, from the mission table.
// They count only while the map is played and are never saved.
#include <map>
#include <string>
#include <vector>

#include "core/GCryptValue.h"
#include "data/LumoCSVQuest.h"

namespace lumo {

class LumoMissionManager {
public:
    using E_TYPE = LumoCSVQuest::E_TYPE;
    enum class E_MARK : int {
        Key = 0,
        CheckPoint = 1,
        Princess = 2,
        DoorKeeper = 3,
        Bidge = 4,
        Obstacle0 = 5,  // .. Obstacle10 = 15
        Monster0 = 16,  // .. Monster10 = 26
        Summon = 27,
        Rescuer = 28,
        Boss = 29,
        MBoss = 30,
        TorchLight = 31,
        CampFire = 32,
        Merchant = 33,
        King = 34,
        Total = 35,
    };

    static LumoMissionManager& Inst();

    // A map starts: its missions in table order, every count at 0.
    void mapID(int nMapID);
    const std::vector<int>& listPrgress() const { return m_listPrgress; }
    // An event of game play; true when some mission advanced.
    bool Update(E_TYPE eType, int nAmount, int nTargetID);
    int GetAmount(int nID) const;

    // The HUD's mark of a mission kind, and the template of a mark's icon
    // ("" for none).
    static E_MARK GetMark(E_TYPE eType, int nTargetID);
    static std::string GetMarkResID(E_MARK eMark);

private:
    std::vector<int> m_listPrgress;
    mutable std::map<int, GCryptValue<int>> m_hashAmount;  // reading re-masks
};

}  // namespace lumo
