/*
 * Maps a template number to the rules' data for a piece, to its prefab path, and a piece type to
 * its name. Make and Template split the number range alike: map codes come first, then ten
 * colours, then the two bridges and the fellow. A new kind of template has to be added to both, or
 * a piece would have rules without a picture or the reverse.
 */
#include "stage/LumoPiece.h"

namespace lumo {

namespace {
using T = LumoPieceType;
using Code = LumoMapData::E_BLOCK_TYPE;

// Sets id and item to their defaults first, so the returns below need to name just what differs.
// In the three numbered ranges the first code gives id 1, which makes Monster1 id 1 and Monster10
// id 10, as long as those codes stay consecutive.
T KindOfCode(Code c, int& id, LumoPieceItem& item) {
    const int n = static_cast<int>(c);
    id = 0;
    item = LumoPieceItem::None;
    if (c >= Code::Monster1 && c <= Code::Monster10) {
        id = n - static_cast<int>(Code::Monster1) + 1;
        return T::Monster;
    }
    if (c >= Code::Obstacle_Break_1 && c <= Code::Obstacle_Break_10) {
        id = n - static_cast<int>(Code::Obstacle_Break_1) + 1;
        return T::Obstacle_Break;
    }
    if (c >= Code::Obstacle_NoneBreak_1 && c <= Code::Obstacle_NoneBreak_10) {
        id = n - static_cast<int>(Code::Obstacle_NoneBreak_1) + 1;
        return T::Obstacle_NoneBreak;
    }
    switch (c) {
        case Code::Knight: return T::Knight;
        case Code::Princess:
        case Code::CheckPoint: return T::Princess;  // a checkpoint is recorded as the board's princess
        case Code::Rock: return T::Obstacle_NoneBreak;
        case Code::Key: return T::Key;
        // Coins and logs are Normal pieces, so they fall like colour blocks; ids 11 and 12 keep
        // them apart from the colours, which use 1 to 10.
        case Code::Coin: id = 12; item = LumoPieceItem::Coin; return T::Normal;
        case Code::Log: id = 11; item = LumoPieceItem::Log; return T::Normal;
        case Code::River: return T::River;
        case Code::DoorKeeper: return T::DoorKeeper;
        case Code::Castle: return T::Castle;
        case Code::Door: return T::Door;
        case Code::Rescuer: return T::Rescuer;
        case Code::Wizard: return T::Wizard;
        case Code::MBoss1: id = 1; return T::MBoss;
        case Code::MBoss2: id = 2; return T::MBoss;
        case Code::Boss: return T::Boss;
        case Code::MBossField: return T::MBossField;
        case Code::BossField: return T::BossField;
        case Code::Princess2: return T::Princess2;
        case Code::King: return T::King;
        case Code::Merchant: return T::Merchant;
        case Code::CampFire: return T::CampFire;
        case Code::TorchLight: return T::TorchLight;
        default: return T::Empty;
    }
}
}  // namespace

// The result still has uid 0 and so tests as "no piece" until the caller gives it one. A number
// outside the catalogue keeps the default type Empty and ends up fixed.
LumoPiece LumoPieces::Make(LumoPieceRes res) {
    LumoPiece p;
    p.res = res;
    if (res >= kColour1 && res < kColour1 + 10) {
        p.type = T::Normal;
        // For example, kColour1 + 2 gives id 3, which also gets the over-match count of 12 below.
        p.id = static_cast<std::int16_t>(res - kColour1 + 1);
        // Large groups of the first and third colours are recoloured.
        if (p.id == 1 || p.id == 3) p.overMatchCount = 12;
    } else if (res == kBridge || res == kBridgeVertical) {
        p.type = T::Bridge;
    } else if (res == kFellow) {
        p.type = T::Summon;
    } else if (res >= 0 && res < kColour1) {
        int id = 0;
        LumoPieceItem item = LumoPieceItem::None;
        p.type = KindOfCode(static_cast<Code>(res), id, item);
        p.id = static_cast<std::int16_t>(id);
        p.item = item;
    }
    // The flags follow from the type alone, so this must come after the type is settled. The
    // default case includes Empty, which is thereby fixed and closes its column in the drop.
    switch (p.type) {
        case T::Normal: p.fixed = p.destroy = false; break;
        case T::Monster:
        case T::Obstacle_Break:
        case T::Boss:
        case T::BossField:
        case T::MBoss:
        case T::MBossField: p.fixed = p.destroy = true; break;
        default: p.fixed = true; p.destroy = false; break;
    }
    return p;
}

std::string LumoPieces::Template(LumoPieceRes res) {
    if (res >= kColour1 && res < kColour1 + 10) return "Prefabs_v2/Block/Block-" + std::to_string(res - kColour1 + 1);
    if (res == kBridge) return "Prefabs_v2/Block/Bridge";
    if (res == kBridgeVertical) return "Prefabs_v2/Block/Bridge (vertical)";
    if (res == kFellow) return "Prefabs_v2/Block/Fellow";
    if (res >= 0 && res < kColour1) return std::string("Prefabs_v2/Block/") + LumoMapData::TypeName(static_cast<Code>(res));
    return "";
}

const char* LumoPieces::TypeName(LumoPieceType type) {
    // Indexed by the enum's value, so the order here must match LumoPieceType; a value out of
    // range yields "Total".
    static const char* const names[] = {"Normal", "Knight", "Princess", "Key", "Monster", "Summon", "Obstacle_Break",
                                        "Empty", "River", "Bridge", "DoorKeeper", "Castle", "Door", "Obstacle_NoneBreak",
                                        "Rescuer", "Wizard", "Boss", "BossField", "MBoss", "MBossField", "Princess2",
                                        "King", "CampFire", "Merchant", "TorchLight"};
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(T::Total) ? names[i] : "Total";
}

}  // namespace lumo
