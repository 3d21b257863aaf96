#pragma once
// The stage scene's start-up: picks the stage (the one the game chose, or
// the scene's own setting when the scene is opened directly), loads its maps
// when nobody has, and hands them to the stage controller. The level
// editor's own mode comes with the editor.
#include <vector>

#include "platform/SceneObject.h"
#include "stage/LumoMapData.h"
#include "stage/LumoStageManager.h"

namespace lumo {

class Label;

class LumoMapEditor : public Component {
public:
    void Start() override;

    int m_nStageID = 1;
    bool m_IsRewardMap = false;
    bool m_IsEditorMode = false;

    // The parsed maps of the chosen stage (the loading scene fills them).
    static std::vector<LumoMapData> g_listMapData;
    static bool g_HasMapData;
    // What the next start fixes of the stage instead of the game (a replay's
    // seed and footstep count). The scene is built from its file and knows
    // nothing of who opened it, so whoever opens it leaves them here; the
    // next start takes them once, and a retry then plays a fresh game.
    static LumoStageManager::LoadOptions g_nextLoadOptions;
};


}  // namespace lumo
