#pragma once
// The drop's bookkeeping of one cell. A slot receives pieces from the cell
// above, or diagonally when its column is closed above, or creates them at
// its column's entry cell; the board runs every slot once per frame until
// no slot waits for a piece. The piece a slot holds travels with its own
// distance left and speed, so the drop plays the same with or without a
// scene.
#include "stage/LumoPiece.h"

namespace lumo {

class LumoBoardModel;
struct LumoBoardEnv;

class LumoSlot {
public:
    enum class E_TYPE : int { Normal = 0, Fixed, Create, Total };

    E_TYPE m_eType = E_TYPE::Normal;
    int m_nX = 0, m_nY = 0;
    int m_nParentX = 0, m_nParentY = -1;    // straight above
    int m_nParentCX = -1, m_nParentCY = -1;  // the diagonal source, or (-1, -1)
    // The cell its last piece came from, (-1, -1) before the first: a
    // default of (0, 0) made every slot the top-left cell's child, so pieces
    // created there did not keep their column's pace.
    int m_nRealParentX = -1, m_nRealParentY = -1;
    LumoPiece m_block;          // the piece held or being received (uid 0: none)
    float m_fRemaining = 0;     // the distance the piece still travels to this cell
    float m_fAccSpeed = 0;      // the piece's gain in speed so far
    int m_slot = -1;            // the slot that piece was taken from (its index), or -1
    bool m_IsCreateBlock = false;
    // The column is closed above this cell (a fixed or empty piece, or an
    // entry cell that creates nothing). Set when the drop starts: pieces that
    // close a column never move, so it holds for the whole drop.
    bool m_IsClosedAbove = false;
    bool m_IsCrossCheck = false;
    bool m_IsMoving = false;

    // The slot has a piece and the piece is moving.
    bool isMoving() const { return m_block && m_fRemaining > 0; }

    void Update(LumoBoardModel& board, LumoBoardEnv& env);
    void UpdateCross(LumoBoardModel& board, LumoBoardEnv& env);
    // Update or UpdateCross would change something (else they return at once).
    // The board keeps the first for every slot while it drops.
    bool MayUpdate() const {
        return m_eType != E_TYPE::Fixed && (!m_block || (m_IsMoving && m_fRemaining <= 0));
    }
    bool MayUpdateCross() const { return m_eType != E_TYPE::Fixed && !m_block; }
    void UpdateParent(LumoBoardModel& board);

    // A piece rests at (x, y): on the board, its slot holds a piece that is
    // not moving, and the slot is not receiving.
    static bool _IsEnableBlock(const LumoBoardModel& board, int x, int y);
    bool _IsCrossCheck(LumoBoardModel& board);
    // Takes the piece resting at (x, y) out of its cell and slot into this one.
    bool _GetBlock(LumoBoardModel& board, int x, int y);

private:
    void Receive(LumoBoardModel& board, LumoBoardEnv& env, int fromX, int fromY, float distance);
};

}  // namespace lumo
