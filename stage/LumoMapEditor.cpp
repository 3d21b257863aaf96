/*
 * Settles at scene start which stage to play, gets its maps and passes them to the stage manager.
 * Maps and load options wait in statics: whoever fills the maps beforehand must also set
 * g_HasMapData, or they are loaded again here.
 */
#include "stage/LumoMapEditor.h"

#include <utility>

#include "platform/Engine.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "stage/LumoStageManager.h"

namespace lumo {

std::vector<LumoMapData> LumoMapEditor::g_listMapData;
bool LumoMapEditor::g_HasMapData = false;
LumoStageManager::LoadOptions LumoMapEditor::g_nextLoadOptions;

void LumoMapEditor::Start() {
    int stage = m_nStageID;
    bool reward = m_IsRewardMap;
    // A stage chosen by the game overrides the scene's own fields and turns editor mode off, so
    // the early return below cannot stop it.
    if (LumoStageManager::g_IsWorldMap) {
        stage = LumoStageManager::g_nStageID;
        reward = LumoStageManager::g_IsRewardMap;
        m_IsEditorMode = false;
    } else if (m_IsEditorMode) {
        Log::Info("the level editor comes with its own screen");
        return;
    }
    gameObject()->engine().Destroy(gameObject());
    if (!g_HasMapData) {
        LumoMapError error;
        g_listMapData = LumoMapData::LoadMap(stage, reward, &error);
        if (g_listMapData.empty()) {
            Log::Error("stage " + std::to_string(stage) + ": " + error.ToString());
            return;
        }
    }
    g_HasMapData = false;  // each start takes the maps and the options once
    LumoStageManager::Inst().Load(stage, reward, std::move(g_listMapData), std::exchange(g_nextLoadOptions, {}));
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    g_listMapData.clear();
}

}  // namespace lumo
