#pragma once
// The six data tables. Each is registered with its resource under "Data/"
// and loaded the first time it is asked for; a table that a download has
// loaded (LumoDataDownloader) is never read from its resource again.
#include <array>
#include <set>
#include <string_view>

#include "core/GCSVParser.h"
#include "core/GSingletonMono.h"
#include "data/LumoCSVHistory.h"
#include "data/LumoCSVItem.h"
#include "data/LumoCSVQuest.h"
#include "data/LumoCSVStageItem.h"
#include "data/LumoCSVStageLock.h"

namespace lumo {

class LumoCSVManager : public GSingletonMono<LumoCSVManager> {
public:
    LumoCSVManager();

    // Each loads its table from its resource unless it is loaded (or its
    // resource already failed once in this process), then returns it.
    LumoCSVQuest& quest() { return _Get(m_quest); }
    LumoCSVQuest& mission() { return _Get(m_mission); }
    LumoCSVItem& item() { return _Get(m_item); }
    LumoCSVStageItem& stageItem() { return _Get(m_stageItem); }
    LumoCSVStageLock& stageLock() { return _Get(m_stageLock); }
    LumoCSVHistory& histroy() { return _Get(m_Histroy); }

    // The table of that name ("Quest", "Mission", "Item", "StageItem",
    // "StageLock", "WorldHistory") as it is, without loading it; null for
    // any other name.
    LumoCSVTable* FindTable(std::string_view strName);
    // The six tables in registration order.
    std::array<LumoCSVTable*, 6> tables();
    // All six are loaded (from their resources or a download).
    bool AllLoaded();

    const GCSVManager& csvManager() const { return m_csvManager; }

private:
    template <class T>
    T& _Get(T& table) {
        if (!table.isLoaded() && !m_setFailed.count(&table)) {
            m_csvManager.Load(&table);
            if (!table.isLoaded()) m_setFailed.insert(&table);
        }
        return table;
    }

    GCSVManager m_csvManager;
    LumoCSVQuest m_quest{"Quest"};
    LumoCSVQuest m_mission{"Mission"};
    LumoCSVItem m_item;
    LumoCSVStageItem m_stageItem;
    LumoCSVStageLock m_stageLock;
    LumoCSVHistory m_Histroy;
    // Tables whose resource is missing or did not load: read (and logged)
    // once, not at every lookup.
    std::set<const GCSVParser*> m_setFailed;
};

}  // namespace lumo
