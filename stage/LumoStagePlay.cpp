/*
 * Chooses taps for a stage without a person, and turns stages and replays into text. LumoBotTap
 * picks the next cell from a stage model, and LumoPlayJson joins that model with a
 * LumoPlaySummary, which the caller fills first, into one JSON object built from fragments.
 * LumoProgressKeeper passes stage events on to the player's profile. LumoReplay writes a game as
 * JSON and reads it back, checking the fields before it hands anything out. The summary and the
 * replay share one set of booster names, so a change to a name reaches both.
 */
#include "stage/LumoStagePlay.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

#include "data/LumoCSVManager.h"
#include "profile/LumoStageProgress.h"

namespace lumo {

// Works in order of what the stage waits for: a choice of walker, then a footstep, then a group of
// blocks to clear. The first two return early, so the group search below runs only when neither is
// asked for.
std::optional<LumoPoint> LumoBotTap(const LumoStageModel& stage) {
    // The board is read just below, so a stage without boards has to leave here first.
    if (stage.isFinished() || stage.boards().empty()) return std::nullopt;
    const LumoBoardModel& board = stage.board();
    // On a partner stage, once the knight waits at the goal with the key,
    // the partner walks there too.
    auto besideGoal = [&](LumoPoint c) {
        // Only the four straight neighbours count, not the diagonals. The x test keeps a piece
        // that is not on the board, given as -1,-1, from being looked up.
        return c.x >= 0 && (board.CheckPrincess(c.x - 1, c.y) || board.CheckPrincess(c.x + 1, c.y) ||
                            board.CheckPrincess(c.x, c.y - 1) || board.CheckPrincess(c.x, c.y + 1));
    };
    // The wizard comes first, then the escorted princess. On any other stage the point stays at
    // -1,-1, which switches partnerTurn off.
    const LumoPoint partner = stage.WizardMap() ? board.blockWizard() : stage.PrincessMap() ? board.blockPrincess2() : LumoPoint{-1, -1};
    const bool held = stage.isHaveKey() || stage.isHaveTorchLight();
    // Once CheckPartner() is true the turn goes back to the knight, even while he stands beside
    // the goal.
    const bool partnerTurn = partner.x >= 0 && held && besideGoal(board.blockKnight()) && !stage.CheckPartner();
    // The answer here is the cell of the piece that should walk, not a cell to walk to.
    if (stage.choosing()) return partnerTurn ? partner : board.blockKnight();
    // A living boss is fought from beside it (the knight strikes left and right).
    const LumoPoint boss = stage.BossStage() ? board.blockBoss() : LumoPoint{-1, -1};
    // A boss on the board comes before key and goal. With the boss at 4,3 the aim is 3,3, the cell
    // on its left; once blockBoss() gives a negative x, the key or the goal counts again.
    const LumoPoint aim = boss.x >= 0 ? LumoPoint{boss.x - 1, boss.y} : held ? stage.ArrivePoint() : stage.KeyPoint();
    // Steps across plus steps down: from 1,2 to an aim of 4,0 it is 3 + 2 = 5. Walls and pieces in
    // between are not considered.
    auto distance = [&](LumoPoint c) { return std::abs(c.x - aim.x) + std::abs(c.y - aim.y); };
    // Takes the shown footstep closest to the aim. On a tie the first in the list stays, and with
    // no footsteps the result is nullopt.
    if (stage.state() == LumoStageState::WaitSelectMove) {
        std::optional<LumoPoint> best;
        int bestD = 1 << 30;
        for (LumoPoint c : board.ShownFootsteps())
            if (distance(c) < bestD) {
                bestD = distance(c);
                best = c;
            }
        return best;
    }
    // While it is the partner's turn, groups are judged by whether they touch the partner, not the
    // knight.
    const LumoPoint walker = partnerTurn ? partner : board.blockKnight();
    const LumoPoint k = walker.x >= 0 ? walker : LumoPoint{-10, -10};
    std::optional<LumoPoint> best;
    int bestScore = -(1 << 30);
    // Each group is found once, from its first block in reading order; only
    // its size and cells count, not the order they are found in.
    const int h = board.height();
    // One flag per cell, stored column by column at x * h + y: on a board 4 high, cell 2,1 is flag
    // 9. All reads and writes below must use the same formula.
    std::vector<std::uint8_t> seen(static_cast<size_t>(board.width() * h), 0);
    std::vector<LumoPoint> group, next;
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x) {
            const LumoPiece& b = board.piece(x, y);
            // Blocks of an earlier group are already flagged, so a group is scored once, at its
            // first cell in reading order.
            if (!b || b.type != LumoPieceType::Normal || seen[static_cast<size_t>(x * h + y)]) continue;
            group.clear();
            next.assign(1, LumoPoint{x, y});
            // A cell is flagged when it goes onto the list, not when it comes off; otherwise two
            // neighbours could both add it and the group would count it twice.
            seen[static_cast<size_t>(x * h + y)] = 1;
            while (!next.empty()) {
                const LumoPoint c = next.back();
                next.pop_back();
                group.push_back(c);
                for (LumoPoint n : {LumoPoint{c.x - 1, c.y}, LumoPoint{c.x + 1, c.y}, LumoPoint{c.x, c.y - 1}, LumoPoint{c.x, c.y + 1}}) {
                    // The neighbour is not checked against the board's edges here, so this relies
                    // on piece() giving an empty piece for a cell outside. The test of p must stay
                    // ahead of the look into seen, which has no flag for such a cell.
                    const LumoPiece& p = board.piece(n);
                    if (!p || p.type != LumoPieceType::Normal || p.id != b.id || seen[static_cast<size_t>(n.x * h + n.y)]) continue;
                    seen[static_cast<size_t>(n.x * h + n.y)] = 1;
                    next.push_back(n);
                }
            }
            // A lone block is no candidate. If the board has no group of two or more, best stays
            // empty and the bot returns nullopt.
            if (group.size() < 2) continue;
            bool touches = false;
            int nearest = 1 << 30;
            for (LumoPoint c : group) {
                // A distance of exactly 1 means side by side, so a block diagonal to the walker,
                // at distance 2, does not touch.
                touches = touches || std::abs(c.x - k.x) + std::abs(c.y - k.y) == 1;
                nearest = std::min(nearest, distance(c));
            }
            // Touching outweighs the rest on boards of ordinary size, then closeness, then size. A
            // touching group of 3 whose nearest cell is 4 from the aim scores 1000 - 40 + 3 = 963;
            // a group of 5 lying 1 away without touching scores -10 + 5 = -5. One step closer is
            // worth ten blocks.
            const int score = (touches ? 1000 : 0) - nearest * 10 + static_cast<int>(group.size());
            // Strictly greater, so among equal scores the group found first is kept and the same
            // board gives the same tap.
            if (score > bestScore) {
                bestScore = score;
                best = LumoPoint{x, y};
            }
        }
    return best;
}

// These words are also stored in replays. Renaming one makes FromJson refuse the replays that were
// written with the old word.
const char* LumoBoosterName(LumoCSVItem::E_ITEM item) {
    switch (item) {
        case LumoCSVItem::E_ITEM::Hammer: return "hammer";
        case LumoCSVItem::E_ITEM::Summon: return "summon";
        case LumoCSVItem::E_ITEM::Sleep: return "sleep";
        case LumoCSVItem::E_ITEM::Sword: return "sword";
        default: return "none";
    }
}

LumoCSVItem::E_ITEM LumoBoosterOfName(const std::string& name) {
    // Compares against LumoBoosterName, so the spelling lives in one place. A new booster needs
    // its case there and an entry in this list. The match is exact: "Hammer" gives None.
    for (auto k : {LumoCSVItem::E_ITEM::Hammer, LumoCSVItem::E_ITEM::Summon, LumoCSVItem::E_ITEM::Sleep, LumoCSVItem::E_ITEM::Sword})
        if (name == LumoBoosterName(k)) return k;
    return LumoCSVItem::E_ITEM::None;
}

namespace {
std::string CellJson(LumoPoint c) { return "[" + std::to_string(c.x) + ", " + std::to_string(c.y) + "]"; }

// The board's boss (null without one); a beaten boss has no cell left.
std::string BossJson(const LumoStageModel& stage) {
    if (stage.boards().empty() || !stage.BossStage()) return "null";
    const LumoBoardModel& b = stage.board();
    const auto& boss = stage.boss();
    // Any kind other than Boss and MBoss2 is written as "mboss1".
    const char* kind = boss.m_BossType == LumoBossKind::Boss     ? "boss"
                       : boss.m_BossType == LumoBossKind::MBoss2 ? "mboss2"
                                                                 : "mboss1";
    const LumoPoint anchor = b.blockBoss();
    std::string cells;
    for (LumoPoint c : b.BossCells()) cells += (cells.empty() ? "" : ", ") + CellJson(c);
    // The hit points lose their fraction and are held at 0 from below, so a last blow that leaves
    // -2 is written as 0. "cell" becomes null when the boss has no anchor, while the other keys
    // stay.
    return std::string("{\"kind\": \"") + kind + "\", \"hp\": " +
           std::to_string(std::max(0, static_cast<int>(stage.BossHp()))) + ", \"maxHp\": " +
           std::to_string(b.rules().maxBossHp.get()) + ", \"stress\": " + std::to_string(boss.StressCount) +
           ", \"flying\": " + (boss.m_isFlying ? "true" : "false") + ", \"cell\": " +
           (anchor.x >= 0 ? CellJson(anchor) : "null") + ", \"cells\": [" + cells + "]}";
}

// The player's boosters now and the two the stage offers.
// The shown board's rows, top row first, so that a script can choose its taps.
std::string Board(const LumoStageModel& stage) {
    // The text starts with a comma because it is appended after other keys. The key is present
    // even without a board, as an empty list, so a reader need not test for it.
    if (stage.boards().empty()) return ", \"board\": []";
    const LumoBoardModel& board = stage.board();
    std::string rows;
    for (int y = 0; y < board.height(); ++y) {
        rows += y ? ", [" : "[";
        for (int x = 0; x < board.width(); ++x) rows += (x ? ", " : "") + std::to_string(LumoPlayBoardCode(board.piece(x, y)));
        rows += "]";
    }
    return ", \"board\": [" + rows + "]";
}

// Without a profile both keys are left out, which tells a reader "not known" apart from a count of
// 0.
std::string Boosters(const LumoPlaySummary& s) {
    using E_ITEM = LumoCSVItem::E_ITEM;
    if (!s.hasBoosters) return "";
    std::string items;
    // The order must match the one in ReadBoosters, since items[i] holds the count of kinds[i] and
    // nothing else ties them together.
    const E_ITEM kinds[] = {E_ITEM::Hammer, E_ITEM::Summon, E_ITEM::Sleep, E_ITEM::Sword};
    for (size_t i = 0; i < 4; ++i)
        items += std::string(items.empty() ? "" : ", ") + "\"" + LumoBoosterName(kinds[i]) + "\": " + std::to_string(s.items[i]);
    std::string offered;
    for (E_ITEM k : s.offered) offered += std::string(offered.empty() ? "" : ", ") + "\"" + LumoBoosterName(k) + "\"";
    return ", \"items\": {" + items + "}, \"offered\": [" + offered + "]";
}

// The fighting pieces, each list in reading order, and the charges.
std::string Combat(const LumoStageModel& stage) {
    // The wizard and the princess are single values that stay null unless the scan meets one; the
    // others are lists that grow cell by cell.
    std::string monsters, obstacles, fellows, wizard = "null", princess = "null";
    // Puts the comma before an item and skips it for the first, as JSON allows none after the
    // last.
    auto add = [](std::string& list, const std::string& item) { list += (list.empty() ? "" : ", ") + item; };
    if (!stage.boards().empty()) {
        const LumoBoardModel& b = stage.board();
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) {
                const LumoPiece& p = b.piece(x, y);
                const std::string cell = CellJson({x, y});
                switch (p.type) {
                    case LumoPieceType::Monster:
                        add(monsters, "{\"id\": " + std::to_string(p.id) + ", \"cell\": " + cell + ", \"count\": " +
                                          std::to_string(p.attackCount) + ", \"total\": " + std::to_string(p.attackTotal) +
                                          ", \"sleep\": " + std::to_string(p.sleepCount) + "}");
                        break;
                    case LumoPieceType::Obstacle_Break:
                    case LumoPieceType::Obstacle_NoneBreak:
                        add(obstacles, "{\"id\": " + std::to_string(p.id) + ", \"cell\": " + cell + ", \"breakable\": " +
                                           (p.type == LumoPieceType::Obstacle_Break ? "true" : "false") + "}");
                        break;
                    case LumoPieceType::Summon:
                        add(fellows, "{\"cell\": " + cell + ", \"attacks\": " + std::to_string(p.attackCount) + "}");
                        break;
                    case LumoPieceType::Wizard: wizard = cell; break;
                    case LumoPieceType::Princess2:
                        princess = "{\"cell\": " + cell + ", \"hp\": " + std::to_string(static_cast<int>(stage.PrincessHp())) + "}";
                        break;
                    default: break;
                }
            }
    }
    return ", \"monsters\": [" + monsters + "], \"obstacles\": [" + obstacles + "], \"fellows\": [" + fellows +
           "], \"wizard\": " + wizard + ", \"princess\": " + princess + ", \"boss\": " + BossJson(stage) +
           ", \"summons\": " + std::to_string(stage.summonCount()) + ", \"wizardCharges\": " +
           std::to_string(stage.wizardCount());
}
}  // namespace

int LumoPlayBoardCode(const LumoPiece& piece) {
    if (!piece) return static_cast<int>(LumoMapData::E_BLOCK_TYPE::Empty);
    // The first colour gives 101, the third 103. This relies on the colour numbers lying in one
    // run from kColour1 to just below kBridge; a new resource placed between them would be shown
    // as a colour.
    if (piece.res >= LumoPieces::kColour1 && piece.res < LumoPieces::kBridge) return 100 + piece.res - LumoPieces::kColour1 + 1;
    if (piece.res == LumoPieces::kBridge) return 200;
    if (piece.res == LumoPieces::kBridgeVertical) return 201;
    if (piece.res == LumoPieces::kFellow) return 202;
    return piece.res;
}

// On a board of 7x9, a tap at 7,0 gives "tap 7,0 is off the board: it is 7x9, cells 0,0 to 6,8".
std::string LumoOffBoard(const LumoBoardModel& board, LumoPoint cell) {
    if (board.IsOnBoard(cell.x, cell.y)) return {};
    const std::string size = std::to_string(board.width()) + "x" + std::to_string(board.height());
    return "tap " + std::to_string(cell.x) + "," + std::to_string(cell.y) + " is off the board: it is " + size +
           ", cells 0,0 to " + std::to_string(board.width() - 1) + "," + std::to_string(board.height() - 1);
}

// The object is joined by hand, so s.state goes in unescaped and must hold no quotes or
// backslashes. Combat, Boosters and Board bring their own leading comma and have to follow a key
// that is already written.
std::string LumoPlayJson(const LumoStageModel& stage, const LumoPlaySummary& s) {
    // The summary's flag decides whether the game is over; the stage is asked for won or lost only
    // after that.
    const char* result = s.finished ? (stage.isSuccess() ? "won" : "lost") : "playing";
    std::string footsteps;
    // Footsteps are listed only while the stage waits for one to be chosen; at other times the
    // list is empty.
    if (!stage.boards().empty() && stage.state() == LumoStageState::WaitSelectMove)
        for (LumoPoint c : stage.board().ShownFootsteps())
            footsteps += std::string(footsteps.empty() ? "" : ", ") + "[" + std::to_string(c.x) + ", " + std::to_string(c.y) + "]";
    return "{\"state\": \"" + s.state + "\", \"result\": \"" + result + "\", \"map\": " + std::to_string(stage.shownBoard()) +
           ", \"moves\": " + std::to_string(stage.moves()) + ", \"score\": " + std::to_string(stage.score()) +
           ", \"stars\": " + std::to_string(stage.isSuccess() ? stage.stars() : 0) + ", \"knight\": [" +
           std::to_string(s.knight.x) + ", " + std::to_string(s.knight.y) +
           "], \"hasKey\": " + (stage.isHaveKey() ? "true" : "false") +
           ", \"logs\": " + std::to_string(stage.GetItemCount(LumoPieceItem::Log)) +
           ", \"coins\": " + std::to_string(stage.GetItemCount(LumoPieceItem::Coin)) + ", \"footsteps\": [" + footsteps +
           "], \"turns\": " + std::to_string(s.turns) + Combat(stage) + Boosters(s) + Board(stage) + "}";
}

void LumoPlaySummary::ReadBoosters(const LumoStageModel& stage) {
    using E_ITEM = LumoCSVItem::E_ITEM;
    hasBoosters = true;
    const E_ITEM kinds[] = {E_ITEM::Hammer, E_ITEM::Summon, E_ITEM::Sleep, E_ITEM::Sword};
    for (size_t i = 0; i < 4; ++i) items[i] = LumoStageProgress::BoosterCount(static_cast<int>(kinds[i]));
    // Starts afresh, so that reading the boosters again does not list the offered ones twice.
    offered.clear();
    const auto& row = LumoCSVManager::Inst().stageItem().GetData(stage.mapID());
    // An entry of None or outside the booster range is skipped, so offered can hold fewer than
    // two.
    for (E_ITEM k : {row.eItemFirst, row.eItemSecond})
        if (k > E_ITEM::None && k < E_ITEM::Total) offered.push_back(k);
}

// Keeps the heart count from StageStarted until StageFinished, so one keeper has to see both
// events of the same game. Kinds not listed change nothing.
void LumoProgressKeeper::Apply(const LumoStageEvent& e, const LumoStageModel& stage) {
    switch (e.kind) {
        case LumoStageEventKind::StageStarted: heartsAtStart = LumoStageProgress::TakeHeart(); break;
        case LumoStageEventKind::BoosterCancelled: LumoStageProgress::GiveBoosterBack(e.value); break;
        case LumoStageEventKind::StageWon: lastPrincess = LumoStageProgress::Success(stage.mapID(), stage.BossClear()); break;
        case LumoStageEventKind::StageFinished:
            // Won() gets the count saved at the start. It is set to 0 only afterwards, so the
            // count of one game cannot carry over into the next.
            newScore = LumoStageProgress::Won(stage.stageID(), stage.isReward(), stage.score(), heartsAtStart);
            heartsAtStart = 0;
            break;
        default: break;
    }
}

std::string LumoReplay::ToJson() const {
    // The ordered kind keeps the keys as they are added, with the version first; plain json would
    // sort them by name.
    nlohmann::ordered_json j;
    j["version"] = kVersion;
    j["stage"] = stage;
    j["reward"] = reward;
    j["seed"] = seed;
    j["foot"] = foot;
    nlohmann::ordered_json t = nlohmann::ordered_json::array();
    for (LumoPoint c : taps) t.push_back({c.x, c.y});
    j["taps"] = t;
    if (!uses.empty()) {
        nlohmann::ordered_json u = nlohmann::ordered_json::array();
        // The pair becomes a list because its first part is a number: a hammer before the fifth
        // tap is [4, "hammer"].
        for (const auto& [index, item] : uses) u.push_back({index, LumoBoosterName(item)});
        j["uses"] = u;
    }
    return j.dump() + "\n";
}

namespace {

// A value as a message shows it: its JSON, cut short when long.
std::string Shown(const nlohmann::json& value) {
    std::string text = value.dump();
    // A text of 41 characters is cut to 37 plus three dots, 40 in all.
    return text.size() <= 40 ? text : text.substr(0, 37) + "...";
}

// True for a whole number that fits an int, so that get<int>() keeps its value. A number written
// as 3.0 is a float to the parser and is refused.
bool IsInt(const nlohmann::json& value) {
    // Large unsigned values are compared before any signed conversion: 18446744073709551615 read
    // as a long long would turn into -1 and pass the range test below.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    if (!value.is_number_integer()) return false;
    const long long n = value.get<long long>();
    return n >= INT_MIN && n <= INT_MAX;
}

}  // namespace

// Checks from the outside in and stops at the first problem, so *error names one cause. The caller
// gets either a complete replay or none; on success *error is left as it was.
std::optional<LumoReplay> LumoReplay::FromJson(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<LumoReplay> {
        if (error) *error = why;
        return std::nullopt;
    };
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // The parser's words without its "[json.exception...]" tag.
        std::string why = e.what();
        if (const auto tag = why.find("] "); why.rfind("[json.exception.", 0) == 0 && tag != std::string::npos)
            why.erase(0, tag + 2);
        return fail("not a replay: not JSON (" + why + ")");
    }
    if (!j.is_object()) return fail("not a replay: not a JSON object");
    const auto version = j.find("version");
    if (version == j.end()) return fail("not a replay: no \"version\"");
    if (!version->is_number_integer())
        return fail("not a replay: its \"version\" is " + Shown(*version) + ", not a whole number");
    // The version is judged before the other fields, so a replay of another version is refused for
    // that reason and not for a key it may lack.
    if (*version != kVersion)
        return fail("a replay of version " + Shown(*version) + "; this game plays version " + std::to_string(kVersion));
    // Must come before the lookups below: j is not const, and operator[] would quietly add a null
    // under a missing key.
    for (const char* key : {"stage", "reward", "seed", "foot", "taps"})
        if (!j.contains(key)) return fail(std::string("a replay needs \"") + key + "\"");
    const auto& stage = j["stage"];
    const auto& reward = j["reward"];
    const auto& seed = j["seed"];
    const auto& foot = j["foot"];
    const auto& taps = j["taps"];
    if (!IsInt(stage)) return fail("a replay's \"stage\" is a stage number, not " + Shown(stage));
    if (!reward.is_boolean()) return fail("a replay's \"reward\" is true or false, not " + Shown(reward));
    // Not IsInt, because a seed may use all 64 bits. A negative number or a fraction is refused.
    if (!seed.is_number_unsigned()) return fail("a replay's \"seed\" is a whole number of 0 or more, not " + Shown(seed));
    if (!IsInt(foot) || foot.get<int>() < 1)
        return fail("a replay's \"foot\" is a footstep count of 1 or more, not " + Shown(foot));
    if (!taps.is_array()) return fail("a replay's \"taps\" is a list of [x, y] cells, not " + Shown(taps));
    LumoReplay r;
    r.stage = stage.get<int>();
    r.reward = reward.get<bool>();
    r.seed = seed.get<std::uint64_t>();
    r.foot = foot.get<int>();
    for (size_t i = 0; i < taps.size(); ++i) {
        const auto& t = taps[i];
        // Shape and length are tested before t[0] and t[1] are read. Negative cells pass, since
        // the size of the board is not known here; LumoOffBoard makes that check.
        if (!t.is_array() || t.size() != 2 || !IsInt(t[0]) || !IsInt(t[1]))
            return fail("tap " + std::to_string(i + 1) + " of the replay is " + Shown(t) +
                        ": a tap is [x, y], two whole numbers");
        r.taps.push_back({t[0].get<int>(), t[1].get<int>()});
    }
    // A replay without this key is complete and simply has no boosters.
    if (const auto uses = j.find("uses"); uses != j.end()) {
        if (!uses->is_array()) return fail("a replay's \"uses\" is a list of [tap, booster], not " + Shown(*uses));
        for (size_t i = 0; i < uses->size(); ++i) {
            const auto& u = (*uses)[i];
            const bool shaped = u.is_array() && u.size() == 2 && IsInt(u[0]) && u[1].is_string();
            // The name is read only from a well-shaped entry, as get<std::string>() throws on any
            // other kind of value.
            const auto item = shaped ? LumoBoosterOfName(u[1].get<std::string>()) : LumoCSVItem::E_ITEM::None;
            // With 5 taps the index may be 0 to 4, which is why the taps are read first. The
            // message counts entries from 1, while the index inside an entry counts from 0.
            if (!shaped || item == LumoCSVItem::E_ITEM::None || u[0].get<int>() < 0 ||
                u[0].get<int>() >= static_cast<int>(r.taps.size()))
                return fail("use " + std::to_string(i + 1) + " of the replay is " + Shown(u) +
                            ": a use is [tap, booster], the index of a tap and hammer, summon, sleep or sword");
            // Each booster is chosen just before its tap: a use out of that
            // order would never be played.
            if (!r.uses.empty() && u[0].get<int>() <= r.uses.back().first)
                return fail("use " + std::to_string(i + 1) + " of the replay is " + Shown(u) +
                            ": the uses go in the order of their taps, at most one before each tap");
            // The indexes rise strictly here: after [2, "hammer"], a [2, "sword"] has been refused
            // and a [3, "sword"] is kept.
            r.uses.push_back({u[0].get<int>(), item});
        }
    }
    return r;
}

}  // namespace lumo
