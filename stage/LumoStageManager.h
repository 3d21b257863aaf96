#pragma once
// The stage on the screen: runs one stage from load to won or lost. The
// rules live in a `LumoStageModel`; this controller feeds it the player's
// taps at the points of the turn where they count, runs its states one
// routine each, and presents what every step did: the boards, the pieces'
// animations, notifications, the HUD, sounds and the systems around it
// (through `links`). It decides nothing the rules decide, so a stage plays
// the same in the window, headless and in the rules alone.
#include <array>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GSingletonMono.h"
#include "platform/Routine.h"
#include "platform/Screen.h"
#include "stage/EndOfEffect.h"
#include "stage/LumoBlock.h"
#include "stage/LumoBlockManager.h"
#include "stage/LumoGuideBar.h"
#include "stage/LumoStageLinks.h"
#include "stage/LumoStageModel.h"
#include "stage/LumoStagePlay.h"

namespace lumo {

class SpringPosition;

// Where the stage puts its first board: as large as the room between the
// HUD's top rows (navigator, score bar, guide icons) and its bottom rows (the
// goal line and the item bar) allows, up to a most comfortable size, centred
// in that room; what is left over draws the HUD rows in towards the board.
struct LumoStageLayout {
    static constexpr float kTopHud = 322;     // from the safe top edge to below the guide icons
    static constexpr float kBottomHud = 266;  // from the safe bottom edge to above the goal line
    static constexpr float kGap = 8;
    static constexpr float kSide = 15;
    static constexpr float kMostScale = 1.4f;
    float scale = 1;
    Vec2 centre{};
    float hudShift = 0;
    float boardBottom = 0;
    static LumoStageLayout For(Vec2 visible, ScreenInsets safe, int width, int height);
    // Scales and places the boards' parent ("UI Root/Blocks") so that a
    // board of width x height cells at `boardLocal` inside it is centred.
    void Place(GameObject* blocks, Vec3 boardLocal, int width, int height) const;
};

class LumoStageManager : public GSingletonMono<LumoStageManager> {
public:
    using E_NOTIFY = LumoStageNotify;
    using E_STATE = LumoStageState;

    // What a load may fix instead of the game: the rules' seed (else one is
    // drawn from the engine's source) and the footstep count (else the profile's).
    struct LoadOptions {
        std::optional<std::uint64_t> seed;
        std::optional<int> footCount;
    };

    // Builds the boards and starts the turn cycle.
    void Load(int nStageID, bool IsReward, std::vector<LumoMapData> listMapData, const LoadOptions& options = {});
    // Tears the stage down: boards, HUD (when IsDestroy), routines; the next
    // stage is a new one.
    void Reset(bool IsDestroy);
    // Plays the same stage again: the stage scene is loaded afresh on it.
    void Retry();
    // The level-fail screen's continue: health for the escorted princess
    // (when nHP), more moves, and the player's turn again.
    void ContinueGame(int HP, int nMove, bool nHP);
    // A developer's skip: the stage is won from where it stands.
    void SkipToSuccess();

    // Shows the guide icons the board now played needs (the key or the torch,
    // the summon gauge, logs, the wizard's gauge, coins). The stage calls it
    // when a map begins.
    void SetUpGuideBar();
    // The guide-icon bar, when the HUD has one.
    LumoGuideBar* guideBar() const;

    ~LumoStageManager() override;

    // The handlers of the guides, quests, result screens, sound and analytics.
    static LumoStageLinks links;

    // The rules of the stage being played.
    const LumoStageModel& model() const { return m_model; }

    // The state whose routine runs (the rules may be a step ahead while it plays).
    E_STATE state() const { return m_scene.running; }
    // "Idle", "DeleteBlock", ...
    static const char* StateName(E_STATE s) { return LumoStageModel::StateName(s); }
    // The text key of the current map's goal: "Goal.Princess", "Goal.CheckPoint",
    // ... and with a partner who must reach it too ".Wizard" or ".Escort",
    // then ".NoKey" on a map without a key; a boss map's is "Goal.Boss" or
    // "Goal.MBoss".
    static std::string GoalKey(const LumoStageModel& model);
    LumoBlockManager* blockManager() const { return m_scene.currentBlock; }
    int stageID() const { return m_model.stageID(); }
    bool isReward() const { return m_model.isReward(); }
    int mapID() const { return m_model.mapID(); }
    int currentBoard() const { return m_model.currentBoard(); }
    const std::vector<LumoBlockManager*>& boards() const { return m_scene.listBlock; }

    // The moves and the score as shown so far (the rules may be a step ahead).
    int moves() const { return m_scene.moves; }
    int score() const { return m_scene.score; }
    int GetItemCount(LumoBlock::E_ITEM item) const { return m_model.GetItemCount(item); }
    bool isHaveKey() const { return m_model.isHaveKey(); }
    bool isHaveTorchLight() const { return m_model.isHaveTorchLight(); }
    bool isSuccess() const { return m_model.isSuccess(); }
    // The level-clear effect is still playing (its end hook clears it).
    bool isWait() const { return m_scene.IsWait; }
    void isWait(bool v) { m_scene.IsWait = v; }
    float scoreRate() const { return m_model.scoreRate(); }
    float summonScore() const { return m_model.summonScore(); }
    int summonCount() const { return m_model.summonCount(); }
    float wizardScore() const { return m_model.wizardScore(); }
    int wizardCount() const { return m_model.wizardCount(); }
    float PrincessHp() const { return m_model.PrincessHp(); }
    bool BossClear() const { return m_model.BossClear(); }
    bool MBossClear() const { return m_model.MBossClear(); }
    int playerFootCount() const { return m_model.playerFootCount(); }
    // When the stage was loaded.
    std::chrono::steady_clock::time_point InGameStarTime() const { return m_scene.inGameStartTime; }

    // ---- taps: each is queued and taken where the turn accepts it
    void OnClickBlock(GameObject* go);
    void OnClickMove(GameObject* go);
    // The choice buttons: the knight walks, or the partner.
    void OnChooseWalker(bool knight);
    // A combat piece's animation reached one of its hooks ("ChangeAttack",
    // "ChangeBlock", "SwapAttack", "AttackEnd", "normalMobDie", "Defeated",
    // "DestroyObstacle", "AttackPoint", "GetDamage", "PrincessDie", ...).
    // The animation components forward their hooks here; the stage plays
    // what the rules decided for that moment. Hooks of pieces the stage is
    // not waiting on are ignored.
    void OnPieceHook(LumoBlock* piece, const std::string& hook);
    // An effect's animation reached one of its hooks ("DestroyViaHammer",
    // "DestroyViaSword", "HelperEffectBrake", "ReachStop", ...); `from` is the
    // object that called it (the effect or one of its children).
    void OnEffectHook(GameObject* from, const std::string& hook);

    // ---- boosters (the item bar)
    // The player chooses a booster: true when the stage waits for a tap and
    // enters the booster's state (the caller then takes it from the profile).
    bool ChooseBooster(LumoCSVItem::E_ITEM item);
    // The pause menu may open: the stage is neither won nor over, and no
    // guide is open.
    bool MayPause() const;
    // The chosen booster before it is aimed goes back (the back key, the
    // guide's cancel); false when there is none to cancel.
    bool ItemUseCancel();
    // Moves bought during play (the knight's bubble).
    void BuyMoves(int n);
    // A boss stage's status is shown (its music waits for the level guide).
    bool hasBossHud() const { return static_cast<bool>(m_goBossStatus); }
    // The booster the stage is in the state of (None outside them), as the rules say.
    LumoCSVItem::E_ITEM chosenBooster() const { return LumoStageModel::BoosterOf(m_model.state()); }
    // The pathfinder's test: the cell's footstep is shown.
    bool IsMoving(int nX, int nY) const;

    // Starts the routine of the current state; `from` names the caller.
    void _NextState(const char* from);
    // The state routine that dispatched last.
    const char* lastFrom() const { return m_scene.from; }

    void notify(E_NOTIFY n);
    // A goal piece stands beside the partner (the wizard, else the escorted princess).
    bool CheckPartner() const { return m_model.CheckPartner(); }
    // The last notification is still showing.
    bool notificationShowing() const { return static_cast<bool>(m_scene.disappear); }
    // The stage is over: won (after its bonus clearing) or lost.
    bool isFinished() const { return m_scene.IsFinished; }
    int stars() const { return m_model.stars(); }
    static int Stars(int score, int maxScore, const std::array<int, 3>& thresholds) {
        return LumoStageModel::Stars(score, maxScore, thresholds);
    }
    // A piece of a template put on a cell of the current board, in the rules
    // and on the screen (the level editor's test play and tests paint boards).
    void Place(int x, int y, LumoPieceRes res);
    // Every event the rules returned so far in this stage, in order.
    const std::vector<LumoStageEvent>& playedEvents() const { return m_scene.played; }
    // The stage waits for a tap (or the choice of who walks), or is over,
    // and nothing is left to show.
    bool WaitsForPlayer() const;

    // What `lumo-tool play` prints of the stage as shown: the routine's
    // state and the knight's piece on the screen.
    LumoPlaySummary Summary(int turns) const;

    // The shown footsteps of the current board (cells).
    std::vector<Vec2> ShownFootsteps() const;

    // Process-wide: the chosen stage (the world map hands it over).
    static int g_nStageID;
    static bool g_IsRewardMap;
    static bool g_IsWorldMap;

    void Update() override;

private:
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
    // A booster's state: the board dims what it cannot target; taps aim it
    // or give it back.
    Routine OnBoosterState();
    // One step of the rules, then its events played.
    Routine RunStep();
    // Plays events in order, waiting where each one asks.
    Routine Present(std::vector<LumoStageEvent> events);
    // Taps the player made since the last frame, taken by the waiting state.
    Routine TakeTaps();
    void PresentNow(std::vector<LumoStageEvent> events);
    // Waits frame by frame while `showing` holds, but never longer than
    // kLongestWait: an effect whose end hook never comes (a broken template)
    // must not hold the turn for ever. Says so in the log when it gives up.
    // Callers pass a named function: a temporary one inside the co_await
    // expression is destroyed twice by the compiler we build with.
    Routine WaitWhile(const std::function<bool()>& showing, const char* what);
    static constexpr double kLongestWait = 10.0;
    void FinishWonStage();
    void ShowLevelClear();
    GameObject* goRoot();
    GameObject* blurRoot();
    void CreateHud(int mapCount);
    void SendHud(GameObject* go, const char* hook, int integer, float number = 0);
    // Getters of the rules for the guide icons; they read nothing once the
    // stage is gone.
    LumoGuideValues GuideValues();
    // The goal line under the board says what the current map asks for.
    void ShowGoal();
    // Sizes and places the first board between the HUD's rows for the
    // screen's shape and safe area, and draws the HUD in to frame it.
    void LayOut();
    std::pair<Vec2, ScreenInsets> m_layoutScreen{};
    void ShowGaugeGrew(const LumoStageEvent& e);
    // ---- combat on the screen
    // Waits until the piece's animation called the hook, the piece has gone,
    // or kLongestWait has passed (a piece that is gone never calls it).
    Routine WaitForHook(int uid, std::string hook, const char* what);
    bool TakeHook(int uid, const std::string& hook);
    // Forgets hooks a piece called before its next animation starts.
    void Forget(int uid);
    // An effect made at a piece's cell (same parent, position and scale).
    GameObject* EffectOn(const std::string& path, LumoBlock* on);
    // A struck target shows its hit, and the wait lasts until its end hook.
    Routine Strike(int target, int attackerColumn, LumoPoint cell);
    // A shot from a fellow or the wizard flies to its target.
    Routine Shoot(int shooter, int target, const char* projectile);
    // The monster attacks whose end the turn still waits for.
    Routine EndMonsterAttacks();
    // Waits until the effect (or one of its children) called the hook, the
    // effect has gone, or kLongestWait has passed.
    Routine WaitForEffectHook(WeakRef<GameObject> effect, std::string hook, const char* what);
    bool TakeEffectHook(GameObject* effect, const std::string& hook);
    // ---- boosters on the screen
    Routine PresentBooster(const std::vector<LumoStageEvent>* events, size_t* index);
    // Dims every piece the chosen booster cannot target, and the tiles; or
    // gives them their colours back.
    void TintForBooster(bool dim);
    // The pill flies from the knight to the monster; the turn waits for its
    // arrival's end ("ReachStop").
    Routine ThrowPill(LumoStageEvent aimed);
    // Sets the pill effect's bullet at the knight and its flight to the monster.
    void StartPillFlight(GameObject* fx, LumoBlock* monster, LumoBlock* knight);
    // ---- the boss on the screen
    // Plays the boss event at `*index`, taking the events that belong to it
    // (a move's slides, a spell's recolourings, a hit's landing).
    Routine PresentBoss(const std::vector<LumoStageEvent>* events, size_t* index);
    void CreateBossStatus(const LumoStageEvent& e);
    // The stress points from `before` to `stress`; the first makes a new bar.
    void ShowStress(int stress, int before);
    void DestroyStress();
    Routine BossAttackKnight(LumoStageEvent e);

    LumoStageModel m_model;
    SpringPosition* m_springPosition = nullptr;
    struct Tap {
        LumoPoint cell{-1, -1};
        int choice = -1;  // 1 the knight, 0 the partner, -1 a tap on a cell
    };
    // The stage last loaded: Retry, which follows Reset, plays it again.
    int m_nLastStageID = 0;
    bool m_IsLastReward = false;
    // The wizard's gauge and charges carry over to the next stage.
    float m_fwizardScore = 0;
    int m_nwizardCount = 0;
    // The in-stage HUD's navigator and score bar; the stage writes to them
    // through their hooks ("Moves", "Foot", "Pos"; "Score", "SetPos").
    WeakRef<GameObject> m_goNavi, m_goScore, m_goGoal;
    // The guide-icon bar (the scene's, or made here) and, on a stage with
    // the escorted princess, her health and mission mark.
    WeakRef<GameObject> m_goGuide, m_goPrincessStatus, m_goPrincessMission;
    // The boss's status display (health, mark) and its stress bar.
    WeakRef<GameObject> m_goBossStatus, m_goBossStress;
    // The item bar (the stage's two boosters).
    WeakRef<GameObject> m_goItemSlot;
    WeakRef<GameObject> m_goMission;
    bool m_IsGuideMade = false;
    std::shared_ptr<const LumoStageModel*> m_guideModel;
    // What the screen holds of the stage being played; a new stage starts
    // with a new one.
    struct StageScene {
        std::vector<LumoStageEvent> played;
        std::vector<LumoBlockManager*> listBlock;
        LumoBlockManager* currentBlock = nullptr;
        std::deque<Tap> taps;
        // Hooks the combat pieces' animations reached, by piece number.
        std::vector<std::pair<int, std::string>> hooks;
        // Hooks the effects' animations reached, with the object that called them.
        std::vector<std::pair<WeakRef<GameObject>, std::string>> effectHooks;
        std::vector<int> attacking;  // monsters whose AttackEnd has not come yet
        E_STATE running = E_STATE::Idle;  // the state whose routine runs
        int moves = 0, score = 0;         // as the HUD shows them
        float escortHp = 0;               // the escorted princess's health, as shown
        float bossHp = 0;                 // the boss's health, as shown
        bool bossFlying = false;          // the boss is in the air, as shown
        LumoBossKind bossKind = LumoBossKind::Total;
        std::vector<LumoPieceType> boosterTargets;  // what the chosen booster may target (the rest is dimmed)
        int boostersForgotten = 0;                  // boosters aimed before the stage was last lost
        const char* from = "";
        bool IsWait = false;
        bool IsFinished = false;
        bool IsTakingTaps = false;
        // The heart taken at the start (a won stage gives it back), the
        // last princess and a new best score.
        LumoProgressKeeper progress;
        std::chrono::steady_clock::time_point inGameStartTime{};
        WeakRef<GameObject> disappear;
        WeakRef<GameObject> levelClearEffect;
        std::vector<LumoBlock*> listOverMatch;
    } m_scene;
};

}  // namespace lumo
