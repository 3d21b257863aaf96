#pragma once
// A piece as the stage's rules see it: plain values, no scene object. The
// kinds, items, presentation states and notifications of a piece are
// declared here once; the block component (`LumoBlock`) and the stage model
// share them. `LumoPieces` is the catalogue of pieces: what each map code,
// colour and special piece is (kind, id, item, over-match count) and the
// template that draws it.
#include <cstdint>
#include <string>

#include "stage/LumoMapData.h"

namespace lumo {

enum class LumoPieceType : int {
    Normal = 0, Knight, Princess, Key, Monster, Summon, Obstacle_Break, Empty, River, Bridge,
    DoorKeeper, Castle, Door, Obstacle_NoneBreak, Rescuer, Wizard, Boss, BossField, MBoss, MBossField,
    Princess2, King, CampFire, Merchant, TorchLight, Total
};
enum class LumoPieceItem : int { None = 0, Log, Coin, Total };
// What a piece shows (its animator's state).
enum class LumoPieceState : int {
    Show = 0, Select, Cancel, Arrive, Attack, SwapAttack, KnightIdle, KnightWalk, KnightAttack, WizardIdle,
    WizardWalk, WizardAttack, BossMove, BossReach, BossIdel1, BossIdel2, ChangeBlock, BossAttack,
    KnightDamageL, KnightDamageR, BossDie, PrincessAttack, BossFlyIdle, BossDonwToAir, BossDownIdle,
    PrincessWalk, PrincessIdle, PrincessDamageL, PrincessDamageR, PrincessDie, CampFireOn, Total
};
// A notification shown on a piece.
enum class LumoPieceNotify : int { None = 0, TooMany, FX_OverBlock, PartRefresh, Total };

// Which template draws a piece: a map code (0 .. E_BLOCK_TYPE::Total - 1),
// a colour block, a bridge or a fellow.
using LumoPieceRes = std::int16_t;

struct LumoPiece {
    std::int32_t uid = 0;  // 0: no piece; unique within a stage
    LumoPieceType type = LumoPieceType::Empty;
    LumoPieceItem item = LumoPieceItem::None;
    LumoPieceRes res = 0;
    std::int16_t id = 0;
    std::int16_t overMatchCount = 0;
    bool fixed = false;    // takes no part in the drop
    bool destroy = false;  // can be struck
    // Run-time counters of monsters, allies and boosters.
    std::int16_t sleepCount = 0, attackCount = 0, attackTotal = 0;
    // A sleeping monster shows its sleep marker (until one sleep turn is left).
    bool sleepMarked = false;

    explicit operator bool() const { return uid != 0; }
    bool operator==(const LumoPiece&) const = default;
};

struct LumoPieces {
    using Code = LumoMapData::E_BLOCK_TYPE;
    static constexpr LumoPieceRes kColour1 = static_cast<LumoPieceRes>(Code::Total);  // colours 1..10 follow
    static constexpr LumoPieceRes kBridge = kColour1 + 10;
    static constexpr LumoPieceRes kBridgeVertical = kBridge + 1;
    static constexpr LumoPieceRes kFellow = kBridge + 2;
    static constexpr LumoPieceRes kCount = kBridge + 3;

    static LumoPieceRes OfCode(Code code) { return static_cast<LumoPieceRes>(code); }
    static LumoPieceRes Colour(int id) { return static_cast<LumoPieceRes>(kColour1 + id - 1); }
    // The piece a template makes, uid 0 (Code::Block, a random colour, makes an Empty piece).
    static LumoPiece Make(LumoPieceRes res);
    // "Prefabs_v2/Block/Block-3", "Prefabs_v2/Block/Knight", ...
    static std::string Template(LumoPieceRes res);
    static bool Valid(LumoPieceRes res) { return res >= 0 && res < kCount && res != OfCode(Code::Block); }
    // Kinds that walk at one pace (the others fall faster and faster).
    static bool Walks(LumoPieceType type) {
        return type == LumoPieceType::Knight || type == LumoPieceType::Wizard || type == LumoPieceType::Princess2;
    }
    static const char* TypeName(LumoPieceType type);
};

}  // namespace lumo
