#pragma once
// The drop's bookkeeping of one cell. A slot receives pieces from the cell
// above, or diagonally when its column is closed above, or creates them at
// its column's entry cell; the board runs every slot once per frame until
// no slot waits for a piece.
namespace lumo {

class LumoBlock;
class LumoBlockManager;

class LumoSlot {
public:
    enum class E_TYPE : int { Normal = 0, Fixed, Create, Total };

    E_TYPE m_eType = E_TYPE::Normal;
    int m_nX = 0, m_nY = 0;
    int m_nParentX = 0, m_nParentY = -1;    // straight above
    int m_nParentCX = -1, m_nParentCY = -1;  // the diagonal source, or (-1, -1)
    int m_nRealParentX = 0, m_nRealParentY = 0;
    LumoBlock* m_block = nullptr;  // the piece held or being received
    LumoSlot* m_slot = nullptr;    // where that piece was taken from
    bool m_IsCreateBlock = false;
    bool m_IsCrossCheck = false;
    bool m_IsMoving = false;

    // The slot has a piece and the piece is moving.
    bool isMoving() const;

    void Update(LumoBlockManager& board);
    void UpdateCross(LumoBlockManager& board);
    void UpdateParent(LumoBlockManager& board);

    // A piece rests at (x, y): on the board, its slot holds a piece that is
    // not moving, and the slot is not receiving.
    static bool _IsEnableBlock(LumoBlockManager& board, int x, int y);
    bool _IsCrossCheck(LumoBlockManager& board);
    // Takes the piece resting at (x, y) out of its cell and slot.
    LumoBlock* _GetBlock(LumoBlockManager& board, int x, int y);
};

}  // namespace lumo
