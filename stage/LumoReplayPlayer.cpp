#include "stage/LumoReplayPlayer.h"

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "stage/LumoMapEditor.h"
#include "stage/LumoStageManager.h"

namespace lumo {

LumoReplayPlayer* LumoReplayPlayer::Start(Engine& engine, const LumoReplay& replay) {
    LumoStageManager::g_nStageID = replay.stage;
    LumoStageManager::g_IsRewardMap = replay.reward;
    LumoStageManager::g_IsWorldMap = true;
    LumoStageManager::LoadOptions options;
    options.seed = replay.seed;
    options.footCount = replay.foot;
    LumoMapEditor::g_nextLoadOptions = options;
    engine.LoadScene("SceneStage");
    auto* player = engine.CreateObject("Replay")->AddComponent<LumoReplayPlayer>();
    player->taps = replay.taps;
    player->uses = replay.uses;
    return player;
}

void LumoReplayPlayer::Awake() {
    gameObject()->DontDestroyOnLoad();
    GameObject* cover = gameObject()->engine().CreateObject("Replay Cover", gameObject());
    m_cover = cover->AddComponent<BoxCollider2D>();
    m_cover->m_vSize = Vec2{100000, 100000};
    m_cover->m_nDepth = 1 << 29;  // over every popup
    m_cover->m_IsOverScreens = true;
}

void LumoReplayPlayer::Update() {
    Input& input = gameObject()->engine().input();
    if (input.GetKeyDown(Key::Escape)) m_IsStopAsked = true;
    // Back over the screen once the replay's last tap has reached the scene.
    m_cover->enabled(!m_IsFinished);
    if (m_IsFinished || !LumoStageManager::IsValid()) return;
    LumoStageManager& stage = LumoStageManager::Inst();
    LumoBlockManager* board = stage.blockManager();
    if (!board) return;  // the stage scene has not loaded its stage yet
    if (!stage.WaitsForPlayer()) {
        m_fWaited = 0;
        return;
    }
    // The stage's page: the person read it and went on, after the pause.
    if (Call(LumoStageManager::links.IsGuideShowing)) {
        m_fWaited += Time::deltaTime();
        if (m_fWaited < pause) return;
        m_fWaited = 0;
        Call(LumoStageManager::links.CloseLevelGuide);
        return;
    }
    // A booster chosen before this tap, as the item bar would choose it.
    if (m_nNextUse < uses.size() && uses[m_nNextUse].first == static_cast<int>(m_nNext)) {
        m_fWaited += Time::deltaTime();
        if (m_fWaited < pause) return;
        m_fWaited = 0;
        if (!stage.ChooseBooster(uses[m_nNextUse].second)) Log::Info("replay: a booster could not be chosen");
        ++m_nNextUse;
        return;
    }
    // A cell off the board is used up without a tap, as in the rules.
    while (m_nNext < taps.size() && !board->IsOnBoard(taps[m_nNext].x, taps[m_nNext].y)) ++m_nNext;
    if (stage.isFinished() || m_nNext >= taps.size()) {
        m_IsFinished = true;
        Log::Info("replay: " + std::to_string(m_nNext) + " of " + std::to_string(taps.size()) + " taps made; the stage " +
                  (!stage.isFinished() ? "waits for the player" : stage.isSuccess() ? "is won" : "is lost"));
        m_cover->enabled(false);  // the person plays on from here (the result's buttons)
        return;
    }
    m_fWaited += Time::deltaTime();
    if (m_fWaited < pause) return;
    m_fWaited = 0;
    const LumoPoint cell = taps[m_nNext++];
    const Vec3 at = board->gameObject()->TransformPoint(board->GetSel2Pos(cell.x, cell.y));
    input.InjectTap(Vec2{at.x, at.y});
    // The tap is hit-tested at the start of the next frame.
    m_cover->enabled(false);
}

}  // namespace lumo
