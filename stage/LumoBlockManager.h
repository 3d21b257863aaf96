#pragma once
// A board: the play field of one map. Cells are (x, y), x the column from 0
// at the left, y the row from 0 at the top; positions are local to the board
// object, the centre of cell (x, y) at ((x + 0.5) S, -(y + 0.5) S) with the
// cell size S = 74, so y grows downwards. The board builds its pieces from
// the map (through the object pool), draws its field with corner tiles and
// a checkerboard, keeps a footstep on every field cell, refills by the map's
// colours (plus log and coin slots), drops pieces into holes with one slot
// per cell, and answers the turn cycle's queries.
#include <functional>
#include <string>
#include <vector>

#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "stage/LumoBlock.h"
#include "stage/LumoMapData.h"
#include "stage/LumoSlot.h"

namespace lumo {

class Sprite;

// What the board asks of the stage around it. Every member may be left
// empty (tests, tools); the stage controller fills them.
struct LumoBoardHost {
    std::function<void(GameObject*)> onClickBlock;  // a tap on a block or monster
    std::function<void(GameObject*)> onDragBlock;   // a drag instead of a tap (the guide asks for taps)
    std::function<void(GameObject*)> onClickMove;   // a tap on a footstep
    std::function<void()> onRescuerMap;              // the map holds the rescuer
    std::function<void(int maxHp)> onPrincessMap;    // the map holds the escorted princess
    std::function<int()> logsCollected;              // on this map so far
    std::function<int()> coinsCollected;
    // A cleared block's gain: its score (already scaled) and the item it carried.
    std::function<void(int score, LumoBlock::E_ITEM item)> onBlockCleared;
    // Every third cleared block of a colour says its colour's voice (the sound catalogue plays it).
    std::function<void(int colourId)> onBlockVoice;
    float scoreRate = 1;
};

class LumoBlockManager : public Component {
public:
    // ---- process-wide flags of all boards (the stage controller resets them)
    static bool WizardMap, PrincessMap, RescuerWizardMap;
    static bool KnightMove, WizardMove, PrincessMove, SecletMove;
    static bool PrincessDamage, ShakeCheck;
    static Vec2 ArrivePoint, KeyPoint;
    // The boss is in the air: nothing on the board can be struck (set by the boss's turn).
    static bool BossFlying;
    static void ResetFlags();

    // ---- building
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    // Builds the board from its map. Returns true.
    bool Load(LumoMapData mapData);
    LumoBoardHost host;

    int width() const { return m_nWidth; }
    int height() const { return m_nHeight; }
    // Only the size (for pieces tested without a map).
    void SetSize(int width, int height);
    Vec3 blockSize() const { return Vec3{m_fBlockSize, m_fBlockSize, 0}; }
    float scaleRate() const { return m_fScale; }
    Vec3 blockCount() const { return Vec3{static_cast<float>(m_nWidth), static_cast<float>(m_nHeight), 0}; }
    LumoMapData& mapData() { return m_mapData; }

    // The centre of a cell as a local position (z 0).
    Vec3 GetSel2Pos(int nX, int nY) const;
    // The cell of a local position, each part truncated toward zero.
    Vec2 GetPos2Sel(Vec3 local) const;
    // The visible fraction of a piece entering its column from above: 0 off
    // the board, else 1 - (py - (-S/2 - S * entryRow)) / S.
    float GetBlockFillAmount(Vec3 local) const;

    // ---- pieces
    LumoBlock* CreateBlock(const std::string& strResID, int x, int y);
    LumoBlock* CreateBlock(int nType, int x, int y);
    // A random piece by the refill rule; not put into the grid.
    LumoBlock* AddBlock(int nX, int nY, bool IsCreate);
    void CheckLogCoin();
    bool IsOnBoard(int x, int y) const { return x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight; }
    LumoBlock* block(int x, int y) const { return IsOnBoard(x, y) ? m_blocks[Index(x, y)] : nullptr; }
    void block(int x, int y, LumoBlock* b) {
        if (IsOnBoard(x, y)) m_blocks[Index(x, y)] = b;
    }
    bool IsEqualType(int x, int y, LumoBlock::E_TYPE type) const;
    GameObject* goFootStep(int x, int y) const { return IsOnBoard(x, y) ? m_goFootStep[Index(x, y)] : nullptr; }
    // The cell of a piece, from its position.
    Vec2 CellOf(const LumoBlock* b) const;

    // ---- queries of the turn cycle (rows from the top, cells from the left)
    bool isMoving() const;
    bool isSummon() const;
    bool isWizard() const;
    bool IsSearch() const;
    bool IsHaveKey() const;
    bool CheckKeyBlock(int x, int y) const;
    bool CheckPrincess(int x, int y) const;
    int CheckDestroyBlock(int x, int y) const;
    LumoBlock* FindMonster() const;
    LumoBlock* FindSummon() const;
    LumoBlock* WizardAttack() const;
    int GetNormalBlockCount() const;
    std::vector<LumoBlock*>& SearchNormalBlock();

    // ---- searches, drop and recolouring
    void SearchSameBlock(int nX, int nY, int nID, std::vector<LumoBlock*>& listSelBlock);
    void SearchOverMatch(std::vector<LumoBlock*>& listOverMatch);
    std::vector<LumoBlock*>& SearchReSort(int nX, int nY);
    void ChangeBlock(int nX, int nY);
    // Clears the i-th block (from 0) of a selected group: its effects, its
    // score and item, its cell, back to the pool.
    void ClearBlock(LumoBlock* block, int i);
    // Shows the chosen footsteps one after another (the others of the
    // cleared cells are hidden); `cleared` in clearing order.
    Routine RevealFootsteps(std::vector<Vec2> cleared, std::vector<Vec2> chosen);
    void SlotInit();
    void SlotCheck();
    bool SlotIsEndMoveing() const;
    void SlotEndMoveing(int nX, int nY);
    LumoSlot* FindSlotParent(int nX, int nY);
    bool FindSlotNormalBlock(int nX, int nY) const;
    LumoSlot* slot(int x, int y) { return IsOnBoard(x, y) ? &m_slots[Index(x, y)] : nullptr; }

    // ---- moves and pick-ups
    bool IsEnableMove(const std::vector<LumoBlock*>& listSelBlock);
    // The river cell beside the knight a bridge may cover; (-1, -1) for none.
    Vec2 IsMakeBridge();
    void MakeBridge();
    void AddBridge(int x, int y);
    void MoveBlock(int x, int y, int nx, int ny);
    bool IsDoorKeeper() const;
    bool IsDestroyDoorKeeper() const;
    void DestroyDoorKeeper();
    void DestroyDoor();

    // ---- the shake of a booster
    Routine ShakeItemEffect();

    // ---- special pieces and counters
    LumoBlock* blockKnight() const { return m_blockKnight.get(); }
    LumoBlock* blockPrincess() const { return m_blockPrincess.get(); }
    LumoBlock* blockDoor() const { return m_blockDoor.get(); }
    LumoBlock* blockWizard() const { return m_blockWizard.get(); }
    LumoBlock* blockBoss() const { return m_blockBoss.get(); }
    LumoBlock* blockPrincess2() const { return m_blockPrincess2.get(); }
    LumoBlock* blockCamp() const { return m_blockCamp.get(); }
    const std::vector<Sprite*>& listTile() const { return m_listTile; }
    const std::vector<int>& beginY() const { return m_nBeginY; }
    bool isBridge() const { return m_IsBridge; }

    int nLogCount = 0, nCoinCount = 0;
    bool BridgeDir = false;
    bool AttackPrincess = false;
    std::vector<int> m_nBeginY;

    static constexpr float ShakeTime = 0.25f;
    static constexpr float ShakeAmount = 3.5f;

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(x) * static_cast<size_t>(m_nHeight) + static_cast<size_t>(y); }
    void PlaceBoss(int x, int y);
    void BuildTiles(const std::vector<std::vector<int>>& quarters);
    void SetJoinedSprites();
    void ForEachPiece(const std::function<bool(int x, int y, LumoBlock*)>& visit) const;  // false stops
    LumoBlock* FindFirst(const std::function<bool(const LumoBlock*)>& match) const;      // rows from the top
    void RemoveAll(LumoBlock::E_TYPE kind);                                                // back to the pool
    bool ReSortWalk(int x, int y, bool root);
    void ReturnToPool(LumoBlock* b);

    GameObject* m_goBlockP = nullptr;
    GameObject* m_goTileP = nullptr;
    GameObject* m_goRoadP = nullptr;
    LumoMapData m_mapData;
    int m_nWidth = 0, m_nHeight = 0;
    float m_fScale = 1;
    float m_fBlockSize = 74;
    std::vector<LumoBlock*> m_blocks;  // [x * height + y]
    std::vector<LumoSlot> m_slots;
    std::vector<GameObject*> m_goFootStep;
    std::vector<Sprite*> m_listTile;
    std::vector<WeakRef<LumoBlock>> m_listDelete;
    std::vector<LumoBlock*> m_listReSort;
    WeakRef<LumoBlock> m_blockKnight, m_blockPrincess, m_blockDoor, m_blockRescuer, m_blockMerchant, m_blockKing,
        m_blockCamp, m_blockWizard, m_blockBoss, m_blockPrincess2;
    bool m_IsBridge = false;
    bool m_RandCheck = false;
    std::vector<LumoPoint> m_BossPoint;
    std::vector<LumoPoint> m_BossType;
    Vec2 m_ptStartSize{};
    Vec3 SaveVector{};
    float TimeCheck = 0;
};

}  // namespace lumo
