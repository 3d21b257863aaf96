// A stage's rules played on any map text: taps taken from the input's last
// bytes (some choosing a booster first), the built-in player between them.
// The rules must always come back to the player (no step loops for ever),
// keep every piece numbered once, and a copy made in the middle must play on
// exactly as the original.
#include <set>
#include <string>

#include "stage/LumoMapCheck.h"
#include "stage/LumoMapData.h"
#include "stage/LumoStageModel.h"
#include "stage/LumoStagePlay.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {
using namespace lumo;

void CheckBoard(const LumoBoardModel& board) {
    std::set<int> seen;
    for (int x = 0; x < board.width(); ++x)
        for (int y = 0; y < board.height(); ++y) {
            const LumoPiece& p = board.piece(x, y);
            if (!p) continue;
            FUZZ_CHECK(seen.insert(p.uid).second);
            FUZZ_CHECK(LumoPieces::Valid(p.res));
            FUZZ_CHECK(board.Find(p.uid) == (LumoPoint{x, y}));
        }
}

std::string Stream(LumoStageModel& stage) {
    std::string out;
    for (const LumoStageEvent& e : stage.TakeEvents()) out += e.ToJson() + "\n";
    return out;
}

// One turn: a tap from the input, else the built-in player's.
bool Turn(LumoStageModel& stage, const std::uint8_t* taps, std::size_t count, std::size_t& next) {
    if (stage.isFinished()) return false;
    // 0xF0 .. 0xF3 choose a booster (hammer, summon, pill, sword) for the tap that follows.
    if (next < count && taps[next] >= 0xF0 && taps[next] <= 0xF3) {
        stage.ChooseBooster(static_cast<LumoCSVItem::E_ITEM>(taps[next] - 0xEF));
        ++next;
    }
    const LumoBoardModel& board = stage.board();
    LumoPoint cell{-1, -1};
    if (next < count && taps[next] != 0xFF) {
        const std::uint8_t b = taps[next];
        cell = {b % 16 % std::max(1, board.width()), b / 16 % std::max(1, board.height())};
    } else if (auto bot = LumoBotTap(stage)) {
        cell = *bot;
    }
    ++next;
    if (cell.x < 0) return false;
    stage.Tap(cell.x, cell.y);
    // Every turn comes back to the player within a bounded number of steps.
    stage.RunToWait(10000);
    FUZZ_CHECK(stage.WaitsForPlayer());
    FUZZ_CHECK(stage.moves() >= 0 || stage.isFinished());
    CheckBoard(stage.board());
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    DropLogLines();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The map text, then after a line "#taps" the taps, one byte each (x in
    // the low half, y in the high half; 0xFF lets the built-in player tap).
    const std::string all(reinterpret_cast<const char*>(data), size);
    const std::size_t mark = all.find("\n#taps");
    const std::string text = all.substr(0, mark);
    const std::string tapText = mark == std::string::npos ? "" : all.substr(mark + 6);
    const auto* taps = reinterpret_cast<const std::uint8_t*>(tapText.data());
    LumoMapData map;
    LumoMapError error;
    if (!map.Load(text, true, &error, "Maps/fuzz") || map.width() <= 0) return 0;
    if (!LumoMapCheck::CheckPlayable(map).empty()) return 0;  // the game refuses such a map
    std::vector<LumoMapData> maps;
    maps.push_back(std::move(map));
    LumoStageModel stage;
    LumoStageModel::Setup setup;
    setup.stageID = 1;
    setup.seed = size;
    if (!stage.Load(setup, maps)) return 0;
    stage.RunToWait(10000);
    FUZZ_CHECK(stage.WaitsForPlayer());
    CheckBoard(stage.board());
    Stream(stage);
    std::size_t next = 0;
    const int turns = 40;
    for (int i = 0; i < turns / 2; ++i)
        if (!Turn(stage, taps, tapText.size(), next)) break;
    Stream(stage);
    // A copy in the middle plays on exactly as the original.
    LumoStageModel copy = stage;
    std::size_t nextCopy = next;
    for (int i = 0; i < turns / 2; ++i) {
        const bool a = Turn(stage, taps, tapText.size(), next);
        const bool b = Turn(copy, taps, tapText.size(), nextCopy);
        FUZZ_CHECK(a == b);
        FUZZ_CHECK(Stream(stage) == Stream(copy));
        FUZZ_CHECK(stage.boards() == copy.boards());
        FUZZ_CHECK(stage.score() == copy.score() && stage.moves() == copy.moves() && stage.state() == copy.state());
        if (!a) break;
    }
    return 0;
}
