#pragma once
// The rules of one board: the grid of pieces, the footsteps, the refill
// rule, the searches, the drop through one `LumoSlot` per cell, the
// recolouring and the pick-ups. Plain values only: a copy is a whole board.
// Cells are (x, y), x the column from 0 at the left, y the row from 0 at
// the top; scans for "the first" piece go row by row from the top and,
// within a row, from the left.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "stage/LumoModelRandom.h"
#include "stage/LumoPiece.h"
#include "stage/LumoSlot.h"
#include "stage/LumoStageEvent.h"

namespace lumo {

// The values of a map the rules read; limits stay protected.
struct LumoMapRules {
    int width = 0, height = 0;
    std::vector<int> useBlock;       // the map's colours, 0-based
    std::vector<bool> createBlock;   // per column: the entry cell creates pieces
    LumoProtected<int> limitMove, completeLog, completeCoin, maxLimitLog, maxLimitCoin, maxScore;
    LumoProtected<int> maxSummon, maxWizard, maxPrincessHp, maxBossHp;
    std::array<LumoProtected<int>, 3> thresholds;
    bool IsPrincess = false, IsRescuer = false, IsKing = false, IsMerchant = false, IsCampFire = false,
         IsMboss = false, IsBoss = false;
    std::map<std::string, std::vector<LumoPoint>> bossPoints;

    static LumoMapRules From(LumoMapData& map);
};

// What a board operation needs from its stage: the random source, the next
// piece number, the items collected on the map and where events go.
struct LumoBoardEnv {
    LumoModelRandom& random;
    std::int32_t& nextUid;
    int logsCollected = 0;
    int coinsCollected = 0;
    std::vector<LumoStageEvent>* events = nullptr;
    int tick = 0;  // the drop's frame

    void Emit(LumoStageEvent e) {
        if (events) events->push_back(std::move(e));
    }
};

class LumoBoardModel {
public:
    using T = LumoPieceType;
    using Code = LumoMapData::E_BLOCK_TYPE;
    // The drop runs at this many frames a second whatever draws it.
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    // ---- building
    // Builds the board from its map: pieces (the boss on a drawn point set),
    // footsteps, entry rows. Returns true.
    bool Load(LumoMapData& map, LumoBoardEnv& env);
    int width() const { return m_nWidth; }
    int height() const { return m_nHeight; }
    const LumoMapRules& rules() const { return m_rules; }
    LumoMapRules& rules() { return m_rules; }
    // The map codes after the boss placement (the scene's tiles follow them).
    Code code(int x, int y) const { return static_cast<Code>(m_codes[Index(x, y)]); }
    bool IsOnBoard(int x, int y) const { return x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight; }
    const LumoPiece& piece(int x, int y) const { return IsOnBoard(x, y) ? m_blocks[Index(x, y)] : s_none; }
    const LumoPiece& piece(LumoPoint c) const { return piece(c.x, c.y); }
    // Puts a piece (uid 0: none) into a cell; the special-piece slots follow.
    void Set(int x, int y, const LumoPiece& p);
    void Clear(int x, int y) { Set(x, y, LumoPiece{}); }
    LumoPiece& mutablePiece(int x, int y) { return m_blocks[Index(x, y)]; }
    // The cell of a piece, or (-1, -1) when it is not on the grid.
    LumoPoint Find(std::int32_t uid) const;
    const std::vector<int>& beginY() const { return m_nBeginY; }

    // ---- pieces
    // A piece of a template with the next uid (a monster draws its attack count).
    LumoPiece CreateBlock(LumoPieceRes res, LumoBoardEnv& env);
    // A random piece by the refill rule; not put into the grid.
    LumoPiece AddBlock(int nX, int nY, bool IsCreate, LumoBoardEnv& env);
    void CheckLogCoin();
    bool IsEqualType(int x, int y, T type) const;

    // ---- footsteps (none on Empty cells)
    bool HasFootstep(int x, int y) const { return IsOnBoard(x, y) && m_foot[Index(x, y)] != 0; }
    bool IsFootstepShown(int x, int y) const { return IsOnBoard(x, y) && m_foot[Index(x, y)] == 2; }
    void ShowFootstep(int x, int y, bool shown);
    void HideFootsteps();
    std::vector<LumoPoint> ShownFootsteps() const;

    // ---- queries of the turn cycle
    bool isSummon() const;
    bool isWizard(bool wizardMap) const;
    bool IsSearch() const;
    bool IsHaveKey() const;
    bool CheckKeyBlock(int x, int y) const;
    bool CheckPrincess(int x, int y) const;
    int CheckDestroyBlock(int x, int y, bool bossFlying) const;
    LumoPoint FindMonster() const;
    LumoPoint FindSummon() const;
    LumoPoint WizardAttack() const;
    int GetNormalBlockCount() const;
    std::vector<LumoPoint> SearchNormalBlock() const;

    // ---- special pieces (their cells, (-1, -1) when gone)
    LumoPoint blockKnight() const { return Find(m_knight); }
    LumoPoint blockPrincess() const { return Find(m_princess); }
    LumoPoint blockDoor() const { return Find(m_door); }
    LumoPoint blockWizard() const { return Find(m_wizard); }
    LumoPoint blockBoss() const { return Find(m_boss); }
    LumoPoint blockPrincess2() const { return Find(m_princess2); }
    LumoPoint blockCamp() const { return Find(m_camp); }
    std::int32_t knightUid() const { return m_knight; }
    std::int32_t doorUid() const { return m_door; }
    std::int32_t campUid() const { return m_camp; }
    bool hasRescuer() const { return m_rescuer != 0; }
    bool hasWizard() const { return m_wizard != 0; }
    bool hasPrincess2() const { return m_princess2 != 0; }
    // The last goal and the last key or torch cell in reading order, (-1, -1) for none.
    LumoPoint GoalCell() const;
    LumoPoint KeyCell() const;

    // ---- searches and recolouring
    void SearchSameBlock(int nX, int nY, int nID, std::vector<LumoPoint>& list) const;
    void SearchOverMatch(std::vector<LumoPoint>& list) const;
    std::vector<LumoPoint> SearchReSort(int nX, int nY) const;
    // A Normal piece replaced by a fresh one of the refill rule, on its cell.
    void ChangeBlock(int nX, int nY, LumoBoardEnv& env);

    // ---- the drop
    void SlotInit();
    // One frame: every slot's Update, then every slot's UpdateCross.
    void SlotCheck(LumoBoardEnv& env);
    bool SlotIsEndMoveing() const;
    void SlotEndMoveing(int nX, int nY, LumoBoardEnv& env);
    LumoSlot* FindSlotParent(int nX, int nY);
    bool FindSlotNormalBlock(int nX, int nY) const;
    LumoSlot* slot(int x, int y) { return IsOnBoard(x, y) ? &m_slots[Index(x, y)] : nullptr; }
    const LumoSlot* slot(int x, int y) const { return IsOnBoard(x, y) ? &m_slots[Index(x, y)] : nullptr; }
    // The whole drop, frame by frame: returns the frames it took.
    int Drop(LumoBoardEnv& env);
    // The speed of a piece in this board's width (units per second) and its gain.
    float speed() const;
    float accSpeed() const;

    // ---- moves and pick-ups
    // Who may walk after a clear; sets the move flags.
    struct MoveFlags {
        bool KnightMove = false, WizardMove = false, PrincessMove = false, SecletMove = false;
    };
    bool IsEnableMove(const std::vector<LumoPoint>& group, bool wizardMap, bool princessMap, MoveFlags& flags) const;
    // The river cell beside the knight a bridge may cover; (-1, -1) for none.
    LumoPoint IsMakeBridge();
    void MakeBridge(LumoBoardEnv& env);
    bool IsDoorKeeper() const;
    bool IsDestroyDoorKeeper() const;
    void DestroyDoorKeeper(LumoBoardEnv& env);
    void DestroyDoor(LumoBoardEnv& env);

    // ---- monsters, obstacles and allies
    // Every monster counts a settled drop (a sleeping one does not; its
    // marker goes while one sleep turn is left).
    void UpdateMonsterAttackCount(LumoBoardEnv& env);
    // Exchanges two pieces; refuses when the second is a monster.
    bool SwapBlock(int x, int y, int nx, int ny);
    bool PrincessCheck(int x, int y) const { return IsEqualType(x, y, T::Princess2); }
    bool MonsterCheck(int x, int y) const { return IsEqualType(x, y, T::Monster); }
    // The first fellow with no attacks left, or (-1, -1).
    LumoPoint CheckSummonAttackCount() const;
    // A fellow with min(4, n) attacks on a cell, resting.
    LumoPiece AddSummon(int n, int x, int y, LumoBoardEnv& env);
    // A piece struck down: its cell empties.
    LumoPiece Take(LumoPoint c);

    // ---- the boss
    static bool IsBossPiece(T type) {
        return type == T::Boss || type == T::BossField || type == T::MBoss || type == T::MBossField;
    }
    // Every cell holding a piece of the boss, in reading order.
    std::vector<LumoPoint> BossCells() const;
    // The open area around a boss anchored at `anchor` (its top-left cell),
    // in the order the flood finds it: blocks (and the knight when
    // `withKnight`) inside the boss's window, reached from the cells beside
    // the anchor, else from those two cells away.
    std::vector<LumoPoint> SearchBossArea(LumoPoint anchor, bool bigBoss, bool withKnight) const;
    // The number of the map's point sets under "MBossPoint" or "BossPoint"
    // (numbered from 0 without a gap).
    int PointSetCount(const std::string& prefix) const;
    const std::vector<LumoPoint>* PointSet(const std::string& prefix, int n) const;

    bool isBridge() const { return m_IsBridge; }
    int nLogCount = 0, nCoinCount = 0;
    bool BridgeDir = false;
    bool AttackPrincess = false;

    bool operator==(const LumoBoardModel&) const;

private:
    friend class LumoSlot;
    size_t Index(int x, int y) const { return static_cast<size_t>(x) * static_cast<size_t>(m_nHeight) + static_cast<size_t>(y); }
    void PlaceBoss(int x, int y, LumoBoardEnv& env);
    bool SlotMayUpdate(size_t i) const;
    void RemoveAll(T kind, LumoBoardEnv& env);
    bool ReSortWalk(int x, int y, bool root, std::vector<LumoPoint>& list) const;
    bool Contains(const std::vector<LumoPoint>& list, LumoPoint c) const;

    static const LumoPiece s_none;
    LumoMapRules m_rules;
    int m_nWidth = 0, m_nHeight = 0;
    std::vector<LumoPiece> m_blocks;   // [x * height + y]
    std::vector<std::uint8_t> m_codes;  // the map codes, [x * height + y]
    std::vector<std::uint8_t> m_foot;   // 0 no footstep, 1 hidden, 2 shown
    std::vector<int> m_nBeginY;
    std::vector<LumoSlot> m_slots;
    bool m_slotsChanged = false;
    std::vector<int> m_travelling;          // slots whose piece may still travel, by index
    int m_nMovingSlots = 0;                 // slots receiving a piece
    std::vector<std::uint8_t> m_slotActive;  // per slot: its MayUpdate()
    std::int32_t m_knight = 0, m_princess = 0, m_door = 0, m_rescuer = 0, m_merchant = 0, m_king = 0, m_camp = 0,
                 m_wizard = 0, m_boss = 0, m_princess2 = 0;
    bool m_IsBridge = false;
    bool m_RandCheck = false;
    std::vector<LumoPoint> m_BossPoint, m_BossType;
};

}  // namespace lumo
