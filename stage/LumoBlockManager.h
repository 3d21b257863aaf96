#pragma once
// A board on the screen: the play field of one map. Cells are (x, y), x the
// column from 0 at the left, y the row from 0 at the top; positions are
// local to the board object, the centre of cell (x, y) at
// ((x + 0.5) S, -(y + 0.5) S) with the cell size S (`LumoConfig::BLOCK_WIDTH`),
// so y grows downwards. The board draws what its rules (`LumoBoardModel`)
// hold: the pieces (through the object pool), the field with corner tiles
// and a checkerboard, a footstep on every field cell; and it plays what the
// rules did (clears, drops, recolourings, bridges) without deciding anything.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Routine.h"
#include "platform/SceneObject.h"
#include "stage/LumoBlock.h"
#include "stage/LumoBoardModel.h"
#include "stage/LumoConfig.h"

namespace lumo {

class Sprite;

// What the board asks of the stage around it. Every member may be left
// empty (tests, tools); the stage controller fills them.
struct LumoBoardHost {
    std::function<void(GameObject*)> onClickBlock;  // a tap on a block or monster
    std::function<void(GameObject*)> onDragBlock;   // a drag instead of a tap (the guide asks for taps)
    std::function<void(GameObject*)> onClickMove;   // a tap on a footstep
    // Every third cleared block of a colour says its colour's voice (the sound catalogue plays it).
    std::function<void(int colourId)> onBlockVoice;
};

class LumoBlockManager : public Component {
public:
    // ---- building
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    // Draws the board its rules hold. Returns true.
    bool Load(const LumoBoardModel& model);
    LumoBoardHost host;

    int width() const { return m_nWidth; }
    int height() const { return m_nHeight; }
    // Only the size (for pieces tested without a map).
    void SetSize(int width, int height);
    Vec3 blockSize() const { return Vec3{m_fBlockSize, m_fBlockSize, 0}; }
    float scaleRate() const { return m_fScale; }
    Vec3 blockCount() const { return Vec3{static_cast<float>(m_nWidth), static_cast<float>(m_nHeight), 0}; }

    // The centre of a cell as a local position (z 0).
    Vec3 GetSel2Pos(int nX, int nY) const;
    Vec3 GetSel2Pos(LumoPoint c) const { return GetSel2Pos(c.x, c.y); }
    // The cell of a local position, each part truncated toward zero.
    Vec2 GetPos2Sel(Vec3 local) const;
    // The visible fraction of a piece entering its column from above: 0 off
    // the board, else 1 - (py - (-S/2 - S * entryRow)) / S.
    float GetBlockFillAmount(Vec3 local) const;

    // ---- pieces on the screen
    // A piece of a template from the pool at a cell's centre, not in the grid.
    LumoBlock* CreateBlock(const std::string& strResID, int x, int y);
    LumoBlock* CreateBlock(int nType, int x, int y);
    // The rules' piece drawn on its cell: made, numbered, in the grid, resting.
    LumoBlock* Spawn(const LumoPiece& piece, LumoPoint cell);
    bool IsOnBoard(int x, int y) const { return x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight; }
    LumoBlock* block(int x, int y) const { return IsOnBoard(x, y) ? m_blocks[Index(x, y)] : nullptr; }
    void block(int x, int y, LumoBlock* b) {
        if (IsOnBoard(x, y)) m_blocks[Index(x, y)] = b;
    }
    // The piece the rules number uid, or nullptr.
    LumoBlock* Piece(int uid) const;
    GameObject* goFootStep(int x, int y) const { return IsOnBoard(x, y) ? m_goFootStep[Index(x, y)] : nullptr; }
    // The cell of a footstep object, or (-1, -1).
    LumoPoint FootstepCell(const GameObject* foot) const;
    // The cell a piece was last drawn on, or (-1, -1).
    LumoPoint CellOf(const LumoBlock* b) const;
    // A piece on the board is moving.
    bool isMoving() const;

    // ---- what the rules did, played
    // The clearing of the i-th block (from 0) of a group: its effects and
    // voice; it goes back to the pool.
    void ClearBlock(LumoBlock* block, int i);
    void ShowFootstep(LumoPoint c, float alpha);
    void HideFootstep(LumoPoint c);
    void HideFootsteps();
    // A chosen footstep appears after MOVE_PLAYER_FOOT_DELAY.
    Routine RevealFootstep(LumoPoint c);
    // The drop as the rules played it, frame by frame (the events from
    // DropStarted to DropEnded).
    Routine PlayDrop(std::vector<LumoStageEvent> drop);
    void Recolour(const LumoStageEvent& e);
    void AddBridge(const LumoStageEvent& e);
    // Slides a piece to a cell; `land` plays its landing bounce when it
    // arrives (a boss's slide keeps its own animation going instead).
    void MoveBlock(int uid, LumoPoint from, LumoPoint to, bool land = true);
    // Two pieces change places (a monster's swap): each moves to the other's cell.
    void SwapBlock(LumoPoint a, LumoPoint b);
    void Remove(int uid);
    // The walk of a piece along its path, cell by cell.
    Routine Walk(LumoStageEvent walk, std::function<void(const char*)> stepSound);

    // ---- a booster's tint
    // Every piece whose kind is not in `kinds` takes the colour on its main
    // sprite (a boss on all its looks); the others keep theirs.
    void SetColor(const std::vector<LumoPieceType>& kinds, Color colour);
    // Every tile of the board takes the colour.
    void SetColorTile(Color colour);

    // ---- the shake of a booster
    Routine ShakeItemEffect();
    // The shake is running (a booster's hook sets it).
    bool ShakeCheck = false;
    // Moments in which a piece going back to the pool leaves its breaking
    // effects: a hammer or sword strike, a boss move, the summon booster.
    struct S_Strike {
        bool HammerProc = false;
        bool SwordProc = false;
        bool BossMove = false;
        bool UseItemSummon = false;
    };
    S_Strike strike;

    // ---- special pieces
    LumoBlock* blockKnight() const { return Special(T::Knight); }
    LumoBlock* blockPrincess() const { return Special(T::Princess); }
    LumoBlock* blockDoor() const { return Special(T::DoorKeeper); }
    LumoBlock* blockWizard() const { return Special(T::Wizard); }
    LumoBlock* blockBoss() const;
    LumoBlock* blockPrincess2() const { return Special(T::Princess2); }
    LumoBlock* blockCamp() const { return Special(T::CampFire); }
    const std::vector<Sprite*>& listTile() const { return m_listTile; }
    const std::vector<int>& beginY() const { return m_nBeginY; }

    static constexpr float ShakeTime = 0.25f;
    static constexpr float ShakeAmount = 3.5f;

private:
    using T = LumoPieceType;
    size_t Index(int x, int y) const { return static_cast<size_t>(x) * static_cast<size_t>(m_nHeight) + static_cast<size_t>(y); }
    LumoBlock* Special(T kind) const;
    void BuildTiles(const LumoBoardModel& model);
    void SetJoinedSprites();
    bool IsEqualType(int x, int y, T type) const;
    void ReturnToPool(LumoBlock* b);
    void Unlist(LumoBlock* b);

    GameObject* m_goBlockP = nullptr;
    GameObject* m_goTileP = nullptr;
    GameObject* m_goRoadP = nullptr;
    int m_nWidth = 0, m_nHeight = 0;
    float m_fScale = 1;
    float m_fBlockSize = LumoConfig::BLOCK_WIDTH;
    std::vector<LumoBlock*> m_blocks;  // [x * height + y]
    std::unordered_map<int, WeakRef<LumoBlock>> m_pieces;  // by the rules' number
    std::vector<GameObject*> m_goFootStep;
    std::vector<Sprite*> m_listTile;
    std::vector<WeakRef<LumoBlock>> m_listDelete;
    std::vector<int> m_nBeginY;
    Vec3 SaveVector{};
    float TimeCheck = 0;
};

}  // namespace lumo
