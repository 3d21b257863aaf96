#pragma once
// The stage controller: runs one stage from load to won or lost. It owns the
// boards (one per map), the moves, the score and the items of the current
// map, and the turn cycle, a state machine whose every state is a routine
// that ends by setting the next state and dispatching.
//
// The turns of monsters, allies and bosses and the booster states come with
// those systems; on boards without such pieces their steps find nothing.
// Everything the stage asks of the systems around it goes through `links`.
#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "core/GCryptValue.h"
#include "core/GSingletonMono.h"
#include "platform/Routine.h"
#include "stage/GAStar.h"
#include "stage/LumoBlock.h"
#include "stage/LumoBlockManager.h"
#include "stage/EndOfEffect.h"
#include "stage/LumoStageLinks.h"

namespace lumo {

class SpringPosition;

class LumoStageManager : public GSingletonMono<LumoStageManager> {
public:
    enum class E_NOTIFY : int { Success = 0, Coin, Key, Log, DoorPass, AllBlockRefresh, TorchLight, Total };
    enum class E_STATE : int {
        Idle = 0, DeleteBlock, WaitSelectMove, CheckBlock, DropBlock, Arrive, Success, Failure, NextBlock, OverMatch,
        UseItemHammer, UseItemSummon, UseItemSleep, UseItemSword, MovePlayer, Total
    };

    // Builds the boards and starts the turn cycle.
    void Load(int nStageID, bool IsReward, std::vector<LumoMapData> listMapData);
    // Tears the stage down (boards, counters, flags, routines).
    void Reset(bool IsDestroy);
    // Plays the same stage again: the stage scene is loaded afresh on it.
    void Retry();
    // The level-fail screen's continue: health for the escorted princess
    // (when nHP), more moves, and the player's turn again.
    void ContinueGame(int HP, int nMove, bool nHP);
    // Advances quests and missions for the goal of the current map.
    void UpdateMissionQuest();

    // The handlers of the guides, quests, result screens, sound and analytics.
    static LumoStageLinks links;

    E_STATE state() const { return m_eState; }
    // "Idle", "DeleteBlock", ...
    static const char* StateName(E_STATE s);
    void state(E_STATE s) { m_eState = s; }
    LumoBlockManager* blockManager() const { return m_currentBlock; }
    int stageID() const { return m_nStageID; }
    bool isReward() const { return m_IsReward; }
    int mapID() const { return m_nMapID; }
    int currentBoard() const { return m_nCurrentBlock; }
    const std::vector<LumoBlockManager*>& boards() const { return m_listBlock; }

    int moves() { return m_cvMoves.value(); }
    void moves(int v);
    int score() { return m_cvScore.value(); }
    void score(int v);
    // +v scaled by the score rate.
    void AddScore(int v) { score(score() + static_cast<int>(m_fScoreRate * v)); }
    int GetItemCount(LumoBlock::E_ITEM item) const;
    bool isHaveKey() const { return m_IsHaveKey; }
    void isHaveKey(bool v) { m_IsHaveKey = v; }
    bool isHaveTorchLight() const { return m_IsHaveTouchLight; }
    void isHaveTorchLight(bool v) { m_IsHaveTouchLight = v; }
    bool isSuccess() const { return m_IsSuccess; }
    // The level-clear effect is still playing (its end hook clears it).
    bool isWait() const { return m_IsWait; }
    void isWait(bool v) { m_IsWait = v; }
    float scoreRate() const { return m_fScoreRate; }
    float summonScore() const { return m_fSummonScore; }
    void summonScore(float v) { m_fSummonScore = v; }
    int summonCount() const { return m_nSummonCount; }
    void summonCount(int v) { m_nSummonCount = v; }
    float wizardScore() const { return m_fwizardScore; }
    void wizardScore(float v) { m_fwizardScore = v; }
    int wizardCount() const { return m_nwizardCount; }
    void wizardCount(int v) { m_nwizardCount = v; }
    float PrincessHp() const { return m_PrincessHp; }
    void PrincessHp(float v) { m_PrincessHp = v; }
    bool BossClear() const { return m_BossClear; }
    bool MBossClear() const { return m_MBossClear; }
    // When the stage was loaded.
    std::chrono::steady_clock::time_point InGameStarTime() const { return inGameStartTime; }

    // The player's footstep count (the profile's upgrades raise it).
    int playerFootCount = 3;

    // ---- taps
    void OnClickBlock(GameObject* go);
    void OnClickMove(GameObject* go);
    // The pathfinder's test: the cell's footstep exists and is shown.
    bool IsMoving(int nX, int nY) const;
    GAStar& aStar();

    // Starts the routine of the current state.
    void _NextState(const char* from);

    void notify(E_NOTIFY n);
    // A goal piece stands beside the partner (the wizard, else the escorted princess).
    bool CheckPartner() const;
    // The last notification is still showing.
    bool notificationShowing() const { return static_cast<bool>(m_disappear); }
    // The stage is over: won (after its bonus clearing) or lost.
    bool isFinished() const { return m_IsFinished; }
    int stars() const { return nStarCount; }
    // Stars of a score against a map's thresholds (in percent of its maximum
    // score): one for each threshold the percentage exceeds.
    static int Stars(int score, int maxScore, const std::array<int, 3>& thresholds);

    // The shown footsteps of the current board (cells).
    std::vector<Vec2> ShownFootsteps() const;

    // Process-wide: the chosen stage (the world map hands it over).
    static int g_nStageID;
    static bool g_IsRewardMap;
    static bool g_IsWorldMap;

private:
    void MapSetup();
    void RecountLogCoin();
    Routine OnIdleState();
    Routine OnDeleteBlockState();
    Routine OnWaitSelectMoveState();
    Routine OnMovePlayerState();
    Routine OnDropBlockState();
    Routine OnCheckBlockState();
    Routine OnOverMatchState();
    Routine OnArriveState();
    Routine OnSuccessState();
    Routine OnFailureState();
    Routine OnNextBlockState();
    void PickUp(int x, int y);
    // One step of a quest and of a mission of this kind.
    void Report(LumoCSVQuest::E_TYPE kind, int questTarget, int missionTarget = 0);
    // Whether recolouring a region could give the player a move at all.
    bool RecolourCanHelp(const std::vector<LumoBlock*>& region) const;
    GameObject* goRoot();
    GameObject* blurRoot();

    std::vector<LumoBlockManager*> m_listBlock;
    LumoBlockManager* m_currentBlock = nullptr;
    int m_nCurrentBlock = 0;
    int m_nStageID = 0;
    bool m_IsReward = false;
    E_STATE m_eState = E_STATE::Idle;
    GCryptValue<int> m_cvMoves;
    GCryptValue<int> m_cvScore;
    float m_fScoreRate = 1;
    std::map<LumoBlock::E_ITEM, int> m_hashItem;
    bool m_IsHaveKey = false, m_IsHaveTouchLight = false;
    bool m_IsDecMove = false;
    bool m_IsSuccess = false;
    bool m_IsWait = false;
    int m_nMapID = 0;
    float m_fSummonScore = 0, m_fwizardScore = 0;
    int m_nSummonCount = 0;
    float m_PrincessHp = 0;
    bool m_BossStage = false, m_BossState = false, m_BossAttack = false, m_MBossClear = false, m_BossClear = false;
    bool LastPrincess = false;
    bool NewScore = false;
    // The hearts before the one taken at the start, 0 when none was taken
    // (a won stage gives it back).
    int m_nHeartsAtStart = 0;
    std::chrono::steady_clock::time_point inGameStartTime{};
    std::vector<LumoBlock*> m_listSelBlock;
    Vec2 m_ptSelClick{}, m_ptSelMove{};
    std::vector<Vec2> ptPos, listBlockPos;
    int FootCreateNum = 0;
    bool FootGuideView = false;
    bool m_IsEnableSummonAttack = false, m_IsEnableWizardAttack = false;
    int m_nwizardCount = 0;
    void FinishWonStage();
    std::unique_ptr<GAStar> m_aStar;
    SpringPosition* m_springPosition = nullptr;
    // The in-stage HUD's navigator and score bar; the stage writes to them
    // through their hooks ("Moves", "Foot", "Pos"; "Score", "SetPos").
    WeakRef<GameObject> m_goNavi, m_goScore;
    void CreateHud(int mapCount);
    void SendHud(GameObject* go, const char* hook, int integer, float number = 0);
    WeakRef<GameObject> m_disappear;
    std::vector<LumoBlock*> m_listOverMatch;
    bool TouchLightOn = false;
    bool MovePopupCheck = false;
    bool m_IsFinished = false;
    int nStarCount = 0;
};

}  // namespace lumo
