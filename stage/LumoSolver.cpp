#include "stage/LumoSolver.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <queue>
#include <tuple>
#include <unordered_set>

#include "stage/LumoConfig.h"
#include "stage/LumoStagePlay.h"

namespace lumo {
namespace {

using T = LumoPieceType;
using E_ITEM = LumoCSVItem::E_ITEM;
constexpr int kUnreachable = 1000;
constexpr int kMaxBoosters = 4;

// Runs to the next wait; the moves left are taken as the goal is reached,
// before the won stage turns them into its bonus.
void Advance(LumoStageModel& m, int& movesAtGoal) {
    for (int i = 0; i < 100000 && !m.WaitsForPlayer(); ++i) {
        if (m.state() == LumoStageState::Success && movesAtGoal < 0) movesAtGoal = m.moves();
        m.Step();
    }
    m.events().clear();  // nobody presents them; copies stay small
}

bool Won(const LumoStageModel& m) { return m.isFinished() && m.isSuccess(); }

// The partner who must reach the goal too (the wizard or the escorted
// princess), or (-1, -1).
LumoPoint PartnerCell(const LumoStageModel& m) {
    const LumoBoardModel& b = m.board();
    return m.WizardMap() ? b.blockWizard() : m.PrincessMap() ? b.blockPrincess2() : LumoPoint{-1, -1};
}

// What entering a cell on the way costs: a cleared cell one, what must first
// be struck down, bridged or opened more; -1 where no way leads.
int StepCost(const LumoStageModel& m, LumoPoint c) {
    const LumoBoardModel& b = m.board();
    if (!b.IsOnBoard(c.x, c.y)) return -1;
    const LumoPiece& p = b.piece(c);
    const LumoMapRules& r = b.rules();
    if (!p || p.type == T::Normal) return b.HasFootstep(c.x, c.y) ? 1 : -1;
    switch (p.type) {
        case T::Bridge: return 1;
        case T::Knight:
        case T::Wizard:
        case T::Princess2:
        case T::Summon: return 2;
        case T::Monster:
        case T::Obstacle_Break:
        case T::DoorKeeper: return 4;
        case T::River: return 2 + 3 * std::max(0, r.completeLog.get() - m.GetItemCount(LumoPieceItem::Log));
        case T::Door: return 2 + 3 * std::max(0, r.completeCoin.get() - m.GetItemCount(LumoPieceItem::Coin));
        default: return -1;
    }
}

// The cheapest way from `from` to any target cell (0 when it stands on one).
int Distance(const LumoStageModel& m, LumoPoint from, const std::vector<std::uint8_t>& target) {
    const LumoBoardModel& b = m.board();
    const int w = b.width(), h = b.height();
    if (from.x < 0 || target.empty()) return 0;
    auto index = [h](LumoPoint c) { return static_cast<size_t>(c.x * h + c.y); };
    std::vector<int> best(static_cast<size_t>(w * h), kUnreachable);
    using Item = std::pair<int, int>;  // cost, cell index
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    best[index(from)] = 0;
    open.push({0, static_cast<int>(index(from))});
    while (!open.empty()) {
        const auto [cost, i] = open.top();
        open.pop();
        if (cost > best[static_cast<size_t>(i)]) continue;
        if (target[static_cast<size_t>(i)]) return cost;
        const LumoPoint c{i / h, i % h};
        for (LumoPoint n : {LumoPoint{c.x - 1, c.y}, LumoPoint{c.x + 1, c.y}, LumoPoint{c.x, c.y - 1}, LumoPoint{c.x, c.y + 1}}) {
            const int step = StepCost(m, n);
            if (step < 0) continue;
            const size_t j = index(n);
            if (cost + step < best[j]) {
                best[j] = cost + step;
                open.push({cost + step, static_cast<int>(j)});
            }
        }
    }
    return kUnreachable;
}

// How far the stage has come, compared field by field. The boss's health
// lost counts before the way to it: a hit may send the boss away.
struct Rank {
    int board = 0;
    bool held = false;
    int bossLost = 0;
    int way = 0;  // negated distance: more is better
    int moves = 0;  // a boss's blow costs one
    int score = 0;
    auto operator<=>(const Rank&) const = default;
};

Rank RankOf(const LumoStageModel& m) {
    const LumoBoardModel& b = m.board();
    Rank r;
    r.board = m.currentBoard();
    r.held = m.isHaveKey() || m.isHaveTorchLight();
    r.moves = m.moves();
    r.score = m.score();
    const int w = b.width(), h = b.height();
    std::vector<std::uint8_t> target(static_cast<size_t>(w * h), 0);
    bool any = false;
    auto mark = [&](int x, int y) {
        if (!b.IsOnBoard(x, y)) return;
        target[static_cast<size_t>(x * h + y)] = 1;
        any = true;
    };
    const LumoPoint knight = b.blockKnight();
    int way = 0;
    if (m.BossStage() && !m.BossClear() && !m.MBossClear() && b.blockBoss().x >= 0) {
        // The knight strikes the boss from its left or right.
        for (LumoPoint c : b.BossCells()) {
            mark(c.x - 1, c.y);
            mark(c.x + 1, c.y);
        }
        way = any ? Distance(m, knight, target) : 0;
        r.bossLost = b.rules().maxBossHp.get() - static_cast<int>(m.BossHp());
    } else {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (r.held ? b.CheckPrincess(x, y) : b.CheckKeyBlock(x, y)) {
                    mark(x - 1, y);
                    mark(x + 1, y);
                    mark(x, y - 1);
                    mark(x, y + 1);
                }
        if (any) {
            way = Distance(m, knight, target);
            // The key belongs to the knight; only the goal waits for the partner.
            if (r.held)
                if (const LumoPoint partner = PartnerCell(m); partner.x >= 0) way += Distance(m, partner, target);
        }
    }
    r.way = -way;
    return r;
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

// The board and counters: two states alike in these play on alike (up to
// the refills' random draws and the score).
std::uint64_t HashOf(const LumoStageModel& m, const std::array<int, kMaxBoosters>& uses) {
    const LumoBoardModel& b = m.board();
    std::uint64_t h = 1469598103934665603ull;
    for (int v : {m.currentBoard(), static_cast<int>(m.state()), m.choosing() ? 1 : 0, m.moves(), m.isHaveKey() ? 1 : 0,
                  m.isHaveTorchLight() ? 1 : 0, m.TouchLightOn() ? 1 : 0, m.GetItemCount(LumoPieceItem::Log),
                  m.GetItemCount(LumoPieceItem::Coin), m.summonCount(), m.wizardCount(), static_cast<int>(m.BossHp() * 16),
                  static_cast<int>(m.PrincessHp() * 16), m.boss().StressCount, m.boss().FlyingCount, m.BossFlying() ? 1 : 0,
                  static_cast<int>(m.summonScore() * 16), static_cast<int>(m.wizardScore() * 16)})
        h = Mix(h, static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
    for (int u : uses) h = Mix(h, static_cast<std::uint64_t>(u));
    for (int x = 0; x < b.width(); ++x)
        for (int y = 0; y < b.height(); ++y) {
            const LumoPiece& p = b.piece(x, y);
            const std::uint64_t cell = static_cast<std::uint64_t>(p ? static_cast<int>(p.type) + 1 : 0) |
                                       static_cast<std::uint64_t>(static_cast<std::uint16_t>(p.id)) << 8 |
                                       static_cast<std::uint64_t>(p.item) << 24 |
                                       static_cast<std::uint64_t>(static_cast<std::uint16_t>(p.res)) << 28 |
                                       static_cast<std::uint64_t>(p.sleepCount & 0xff) << 44 |
                                       static_cast<std::uint64_t>(p.attackCount & 0xff) << 52 |
                                       static_cast<std::uint64_t>(b.IsFootstepShown(x, y) ? 1 : 0) << 63;
            h = Mix(h, cell);
        }
    return h;
}

struct Node {
    LumoStageModel model;
    std::vector<LumoSolverStep> steps;
    std::array<int, kMaxBoosters> uses{};  // by the index in the options' boosters
    int movesAtGoal = -1;
    Rank rank;
};

// Each group of clearable blocks once, by its first cell in reading order.
std::vector<LumoPoint> GroupTaps(const LumoBoardModel& b) {
    const int h = b.height();
    std::vector<std::uint8_t> seen(static_cast<size_t>(b.width() * h), 0);
    std::vector<LumoPoint> out, group;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < b.width(); ++x) {
            const LumoPiece& p = b.piece(x, y);
            if (!p || p.type != T::Normal || seen[static_cast<size_t>(x * h + y)]) continue;
            group.clear();
            b.SearchSameBlock(x, y, p.id, group);
            for (LumoPoint c : group)
                if (b.IsOnBoard(c.x, c.y)) seen[static_cast<size_t>(c.x * h + c.y)] = 1;
            seen[static_cast<size_t>(x * h + y)] = 1;
            if (static_cast<int>(group.size()) >= LumoConfig::BLOCK_CONNECT_COUNT) out.push_back({x, y});
        }
    return out;
}

// Where a chosen booster may be aimed: every target that is not a block, and
// the blocks beside the knight or the partner (elsewhere a block gains the
// walk nothing).
std::vector<LumoPoint> BoosterTaps(const LumoStageModel& m) {
    const LumoBoardModel& b = m.board();
    const auto& kinds = m.itemTargets();
    const LumoPoint walkers[] = {b.blockKnight(), PartnerCell(m)};
    std::vector<LumoPoint> out;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const LumoPiece& p = b.piece(x, y);
            if (!p || std::find(kinds.begin(), kinds.end(), p.type) == kinds.end()) continue;
            bool near = p.type != T::Normal;
            for (LumoPoint w : walkers) near = near || (w.x >= 0 && std::abs(w.x - x) + std::abs(w.y - y) == 1);
            if (near) out.push_back({x, y});
        }
    return out;
}

// Nodes are held by pointer: a model's protected values copy even when moved.
using NodePtr = std::unique_ptr<Node>;

class Search {
public:
    Search(const LumoSolverOptions& o, std::unordered_set<std::uint64_t>& seen) : m_options(o), m_seen(seen) {}

    // Plays every choice the turn under way asks for (who walks, the
    // footstep, a booster's aim) and keeps each state where the next turn
    // begins, or the stage has ended, unless it was seen before.
    void Branch(NodePtr node, E_ITEM pending, int depth, std::vector<NodePtr>& out) {
        const LumoStageModel& m = node->model;
        if (m.isFinished() || (m.state() == LumoStageState::Idle && !m.choosing()) || depth > 8) {
            if ((!m.isFinished() || m.isSuccess()) && m_seen.insert(HashOf(m, node->uses)).second) out.push_back(std::move(node));
            return;
        }
        std::vector<LumoPoint> taps;
        if (m.choosing()) {
            taps = {m.board().blockKnight(), PartnerCell(m)};
        } else if (m.state() == LumoStageState::WaitSelectMove) {
            taps = m.board().ShownFootsteps();
        } else if (LumoStageModel::BoosterOf(m.state()) != E_ITEM::None) {
            taps = BoosterTaps(m);
        }
        for (LumoPoint c : taps)
            if (c.x >= 0)
                if (NodePtr next = Child(*node, c, pending)) Branch(std::move(next), E_ITEM::None, depth + 1, out);
    }

    // The turns that begin at a waiting state.
    void Expand(const Node& node, std::vector<NodePtr>& out) {
        const LumoStageModel& m = node.model;
        for (LumoPoint c : GroupTaps(m.board()))
            if (NodePtr next = Child(node, c, E_ITEM::None)) Branch(std::move(next), E_ITEM::None, 0, out);
        for (size_t i = 0; i < m_options.boosters.size() && i < kMaxBoosters; ++i) {
            if (node.uses[i] >= m_options.boosterUses) continue;
            auto chosen = std::make_unique<Node>(Node{node.model, node.steps, node.uses, node.movesAtGoal, {}});
            if (!chosen->model.ChooseBooster(m_options.boosters[i])) continue;
            chosen->model.events().clear();
            ++chosen->uses[i];
            Branch(std::move(chosen), m_options.boosters[i], 0, out);
        }
    }

private:
    // The state after a tap; null when the tap changed nothing.
    NodePtr Child(const Node& parent, LumoPoint c, E_ITEM pending) {
        auto n = std::make_unique<Node>(Node{parent.model, parent.steps, parent.uses, parent.movesAtGoal, {}});
        const LumoStageState before = n->model.state();
        if (!n->model.Tap(c.x, c.y) && n->model.state() == before) return nullptr;
        n->steps.push_back({pending, c});
        Advance(n->model, n->movesAtGoal);
        return n;
    }

    const LumoSolverOptions& m_options;
    std::unordered_set<std::uint64_t>& m_seen;
};

enum class BeamEnd { Won, Lost, Whole };

// One beam of `width` states a turn, from the root until a turn wins, every
// state is lost or the budget is spent. Whole: it lost without ever leaving
// a state out, so no wider beam can do better.
BeamEnd Beam(const LumoStageModel& root, size_t width, const LumoSolverOptions& options, LumoSolverResult& result) {
    bool cut = false;
    std::unordered_set<std::uint64_t> seen;
    Search search(options, seen);
    std::vector<NodePtr> beam, children;
    beam.push_back(std::make_unique<Node>(Node{root, {}, {}, -1, {}}));
    seen.insert(HashOf(root, beam[0]->uses));
    while (!beam.empty() && result.expanded < options.budget) {
        children.clear();
        for (const NodePtr& node : beam) {
            if (result.expanded >= options.budget) break;
            ++result.expanded;
            search.Expand(*node, children);
        }
        // The first turn that wins ends the search: its best score is the answer.
        const Node* best = nullptr;
        for (const NodePtr& n : children)
            if (Won(n->model) && (!best || n->model.score() > best->model.score())) best = n.get();
        if (best) {
            result.won = true;
            result.steps = best->steps;
            result.score = best->model.score();
            result.movesLeft = std::max(0, best->movesAtGoal);
            result.stars = best->model.stars();
            return BeamEnd::Won;
        }
        for (NodePtr& n : children) n->rank = RankOf(n->model);
        std::stable_sort(children.begin(), children.end(), [](const NodePtr& a, const NodePtr& b) { return a->rank > b->rank; });
        if (children.size() > width) {
            children.resize(width);
            cut = true;
        }
        beam.swap(children);
    }
    return cut || !beam.empty() ? BeamEnd::Lost : BeamEnd::Whole;
}

}  // namespace

LumoSolverResult LumoSolve(const LumoStageModel& start, const LumoSolverOptions& options) {
    LumoSolverResult result;
    LumoStageModel root = start;
    int movesAtGoal = -1;
    Advance(root, movesAtGoal);
    if (root.boards().empty() || root.isFinished()) {
        // Won before any tap (the knight starts at the goal), or lost.
        if ((result.won = Won(root))) {
            result.score = root.score();
            result.movesLeft = std::max(0, movesAtGoal);
            result.stars = root.stars();
        }
        return result;
    }
    // The first beam is narrow; while budget is left after a beam that lost
    // and left states out, a twice as wide one starts again.
    int turns = 0;
    for (const LumoBoardModel& b : root.boards()) turns += std::max(1, b.rules().limitMove.get());
    size_t width = static_cast<size_t>(std::max(4, options.budget / std::max(1, 4 * turns)));
    while (result.expanded < options.budget) {
        const BeamEnd end = Beam(root, width, options, result);
        if (end != BeamEnd::Lost) return result;
        width *= 2;
    }
    return result;
}

bool LumoBotWins(LumoStageModel stage, int maxTurns) {
    stage.RunToWait();
    stage.events().clear();
    for (int i = 0; i < maxTurns && !stage.isFinished(); ++i) {
        const auto cell = LumoBotTap(stage);
        if (!cell) break;
        stage.Tap(cell->x, cell->y);
        stage.RunToWait();
        stage.events().clear();
    }
    return Won(stage);
}

}  // namespace lumo
