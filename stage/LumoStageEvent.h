#pragma once
// What a step of the stage's rules did, in order. The scene presents these
// events (animations, sounds, the HUD) and decides nothing; the tools record
// and compare them. Kinds are only ever added at the end, never changed or
// removed: recorded streams and their readers rely on the numbers.
#include <string>
#include <vector>

#include "data/LumoCSVQuest.h"
#include "stage/LumoMapData.h"

namespace lumo {

enum class LumoStageEventKind : int {
    StageStarted = 0,   // a heart is taken (value: stage id, value2: 1 when reward)
    MovesChanged,       // value: moves left
    ScoreChanged,       // value: the score
    Sound,              // value: LumoSoundKind, text: the cue or set, number: volume
    Guide,              // value: LumoGuide
    Report,             // quests and missions: value: quest kind, value2: quest target, value3: mission target
    Notify,             // value: LumoStageNotify (the stage's notifications)
    WaitNotification,   // the turn goes on when the last notification has gone
    PieceNotify,        // uid at: value: LumoPieceNotify
    PieceState,         // uid at: value: LumoPieceState
    BlockCleared,       // uid at: value: score gained, value2: index in the group, value3: item
    FootstepShown,      // at: value: 1 shown at once, 0 hidden until revealed
    FootstepRevealed,   // at: a chosen footstep appears
    FootstepHidden,     // at
    FootstepsHidden,    // every footstep of the board
    MoveChoice,         // the knight-or-partner choice is shown
    WalkerChosen,       // value: 1 the knight walks, 0 the partner
    Walked,             // uid at -> to along path: value: the walker's kind
    DropStarted,        // the board drops and refills
    PieceCreated,       // uid at: value: the piece's template (LumoPieceRes), tick
    PieceMoved,         // uid at -> to, tick, number: its acceleration speed
    PieceLanded,        // uid at, tick
    DropEnded,          // value: frames the drop took
    PieceRemoved,       // uid at (back to the pool)
    KeyPicked,          // uid at: value: 1 for a torch
    BridgeBuilt,        // uid: the bridge, uid2: the river under it, at: the river cell, value: 1 vertical
    PieceWalkedOnBridge,// uid: the knight at -> to
    DoorsOpened,        // the doors are gone
    KeepersGone,        // the door keepers are gone
    OverMatched,        // uid at: a block of a too-large group
    Recoloured,         // uid at: the old piece, uid2 the new one, value: its template, value2: 1 when the colour changed
    CampFireLit,        // uid at
    GoalReached,        // value: the board left
    MapChanged,         // value: the board now played
    StageWon,           // the goal of the last map: the level-clear effect plays
    BonusPicked,        // uid at: a block picked for the bonus
    StageFinished,      // a won stage ends: value: stars
    StageLost,          // the level-fail screen shows
    Continued,          // the fail screen continued the stage: value: moves added
    Pause,              // the turn waits: number: seconds
    LevelClearEffect,   // the level-clear effect plays; the bonus waits for its end
    KnightAttack,       // uid: the knight at, uid2: the target at `to`, value: 1 when the target is to his left
    PieceDefeated,      // uid at: a monster beaten: value: score gained, value2: the attacker's kind
    ObstacleBroken,     // uid at: a breakable obstacle: value: score gained
    FellowGone,         // uid at: a fellow with no attacks left vanishes
    FellowShot,         // uid at: the fellow, uid2: its target at `to`
    WizardShot,         // uid at: the wizard, uid2: his target at `to`
    MonsterAttack,      // uid at: a monster's attack starts: value: 1 a swap, 0 a change
    MonsterSwapped,     // uid at -> to: the monster, uid2: the block it changed places with
    PrincessStruck,     // uid at: the striking monster, uid2: the escorted princess at `to`, value: her health left
    PrincessFallen,     // uid at: the escorted princess has no health left
    SummonShown,        // at: the summoning effect on the tapped cell
    FellowCreated,      // uid at: value: its attacks, value2: its template
    ChargeGained,       // value: 0 a summon charge, 1 a wizard charge; value2: the charges now
    SleepEnding,        // uid at: a sleeping monster's marker goes (one sleep turn left)
    GaugeGrew,          // at the end of a clear step: value: LumoGauge, number: what it gained
    WaitPiecesStill,    // the turn goes on when the attacks have ended and no piece moves
    BossStarted,        // uid at: the boss's anchor begins its fight: value: LumoBossKind, value2: its health
    BossLooked,         // uid at: value: 1 the knight was found, value2: the stress now, value3: before; path: where he was found
    BossRested,         // uid at
    BossTookOff,        // uid at: the boss rises into the air
    BossMoved,          // uid at: value: 1 it moves, 0 its place is blocked and it stays; value2: the place drawn
    BossPieceMoved,     // uid at -> to: a piece of the boss, uid2: the block it pushes away (gone at the landing)
    BossMoveEnded,      // uid at: the anchor has landed
    BossRecolour,       // uid at: value: blocks recoloured (their Recoloured events follow)
    BossAttack,         // uid at: the anchor, uid2: the knight at `to`: value: LumoBossKind, value2: -1 the boss stands to his right, else 1
    BossDamaged,        // uid at: the anchor: value: damage, value2: health left
    BossLanded,         // uid at: a hit brought the flying boss down
    BossDefeated,       // uid at: the boss falls (its pieces' PieceRemoved follow)
    BoosterChosen,      // value: the booster (LumoCSVItem::E_ITEM): the board dims what it cannot target
    BoosterCancelled,   // value: the booster, given back to the player
    BoosterAimed,       // uid at: the tapped target, value: the booster; uid2 the knight at `to` (the pill's start)
    PieceStruck,        // uid at: a piece a booster breaks (no score; its clearing effects show)
    BoosterRefused,     // uid at: value: the booster: the pill cannot be used on a sleeping monster
    Total
};

enum class LumoSoundKind : int { Sfx = 0, VoiceSet, Voice, MusicOnce, Ambience };
enum class LumoGuide : int {
    ShowBlockDrogGuide = 0, ShowCreateFoot, ShowFoot, WizardAttackGuide, KeyBelongToKnight, ShowLackMoveGuide, DeleteGuide,
    MoveSelectOverlap, OnShowGuide, ShowItemCancleGuide
};
// The boss kinds: the boss of the boss level and the two mid-bosses.
enum class LumoBossKind : int { Boss = 0, MBoss1 = 1, MBoss2 = 2, Total = 3 };
// What a clear step fills: the summon and wizard gauges, the coins and logs collected.
enum class LumoGauge : int { Summon = 0, Wizard, Coin, Log };
// The stage's notifications (the controller's `notify` values).
enum class LumoStageNotify : int { Success = 0, Coin, Key, Log, DoorPass, AllBlockRefresh, TorchLight, Total };

struct LumoStageEvent {
    LumoStageEventKind kind = LumoStageEventKind::Total;
    int uid = 0, uid2 = 0;
    LumoPoint at{-1, -1}, to{-1, -1};
    int value = 0, value2 = 0, value3 = 0;
    int tick = 0;
    float number = 0;
    const char* text = nullptr;  // a literal: cue names, voice sets
    std::vector<LumoPoint> path;

    bool operator==(const LumoStageEvent& o) const;
    // One line of JSON: {"kind": "BlockCleared", "uid": 12, ...}; fields at
    // their defaults are left out.
    std::string ToJson() const;
    static const char* KindName(LumoStageEventKind kind);
};

}  // namespace lumo
