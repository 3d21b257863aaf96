// The board's play operations: group searches, the drop and refill through
// the slots, recolouring, the move test and the pick-ups beside the knight.
#include <algorithm>

#include "core/GPoolManager.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Sprite.h"
#include "stage/LumoConfig.h"
#include "stage/LumoBlockManager.h"

namespace lumo {

using T = LumoBlock::E_TYPE;

namespace {
bool Contains(const std::vector<LumoBlock*>& list, const LumoBlock* b) {
    return std::find(list.begin(), list.end(), b) != list.end();
}
}  // namespace

// ---------------------------------------------------------------- searches

void LumoBlockManager::SearchSameBlock(int nX, int nY, int nID, std::vector<LumoBlock*>& list) {
    // Flood fill over the four neighbours. The list is both the result and the record of visited
    // pieces, so a piece is pushed before the recursion; otherwise two equal neighbours would call
    // each other without end. Callers pass an empty list, and block() has to give null past the
    // edges.
    LumoBlock* b = block(nX, nY);
    if (!b || b->type() != T::Normal || b->id() != nID || Contains(list, b)) return;
    list.push_back(b);
    SearchSameBlock(nX - 1, nY, nID, list);
    SearchSameBlock(nX + 1, nY, nID, list);
    SearchSameBlock(nX, nY - 1, nID, list);
    SearchSameBlock(nX, nY + 1, nID, list);
}

// Gathers each group that holds a normal piece with a positive m_nOverMatchCount and has at least
// that many pieces: a count of 5 skips a group of 4 and takes one of 5 whole. m_listReSort is
// scratch space here, so a list handed out by SearchReSort is overwritten.
void LumoBlockManager::SearchOverMatch(std::vector<LumoBlock*>& listOverMatch) {
    listOverMatch.clear();
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x) {
            LumoBlock* b = block(x, y);
            if (!b || b->type() != T::Normal || b->m_nOverMatchCount <= 0) continue;
            m_listReSort.clear();
            SearchSameBlock(x, y, b->id(), m_listReSort);
            if (static_cast<int>(m_listReSort.size()) < b->m_nOverMatchCount) continue;
            for (LumoBlock* g : m_listReSort)
                if (!Contains(listOverMatch, g)) listOverMatch.push_back(g);
        }
}

// Depth-first walk over connected normal pieces. It returns true at the first piece with an equal
// normal neighbour, and the || chain then ends the whole walk. Until then the visited pieces
// gather in m_listReSort, which also stops the walk from going round in circles. A root of another
// type only serves as a starting point and is not listed.
bool LumoBlockManager::ReSortWalk(int x, int y, bool root) {
    LumoBlock* b = block(x, y);
    if (!b || (!root && b->type() != T::Normal) || Contains(m_listReSort, b)) return false;
    for (auto [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
        const LumoBlock* n = block(x + dx, y + dy);
        if (n && n->type() == T::Normal && n->id() == b->id()) return true;  // a pair is left
    }
    if (b->type() == T::Normal) m_listReSort.push_back(b);
    return ReSortWalk(x - 1, y, false) || ReSortWalk(x + 1, y, false) || ReSortWalk(x, y - 1, false) ||
           ReSortWalk(x, y + 1, false);
}

// An empty result means that a pair was found or that no normal piece was reached. The reference
// is to the shared member, so the next SearchReSort or SearchOverMatch changes it.
std::vector<LumoBlock*>& LumoBlockManager::SearchReSort(int nX, int nY) {
    m_listReSort.clear();
    if (ReSortWalk(nX, nY, true)) m_listReSort.clear();
    return m_listReSort;
}

void LumoBlockManager::ChangeBlock(int nX, int nY) {
    LumoBlock* old = block(nX, nY);
    if (!old || old->type() != T::Normal) return;
    // Read before the old piece goes back to the pool; the effect below plays only if the new id
    // differs.
    const int oldID = old->id();
    block(nX, nY, nullptr);
    ReturnToPool(old);
    LumoBlock* fresh = AddBlock(nX, nY, false);
    if (!fresh) return;
    block(nX, nY, fresh);
    fresh->vTarget(fresh->gameObject()->localPosition());  // on the cell, no fall
    if (fresh->id() != oldID) {
        if (GameObject* fx =
                gameObject()->engine().Instantiate("Prefabs_v2/Fx/MonsterAttack/Fx ChangeBlock", fresh->gameObject()->parent())) {
            fx->localPosition(fresh->gameObject()->localPosition());
            fx->localScale(fresh->gameObject()->localScale());
        }
    }
}

// The effects come first because they copy position, scale and parent from the piece's object;
// unlinking and pooling come last. The voice callback is limited to values of i divisible by 3,
// such as 0, 3 and 6.
void LumoBlockManager::ClearBlock(LumoBlock* b, int i) {
    if (!b) return;
    GameObject* go = b->gameObject();
    Engine& engine = go->engine();
    const int depth = b->sprite() ? b->sprite()->depth() : 0;
    auto effect = [&](const std::string& path, int depthOffset) {
        GameObject* fx = engine.Instantiate(path, go->parent());
        if (!fx) return;
        fx->localPosition(go->localPosition());
        fx->localScale(go->localScale());
        if (depthOffset != 0)
            if (auto* s = fx->GetComponentInChildren<Sprite>(true)) s->depth(depth + depthOffset);
    };
    const int id = b->id();
    effect("Prefabs_v2/Fx/Fx-Block-Object" + std::to_string(id), id <= 10 ? 2 : 0);
    if (id <= 10) effect("Prefabs_v2/Fx/Fx-Block-Land" + std::to_string(Random::Range(1, 4)), 1);
    effect("Prefabs_v2/Fx/Fx BlockBreak(Circle)", 0);
    if (i % 3 == 0 && id >= 1 && id <= 10 && host.onBlockVoice) host.onBlockVoice(id);
    int score = 0;
    // An item's score replaces the colour's. Id 4 reads SCORE_BLOCK[3], which is 10; ids outside 1
    // to 10 score 0.
    switch (b->item()) {
        case LumoBlock::E_ITEM::Coin: score = LumoConfig::SCORE_COIN; break;
        case LumoBlock::E_ITEM::Log: score = LumoConfig::SCORE_LOG; break;
        default: score = id >= 1 && id <= 10 ? LumoConfig::SCORE_BLOCK[static_cast<size_t>(id - 1)] : 0; break;
    }
    // The cast cuts fractions off: 7 points at a rate of 1.5 make 10.5 and count as 10.
    if (host.onBlockCleared) host.onBlockCleared(static_cast<int>(score * host.scoreRate), b->item());
    const Vec2 cell = CellOf(b);
    // Emptied only while the cell still holds this piece, so another one already standing there is
    // kept.
    if (block(static_cast<int>(cell.x), static_cast<int>(cell.y)) == b) block(static_cast<int>(cell.x), static_cast<int>(cell.y), nullptr);
    ReturnToPool(b);
}

// Both lists are taken by value because the coroutine reads them after its waits, when the
// caller's own may be gone. Steps appear in clearing order, one delay apart: with three chosen
// cells the last shows after about 0.15 seconds.
Routine LumoBlockManager::RevealFootsteps(std::vector<Vec2> cleared, std::vector<Vec2> chosen) {
    for (const Vec2& c : cleared) {
        GameObject* foot = goFootStep(static_cast<int>(c.x), static_cast<int>(c.y));
        if (!foot) continue;
        if (std::find(chosen.begin(), chosen.end(), c) == chosen.end()) {
            foot->SetActive(false);
            continue;
        }
        foot->SetActive(true);
        for (Sprite* s : foot->GetComponentsInChildren<Sprite>(true)) s->alpha(0);
        co_await WaitForSeconds(LumoConfig::MOVE_PLAYER_FOOT_DELAY);
        // The step may have been hidden during the wait; it is then left alone.
        if (!foot->activeInHierarchy()) continue;
        if (auto* animator = foot->GetComponent<Animator>())
            animator->Play("FootSetp Show");
        else
            for (Sprite* s : foot->GetComponentsInChildren<Sprite>(true)) s->alpha(1);
        // The footstep sound comes with the sound catalogue.
    }
}

// -------------------------------------------------------------------- drop

void LumoBlockManager::SlotInit() {
    // Reassigned only when the number of cells changes, which invalidates pointers got from
    // FindSlotParent; otherwise the loop below resets the entries in place.
    if (m_slots.size() != static_cast<size_t>(m_nWidth * m_nHeight)) m_slots.assign(static_cast<size_t>(m_nWidth * m_nHeight), {});
    for (int x = 0; x < m_nWidth; ++x)
        for (int y = 0; y < m_nHeight; ++y) {
            LumoSlot& s = m_slots[Index(x, y)];
            s.m_nX = x;
            s.m_nY = y;
            s.m_IsMoving = false;
            LumoBlock* b = block(x, y);
            // An Empty or fixed piece makes the slot Fixed, and the slot does not hold that piece.
            // A null cell is different: its slot stays open, just without a block.
            if (b && (b->type() == T::Empty || b->isFixed())) {
                s.m_eType = LumoSlot::E_TYPE::Fixed;
                s.m_block = nullptr;
                s.m_IsCreateBlock = false;
            } else {
                const bool entry = y == m_nBeginY[static_cast<size_t>(x)];
                s.m_eType = entry ? LumoSlot::E_TYPE::Create : LumoSlot::E_TYPE::Normal;
                s.m_IsCreateBlock = entry && static_cast<size_t>(x) < m_mapData.m_IsCreateBlock.size() &&
                                    m_mapData.m_IsCreateBlock[static_cast<size_t>(x)];
                s.m_block = b;
            }
            s.UpdateParent(*this);
        }
}

void LumoBlockManager::SlotCheck() {
    // All Update calls finish before the first UpdateCross, and each column runs from its bottom
    // row upwards, so a lower slot acts before the one above it.
    for (int x = 0; x < m_nWidth; ++x)
        for (int y = m_nHeight - 1; y >= 0; --y) m_slots[Index(x, y)].Update(*this);
    for (int x = 0; x < m_nWidth; ++x)
        for (int y = m_nHeight - 1; y >= 0; --y) m_slots[Index(x, y)].UpdateCross(*this);
}

bool LumoBlockManager::SlotIsEndMoveing() const {
    return std::none_of(m_slots.begin(), m_slots.end(), [](const LumoSlot& s) { return s.m_IsMoving; });
}

void LumoBlockManager::SlotEndMoveing(int nX, int nY) {
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x)
            if (x != nX || y != nY) m_slots[Index(x, y)].Update(*this);
    for (int x = 0; x < m_nWidth; ++x)
        for (int y = m_nHeight - 1; y >= 0; --y)
            if (x != nX || y != nY) m_slots[Index(x, y)].UpdateCross(*this);
}

LumoSlot* LumoBlockManager::FindSlotParent(int nX, int nY) {
    // Finds the slot that names (nX, nY) as its real parent, so the result is the child's side of
    // the link. A slot that is its own parent is skipped, and the first match in row order wins.
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x) {
            LumoSlot& s = m_slots[Index(x, y)];
            if (s.m_nRealParentX == nX && s.m_nRealParentY == nY && (x != nX || y != nY)) return &s;
        }
    return nullptr;
}

bool LumoBlockManager::FindSlotNormalBlock(int nX, int nY) const {
    if (!IsOnBoard(nX, nY) || !block(nX, nY)) return false;
    return m_slots[Index(nX, nY)].m_eType != LumoSlot::E_TYPE::Fixed;
}

// ------------------------------------------------------------------- moves

bool LumoBlockManager::IsEnableMove(const std::vector<LumoBlock*>& listSelBlock) {
    // True when a selected block shares an edge with the walker. For a walker at (3, 4), block (3,
    // 5) gives 0 + 1 = 1 and counts; the diagonal (4, 5) gives 2 and does not.
    auto beside = [&](const LumoBlock* walker) {
        if (!walker) return false;
        const Vec2 w = CellOf(walker);
        for (const LumoBlock* b : listSelBlock) {
            const Vec2 c = CellOf(b);
            if (std::abs(c.x - w.x) + std::abs(c.y - w.y) == 1) return true;
        }
        return false;
    };
    // The move flags are members and are only raised here, except that KnightMove drops back to
    // false when the knight is the only candidate. A KnightMove still true from an earlier call
    // counts as if he stood beside the group, so whoever acts on the flags has to clear them.
    if (beside(blockKnight())) KnightMove = true;
    bool partner = false;
    if (WizardMap || PrincessMap) {
        if (beside(PrincessMap ? blockPrincess2() : blockWizard())) {
            partner = true;
            (PrincessMap ? PrincessMove : WizardMove) = true;
        }
    }
    if (KnightMove && !partner) {
        KnightMove = false;  // only the knight: he walks
        return true;
    }
    if (partner && !KnightMove) return true;
    if (partner && KnightMove) {
        SecletMove = true;  // the player chooses
        return true;
    }
    return false;
}

Vec2 LumoBlockManager::IsMakeBridge() {
    // Looks left, right, up, then down and takes the first river cell; (-1, -1) means none. A hit
    // also sets BridgeDir, true for up or down.
    const LumoBlock* knight = blockKnight();
    if (!knight) return Vec2{-1, -1};
    const int kx = static_cast<int>(knight->ptSel().x), ky = static_cast<int>(knight->ptSel().y);
    for (auto [dx, dy, vertical] : {std::tuple{-1, 0, false}, std::tuple{1, 0, false}, std::tuple{0, -1, true},
                                    std::tuple{0, 1, true}}) {
        if (IsEqualType(kx + dx, ky + dy, T::River)) {
            BridgeDir = vertical;
            return Vec2{static_cast<float>(kx + dx), static_cast<float>(ky + dy)};
        }
    }
    return Vec2{-1, -1};
}

void LumoBlockManager::MakeBridge() {
    if (m_IsBridge) return;  // one bridge per board
    // This has to run before AddBridge, which picks its prefab by the BridgeDir set here.
    const Vec2 r = IsMakeBridge();
    LumoBlock* knight = blockKnight();
    if (r.x < 0 || !knight) return;
    const Vec2 k = knight->ptSel();
    AddBridge(static_cast<int>(r.x), static_cast<int>(r.y));
    MoveBlock(static_cast<int>(k.x), static_cast<int>(k.y), static_cast<int>(r.x), static_cast<int>(r.y));
    m_IsBridge = true;
    // The footstep sounds of the crossing come with the sound catalogue.
}

void LumoBlockManager::AddBridge(int x, int y) {
    LumoBlock* river = block(x, y);
    LumoBlock* bridge = CreateBlock(BridgeDir ? "Prefabs_v2/Block/Bridge (vertical)" : "Prefabs_v2/Block/Bridge", x, y);
    if (river) m_listDelete.push_back(river);  // back to the pool with the board
    if (!bridge) return;
    block(x, y, bridge);
    bridge->vTarget(bridge->gameObject()->localPosition());
}

void LumoBlockManager::MoveBlock(int x, int y, int nx, int ny) {
    // The target cell must differ from the source: clearing the source is the last write and would
    // wipe the piece off the board. Whatever entry the target held is overwritten.
    LumoBlock* b = block(x, y);
    if (!b) return;
    b->vTarget(GetSel2Pos(nx, ny));
    block(nx, ny, b);
    block(x, y, nullptr);
    b->m_IsEndMoving = true;
}

bool LumoBlockManager::IsDoorKeeper() const {
    const LumoBlock* knight = blockKnight();
    if (!knight) return false;
    const Vec2 k = CellOf(knight);
    const int kx = static_cast<int>(k.x), ky = static_cast<int>(k.y);
    return IsEqualType(kx - 1, ky, T::DoorKeeper) || IsEqualType(kx + 1, ky, T::DoorKeeper) ||
           IsEqualType(kx, ky - 1, T::DoorKeeper) || IsEqualType(kx, ky + 1, T::DoorKeeper);
}

bool LumoBlockManager::IsDestroyDoorKeeper() const {
    // True once the last door is gone while keepers remain; a single door left on the board keeps
    // the answer false.
    bool door = false, keeper = false;
    ForEachPiece([&](int, int, LumoBlock* b) {
        door = door || b->type() == T::Door;
        keeper = keeper || b->type() == T::DoorKeeper;
        return true;
    });
    return !door && keeper;
}

void LumoBlockManager::RemoveAll(LumoBlock::E_TYPE kind) {
    // Pieces go straight back to the pool, without the effects and score that ClearBlock gives.
    for (int x = 0; x < m_nWidth; ++x)
        for (int y = 0; y < m_nHeight; ++y)
            if (LumoBlock* b = block(x, y); b && b->type() == kind) {
                block(x, y, nullptr);
                ReturnToPool(b);
            }
}

void LumoBlockManager::DestroyDoorKeeper() { RemoveAll(T::DoorKeeper); }

// The unlock sound comes with the sound catalogue.
void LumoBlockManager::DestroyDoor() { RemoveAll(T::Door); }

}  // namespace lumo
