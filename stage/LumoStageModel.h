#pragma once
// The rules of one stage as plain data: its boards, the moves, the score,
// the items, gauges and charges, the partner and move flags, the turn state
// and its own seeded random source. Copying it copies the whole game; a copy
// plays on exactly as the original would. No scene object and no engine:
// the level validator, the hint, replays and `lumo-tool play` run it alone,
// and the stage scene (`LumoStageManager`) presents the events it returns.
//
// A turn is a tap (`Tap`) followed by steps (`Step`), each of which runs one
// state of the turn cycle to its end and sets the next. Every operation
// appends what happened, in order, to `events()`.
#include <array>
#include <cstdint>
#include <vector>

#include "data/LumoCSVItem.h"
#include "stage/LumoBoardModel.h"
#include "stage/LumoModelRandom.h"
#include "stage/LumoStageEvent.h"

namespace lumo {

enum class LumoStageState : int {
    Idle = 0, DeleteBlock, WaitSelectMove, CheckBlock, DropBlock, Arrive, Success, Failure, NextBlock, OverMatch,
    UseItemHammer, UseItemSummon, UseItemSleep, UseItemSword, MovePlayer, Total
};

class LumoStageModel {
public:
    using E_STATE = LumoStageState;
    using T = LumoPieceType;

    struct Setup {
        int stageID = 0;
        bool reward = false;
        std::uint64_t seed = 1;
        int footCount = 3;  // the player's footstep count
        // The wizard's gauge and charges, carried over from the last stage.
        float wizardScore = 0;
        int wizardCount = 0;
    };

    // Builds the boards (their random pieces, in map order) and sets the
    // first check step going. False when there is no board to play.
    bool Load(const Setup& setup, std::vector<LumoMapData>& maps);

    // ---- the player
    // A tap on a cell: a shown footstep while the stage waits for one, the
    // knight or the partner while the player chooses who walks, else the
    // piece there. True when the tap changed the turn.
    bool Tap(int x, int y);
    // The choice of who walks: the knight, or the partner.
    bool Choose(bool knight);
    // The level-fail screen's continue (only on a lost stage).
    bool ContinueGame(int HP, int nMove, bool nHP);
    // The player chooses a booster (the item bar) while the stage waits for
    // a tap: the stage enters its state and the next tap aims it. False, and
    // nothing changes, at any other moment. The caller takes the booster
    // from the player; a cancel (`BoosterCancelled`) gives it back.
    bool ChooseBooster(LumoCSVItem::E_ITEM item);
    // Cancels the chosen booster before it is aimed (the back key, the
    // guide's cancel): it is given back and the stage waits for a tap again.
    bool ItemUseCancel();
    // The booster of a booster state (None in any other state).
    static LumoCSVItem::E_ITEM BoosterOf(E_STATE s);
    // What the chosen booster may target: the kinds of m_listItemSelect.
    const std::vector<LumoPieceType>& itemTargets() const { return m_listItemSelect; }
    // Boosters aimed so far in this stage (the analytics' count).
    int boostersUsed() const { return m_nBoostersUsed; }

    // ---- the turn
    // Runs the current state to its end; nothing while the stage waits for
    // the player or is over.
    void Step();
    // The stage waits for a tap (or a choice), or is over.
    bool WaitsForPlayer() const;
    // Steps until the stage waits for the player (at most maxSteps).
    void RunToWait(int maxSteps = 100000);
    static const char* StateName(E_STATE s);

    std::vector<LumoStageEvent>& events() { return m_events; }
    std::vector<LumoStageEvent> TakeEvents();

    // ---- what the stage holds
    E_STATE state() const { return m_eState; }
    bool choosing() const { return m_IsChoosing; }
    bool isFinished() const { return m_IsFinished; }
    bool isSuccess() const { return m_IsSuccess; }
    int stageID() const { return m_nStageID; }
    bool isReward() const { return m_IsReward; }
    int mapID() const { return m_nMapID; }
    std::uint64_t seed() const { return m_nSeed; }
    int currentBoard() const { return m_nCurrentBlock; }
    // The board shown: a won stage's goal test counts past its last board.
    int shownBoard() const { return m_nShownBlock; }
    const std::vector<LumoBoardModel>& boards() const { return m_listBlock; }
    const LumoBoardModel& board() const { return m_listBlock[static_cast<size_t>(m_nShownBlock)]; }
    LumoBoardModel& board() { return m_listBlock[static_cast<size_t>(m_nShownBlock)]; }
    int moves() const { return m_cvMoves.get(); }
    int score() const { return m_cvScore.get(); }
    float scoreRate() const { return m_fScoreRate; }
    int GetItemCount(LumoPieceItem item) const;
    bool isHaveKey() const { return m_IsHaveKey; }
    bool isHaveTorchLight() const { return m_IsHaveTouchLight; }
    bool TouchLightOn() const { return m_IsTouchLightOn; }
    float summonScore() const { return m_fSummonScore; }
    int summonCount() const { return m_nSummonCount; }
    float wizardScore() const { return m_fwizardScore; }
    int wizardCount() const { return m_nwizardCount; }
    float PrincessHp() const { return m_PrincessHp; }
    // For tests: gauges and charges as a stage might have gathered them.
    void SetCharges(int summons, int wizard) {
        m_nSummonCount = summons;
        m_nwizardCount = wizard;
    }
    bool BossClear() const { return m_BossClear; }
    bool MBossClear() const { return m_MBossClear; }
    // The boss of the board played: what its turns remember.
    struct BossRules {
        LumoBossKind m_BossType = LumoBossKind::Total;
        int StressCount = 0;          // 0 .. 3: turns in a row it found the knight
        int FlyingCount = 0;          // the boss's turns on the ground before it takes off
        bool m_isFlying = false;      // the boss is in the air: the knight reaches nothing
        bool BossTurnDelay = false;   // the next check step starts no boss turn
        bool m_LostStage = false;     // an attack was skipped: no moves were left
        bool operator==(const BossRules&) const = default;
    };
    // The board played has a boss (set when its fight begins).
    bool BossStage() const { return m_BossStage; }
    // The boss has had its turn in this player turn.
    bool BossAttack() const { return m_BossAttack; }
    const BossRules& boss() const { return m_boss; }
    float BossHp() const { return m_BossHp; }
    // For tests: a boss's counters and health as a fight might have left them.
    BossRules& EditBoss() { return m_boss; }
    void SetBossHp(float hp) { m_BossHp = hp; }
    int stars() const { return nStarCount; }
    int playerFootCount() const { return m_nFootCount; }
    bool MovePopupCheck() const { return m_IsMovePopupCheck; }
    // Moves bought from the knight's bubble: added, and the bubble may come
    // again when they run low.
    void BuyMoves(int n);
    LumoPoint selClick() const { return m_ptSelClick; }
    // Frames of play the steps so far would take at least (the drops and the
    // waits the rules name), for the tools' figures.
    long long frames() const { return m_nFrames; }

    // The board flags of the stage (who may walk, the partner, the escort).
    bool WizardMap() const { return m_WizardMap; }
    bool PrincessMap() const { return m_PrincessMap; }
    bool RescuerWizardMap() const { return m_RescuerWizardMap; }
    // What the current map asks for: the quest kind its goal reports
    // (Princess, King, Rescuer, CampFire, Merchant, MBoss, Boss or CheckPoint).
    LumoCSVQuest::E_TYPE GoalKind() const;
    bool KnightMove() const { return m_move.KnightMove; }
    bool WizardMove() const { return m_move.WizardMove; }
    bool PrincessMove() const { return m_move.PrincessMove; }
    bool SecletMove() const { return m_move.SecletMove; }
    bool PrincessDamage() const { return m_PrincessDamage; }
    bool IsEnableSummonAttack() const { return m_IsEnableSummonAttack; }
    bool IsEnableWizardAttack() const { return m_IsEnableWizardAttack; }
    bool BossFlying() const { return m_boss.m_isFlying; }
    LumoPoint ArrivePoint() const { return m_ArrivePoint; }
    LumoPoint KeyPoint() const { return m_KeyPoint; }
    // The cell of whoever walks next: the wizard or the escorted princess
    // when their flag is set, else the knight.
    LumoPoint WalkerCell() const;
    // A goal piece stands beside the partner.
    bool CheckPartner() const;

    // Stars of a score against a map's thresholds (in percent of its maximum
    // score): one for each threshold the percentage exceeds.
    static int Stars(int score, int maxScore, const std::array<int, 3>& thresholds);

    // For tests and the editor: a piece of a template put on a cell of the
    // current board (uid from the stage).
    void Place(int x, int y, LumoPieceRes res);
    // For tests and the editor: the piece on a cell of the current board,
    // to set its counters (nullptr for none).
    LumoPiece* EditPiece(int x, int y);

    // A developer's skip: a stage under way is won at once (its Success
    // state); false when none is under way.
    bool Skip();

private:
    void SetState(E_STATE s);
    LumoBoardEnv Env();
    void Emit(LumoStageEventKind kind, int value = 0);
    void Pause(float seconds);
    void Sound(LumoSoundKind kind, const char* cue, float volume = 0);
    void Guide(LumoGuide guide);
    void Notify(LumoStageNotify n);
    void Report(LumoCSVQuest::E_TYPE kind, int questTarget, int missionTarget = 0);
    void moves(int v);
    void score(int v);
    void AddScore(int v) { score(score() + static_cast<int>(m_fScoreRate * static_cast<float>(v))); }
    void MapSetup();
    void RecountLogCoin();
    void OnClickBlock(int x, int y);
    void OnClickMove(int x, int y);
    void UpdateMissionQuest();
    void PickUp(int x, int y);
    bool RecolourCanHelp(const std::vector<LumoPoint>& region) const;

    void OnDeleteBlockState();
    void FinishDeleteBlock();
    void OnMovePlayerState();
    void OnDropBlockState();
    void OnCheckBlockState();
    void OnOverMatchState();
    void OnArriveState();
    void OnSuccessState();
    void OnNextBlockState();
    void OnFailureState();
    // A tap in a booster state.
    void OnBoosterTap(int x, int y);
    bool FindItemSelect(int x, int y) const;
    void GoDestroyBlock(E_STATE itemType);
    // The check step's combat, in its order; each returns whether it acted.
    bool KnightAttackStep();
    bool FellowEndStep();
    bool FellowAttackStep();
    bool WizardAttackStep();
    // The escorted princess's strike and the monsters' attacks; sets the
    // stage lost when she falls.
    bool MonsterStep();
    // A monster or breakable obstacle struck down by an attacker of that kind.
    void Defeat(LumoPoint target, LumoPieceType attacker);
    void StrikePrincess(LumoPoint monster, LumoPoint princess);
    // A fellow's or the wizard's shot from one cell at a target.
    void Shoot(LumoStageEventKind kind, LumoPoint from, LumoPoint target, const char* cue, LumoPieceType shooter);
    // ---- the boss (its turn in the check step, its hits and its fall)
    void BossStart();
    bool BossStep();
    void BehaviorPattern();
    // Looks for the knight around the boss and updates the stress; true
    // when the boss attacked him.
    bool KightFind();
    void BossPatternStay();
    void BossMove();
    void BossBlockChange();
    void BossAttackKnight(LumoPoint knight);
    // A blow on any piece of the boss: its damage, and its landing or fall.
    void BossAttacked();
    void BossDie();
    // Turns full gauges into charges (the HUD shows the roll-over).
    void RollOverGauges();
    void FinishWonStage();

    std::vector<LumoBoardModel> m_listBlock;
    int m_nCurrentBlock = 0, m_nShownBlock = 0;
    int m_nStageID = 0;
    bool m_IsReward = false;
    int m_nMapID = 0;
    std::uint64_t m_nSeed = 1;
    LumoModelRandom m_random;
    std::int32_t m_nNextUid = 0;
    E_STATE m_eState = E_STATE::Idle;
    LumoProtected<int> m_cvMoves{0};
    LumoProtected<int> m_cvScore{0};
    float m_fScoreRate = 1;
    std::array<int, 3> m_hashItem{};  // by LumoPieceItem
    bool m_IsHaveKey = false, m_IsHaveTouchLight = false, m_IsTouchLightOn = false;
    bool m_IsDecMove = false, m_IsSuccess = false, m_IsFinished = false;
    float m_fSummonScore = 0, m_fwizardScore = 0;
    int m_nSummonCount = 0, m_nwizardCount = 0;
    float m_PrincessHp = 0;
    bool m_BossClear = false, m_MBossClear = false;
    bool m_BossStage = false, m_BossAttack = false;
    bool m_KnightHitBoss = false;  // the knight struck the boss in this player turn
    float m_BossHp = 0;
    BossRules m_boss;
    bool m_WizardMap = false, m_PrincessMap = false, m_RescuerWizardMap = false;
    bool m_PrincessDamage = false;
    // The escorted princess fell to a strike (only a strike fells her).
    bool m_PrincessFell = false;
    bool m_IsEnableSummonAttack = false, m_IsEnableWizardAttack = false;
    // The current map shows the summon or wizard gauge (set at map setup).
    bool m_HasSummonGauge = false, m_HasWizardGauge = false;
    LumoBoardModel::MoveFlags m_move;
    LumoPoint m_ArrivePoint{0, 0}, m_KeyPoint{0, 0};
    int m_nFootCount = 3;
    int FootCreateNum = 0;
    bool FootGuideView = false;
    bool m_IsMovePopupCheck = false;
    int nStarCount = 0;
    LumoPoint m_ptSelClick{0, 0}, m_ptSelMove{0, 0};
    std::vector<LumoPoint> m_listSelBlock, m_listOverMatch;
    std::vector<LumoPoint> m_path;  // the walk found by the footstep tap
    // The clear step waits for the player's choice of who walks.
    bool m_IsChoosing = false;
    struct DeleteMarks {
        bool enabled = false, book = false;
        int selected = 0, scoreBefore = 0, logsBefore = 0, coinsBefore = 0;
        std::vector<LumoPoint> cleared, roadCells;
    } m_delete;
    std::vector<LumoPieceType> m_listItemSelect;
    int m_nBoostersUsed = 0;
    long long m_nFrames = 0;
    std::vector<LumoStageEvent> m_events;
};

}  // namespace lumo
