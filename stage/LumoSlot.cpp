#include "stage/LumoSlot.h"

#include "stage/LumoBlock.h"
#include "stage/LumoBlockManager.h"

namespace lumo {

namespace {
// The cell holds an Empty piece or a fixed one: a column closes there.
bool Closes(const LumoBlockManager& board, int x, int y) {
    const LumoBlock* b = board.block(x, y);
    return b && (b->type() == LumoBlock::E_TYPE::Empty || b->isFixed());
}
}  // namespace

bool LumoSlot::isMoving() const { return m_block && m_block->isMoving(); }

bool LumoSlot::_IsEnableBlock(LumoBlockManager& board, int x, int y) {
    LumoSlot* s = board.slot(x, y);
    return s && s->m_block && !s->m_block->isMoving() && !s->m_IsMoving;
}

LumoBlock* LumoSlot::_GetBlock(LumoBlockManager& board, int x, int y) {
    if (!_IsEnableBlock(board, x, y)) return nullptr;
    LumoSlot* from = board.slot(x, y);
    board.block(x, y, nullptr);
    m_slot = from;
    LumoBlock* b = from->m_block;
    from->m_block = nullptr;
    return b;
}

void LumoSlot::Update(LumoBlockManager& board) {
    if (m_eType == E_TYPE::Fixed) return;
    if (!m_block) {
        if (m_IsCreateBlock) {
            m_nRealParentX = m_nX;
            m_nRealParentY = m_nY - 1;
            LumoBlock* b = board.AddBlock(m_nX, m_nY - 1, false);
            if (b) {
                b->vTarget(board.GetSel2Pos(m_nX, m_nY));
                // A column falls as one: the new piece keeps the pace of the
                // one that left this cell.
                if (LumoSlot* below = board.FindSlotParent(m_nX, m_nY); below && below->m_block)
                    b->accSpeed(below->m_block->accSpeed());
                m_block = b;
                m_IsMoving = true;
            }
        } else if (LumoBlock* b = _GetBlock(board, m_nX, m_nY - 1)) {
            m_nRealParentX = m_nX;
            m_nRealParentY = m_nY - 1;
            m_block = b;
            b->vTarget(board.GetSel2Pos(m_nX, m_nY));
            m_IsMoving = true;
            // The hole climbs the column within one pass.
            if (LumoSlot* above = board.slot(m_nX, m_nY - 1)) above->Update(board);
        }
    }
    if (m_IsMoving && m_block && !m_block->isMoving()) {
        m_IsMoving = false;
        LumoBlock* arrived = m_block;
        board.block(m_nX, m_nY, arrived);
        m_slot = nullptr;
        board.SlotEndMoveing(m_nX, m_nY);
        // Only a piece that stops for good bounces; one taken on at once keeps falling.
        if (m_block == arrived && !m_IsMoving) arrived->EndMoving();
    }
}

void LumoSlot::UpdateParent(LumoBlockManager& board) {
    m_nParentX = m_nX;
    m_nParentY = m_nY - 1;
    m_slot = nullptr;
    if (m_nY == 0) return;
    const int entry = board.m_nBeginY.empty() ? 0 : board.m_nBeginY[static_cast<size_t>(m_nX)];
    const bool createOn = static_cast<size_t>(m_nX) < board.mapData().m_IsCreateBlock.size() &&
                          board.mapData().m_IsCreateBlock[static_cast<size_t>(m_nX)];
    for (int y = m_nY - 1; y >= 0; --y) {
        if (Closes(board, m_nX, y) || (y == entry && !createOn)) {
            m_IsCrossCheck = true;
            if (board.FindSlotNormalBlock(m_nX - 1, m_nY - 1)) {
                m_nParentCX = m_nX - 1;
                m_nParentCY = m_nY - 1;
            } else if (board.FindSlotNormalBlock(m_nX + 1, m_nY - 1)) {
                m_nParentCX = m_nX + 1;
                m_nParentCY = m_nY - 1;
            } else {
                m_nParentCX = m_nParentCY = -1;
            }
            return;
        }
    }
    m_IsCrossCheck = false;
}

bool LumoSlot::_IsCrossCheck(LumoBlockManager& board) {
    if (!_IsEnableBlock(board, m_nParentCX, m_nParentCY)) UpdateParent(board);
    if (!m_IsCrossCheck || m_nParentCX < 0) return false;
    for (int y = m_nParentCY; y >= 0; --y) {
        if (Closes(board, m_nParentCX, y)) break;
        if (LumoSlot* s = board.slot(m_nParentCX, y); s && s->m_IsMoving) return false;  // still coming down
    }
    if (LumoSlot* above = board.slot(m_nParentCX, m_nParentCY - 1); above && above->m_IsMoving) return false;
    return _IsEnableBlock(board, m_nParentCX, m_nParentCY);
}

void LumoSlot::UpdateCross(LumoBlockManager& board) {
    if (m_eType == E_TYPE::Fixed || m_block || !_IsCrossCheck(board)) return;
    const int sx = m_nParentCX, sy = m_nParentCY;
    LumoBlock* b = _GetBlock(board, sx, sy);
    if (!b) return;
    m_nRealParentX = sx;
    m_nRealParentY = sy;
    m_block = b;
    b->vTarget(board.GetSel2Pos(m_nX, m_nY));
    m_IsMoving = true;
    if (LumoSlot* source = board.slot(sx, sy)) source->Update(board);  // the source's column refills
}

}  // namespace lumo
