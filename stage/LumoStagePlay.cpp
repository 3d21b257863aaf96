#include "stage/LumoStagePlay.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "profile/LumoStageProgress.h"

namespace lumo {

std::optional<LumoPoint> LumoBotTap(const LumoStageModel& stage) {
    if (stage.isFinished() || stage.boards().empty()) return std::nullopt;
    const LumoBoardModel& board = stage.board();
    if (stage.choosing()) return board.blockKnight();
    const LumoPoint aim = stage.isHaveKey() || stage.isHaveTorchLight() ? stage.ArrivePoint() : stage.KeyPoint();
    auto distance = [&](LumoPoint c) { return std::abs(c.x - aim.x) + std::abs(c.y - aim.y); };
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
    const LumoPoint k = board.blockKnight().x >= 0 ? board.blockKnight() : LumoPoint{-10, -10};
    std::optional<LumoPoint> best;
    int bestScore = -(1 << 30);
    // Each group is found once, from its first block in reading order; only
    // its size and cells count, not the order they are found in.
    const int h = board.height();
    std::vector<std::uint8_t> seen(static_cast<size_t>(board.width() * h), 0);
    std::vector<LumoPoint> group, next;
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x) {
            const LumoPiece& b = board.piece(x, y);
            if (!b || b.type != LumoPieceType::Normal || seen[static_cast<size_t>(x * h + y)]) continue;
            group.clear();
            next.assign(1, LumoPoint{x, y});
            seen[static_cast<size_t>(x * h + y)] = 1;
            while (!next.empty()) {
                const LumoPoint c = next.back();
                next.pop_back();
                group.push_back(c);
                for (LumoPoint n : {LumoPoint{c.x - 1, c.y}, LumoPoint{c.x + 1, c.y}, LumoPoint{c.x, c.y - 1}, LumoPoint{c.x, c.y + 1}}) {
                    const LumoPiece& p = board.piece(n);
                    if (!p || p.type != LumoPieceType::Normal || p.id != b.id || seen[static_cast<size_t>(n.x * h + n.y)]) continue;
                    seen[static_cast<size_t>(n.x * h + n.y)] = 1;
                    next.push_back(n);
                }
            }
            if (group.size() < 2) continue;
            bool touches = false;
            int nearest = 1 << 30;
            for (LumoPoint c : group) {
                touches = touches || std::abs(c.x - k.x) + std::abs(c.y - k.y) == 1;
                nearest = std::min(nearest, distance(c));
            }
            const int score = (touches ? 1000 : 0) - nearest * 10 + static_cast<int>(group.size());
            if (score > bestScore) {
                bestScore = score;
                best = LumoPoint{x, y};
            }
        }
    return best;
}

std::string LumoPlayJson(const LumoStageModel& stage, const LumoPlaySummary& s) {
    const char* result = s.finished ? (stage.isSuccess() ? "won" : "lost") : "playing";
    std::string footsteps;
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
           "], \"turns\": " + std::to_string(s.turns) + "}";
}

void LumoProgressKeeper::Apply(const LumoStageEvent& e, const LumoStageModel& stage) {
    switch (e.kind) {
        case LumoStageEventKind::StageStarted: heartsAtStart = LumoStageProgress::TakeHeart(); break;
        case LumoStageEventKind::StageWon: lastPrincess = LumoStageProgress::Success(stage.mapID(), stage.BossClear()); break;
        case LumoStageEventKind::StageFinished:
            newScore = LumoStageProgress::Won(stage.stageID(), stage.isReward(), stage.score(), heartsAtStart);
            heartsAtStart = 0;
            break;
        default: break;
    }
}

std::string LumoReplay::ToJson() const {
    nlohmann::ordered_json j;
    j["version"] = kVersion;
    j["stage"] = stage;
    j["reward"] = reward;
    j["seed"] = seed;
    j["foot"] = foot;
    nlohmann::ordered_json t = nlohmann::ordered_json::array();
    for (LumoPoint c : taps) t.push_back({c.x, c.y});
    j["taps"] = t;
    return j.dump() + "\n";
}

std::optional<LumoReplay> LumoReplay::FromJson(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<LumoReplay> {
        if (error) *error = why;
        return std::nullopt;
    };
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return fail(std::string("not a replay (JSON: ") + e.what() + ")");
    }
    if (!j.is_object()) return fail("not a replay (no JSON object)");
    if (!j.contains("version") || !j["version"].is_number_integer()) return fail("not a replay: no \"version\"");
    if (j["version"].get<long long>() != kVersion)
        return fail("a replay of version " + j["version"].dump() + "; this game plays version " + std::to_string(kVersion));
    LumoReplay r;
    try {
        const auto& stage = j.at("stage");
        const auto& seed = j.at("seed");
        const auto& foot = j.at("foot");
        if (!stage.is_number_integer() || !seed.is_number_unsigned() || !foot.is_number_integer() || !j.at("reward").is_boolean())
            return fail("a replay needs \"stage\" and \"foot\" as whole numbers, \"seed\" as a number of 0 or more and \"reward\" as true or false");
        r.stage = stage.get<int>();
        r.reward = j.at("reward").get<bool>();
        r.seed = seed.get<std::uint64_t>();
        r.foot = foot.get<int>();
        if (r.foot < 1) return fail("a replay's \"foot\" must be 1 or more");
        if (!j.at("taps").is_array()) return fail("a replay's \"taps\" is a list");
        for (const auto& t : j.at("taps")) {
            if (!t.is_array() || t.size() != 2 || !t[0].is_number_integer() || !t[1].is_number_integer())
                return fail("a replay's taps are [x, y] pairs of whole numbers");
            r.taps.push_back({t[0].get<int>(), t[1].get<int>()});
        }
    } catch (const nlohmann::json::exception&) {
        return fail("a replay needs \"stage\", \"reward\", \"seed\", \"foot\" and \"taps\"");
    }
    return r;
}

}  // namespace lumo
