/*
 * Holds the rules' state of one board and changes it without drawing. Load turns map codes into
 * numbered pieces and derives the field mask and the entry rows. Special pieces are remembered by
 * uid and found again by a scan, so moving one needs no stored coordinates. Changes meant for the
 * screen go out as events through env.Emit, and their order matters to whoever replays them. Drop
 * builds slots from the pieces and steps them frame by frame until none is moving. Random choices
 * are drawn from env.random in scan order, so reordering a loop changes the boards that come out.
 */
#include "stage/LumoBoardModel.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/Log.h"
#include "stage/LumoConfig.h"

namespace lumo {

const LumoPiece LumoBoardModel::s_none{};

namespace {
using Code = LumoMapData::E_BLOCK_TYPE;
// A range test on the enum: a code added between MBoss1 and BossField would count as a boss as
// well.
bool IsBossCode(Code c) { return c >= Code::MBoss1 && c <= Code::BossField; }
bool IsMidBossCode(Code c) { return c == Code::MBoss1 || c == Code::MBoss2 || c == Code::MBossField; }
constexpr std::pair<int, int> kAround[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};  // left, right, above, below
}  // namespace

// Copies what play needs out of the map, so the board can go on without it.
LumoMapRules LumoMapRules::From(LumoMapData& map) {
    LumoMapRules r;
    r.width = map.width();
    r.height = map.height();
    // Only the ten colours have pieces; the map check names any other.
    for (int colour : map.m_listUseBlock)
        if (colour >= 0 && colour < 10) r.useBlock.push_back(colour);
    r.createBlock = map.m_IsCreateBlock;
    r.limitMove.set(map.limitMove());
    r.completeLog.set(map.completeLog());
    r.completeCoin.set(map.completeCoin());
    r.maxLimitLog.set(map.maxLimitLog());
    r.maxLimitCoin.set(map.maxLimitCoin());
    r.maxScore.set(map.maxScore());
    r.maxSummon.set(map.maxSummon());
    r.maxWizard.set(map.maxWizard());
    r.maxPrincessHp.set(map.maxPrincessHp());
    r.maxBossHp.set(map.maxBossHp());
    // A missing score entry becomes a threshold of 0.
    for (size_t i = 0; i < 3; ++i) r.thresholds[i].set(map.score()[i] ? map.score()[i]->value() : 0);
    r.IsPrincess = map.m_IsPrincess;
    r.IsRescuer = map.m_IsRescuer;
    r.IsKing = map.m_IsKing;
    r.IsMerchant = map.m_IsMerchant;
    r.IsCampFire = map.m_IsCampFire;
    r.IsMboss = map.m_IsMboss;
    r.IsBoss = map.m_IsBoss;
    r.bossPoints = map.Boss_In_Point;
    return r;
}

// ---------------------------------------------------------------- building

bool LumoBoardModel::Load(LumoMapData& map, LumoBoardEnv& env) {
    m_rules = LumoMapRules::From(map);
    m_nWidth = map.width();
    m_nHeight = map.height();
    const size_t n = static_cast<size_t>(m_nWidth * m_nHeight);
    m_blocks.assign(n, LumoPiece{});
    m_codes.assign(n, 0);
    m_foot.assign(n, 0);
    m_slots.assign(n, LumoSlot{});
    m_nBeginY.assign(static_cast<size_t>(m_nWidth), 0);
    // The board works on its own copy of the codes. PlaceBoss swaps codes in this copy, and the
    // map stays as it was written.
    for (int x = 0; x < m_nWidth; ++x)
        for (int y = 0; y < m_nHeight; ++y) m_codes[Index(x, y)] = static_cast<std::uint8_t>(map.cell(x, y));
    m_RandCheck = false;
    m_BossPoint.clear();
    m_BossType.clear();
    for (int y = 0; y < m_nHeight; ++y) {
        for (int x = 0; x < m_nWidth; ++x) {
            Code c = code(x, y);
            // m_BossType lists the cells whose boss is already settled. Without this test a boss
            // that was moved ahead of the scan would be moved again when the scan reached it.
            if (IsBossCode(c) && std::find(m_BossType.begin(), m_BossType.end(), LumoPoint{x, y}) == m_BossType.end()) {
                PlaceBoss(x, y, env);
                // PlaceBoss may have swapped another code into this cell, so the code is read
                // again before a piece is made from it.
                c = code(x, y);
                if (IsBossCode(c) && std::find(m_BossType.begin(), m_BossType.end(), LumoPoint{x, y}) == m_BossType.end())
                    continue;  // no point was left for it
            }
            // Passing true keeps logs and coins out of the opening board; plain blocks start as
            // colours only.
            const LumoPiece p = c == Code::Block ? AddBlock(x, y, true, env) : CreateBlock(LumoPieces::OfCode(c), env);
            if (p) Set(x, y, p);
        }
    }
    m_BossType.clear();
    // The field is every cell whose piece is not Empty, so this has to wait until the pieces
    // stand. The mask holds 0 for no footstep, 1 for a hidden one and 2 for a shown one.
    for (int x = 0; x < m_nWidth; ++x)
        for (int y = 0; y < m_nHeight; ++y)
            if (piece(x, y).type != T::Empty) m_foot[Index(x, y)] = 1;
    // Entry rows: the first piece of each column that is not Empty.
    for (int x = 0; x < m_nWidth; ++x) {
        // A column of Empty, Empty, Block gets entry row 2. A column with nothing but Empty keeps
        // the last row, so the value is a valid row in either case.
        int entry = m_nHeight - 1;
        for (int y = 0; y < m_nHeight; ++y)
            if (piece(x, y).type != T::Empty) {
                entry = y;
                break;
            }
        m_nBeginY[static_cast<size_t>(x)] = entry;
    }
    return true;
}

// Moves the boss code at (x, y) to the next point of a set that is drawn once per board. The two
// codes change places, so whatever stood at the point now stands here.
void LumoBoardModel::PlaceBoss(int x, int y, LumoBoardEnv& env) {
    const Code c = code(x, y);
    if (!m_RandCheck) {
        const std::string prefix = IsMidBossCode(c) ? "MBossPoint" : "BossPoint";
        std::vector<int> sets;
        // Sets are numbered from 0 without gaps: if 0, 1 and 3 exist, the search stops at 2 and
        // set 3 is not considered.
        for (int r = 0; m_rules.bossPoints.count(prefix + std::to_string(r)); ++r) sets.push_back(r);
        // A set is usable when one of its points stands on a block or a boss code.
        auto usable = [&](int r) {
            for (const LumoPoint& p : m_rules.bossPoints[prefix + std::to_string(r)]) {
                if (!IsOnBoard(p.x, p.y)) continue;
                const Code at = code(p.x, p.y);
                if (at == Code::Block || IsBossCode(at)) return true;
            }
            return false;
        };
        if (sets.empty() || std::none_of(sets.begin(), sets.end(), usable)) {
            // A broken map: no drawing can succeed, so the boss stays where it is written.
            Log::Error("map of stage board: no usable " + prefix + " set; the boss stays where the map puts it");
            m_BossPoint.clear();
            m_BossType.push_back(LumoPoint{x, y});
            m_RandCheck = true;
            return;
        }
        int r;
        // Draws again until a usable set comes up. The check above has made sure there is at least
        // one, which is what lets this loop end.
        do r = env.random.Range(0, static_cast<int>(sets.size()) - 1);
        while (!usable(r));
        m_BossPoint = m_rules.bossPoints[prefix + std::to_string(r)];
        m_RandCheck = true;
    }
    if (m_BossPoint.empty()) return;
    const LumoPoint q = m_BossPoint.front();
    // Each point serves one boss, so it is taken off the list as soon as it is read.
    m_BossPoint.erase(m_BossPoint.begin());
    if (!IsOnBoard(q.x, q.y)) return;
    const std::uint8_t atQ = m_codes[Index(q.x, q.y)];
    m_codes[Index(q.x, q.y)] = static_cast<std::uint8_t>(c);
    m_codes[Index(x, y)] = atQ;
    m_BossType.push_back(q);
    // The point may have held a boss code too, which has now landed here. It is sent on to the
    // next point; since each call uses one up, the recursion ends at the latest when the list is
    // empty.
    const Code now = code(x, y);
    if (IsBossCode(now) && std::find(m_BossType.begin(), m_BossType.end(), LumoPoint{x, y}) == m_BossType.end())
        PlaceBoss(x, y, env);
}

// Besides filling the cell it remembers the uid of a special piece, and both boss types share one
// number. Writing an empty piece leaves those numbers alone, so Find reports (-1, -1) for a piece
// that is off the board for a while.
void LumoBoardModel::Set(int x, int y, const LumoPiece& p) {
    if (!IsOnBoard(x, y)) return;
    m_blocks[Index(x, y)] = p;
    if (!p) return;
    switch (p.type) {
        case T::Knight: m_knight = p.uid; break;
        case T::Princess: m_princess = p.uid; break;
        case T::DoorKeeper: m_door = p.uid; break;
        case T::Rescuer: m_rescuer = p.uid; break;
        case T::Wizard: m_wizard = p.uid; break;
        case T::Princess2: m_princess2 = p.uid; break;
        case T::King: m_king = p.uid; break;
        case T::CampFire: m_camp = p.uid; break;
        case T::Merchant: m_merchant = p.uid; break;
        case T::Boss:
        case T::MBoss: m_boss = p.uid; break;
        default: break;
    }
}

LumoPoint LumoBoardModel::Find(std::int32_t uid) const {
    // 0 stands for no piece. Without this guard it would match a cell whose uid is still 0.
    if (uid == 0) return {-1, -1};
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x)
            if (m_blocks[Index(x, y)].uid == uid) return {x, y};
    return {-1, -1};
}

// The loops do not stop at a hit, so with several goals on the board the last one in reading order
// is returned. KeyCell works the same way, while FirstWhere returns the first.
LumoPoint LumoBoardModel::GoalCell() const {
    LumoPoint goal{-1, -1};
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x) switch (piece(x, y).type) {
                case T::Princess:
                case T::Castle:
                case T::Rescuer:
                case T::Boss:
                case T::MBoss:
                case T::King:
                case T::CampFire:
                case T::Merchant: goal = {x, y}; break;
                default: break;
            }
    return goal;
}

LumoPoint LumoBoardModel::KeyCell() const {
    LumoPoint key{-1, -1};
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x)
            if (piece(x, y).type == T::Key || piece(x, y).type == T::TorchLight) key = {x, y};
    return key;
}

// ------------------------------------------------------------------ pieces

LumoPiece LumoBoardModel::CreateBlock(LumoPieceRes res, LumoBoardEnv& env) {
    LumoPiece p = LumoPieces::Make(res);
    // The counter lives in the environment and goes up before use, so pieces made through the same
    // environment get different numbers.
    p.uid = ++env.nextUid;
    // Only a monster costs a random draw here. Another draw in this place would shift the results
    // that follow it.
    if (p.type == T::Monster)
        p.attackTotal = static_cast<std::int16_t>(env.random.Range(LumoConfig::MONSTER_ATTACK_MIN, LumoConfig::MONSTER_ATTACK_MAX));
    return p;
}

// Draws one piece with equal chances among the map's colours plus one place each for a log and a
// coin, if these are open. The new piece is returned, not placed; the caller does that with Set.
LumoPiece LumoBoardModel::AddBlock(int, int, bool IsCreate, LumoBoardEnv& env) {
    bool logSlot = false, coinSlot = false;
    if (!IsCreate) {
        const int maxLog = m_rules.maxLimitLog.get(), maxCoin = m_rules.maxLimitCoin.get();
        // A log needs three things: the map allows it, fewer than the limit are on the board, and
        // the goal is not yet reached. The count is read but not raised here, so it is as fresh as
        // the last CheckLogCoin. Coins follow the same rule.
        logSlot = maxLog > 0 && nLogCount < maxLog && env.logsCollected < m_rules.completeLog.get();
        coinSlot = maxCoin > 0 && nCoinCount < maxCoin && env.coinsCollected < m_rules.completeCoin.get();
    }
    const int n = static_cast<int>(m_rules.useBlock.size());
    const int k = (logSlot ? 1 : 0) + (coinSlot ? 1 : 0);
    if (n + k == 0) return LumoPiece{};
    // With four colours and both places open, a runs from 0 to 5: 0 to 3 pick a colour, 4 is the
    // log and 5 the coin. If only the coin is open, a ends at 4 and that is the coin.
    const int a = env.random.Range(0, n + k - 1);
    // The map counts colours from 0 and the pieces from 1, hence the + 1.
    if (a < n) return CreateBlock(LumoPieces::Colour(m_rules.useBlock[static_cast<size_t>(a)] + 1), env);
    if (a == n) return CreateBlock(LumoPieces::OfCode(logSlot ? Code::Log : Code::Coin), env);
    return CreateBlock(LumoPieces::OfCode(Code::Coin), env);
}

void LumoBoardModel::CheckLogCoin() {
    nLogCount = nCoinCount = 0;
    for (const LumoPiece& b : m_blocks) {
        if (!b) continue;
        if (b.item == LumoPieceItem::Log) ++nLogCount;
        if (b.item == LumoPieceItem::Coin) ++nCoinCount;
    }
}

bool LumoBoardModel::IsEqualType(int x, int y, T type) const {
    const LumoPiece& b = piece(x, y);
    return b && b.type == type;
}

// --------------------------------------------------------------- footsteps

void LumoBoardModel::ShowFootstep(int x, int y, bool shown) {
    if (HasFootstep(x, y)) m_foot[Index(x, y)] = shown ? 2 : 1;
}

// Shown cells go back to 1 and cells outside the field stay 0, so the mask of the field is not
// lost.
void LumoBoardModel::HideFootsteps() {
    for (auto& f : m_foot)
        if (f) f = 1;
}

std::vector<LumoPoint> LumoBoardModel::ShownFootsteps() const {
    std::vector<LumoPoint> out;
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x)
            if (IsFootstepShown(x, y)) out.push_back({x, y});
    return out;
}

// ----------------------------------------------------------------- queries

namespace {
// Scans row by row from the top and returns the first match. No match gives (-1, -1), so callers
// test x >= 0.
template <class F>
LumoPoint FirstWhere(const LumoBoardModel& b, F match) {
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (const LumoPiece& p = b.piece(x, y); p && match(p)) return {x, y};
    return {-1, -1};
}
}  // namespace

bool LumoBoardModel::isSummon() const {
    return FirstWhere(*this, [](const LumoPiece& p) { return p.type == T::Monster; }).x >= 0;
}

// Does not look for a wizard: on a wizard map it tells whether there is a monster or a boss left
// to attack.
bool LumoBoardModel::isWizard(bool wizardMap) const {
    return wizardMap && FindMonster().x >= 0;
}

bool LumoBoardModel::IsSearch() const {
    return FirstWhere(*this, [](const LumoPiece& p) { return p.type == T::CampFire; }).x >= 0;
}

// True when no key and no torch light lies on the board. A map that had neither from the start
// therefore also answers true.
bool LumoBoardModel::IsHaveKey() const {
    return FirstWhere(*this, [](const LumoPiece& p) { return p.type == T::Key || p.type == T::TorchLight; }).x < 0;
}

bool LumoBoardModel::CheckKeyBlock(int x, int y) const { return IsEqualType(x, y, T::Key) || IsEqualType(x, y, T::TorchLight); }

bool LumoBoardModel::CheckPrincess(int x, int y) const {
    const LumoPiece& b = piece(x, y);
    if (!b) return false;
    for (std::int32_t goal : {m_princess, m_rescuer, m_merchant, m_king, m_camp})
        if (goal == b.uid) return true;
    return false;
}

// Gives the piece's id, or -1 when the cell is empty, the piece cannot be destroyed, or the boss
// is flying.
int LumoBoardModel::CheckDestroyBlock(int x, int y, bool bossFlying) const {
    const LumoPiece& b = piece(x, y);
    if (!b || !b.destroy || bossFlying) return -1;
    return b.id;
}

LumoPoint LumoBoardModel::FindMonster() const {
    return FirstWhere(*this, [](const LumoPiece& p) { return p.type == T::Monster || p.type == T::Boss || p.type == T::MBoss; });
}

LumoPoint LumoBoardModel::FindSummon() const {
    return FirstWhere(*this, [](const LumoPiece& p) { return p.type == T::Summon; });
}

LumoPoint LumoBoardModel::WizardAttack() const {
    return FirstWhere(*this, [](const LumoPiece& p) { return p.type == T::Wizard; });
}

int LumoBoardModel::GetNormalBlockCount() const {
    int n = 0;
    for (const LumoPiece& b : m_blocks) n += b && b.type == T::Normal ? 1 : 0;
    return n;
}

std::vector<LumoPoint> LumoBoardModel::SearchNormalBlock() const {
    std::vector<LumoPoint> out;
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x)
            if (IsEqualType(x, y, T::Normal)) out.push_back({x, y});
    return out;
}

// ---------------------------------------------------------------- searches

bool LumoBoardModel::Contains(const std::vector<LumoPoint>& list, LumoPoint c) const {
    return std::find(list.begin(), list.end(), c) != list.end();
}

// Adds to the list instead of replacing it. Cells that are already in the list act as walls: they
// are neither added again nor walked through.
void LumoBoardModel::SearchSameBlock(int nX, int nY, int nID, std::vector<LumoPoint>& list) const {
    // A walk from the cell, then left, right, up and down, each direction
    // walked to its end before the next. A mark per cell stands in for a look
    // through the list (cells already in it count as found), and a stack of
    // cells still to look at for the calls.
    thread_local std::vector<std::uint8_t> found;
    thread_local std::vector<LumoPoint> next;
    found.assign(m_blocks.size(), 0);
    for (LumoPoint c : list)
        if (IsOnBoard(c.x, c.y)) found[Index(c.x, c.y)] = 1;
    next.clear();
    next.push_back({nX, nY});
    while (!next.empty()) {
        const LumoPoint c = next.back();
        next.pop_back();
        const LumoPiece& b = piece(c.x, c.y);
        // Has to come before the mark is looked up. Neighbours are pushed without a check of the
        // board's edge, and Index is valid only for cells on it.
        if (!b || b.type != T::Normal || b.id != nID) continue;
        std::uint8_t& mark = found[Index(c.x, c.y)];
        if (mark) continue;
        mark = 1;
        list.push_back(c);
        // Pushed in reverse: the left neighbour is looked at first.
        next.push_back({c.x, c.y + 1});
        next.push_back({c.x, c.y - 1});
        next.push_back({c.x + 1, c.y});
        next.push_back({c.x - 1, c.y});
    }
}

// Collects the groups that have reached the overMatchCount of at least one of their blocks. Take a
// group of five with limits 7 and 4 in it: the block with 7 records size 5 and lists nothing, then
// the block with 4 searches again and lists all five. The remaining blocks are already marked and
// are skipped.
void LumoBoardModel::SearchOverMatch(std::vector<LumoPoint>& list) const {
    list.clear();
    // A group is the same set from any of its blocks: once searched, its size
    // is known for each of them, and a block of a group already listed adds
    // nothing. Only a block whose group may be listed from it is searched.
    thread_local std::vector<int> groupSize;
    thread_local std::vector<std::uint8_t> listed;
    groupSize.assign(m_blocks.size(), 0);
    listed.assign(m_blocks.size(), 0);
    std::vector<LumoPoint> group;
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x) {
            const LumoPiece& b = piece(x, y);
            if (!b || b.type != T::Normal || b.overMatchCount <= 0) continue;
            const size_t i = Index(x, y);
            if (listed[i] || (groupSize[i] > 0 && groupSize[i] < b.overMatchCount)) continue;
            group.clear();
            SearchSameBlock(x, y, b.id, group);
            for (LumoPoint g : group) groupSize[Index(g.x, g.y)] = static_cast<int>(group.size());
            if (static_cast<int>(group.size()) < b.overMatchCount) continue;
            for (LumoPoint g : group)
                if (std::uint8_t& in = listed[Index(g.x, g.y)]; !in) {
                    in = 1;
                    list.push_back(g);
                }
        }
}

// Returns true as soon as one block it can reach has a neighbour of the same id. Until then it
// gathers the Normal blocks it passes, and the list doubles as the record of visited cells. The
// root may be another kind of piece; it starts the walk but is not listed.
bool LumoBoardModel::ReSortWalk(int x, int y, bool root, std::vector<LumoPoint>& list) const {
    const LumoPiece& b = piece(x, y);
    if (!b || (!root && b.type != T::Normal) || Contains(list, {x, y})) return false;
    for (auto [dx, dy] : kAround) {
        const LumoPiece& n = piece(x + dx, y + dy);
        if (n && n.type == T::Normal && n.id == b.id) return true;  // a pair is left
    }
    if (b.type == T::Normal) list.push_back({x, y});
    return ReSortWalk(x - 1, y, false, list) || ReSortWalk(x + 1, y, false, list) || ReSortWalk(x, y - 1, false, list) ||
           ReSortWalk(x, y + 1, false, list);
}

// An empty list has two meanings: a pair is still there, or no block can be reached from the cell.
// Otherwise it holds the blocks without a partner.
std::vector<LumoPoint> LumoBoardModel::SearchReSort(int nX, int nY) const {
    std::vector<LumoPoint> list;
    if (ReSortWalk(nX, nY, true, list)) list.clear();
    return list;
}

void LumoBoardModel::ChangeBlock(int nX, int nY, LumoBoardEnv& env) {
    // A copy, not a reference, because the cell is emptied before the old uid and id are used for
    // the event.
    const LumoPiece old = piece(nX, nY);
    if (!old || old.type != T::Normal) return;
    Clear(nX, nY);
    const LumoPiece fresh = AddBlock(nX, nY, false, env);
    LumoStageEvent e;
    e.kind = LumoStageEventKind::Recoloured;
    e.uid = old.uid;
    e.at = {nX, nY};
    // If nothing can be drawn, the event still goes out without a new uid, and
    // LumoBlockManager::Recolour then only takes the old piece away.
    if (fresh) {
        Set(nX, nY, fresh);
        e.uid2 = fresh.uid;
        e.value = fresh.res;
        e.value2 = fresh.id != old.id ? 1 : 0;
    }
    env.Emit(std::move(e));
}

// -------------------------------------------------------------------- drop

float LumoBoardModel::speed() const { return LumoConfig::BLOCK_SPEED[static_cast<size_t>(LumoConfig::WidthIndex(m_nWidth))]; }
float LumoBoardModel::accSpeed() const {
    return LumoConfig::BLOCK_ACC_SPEED[static_cast<size_t>(LumoConfig::WidthIndex(m_nWidth))];
}

// Rebuilds the slots from the pieces at the start of a drop; nothing in them carries over from the
// last one.
void LumoBoardModel::SlotInit() {
    m_slots.assign(static_cast<size_t>(m_nWidth * m_nHeight), LumoSlot{});
    m_travelling.clear();
    m_nMovingSlots = 0;
    m_slotActive.assign(m_slots.size(), 0);
    for (int x = 0; x < m_nWidth; ++x) {
        const int entry = m_nBeginY[static_cast<size_t>(x)];
        const bool createOn = static_cast<size_t>(x) < m_rules.createBlock.size() && m_rules.createBlock[static_cast<size_t>(x)];
        bool closed = false;  // a cell above closes the column
        for (int y = 0; y < m_nHeight; ++y) {
            LumoSlot& s = m_slots[Index(x, y)];
            s.m_nX = x;
            s.m_nY = y;
            const LumoPiece& b = piece(x, y);
            // A fixed entry cell becomes a Fixed slot and not a Create slot, because this test
            // comes before the one for the entry row.
            const bool fixed = b && (b.type == T::Empty || b.fixed);
            if (fixed) {
                s.m_eType = LumoSlot::E_TYPE::Fixed;
            } else {
                const bool isEntry = y == entry;
                s.m_eType = isEntry ? LumoSlot::E_TYPE::Create : LumoSlot::E_TYPE::Normal;
                s.m_IsCreateBlock = isEntry && createOn;
                s.m_block = b;
            }
            // Written before closed is updated, so it speaks of the cells above and not of this
            // one. With the entry in row 0, creation on and a fixed piece in row 2, rows 0 to 2
            // get false and row 3 gets true.
            s.m_IsClosedAbove = closed;
            s.UpdateParent(*this);
            m_slotActive[Index(x, y)] = s.MayUpdate() ? 1 : 0;
            closed = closed || fixed || (y == entry && !createOn);
        }
    }
}

// The passes over the slots skip the slots with nothing to do (most of them:
// pieces at rest or on their way), which the board keeps track of.
bool LumoBoardModel::SlotMayUpdate(size_t i) const {
    // m_slotActive is a stored copy of MayUpdate, so code that changes a slot has to refresh it.
    // The assert compares the two in debug builds.
    assert(m_slotActive[i] == (m_slots[i].MayUpdate() ? 1 : 0));
    return m_slotActive[i] != 0;
}

// Two passes: straight moves in all columns first, from the bottom up, then the cross moves. The
// flag is asked again in the second pass because the first may have changed it.
void LumoBoardModel::SlotCheck(LumoBoardEnv& env) {
    for (int x = 0; x < m_nWidth; ++x)
        for (int y = m_nHeight - 1; y >= 0; --y)
            if (const size_t i = Index(x, y); SlotMayUpdate(i)) m_slots[i].Update(*this, env);
    for (int x = 0; x < m_nWidth; ++x)
        for (int y = m_nHeight - 1; y >= 0; --y)
            if (const size_t i = Index(x, y); SlotMayUpdate(i) && m_slots[i].MayUpdateCross()) m_slots[i].UpdateCross(*this, env);
}

bool LumoBoardModel::SlotIsEndMoveing() const { return m_nMovingSlots == 0; }

// The same two passes as SlotCheck, but cell (nX, nY) is left out and the first pass runs row by
// row from the top.
void LumoBoardModel::SlotEndMoveing(int nX, int nY, LumoBoardEnv& env) {
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x)
            if (const size_t i = Index(x, y); (x != nX || y != nY) && SlotMayUpdate(i)) m_slots[i].Update(*this, env);
    for (int x = 0; x < m_nWidth; ++x)
        for (int y = m_nHeight - 1; y >= 0; --y)
            if (const size_t i = Index(x, y); (x != nX || y != nY) && SlotMayUpdate(i) && m_slots[i].MayUpdateCross())
                m_slots[i].UpdateCross(*this, env);
}

// Returns the slot that names (nX, nY) as its real parent, not the parent of (nX, nY). The pointer
// leads into m_slots, so it should not be kept beyond the current drop.
LumoSlot* LumoBoardModel::FindSlotParent(int nX, int nY) {
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x) {
            LumoSlot& s = m_slots[Index(x, y)];
            if (s.m_nRealParentX == nX && s.m_nRealParentY == nY && (x != nX || y != nY)) return &s;
        }
    return nullptr;
}

bool LumoBoardModel::FindSlotNormalBlock(int nX, int nY) const {
    if (!IsOnBoard(nX, nY) || !piece(nX, nY)) return false;
    // The piece need not be of type Normal: whatever stands in a slot that is not Fixed counts.
    return m_slots[Index(nX, nY)].m_eType != LumoSlot::E_TYPE::Fixed;
}

// Runs the whole fall at once and returns its length in frames. Nothing is awaited; PlayDrop later
// spreads the events over real time with the help of their ticks.
int LumoBoardModel::Drop(LumoBoardEnv& env) {
    LumoStageEvent start;
    start.kind = LumoStageEventKind::DropStarted;
    env.Emit(start);
    SlotInit();
    const float v0 = speed(), gain = accSpeed() * kFrameSeconds;
    int frame = 0;
    bool changed = true;  // the first frame always looks
    // A drop is over within seconds; the bound only guards a broken board.
    for (frame = 1; frame < 60 * 600; ++frame) {
        env.tick = frame;
        bool arrived = false;
        // Only pieces on their way move; each moves on its own, so the order
        // of the slots does not matter.
        size_t kept = 0;
        // The list is compacted in place. kept does not run ahead of the entry being read, so a
        // write only hits entries already handled. Arrived pieces are not copied and drop out at
        // the resize.
        for (const int i : m_travelling) {
            LumoSlot& s = m_slots[static_cast<size_t>(i)];
            if (!s.m_block || s.m_fRemaining <= 0) continue;
            // The speed is taken before the gain is added. With a first step of 10 growing by 1
            // per frame and 25 to go, the piece moves 10, then 11, and arrives in the third frame;
            // what is left of that step is discarded.
            const float v = v0 + s.m_fAccSpeed;
            s.m_fAccSpeed += gain;
            const float step = v * kFrameSeconds;
            if (s.m_fRemaining <= step) {
                s.m_fRemaining = 0;
                arrived = true;
                // The stored flag is refreshed by hand here, because SlotCheck would otherwise
                // pass over the slot where the piece has just arrived.
                m_slotActive[static_cast<size_t>(i)] = 1;  // the piece is there
            } else {
                s.m_fRemaining -= step;
                m_travelling[kept++] = i;
            }
        }
        m_travelling.resize(kept);
        // Slots only change when a piece arrives or the last frame changed
        // something: a frame without either would find what the last one did.
        if (arrived || changed) {
            // Cleared before the pass, so afterwards it tells about this frame alone.
            m_slotsChanged = false;
            SlotCheck(env);
            changed = m_slotsChanged;
        }
        // Asked after SlotCheck, since an arrival can set the next piece in motion. Asked earlier,
        // it could end the drop between two moves.
        if (SlotIsEndMoveing()) break;
    }
    env.tick = 0;
    LumoStageEvent end;
    end.kind = LumoStageEventKind::DropEnded;
    // PlayDrop reads this frame count to know how long to go on after the last event.
    end.value = frame;
    env.Emit(end);
    return frame;
}

// ------------------------------------------------------------------- moves

bool LumoBoardModel::IsEnableMove(const std::vector<LumoPoint>& group, bool wizardMap, bool princessMap,
                                  MoveFlags& flags) const {
    auto beside = [&](LumoPoint w) {
        if (w.x < 0) return false;
        for (LumoPoint c : group)
            if (std::abs(c.x - w.x) + std::abs(c.y - w.y) == 1) return true;
        return false;
    };
    if (beside(blockKnight())) flags.KnightMove = true;
    bool partner = false;
    if (wizardMap || princessMap) {
        if (beside(princessMap ? blockPrincess2() : blockWizard())) {
            partner = true;
            (princessMap ? flags.PrincessMove : flags.WizardMove) = true;
        }
    }
    if (flags.KnightMove && !partner) {
        flags.KnightMove = false;  // only the knight: he walks
        return true;
    }
    if (partner && !flags.KnightMove) return true;
    if (partner && flags.KnightMove) {
        flags.SecletMove = true;  // the player chooses
        return true;
    }
    return false;
}

// Looks left, right, up and down, and the first river wins. It also sets BridgeDir as it goes,
// which MakeBridge reads right after the call.
LumoPoint LumoBoardModel::IsMakeBridge() {
    const LumoPoint k = blockKnight();
    if (k.x < 0) return {-1, -1};
    for (auto [dx, dy, vertical] : {std::tuple{-1, 0, false}, std::tuple{1, 0, false}, std::tuple{0, -1, true},
                                    std::tuple{0, 1, true}}) {
        if (IsEqualType(k.x + dx, k.y + dy, T::River)) {
            BridgeDir = vertical;
            return {k.x + dx, k.y + dy};
        }
    }
    return {-1, -1};
}

void LumoBoardModel::MakeBridge(LumoBoardEnv& env) {
    if (m_IsBridge) return;  // one bridge per board
    const LumoPoint r = IsMakeBridge();
    const LumoPoint k = blockKnight();
    if (r.x < 0 || k.x < 0) return;
    // River and knight are copied because the lines below overwrite both cells. The bridge gets a
    // number but no cell in the model; it exists for the events only.
    const LumoPiece river = piece(r);
    const LumoPiece bridge = CreateBlock(BridgeDir ? LumoPieces::kBridgeVertical : LumoPieces::kBridge, env);
    const LumoPiece knight = piece(k);
    Set(r.x, r.y, knight);  // the knight stands on the bridge, which stays drawn under him
    Clear(k.x, k.y);
    m_IsBridge = true;
    LumoStageEvent e;
    e.kind = LumoStageEventKind::BridgeBuilt;
    e.uid = bridge.uid;
    e.uid2 = river.uid;
    e.at = r;
    e.value = BridgeDir ? 1 : 0;
    // Has to go out before the walk. The screen empties the river's cell when it draws the bridge,
    // and would otherwise wipe out the knight who had just entered it.
    env.Emit(e);
    LumoStageEvent walk;
    walk.kind = LumoStageEventKind::PieceWalkedOnBridge;
    walk.uid = knight.uid;
    walk.at = k;
    walk.to = r;
    env.Emit(walk);
}

bool LumoBoardModel::IsDoorKeeper() const {
    const LumoPoint k = blockKnight();
    if (k.x < 0) return false;
    return IsEqualType(k.x - 1, k.y, T::DoorKeeper) || IsEqualType(k.x + 1, k.y, T::DoorKeeper) ||
           IsEqualType(k.x, k.y - 1, T::DoorKeeper) || IsEqualType(k.x, k.y + 1, T::DoorKeeper);
}

// True when the last door is gone but a keeper still stands, so the keepers are due to be removed
// too.
bool LumoBoardModel::IsDestroyDoorKeeper() const {
    bool door = false, keeper = false;
    for (const LumoPiece& b : m_blocks) {
        door = door || (b && b.type == T::Door);
        keeper = keeper || (b && b.type == T::DoorKeeper);
    }
    return !door && keeper;
}

void LumoBoardModel::RemoveAll(T kind, LumoBoardEnv& env) {
    for (int x = 0; x < m_nWidth; ++x)
        for (int y = 0; y < m_nHeight; ++y)
            if (const LumoPiece b = piece(x, y); b && b.type == kind) {
                // The loop works on a copy of the piece, so its uid is still there for the event
                // once the cell is empty.
                Clear(x, y);
                LumoStageEvent e;
                e.kind = LumoStageEventKind::PieceRemoved;
                e.uid = b.uid;
                e.at = {x, y};
                env.Emit(e);
            }
}

void LumoBoardModel::DestroyDoorKeeper(LumoBoardEnv& env) {
    RemoveAll(T::DoorKeeper, env);
    // Follows the removals, and is sent even if there was no keeper to remove.
    LumoStageEvent e;
    e.kind = LumoStageEventKind::KeepersGone;
    env.Emit(e);
}

// ---------------------------------------------- monsters, obstacles, allies

void LumoBoardModel::UpdateMonsterAttackCount(LumoBoardEnv& env) {
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x) {
            LumoPiece& m = m_blocks[Index(x, y)];
            if (!m || m.type != T::Monster) continue;
            // An awake monster counts up by one. With sleepCount 1 it only announces that it is
            // about to wake and does not count; with 2 or more nothing happens. The sleep counter
            // itself is not lowered here.
            if (m.sleepCount <= 0) {
                ++m.attackCount;
            } else if (m.sleepCount == 1) {
                m.sleepMarked = false;
                LumoStageEvent e;
                e.kind = LumoStageEventKind::SleepEnding;
                e.uid = m.uid;
                e.at = {x, y};
                env.Emit(e);
            }
        }
}

bool LumoBoardModel::SwapBlock(int x, int y, int nx, int ny) {
    // A monster does not change places with another monster. The other cell may be empty, and the
    // piece then simply moves there.
    if (!IsOnBoard(x, y) || !IsOnBoard(nx, ny) || IsEqualType(nx, ny, T::Monster)) return false;
    // Copies, since the first Set would otherwise change what the second one writes. No event is
    // sent, so the caller has to tell the screen.
    const LumoPiece a = piece(x, y), b = piece(nx, ny);
    Set(x, y, b);
    Set(nx, ny, a);
    return true;
}

LumoPoint LumoBoardModel::CheckSummonAttackCount() const {
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x)
            if (const LumoPiece& p = piece(x, y); p.type == T::Summon && p.attackCount <= 0) return {x, y};
    return {-1, -1};
}

LumoPiece LumoBoardModel::AddSummon(int n, int x, int y, LumoBoardEnv& env) {
    LumoPiece fellow = CreateBlock(LumoPieces::kFellow, env);
    // The count given by the caller is cut at SUMMON_MAX_ATTACK_COUNT.
    fellow.attackCount = static_cast<std::int16_t>(std::min(LumoConfig::SUMMON_MAX_ATTACK_COUNT, n));
    Set(x, y, fellow);
    return fellow;
}

// Lifts the piece off the board and gives it to the caller. Its remembered uid stays, so a later
// Set of the same piece makes it findable again.
LumoPiece LumoBoardModel::Take(LumoPoint c) {
    const LumoPiece p = piece(c);
    Clear(c.x, c.y);
    return p;
}

// The unlock sound comes with the sound catalogue.
void LumoBoardModel::DestroyDoor(LumoBoardEnv& env) {
    RemoveAll(T::Door, env);
    LumoStageEvent e;
    e.kind = LumoStageEventKind::DoorsOpened;
    env.Emit(e);
}

bool LumoBoardModel::operator==(const LumoBoardModel& o) const {
    // The slots are not compared, because SlotInit builds them anew for each drop.
    return m_nWidth == o.m_nWidth && m_nHeight == o.m_nHeight && m_blocks == o.m_blocks && m_codes == o.m_codes &&
           m_foot == o.m_foot && m_nBeginY == o.m_nBeginY && nLogCount == o.nLogCount && nCoinCount == o.nCoinCount &&
           m_IsBridge == o.m_IsBridge && BridgeDir == o.BridgeDir && m_knight == o.m_knight && m_door == o.m_door;
}

}  // namespace lumo

// -------------------------------------------------------------------- boss

namespace lumo {

std::vector<LumoPoint> LumoBoardModel::BossCells() const {
    std::vector<LumoPoint> cells;
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x)
            if (m_blocks[Index(x, y)] && IsBossPiece(m_blocks[Index(x, y)].type)) cells.push_back({x, y});
    return cells;
}

std::vector<LumoPoint> LumoBoardModel::SearchBossArea(LumoPoint anchor, bool bigBoss, bool withKnight) const {
    // The window: two cells of margin around the boss's own cells.
    const int x0 = anchor.x - 2, x1 = anchor.x + (bigBoss ? 4 : 3);
    const int y0 = anchor.y - 2, y1 = anchor.y + (bigBoss ? 3 : 2);
    auto open = [&](int x, int y) {
        if (!IsOnBoard(x, y) || x < x0 || x > x1 || y < y0 || y > y1) return false;
        const LumoPiece& p = piece(x, y);
        return p && (p.type == T::Normal || (withKnight && p.type == T::Knight));
    };
    std::vector<LumoPoint> list;
    // Walks up a column while it is open, branching right, left and down at
    // every cell; a cell already listed ends that walk.
    auto flood = [&](auto& self, int x, int y) -> void {
        for (; open(x, y); --y) {
            if (Contains(list, {x, y})) return;
            list.push_back({x, y});
            self(self, x + 1, y);
            self(self, x - 1, y);
            self(self, x, y + 1);
        }
    };
    // Starts beside the anchor on four sides and goes two cells out only if the first round found
    // nothing. The four walks share one list, so areas that meet are not listed twice.
    for (int d = 1; d <= 2 && list.empty(); ++d) {
        flood(flood, anchor.x + d, anchor.y);
        flood(flood, anchor.x - d, anchor.y);
        flood(flood, anchor.x, anchor.y + d);
        flood(flood, anchor.x, anchor.y - d);
    }
    return list;
}

// Counts up from 0 to the first missing number, so a gap hides the sets behind it.
int LumoBoardModel::PointSetCount(const std::string& prefix) const {
    int n = 0;
    while (m_rules.bossPoints.count(prefix + std::to_string(n))) ++n;
    return n;
}

const std::vector<LumoPoint>* LumoBoardModel::PointSet(const std::string& prefix, int n) const {
    auto it = m_rules.bossPoints.find(prefix + std::to_string(n));
    // The pointer leads into m_rules and holds until the rules are loaded again; a missing set
    // gives nullptr.
    return it == m_rules.bossPoints.end() ? nullptr : &it->second;
}

}  // namespace lumo
