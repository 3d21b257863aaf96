/*
 * Gives stage events a readable name, a field-by-field equality and a one-line JSON form, so that
 * event streams can be written out and compared. ToJson takes its kind text from KindName and
 * leaves out fields at their defaults, while equality looks at every field, defaults included.
 * Nothing here changes an event.
 */
#include "stage/LumoStageEvent.h"

#include <cstring>
#include <sstream>

#include <nlohmann/json.hpp>

namespace lumo {

const char* LumoStageEvent::KindName(LumoStageEventKind kind) {
    // Indexed by the enum's number, so the names must stand in the enum's order; a new kind needs
    // its name at the same position, just before Total.
    static const char* const names[] = {
        "StageStarted", "MovesChanged",  "ScoreChanged",  "Sound",          "Guide",          "Report",
        "Notify",       "WaitNotification", "PieceNotify", "PieceState",     "BlockCleared",   "FootstepShown",
        "FootstepRevealed", "FootstepHidden", "FootstepsHidden", "MoveChoice", "WalkerChosen",  "Walked",
        "DropStarted",  "PieceCreated",  "PieceMoved",    "PieceLanded",    "DropEnded",      "PieceRemoved",
        "KeyPicked",    "BridgeBuilt",   "PieceWalkedOnBridge", "DoorsOpened", "KeepersGone",  "OverMatched",
        "Recoloured",   "CampFireLit",   "GoalReached",   "MapChanged",     "StageWon",       "BonusPicked",
        "StageFinished", "StageLost",    "Continued",      "Pause",          "LevelClearEffect",
        "KnightAttack", "PieceDefeated", "ObstacleBroken", "FellowGone",     "FellowShot",     "WizardShot",
        "MonsterAttack", "MonsterSwapped", "PrincessStruck", "PrincessFallen", "SummonShown",  "FellowCreated",
        "ChargeGained", "SleepEnding",  "GaugeGrew",     "WaitPiecesStill",
        "BossStarted",  "BossLooked",   "BossRested",    "BossTookOff",    "BossMoved",      "BossPieceMoved",
        "BossMoveEnded", "BossRecolour", "BossAttack",    "BossDamaged",    "BossLanded",     "BossDefeated",
        "BoosterChosen", "BoosterCancelled", "BoosterAimed", "PieceStruck",   "BoosterRefused"};
    // Catches a missing or extra name, but not two names swapped.
    static_assert(sizeof(names) / sizeof(names[0]) == static_cast<size_t>(LumoStageEventKind::Total));
    const int i = static_cast<int>(kind);
    return i >= 0 && i < static_cast<int>(LumoStageEventKind::Total) ? names[i] : "Total";
}

bool LumoStageEvent::operator==(const LumoStageEvent& o) const {
    // Compares the characters, since equal literals may have different addresses. The null test
    // comes first, so strcmp never gets a null.
    const bool sameText = (text == nullptr) == (o.text == nullptr) && (!text || std::strcmp(text, o.text) == 0);
    return kind == o.kind && uid == o.uid && uid2 == o.uid2 && at == o.at && to == o.to && value == o.value &&
           value2 == o.value2 && value3 == o.value3 && tick == o.tick && number == o.number && sameText && path == o.path;
}

std::string LumoStageEvent::ToJson() const {
    // The ordered type keeps keys in insertion order, so equal events give identical lines.
    nlohmann::ordered_json j;
    j["kind"] = KindName(kind);
    if (uid) j["uid"] = uid;
    if (uid2) j["uid2"] = uid2;
    // Left out only when both coordinates are negative; (0, 0) is a real cell and is written.
    if (at.x >= 0 || at.y >= 0) j["at"] = {at.x, at.y};
    if (to.x >= 0 || to.y >= 0) j["to"] = {to.x, to.y};
    // A reader must take a missing value as 0: WalkerChosen for the partner has no "value" key.
    if (value) j["value"] = value;
    if (value2) j["value2"] = value2;
    if (value3) j["value3"] = value3;
    if (tick) j["tick"] = tick;
    if (number != 0) j["number"] = number;
    if (text) j["text"] = text;
    if (!path.empty()) {
        nlohmann::ordered_json p = nlohmann::ordered_json::array();
        // Cells (1, 2) and (1, 3) become [[1,2],[1,3]].
        for (const LumoPoint& c : path) p.push_back({c.x, c.y});
        j["path"] = p;
    }
    return j.dump();
}

}  // namespace lumo
