/*
 * Registers the six tables with the parser manager and answers lookups by walking tables().
 */
#include "data/LumoCSVManager.h"

namespace lumo {

LumoCSVManager::LumoCSVManager() {
    for (LumoCSVTable* table : tables()) m_csvManager.Add(table, "Data/" + table->name());
}

// A table left out here would be neither registered, nor found by name, nor counted by AllLoaded.
std::array<LumoCSVTable*, 6> LumoCSVManager::tables() {
    return {&m_mission, &m_quest, &m_item, &m_stageItem, &m_stageLock, &m_Histroy};
}

LumoCSVTable* LumoCSVManager::FindTable(std::string_view strName) {
    for (LumoCSVTable* table : tables())
        if (table->name() == strName) return table;
    return nullptr;
}

bool LumoCSVManager::AllLoaded() {
    for (LumoCSVTable* t : tables())
        if (!t || !t->isLoaded()) return false;
    return true;
}

}  // namespace lumo
