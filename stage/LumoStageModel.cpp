/*
 * Decides the turns of a stage, leaving the showing to others: a tap sets a state, Step runs that
 * state's handler, and the handler names the next state. A walking turn goes through DeleteBlock,
 * WaitSelectMove, MovePlayer, DropBlock, CheckBlock and Arrive back to Idle, and CheckBlock
 * returns to DropBlock as long as something happens. What takes place is queued in m_events in the
 * order it should be shown, until TakeEvents hands it over, while m_nFrames adds up playing time.
 * Load has to succeed first; with no boards, taps and steps do nothing.
 */
#include "stage/LumoStageModel.h"

#include <algorithm>
#include <cmath>

#include "data/LumoMapID.h"
#include "stage/GAStar.h"
#include "stage/LumoConfig.h"
#include "stage/LumoFootsteps.h"

namespace lumo {

using Q = LumoCSVQuest::E_TYPE;
using K = LumoStageEventKind;

namespace {
// The colour whose blocks feed the wizard's gauge: the spell book.
constexpr int kBookColour = 2;
// Neighbour offsets as x and y steps, with y growing downwards. The check step tests all four, so
// here the order settles only which event is queued first.
constexpr std::pair<int, int> kLeftUpDownRight[] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
constexpr std::pair<int, int> kLeftRightUpDown[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr int kFramesPerSecond = 60;
// Rounds up, so a short delay never vanishes: 0.06 seconds is 3.6 frames and counts as 4.
int Frames(float seconds) { return static_cast<int>(std::ceil(seconds * kFramesPerSecond)); }
}  // namespace

// The names must stand in the order of E_STATE, because the state's number is the index. A number
// outside the enum gives "Total" and does not read past the table.
const char* LumoStageModel::StateName(E_STATE s) {
    static const char* const names[] = {"Idle",     "DeleteBlock", "WaitSelectMove", "CheckBlock",    "DropBlock",
                                        "Arrive",   "Success",     "Failure",        "NextBlock",     "OverMatch",
                                        "UseItemHammer", "UseItemSummon", "UseItemSleep", "UseItemSword", "MovePlayer"};
    const int i = static_cast<int>(s);
    return i >= 0 && i < static_cast<int>(E_STATE::Total) ? names[i] : "Total";
}

// ------------------------------------------------------------------ events

LumoBoardEnv LumoStageModel::Env() {
    // Bundles what the board needs to draw numbers, give out uids and report events. The log and
    // coin counts are those of the moment of the call, so an environment has to be built anew
    // after they change.
    return LumoBoardEnv{m_random, m_nNextUid, GetItemCount(LumoPieceItem::Log), GetItemCount(LumoPieceItem::Coin), &m_events};
}

void LumoStageModel::Emit(K kind, int value) {
    LumoStageEvent e;
    e.kind = kind;
    e.value = value;
    m_events.push_back(std::move(e));
}

// Queues the wait for the screen and adds the same time to m_nFrames, so the frame count keeps up
// with what is shown.
void LumoStageModel::Pause(float seconds) {
    LumoStageEvent e;
    e.kind = K::Pause;
    e.number = seconds;
    m_events.push_back(std::move(e));
    m_nFrames += Frames(seconds);
}

void LumoStageModel::Sound(LumoSoundKind kind, const char* cue, float volume) {
    LumoStageEvent e;
    e.kind = K::Sound;
    e.value = static_cast<int>(kind);
    e.text = cue;
    e.number = volume;
    m_events.push_back(std::move(e));
}

void LumoStageModel::Guide(LumoGuide guide) { Emit(K::Guide, static_cast<int>(guide)); }

// Puts the notice and its voice in the queue together. Kinds outside the switch are silent here,
// and their callers add the sound: the door's pass, for example, gets "doorOK" in the check step.
void LumoStageModel::Notify(LumoStageNotify n) {
    Emit(K::Notify, static_cast<int>(n));
    switch (n) {
        case LumoStageNotify::Success: Sound(LumoSoundKind::VoiceSet, "reach"); break;
        case LumoStageNotify::Coin: Sound(LumoSoundKind::VoiceSet, "doorNeedCoin"); break;
        case LumoStageNotify::Log: Sound(LumoSoundKind::VoiceSet, "disappointment"); break;
        case LumoStageNotify::AllBlockRefresh: Sound(LumoSoundKind::Voice, "knight/VOICE knight (Refresh)"); break;
        default: break;
    }
}

// Quests and missions get separate targets. A struck monster passes its own number for both, while
// a bridge or a key passes the map's id as the quest target.
void LumoStageModel::Report(Q kind, int questTarget, int missionTarget) {
    LumoStageEvent e;
    e.kind = K::Report;
    e.value = static_cast<int>(kind);
    e.value2 = questTarget;
    e.value3 = missionTarget;
    m_events.push_back(std::move(e));
}

void LumoStageModel::BuyMoves(int n) {
    moves(moves() + n);
    // Arms the low-moves guide again, so OnArriveState can show it once more when the bought moves
    // run down.
    m_IsMovePopupCheck = false;
}

// Swapping empties the queue in the same step, so each event is handed out once.
std::vector<LumoStageEvent> LumoStageModel::TakeEvents() {
    std::vector<LumoStageEvent> out;
    out.swap(m_events);
    return out;
}

// An unchanged value queues nothing. That is why Load first stores -1: the opening value then
// counts as a change and reaches the screen, even when it is 0.
void LumoStageModel::moves(int v) {
    if (v == m_cvMoves.get()) return;
    m_cvMoves.set(v);
    Emit(K::MovesChanged, v);
}

void LumoStageModel::score(int v) {
    if (v == m_cvScore.get()) return;
    m_cvScore.set(v);
    Emit(K::ScoreChanged, v);
}

// Only the three counted items have a slot; any other value, below or above, gives 0 and does not
// index the array.
int LumoStageModel::GetItemCount(LumoPieceItem item) const {
    const int i = static_cast<int>(item);
    return i >= 0 && i < 3 ? m_hashItem[static_cast<size_t>(i)] : 0;
}

// Assigning m_eState directly skips the arming of the move below, so the changes to Idle go
// through here.
void LumoStageModel::SetState(E_STATE s) {
    m_eState = s;
    // Entering Idle arms the move; the next completed drop spends it.
    if (s == E_STATE::Idle) m_IsDecMove = true;
}

// -------------------------------------------------------------------- load

bool LumoStageModel::Load(const Setup& setup, std::vector<LumoMapData>& maps) {
    *this = LumoStageModel{};
    // The whole object has just been replaced by a fresh one, so whatever should carry over
    // between stages, such as the wizard's score and charges, has to come in through the setup.
    m_nStageID = setup.stageID;
    m_IsReward = setup.reward;
    m_nMapID = GetMapID(setup.stageID, setup.reward);
    m_nSeed = setup.seed;
    // Seeded before the boards load, because their loading receives this generator through Env.
    m_random.Seed(setup.seed);
    m_nFootCount = setup.footCount;
    m_fwizardScore = setup.wizardScore;
    m_nwizardCount = setup.wizardCount;
    Sound(LumoSoundKind::Ambience, "ENV Forest");
    for (size_t i = 0; i < maps.size(); ++i) {
        // A map without width is left out, so the boards are numbered by what was kept and not by
        // their place in the list.
        if (maps[i].width() <= 0) continue;
        LumoBoardModel board;
        LumoBoardEnv env = Env();
        board.Load(maps[i], env);
        // The partner flags belong to the stage, not to one board: a wizard or princess on any of
        // the maps sets them for all. If several boards hold the princess, the last one scanned
        // gives her health.
        for (int y = 0; y < board.height(); ++y)
            for (int x = 0; x < board.width(); ++x) switch (board.piece(x, y).type) {
                    case T::Rescuer: m_RescuerWizardMap = true; break;
                    case T::Wizard: m_WizardMap = true; break;
                    case T::Princess2:
                        m_PrincessMap = true;
                        m_PrincessHp = static_cast<float>(board.rules().maxPrincessHp.get());
                        break;
                    default: break;
                }
        const bool countItems = i == 0 && (board.rules().maxLimitLog.get() > 0 || board.rules().maxLimitCoin.get() > 0);
        if (countItems) board.CheckLogCoin();
        m_listBlock.push_back(std::move(board));
    }
    // Returns before StageStarted is queued, and the empty board list then makes taps, steps and
    // skips do nothing.
    if (m_listBlock.empty()) return false;
    // No real count is -1, so the first call to moves and to score differs from it and queues its
    // event.
    m_cvScore.set(-1);
    m_cvMoves.set(-1);
    LumoStageEvent started;
    started.kind = K::StageStarted;
    started.value = m_nStageID;
    started.value2 = m_IsReward ? 1 : 0;
    m_events.push_back(started);
    // Runs after StageStarted was queued, so the moves, the camp fire's state and the rest of the
    // map's setup follow the start on the screen.
    MapSetup();
    score(0);
    m_fScoreRate = 1;
    // A stage begins with a check step, which picks up a key beside the
    // knight and recolours a board without moves.
    SetState(E_STATE::CheckBlock);
    return true;
}

// Prepares the board now played, both at load and after each change of map. Moves and collected
// items start afresh, while the summon and wizard gauges and their charges are left alone and so
// carry over.
void LumoStageModel::MapSetup() {
    LumoBoardModel& b = board();
    moves(b.rules().limitMove.get());
    m_hashItem = {};
    if (b.IsSearch()) {
        // A search board asks for a torch where the others ask for a key. If it begins with the
        // torch in hand, its camp fire is shown burning from the start.
        m_IsHaveTouchLight = b.IsHaveKey();
        if (m_IsHaveTouchLight && b.campUid()) {
            LumoStageEvent e;
            e.kind = K::PieceState;
            e.uid = b.campUid();
            e.at = b.blockCamp();
            e.value = static_cast<int>(LumoPieceState::CampFireOn);
            m_events.push_back(e);
        }
    } else {
        m_IsHaveKey = b.IsHaveKey();
    }
    // The summon gauge shows while the map starts with a monster (and a
    // sensible gauge), the wizard's on a wizard stage with something to shoot.
    const int maxSummon = b.rules().maxSummon.get();
    // A maximum of 100 still passes; 0 and 101 do not. RollOverGauges reads both of these flags,
    // so a gauge that is not shown earns no charges.
    m_HasSummonGauge = b.isSummon() && maxSummon > 0 && maxSummon <= 100;
    m_HasWizardGauge = b.isWizard(m_WizardMap) && b.rules().maxWizard.get() > 0;
    // The goal and the key of the board now played (a board without them
    // keeps the last board's).
    if (const LumoPoint goal = b.GoalCell(); goal.x >= 0) m_ArrivePoint = goal;
    if (const LumoPoint key = b.KeyCell(); key.x >= 0) m_KeyPoint = key;
    BossStart();
}

// Puts a piece on the board without telling the screen. A cell off the board or an invalid
// resource is ignored, and a piece already on the cell is replaced.
void LumoStageModel::Place(int x, int y, LumoPieceRes res) {
    LumoBoardModel& b = board();
    if (!b.IsOnBoard(x, y) || !LumoPieces::Valid(res)) return;
    LumoBoardEnv env = Env();
    // With no event list, making the piece queues nothing.
    env.events = nullptr;
    // As the board makes it: a monster draws its attack count.
    const LumoPiece p = b.CreateBlock(res, env);
    b.Set(x, y, p);
}

// Gives null off the board and on an empty cell. The pointer goes into the board itself, so it
// should not be kept past a change of that board.
LumoPiece* LumoStageModel::EditPiece(int x, int y) {
    LumoBoardModel& b = board();
    return b.IsOnBoard(x, y) && b.piece(x, y) ? &b.mutablePiece(x, y) : nullptr;
}

// -------------------------------------------------------------------- taps

void LumoStageModel::RecountLogCoin() {
    // Recounts while a limited item is still short. With 2 logs held and 3 needed the first
    // condition holds; at 3 of 3 the coins decide instead. Once neither is short, the board is
    // left as it is.
    LumoBoardModel& b = board();
    const LumoMapRules& r = b.rules();
    if (r.maxLimitLog.get() > 0 && GetItemCount(LumoPieceItem::Log) < r.completeLog.get())
        b.CheckLogCoin();
    else if (r.maxLimitCoin.get() >= 1 && GetItemCount(LumoPieceItem::Coin) < r.completeCoin.get())
        b.CheckLogCoin();
}

// Offers the tap in a fixed order: a footstep to walk to, the choice of walker, any other
// footstep, an active booster, and last a block or monster. Returns true when the tap was acted
// on, not merely answered with a guide.
bool LumoStageModel::Tap(int x, int y) {
    if (m_IsFinished || m_listBlock.empty()) return false;
    LumoBoardModel& b = board();
    if (m_eState == E_STATE::WaitSelectMove && b.IsFootstepShown(x, y)) {
        OnClickMove(x, y);
        return true;
    }
    // Only the knight's and the partner's cells answer the choice; a tap elsewhere falls through
    // to the tests below, and the choice stays open.
    if (m_IsChoosing) {
        const LumoPoint c{x, y};
        const LumoPoint partner = m_WizardMap ? b.blockWizard() : b.blockPrincess2();
        if (c == b.blockKnight()) return Choose(true);
        if (c == partner) return Choose(false);
    }
    // Here the state is not WaitSelectMove, so OnClickMove only closes the guide and returns, and
    // the tap counts as not acted on.
    if (b.IsFootstepShown(x, y)) {
        OnClickMove(x, y);
        return false;
    }
    if (BoosterOf(m_eState) != LumoCSVItem::E_ITEM::None) {
        // A booster aims at any piece; a tap on anything else gives it back.
        // Where the screen takes no tap (off the board, an empty cell, a
        // hole, a river, a bridge) the rules take none either.
        const LumoPiece& p = b.piece(x, y);
        if (!p || p.type == T::Empty || p.type == T::River || p.type == T::Bridge) return false;
        const E_STATE before = m_eState;
        // A booster may answer a tap without changing the state, so new events count as an answer
        // too.
        const size_t events = m_events.size();
        OnBoosterTap(x, y);
        return m_eState != before || m_events.size() != events;
    }
    const LumoPiece& p = b.piece(x, y);
    // Only blocks and monsters take taps.
    if (!p || (p.type != T::Normal && p.type != T::Monster)) return false;
    // A lone block queues its guide but leaves the state as it was, so it returns false.
    const E_STATE before = m_eState;
    OnClickBlock(x, y);
    return m_eState != before;
}

// In Idle this selects the tapped block's group and starts a turn. In other states it only answers
// with a guide and returns before the recount at the end.
void LumoStageModel::OnClickBlock(int x, int y) {
    LumoBoardModel& b = board();
    switch (m_eState) {
        case E_STATE::Idle: {
            // Kept for the rest of the turn: a fellow is called on this cell, and the check step
            // looks for a region to recolour from it.
            m_ptSelClick = {x, y};
            const LumoPiece& p = b.piece(x, y);
            if (!p) return;
            if (p.type == T::Normal) {
                m_listSelBlock.clear();
                b.SearchSameBlock(x, y, p.id, m_listSelBlock);
                if (static_cast<int>(m_listSelBlock.size()) >= LumoConfig::BLOCK_CONNECT_COUNT) {
                    m_eState = E_STATE::DeleteBlock;
                    m_IsDecMove = true;
                } else {
                    // A lone block: the knight says what a tap needs.
                    m_listSelBlock.clear();
                    Guide(LumoGuide::ShowBlockDrogGuide);
                }
            }
            break;
        }
        case E_STATE::WaitSelectMove: Guide(LumoGuide::ShowBlockDrogGuide); return;
        default: Guide(LumoGuide::DeleteGuide); return;
    }
    RecountLogCoin();
}

// Closes the guide in any state, but starts a walk only from WaitSelectMove and with a walker on
// the board.
void LumoStageModel::OnClickMove(int x, int y) {
    Guide(LumoGuide::DeleteGuide);
    if (m_eState != E_STATE::WaitSelectMove) return;
    LumoBoardModel& b = board();
    const LumoPoint from = WalkerCell();
    if (from.x < 0) return;
    m_ptSelMove = {x, y};
    // The path may use only cells whose footsteps are shown, so the walk follows the road that the
    // clear has opened.
    GAStar astar([&b](int cx, int cy) { return b.IsFootstepShown(cx, cy); });
    astar.SetRows(b.width(), false);
    m_path.clear();
    // The path's stack gives the start's end first, so m_path.back() is the cell where the walk
    // stops. If there is no path, m_path stays empty, MovePlayer still runs, and the walker stays
    // where he is.
    if (astar.GeneratePath(from.x, from.y, x, y))
        for (auto path = astar.GetPath(); !path.empty(); path.pop())
            m_path.push_back({static_cast<int>(path.top().x), static_cast<int>(path.top().y)});
    // Decides who may shoot after the walk: the wizard if he walks with a charge in hand, the
    // fellow if the knight walks. The flags are used by the check step once the board has settled.
    const T walker = b.piece(from).type;
    if (walker == T::Wizard && m_nwizardCount > 0) m_IsEnableWizardAttack = true;
    if (walker == T::Knight) m_IsEnableSummonAttack = true;
    SetState(E_STATE::MovePlayer);
}

// The wizard's flag comes first, then the princess's, and each counts only if that piece is on the
// board. In every other case the knight walks, and x is negative when he is missing too.
LumoPoint LumoStageModel::WalkerCell() const {
    const LumoBoardModel& b = board();
    if (m_move.WizardMove && b.blockWizard().x >= 0) return b.blockWizard();
    if (m_move.PrincessMove && b.blockPrincess2().x >= 0) return b.blockPrincess2();
    return b.blockKnight();
}

// Answers the question that OnDeleteBlockState left open. Choosing the knight drops both partner
// flags, so WalkerCell finds him; choosing the partner leaves them as they were set.
bool LumoStageModel::Choose(bool knight) {
    if (!m_IsChoosing) return false;
    LumoStageEvent e;
    e.kind = K::WalkerChosen;
    e.value = knight ? 1 : 0;
    m_events.push_back(e);
    if (knight) m_move.PrincessMove = m_move.WizardMove = false;
    m_move.KnightMove = m_move.SecletMove = false;
    Guide(LumoGuide::DeleteGuide);
    m_IsChoosing = false;
    // The second half of the clear was held back while the choice was open, and runs now with the
    // walker known.
    FinishDeleteBlock();
    return true;
}

// Goes straight to the win, with the bonus clear still to come from OnSuccessState. A stage that
// is already finished or won is refused, so the win cannot be started twice.
bool LumoStageModel::Skip() {
    if (m_listBlock.empty() || m_IsFinished || m_eState == E_STATE::Success) return false;
    SetState(E_STATE::Success);
    return true;
}

// Takes up a lost stage with extra moves: 0 left and 5 given makes 5. The princess's health is
// replaced only when nHP is set, and from any state but Failure nothing changes.
bool LumoStageModel::ContinueGame(int HP, int nMove, bool nHP) {
    if (m_eState != E_STATE::Failure) return false;
    if (nHP) {
        m_PrincessHp = static_cast<float>(HP);
        // Must follow the new health: while this flag is set, MonsterStep sends the stage back to
        // Failure.
        m_PrincessFell = m_PrincessHp <= 0;
    }
    moves(moves() + nMove);
    // Cleared so that Tap, which refuses everything on a finished stage, listens again.
    m_IsFinished = false;
    Emit(K::Continued, nMove);
    SetState(E_STATE::Idle);
    return true;
}

// ------------------------------------------------------------------- steps

bool LumoStageModel::WaitsForPlayer() const {
    return m_IsFinished || m_listBlock.empty() || m_IsChoosing || m_eState == E_STATE::Idle ||
           m_eState == E_STATE::WaitSelectMove || BoosterOf(m_eState) != LumoCSVItem::E_ITEM::None;
}

// The limit ends the loop even if the states should keep following one another without ever
// reaching one that waits.
void LumoStageModel::RunToWait(int maxSteps) {
    for (int i = 0; i < maxSteps && !WaitsForPlayer(); ++i) Step();
}

void LumoStageModel::Step() {
    // During the choice of a walker the state is still DeleteBlock, so a step taken now would run
    // the clear a second time.
    if (m_listBlock.empty() || m_IsChoosing) return;
    switch (m_eState) {
        case E_STATE::DeleteBlock: OnDeleteBlockState(); break;
        case E_STATE::MovePlayer: OnMovePlayerState(); break;
        case E_STATE::DropBlock: OnDropBlockState(); break;
        case E_STATE::CheckBlock: OnCheckBlockState(); break;
        case E_STATE::OverMatch: OnOverMatchState(); break;
        case E_STATE::Arrive: OnArriveState(); break;
        case E_STATE::Success: OnSuccessState(); break;
        case E_STATE::NextBlock: OnNextBlockState(); break;
        case E_STATE::Failure: OnFailureState(); break;
        default: break;  // Idle and WaitSelectMove wait for the player; the boosters come with the boosters
    }
}

// The clear step.
void LumoStageModel::OnDeleteBlockState() {
    LumoBoardModel& b = board();
    DeleteMarks& d = m_delete;
    // The marks last from here to the end of FinishDeleteBlock, across an open choice. The counts
    // taken before the clear later give what it earned.
    d = DeleteMarks{};
    d.scoreBefore = score();
    d.logsBefore = GetItemCount(LumoPieceItem::Log);
    d.coinsBefore = GetItemCount(LumoPieceItem::Coin);
    // Asked while the selected blocks are still on the board. The bonus clear of a won stage opens
    // no walk.
    d.enabled = !m_IsSuccess && b.IsEnableMove(m_listSelBlock, m_WizardMap, m_PrincessMap, m_move);
    d.selected = static_cast<int>(m_listSelBlock.size());
    Guide(LumoGuide::DeleteGuide);
    // A new turn of the player: the boss acts again at the next check step.
    if (m_BossStage) m_BossAttack = m_KnightHitBoss = false;
    for (size_t i = 0; i < m_listSelBlock.size(); ++i) {
        const LumoPoint c = m_listSelBlock[i];
        const LumoPiece p = b.piece(c);
        if (!p) continue;
        if (p.type == T::Normal && p.id == kBookColour) d.book = true;
        d.cleared.push_back(c);
        int value = 0;
        switch (p.item) {
            case LumoPieceItem::Coin: value = LumoConfig::SCORE_COIN; break;
            case LumoPieceItem::Log: value = LumoConfig::SCORE_LOG; break;
            // Numbers 1 to 10 index the table from 0, so block 2 scores SCORE_BLOCK[1]; any other
            // number scores nothing.
            default: value = p.id >= 1 && p.id <= 10 ? LumoConfig::SCORE_BLOCK[static_cast<size_t>(p.id - 1)] : 0; break;
        }
        // The fraction is cut off here, block by block, and not once over the whole clear.
        const int gain = static_cast<int>(static_cast<float>(value) * m_fScoreRate);
        LumoStageEvent e;
        e.kind = K::BlockCleared;
        e.uid = p.uid;
        e.at = c;
        e.value = gain;
        e.value2 = static_cast<int>(i);
        e.value3 = static_cast<int>(p.item);
        m_events.push_back(e);
        // The first block goes at once and each later one after a delay, so clearing four adds
        // three delays.
        m_nFrames += i > 0 ? Frames(LumoConfig::BLOCK_DELETE_DELAY) : 0;
        score(score() + gain);
        // None has no slot in the array, so it has to be kept out.
        if (p.item != LumoPieceItem::None) ++m_hashItem[static_cast<size_t>(p.item)];
        b.Clear(c.x, c.y);
        if (!d.enabled || !b.HasFootstep(c.x, c.y)) continue;
        b.ShowFootstep(c.x, c.y, true);
        LumoStageEvent foot;
        foot.kind = K::FootstepShown;
        foot.at = c;
        // With three blocks or more the value is 0, and FinishDeleteBlock then reveals or hides
        // each footstep. With two it is 1, and all the footsteps stay as they are shown here.
        foot.value = d.selected > 2 ? 0 : 1;
        m_events.push_back(foot);
        d.roadCells.push_back(c);
    }
    // Both the knight and the partner could walk, so the step stops halfway and Choose finishes
    // it.
    if (d.enabled && m_move.SecletMove) {
        Guide(LumoGuide::MoveSelectOverlap);
        Emit(K::MoveChoice);
        Sound(LumoSoundKind::Voice, "Knight/VOICE knight(fighting)-4");
        m_IsChoosing = true;
    }
    // The third clear without a walk brings the guide: the count goes 1, 2, 3, and 3 is above 2.
    // Once FinishDeleteBlock has shown the foot guide, FootGuideView keeps this one away.
    if (!d.enabled && !FootGuideView && ++FootCreateNum > 2) {
        FootCreateNum = 0;
        Guide(LumoGuide::ShowCreateFoot);
    }
    if (!m_IsChoosing) FinishDeleteBlock();
}

// The second half of a clear: thins out the footsteps, calls a fellow, fills the gauges and sets
// the next state. It runs directly after the first half, or from Choose once the walker is known.
void LumoStageModel::FinishDeleteBlock() {
    LumoBoardModel& b = board();
    DeleteMarks& d = m_delete;
    Pause(0.06f);
    if (d.enabled && d.selected >= 3) {
        FootCreateNum = 0;
        FootGuideView = true;
        Guide(LumoGuide::ShowFoot);
        const LumoPoint walker = WalkerCell();
        std::vector<LumoPoint> chosen;
        if (walker.x >= 0) {
            // The aim depends on whether the key, or on a search board the torch, is already held,
            // so both flags and both cells are passed on. Without a walker the choice stays empty,
            // and all the footsteps are hidden again.
            const LumoPoint aim = LumoFootsteps::Aim(m_IsHaveKey, m_IsHaveTouchLight, b.IsSearch(), m_KeyPoint, m_ArrivePoint);
            chosen = LumoFootsteps::Choose(b, walker, aim, d.cleared, d.roadCells, m_nFootCount);
        }
        // Each cleared cell's footstep stays only when chosen; the chosen
        // ones appear one after another.
        for (LumoPoint c : d.roadCells) {
            LumoStageEvent e;
            e.at = c;
            if (std::find(chosen.begin(), chosen.end(), c) == chosen.end()) {
                // Hidden on the board as well as on the screen, because the path search of
                // OnClickMove asks the board which cells can be walked.
                b.ShowFootstep(c.x, c.y, false);
                e.kind = K::FootstepHidden;
            } else {
                e.kind = K::FootstepRevealed;
                m_nFrames += Frames(LumoConfig::MOVE_PLAYER_FOOT_DELAY);
            }
            m_events.push_back(e);
        }
    }
    // A large clear that opens no walk calls a fellow on the tapped cell.
    if (!d.enabled && d.selected > 3 && m_nSummonCount > 0 && b.isSummon() && !m_IsSuccess &&
        !b.piece(m_ptSelClick)) {
        LumoStageEvent show;
        show.kind = K::SummonShown;
        show.at = m_ptSelClick;
        m_events.push_back(show);
        Sound(LumoSoundKind::Sfx, "InGame/Fellow Show");
        LumoBoardEnv env = Env();
        // The fellow's strength is the clear's size less three: four blocks give 1, six give 3.
        // The test for more than three keeps it at 1 or above.
        const LumoPiece fellow = b.AddSummon(d.selected - 3, m_ptSelClick.x, m_ptSelClick.y, env);
        LumoStageEvent made;
        made.kind = K::FellowCreated;
        made.uid = fellow.uid;
        made.at = m_ptSelClick;
        made.value = fellow.attackCount;
        made.value2 = fellow.res;
        m_events.push_back(made);
        // A fresh fellow does not shoot in this turn's check step; the knight's next walk raises
        // the flag again.
        m_IsEnableSummonAttack = false;
        --m_nSummonCount;
        Report(Q::Summon, 0, 0);
    }
    m_listSelBlock.clear();
    // One sound for each kind of item, however many of them the clear collected.
    if (GetItemCount(LumoPieceItem::Coin) > d.coinsBefore) Sound(LumoSoundKind::Sfx, "InGame/Collect (Coin)-1");
    if (GetItemCount(LumoPieceItem::Log) > d.logsBefore) Sound(LumoSoundKind::Sfx, "InGame/Collect (Log)-1");
    const int gained = score() - d.scoreBefore;
    float summonGain = 0, wizardGain = 0;
    // Each clear that scores feeds the summon gauge. The wizard's is fed only on a wizard stage
    // and when a book block was among those cleared, but then by the score of the whole clear.
    if (gained > 0) {
        summonGain = static_cast<float>(gained) * LumoConfig::SCORE_RATE_SUMMON;
        m_fSummonScore += summonGain;
        if (d.book && m_WizardMap) {
            Guide(LumoGuide::WizardAttackGuide);
            wizardGain = static_cast<float>(gained) * LumoConfig::SCORE_RATE_WIZARD;
            m_fwizardScore += wizardGain;
        }
        RollOverGauges();
    }
    // What the clear filled, for the guide icons' pop-ups.
    auto grew = [this](LumoGauge gauge, float gain) {
        if (gain <= 0) return;
        LumoStageEvent e;
        e.kind = K::GaugeGrew;
        e.value = static_cast<int>(gauge);
        e.number = gain;
        m_events.push_back(e);
    };
    // Coins and logs grow by pieces, the two gauges by points, so the numbers in these events are
    // not on one scale.
    grew(LumoGauge::Coin, static_cast<float>(GetItemCount(LumoPieceItem::Coin) - d.coinsBefore));
    grew(LumoGauge::Log, static_cast<float>(GetItemCount(LumoPieceItem::Log) - d.logsBefore));
    grew(LumoGauge::Summon, summonGain);
    grew(LumoGauge::Wizard, wizardGain);
    // An opened road waits for the player's tap; without one the blocks fall at once.
    SetState(d.enabled ? E_STATE::WaitSelectMove : E_STATE::DropBlock);
    d.cleared.clear();
    d.roadCells.clear();
}

// The walk.
void LumoStageModel::OnMovePlayerState() {
    LumoBoardModel& b = board();
    LumoPoint at = b.blockKnight();
    if (m_move.WizardMove && b.blockWizard().x >= 0) {
        at = b.blockWizard();
        Guide(LumoGuide::WizardAttackGuide);
        m_move.WizardMove = false;
    } else if (m_move.PrincessMove && b.blockPrincess2().x >= 0) {
        at = b.blockPrincess2();
        // Tells MonsterStep that she has just walked, so that a monster beside her strikes. The
        // move flags are lowered here, since they count for one walk only.
        m_PrincessDamage = true;
        m_move.PrincessMove = false;
    }
    b.HideFootsteps();
    Emit(K::FootstepsHidden);
    m_nFrames += 1;
    if (at.x >= 0) {
        // Copied because the piece is taken off its old cell before being set on the new one.
        const LumoPiece walker = b.piece(at);
        LumoStageEvent e;
        e.kind = K::Walked;
        e.uid = walker.uid;
        e.at = at;
        e.value = static_cast<int>(walker.type);
        e.path = m_path;
        b.Clear(at.x, at.y);
        // Without a path the end is the starting cell, and the walker is put back where he stood.
        // Clearing has to come before setting, or this case would wipe him off the board.
        const LumoPoint end = m_path.empty() ? at : m_path.back();
        b.Set(end.x, end.y, walker);
        e.to = end;
        m_events.push_back(std::move(e));
        // One cell at the walking pace.
        m_nFrames += static_cast<long long>(m_path.size()) *
                     static_cast<long long>(std::ceil(LumoConfig::BLOCK_WIDTH / (b.speed() * LumoBoardModel::kFrameSeconds)));
    }
    m_path.clear();
    SetState(E_STATE::DropBlock);
}

void LumoStageModel::OnDropBlockState() {
    LumoBoardEnv env = Env();
    m_nFrames += board().Drop(env);
    // After the bonus clear the drop ends the stage: no move is spent and no monster counts on.
    if (m_IsSuccess) {
        m_eState = E_STATE::CheckBlock;  // as the drop leaves it
        FinishWonStage();
        return;
    }
    // A turn costs one move, however many drops it makes. With 10 moves the first drop leaves 9;
    // if the knight then strikes something down, the drop that follows is free, since the flag is
    // raised again only in Idle or by a new tap.
    if (m_IsDecMove) {
        moves(moves() - 1);
        m_IsDecMove = false;
    }
    // Monsters count every settled drop, however many a turn makes.
    board().UpdateMonsterAttackCount(env);
    SetState(E_STATE::CheckBlock);
}

void LumoStageModel::FinishWonStage() {
    const LumoMapRules& r = board().rules();
    std::array<int, 3> thresholds{};
    for (size_t i = 0; i < 3; ++i) thresholds[i] = r.thresholds[i].get();
    nStarCount = Stars(score(), r.maxScore.get(), thresholds);
    // Stops taps and RunToWait from here on.
    m_IsFinished = true;
    Emit(K::StageFinished, nStarCount);
}

// Starts from three stars and takes one off for each threshold not passed, from the highest down.
// With thresholds 30, 60 and 90, a score of 650 out of 1000 is 65 percent: 90 costs a star, 60
// does not, and two remain. Reaching a threshold exactly is not enough, so 90 percent also gives
// two.
int LumoStageModel::Stars(int score, int maxScore, const std::array<int, 3>& thresholds) {
    // The wide type keeps the score times 100 from overflowing, and a maximum of 0 is counted as 1
    // to avoid dividing by zero.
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

// -------------------------------------------------------------- check step

void LumoStageModel::PickUp(int x, int y) {
    LumoBoardModel& b = board();
    const bool torch = b.IsSearch();
    // Copied so that the event still has the uid once the cell is cleared at the end.
    const LumoPiece p = b.piece(x, y);
    LumoStageEvent e;
    e.kind = K::KeyPicked;
    e.uid = p.uid;
    e.at = {x, y};
    e.value = torch ? 1 : 0;
    m_events.push_back(e);
    if (torch) {
        m_IsHaveTouchLight = true;
        Notify(LumoStageNotify::TorchLight);
    } else {
        m_IsHaveKey = true;
        Notify(LumoStageNotify::Key);
    }
    Sound(LumoSoundKind::VoiceSet, "sure");
    Report(torch ? Q::TorchLight : Q::Key, m_nMapID);
    AddScore(LumoConfig::SCORE_KEY);
    b.Clear(x, y);
}

bool LumoStageModel::RecolourCanHelp(const std::vector<LumoPoint>& region) const {
    // One colour only (a map may name the same colour twice), or no two
    // blocks of the region side by side: a new colouring can never make a
    // pair, and trying again would loop for ever.
    const std::vector<int>& colours = board().rules().useBlock;
    // An empty list also ends here: no colour differs from the first, and front() is not called.
    if (std::none_of(colours.begin(), colours.end(), [&](int c) { return c != colours.front(); })) return false;
    for (LumoPoint a : region)
        for (LumoPoint c : region)
            if (std::abs(a.x - c.x) + std::abs(a.y - c.y) == 1) return true;
    return false;
}

// Lets everything act that can act on a settled board, in this order: the knight's blow, the key,
// the fellow, the wizard, the boss, the monsters, the bridge and the door. If anything happened,
// the blocks drop and this step runs again. Only a quiet board goes on to the recolourings, and
// after those to Arrive.
void LumoStageModel::OnCheckBlockState() {
    LumoBoardModel& b = board();
    bool happened = KnightAttackStep(), pending = false;
    const LumoPoint k = b.blockKnight();
    if (k.x >= 0) {
        for (auto [dx, dy] : kLeftUpDownRight) {
            if (b.CheckKeyBlock(k.x + dx, k.y + dy)) {
                PickUp(k.x + dx, k.y + dy);
                happened = pending = true;
            }
        }
    }
    // Only the knight picks up a key or torch; a partner beside one just brings up the guide that
    // says so.
    const LumoPoint partner = m_WizardMap ? b.blockWizard() : m_PrincessMap ? b.blockPrincess2() : LumoPoint{-1, -1};
    if (partner.x >= 0)
        for (auto [dx, dy] : kLeftUpDownRight)
            if (b.CheckKeyBlock(partner.x + dx, partner.y + dy)) Guide(LumoGuide::KeyBelongToKnight);
    // The call stands first in each of these lines on purpose: with happened in front, || would
    // skip the step as soon as anything earlier had acted.
    happened = FellowEndStep() || happened;
    happened = FellowAttackStep() || happened;
    happened = WizardAttackStep() || happened;
    happened = BossStep() || happened;
    if (m_eState == E_STATE::Failure) return;  // the boss's blow took the last move
    happened = MonsterStep() || happened;
    if (m_eState == E_STATE::Failure) return;  // the escorted princess has fallen
    if (k.x >= 0) {
        LumoBoardEnv env = Env();
        if (!b.isBridge() && b.IsMakeBridge().x >= 0) {
            // Too few logs only bring the notice. It does not count as something happening, so the
            // step can still go on to Arrive.
            if (GetItemCount(LumoPieceItem::Log) < b.rules().completeLog.get()) {
                Notify(LumoStageNotify::Log);
            } else {
                // Set only by a pick-up in this same step; the bridge then waits until the notice
                // of the key or torch is over.
                if (pending) Emit(K::WaitNotification);
                b.MakeBridge(env);
                Report(Q::Bridge, m_nMapID);
                happened = true;
            }
        }
        // The door opens in two ways: its keeper has been beaten, or enough coins are held. The
        // first is tested first, so the coin notices do not appear then.
        if (b.IsDoorKeeper()) {
            if (b.IsDestroyDoorKeeper()) {
                b.DestroyDoorKeeper(env);
                Report(Q::DoorKeeper, m_nMapID);
                happened = true;
            } else if (GetItemCount(LumoPieceItem::Coin) >= b.rules().completeCoin.get()) {
                Notify(LumoStageNotify::DoorPass);
                Sound(LumoSoundKind::VoiceSet, "doorOK");
                Emit(K::WaitNotification);
                b.DestroyDoor(env);
                happened = true;
            } else {
                Notify(LumoStageNotify::Coin);
            }
        }
    }
    // The goal is not judged until the board is still, so arriving waits until a check step passes
    // in which nothing acts.
    if (happened) {
        SetState(E_STATE::DropBlock);
        return;
    }
    b.SearchOverMatch(m_listOverMatch);
    if (!m_listOverMatch.empty() && RecolourCanHelp(m_listOverMatch)) {
        SetState(E_STATE::OverMatch);
        return;
    }
    m_listOverMatch.clear();
    std::vector<LumoPoint> region = b.SearchReSort(m_ptSelClick.x, m_ptSelClick.y);
    // True when the region found from the last tapped cell holds every ordinary block on the
    // board.
    const bool all = !region.empty() && static_cast<int>(region.size()) == b.GetNormalBlockCount();
    // A region of five or fewer is left alone unless it is the whole board: 5 of 20 goes on to
    // Arrive, 6 of 20 is recoloured, and so is 4 of 4. RecolourCanHelp refuses the cases where a
    // new colouring would bring the step back here without end.
    if (region.empty() || (!all && region.size() <= 5) || !RecolourCanHelp(region)) {
        SetState(E_STATE::Arrive);
        return;
    }
    if (all) {
        Notify(LumoStageNotify::AllBlockRefresh);
    } else if (k.x >= 0) {
        LumoStageEvent e;
        e.kind = K::PieceNotify;
        e.uid = b.knightUid();
        e.at = k;
        e.value = static_cast<int>(LumoPieceNotify::PartRefresh);
        m_events.push_back(e);
    }
    Emit(K::WaitNotification);
    Sound(LumoSoundKind::Sfx, "InGame/Block Change");
    LumoBoardEnv env = Env();
    for (LumoPoint c : region) b.ChangeBlock(c.x, c.y, env);
    // The check runs again without a drop, so this path spends no move and does not advance the
    // monsters' attack counts.
    SetState(E_STATE::CheckBlock);
}

// ------------------------------------------------------------------ combat

namespace {
// What the knight, a fellow and the wizard can strike down.
bool Strikable(const LumoPiece& p) { return p.type == LumoPieceType::Monster || p.type == LumoPieceType::Obstacle_Break; }
}  // namespace

// Removes a struck piece and scores it. A monster has one fixed value, an obstacle the value of
// its number from 1 to 10, and anything else 0. An empty cell changes nothing.
void LumoStageModel::Defeat(LumoPoint target, LumoPieceType attacker) {
    LumoBoardModel& b = board();
    const LumoPiece p = b.piece(target);
    if (!p) return;
    const bool monster = p.type == T::Monster;
    const int value = monster ? LumoConfig::SCORE_MONSTER_KILL
                              : p.id >= 1 && p.id <= 10 ? LumoConfig::SCORE_OBSTACLE[static_cast<size_t>(p.id - 1)] : 0;
    const int gain = static_cast<int>(m_fScoreRate * static_cast<float>(value));
    LumoStageEvent e;
    e.kind = monster ? K::PieceDefeated : K::ObstacleBroken;
    e.uid = p.uid;
    e.at = target;
    e.value = gain;
    e.value2 = static_cast<int>(attacker);
    m_events.push_back(e);
    // Comes after the event, which still names the piece by its uid and cell.
    b.Take(target);
    score(score() + gain);
}

// The knight strikes sideways only, and one target in each check step. The left cell wins when
// both could be struck; the right one may get its turn in the check that follows the drop.
bool LumoStageModel::KnightAttackStep() {
    LumoBoardModel& b = board();
    const LumoPoint k = b.blockKnight();
    if (k.x < 0) return false;
    // Any piece of the boss is a target, whatever its number.
    auto attackable = [&](LumoPoint c) {
        const LumoPiece& p = b.piece(c);
        // The boss stays after a blow: the knight strikes it once a player turn,
        // not again at every check step that follows.
        if (LumoBoardModel::IsBossPiece(p.type))
            return !m_KnightHitBoss && b.CheckDestroyBlock(c.x, c.y, m_boss.m_isFlying) >= 0;
        return b.CheckDestroyBlock(c.x, c.y, m_boss.m_isFlying) >= 1 && Strikable(p);
    };
    const LumoPoint left{k.x - 1, k.y}, right{k.x + 1, k.y};
    const bool toLeft = attackable(left);
    if (!toLeft && !attackable(right)) return false;
    const LumoPoint target = toLeft ? left : right;
    const LumoPiece p = b.piece(target);
    const bool boss = LumoBoardModel::IsBossPiece(p.type);
    LumoStageEvent e;
    e.kind = K::KnightAttack;
    e.uid = b.knightUid();
    e.at = k;
    // A blow on the boss's field strikes the boss itself.
    e.uid2 = boss ? b.piece(b.blockBoss()).uid : p.uid;
    e.to = target;
    e.value = toLeft ? 1 : 0;
    m_events.push_back(e);
    if (boss) {
        // The boss is neither a monster nor an obstacle for quests and missions.
        m_KnightHitBoss = true;
        BossAttacked();
        return true;
    }
    const Q kind = p.type == T::Monster ? Q::Monster : Q::Obstacle;
    Report(kind, p.id, p.id);
    Defeat(target, T::Knight);
    return true;
}

// Runs before FellowAttackStep, so a fellow sent off here does not shoot in the same check.
bool LumoStageModel::FellowEndStep() {
    LumoBoardModel& b = board();
    const LumoPoint c = b.CheckSummonAttackCount();
    if (c.x < 0) return false;
    LumoStageEvent e;
    e.kind = K::FellowGone;
    e.uid = b.piece(c).uid;
    e.at = c;
    m_events.push_back(e);
    Sound(LumoSoundKind::VoiceSet, "fellowGone");
    b.Take(c);
    return true;
}

// The knight's walk allows one shot. With an attackCount of 2 and no monster about, the count
// falls to 1 and the flag stays; if the next check finds a target, the count falls to 0 and the
// shot is fired.
bool LumoStageModel::FellowAttackStep() {
    if (!m_IsEnableSummonAttack) return false;
    LumoBoardModel& b = board();
    const LumoPoint f = b.FindSummon();
    if (f.x < 0) {
        m_IsEnableSummonAttack = false;
        return false;
    }
    --b.mutablePiece(f.x, f.y).attackCount;  // spent also when there is no target
    const LumoPoint target = b.FindMonster();
    if (target.x < 0) return false;  // the flag stays: the fellow shoots at the next check step
    Shoot(K::FellowShot, f, target, "InGame/Fellow Bullet", T::Summon);
    m_IsEnableSummonAttack = false;
    return true;
}

// Shared by the fellow and the wizard. The shot and its sound are queued before the hit is worked
// out, so the screen shows the bullet ahead of the defeat. A boss is handed to BossAttacked and
// stays on its cell here, while a monster or breakable obstacle goes through Defeat.
void LumoStageModel::Shoot(LumoStageEventKind kind, LumoPoint from, LumoPoint target, const char* cue, LumoPieceType shooter) {
    LumoBoardModel& b = board();
    const LumoPiece t = b.piece(target);
    LumoStageEvent e;
    e.kind = kind;
    e.uid = b.piece(from).uid;
    e.at = from;
    e.uid2 = t.uid;
    e.to = target;
    m_events.push_back(e);
    Sound(LumoSoundKind::Sfx, cue);
    if (t.type == T::Monster) Report(Q::Monster, t.id, t.id);
    if (LumoBoardModel::IsBossPiece(t.type))
        BossAttacked();
    else if (Strikable(t))
        Defeat(target, shooter);
}

bool LumoStageModel::WizardAttackStep() {
    LumoBoardModel& b = board();
    if (!m_IsEnableWizardAttack || !b.hasWizard()) return false;
    const LumoPoint target = b.FindMonster();
    const LumoPoint w = b.blockWizard();
    // Without a target the wizard loses this walk's shot but keeps his charge, unlike the fellow,
    // whose count is spent.
    if (target.x < 0 || w.x < 0) {
        m_IsEnableWizardAttack = false;
        return false;
    }
    // Cannot fall below zero here: OnClickMove raises the flag only with a charge in hand.
    --m_nwizardCount;
    Pause(0.1f);
    Shoot(K::WizardShot, w, target, "InGame/Wizrard Bullet", T::Wizard);
    m_IsEnableWizardAttack = false;
    return true;
}

// Takes her health down and reports the blow, then the fall once the health is at or below 0. The
// state is not changed here; MonsterStep reads m_PrincessFell and loses the stage.
void LumoStageModel::StrikePrincess(LumoPoint monster, LumoPoint princess) {
    LumoBoardModel& b = board();
    m_PrincessHp -= static_cast<float>(LumoConfig::PRINCESS_ATTACK_DAMAGE);
    LumoStageEvent e;
    e.kind = K::PrincessStruck;
    e.uid = b.piece(monster).uid;
    e.at = monster;
    e.uid2 = b.piece(princess).uid;
    e.to = princess;
    e.value = static_cast<int>(m_PrincessHp);
    m_events.push_back(e);
    if (m_PrincessHp <= 0) {
        m_PrincessFell = true;
        LumoStageEvent fallen;
        fallen.kind = K::PrincessFallen;
        fallen.uid = e.uid2;
        fallen.at = princess;
        m_events.push_back(fallen);
    }
}

// First settles the blow that the princess's own walk may have earned, then lets the due monsters
// attack. Returns true when an attack was played or the stage was lost.
bool LumoStageModel::MonsterStep() {
    LumoBoardModel& b = board();
    // The escorted princess has just walked: a monster beside her strikes
    // (the right one first; only horizontal neighbours count).
    if (m_PrincessDamage) {
        const LumoPoint p = b.blockPrincess2();
        if (p.x >= 0) {
            if (b.MonsterCheck(p.x + 1, p.y))
                StrikePrincess({p.x + 1, p.y}, p);
            else if (b.MonsterCheck(p.x - 1, p.y))
                StrikePrincess({p.x - 1, p.y}, p);
        }
        // Lowered whether or not anyone struck, so one walk is answered once.
        m_PrincessDamage = false;
    }
    bool acted = false;
    if (m_PrincessFell) {
        // She has fallen: the stage is lost, whatever the rest of the turn would do.
        SetState(E_STATE::Failure);
        return true;
    }
    // Every due monster starts its attack; the attacks play out in reading order.
    struct Due {
        LumoPoint cell;
        bool swap;
    };
    // Gathered in a first pass because the attacks move and recolour pieces: a monster swapped
    // further along would otherwise be met again by the same scan.
    std::vector<Due> due;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            LumoPiece& m = b.mutablePiece(x, y);
            if (m.type != T::Monster) continue;
            // A sleeping monster uses up one turn of sleep and is passed over, even when its
            // attack is due. With a sleepCount of 2 it misses this check and the next, and can
            // attack in the one after.
            if (m.sleepCount > 0) {
                --m.sleepCount;
                // A check step run again without a drop (after a recolouring)
                // may end the sleep before a drop saw its last turn begin:
                // the marker goes now.
                if (m.sleepCount == 0 && m.sleepMarked) {
                    m.sleepMarked = false;
                    LumoStageEvent e;
                    e.kind = K::SleepEnding;
                    e.uid = m.uid;
                    e.at = {x, y};
                    m_events.push_back(e);
                }
                continue;
            }
            if (m.attackCount < m.attackTotal) continue;
            Sound(LumoSoundKind::VoiceSet, "monsterAttack");
            const int r = m_random.Range(0, 100);
            due.push_back({{x, y}, r < LumoConfig::MONSTER_ATTACK_MOVE_RATE});
            m.attackCount = 0;
        }
    static constexpr std::pair<int, int> kSides[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (Due d : due) {
        if (m_PrincessFell) break;  // the stage is lost: nobody strikes any more
        // Read again from the board, since the attacks before it in this loop may have changed the
        // cell.
        const LumoPiece m = b.piece(d.cell);
        if (m.type != T::Monster) continue;
        acted = true;
        LumoStageEvent e;
        e.kind = K::MonsterAttack;
        e.uid = m.uid;
        e.at = d.cell;
        e.value = d.swap ? 1 : 0;
        m_events.push_back(e);
        // Two kinds of attack: recolouring the four neighbours, which ends here, or changing
        // places with an ordinary block. Only the second goes on to the test for the princess.
        if (!d.swap) {
            Sound(LumoSoundKind::Sfx, "InGame/Block Change (monsterAttack)");
            LumoBoardEnv env = Env();
            for (auto [dx, dy] : kSides) b.ChangeBlock(d.cell.x + dx, d.cell.y + dy, env);
            continue;
        }
        std::vector<LumoPoint> candidates;
        for (auto [dx, dy] : kSides)
            if (b.IsEqualType(d.cell.x + dx, d.cell.y + dy, T::Normal)) candidates.push_back({d.cell.x + dx, d.cell.y + dy});
        // With no ordinary block beside it the monster stays put, and the test for the princess
        // below is made from its own cell.
        LumoPoint at = d.cell;
        if (!candidates.empty()) {
            const LumoPoint c = candidates[static_cast<size_t>(m_random.Range(0, static_cast<int>(candidates.size()) - 1))];
            // Copied before the swap, because afterwards this cell holds the monster.
            const LumoPiece block = b.piece(c);
            if (b.SwapBlock(d.cell.x, d.cell.y, c.x, c.y)) {
                LumoStageEvent s;
                s.kind = K::MonsterSwapped;
                s.uid = m.uid;
                s.at = d.cell;
                s.to = c;
                s.uid2 = block.uid;
                m_events.push_back(s);
                at = c;
            }
        }
        // A swap that ends beside the escorted princess turns into a strike on her.
        const LumoPoint right{at.x + 1, at.y}, left{at.x - 1, at.y};
        // The right side is tried first, and a monster strikes her once at most.
        if (b.PrincessCheck(right.x, right.y))
            StrikePrincess(at, right);
        else if (b.PrincessCheck(left.x, left.y))
            StrikePrincess(at, left);
    }
    if (acted) Emit(K::WaitPiecesStill);
    if (m_PrincessFell) {
        SetState(E_STATE::Failure);
        return true;
    }
    return acted;
}

// Turns full gauges into charges and keeps the remainder: 250 points with a maximum of 100 give
// two charges and leave 50. Each charge has its own event, with 0 for the summon or 1 for the
// wizard and the new total.
void LumoStageModel::RollOverGauges() {
    const LumoMapRules& r = board().rules();
    auto roll = [&](bool shown, float& gauge, int& charges, int max, int which) {
        // A maximum of 0 would keep the loop below running for ever, as nothing would be taken
        // off.
        if (!shown || max <= 0) return;
        while (gauge >= static_cast<float>(max)) {
            gauge -= static_cast<float>(max);
            ++charges;
            LumoStageEvent e;
            e.kind = K::ChargeGained;
            e.value = which;
            e.value2 = charges;
            m_events.push_back(e);
        }
    };
    roll(m_HasSummonGauge, m_fSummonScore, m_nSummonCount, r.maxSummon.get(), 0);
    roll(m_HasWizardGauge, m_fwizardScore, m_nwizardCount, r.maxWizard.get(), 1);
}

void LumoStageModel::OnOverMatchState() {
    LumoBoardModel& b = board();
    // All the events are queued first, while the cells still hold the blocks to be named; the
    // recolouring starts only after this loop.
    for (LumoPoint c : m_listOverMatch) {
        LumoStageEvent e;
        e.kind = K::OverMatched;
        e.uid = b.piece(c).uid;
        e.at = c;
        m_events.push_back(e);
    }
    Sound(LumoSoundKind::Sfx, "InGame/Block Change (overmatch)");
    LumoBoardEnv env = Env();
    for (LumoPoint c : m_listOverMatch) b.ChangeBlock(c.x, c.y, env);
    m_listOverMatch.clear();
    m_nFrames += 1;
    SetState(E_STATE::CheckBlock);
}

bool LumoStageModel::CheckPartner() const {
    const LumoBoardModel& b = board();
    const LumoPoint partner = m_WizardMap ? b.blockWizard() : m_PrincessMap ? b.blockPrincess2() : LumoPoint{-1, -1};
    const LumoPoint p = partner.x >= 0 ? partner : LumoPoint{0, 0};
    for (auto [dx, dy] : kLeftRightUpDown)
        if (b.CheckPrincess(p.x + dx, p.y + dy)) return true;
    return false;
}

// The first flag that holds decides, so a map that sets several reports only the uppermost. With
// none of them, the goal is a checkpoint.
LumoCSVQuest::E_TYPE LumoStageModel::GoalKind() const {
    const LumoBoardModel& b = board();
    const LumoMapRules& map = b.rules();
    return map.IsPrincess  ? Q::Princess
                   : map.IsKing    ? Q::King
                   : map.IsRescuer ? Q::Rescuer
                   : b.IsSearch()  ? Q::CampFire
                   : map.IsMerchant ? Q::Merchant
                   : map.IsMboss   ? Q::MBoss
                   : map.IsBoss    ? Q::Boss
                                   : Q::CheckPoint;
}

void LumoStageModel::UpdateMissionQuest() { Report(GoalKind(), m_nMapID); }

// Judges a quiet board: the next map or the win, another turn in Idle, or the loss. The goal needs
// the knight beside its piece with the key or torch in hand and, on a partner stage, the partner
// beside one as well.
void LumoStageModel::OnArriveState() {
    LumoBoardModel& b = board();
    const LumoPoint k = b.blockKnight();
    bool beside = false;
    if (k.x >= 0)
        for (auto [dx, dy] : kLeftRightUpDown) beside = beside || b.CheckPrincess(k.x + dx, k.y + dy);
    const bool camp = b.IsSearch();
    const bool lacking = camp ? !m_IsHaveTouchLight : !m_IsHaveKey;
    const bool partnerStage = m_WizardMap || m_PrincessMap;
    bool goal = false;
    // At the goal but without the key or torch: with moves left he is told what is missing and
    // plays on, otherwise the stage is lost.
    if (beside && lacking) {
        if (moves() > 0) {
            SetState(E_STATE::Idle);
            Notify(camp ? LumoStageNotify::TorchLight : LumoStageNotify::Key);
            Sound(LumoSoundKind::VoiceSet, "disappointment");
        } else {
            SetState(E_STATE::Failure);
        }
    } else if (beside) {
        // The fire is lit once, as soon as the knight brings the torch, even if the partner has
        // yet to arrive.
        if (camp && !m_IsTouchLightOn) {
            m_IsTouchLightOn = true;
            LumoStageEvent e;
            e.kind = K::CampFireLit;
            e.uid = b.campUid();
            e.at = b.blockCamp();
            m_events.push_back(e);
            Sound(LumoSoundKind::Sfx, "InGame/Campfire ON");
        }
        // On a partner stage the partner must also stand beside a goal piece.
        goal = !partnerStage || CheckPartner();
        if (goal) {
            UpdateMissionQuest();
            // Counted up before the test below. With two maps, finishing the first gives 1, which
            // is below 2, so the next map follows; finishing the second gives 2 and wins. The
            // event names the map just finished.
            ++m_nCurrentBlock;
            Emit(K::GoalReached, m_nCurrentBlock - 1);
            SetState(m_nCurrentBlock < static_cast<int>(m_listBlock.size()) ? E_STATE::NextBlock : E_STATE::Success);
        }
    }
    if (!beside || (beside && !lacking && !goal)) {
        if (moves() <= 0) {
            SetState(E_STATE::Failure);
        } else {
            // Warns once when 5 to 1 moves are left; BuyMoves allows the warning again.
            if (moves() <= 5 && !m_IsMovePopupCheck) {
                Guide(LumoGuide::ShowLackMoveGuide);
                m_IsMovePopupCheck = true;
            }
            SetState(E_STATE::Idle);
        }
    }
    // A beaten boss wins the stage, partner or not: the boss was the map's goal.
    if (m_BossClear || m_MBossClear) {
        // Comes after the branches above and overrides them: a boss beaten with the last move has
        // just led to Failure for want of moves, and the stage is still won.
        SetState(E_STATE::Success);
        UpdateMissionQuest();
    }
    m_nFrames += 1;
}

// Turns the moves left over into a bonus clear: each one picks a random ordinary block, and the
// picks then go through the usual clear and drop. With no moves or no blocks the selection is
// empty, but the same steps run and finish the stage.
void LumoStageModel::OnSuccessState() {
    Emit(K::StageWon);
    if (m_WizardMap)
        m_WizardMap = false;
    else
        m_PrincessMap = false;
    AddScore(LumoConfig::SCORE_NEXT_STAGE);
    Notify(LumoStageNotify::Success);
    Pause(LumoConfig::NOTIFICATION_DELAY);
    Emit(K::LevelClearEffect);
    Sound(LumoSoundKind::MusicOnce, "BGM (Intro)1", 0.5f);
    LumoBoardModel& b = board();
    std::vector<LumoPoint> pool = b.SearchNormalBlock();
    m_listSelBlock.clear();
    float delay = LumoConfig::DELAY_SUCCESS_SELECT_INIT;
    // Taken once, because moves() falls with each pick inside the loop.
    const int n = moves();
    // Ends early when the blocks run out: 8 moves and 5 blocks make five picks and leave 3 moves.
    for (int i = 0; i < n && !pool.empty(); ++i) {
        // The first two picks keep the opening delay; from the third on each comes sooner, down to
        // the smallest delay.
        if (i >= 2) delay = std::max(delay - LumoConfig::DELAY_SUCCESS_SELECT_STEP, LumoConfig::MIN_DELAY_SUCCESS_SELECT_STEP);
        const int pick = m_random.Range(0, static_cast<int>(pool.size()) - 1);
        const LumoPoint c = pool[static_cast<size_t>(pick)];
        // Taken out of the pool, so no block is picked twice.
        pool.erase(pool.begin() + pick);
        m_listSelBlock.push_back(c);
        LumoStageEvent e;
        e.kind = K::BonusPicked;
        e.uid = b.piece(c).uid;
        e.at = c;
        m_events.push_back(e);
        moves(moves() - 1);
        Sound(LumoSoundKind::VoiceSet, "bonusMark");
        Pause(delay);
    }
    // Changes what the next steps do: OnDeleteBlockState opens no walk, and OnDropBlockState
    // finishes the stage instead of spending a move.
    m_IsSuccess = true;
    m_fScoreRate = LumoConfig::SCORE_RATE_SUCCESS;
    SetState(E_STATE::DeleteBlock);
}

void LumoStageModel::OnNextBlockState() {
    AddScore(LumoConfig::SCORE_NEXT_STAGE);
    Notify(LumoStageNotify::Success);
    Pause(LumoConfig::NOTIFICATION_DELAY);
    m_nShownBlock = m_nCurrentBlock;
    // Queued ahead of MapSetup, so the new map's move count reaches the screen after the change of
    // map. Unlike Load, this goes straight to Idle, without an opening check step.
    Emit(K::MapChanged, m_nCurrentBlock);
    MapSetup();
    SetState(E_STATE::Idle);
}

void LumoStageModel::OnFailureState() {
    // The state stays Failure, which ContinueGame asks for, so a further step may come here;
    // StageLost is still queued only once.
    if (m_IsFinished) return;
    m_nFrames += Frames(LumoConfig::LEVELFAIL_DELAY);
    // The stage stays lost until the level-fail screen continues it.
    m_IsFinished = true;
    Emit(K::StageLost);
}

}  // namespace lumo
