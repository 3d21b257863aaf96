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
    g_listMapData.clear();
}

void LumoStageStatus::LateUpdate() {
    if (!LumoStageManager::IsValid()) return;
    LumoStageManager& stage = LumoStageManager::Inst();
    if (m_uiMoves && stage.moves() != m_nShownMoves) {
        m_nShownMoves = stage.moves();
        m_uiMoves->text(FormatText(Localization::Get("Stage.Moves"), m_nShownMoves));
    }
    if (m_uiScore && stage.score() != m_nShownScore) {
        m_nShownScore = stage.score();
        m_uiScore->text(FormatText("[b]{0:N0}[/b]", m_nShownScore));
    }
    if (stage.isFinished() && !m_IsShownEnd && m_goResult) {
        m_IsShownEnd = true;
        m_goResult->SetActive(true);
        if (m_uiResult)
            m_uiResult->text(stage.isSuccess() ? FormatText(Localization::Get("Stage.Won"), stage.score(), stage.stars())
                                               : Localization::Get("Stage.Failed"));
    }
}

void LumoStageStatus::Retry(const HookArg&) {
    if (!LumoStageManager::IsValid()) return;
    LumoStageManager& stage = LumoStageManager::Inst();
    stage.Reset(false);
    stage.Retry();
}

}  // namespace lumo
