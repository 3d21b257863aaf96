// The boss's rules: its start, its turn in the check step (the search for
// the knight, the stress, then a rest, a move, a recolouring or an attack),
// the blows it takes, its flight and its fall.
#include <algorithm>

#include "stage/LumoConfig.h"
#include "stage/LumoStageModel.h"

namespace lumo {

using K = LumoStageEventKind;
using C = LumoConfig;

namespace {
constexpr int kFramesPerSecond = 60;
// What the screen needs at least for a boss's action (for the tools' figures).
constexpr int kBossActionFrames = kFramesPerSecond;
}  // namespace

void LumoStageModel::BossStart() {
    LumoBoardModel& b = board();
    const LumoPoint anchor = b.blockBoss();
    m_boss = BossRules{};
    m_BossStage = false;
    m_BossAttack = false;
    if (anchor.x < 0) return;
    const LumoPiece& p = b.piece(anchor);
    m_boss.m_BossType = p.type == T::Boss ? LumoBossKind::Boss : p.id == 2 ? LumoBossKind::MBoss2 : LumoBossKind::MBoss1;
    Guide(LumoGuide::OnShowGuide);
    m_BossStage = true;
    m_BossHp = static_cast<float>(b.rules().maxBossHp.get());
    if (m_boss.m_BossType == LumoBossKind::Boss)
        m_boss.FlyingCount = m_random.Range(C::BOSS_FLY_COUNT_MIN_NUM, C::BOSS_FLY_COUNT_MAX_NUM);
    LumoStageEvent e;
    e.kind = K::BossStarted;
    e.uid = p.uid;
    e.at = anchor;
    e.value = static_cast<int>(m_boss.m_BossType);
    e.value2 = static_cast<int>(m_BossHp);
    m_events.push_back(e);
}

bool LumoStageModel::BossStep() {
    if (!m_BossStage || m_BossAttack || m_boss.BossTurnDelay || m_BossClear || m_MBossClear) {
        // A pending delay holds the boss back for this one check step.
        m_boss.BossTurnDelay = false;
        return false;
    }
    m_BossAttack = true;
    BehaviorPattern();
    return true;
}

void LumoStageModel::BehaviorPattern() {
    if (m_BossClear || board().blockBoss().x < 0) return;
    m_nFrames += kBossActionFrames;
    const bool attacked = KightFind();
    // An attack, or one skipped for want of moves, is the whole turn.
    if (attacked || m_boss.m_LostStage) {
        m_boss.m_LostStage = false;
        return;
    }
    if (m_boss.m_BossType != LumoBossKind::Boss) {
        const int r = m_random.Range(0, 100);
        if (r < C::MBOSS_PATTERN_MOVE_DELAY)
            BossMove();
        else if (r < C::MBOSS_PATTERN_STAY_DELAY)
            BossPatternStay();
        else
            BossBlockChange();
        return;
    }
    if (m_boss.FlyingCount > 0 && !m_boss.m_isFlying && --m_boss.FlyingCount == 0) {
        m_boss.FlyingCount = m_random.Range(C::BOSS_FLY_COUNT_MIN_NUM, C::BOSS_FLY_COUNT_MAX_NUM);
        m_boss.m_isFlying = true;
        LumoStageEvent e;
        e.kind = K::BossTookOff;
        e.uid = board().piece(board().blockBoss()).uid;
        e.at = board().blockBoss();
        m_events.push_back(e);
    }
    const int r = m_random.Range(0, 100);
    const int moveBelow = m_boss.m_isFlying ? C::BOSS_FLY_PATTERN_MOVE_DELAY : C::BOSS_PATTERN_MOVE_DELAY;
    if (r < moveBelow)
        BossMove();
    else
        BossPatternStay();
}

bool LumoStageModel::KightFind() {
    LumoBoardModel& b = board();
    const LumoPoint anchor = b.blockBoss();
    const bool big = m_boss.m_BossType == LumoBossKind::Boss;
    const std::vector<LumoPoint> area = b.SearchBossArea(anchor, big, true);
    const LumoPoint knight = b.blockKnight();
    const bool found = knight.x >= 0 && std::find(area.begin(), area.end(), knight) != area.end();
    LumoStageEvent e;
    e.kind = K::BossLooked;
    e.uid = b.piece(anchor).uid;
    e.at = anchor;
    e.value = found ? 1 : 0;
    e.value3 = m_boss.StressCount;
    if (!found) {
        // Without him the stress eases by one, but never from a full bar.
        if (m_boss.StressCount == 1 || m_boss.StressCount == 2) --m_boss.StressCount;
        e.value2 = m_boss.StressCount;
        m_events.push_back(e);
        return false;
    }
    Sound(LumoSoundKind::VoiceSet, m_boss.m_BossType == LumoBossKind::MBoss2   ? "mBosss2stressed"
                                   : m_boss.m_BossType == LumoBossKind::MBoss1 ? "mBosss1stressed"
                                                                               : "gallyStressed");
    if (m_boss.StressCount <= 2) ++m_boss.StressCount;
    e.path = area;
    if (m_boss.StressCount < 3) {
        e.value2 = m_boss.StressCount;
        m_events.push_back(e);
        return false;
    }
    if (moves() <= 0) {
        // No move left to take: the attack waits, a step short of it.
        m_boss.m_LostStage = true;
        m_boss.StressCount = 2;
        e.value2 = m_boss.StressCount;
        m_events.push_back(e);
        return false;
    }
    if (big && !m_boss.m_isFlying) {
        // On the ground the boss only glares at full stress.
        e.value2 = m_boss.StressCount;
        m_events.push_back(e);
        return false;
    }
    m_boss.StressCount = 0;
    e.value2 = 3;  // the bar fills before it empties with the attack
    m_events.push_back(e);
    BossAttackKnight(knight);
    return true;
}

void LumoStageModel::BossPatternStay() {
    LumoStageEvent e;
    e.kind = K::BossRested;
    e.at = board().blockBoss();
    e.uid = board().piece(e.at).uid;
    m_events.push_back(e);
}

void LumoStageModel::BossMove() {
    LumoBoardModel& b = board();
    const LumoPoint anchor = b.blockBoss();
    const std::string prefix = m_boss.m_BossType == LumoBossKind::Boss ? "BossPoint" : "MBossPoint";
    const int sets = b.PointSetCount(prefix);
    const int k = sets > 0 ? m_random.Range(0, sets - 1) : -1;
    const std::vector<LumoPoint>* points = k >= 0 ? b.PointSet(prefix, k) : nullptr;
    // A place with a hole or any piece but a block on it keeps the boss where it is.
    bool blocked = !points || points->empty();
    if (points)
        for (LumoPoint c : *points) blocked = blocked || !b.IsEqualType(c.x, c.y, T::Normal);
    LumoStageEvent e;
    e.kind = K::BossMoved;
    e.uid = b.piece(anchor).uid;
    e.at = anchor;
    e.value = blocked ? 0 : 1;
    e.value2 = k;
    m_events.push_back(e);
    if (!blocked) {
        std::vector<LumoPoint> field = b.BossCells();
        for (LumoPoint target : *points) {
            if (field.empty()) break;
            const LumoPoint from = field.front();
            field.erase(field.begin());
            const LumoPiece moving = b.piece(from);
            LumoStageEvent m;
            m.kind = K::BossPieceMoved;
            m.uid = moving.uid;
            m.at = from;
            m.to = target;
            m.uid2 = b.piece(target).uid;
            m_events.push_back(m);
            b.Set(target.x, target.y, moving);
            b.Clear(from.x, from.y);
        }
    }
    // The footsteps lead to where the boss now stands.
    if (!blocked) m_ArrivePoint = b.blockBoss();
    LumoStageEvent end;
    end.kind = K::BossMoveEnded;
    end.at = b.blockBoss();
    end.uid = b.piece(end.at).uid;
    m_events.push_back(end);
}

void LumoStageModel::BossBlockChange() {
    LumoBoardModel& b = board();
    const LumoPoint anchor = b.blockBoss();
    std::vector<LumoPoint> found = b.SearchBossArea(anchor, false, false);
    const int count = m_random.Range(C::MBOSS_BLOCKCHANGE_MIN_NUM, C::MBOSS_BLOCKCHANGE_MAX_NUM);
    // Different blocks, as many as the area has when it has fewer.
    std::vector<LumoPoint> change;
    while (static_cast<int>(change.size()) < count && !found.empty()) {
        const int i = m_random.Range(0, static_cast<int>(found.size()) - 1);
        change.push_back(found[static_cast<size_t>(i)]);
        found.erase(found.begin() + i);
    }
    Sound(LumoSoundKind::Sfx, m_boss.m_BossType == LumoBossKind::MBoss2 ? "InGame/mBoss2/mBoss2 (changeBlock)"
                                                                        : "InGame/mBoss1/mBoss1 (changeBlock)");
    LumoStageEvent e;
    e.kind = K::BossRecolour;
    e.uid = b.piece(anchor).uid;
    e.at = anchor;
    e.value = static_cast<int>(change.size());
    m_events.push_back(e);
    LumoBoardEnv env = Env();
    for (LumoPoint c : change) b.ChangeBlock(c.x, c.y, env);
}

void LumoStageModel::BossAttackKnight(LumoPoint knight) {
    LumoBoardModel& b = board();
    const LumoPoint anchor = b.blockBoss();
    LumoStageEvent e;
    e.kind = K::BossAttack;
    e.uid = b.piece(anchor).uid;
    e.at = anchor;
    e.uid2 = b.piece(knight).uid;
    e.to = knight;
    e.value = static_cast<int>(m_boss.m_BossType);
    e.value2 = anchor.x > knight.x ? -1 : 1;
    m_events.push_back(e);
    // The hit costs the player a move; the last one loses the stage.
    moves(moves() - 1);
    if (moves() <= 0) SetState(E_STATE::Failure);
}

void LumoStageModel::BossAttacked() {
    LumoBoardModel& b = board();
    const LumoPoint anchor = b.blockBoss();
    if (anchor.x < 0 || m_BossClear || m_MBossClear) return;
    const int d = m_random.Range(C::MINIMAL_DAMAGE, C::MAX_DAMAGE);
    m_BossHp -= static_cast<float>(d);
    LumoStageEvent e;
    e.kind = K::BossDamaged;
    e.uid = b.piece(anchor).uid;
    e.at = anchor;
    e.value = d;
    e.value2 = static_cast<int>(std::max(0.0f, m_BossHp));
    m_events.push_back(e);
    const bool big = m_boss.m_BossType == LumoBossKind::Boss;
    if (m_BossHp <= 0) {
        (big ? m_BossClear : m_MBossClear) = true;
        BossDie();
    } else if (big && m_boss.m_isFlying) {
        m_boss.m_isFlying = false;
        m_boss.BossTurnDelay = true;
        LumoStageEvent land;
        land.kind = K::BossLanded;
        land.uid = e.uid;
        land.at = anchor;
        m_events.push_back(land);
    }
}

void LumoStageModel::BossDie() {
    LumoBoardModel& b = board();
    LumoStageEvent e;
    e.kind = K::BossDefeated;
    e.at = b.blockBoss();
    e.uid = b.piece(e.at).uid;
    m_events.push_back(e);
    m_boss.m_isFlying = false;
    for (LumoPoint c : b.BossCells()) {
        LumoStageEvent gone;
        gone.kind = K::PieceRemoved;
        gone.uid = b.piece(c).uid;
        gone.at = c;
        m_events.push_back(gone);
        b.Clear(c.x, c.y);
    }
}

}  // namespace lumo
