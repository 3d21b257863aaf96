// The stage played two ways must be one game: the rules alone
// (`LumoStageModel`) and the scene headless with the game's own templates
// (`LumoStageManager`, taps landing on a cell's screen position). Many seeded
// games of the built-in player, on every shipped map and on small maps that
// hold what the shipped ones lack, are played both ways; their summaries and
// their whole event streams must agree, and after every turn the scene's
// board must hold the pieces the rules hold.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Headless.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "profile/LumoProfileStore.h"
#include "worldmap/GameComponents.h"
#include "stage/LumoStageManager.h"
#include "stage/LumoStagePlay.h"

namespace lumo {
namespace {

using K = LumoStageEventKind;

// One map text: the head lines, then the grid rows.
std::string MapText(int size, const std::string& head, const std::string& rows) {
    return "Size " + std::to_string(size) + "\nMaxScore 3000\nScore 30 60 90\n" + head + rows;
}

// The map codes used below: 0 no cell, 1 a random block, 2 knight,
// 3 princess, 4 rock, 6 key, 7 coin, 8 log, 19 river, 20 door keeper,
// 22 door, 44 wizard, 53 campfire, 54 torch; monsters 9..18, breakable
// obstacles 23..32, unbreakable ones 33..42, 50 the escorted princess.
const std::map<std::string, std::vector<std::string>> kTestMaps = {
    // A river down the middle: the knight needs two logs for a bridge.
    {"RiverAndLogs",
     {MapText(7, "CheckBlock 1 1 1 1\nCreateBlock 1 1 1 1 1 1 1\nLMT 40\nC_LOG 2\nLOG 2\n",
              "1 1 1 19 1 1 1\n"
              "1 1 1 19 1 6 1\n"
              "1 8 8 19 1 1 1\n"
              "1 2 1 19 1 1 1\n"
              "1 1 1 19 1 1 1\n"
              "1 1 1 19 1 3 1\n"
              "1 1 1 19 1 1 1\n")}},
    // A wall of doors with its keeper: two coins open it, then the keeper goes.
    {"DoorKeeperAndCoins",
     {MapText(7, "CheckBlock 1 1 1 1\nCreateBlock 1 1 1 1 1 1 1\nLMT 40\nC_COIN 2\nCOIN 3\n",
              "1 1 1 1 22 1 1\n"
              "1 1 1 1 22 6 1\n"
              "1 7 7 1 22 1 1\n"
              "1 2 1 1 20 1 1\n"
              "1 7 1 1 22 1 1\n"
              "1 1 1 1 22 3 1\n"
              "1 1 1 1 22 1 1\n")}},
    // The goal is a campfire, lit with the torch.
    {"CampfireAndTorch",
     {MapText(6, "CheckBlock 1 1 1 1\nCreateBlock 1 1 1 1 1 1\nLMT 30\n",
              "1 1 1 1 1 1\n"
              "1 1 54 1 1 1\n"
              "1 1 1 1 1 53\n"
              "1 1 1 1 1 1\n"
              "1 1 1 1 1 1\n"
              "2 1 1 1 1 1\n")}},
    // The key in the far corner of a large board.
    {"FarKey",
     {MapText(9, "CheckBlock 1 1 1 1 1\nCreateBlock 1 1 1 1 1 1 1 1 1\nLMT 40\n",
              "3 1 1 1 1 1 1 1 6\n"
              "1 1 1 1 1 1 1 1 1\n"
              "1 1 1 1 1 1 1 1 1\n"
              "1 1 1 1 1 1 1 1 1\n"
              "1 1 1 1 1 1 1 1 1\n"
              "1 1 1 1 1 1 1 1 1\n"
              "1 1 1 1 1 1 1 1 1\n"
              "1 1 1 1 1 1 1 1 1\n"
              "2 1 1 1 1 1 1 1 1\n")}},
    // Two linked maps: the second is played after the goal of the first.
    {"LinkedMaps",
     {MapText(6, "CheckBlock 1 1 1 1\nCreateBlock 1 1 1 1 1 1\nLMT 15\n",
              "1 1 1 1 1 1\n"
              "1 1 1 1 1 1\n"
              "1 1 1 1 1 1\n"
              "1 1 6 1 1 1\n"
              "3 1 1 1 1 1\n"
              "1 2 1 1 1 1\n"),
      MapText(6, "CheckBlock 1 1 1 1\nCreateBlock 1 1 1 1 1 1\nLMT 25\n",
              "1 1 1 1 1 1\n"
              "1 1 6 1 1 1\n"
              "1 1 1 1 1 3\n"
              "1 1 1 1 1 1\n"
              "1 1 1 1 1 1\n"
              "2 1 1 1 1 1\n")}},
    // Closed columns fill diagonally: an empty top, rocks, a column that
    // creates nothing.
    {"DiagonalFill",
     {MapText(6, "CheckBlock 1 1 1 1\nCreateBlock 1 1 1 1 0 1\nLMT 30\n",
              "1 1 0 1 1 1\n"
              "1 1 0 1 1 6\n"
              "1 4 0 1 1 1\n"
              "1 1 1 1 4 1\n"
              "1 1 1 1 1 3\n"
              "2 1 1 1 1 1\n")}},
    // Two colours that both over-match: large groups are recoloured.
    {"OverMatch",
     {MapText(6, "CheckBlock 1 0 1\nCreateBlock 1 1 1 1 1 1\nLMT 30\n",
              "1 1 1 1 1 1\n"
              "1 1 6 1 1 1\n"
              "1 1 1 1 1 3\n"
              "1 1 1 1 1 1\n"
              "1 1 1 1 1 1\n"
              "2 1 1 1 1 1\n")}},
    // The wizard walks with the knight: a group beside both asks who walks.
    {"WizardPartner",
     {MapText(6, "CheckBlock 1 1 1 1\nCreateBlock 1 1 1 1 1 1\nLMT 30\n",
              "1 1 1 1 1 1\n"
              "1 1 6 1 1 1\n"
              "1 1 1 1 1 3\n"
              "1 1 1 1 1 1\n"
              "1 1 1 1 1 1\n"
              "2 1 44 1 1 1\n")}},
    // Monsters beside the knight's road, obstacles to break, and a small
    // summon gauge so that large clears call fellows.
    {"MonstersAndObstacles",
     {MapText(7, "CheckBlock 1 1 1 1\nCreateBlock 1 1 1 1 1 1 1\nLMT 40\nMaxSummon 4\n",
              "1 1 1 1 1 3 1\n"
              "1 9 1 1 1 1 1\n"
              "1 1 1 25 1 12 1\n"
              "1 1 1 1 1 1 1\n"
              "1 1 33 1 14 1 1\n"
              "1 24 1 1 1 6 1\n"
              "2 1 1 1 1 1 1\n")}},
    // The wizard shoots once moved with a charge; the monsters fight back.
    {"WizardShots",
     {MapText(7, "CheckBlock 1 1 1 1\nCreateBlock 1 1 1 1 1 1 1\nLMT 40\nMaxWizard 3\n",
              "1 1 1 1 1 3 1\n"
              "1 10 1 1 1 1 1\n"
              "1 1 1 1 1 11 1\n"
              "1 1 1 1 1 1 1\n"
              "1 44 1 1 1 1 1\n"
              "1 1 1 1 1 6 1\n"
              "2 1 1 1 1 1 1\n")}},
    // The escorted princess walks with the knight among monsters.
    {"EscortedPrincess",
     {MapText(7, "CheckBlock 1 1 1 1\nCreateBlock 1 1 1 1 1 1 1\nLMT 40\nMaxPrincessHp 2\n",
              "1 1 1 1 1 3 1\n"
              "1 1 1 1 1 1 1\n"
              "1 9 1 1 13 1 1\n"
              "1 1 1 1 1 1 1\n"
              "1 1 50 1 1 1 1\n"
              "1 1 1 1 1 6 1\n"
              "2 1 1 1 1 1 1\n")}},
};

// Something a case's games must show at least once, so that a map keeps
// testing what it was written for.
struct Shows {
    std::string what;
    std::function<bool(const LumoStageEvent&)> match;
};
Shows Event(K kind) {
    return {LumoStageEvent::KindName(kind), [kind](const LumoStageEvent& e) { return e.kind == kind; }};
}
Shows Cleared(LumoPieceItem item) {
    return {std::string("a cleared ") + (item == LumoPieceItem::Log ? "log" : "coin"),
            [item](const LumoStageEvent& e) { return e.kind == K::BlockCleared && e.value3 == static_cast<int>(item); }};
}
const Shows kDiagonalMove{"a diagonal move", [](const LumoStageEvent& e) { return e.kind == K::PieceMoved && e.at.x != e.to.x; }};
const Shows kTorchPicked{"a torch picked up", [](const LumoStageEvent& e) { return e.kind == K::KeyPicked && e.value == 1; }};

// A stage to play: a shipped stage by number, or a test map's texts.
struct StageCase {
    std::string name;
    int stage = 0;
    std::vector<Shows> mustShow;
    // The player also uses a booster every third turn (see BoosterStep).
    bool boosters = false;

    std::vector<LumoMapData> Maps() const {
        std::vector<LumoMapData> maps;
        auto texts = kTestMaps.find(name);
        if (texts == kTestMaps.end()) {
            LumoMapError error;
            maps = LumoMapData::LoadMap(stage, false, &error);
            EXPECT_FALSE(maps.empty()) << error.ToString();
            return maps;
        }
        for (const std::string& text : texts->second) {
            LumoMapError error;
            LumoMapData map;
            EXPECT_TRUE(map.Load(text, true, &error)) << name << ": " << error.ToString();
            maps.push_back(std::move(map));
        }
        return maps;
    }
};

void PrintTo(const StageCase& c, std::ostream* os) { *os << c.name; }

constexpr int kSeeds = 30;
constexpr int kMaxTurns = 60;

struct Game {
    std::string json;
    std::vector<LumoStageEvent> events;
    std::string fault;  // what went wrong while playing, "" when nothing
};

int FootCount(std::uint64_t seed) { return 1 + static_cast<int>(seed % 4); }

// A booster the player uses before the turn's tap, the same in both paths:
// every third turn while the stage waits for a tap, the hammer, the sword,
// the summon and the pill in turn; aimed at the cell the built-in player
// would tap, the pill at the first monster awake (or, with none, at that
// cell, which gives it back).
struct BoosterUse {
    LumoCSVItem::E_ITEM item;
    LumoPoint cell;
};
std::optional<BoosterUse> BoosterStep(const StageCase& c, const LumoStageModel& stage, int turn, LumoPoint botCell) {
    using E_ITEM = LumoCSVItem::E_ITEM;
    if (!c.boosters || turn % 3 != 2 || stage.state() != LumoStageState::Idle) return std::nullopt;
    static constexpr E_ITEM kOrder[] = {E_ITEM::Hammer, E_ITEM::Sword, E_ITEM::Summon, E_ITEM::Sleep};
    const E_ITEM item = kOrder[(turn / 3) % 4];
    LumoPoint cell = botCell;
    if (item == E_ITEM::Sleep) {
        const LumoBoardModel& b = stage.board();
        for (int y = 0; y < b.height() && cell == botCell; ++y)
            for (int x = 0; x < b.width(); ++x)
                if (b.piece(x, y).type == LumoPieceType::Monster && !b.piece(x, y).sleepMarked) {
                    cell = {x, y};
                    break;
                }
    }
    return BoosterUse{item, cell};
}

Game PlayRules(const StageCase& c, std::uint64_t seed) {
    Game game;
    std::vector<LumoMapData> maps = c.Maps();
    LumoStageModel stage;
    LumoStageModel::Setup setup;
    setup.stageID = c.stage;
    setup.seed = seed;
    setup.footCount = FootCount(seed);
    auto keep = [&] {
        for (LumoStageEvent& e : stage.TakeEvents()) game.events.push_back(std::move(e));
    };
    if (!stage.Load(setup, maps)) {
        game.fault = "the rules load no board";
        return game;
    }
    stage.RunToWait();
    keep();
    int turns = 0;
    for (int i = 0; i < kMaxTurns && !stage.isFinished(); ++i) {
        auto cell = LumoBotTap(stage);
        if (!cell) break;
        if (const auto use = BoosterStep(c, stage, i, *cell)) {
            if (!stage.ChooseBooster(use->item)) {
                game.fault = "turn " + std::to_string(i) + ": the rules refuse a booster while waiting for a tap";
                return game;
            }
            keep();
            cell = use->cell;
        }
        stage.Tap(cell->x, cell->y);
        ++turns;
        stage.RunToWait();
        keep();
    }
    LumoPlaySummary summary;
    summary.state = LumoStageModel::StateName(stage.state());
    summary.finished = stage.isFinished();
    summary.knight = stage.board().blockKnight();
    summary.turns = turns;
    game.json = LumoPlayJson(stage, summary);
    return game;
}

// The first cell where the scene's board does not hold the rules' piece.
std::string MirrorFault(const LumoStageManager& stage) {
    const LumoBlockManager* scene = stage.blockManager();
    const LumoBoardModel& rules = stage.model().board();
    if (!scene) return "the scene has no board";
    if (scene->width() != rules.width() || scene->height() != rules.height()) return "the scene's board has another size";
    for (int y = 0; y < rules.height(); ++y)
        for (int x = 0; x < rules.width(); ++x) {
            const LumoBlock* b = scene->block(x, y);
            const LumoPiece& p = rules.piece(x, y);
            const int uid = b ? b->uid() : 0;
            if (uid == p.uid && (!b || b->type() == p.type)) continue;
            return "cell (" + std::to_string(x) + ", " + std::to_string(y) + "): the scene holds " +
                   (b ? std::string(LumoPieces::TypeName(b->type())) + " " + std::to_string(uid) : std::string("nothing")) +
                   ", the rules " + (p ? std::string(LumoPieces::TypeName(p.type)) + " " + std::to_string(p.uid) : std::string("nothing"));
        }
    return "";
}

Game PlayScene(const StageCase& c, std::uint64_t seed) {
    Game game;
    // A wait that gives up (a hook that never came) is logged: the scene then
    // stalled where a player would have seen it stall.
    LogCapture log;
    std::vector<LumoMapData> maps = c.Maps();
    // The engine's own source (the looks) is seeded apart from the rules'.
    HeadlessRunner runner(seed * 7919 + 13);
    RegisterGameComponents();
    OpenMemoryProfile();
    LumoStageManager& stage = LumoStageManager::Inst();
    LumoStageManager::LoadOptions options;
    options.seed = seed;
    options.footCount = FootCount(seed);
    stage.Load(c.stage, false, std::move(maps), options);
    if (!stage.blockManager()) {
        game.fault = "the scene builds no board";
        Platform::SetSettings(nullptr);
        return game;
    }
    auto runToWait = [&](int turn) {
        runner.Step();
        for (int i = 0; i < 60 * 600 && !stage.WaitsForPlayer(); ++i) runner.Step();
        if (!game.fault.empty()) return;
        if (!stage.WaitsForPlayer())
            game.fault = "turn " + std::to_string(turn) + ": the scene never waits for the player";
        else if (std::string mirror = MirrorFault(stage); !mirror.empty())
            game.fault = "after turn " + std::to_string(turn) + ": " + mirror;
    };
    runToWait(0);
    int turns = 0;
    for (int i = 0; i < kMaxTurns && !stage.isFinished(); ++i) {
        auto cell = LumoBotTap(stage.model());
        if (!cell) break;
        if (const auto use = BoosterStep(c, stage.model(), i, *cell)) {
            if (!stage.ChooseBooster(use->item)) {
                game.fault = "turn " + std::to_string(i) + ": the scene refuses a booster while waiting for a tap";
                break;
            }
            runToWait(turns);
            cell = use->cell;
        }
        LumoBlockManager* board = stage.blockManager();
        const Vec3 world = board->gameObject()->TransformPoint(board->GetSel2Pos(cell->x, cell->y));
        runner.Tap(Vec2{world.x, world.y});
        ++turns;
        runToWait(turns);
    }
    game.json = LumoPlayJson(stage.model(), stage.Summary(turns));
    game.events = stage.playedEvents();
    if (game.fault.empty() && log.text().find("error") != std::string::npos) game.fault = "the scene logged: " + log.text();
    stage.Reset(true);
    Platform::SetSettings(nullptr);
    return game;
}

// "" when both streams are the same, else where they part.
std::string FirstDifference(const std::vector<LumoStageEvent>& rules, const std::vector<LumoStageEvent>& scene) {
    const size_t n = std::min(rules.size(), scene.size());
    for (size_t i = 0; i < n; ++i)
        if (!(rules[i] == scene[i]))
            return "event " + std::to_string(i) + " differs:\n  rules: " + rules[i].ToJson() + "\n  scene: " + scene[i].ToJson();
    if (rules.size() == scene.size()) return "";
    const bool rulesLonger = rules.size() > scene.size();
    return "the " + std::string(rulesLonger ? "scene" : "rules") + " stop after " + std::to_string(n) + " events; next in the " +
           (rulesLonger ? "rules: " + rules[n].ToJson() : "scene: " + scene[n].ToJson());
}

class StagePaths : public ::testing::TestWithParam<StageCase> {
protected:
    void SetUp() override { Platform::SetResources(nullptr); }  // the game's own maps and templates
};

TEST_P(StagePaths, TheRulesAloneAndTheScenePlayTheSameGame) {
    const StageCase& c = GetParam();
    std::vector<bool> shown(c.mustShow.size(), false);
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE(c.name + ", seed " + std::to_string(seed));
        const Game rules = PlayRules(c, seed);
        const Game scene = PlayScene(c, seed);
        ASSERT_EQ(rules.fault, "");
        ASSERT_EQ(scene.fault, "");
        ASSERT_EQ(FirstDifference(rules.events, scene.events), "")
            << rules.events.size() << " events in the rules, " << scene.events.size() << " in the scene";
        ASSERT_EQ(scene.json, rules.json);
        for (size_t i = 0; i < c.mustShow.size(); ++i)
            for (const LumoStageEvent& e : rules.events) shown[i] = shown[i] || c.mustShow[i].match(e);
    }
    for (size_t i = 0; i < c.mustShow.size(); ++i) EXPECT_TRUE(shown[i]) << "no game shows " << c.mustShow[i].what;
}

INSTANTIATE_TEST_SUITE_P(
    , StagePaths,
    ::testing::Values(
        StageCase{"Stage1", 1, {Event(K::KeyPicked), Event(K::StageFinished), Event(K::OverMatched)}},
        StageCase{"Stage2", 2, {Event(K::StageFinished), Event(K::StageLost)}},
        StageCase{"Stage3", 3, {Event(K::StageFinished)}},
        StageCase{"Stage4", 4, {Event(K::StageFinished)}},
        StageCase{"Stage5", 5, {Event(K::StageFinished)}},
        StageCase{"Stage6", 6, {Event(K::KnightAttack), Event(K::MonsterAttack), Event(K::StageFinished)}},
        StageCase{"Stage7", 7, {Event(K::MonsterAttack), Event(K::StageFinished)}},
        StageCase{"Stage8", 8, {Event(K::MonsterAttack), Event(K::StageFinished)}},
        StageCase{"Stage9", 9,
                  {Event(K::BossLooked), Event(K::BossAttack), Event(K::BossMoved), Event(K::BossRecolour),
                   Event(K::BossDamaged), Event(K::BossDefeated), Event(K::StageFinished)}},
        StageCase{"Stage10", 10, {Event(K::BossAttack), Event(K::BossRecolour), Event(K::BossDefeated)}},
        StageCase{"Stage175", 175,
                  {Event(K::BossTookOff), Event(K::BossLanded), Event(K::BossAttack), Event(K::BossMoved),
                   Event(K::BossDefeated)}},
        StageCase{"RiverAndLogs", 900, {Cleared(LumoPieceItem::Log), Event(K::BridgeBuilt), Event(K::PieceWalkedOnBridge)}},
        StageCase{"DoorKeeperAndCoins", 901, {Cleared(LumoPieceItem::Coin), Event(K::DoorsOpened), Event(K::KeepersGone)}},
        StageCase{"CampfireAndTorch", 902, {kTorchPicked, Event(K::CampFireLit)}},
        StageCase{"FarKey", 903, {Event(K::KeyPicked)}},
        StageCase{"LinkedMaps", 904, {Event(K::MapChanged), Event(K::StageFinished)}},
        StageCase{"DiagonalFill", 905, {kDiagonalMove}},
        StageCase{"OverMatch", 906, {Event(K::OverMatched), Event(K::Recoloured)}},
        StageCase{"WizardPartner", 907, {Event(K::MoveChoice), Event(K::WalkerChosen)}},
        StageCase{"MonstersAndObstacles", 908,
                  {Event(K::KnightAttack), Event(K::PieceDefeated), Event(K::ObstacleBroken), Event(K::MonsterAttack),
                   Event(K::MonsterSwapped), Event(K::FellowCreated), Event(K::FellowShot)}},
        StageCase{"WizardShots", 909, {Event(K::WizardShot), Event(K::ChargeGained)}},
        StageCase{"EscortedPrincess", 910, {Event(K::PrincessStruck)}},
        StageCase{"BoostersOnStage6", 6,
                  {Event(K::BoosterChosen), Event(K::BoosterAimed), Event(K::PieceStruck), Event(K::FellowCreated),
                   Event(K::BoosterCancelled)},
                  true},
        StageCase{"BoostersOnStage9", 9, {Event(K::BoosterAimed), Event(K::PieceStruck)}, true}),
    [](const ::testing::TestParamInfo<StageCase>& info) { return info.param.name; });

}  // namespace
}  // namespace lumo
