/*
 * Moves pieces down the board one cell at a time. A slot without a piece takes one from above,
 * creates one at an entry cell, or takes one diagonally when its column is closed; Receive then
 * starts the journey and announces it. Once the remaining distance is used up, Update puts the
 * piece into the board's cell and lets the board react. Slots and board share the moving count,
 * the active flags and the travelling list, which have to change together.
 */
#include "stage/LumoSlot.h"

#include <cmath>

#include "stage/LumoBoardModel.h"
#include "stage/LumoConfig.h"

namespace lumo {

namespace {
constexpr float kCell = static_cast<float>(LumoConfig::BLOCK_WIDTH);

// The cell holds an Empty piece or a fixed one: a column closes there.
bool Closes(const LumoBoardModel& board, int x, int y) {
    // A cell with no piece at all (uid 0) does not close the column; a piece of type Empty does.
    const LumoPiece& b = board.piece(x, y);
    return b && (b.type == LumoPieceType::Empty || b.fixed);
}
}  // namespace

bool LumoSlot::_IsEnableBlock(const LumoBoardModel& board, int x, int y) {
    const LumoSlot* s = board.slot(x, y);
    return s && s->m_block && s->m_fRemaining <= 0 && !s->m_IsMoving;
}

// Changes nothing when it returns false. On success the piece brings its gained speed along, so a
// fall over several cells keeps accelerating.
bool LumoSlot::_GetBlock(LumoBoardModel& board, int x, int y) {
    if (!_IsEnableBlock(board, x, y)) return false;
    LumoSlot* from = board.slot(x, y);
    board.Clear(x, y);
    // The index comes from pointer distance, which needs the board's slots to lie in one
    // contiguous array.
    m_slot = static_cast<int>(from - board.slot(0, 0));
    m_block = from->m_block;
    m_fAccSpeed = from->m_fAccSpeed;
    from->m_block = LumoPiece{};
    from->m_fAccSpeed = 0;
    board.m_slotActive[static_cast<size_t>(m_slot)] = 1;  // an empty slot looks for a piece
    return true;
}

// The caller must have set m_block and m_fAccSpeed already, because the event reports both.
void LumoSlot::Receive(LumoBoardModel& board, LumoBoardEnv& env, int fromX, int fromY, float distance) {
    m_nRealParentX = fromX;
    m_nRealParentY = fromY;
    m_fRemaining = distance;
    // Counts a slot once, even if it is already marked as moving; the arrival in Update takes the
    // one back.
    if (!m_IsMoving) ++board.m_nMovingSlots;
    m_IsMoving = true;
    board.m_slotsChanged = true;
    const int index = static_cast<int>(this - board.slot(0, 0));
    board.m_travelling.push_back(index);
    board.m_slotActive[static_cast<size_t>(index)] = 0;  // nothing to do until the piece is there
    LumoStageEvent e;
    e.kind = LumoStageEventKind::PieceMoved;
    e.uid = m_block.uid;
    e.at = {fromX, fromY};
    e.to = {m_nX, m_nY};
    e.tick = env.tick;
    e.number = m_fAccSpeed;
    env.Emit(e);
}

void LumoSlot::Update(LumoBoardModel& board, LumoBoardEnv& env) {
    if (m_eType == E_TYPE::Fixed) return;
    if (!m_block) {
        if (m_IsCreateBlock) {
            LumoPiece b = board.AddBlock(m_nX, m_nY - 1, false, env);
            if (b) {
                // A column falls as one: the new piece keeps the pace of the
                // one that left this cell.
                float acc = 0;
                if (LumoSlot* below = board.FindSlotParent(m_nX, m_nY); below && below->m_block) acc = below->m_fAccSpeed;
                LumoStageEvent created;
                created.kind = LumoStageEventKind::PieceCreated;
                created.uid = b.uid;
                created.at = {m_nX, m_nY - 1};
                created.value = b.res;
                created.tick = env.tick;
                env.Emit(created);
                m_block = b;
                m_fAccSpeed = acc;
                m_slot = -1;
                Receive(board, env, m_nX, m_nY - 1, kCell);
            }
        } else if (_GetBlock(board, m_nX, m_nY - 1)) {
            Receive(board, env, m_nX, m_nY - 1, kCell);
            // The hole climbs the column within one pass.
            if (LumoSlot* above = board.slot(m_nX, m_nY - 1)) above->Update(board, env);
        }
    }
    if (m_IsMoving && m_block && m_fRemaining <= 0) {
        // The moving mark and the board's cell are settled before SlotEndMoveing, so that the
        // piece counts as resting and another slot can take it during that call.
        m_IsMoving = false;
        --board.m_nMovingSlots;
        board.m_slotActive[static_cast<size_t>(this - board.slot(0, 0))] = 0;
        board.m_slotsChanged = true;
        // Remembered because the call below may leave this slot empty or with another piece.
        const std::int32_t arrived = m_block.uid;
        board.Set(m_nX, m_nY, m_block);
        m_slot = -1;
        board.SlotEndMoveing(m_nX, m_nY, env);
        // Only a piece that stops for good lands; one taken on at once keeps falling.
        if (m_block.uid == arrived && !m_IsMoving) {
            m_fAccSpeed = 0;
            LumoStageEvent e;
            e.kind = LumoStageEventKind::PieceLanded;
            e.uid = arrived;
            e.at = {m_nX, m_nY};
            e.tick = env.tick;
            env.Emit(e);
        }
    }
}

// Picks the diagonal source, left before right: cell (4,5) tries (3,4), then (5,4). With neither,
// -1 marks that there is none, and _IsCrossCheck refuses it.
void LumoSlot::UpdateParent(LumoBoardModel& board) {
    m_nParentX = m_nX;
    m_nParentY = m_nY - 1;
    m_slot = -1;
    if (m_nY == 0) return;
    if (!m_IsClosedAbove) {
        m_IsCrossCheck = false;
        return;
    }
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
}

bool LumoSlot::_IsCrossCheck(LumoBoardModel& board) {
    // Looks for a new source just when the stored one has no resting piece.
    if (!_IsEnableBlock(board, m_nParentCX, m_nParentCY)) UpdateParent(board);
    if (!m_IsCrossCheck || m_nParentCX < 0) return false;
    // Scans upwards from the source to the first closing cell. Any slot still moving there
    // postpones the diagonal step.
    for (int y = m_nParentCY; y >= 0; --y) {
        if (Closes(board, m_nParentCX, y)) break;
        if (const LumoSlot* s = board.slot(m_nParentCX, y); s && s->m_IsMoving) return false;  // still coming down
    }
    // The scan skips the slot of a closing cell, so the one right above the source is tested
    // separately.
    if (const LumoSlot* above = board.slot(m_nParentCX, m_nParentCY - 1); above && above->m_IsMoving) return false;
    return _IsEnableBlock(board, m_nParentCX, m_nParentCY);
}

void LumoSlot::UpdateCross(LumoBoardModel& board, LumoBoardEnv& env) {
    if (m_eType == E_TYPE::Fixed || m_block || !_IsCrossCheck(board)) return;
    const int sx = m_nParentCX, sy = m_nParentCY;
    if (!_GetBlock(board, sx, sy)) return;
    // The diagonal of a square cell: a width of 100 would give a distance of about 141.
    Receive(board, env, sx, sy, std::sqrt(2 * kCell * kCell));
    if (LumoSlot* source = board.slot(sx, sy)) source->Update(board, env);  // the source's column refills
}

}  // namespace lumo
