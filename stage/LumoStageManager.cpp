#include "stage/LumoStageManager.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stack>

#include "core/GPoolManager.h"
#include "data/LumoMapID.h"
#include "profile/LumoStageProgress.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Sprite.h"
#include "platform/Widgets.h"
#include "stage/LumoConfig.h"
#include "stage/LumoFootsteps.h"
#include "stage/SelectMove.h"

namespace lumo {

LumoStageLinks LumoStageManager::links;
int LumoStageManager::g_nStageID = 0;
bool LumoStageManager::g_IsRewardMap = false;
bool LumoStageManager::g_IsWorldMap = false;

using T = LumoBlock::E_TYPE;
using Q = LumoCSVQuest::E_TYPE;
// The colour whose blocks feed the wizard's gauge: the spell book.
constexpr int kBookColour = 2;

const char* LumoStageManager::StateName(E_STATE s) {
    static const char* const names[] = {"Idle",     "DeleteBlock", "WaitSelectMove", "CheckBlock",    "DropBlock",
                                        "Arrive",   "Success",     "Failure",        "NextBlock",     "OverMatch",
                                        "UseItemHammer", "UseItemSummon", "UseItemSleep", "UseItemSword", "MovePlayer"};
    const int i = static_cast<int>(s);
    return i >= 0 && i < static_cast<int>(E_STATE::Total) ? names[i] : "Total";
}

void LumoStageManager::moves(int v) {
    if (v == m_cvMoves.value()) return;
    m_cvMoves.setValue(v);
    SendHud(m_goNavi.get(), "Moves", v);
}

void LumoStageManager::score(int v) {
    if (v == m_cvScore.value()) return;
    m_cvScore.setValue(v);
    const int maxScore = m_currentBlock ? std::max(1, m_currentBlock->mapData().maxScore()) : 1;
    SendHud(m_goScore.get(), "Score", v, std::clamp(static_cast<float>(v) / static_cast<float>(maxScore), 0.0f, 1.0f));
}

void LumoStageManager::SendHud(GameObject* go, const char* hook, int integer, float number) {
    if (!go) return;
    HookArg arg;
    arg.integer = integer;
    arg.number = number;
    go->SendHook(hook, arg);
}

void LumoStageManager::CreateHud(int mapCount) {
    Engine& engine = gameObject()->engine();
    GameObject* panel = goRoot();
    auto holder = [&](const char* name) {
        GameObject* go = panel->Find(name);
        return go ? go : engine.CreateObject(name, panel);
    };
    if (!m_goNavi) {
        const std::string path = "Prefabs_v2/HUD(InGame) Puzzle Navi/" + std::to_string(mapCount) + "Puzzle Navigator";
        if (Platform::Resources().Read(path)) m_goNavi = engine.Instantiate(path, holder("Puzzle Navi"));
    }
    if (!m_goScore) {
        const std::string path = "Prefabs_v2/HUD(InGame) Puzzle Navi/Gold Star/Gold Star Progress";
        if (Platform::Resources().Read(path)) m_goScore = engine.Instantiate(path, holder("Location (Gold Star)"));
    }
}

int LumoStageManager::GetItemCount(LumoBlock::E_ITEM item) const {
    auto it = m_hashItem.find(item);
    return it == m_hashItem.end() ? 0 : it->second;
}

GAStar& LumoStageManager::aStar() {
    if (!m_aStar) m_aStar = std::make_unique<GAStar>([this](int x, int y) { return IsMoving(x, y); });
    return *m_aStar;
}

bool LumoStageManager::IsMoving(int nX, int nY) const {
    if (!m_currentBlock || !m_currentBlock->IsOnBoard(nX, nY)) return false;
    GameObject* foot = m_currentBlock->goFootStep(nX, nY);
    return foot && foot->activeSelf();
}

std::vector<Vec2> LumoStageManager::ShownFootsteps() const {
    std::vector<Vec2> out;
    if (!m_currentBlock) return out;
    for (int y = 0; y < m_currentBlock->height(); ++y)
        for (int x = 0; x < m_currentBlock->width(); ++x)
            if (IsMoving(x, y)) out.push_back(Vec2{static_cast<float>(x), static_cast<float>(y)});
    return out;
}

// ------------------------------------------------------------------- load

void LumoStageManager::Load(int nStageID, bool IsReward, std::vector<LumoMapData> listMapData) {
    Engine& engine = gameObject()->engine();
    Call(links.PlayAmbience, "ENV Forest");
    GameObject* container = engine.Find("UI Root/Blocks/SpritePosition");
    if (!container) {
        // A stage run without its scene (tools, tests) gets the container alone.
        GameObject* root = engine.Find("UI Root") ? engine.Find("UI Root") : engine.CreateObject("UI Root");
        GameObject* blocks = root->Find("Blocks") ? root->Find("Blocks") : engine.CreateObject("Blocks", root);
        container = engine.CreateObject("SpritePosition", blocks);
    }
    m_springPosition = container->GetComponent<SpringPosition>();
    if (!m_springPosition) m_springPosition = container->AddComponent<SpringPosition>();
    m_springPosition->enabled(false);
    m_nStageID = nStageID;
    m_IsReward = IsReward;
    m_nMapID = GetMapID(nStageID, IsReward);
    LumoBlockManager::ResetFlags();
    for (size_t i = 0; i < listMapData.size(); ++i) {
        std::string error;
        GameObject* go = engine.Instantiate("Prefabs_v2/BlockManager", container, &error);
        if (!go) {
            Log::Error("stage " + std::to_string(nStageID) + ": " + error);
            continue;
        }
        go->name("[BlockManager] " + std::to_string(i + 1));
        go->localPosition(Vec3{static_cast<float>(i) * LumoConfig::BLOCK_LINKED_GAP, 0, 0});
        go->localScale(Vec3{1, 1, 1});
        auto* board = go->GetComponent<LumoBlockManager>();
        if (!board) board = go->AddComponent<LumoBlockManager>();
        board->host.onClickBlock = [this](GameObject* o) { OnClickBlock(o); };
        board->host.onClickMove = [this](GameObject* o) { OnClickMove(o); };
        board->host.logsCollected = [this] { return GetItemCount(LumoBlock::E_ITEM::Log); };
        board->host.coinsCollected = [this] { return GetItemCount(LumoBlock::E_ITEM::Coin); };
        board->host.onBlockCleared = [this](int gain, LumoBlock::E_ITEM item) {
            score(score() + gain);
            if (item != LumoBlock::E_ITEM::None) ++m_hashItem[item];
        };
        const bool countItems = i == 0 && (listMapData[0].maxLimitLog() > 0 || listMapData[0].maxLimitCoin() > 0);
        // Later boards wait inactive; they are built already (disabling a
        // built board would give its pieces back to the pool).
        if (i > 0) go->SetActive(false);
        board->Load(std::move(listMapData[i]));
        if (countItems) board->CheckLogCoin();
        m_listBlock.push_back(board);
    }
    m_nCurrentBlock = 0;
    m_currentBlock = m_listBlock.empty() ? nullptr : m_listBlock[0];
    LumoBlock::s_speedBoard = m_currentBlock;
    m_hashItem = {{LumoBlock::E_ITEM::None, 0}, {LumoBlock::E_ITEM::Log, 0}, {LumoBlock::E_ITEM::Coin, 0}};
    if (!m_currentBlock) {
        Log::Error("stage " + std::to_string(nStageID) + " has no board to play");
        return;
    }
    CreateHud(static_cast<int>(m_listBlock.size()));
    if (GameObject* bar = m_goScore.get()) {
        LumoMapData& first = m_listBlock[0]->mapData();
        for (int k = 0; k < 3; ++k) {
            const auto& t = first.score()[static_cast<size_t>(k)];
            SendHud(bar, "SetPos", k, static_cast<float>(t ? t->value() : 0));
        }
    }
    playerFootCount = LumoStageProgress::FootCount();
    SendHud(m_goNavi.get(), "Foot", playerFootCount);
    MapSetup();
    m_currentBlock->gameObject()->SetActive(true);
    // The board container's parent centres the first board on the screen and
    // scales wide boards down to fit.
    if (GameObject* blocks = container->parent()) {
        const float w = m_currentBlock->width() * 74.0f, h = m_currentBlock->height() * 74.0f;
        const float fit = std::min(1.0f, 690.0f / w);
        const Vec3 p = m_currentBlock->gameObject()->localPosition();
        blocks->localScale(Vec3{fit, fit, 1});
        blocks->localPosition(Vec3{-fit * (p.x + w / 2), -fit * (p.y - h / 2) - 40, 0});
    }
    m_cvScore.setValue(-1);
    score(0);
    m_fScoreRate = 1;
    m_currentBlock->host.scoreRate = m_fScoreRate;
    inGameStartTime = std::chrono::steady_clock::now();
    m_nHeartsAtStart = LumoStageProgress::TakeHeart();
    m_eState = E_STATE::CheckBlock;
    _NextState("Load");
}

void LumoStageManager::MapSetup() {
    LumoMapData& map = m_currentBlock->mapData();
    SendHud(m_goNavi.get(), "Pos", m_nCurrentBlock);
    m_cvMoves.setValue(-1);
    moves(map.limitMove());
    aStar().SetRows(map.width(), false);
    m_hashItem[LumoBlock::E_ITEM::None] = m_hashItem[LumoBlock::E_ITEM::Log] = m_hashItem[LumoBlock::E_ITEM::Coin] = 0;
    if (m_currentBlock->IsSearch()) {
        m_IsHaveTouchLight = m_currentBlock->IsHaveKey();
        if (m_IsHaveTouchLight && m_currentBlock->blockCamp()) m_currentBlock->blockCamp()->eState(LumoBlock::E_STATE::CampFireOn);
    } else {
        m_IsHaveKey = m_currentBlock->IsHaveKey();
    }
}

void LumoStageManager::RecountLogCoin() {
    LumoMapData& map = m_currentBlock->mapData();
    if (map.maxLimitLog() > 0 && GetItemCount(LumoBlock::E_ITEM::Log) < map.completeLog())
        m_currentBlock->CheckLogCoin();
    else if (map.maxLimitCoin() >= 1 && GetItemCount(LumoBlock::E_ITEM::Coin) < map.completeCoin())
        m_currentBlock->CheckLogCoin();
}

void LumoStageManager::Reset(bool IsDestroy) {
    StopAllRoutines();
    if (IsDestroy) {
        for (auto* hud : {&m_goNavi, &m_goScore})
            if (GameObject* go = hud->get()) gameObject()->engine().Destroy(go);
    }
    for (LumoBlockManager* b : m_listBlock)
        if (b) gameObject()->engine().Destroy(b->gameObject());
    m_listBlock.clear();
    m_hashItem.clear();
    m_cvMoves.setValue(0);
    m_cvScore.setValue(-1);
    m_fSummonScore = 0;
    m_nSummonCount = 0;
    m_nCurrentBlock = 0;
    FootCreateNum = 0;
    m_IsHaveKey = m_IsHaveTouchLight = false;
    m_currentBlock = nullptr;
    m_eState = E_STATE::Idle;
    m_IsWait = m_IsSuccess = m_IsFinished = TouchLightOn = MovePopupCheck = FootGuideView = NewScore = false;
    m_BossStage = m_BossState = m_BossAttack = m_MBossClear = m_BossClear = LastPrincess = false;
    m_IsEnableSummonAttack = m_IsEnableWizardAttack = false;
    m_nHeartsAtStart = 0;
    nStarCount = 0;
    LumoBlockManager::RescuerWizardMap = LumoBlockManager::WizardMap = LumoBlockManager::PrincessMap = false;
    m_listSelBlock.clear();
    listBlockPos.clear();
    ptPos.clear();
    m_listOverMatch.clear();
    // The wizard's gauge and charges carry over to the next stage. The guide
    // bar and the in-stage quest list are reset with them once they exist.
    Call(links.DeleteGuide);
}

void LumoStageManager::Retry() {
    g_nStageID = m_nStageID;
    g_IsRewardMap = m_IsReward;
    g_IsWorldMap = true;
    gameObject()->engine().LoadScene("SceneStage");
}

void LumoStageManager::ContinueGame(int HP, int nMove, bool nHP) {
    // Only a lost stage continues; its routine may still be on its way to
    // the fail screen, and two state routines must never run at once.
    if (m_eState != E_STATE::Failure) return;
    StopAllRoutines();
    if (nHP) m_PrincessHp = static_cast<float>(HP);
    moves(moves() + nMove);
    m_IsFinished = false;
    m_eState = E_STATE::Idle;
    _NextState("ContinueGame");
}

void LumoStageManager::UpdateMissionQuest() {
    LumoMapData& map = m_currentBlock->mapData();
    const Q kind = map.m_IsPrincess      ? Q::Princess
                     : map.m_IsKing        ? Q::King
                     : map.m_IsRescuer     ? Q::Rescuer
                     : m_currentBlock->IsSearch() ? Q::CampFire
                     : map.m_IsMerchant    ? Q::Merchant
                     : map.m_IsMboss       ? Q::MBoss
                     : map.m_IsBoss        ? Q::Boss
                                           : Q::CheckPoint;
    Report(kind, m_nMapID);
}

void LumoStageManager::Report(LumoCSVQuest::E_TYPE kind, int questTarget, int missionTarget) {
    Call(links.UpdateQuest, kind, 1, questTarget);
    Call(links.UpdateMission, kind, 1, missionTarget);
}

// ------------------------------------------------------------------- taps

void LumoStageManager::OnClickBlock(GameObject* go) {
    if (!m_currentBlock || !go) return;
    switch (m_eState) {
        case E_STATE::Idle: {
            LumoBlock* piece = go->GetComponent<LumoBlock>();
            const Vec2 c = m_currentBlock->GetPos2Sel(go->localPosition());
            m_ptSelClick = c;
            if (c.y < 0 || !piece || !m_currentBlock->block(static_cast<int>(c.x), static_cast<int>(c.y))) return;
            if (piece->type() == T::Normal) {
                m_listSelBlock.clear();
                m_currentBlock->SearchSameBlock(static_cast<int>(c.x), static_cast<int>(c.y), piece->id(), m_listSelBlock);
                if (static_cast<int>(m_listSelBlock.size()) >= LumoConfig::BLOCK_CONNECT_COUNT) {
                    m_eState = E_STATE::DeleteBlock;
                    // The turn costs its move even when the tap comes in the frame
                    // between the goal test and the Idle routine (which sets the same mark).
                    m_IsDecMove = true;
                }
                else
                    m_listSelBlock.clear();
            }
            break;
        }
        case E_STATE::WaitSelectMove:
            Call(links.ShowBlockDrogGuide);
            return;
        case E_STATE::UseItemHammer:
        case E_STATE::UseItemSummon:
        case E_STATE::UseItemSleep:
        case E_STATE::UseItemSword:
            return;  // the boosters' own taps come with the boosters
        default:
            Call(links.DeleteGuide);
            return;
    }
    RecountLogCoin();
}

void LumoStageManager::OnClickMove(GameObject* go) {
    Call(links.DeleteGuide);
    if (m_eState != E_STATE::WaitSelectMove || !m_currentBlock || !go) return;
    LumoBlock* walker = LumoFootsteps::Walker(*m_currentBlock);
    if (!walker) return;
    m_ptSelMove = m_currentBlock->GetPos2Sel(go->localPosition());
    const Vec2 from = m_currentBlock->CellOf(walker);
    aStar().GeneratePath(static_cast<int>(from.x), static_cast<int>(from.y), static_cast<int>(m_ptSelMove.x),
                         static_cast<int>(m_ptSelMove.y));
    if (walker->type() == T::Wizard && m_nwizardCount > 0) m_IsEnableWizardAttack = true;
    if (walker->type() == T::Knight) m_IsEnableSummonAttack = true;
    m_eState = E_STATE::MovePlayer;
}

// --------------------------------------------------------------- dispatch

void LumoStageManager::_NextState(const char*) {
    switch (m_eState) {
        case E_STATE::Idle: StartRoutine(OnIdleState()); break;
        case E_STATE::DeleteBlock: StartRoutine(OnDeleteBlockState()); break;
        case E_STATE::WaitSelectMove: StartRoutine(OnWaitSelectMoveState()); break;
        case E_STATE::MovePlayer: StartRoutine(OnMovePlayerState()); break;
        case E_STATE::DropBlock: StartRoutine(OnDropBlockState()); break;
        case E_STATE::CheckBlock: StartRoutine(OnCheckBlockState()); break;
        case E_STATE::OverMatch: StartRoutine(OnOverMatchState()); break;
        case E_STATE::Arrive: StartRoutine(OnArriveState()); break;
        case E_STATE::Success: StartRoutine(OnSuccessState()); break;
        case E_STATE::Failure: StartRoutine(OnFailureState()); break;
        case E_STATE::NextBlock: StartRoutine(OnNextBlockState()); break;
        default:
            // The boosters' states come with the boosters.
            Log::Error(std::string("stage: the state ") + StateName(m_eState) + " has no routine yet");
            break;
    }
}

// ----------------------------------------------------------------- states

Routine LumoStageManager::OnIdleState() {
    m_IsDecMove = true;
    while (m_eState == E_STATE::Idle) co_await NextFrame();
    _NextState("Idle");
}

Routine LumoStageManager::OnDeleteBlockState() {
    LumoBlockManager& board = *m_currentBlock;
    const int scoreBefore = score();
    const int logsBefore = GetItemCount(LumoBlock::E_ITEM::Log), coinsBefore = GetItemCount(LumoBlock::E_ITEM::Coin);
    const bool enabled = !m_IsSuccess && board.IsEnableMove(m_listSelBlock);
    const size_t selected = m_listSelBlock.size();
    Call(links.DeleteGuide);
    if (board.blockBoss()) m_BossAttack = false;
    bool book = false;
    std::vector<Vec2> clearedCells;
    std::vector<LumoBlock*> list = m_listSelBlock;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) co_await WaitForSeconds(LumoConfig::BLOCK_DELETE_DELAY);
        LumoBlock* b = list[i];
        if (b->type() == T::Normal && b->id() == kBookColour) book = true;
        const Vec2 cell = board.CellOf(b);
        clearedCells.push_back(cell);
        board.host.scoreRate = m_fScoreRate;
        board.ClearBlock(b, static_cast<int>(i));
        if (!enabled) continue;
        if (GameObject* foot = board.goFootStep(static_cast<int>(cell.x), static_cast<int>(cell.y))) {
            foot->SetActive(true);
            for (Sprite* s : foot->GetComponentsInChildren<Sprite>(true)) s->alpha(selected > 2 ? 0.0f : 1.0f);
            listBlockPos.push_back(cell);
        }
    }
    if (enabled && LumoBlockManager::SecletMove) SelectMove::CreateMoveButton(board);
    if (!enabled && !FootGuideView && ++FootCreateNum > 2) {
        FootCreateNum = 0;
        Call(links.ShowCreateFoot);
    }
    while (LumoBlockManager::SecletMove) co_await NextFrame();
    co_await WaitForSeconds(0.06);
    if (enabled && selected >= 3) {
        FootCreateNum = 0;
        FootGuideView = true;
        Call(links.ShowFoot);
        LumoBlock* walker = LumoFootsteps::Walker(board);
        if (walker) {
            const Vec2 aim = LumoFootsteps::Aim(m_IsHaveKey, m_IsHaveTouchLight, board.IsSearch());
            ptPos = LumoFootsteps::Choose(board, aStar(), board.CellOf(walker), aim, clearedCells, listBlockPos,
                                          playerFootCount);
        }
        co_await board.RevealFootsteps(listBlockPos, ptPos);
    }
    listBlockPos.clear();
    ptPos.clear();
    // A large clear that opens no walk summons an ally once summon charges
    // exist (they come with the HUD's guide icons and the allies).
    m_listSelBlock.clear();
    if (GetItemCount(LumoBlock::E_ITEM::Coin) > coinsBefore) Call(links.PlaySfx, "InGame/Collect (Coin)-1");
    if (GetItemCount(LumoBlock::E_ITEM::Log) > logsBefore) Call(links.PlaySfx, "InGame/Collect (Log)-1");
    const int gained = score() - scoreBefore;
    if (gained > 0) {
        m_fSummonScore += static_cast<float>(gained) * LumoConfig::SCORE_RATE_SUMMON;
        if (book && LumoBlockManager::WizardMap) {
            Call(links.WizardAttackGuide);
            m_fwizardScore += static_cast<float>(gained) * LumoConfig::SCORE_RATE_WIZARD;
        }
    }
    m_eState = enabled ? E_STATE::WaitSelectMove : E_STATE::DropBlock;
    _NextState("DeleteBlock");
}

Routine LumoStageManager::OnWaitSelectMoveState() {
    while (m_eState == E_STATE::WaitSelectMove) co_await NextFrame();
    _NextState("WaitSelectMove");
}

Routine LumoStageManager::OnMovePlayerState() {
    LumoBlockManager& board = *m_currentBlock;
    LumoBlock* walker = nullptr;
    LumoBlock::E_STATE walk = LumoBlock::E_STATE::KnightWalk, idle = LumoBlock::E_STATE::KnightIdle;
    if (LumoBlockManager::WizardMove && board.blockWizard()) {
        walker = board.blockWizard();
        Call(links.WizardAttackGuide);
        LumoBlockManager::WizardMove = false;
        walk = LumoBlock::E_STATE::WizardWalk;
        idle = LumoBlock::E_STATE::WizardIdle;
    } else if (LumoBlockManager::PrincessMove && board.blockPrincess2()) {
        walker = board.blockPrincess2();
        LumoBlockManager::PrincessDamage = true;
        LumoBlockManager::PrincessMove = false;
        walk = LumoBlock::E_STATE::PrincessWalk;
        idle = LumoBlock::E_STATE::PrincessIdle;
    } else {
        walker = board.blockKnight();
    }
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x)
            if (GameObject* foot = board.goFootStep(x, y)) foot->SetActive(false);
    co_await NextFrame();
    if (walker) {
        std::stack<Vec2> path = aStar().GetPath();
        Vec2 at = board.CellOf(walker);
        board.block(static_cast<int>(at.x), static_cast<int>(at.y), nullptr);
        walker->eState(walk);
        bool left = walker->m_uiSpriteWalk && walker->m_uiSpriteWalk->m_IsFlipX;
        const char* step = walker->type() == T::Wizard      ? "InGame/Move_Wizard"
                           : walker->type() == T::Princess2 ? "InGame/Move_Princess"
                                                            : "InGame/Move_Knight";
        int steps = 0;
        while (!path.empty()) {
            const Vec2 next = path.top();
            path.pop();
            if (next.x < at.x) left = true;
            if (next.x > at.x) left = false;
            if (walker->m_uiSpriteWalk) walker->m_uiSpriteWalk->m_IsFlipX = left;
            walker->vTarget(board.GetSel2Pos(static_cast<int>(next.x), static_cast<int>(next.y)));
            if (++steps % 2 == 1) Call(links.PlaySfx, step);
            while (walker->isMoving()) co_await WaitForEndOfFrame();
            at = next;
        }
        board.block(static_cast<int>(at.x), static_cast<int>(at.y), walker);
        walker->eState(idle);
        if (walker->sprite()) walker->sprite()->m_IsFlipX = left;
    }
    m_eState = E_STATE::DropBlock;
    _NextState("MovePlayer");
}

Routine LumoStageManager::OnDropBlockState() {
    m_currentBlock->SlotInit();
    while (m_eState == E_STATE::DropBlock) {
        co_await NextFrame();
        m_currentBlock->SlotCheck();
        if (m_currentBlock->SlotIsEndMoveing()) m_eState = E_STATE::CheckBlock;
    }
    if (m_IsSuccess) {
        FinishWonStage();
        co_return;
    }
    if (m_IsDecMove) {
        moves(moves() - 1);
        m_IsDecMove = false;
    }
    // The monsters' counters advance here once the monsters' turn exists.
    _NextState("DropBlock");
}

void LumoStageManager::FinishWonStage() {
    LumoMapData& map = m_currentBlock->mapData();
    std::array<int, 3> thresholds{};
    for (size_t i = 0; i < 3; ++i) thresholds[i] = map.score()[i] ? map.score()[i]->value() : 0;
    nStarCount = Stars(score(), map.maxScore(), thresholds);
    Engine& engine = gameObject()->engine();
    if (GameObject* checkpoint = engine.Find("Particle (Checkpoint)")) checkpoint->SendHook("HideFx");
    if (GameObject* block = engine.Find("Block"))
        for (GameObject* child : std::vector<GameObject*>(block->children()))
            if (child->name() == "Fx-Helper (SleepPill) Stun(Clone)") engine.Destroy(child);
    NewScore = LumoStageProgress::Won(m_nStageID, m_IsReward, score(), m_nHeartsAtStart);
    m_nHeartsAtStart = 0;
    m_IsFinished = true;
    LumoLevelClearResult result;
    result.IsPrincess = map.m_IsPrincess;
    result.nStarCount = nStarCount;
    result.nScore = score();
    result.nStageID = m_nStageID;
    result.IsReward = m_IsReward;
    result.IsRescuer = map.m_IsRescuer;
    result.IsBoss = m_BossClear;
    result.IsLastPrincess = LastPrincess;
    result.NewScore = NewScore;
    Call(links.ShowLevelClear, result);
}

int LumoStageManager::Stars(int score, int maxScore, const std::array<int, 3>& thresholds) {
    const long long p = static_cast<long long>(score) * 100 / std::max(1, maxScore);
    int stars = 3;
    for (int i = 2; i >= 0; --i) {
        if (thresholds[static_cast<size_t>(i)] >= p)
            --stars;
        else
            break;
    }
    return stars;
}

// ---------------------------------------------------------- notifications

GameObject* LumoStageManager::blurRoot() {
    Engine& engine = gameObject()->engine();
    if (GameObject* root = engine.Find("Blur UI Root/Panel (Blur UI)")) return root;
    GameObject* blur = engine.Find("Blur UI Root") ? engine.Find("Blur UI Root") : engine.CreateObject("Blur UI Root");
    return engine.CreateObject("Panel (Blur UI)", blur);
}

GameObject* LumoStageManager::goRoot() {
    Engine& engine = gameObject()->engine();
    if (GameObject* root = engine.Find("UI Root Pop/Panel (UI)")) return root;
    GameObject* pop = engine.Find("UI Root Pop") ? engine.Find("UI Root Pop") : engine.CreateObject("UI Root Pop");
    return engine.CreateObject("Panel (UI)", pop);
}

void LumoStageManager::notify(E_NOTIFY n) {
    const char* path = nullptr;
    LumoBlock* anchor = nullptr;
    switch (n) {
        case E_NOTIFY::Success: path = "Prefabs_v2/Notification/Notification (Reach)"; anchor = m_currentBlock->blockKnight(); break;
        case E_NOTIFY::Coin: path = "Prefabs_v2/Notification/Notification (Coin)"; anchor = m_currentBlock->blockDoor(); break;
        case E_NOTIFY::Key: path = "Prefabs_v2/Notification/Notification (Key)"; anchor = m_currentBlock->blockKnight(); break;
        case E_NOTIFY::Log: path = "Prefabs_v2/Notification/Notification (Log)"; anchor = m_currentBlock->blockKnight(); break;
        case E_NOTIFY::DoorPass: path = "Prefabs_v2/Notification/Notification (DoorPass)"; anchor = m_currentBlock->blockDoor(); break;
        case E_NOTIFY::TorchLight: path = "Prefabs_v2/Notification/Notification (TorchLight)"; anchor = m_currentBlock->blockKnight(); break;
        case E_NOTIFY::AllBlockRefresh: path = "Prefabs_v2/Block Refresh/Block Refresh"; break;
        default: return;
    }
    switch (n) {
        case E_NOTIFY::Success: Call(links.PlayVoiceSet, "reach"); break;
        case E_NOTIFY::Coin: Call(links.PlayVoiceSet, "doorNeedCoin"); break;
        case E_NOTIFY::Log: Call(links.PlayVoiceSet, "disappointment"); break;
        case E_NOTIFY::AllBlockRefresh: Call(links.PlayVoice, "knight/VOICE knight (Refresh)"); break;
        default: break;
    }
    Engine& engine = gameObject()->engine();
    GameObject* go = engine.Instantiate(path, n == E_NOTIFY::AllBlockRefresh ? blurRoot() : goRoot());
    if (!go) return;
    if (anchor)
        go->position(anchor->gameObject()->position());
    else
        go->localPosition(Vec3{});
    go->localRotation(0);
    go->localScale(Vec3{1, 1, 1});
    m_disappear = go;
}

// ------------------------------------------------------------- check step

void LumoStageManager::PickUp(int x, int y) {
    LumoBlockManager& board = *m_currentBlock;
    const bool torch = board.IsSearch();
    if (torch) {
        m_IsHaveTouchLight = true;
        notify(E_NOTIFY::TorchLight);
    } else {
        m_IsHaveKey = true;
        notify(E_NOTIFY::Key);
    }
    Call(links.PlayVoiceSet, "sure");
    Report(torch ? Q::TorchLight : Q::Key, m_nMapID);
    AddScore(LumoConfig::SCORE_KEY);
    if (LumoBlock* b = board.block(x, y)) {
        board.block(x, y, nullptr);
        GPoolManager::Inst().Delete(b->gameObject());
    }
}

bool LumoStageManager::RecolourCanHelp(const std::vector<LumoBlock*>& region) const {
    // One colour only, or no two blocks of the region side by side: a new
    // colouring can never make a pair, and trying again would loop for ever.
    if (m_currentBlock->mapData().m_listUseBlock.size() < 2) return false;
    for (const LumoBlock* a : region)
        for (const LumoBlock* b : region) {
            const Vec2 p = m_currentBlock->CellOf(a), q = m_currentBlock->CellOf(b);
            if (std::abs(p.x - q.x) + std::abs(p.y - q.y) == 1) return true;
        }
    return false;
}

Routine LumoStageManager::OnCheckBlockState() {
    LumoBlockManager& board = *m_currentBlock;
    bool happened = false, pending = false;
    LumoBlock* knight = board.blockKnight();
    static constexpr std::pair<int, int> kAround[] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
    // The knight's attack, the allies' and the wizard's attacks, the boss and
    // the monsters take their turns here once they exist; on boards without
    // them there is nothing to do.
    if (knight) {
        const Vec2 k = board.CellOf(knight);
        const int kx = static_cast<int>(k.x), ky = static_cast<int>(k.y);
        for (auto [dx, dy] : kAround) {
            if (board.CheckKeyBlock(kx + dx, ky + dy)) {
                PickUp(kx + dx, ky + dy);
                happened = pending = true;
            }
        }
    }
    const LumoBlock* partner = LumoBlockManager::WizardMap ? board.blockWizard()
                               : LumoBlockManager::PrincessMap ? board.blockPrincess2() : nullptr;
    if (partner) {
        const Vec2 p = board.CellOf(partner);
        for (auto [dx, dy] : kAround)
            if (board.CheckKeyBlock(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy)) Call(links.KeyBelongToKnight);
    }
    // Without an ally on the board, or without a target for the wizard, the
    // attack flags are dropped (the attacks themselves come with the allies).
    if (m_IsEnableSummonAttack && !board.FindSummon()) m_IsEnableSummonAttack = false;
    if (m_IsEnableWizardAttack && (!board.blockWizard() || !board.FindMonster())) m_IsEnableWizardAttack = false;
    if (knight) {
        if (!board.isBridge() && board.IsMakeBridge().x >= 0) {
            if (GetItemCount(LumoBlock::E_ITEM::Log) < board.mapData().completeLog()) {
                notify(E_NOTIFY::Log);
            } else {
                if (pending)
                    while (m_disappear) co_await NextFrame();
                board.MakeBridge();
                Report(Q::Bridge, m_nMapID);
                happened = true;
            }
        }
        if (board.IsDoorKeeper()) {
            if (board.IsDestroyDoorKeeper()) {
                board.DestroyDoorKeeper();
                Report(Q::DoorKeeper, m_nMapID);
                happened = true;
            } else if (GetItemCount(LumoBlock::E_ITEM::Coin) >= board.mapData().completeCoin()) {
                notify(E_NOTIFY::DoorPass);
                Call(links.PlayVoiceSet, "doorOK");
                while (m_disappear) co_await NextFrame();
                board.DestroyDoor();
                happened = true;
            } else {
                notify(E_NOTIFY::Coin);
            }
        }
    }
    if (happened) {
        m_eState = E_STATE::DropBlock;
    } else {
        board.SearchOverMatch(m_listOverMatch);
        if (!m_listOverMatch.empty() && RecolourCanHelp(m_listOverMatch)) {
            m_eState = E_STATE::OverMatch;
        } else {
            m_listOverMatch.clear();
            std::vector<LumoBlock*> region = board.SearchReSort(static_cast<int>(m_ptSelClick.x), static_cast<int>(m_ptSelClick.y));
            const bool all = !region.empty() && static_cast<int>(region.size()) == board.GetNormalBlockCount();
            if (region.empty() || (!all && region.size() <= 5) || !RecolourCanHelp(region)) {
                m_eState = E_STATE::Arrive;
            } else {
                if (all) {
                    notify(E_NOTIFY::AllBlockRefresh);
                } else if (knight) {
                    knight->notify(LumoBlock::E_NOTIFY::PartRefresh);
                    m_disappear = knight->disappear();
                }
                while (m_disappear) co_await NextFrame();
                Call(links.PlaySfx, "InGame/Block Change");
                for (LumoBlock* b : region) {
                    const Vec2 c = board.CellOf(b);
                    board.ChangeBlock(static_cast<int>(c.x), static_cast<int>(c.y));
                }
                m_eState = E_STATE::CheckBlock;
            }
        }
    }
    _NextState("CheckBlock");
}

Routine LumoStageManager::OnOverMatchState() {
    const int r = Random::Range(0, static_cast<int>(m_listOverMatch.size()) - 1);
    for (size_t i = 0; i < m_listOverMatch.size(); ++i) {
        LumoBlock* b = m_listOverMatch[i];
        if (static_cast<int>(i) == r) Call(links.PlaySfx, "InGame/Overmatch");
        b->notify(static_cast<int>(i) == r ? LumoBlock::E_NOTIFY::TooMany : LumoBlock::E_NOTIFY::FX_OverBlock);
        b->eState(LumoBlock::E_STATE::Arrive);
    }
    for (;;) {
        bool showing = false;
        for (LumoBlock* b : m_listOverMatch) showing = showing || b->disappear();
        if (!showing) break;
        co_await NextFrame();
    }
    Call(links.PlaySfx, "InGame/Block Change (overmatch)");
    for (LumoBlock* b : m_listOverMatch) {
        const Vec2 c = m_currentBlock->CellOf(b);
        m_currentBlock->ChangeBlock(static_cast<int>(c.x), static_cast<int>(c.y));
    }
    m_listOverMatch.clear();
    co_await NextFrame();
    m_eState = E_STATE::CheckBlock;
    _NextState("OverMatch");
}

bool LumoStageManager::CheckPartner() const {
    LumoBlockManager& board = *m_currentBlock;
    const LumoBlock* partner = LumoBlockManager::WizardMap ? board.blockWizard()
                               : LumoBlockManager::PrincessMap ? board.blockPrincess2() : nullptr;
    const Vec2 p = partner ? board.CellOf(partner) : Vec2{0, 0};
    for (auto [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
        if (board.CheckPrincess(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy)) return true;
    return false;
}

Routine LumoStageManager::OnArriveState() {
    LumoBlockManager& board = *m_currentBlock;
    LumoBlock* knight = board.blockKnight();
    bool beside = false;
    if (knight) {
        const Vec2 k = board.CellOf(knight);
        for (auto [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
            beside = beside || board.CheckPrincess(static_cast<int>(k.x) + dx, static_cast<int>(k.y) + dy);
    }
    const bool camp = board.IsSearch();
    const bool lacking = camp ? !m_IsHaveTouchLight : !m_IsHaveKey;
    const bool partnerStage = LumoBlockManager::WizardMap || LumoBlockManager::PrincessMap;
    bool goal = false;
    if (beside && lacking) {
        if (moves() > 0) {
            m_eState = E_STATE::Idle;
            notify(camp ? E_NOTIFY::TorchLight : E_NOTIFY::Key);
            Call(links.PlayVoiceSet, "disappointment");
        } else {
            m_eState = E_STATE::Failure;
        }
    } else if (beside) {
        if (camp && !TouchLightOn) {
            TouchLightOn = true;
            if (board.blockCamp()) board.blockCamp()->eState(LumoBlock::E_STATE::CampFireOn);
            Call(links.PlaySfx, "InGame/Campfire ON");
        }
        // On a partner stage the partner must also stand beside a goal piece.
        goal = !partnerStage || CheckPartner();
        if (goal) {
            UpdateMissionQuest();
            ++m_nCurrentBlock;
            m_eState = m_nCurrentBlock < static_cast<int>(m_listBlock.size()) ? E_STATE::NextBlock : E_STATE::Success;
        }
    }
    if (!beside || (beside && !lacking && !goal)) {
        if (moves() <= 0) {
            m_eState = E_STATE::Failure;
        } else {
            if (moves() <= 5 && !MovePopupCheck) {
                Call(links.ShowLackMoveGuide);
                MovePopupCheck = true;
            }
            m_eState = E_STATE::Idle;
        }
    }
    if (partnerStage && (m_BossClear || m_MBossClear)) {
        m_eState = E_STATE::Success;
        UpdateMissionQuest();
    }
    co_await NextFrame();
    _NextState("Arrive");
}

Routine LumoStageManager::OnSuccessState() {
    const double played = std::chrono::duration<double>(std::chrono::steady_clock::now() - inGameStartTime).count();
    Call(links.TrackClear, played, 0);  // boosters are counted once they exist
    if (LumoBlockManager::WizardMap)
        LumoBlockManager::WizardMap = false;
    else
        LumoBlockManager::PrincessMap = false;
    LastPrincess = LumoStageProgress::Success(m_nMapID, m_BossClear);
    AddScore(LumoConfig::SCORE_NEXT_STAGE);
    notify(E_NOTIFY::Success);
    co_await WaitForSeconds(LumoConfig::NOTIFICATION_DELAY);
    Engine& engine = gameObject()->engine();
    GameObject* effect = engine.Instantiate("Prefabs_v2/Popup/LevelResult/Fx-LevelClear (Prefab)", blurRoot());
    if (effect) {
        effect->localPosition(Vec3{});
        effect->localRotation(0);
        effect->localScale(Vec3{1, 1, 1});
        EndOfEffect::g_eType = EndOfEffect::E_TYPE::Clear;
        m_IsWait = true;
    }
    WeakRef<GameObject> shown = effect;
    Call(links.PlayMusicOnce, "BGM (Intro)1", 0.5f);
    // An effect removed before its end hook must not hold the stage for ever.
    while ((m_IsWait && shown) || Call(links.QuestPopupsQueued)) co_await NextFrame();
    m_IsWait = false;
    if (GameObject* go = shown.get()) engine.Destroy(go);
    std::vector<LumoBlock*> pool = m_currentBlock->SearchNormalBlock();
    m_listSelBlock.clear();
    float delay = LumoConfig::DELAY_SUCCESS_SELECT_INIT;
    const int n = moves();
    for (int i = 0; i < n && !pool.empty(); ++i) {
        if (i >= 2) delay = std::max(delay - LumoConfig::DELAY_SUCCESS_SELECT_STEP, LumoConfig::MIN_DELAY_SUCCESS_SELECT_STEP);
        const int pick = Random::Range(0, static_cast<int>(pool.size()) - 1);
        LumoBlock* b = pool[static_cast<size_t>(pick)];
        b->eState(LumoBlock::E_STATE::Select);
        pool.erase(pool.begin() + pick);
        m_listSelBlock.push_back(b);
        moves(moves() - 1);
        Call(links.PlayVoiceSet, "bonusMark");
        co_await WaitForSeconds(delay);
    }
    m_IsSuccess = true;
    m_fScoreRate = LumoConfig::SCORE_RATE_SUCCESS;
    m_eState = E_STATE::DeleteBlock;
    _NextState("Success");
}

Routine LumoStageManager::OnNextBlockState() {
    AddScore(LumoConfig::SCORE_NEXT_STAGE);
    notify(E_NOTIFY::Success);
    co_await WaitForSeconds(LumoConfig::NOTIFICATION_DELAY);
    LumoBlockManager* previous = m_currentBlock;
    m_currentBlock = m_listBlock[static_cast<size_t>(m_nCurrentBlock)];
    m_currentBlock->gameObject()->SetActive(true);
    LumoBlock::s_speedBoard = m_currentBlock;
    if (m_springPosition) {
        m_springPosition->SpringTo(Vec3{-LumoConfig::BLOCK_LINKED_GAP * static_cast<float>(m_nCurrentBlock), 0, 0},
                                   m_springPosition->m_fStrength);
        while (m_springPosition->isActiveAndEnabled()) co_await NextFrame();
    }
    if (previous) previous->gameObject()->SetActive(false);
    MapSetup();
    m_eState = E_STATE::Idle;
    _NextState("NextBlock");
}

Routine LumoStageManager::OnFailureState() {
    Call(links.ResetUsedItem);
    co_await WaitForSeconds(LumoConfig::LEVELFAIL_DELAY);
    // The stage stays lost until the level-fail screen continues it.
    m_IsFinished = true;
    Call(links.ShowLevelFail);
}

}  // namespace lumo
