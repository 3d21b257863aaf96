/*
 * Draws a board's pieces, tiles and footsteps from its rules, then plays the rules' events on
 * them. Load fills two indexes that the other methods share: m_blocks finds a piece by cell,
 * m_pieces finds it by the rules' number. A walker or a piece just entering a column is in the
 * second without being in the first, so lookups by number still work while it is off the grid.
 * Moves change the grid at once and give the piece a target position; isMoving tells when the
 * picture has caught up. Pieces leave through ReturnToPool, which clears both indexes.
 */
#include "stage/LumoBlockManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/GPoolManager.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Sprite.h"
#include "platform/Time.h"

namespace lumo {

using T = LumoPieceType;
using Code = LumoMapData::E_BLOCK_TYPE;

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

// Empties the grids without handing any piece back, so it belongs before the first Spawn. The cell
// size is rounded down to a whole number, which puts every cell centre on a multiple of one half.
void LumoBlockManager::SetSize(int width, int height) {
    m_nWidth = width;
    m_nHeight = height;
    m_fBlockSize = std::floor(m_fScale * LumoConfig::BLOCK_WIDTH);
    m_blocks.assign(static_cast<size_t>(width * height), nullptr);
    m_goFootStep.assign(static_cast<size_t>(width * height), nullptr);
    m_nBeginY.assign(static_cast<size_t>(width), 0);
}

bool LumoBlockManager::Load(const LumoBoardModel& model) {
    SetSize(model.width(), model.height());
    m_nBeginY = model.beginY();
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x)
            if (const LumoPiece& p = model.piece(x, y)) Spawn(p, {x, y});
    // Footsteps on every field cell.
    for (int x = 0; x < m_nWidth; ++x)
        for (int y = 0; y < m_nHeight; ++y) {
            if (!model.HasFootstep(x, y)) continue;
            GameObject* foot = gameObject()->engine().Instantiate("Prefabs_v2/Block/FootStep", m_goRoadP);
            if (!foot) continue;
            foot->localPosition(GetSel2Pos(x, y));
            foot->localScale(Vec3{m_fScale, m_fScale, 1});
            // Footsteps are made once and kept switched off. ShowFootstep and HideFootstep only
            // toggle them, and OnDisable destroys them, since they do not come from the pool as
            // the pieces do.
            foot->SetActive(false);
            // The host is read when the tap arrives, so its callbacks may be filled in after the
            // board is loaded.
            TapListener::Get(foot)->onClick = [this](GameObject* go) {
                if (host.onClickMove) host.onClickMove(go);
            };
            m_goFootStep[Index(x, y)] = foot;
        }
    // Must follow the spawning loop: the look of a joined piece depends on its neighbours, which
    // have to be in the grid by now.
    SetJoinedSprites();
    BuildTiles(model);
    // Decorations: a checkerboard on the field.
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x) {
            // An even x + y keeps (0, 0), (1, 1) and (2, 0) and skips (1, 0), so no two decorated
            // cells share an edge.
            if (model.code(x, y) == Code::Empty || (x + y) % 2 != 0) continue;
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
    // The offset is added to the current position, so Load expects a board object that still
    // stands at its base position. Widths without a case stay where they are.
    gameObject()->localPosition(gameObject()->localPosition() + offset);
    return true;
}

// Picks the end or middle look of rivers, castles and doors from neighbours of the same kind. The
// sideways tests come last and win: a cell with equal neighbours below and to the right is first
// Top, then HTop. Three rivers in one column become Top, Center and Bottom. A piece with no equal
// neighbour gets no value and keeps the sprite it has.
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

void LumoBlockManager::BuildTiles(const LumoBoardModel& model) {
    m_listTile.clear();
    // A corner's tile is named by the four cells around it: up-left,
    // up-right, down-left, down-right (1: part of the field).
    auto flag = [&](int cx, int cy) { return model.HasFootstep(cx, cy) ? '1' : '0'; };
    // The loops run over corners, not cells, so there is one more in each direction than there are
    // cells. On a 2 x 2 board that is all field, corner (0, 0) asks for Tile_0001 and corner (1,
    // 1) for Tile_1111. The flags are also asked for column -1 and column m_nWidth, so HasFootstep
    // has to answer for cells beyond the edge.
    for (int Y = 0; Y <= m_nHeight; ++Y)
        for (int X = 0; X <= m_nWidth; ++X) {
            std::string name = "Prefabs_v2/Tile/Tile_";
            name += flag(X - 1, Y - 1);
            name += flag(X, Y - 1);
            name += flag(X - 1, Y);
            name += flag(X, Y);
            GameObject* tile = gameObject()->engine().Instantiate(name, m_goTileP);
            if (!tile) continue;
            // This is the corner point itself, without the half cell that GetSel2Pos adds.
            tile->localPosition(Vec3{X * m_fBlockSize, -Y * m_fBlockSize, 0});
            tile->localScale(Vec3{m_fScale, m_fScale, 1});
            for (Sprite* s : tile->GetComponentsInChildren<Sprite>(true)) m_listTile.push_back(s);
        }
}

// This is the resting position ShakeItemEffect swings around and returns to. If the board is moved
// later without updating SaveVector, the next shake pulls it back here.
void LumoBlockManager::Start() { SaveVector = gameObject()->localPosition(); }

// The common way out for a piece. Null is accepted, so callers such as Remove can pass on the
// result of a failed lookup.
void LumoBlockManager::ReturnToPool(LumoBlock* b) {
    if (!b || !GPoolManager::IsValid()) return;
    // Both indexes let go before the object reaches the pool, because the pool may hand the same
    // object out again as another piece.
    Unlist(b);
    GameObject* go = b->gameObject();
    // The hammer and sword flags are dropped with the first piece that comes through, so one
    // strike covers one piece. BossMove and UseItemSummon are left as they are and go on covering
    // further pieces.
    if (strike.HammerProc || strike.SwordProc || strike.BossMove || strike.UseItemSummon) {
        strike.HammerProc = strike.SwordProc = false;
        // A struck piece leaves its breaking effects (their look draws from the engine's source).
        const int depth = b->sprite() ? b->sprite()->depth() : 0;
        auto leave = [&](const std::string& path, int depthOffset) {
            GameObject* fx = go->engine().Instantiate(path, go->parent());
            if (!fx) return;
            fx->localPosition(go->localPosition());
            fx->localScale(go->localScale());
            if (auto* sprite = fx->GetComponentInChildren<Sprite>(true)) sprite->depth(depth + depthOffset);
        };
        leave("Prefabs_v2/Fx/Fx-Block-Object" + std::to_string(b->id()), 2);
        leave("Prefabs_v2/Fx/Fx-Block-Land" + std::to_string(Random::Range(1, 4)), 1);
    }
    GPoolManager::Inst().Delete(go);
}

// Searches the grid by pointer instead of by a remembered cell, so it also works for a piece that
// is off the grid. A uid of 0 means the piece has no entry in m_pieces.
void LumoBlockManager::Unlist(LumoBlock* b) {
    for (LumoBlock*& cell : m_blocks)
        if (cell == b) cell = nullptr;
    if (b->uid()) m_pieces.erase(b->uid());
}

void LumoBlockManager::OnDisable() {
    if (!GPoolManager::IsValid()) return;
    // Both loops walk over copies, because ReturnToPool edits m_blocks and erases from m_pieces on
    // the way. The second loop picks up pieces that had a number but no cell.
    for (LumoBlock* b : std::vector<LumoBlock*>(m_blocks)) ReturnToPool(b);
    for (auto& [uid, ref] : std::unordered_map<int, WeakRef<LumoBlock>>(m_pieces)) ReturnToPool(ref.get());
    m_pieces.clear();
    for (GameObject*& foot : m_goFootStep) {
        if (foot) gameObject()->engine().Destroy(foot);
        foot = nullptr;
    }
    for (auto& ref : m_listDelete) ReturnToPool(ref.get());
    m_listDelete.clear();
}

// ------------------------------------------------------------- coordinates

Vec3 LumoBlockManager::GetSel2Pos(int nX, int nY) const {
    // With a cell size of 100, cell (2, 1) has its centre at (250, -150).
    return Vec3{(nX + 0.5f) * m_fBlockSize, -(nY + 0.5f) * m_fBlockSize, 0};
}

// Undoes GetSel2Pos exactly for a cell centre: with size 100, (250, -150) gives (2, 1). Between
// centres the answer changes at the next centre, not at the cell's edge, so a piece falling from
// row 1 counts as row 1 until it reaches the centre of row 2. Up to one cell before the first
// centre still truncates to 0.
Vec2 LumoBlockManager::GetPos2Sel(Vec3 local) const {
    const float s = m_fBlockSize;
    return Vec2{std::trunc((local.x - s / 2) / s), std::trunc((-s / 2 - local.y) / s)};
}

float LumoBlockManager::GetBlockFillAmount(Vec3 local) const {
    const int column = static_cast<int>(GetPos2Sel(local).x);
    if (column < 0 || column >= m_nWidth || static_cast<size_t>(column) >= m_nBeginY.size()) return 0;
    const float s = m_fBlockSize;
    // With size 100 and entry row 0, a piece at y = 50 gives 0, at y = 0 gives 0.5 and at its
    // resting place y = -50 gives 1. The result is not clamped: one row further down it is 2.
    return 1 - (local.y - (-s / 2 - s * static_cast<float>(m_nBeginY[static_cast<size_t>(column)]))) / s;
}

// ------------------------------------------------------------------ pieces

LumoBlock* LumoBlockManager::CreateBlock(const std::string& strResID, int x, int y) {
    GameObject* go = GPoolManager::Inst().Add(strResID, m_goBlockP);
    if (!go) return nullptr;
    LumoBlock* b = go->GetComponent<LumoBlock>();
    // An object without the component goes straight back to the pool, so the caller sees the same
    // nullptr as for a failed Add and nothing stays behind on the board.
    if (!b) {
        Log::Error(strResID + ": the piece has no LumoBlock");
        GPoolManager::Inst().Delete(go);
        return nullptr;
    }
    // Every piece with a collider takes taps (the rules decide what a tap
    // on it does); a drag on a block or a monster asks for a tap instead.
    if (go->GetComponent<BoxCollider2D>()) {
        TapListener* tap = TapListener::Get(go);
        tap->onClick = [this](GameObject* o) {
            if (host.onClickBlock) host.onClickBlock(o);
        };
        if (b->type() == T::Normal || b->type() == T::Monster)
            tap->onDragEnd = [this](GameObject* o) {
                if (host.onDragBlock) host.onDragBlock(o);
            };
    }
    go->localPosition(GetSel2Pos(x, y));
    go->localScale(Vec3{m_fScale, m_fScale, 1});
    go->SetActive(true);
    return b;
}

LumoBlock* LumoBlockManager::CreateBlock(int nType, int x, int y) {
    return CreateBlock("Prefabs_v2/Block/Block-" + std::to_string(nType), x, y);
}

// Returns nullptr when no object could be made, and then neither index has changed. Otherwise the
// piece replaces whatever the grid held on that cell; the earlier piece is not returned to the
// pool here.
LumoBlock* LumoBlockManager::Spawn(const LumoPiece& piece, LumoPoint cell) {
    LumoBlock* b = CreateBlock(LumoPieces::Template(piece.res), cell.x, cell.y);
    if (!b) return nullptr;
    b->uid(piece.uid);
    m_pieces[piece.uid] = b;
    block(cell.x, cell.y, b);
    // CreateBlock has already put the piece on its cell, so making that position the target leaves
    // it no way to go and isMoving does not count it.
    b->vTarget(b->gameObject()->localPosition());  // resting
    return b;
}

LumoBlock* LumoBlockManager::Piece(int uid) const {
    auto it = m_pieces.find(uid);
    return it == m_pieces.end() ? nullptr : it->second.get();
}

LumoBlock* LumoBlockManager::Special(T kind) const {
    for (LumoBlock* b : m_blocks)
        if (b && b->type() == kind) return b;
    // A walker off the grid while it walks.
    for (const auto& [uid, ref] : m_pieces)
        if (LumoBlock* b = ref.get(); b && b->type() == kind) return b;
    return nullptr;
}

LumoBlock* LumoBlockManager::blockBoss() const {
    if (LumoBlock* b = Special(T::Boss)) return b;
    return Special(T::MBoss);
}

LumoPoint LumoBlockManager::FootstepCell(const GameObject* foot) const {
    for (int x = 0; x < m_nWidth; ++x)
        for (int y = 0; y < m_nHeight; ++y)
            if (foot && m_goFootStep[Index(x, y)] == foot) return {x, y};
    return {-1, -1};
}

LumoPoint LumoBlockManager::CellOf(const LumoBlock* b) const {
    for (int x = 0; x < m_nWidth; ++x)
        for (int y = 0; y < m_nHeight; ++y)
            if (b && m_blocks[Index(x, y)] == b) return {x, y};
    return {-1, -1};
}

bool LumoBlockManager::IsEqualType(int x, int y, T type) const {
    const LumoBlock* b = block(x, y);
    return b && b->type() == type;
}

bool LumoBlockManager::isMoving() const {
    // Pieces on their way are found through m_pieces, so one that has left the grid counts too.
    // Inactive pieces are passed over and cannot hold up a caller that waits for rest.
    for (const auto& [uid, ref] : m_pieces)
        if (const LumoBlock* b = ref.get(); b && b->gameObject()->activeInHierarchy() && b->isMoving()) return true;
    return false;
}

// ----------------------------------------------------------------- playing

void LumoBlockManager::ClearBlock(LumoBlock* b, int i) {
    if (!b) return;
    GameObject* go = b->gameObject();
    Engine& engine = go->engine();
    const int depth = b->sprite() ? b->sprite()->depth() : 0;
    // A depth offset of 0 leaves the effect at the depth its prefab has; otherwise it is drawn
    // that many steps above the piece's own sprite.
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
    // Which landing effect plays only changes the look.
    if (id <= 10) effect("Prefabs_v2/Fx/Fx-Block-Land" + std::to_string(Random::Range(1, 4)), 1);
    effect("Prefabs_v2/Fx/Fx BlockBreak(Circle)", 0);
    // With i counted from 0, blocks 0, 3, 6 and so on speak, so even the smallest group is heard
    // once.
    if (i % 3 == 0 && id >= 1 && id <= 10 && host.onBlockVoice) host.onBlockVoice(id);
    // Comes last because the effects copy their place and scale from the piece's object.
    ReturnToPool(b);
}

void LumoBlockManager::ShowFootstep(LumoPoint c, float alpha) {
    GameObject* foot = goFootStep(c.x, c.y);
    if (!foot) return;
    foot->SetActive(true);
    for (Sprite* s : foot->GetComponentsInChildren<Sprite>(true)) s->alpha(alpha);
}

void LumoBlockManager::HideFootstep(LumoPoint c) {
    if (GameObject* foot = goFootStep(c.x, c.y)) foot->SetActive(false);
}

void LumoBlockManager::HideFootsteps() {
    for (GameObject* foot : m_goFootStep)
        if (foot) foot->SetActive(false);
}

Routine LumoBlockManager::RevealFootstep(LumoPoint c) {
    GameObject* foot = goFootStep(c.x, c.y);
    if (!foot) co_return;
    // Made active but fully transparent first, so that a HideFootstep during the delay can be
    // noticed by the check after it.
    ShowFootstep(c, 0);
    co_await WaitForSeconds(LumoConfig::MOVE_PLAYER_FOOT_DELAY);
    if (!foot->activeInHierarchy()) co_return;
    if (auto* animator = foot->GetComponent<Animator>())
        animator->Play("FootSetp Show");
    else
        for (Sprite* s : foot->GetComponentsInChildren<Sprite>(true)) s->alpha(1);
    // The footstep sound comes with the sound catalogue.
}

// Takes its own copy of the events, because the routine lives on over many frames after the
// caller's list may be gone.
Routine LumoBlockManager::PlayDrop(std::vector<LumoStageEvent> drop) {
    using K = LumoStageEventKind;
    int frames = 0;
    for (const LumoStageEvent& e : drop)
        if (e.kind == K::DropEnded) frames = e.value;
    size_t next = 0;
    double elapsed = 0;
    int frame = 0;
    // The rules' frames, played at the screen's pace: a slow frame plays
    // every rules' frame it covered.
    while (next < drop.size() || frame < frames) {
        co_await NextFrame();
        elapsed += Time::deltaTime();
        // After 0.05 seconds this is frame 3, and the loop below plays all waiting events with a
        // tick up to 3. It also goes on past the last event until the frame count of DropEnded has
        // passed.
        frame = static_cast<int>(std::lround(elapsed * 60));
        for (; next < drop.size() && drop[next].tick <= frame; ++next) {
            const LumoStageEvent& e = drop[next];
            switch (e.kind) {
                case K::PieceCreated: {
                    LumoPiece p = LumoPieces::Make(static_cast<LumoPieceRes>(e.value));
                    p.uid = e.uid;
                    // It appears above its column's entry cell, off the grid:
                    // that cell keeps what it holds (an empty cell above an
                    // entry lower down).
                    LumoBlock* above = block(e.at.x, e.at.y);
                    if (Spawn(p, e.at)) block(e.at.x, e.at.y, above);
                    break;
                }
                case K::PieceMoved:
                    if (LumoBlock* b = Piece(e.uid)) {
                        // The old cell is cleared only if it still holds this piece. A newly
                        // created piece was taken off the grid again, so the cell at its starting
                        // place may belong to another one.
                        if (block(e.at.x, e.at.y) == b) block(e.at.x, e.at.y, nullptr);
                        block(e.to.x, e.to.y, b);
                        b->accSpeed(e.number);
                        b->vTarget(GetSel2Pos(e.to));
                    }
                    break;
                case K::PieceLanded:
                    // It bounces once it has come to rest.
                    if (LumoBlock* b = Piece(e.uid)) b->m_IsEndMoving = true;
                    break;
                default: break;
            }
        }
    }
}

void LumoBlockManager::Recolour(const LumoStageEvent& e) {
    if (LumoBlock* old = Piece(e.uid)) ReturnToPool(old);
    // Without a second number no new piece was made: the old one is gone and the cell stays empty.
    if (!e.uid2) return;
    LumoPiece p = LumoPieces::Make(static_cast<LumoPieceRes>(e.value));
    p.uid = e.uid2;
    LumoBlock* fresh = Spawn(p, e.at);
    if (!fresh || !e.value2) return;
    if (GameObject* fx = gameObject()->engine().Instantiate("Prefabs_v2/Fx/MonsterAttack/Fx ChangeBlock", fresh->gameObject()->parent())) {
        fx->localPosition(fresh->gameObject()->localPosition());
        fx->localScale(fresh->gameObject()->localScale());
    }
}

void LumoBlockManager::AddBridge(const LumoStageEvent& e) {
    if (LumoBlock* river = Piece(e.uid2)) {
        // Taken out of the indexes but not out of sight, so lookups no longer find the river.
        // OnDisable hands it back through m_listDelete.
        Unlist(river);
        m_listDelete.push_back(river);  // drawn under the bridge; back to the pool with the board
    }
    LumoPiece bridge = LumoPieces::Make(e.value ? LumoPieces::kBridgeVertical : LumoPieces::kBridge);
    bridge.uid = e.uid;
    if (LumoBlock* b = Spawn(bridge, e.at)) {
        // The bridge stays drawn under the knight; the grid holds the knight.
        block(e.at.x, e.at.y, nullptr);
        // Erase needs the number, so it comes before the number is set to 0. With 0 the later
        // return to the pool leaves m_pieces alone. The cell was emptied for the knight, so his
        // own move has to be played after this call.
        m_pieces.erase(b->uid());
        b->uid(0);
        m_listDelete.push_back(b);
    }
}

void LumoBlockManager::MoveBlock(int uid, LumoPoint from, LumoPoint to, bool land) {
    LumoBlock* b = Piece(uid);
    if (!b) return;
    b->vTarget(GetSel2Pos(to));
    if (block(from.x, from.y) == b) block(from.x, from.y, nullptr);
    block(to.x, to.y, b);
    b->m_IsEndMoving = land;
    // The footstep sounds of the crossing come with the sound catalogue.
}

void LumoBlockManager::SwapBlock(LumoPoint a, LumoPoint b) {
    // Both pieces are read before either cell is written. One of the cells may be empty; the other
    // piece then simply moves over.
    LumoBlock* pa = block(a.x, a.y);
    LumoBlock* pb = block(b.x, b.y);
    block(a.x, a.y, pb);
    block(b.x, b.y, pa);
    for (auto [piece, to] : {std::pair{pa, b}, std::pair{pb, a}}) {
        if (!piece) continue;
        piece->vTarget(GetSel2Pos(to));
        // The block lands; the monster's own swap animation plays on (a
        // landing would cut it before its end).
        piece->m_IsEndMoving = piece->type() != LumoPieceType::Monster;
    }
}

void LumoBlockManager::Remove(int uid) { ReturnToPool(Piece(uid)); }

Routine LumoBlockManager::Walk(LumoStageEvent walk, std::function<void(const char*)> stepSound) {
    LumoBlock* walker = Piece(walk.uid);
    if (!walker) co_return;
    using S = LumoBlock::E_STATE;
    const T kind = walker->type();
    const S walkState = kind == T::Wizard ? S::WizardWalk : kind == T::Princess2 ? S::PrincessWalk : S::KnightWalk;
    const S idle = kind == T::Wizard ? S::WizardIdle : kind == T::Princess2 ? S::PrincessIdle : S::KnightIdle;
    const char* step = kind == T::Wizard ? "InGame/Move_Wizard" : kind == T::Princess2 ? "InGame/Move_Princess" : "InGame/Move_Knight";
    LumoPoint at = walk.at;
    // While it walks, the piece is not in the grid, so it does not overwrite the cells it crosses.
    // Special still finds it through m_pieces.
    if (block(at.x, at.y) == walker) block(at.x, at.y, nullptr);
    walker->eState(walkState);
    bool left = walker->m_uiSpriteWalk && walker->m_uiSpriteWalk->m_IsFlipX;
    int steps = 0;
    for (LumoPoint next : walk.path) {
        // A step straight up or down changes neither case, so the walker keeps the side it faced
        // before.
        if (next.x < at.x) left = true;
        if (next.x > at.x) left = false;
        if (walker->m_uiSpriteWalk) walker->m_uiSpriteWalk->m_IsFlipX = left;
        walker->vTarget(GetSel2Pos(next));
        // Sounds on steps 1, 3, 5 and so on: a path of four cells is heard twice.
        if (++steps % 2 == 1 && stepSound) stepSound(step);
        while (walker->isMoving()) co_await WaitForEndOfFrame();
        at = next;
    }
    // The end cell comes from the event, not from the path, so an empty path still puts the piece
    // back in the grid.
    block(walk.to.x, walk.to.y, walker);
    walker->eState(idle);
    if (walker->sprite()) walker->sprite()->m_IsFlipX = left;
}

// -------------------------------------------------------------------- tint

void LumoBlockManager::SetColor(const std::vector<LumoPieceType>& kinds, Color colour) {
    // Runs over m_pieces, so a bridge and the river under it, which AddBridge took out, keep their
    // colour.
    for (const auto& [uid, ref] : m_pieces) {
        LumoBlock* b = ref.get();
        if (!b || !b->sprite() || std::find(kinds.begin(), kinds.end(), b->type()) != kinds.end()) continue;
        b->sprite()->color(colour);
        // A boss stands in its body, a look of its own over the ground sprite.
        if (LumoBoardModel::IsBossPiece(b->type()))
            for (Sprite* s : b->gameObject()->GetComponentsInChildren<Sprite>(true)) s->color(colour);
    }
}

void LumoBlockManager::SetColorTile(Color colour) {
    for (Sprite* s : m_listTile)
        if (s) s->color(colour);
}

// ------------------------------------------------------------------- shake

Routine LumoBlockManager::ShakeItemEffect() {
    // ShakeCheck has to be set before the routine starts, or it ends at once.
    while (ShakeCheck && TimeCheck < ShakeTime) {
        float x = 0, y = 0;
        Random::InsideUnitCircle(x, y);
        // Each offset starts from SaveVector, not from the last position, so the board does not
        // drift and stays within ShakeAmount of its resting place.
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
