#include "stage/LumoBlockManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/GPoolManager.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Sprite.h"
#include "platform/Time.h"
#include "stage/LumoConfig.h"

namespace lumo {

using T = LumoBlock::E_TYPE;
using Code = LumoMapData::E_BLOCK_TYPE;

bool LumoBlockManager::WizardMap = false;
bool LumoBlockManager::PrincessMap = false;
bool LumoBlockManager::RescuerWizardMap = false;
bool LumoBlockManager::KnightMove = false;
bool LumoBlockManager::WizardMove = false;
bool LumoBlockManager::PrincessMove = false;
bool LumoBlockManager::SecletMove = false;
bool LumoBlockManager::PrincessDamage = false;
bool LumoBlockManager::ShakeCheck = false;
Vec2 LumoBlockManager::ArrivePoint{};
Vec2 LumoBlockManager::KeyPoint{};
bool LumoBlockManager::BossFlying = false;

void LumoBlockManager::ResetFlags() {
    WizardMap = PrincessMap = RescuerWizardMap = false;
    KnightMove = WizardMove = PrincessMove = SecletMove = false;
    PrincessDamage = ShakeCheck = BossFlying = false;
    ArrivePoint = KeyPoint = Vec2{};
}

namespace {

bool IsBossCode(Code c) { return c >= Code::MBoss1 && c <= Code::BossField; }
bool IsMidBossCode(Code c) { return c == Code::MBoss1 || c == Code::MBoss2 || c == Code::MBossField; }

}  // namespace

// ---------------------------------------------------------------- building

void LumoBlockManager::Awake() {
    m_goBlockP = gameObject()->Find("Block");
    m_goTileP = gameObject()->Find("Tiles");
    m_goRoadP = gameObject()->Find("Road");
    // A board made in code (tests) gets its three parents here.
    if (!m_goBlockP) m_goBlockP = gameObject()->engine().CreateObject("Block", gameObject());
    if (!m_goTileP) m_goTileP = gameObject()->engine().CreateObject("Tiles", gameObject());
    if (!m_goRoadP) m_goRoadP = gameObject()->engine().CreateObject("Road", gameObject());
}

void LumoBlockManager::SetSize(int width, int height) {
    m_nWidth = width;
    m_nHeight = height;
    m_fBlockSize = std::floor(m_fScale * LumoConfig::BLOCK_WIDTH);
    m_blocks.assign(static_cast<size_t>(width * height), nullptr);
    m_slots.assign(static_cast<size_t>(width * height), LumoSlot{});
    m_goFootStep.assign(static_cast<size_t>(width * height), nullptr);
    m_nBeginY.assign(static_cast<size_t>(width), 0);
}

bool LumoBlockManager::Load(LumoMapData mapData) {
    m_mapData = std::move(mapData);
    SetSize(m_mapData.width(), m_mapData.height());
    m_RandCheck = false;
    m_BossPoint.clear();
    m_BossType.clear();
    bool first = true;
    // Pieces, rows from the top, cells from the left.
    for (int y = 0; y < m_nHeight; ++y) {
        for (int x = 0; x < m_nWidth; ++x) {
            Code c = m_mapData.cell(x, y);
            if (IsBossCode(c) && std::find(m_BossType.begin(), m_BossType.end(), LumoPoint{x, y}) == m_BossType.end()) {
                PlaceBoss(x, y);
                c = m_mapData.cell(x, y);
                if (IsBossCode(c) && std::find(m_BossType.begin(), m_BossType.end(), LumoPoint{x, y}) == m_BossType.end())
                    continue;  // no point was left for it
            }
            LumoBlock* b = nullptr;
            if (c == Code::Block)
                b = AddBlock(x, y, true);
            else
                b = CreateBlock(std::string("Prefabs_v2/Block/") + LumoMapData::TypeName(c), x, y);
            if (!b) continue;
            block(x, y, b);
            b->vTarget(b->gameObject()->localPosition());
            if (first) {
                m_ptStartSize = Vec2{b->gameObject()->localPosition().x, b->gameObject()->localPosition().y};
                first = false;
            }
            if (c == Code::Rescuer) {
                RescuerWizardMap = true;
                if (host.onRescuerMap) host.onRescuerMap();
            } else if (c == Code::Wizard) {
                WizardMap = true;
            } else if (c == Code::Princess2) {
                PrincessMap = true;
                if (host.onPrincessMap) host.onPrincessMap(m_mapData.maxPrincessHp());
            }
        }
    }
    m_BossType.clear();

    // Footsteps on every field cell, and the field's quarters for the tiles.
    std::vector<std::vector<int>> quarters(static_cast<size_t>(2 * m_nWidth + 2),
                                           std::vector<int>(static_cast<size_t>(2 * m_nHeight + 2), 0));
    for (int x = 0; x < m_nWidth; ++x) {
        for (int y = 0; y < m_nHeight; ++y) {
            const LumoBlock* b = block(x, y);
            if (b && b->type() == T::Empty) continue;
            GameObject* foot = gameObject()->engine().Instantiate("Prefabs_v2/Block/FootStep", m_goRoadP);
            if (foot) {
                foot->localPosition(GetSel2Pos(x, y));
                foot->localScale(Vec3{m_fScale, m_fScale, 1});
                foot->SetActive(false);
                TapListener::Get(foot)->onClick = [this](GameObject* go) {
                    if (host.onClickMove) host.onClickMove(go);
                };
                m_goFootStep[Index(x, y)] = foot;
            }
            for (int qx = 2 * x + 1; qx <= 2 * x + 2; ++qx)
                for (int qy = 2 * y + 1; qy <= 2 * y + 2; ++qy) quarters[static_cast<size_t>(qx)][static_cast<size_t>(qy)] = 1;
        }
    }
    // Entry rows: the first piece of each column that is not Empty.
    for (int x = 0; x < m_nWidth; ++x) {
        int entry = m_nHeight - 1;
        for (int y = 0; y < m_nHeight; ++y) {
            const LumoBlock* b = block(x, y);
            if (!b || b->type() != T::Empty) {
                entry = y;
                break;
            }
        }
        m_nBeginY[static_cast<size_t>(x)] = entry;
    }
    m_slots.assign(m_slots.size(), LumoSlot{});
    SetJoinedSprites();
    BuildTiles(quarters);
    // Decorations: a checkerboard on the field.
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x) {
            if (m_mapData.cell(x, y) == Code::Empty || (x + y) % 2 != 0) continue;
            if (GameObject* deco = gameObject()->engine().Instantiate("Prefabs_v2/Tile/Tile_Deco", m_goTileP)) {
                deco->localPosition(GetSel2Pos(x, y));
                deco->localScale(Vec3{m_fScale, m_fScale, 1});
            }
        }
    // Smaller boards sit lower and further right on the screen.
    Vec3 offset{};
    switch (m_nWidth) {
        case 6: offset = Vec3{39, -80, 0}; break;
        case 7: offset = Vec3{0, -38, 0}; break;
        case 9: offset = Vec3{0, 12, 0}; break;
        case 10: offset = Vec3{0, 26, 0}; break;
        default: break;
    }
    gameObject()->localPosition(gameObject()->localPosition() + offset);
    return true;
}

void LumoBlockManager::PlaceBoss(int x, int y) {
    const Code c = m_mapData.cell(x, y);
    if (!m_RandCheck) {
        const std::string prefix = IsMidBossCode(c) ? "MBossPoint" : "BossPoint";
        std::vector<int> sets;
        for (int r = 0; m_mapData.Boss_In_Point.count(prefix + std::to_string(r)); ++r) sets.push_back(r);
        // A set is usable when one of its points stands on a block or a boss code.
        auto usable = [&](int r) {
            for (const LumoPoint& p : m_mapData.Boss_In_Point[prefix + std::to_string(r)]) {
                if (!IsOnBoard(p.x, p.y)) continue;
                const Code at = m_mapData.cell(p.x, p.y);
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
        do r = Random::Range(0, static_cast<int>(sets.size()) - 1);
        while (!usable(r));
        m_BossPoint = m_mapData.Boss_In_Point[prefix + std::to_string(r)];
        m_RandCheck = true;
    }
    if (m_BossPoint.empty()) return;
    const LumoPoint q = m_BossPoint.front();
    m_BossPoint.erase(m_BossPoint.begin());
    if (!IsOnBoard(q.x, q.y)) return;
    const Code atQ = m_mapData.cell(q.x, q.y);
    m_mapData.cell(q.x, q.y, c);
    m_mapData.cell(x, y, atQ);
    m_BossType.push_back(q);
    // The cell takes the code that came from q (possibly a boss code again).
    const Code now = m_mapData.cell(x, y);
    if (IsBossCode(now) && std::find(m_BossType.begin(), m_BossType.end(), LumoPoint{x, y}) == m_BossType.end())
        PlaceBoss(x, y);
}

void LumoBlockManager::SetJoinedSprites() {
    for (int x = 0; x < m_nWidth; ++x)
        for (int y = 0; y < m_nHeight; ++y) {
            LumoBlock* b = block(x, y);
            if (!b || (b->type() != T::River && b->type() != T::Castle && b->type() != T::Door)) continue;
            const T kind = b->type();
            const bool up = IsEqualType(x, y - 1, kind), down = IsEqualType(x, y + 1, kind);
            const bool left = IsEqualType(x - 1, y, kind), right = IsEqualType(x + 1, y, kind);
            std::optional<LumoBlock::E_SPRITE_TYPE> v;
            using S = LumoBlock::E_SPRITE_TYPE;
            if (!up && down) v = S::Top;
            if (up && down) v = S::Center;
            if (up && !down) v = S::Bottom;
            if (!left && right) v = S::HTop;
            if (left && right) v = S::HCenter;
            if (left && !right) v = S::HBottom;
            if (v) b->spriteType(*v);
        }
}

void LumoBlockManager::BuildTiles(const std::vector<std::vector<int>>& q) {
    m_listTile.clear();
    // A corner's tile is named by the four cells around it: up-left,
    // up-right, down-left, down-right (1: part of the field).
    auto flag = [&](int cx, int cy) {
        if (!IsOnBoard(cx, cy)) return '0';
        return q[static_cast<size_t>(2 * cx + 1)][static_cast<size_t>(2 * cy + 1)] ? '1' : '0';
    };
    for (int Y = 0; Y <= m_nHeight; ++Y)
        for (int X = 0; X <= m_nWidth; ++X) {
            std::string name = "Prefabs_v2/Tile/Tile_";
            name += flag(X - 1, Y - 1);
            name += flag(X, Y - 1);
            name += flag(X - 1, Y);
            name += flag(X, Y);
            GameObject* tile = gameObject()->engine().Instantiate(name, m_goTileP);
            if (!tile) continue;
            tile->localPosition(Vec3{X * m_fBlockSize, -Y * m_fBlockSize, 0});
            tile->localScale(Vec3{m_fScale, m_fScale, 1});
            for (Sprite* s : tile->GetComponentsInChildren<Sprite>(true)) m_listTile.push_back(s);
        }
}

void LumoBlockManager::Start() {
    SaveVector = gameObject()->localPosition();
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x) {
            const LumoBlock* b = block(x, y);
            if (!b) continue;
            const Vec2 cell = CellOf(b);
            switch (b->type()) {
                case T::Princess:
                case T::Castle:
                case T::Rescuer:
                case T::Boss:
                case T::MBoss:
                case T::King:
                case T::CampFire:
                case T::Merchant: ArrivePoint = cell; break;
                case T::Key:
                case T::TorchLight: KeyPoint = cell; break;
                default: break;
            }
        }
}

void LumoBlockManager::ReturnToPool(LumoBlock* b) {
    if (b && GPoolManager::IsValid()) GPoolManager::Inst().Delete(b->gameObject());
}

void LumoBlockManager::OnDisable() {
    if (!GPoolManager::IsValid()) return;
    for (LumoBlock*& b : m_blocks) {
        ReturnToPool(b);
        b = nullptr;
    }
    for (GameObject*& foot : m_goFootStep) {
        if (foot) gameObject()->engine().Destroy(foot);
        foot = nullptr;
    }
    for (auto& ref : m_listDelete) ReturnToPool(ref.get());
    m_listDelete.clear();
    m_slots.clear();
}

// ------------------------------------------------------------- coordinates

Vec3 LumoBlockManager::GetSel2Pos(int nX, int nY) const {
    return Vec3{(nX + 0.5f) * m_fBlockSize, -(nY + 0.5f) * m_fBlockSize, 0};
}

Vec2 LumoBlockManager::GetPos2Sel(Vec3 local) const {
    const float s = m_fBlockSize;
    return Vec2{std::trunc((local.x - s / 2) / s), std::trunc((-s / 2 - local.y) / s)};
}

Vec2 LumoBlockManager::CellOf(const LumoBlock* b) const { return GetPos2Sel(b->gameObject()->localPosition()); }

float LumoBlockManager::GetBlockFillAmount(Vec3 local) const {
    const int column = static_cast<int>(GetPos2Sel(local).x);
    if (column < 0 || column >= m_nWidth || static_cast<size_t>(column) >= m_nBeginY.size()) return 0;
    const float s = m_fBlockSize;
    return 1 - (local.y - (-s / 2 - s * static_cast<float>(m_nBeginY[static_cast<size_t>(column)]))) / s;
}

// ------------------------------------------------------------------ pieces

LumoBlock* LumoBlockManager::CreateBlock(const std::string& strResID, int x, int y) {
    GameObject* go = GPoolManager::Inst().Add(strResID, m_goBlockP);
    if (!go) return nullptr;
    LumoBlock* b = go->GetComponent<LumoBlock>();
    if (!b) {
        Log::Error(strResID + ": the piece has no LumoBlock");
        GPoolManager::Inst().Delete(go);
        return nullptr;
    }
    switch (b->type()) {
        case T::Normal:
        case T::Monster: {
            TapListener* tap = TapListener::Get(go);
            tap->onClick = [this](GameObject* o) {
                if (host.onClickBlock) host.onClickBlock(o);
            };
            tap->onDragEnd = [this](GameObject* o) {
                if (host.onDragBlock) host.onDragBlock(o);
            };
            break;
        }
        case T::Knight: m_blockKnight = b; break;
        case T::Princess: m_blockPrincess = b; break;
        case T::DoorKeeper: m_blockDoor = b; break;
        case T::Rescuer: m_blockRescuer = b; break;
        case T::Wizard: m_blockWizard = b; break;
        case T::Princess2: m_blockPrincess2 = b; break;
        case T::King: m_blockKing = b; break;
        case T::CampFire: m_blockCamp = b; break;
        case T::Merchant: m_blockMerchant = b; break;
        case T::Boss:
        case T::MBoss: m_blockBoss = b; break;
        default: break;
    }
    go->localPosition(GetSel2Pos(x, y));
    go->localScale(Vec3{m_fScale, m_fScale, 1});
    go->SetActive(true);
    return b;
}

LumoBlock* LumoBlockManager::CreateBlock(int nType, int x, int y) {
    return CreateBlock("Prefabs_v2/Block/Block-" + std::to_string(nType), x, y);
}

LumoBlock* LumoBlockManager::AddBlock(int nX, int nY, bool IsCreate) {
    bool logSlot = false, coinSlot = false;
    if (!IsCreate) {
        const int logs = host.logsCollected ? host.logsCollected() : 0;
        const int coins = host.coinsCollected ? host.coinsCollected() : 0;
        logSlot = m_mapData.maxLimitLog() > 0 && nLogCount < m_mapData.maxLimitLog() && logs < m_mapData.completeLog();
        coinSlot = m_mapData.maxLimitCoin() > 0 && nCoinCount < m_mapData.maxLimitCoin() && coins < m_mapData.completeCoin();
    }
    const int n = static_cast<int>(m_mapData.m_listUseBlock.size());
    const int k = (logSlot ? 1 : 0) + (coinSlot ? 1 : 0);
    if (n + k == 0) return nullptr;
    const int a = Random::Range(0, n + k - 1);
    if (a < n) return CreateBlock(m_mapData.m_listUseBlock[static_cast<size_t>(a)] + 1, nX, nY);
    if (a == n) return CreateBlock(logSlot ? "Prefabs_v2/Block/Log" : "Prefabs_v2/Block/Coin", nX, nY);
    return CreateBlock("Prefabs_v2/Block/Coin", nX, nY);
}

void LumoBlockManager::CheckLogCoin() {
    nLogCount = nCoinCount = 0;
    for (const LumoBlock* b : m_blocks) {
        if (!b) continue;
        if (b->item() == LumoBlock::E_ITEM::Log) ++nLogCount;
        if (b->item() == LumoBlock::E_ITEM::Coin) ++nCoinCount;
    }
}

bool LumoBlockManager::IsEqualType(int x, int y, LumoBlock::E_TYPE type) const {
    const LumoBlock* b = block(x, y);
    return b && b->type() == type;
}

// ----------------------------------------------------------------- queries

void LumoBlockManager::ForEachPiece(const std::function<bool(int, int, LumoBlock*)>& visit) const {
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x)
            if (LumoBlock* b = block(x, y))
                if (!visit(x, y, b)) return;
}

bool LumoBlockManager::isMoving() const {
    bool moving = false;
    ForEachPiece([&](int, int, LumoBlock* b) { return !(moving = b->isMoving()); });
    return moving;
}

bool LumoBlockManager::isSummon() const {
    bool found = false;
    ForEachPiece([&](int, int, LumoBlock* b) { return !(found = b->type() == T::Monster); });
    return found;
}

bool LumoBlockManager::isWizard() const {
    if (!WizardMap) return false;
    bool found = false;
    ForEachPiece([&](int, int, LumoBlock* b) {
        return !(found = b->type() == T::Monster || b->type() == T::MBoss || b->type() == T::Boss);
    });
    return found;
}

bool LumoBlockManager::IsSearch() const {
    bool found = false;
    ForEachPiece([&](int, int, LumoBlock* b) { return !(found = b->type() == T::CampFire); });
    return found;
}

bool LumoBlockManager::IsHaveKey() const {
    bool found = false;
    ForEachPiece([&](int, int, LumoBlock* b) { return !(found = b->type() == T::Key || b->type() == T::TorchLight); });
    return !found;
}

bool LumoBlockManager::CheckKeyBlock(int x, int y) const {
    return IsEqualType(x, y, T::Key) || IsEqualType(x, y, T::TorchLight);
}

bool LumoBlockManager::CheckPrincess(int x, int y) const {
    const LumoBlock* b = block(x, y);
    if (!b) return false;
    for (const auto* goal : {&m_blockPrincess, &m_blockRescuer, &m_blockMerchant, &m_blockKing, &m_blockCamp})
        if (goal->get() == b) return true;
    return false;
}

int LumoBlockManager::CheckDestroyBlock(int x, int y) const {
    const LumoBlock* b = block(x, y);
    if (!b || !b->isDestroy() || BossFlying) return -1;
    return b->id();
}

LumoBlock* LumoBlockManager::FindFirst(const std::function<bool(const LumoBlock*)>& match) const {
    LumoBlock* found = nullptr;
    ForEachPiece([&](int, int, LumoBlock* b) {
        if (match(b)) found = b;
        return !found;
    });
    return found;
}

LumoBlock* LumoBlockManager::FindMonster() const {
    return FindFirst([](const LumoBlock* b) { return b->type() == T::Monster || b->type() == T::Boss || b->type() == T::MBoss; });
}

LumoBlock* LumoBlockManager::FindSummon() const {
    return FindFirst([](const LumoBlock* b) { return b->type() == T::Summon; });
}

LumoBlock* LumoBlockManager::WizardAttack() const {
    return FindFirst([](const LumoBlock* b) { return b->type() == T::Wizard; });
}

int LumoBlockManager::GetNormalBlockCount() const {
    int n = 0;
    ForEachPiece([&](int, int, LumoBlock* b) {
        n += b->type() == T::Normal ? 1 : 0;
        return true;
    });
    return n;
}

std::vector<LumoBlock*>& LumoBlockManager::SearchNormalBlock() {
    m_listReSort.clear();
    ForEachPiece([&](int, int, LumoBlock* b) {
        if (b->type() == T::Normal) m_listReSort.push_back(b);
        return true;
    });
    return m_listReSort;
}

// ------------------------------------------------------------------- shake

Routine LumoBlockManager::ShakeItemEffect() {
    while (ShakeCheck && TimeCheck < ShakeTime) {
        float x = 0, y = 0;
        Random::InsideUnitCircle(x, y);
        gameObject()->localPosition(Vec3{SaveVector.x + x * ShakeAmount, SaveVector.y + y * ShakeAmount, 0});
        TimeCheck += Time::deltaTime();
        if (TimeCheck >= ShakeTime) {
            ShakeCheck = false;
            TimeCheck = 0;
            gameObject()->localPosition(Vec3{SaveVector.x, SaveVector.y, 0});
            co_return;
        }
        co_await NextFrame();
    }
}

}  // namespace lumo
