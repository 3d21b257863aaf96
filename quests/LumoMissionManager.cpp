/*
 * Counts events of play against the missions of the current map and finds the HUD icon for a
 * mission. mapID takes the map's ids from the mission table, Update looks up each listed id there
 * and raises its count, and GetAmount reads the count back. Update needs a mapID call first, since
 * with an empty list nothing can advance. The icon side keeps no state: GetMark turns a kind and
 * target into a mark, and GetMarkResID turns that mark into a template path.
 */
#include "quests/LumoMissionManager.h"

#include <algorithm>

#include "data/LumoCSVManager.h"

namespace lumo {

LumoMissionManager& LumoMissionManager::Inst() {
    static LumoMissionManager instance;
    return instance;
}

void LumoMissionManager::mapID(int nMapID) {
    m_listPrgress = LumoCSVManager::Inst().mission().GetDataMapList(nMapID);
    // Counts are keyed by mission id alone, so a replayed map would start with its old counts if
    // they were kept.
    m_hashAmount.clear();
}

bool LumoMissionManager::Update(E_TYPE eType, int nAmount, int nTargetID) {
    bool advanced = false;
    LumoCSVQuest& table = LumoCSVManager::Inst().mission();
    for (int id : m_listPrgress) {
        LumoCSVQuest::S_Data& r = table.GetData(id);
        // A row with target 0 takes an event for any target; a row with target 3 ignores one for
        // target 4.
        if (r.eType != eType || (r.nTargetID != 0 && r.nTargetID != nTargetID)) continue;
        // Creates a zero count on the first matching event and leaves an existing one as it is.
        // GetAmount reads a missing entry as 0 too.
        GCryptValue<int>& count = m_hashAmount.try_emplace(id, 0).first->second;
        const int need = r.nAmount(), now = count.value();
        if (now >= need) continue;
        // Stops at the amount asked: at 8 of 10, an event of 5 gives 10, and later events are
        // skipped above.
        count.setValue(std::min(now + nAmount, need));
        advanced = true;
    }
    return advanced;
}

int LumoMissionManager::GetAmount(int nID) const {
    auto it = m_hashAmount.find(nID);
    return it == m_hashAmount.end() ? 0 : it->second.value();
}

LumoMissionManager::E_MARK LumoMissionManager::GetMark(E_TYPE eType, int nTargetID) {
    using T = E_TYPE;
    const auto offset = [](E_MARK first, int n) { return static_cast<E_MARK>(static_cast<int>(first) + n); };
    switch (eType) {
        case T::Key: return E_MARK::Key;
        // Relies on consecutive marks: target 3 gives 16 + 3 = 19. A target outside 0 to 10 gets
        // Total, which has no icon.
        case T::Monster: return nTargetID >= 0 && nTargetID <= 10 ? offset(E_MARK::Monster0, nTargetID) : E_MARK::Total;
        case T::Obstacle: return nTargetID >= 0 && nTargetID <= 10 ? offset(E_MARK::Obstacle0, nTargetID) : E_MARK::Total;
        case T::Summon: return E_MARK::Summon;
        case T::Bridge: return E_MARK::Bidge;
        case T::DoorKeeper: return E_MARK::DoorKeeper;
        case T::CheckPoint: return E_MARK::CheckPoint;
        case T::Princess: return E_MARK::Princess;
        case T::Rescuer: return E_MARK::Rescuer;
        case T::Boss: return E_MARK::Boss;
        case T::MBoss: return E_MARK::MBoss;
        case T::TorchLight: return E_MARK::TorchLight;
        case T::CampFire: return E_MARK::CampFire;
        case T::Merchant: return E_MARK::Merchant;
        case T::King: return E_MARK::King;
        default: return E_MARK::Total;
    }
}

std::string LumoMissionManager::GetMarkResID(E_MARK eMark) {
    const std::string sub = "Prefabs_v2/HUD(InGame) Puzzle Navi/Sub Mission/";
    const std::string main = "Prefabs_v2/HUD(InGame) Puzzle Navi/Main Mission/";
    const int m = static_cast<int>(eMark);
    if (m >= static_cast<int>(E_MARK::Obstacle0) && m <= static_cast<int>(E_MARK::Obstacle0) + 10) {
        const int n = m - static_cast<int>(E_MARK::Obstacle0);
        // Icons are numbered from 1, so target 0 shares the icon of target 1.
        return sub + "Mission-Obstacle-" + std::to_string(std::max(n, 1));
    }
    if (m >= static_cast<int>(E_MARK::Monster0) && m <= static_cast<int>(E_MARK::Monster0) + 10) {
        const int n = std::max(m - static_cast<int>(E_MARK::Monster0), 1);
        // The fourth monster's icon has always been named with a space.
        return sub + (n == 4 ? std::string("Mission -Monster4") : "Mission-Monster" + std::to_string(n));
    }
    switch (eMark) {
        case E_MARK::Key: return sub + "Mission-Key";
        case E_MARK::CheckPoint: return main + "Mission-CheckPoint";
        case E_MARK::Princess: return main + "Mission-Princess";
        case E_MARK::DoorKeeper: return sub + "Mission-DoorKeeper";
        case E_MARK::Bidge: return sub + "Mission-Bridge";
        case E_MARK::Summon: return sub + "Mission-Fellow";
        case E_MARK::Rescuer: return main + "Mission-Rescuer";
        case E_MARK::Boss:
        case E_MARK::MBoss: return main + "Mission (Empty)";
        case E_MARK::CampFire: return main + "Mission-Camp";
        case E_MARK::Merchant: return main + "Mission-Trader";
        case E_MARK::King: return main + "Mission-King";
        default: return "";
    }
}

}  // namespace lumo
