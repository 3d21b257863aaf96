#pragma once
// A board built from a small map text: its rules (`model`) and, drawn with
// minimal piece templates held in memory, its scene board (`board`), so the
// presentation can be tested without the game's art.
#include <map>
#include <string>
#include <vector>

#include "core/GPoolManager.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "stage/LumoBlockManager.h"
#include "stage/StageComponents.h"
#include "tests/TestSupport.h"

namespace lumo::test {

class BoardFixture : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        RegisterStageComponents();
        Random::Seed(7);
        auto piece = [&](const std::string& name, const std::string& type, int id, const std::string& item = "None",
                         int overMatch = 0) {
            m_resources->Set("Prefabs_v2/Block/" + name,
                             R"({"name": ")" + name + R"(", "components": [{"type": "LumoBlock", "kind": ")" + type +
                                 R"(", "id": )" + std::to_string(id) + R"(, "item": ")" + item +
                                 R"(", "overMatchCount": )" + std::to_string(overMatch) +
                                 R"(, "sprite": "Sprite", "sprType": ["Top", "Center", "Bottom", "HTop", "HCenter", "HBottom"]}],
                                   "children": [{"name": "Sprite", "components": [{"type": "Sprite"}]},
                                                {"name": "Top", "active": false}, {"name": "Center", "active": false},
                                                {"name": "Bottom", "active": false}, {"name": "HTop", "active": false},
                                                {"name": "HCenter", "active": false}, {"name": "HBottom", "active": false}]})");
        };
        for (int c = 1; c <= 10; ++c) piece("Block-" + std::to_string(c), "Normal", c);
        piece("Log", "Normal", 11, "Log");
        piece("Coin", "Normal", 12, "Coin");
        piece("Empty", "Empty", 0);
        piece("Knight", "Knight", 0);
        piece("Princess", "Princess", 0);
        piece("Rock", "Obstacle_NoneBreak", 1);
        piece("Key", "Key", 0);
        piece("River", "River", 0);
        piece("Castle", "Castle", 0);
        piece("Door", "Door", 0);
        piece("DoorKeeper", "DoorKeeper", 0);
        piece("Wizard", "Wizard", 0);
        piece("Princess2", "Princess2", 0);
        piece("Monster1", "Monster", 1);
        piece("MBoss1", "MBoss", 1);
        piece("MBossField", "MBossField", 0);
        piece("Bridge", "Bridge", 0);
        piece("Bridge (vertical)", "Bridge", 0);
        m_resources->Set("Prefabs_v2/Block/FootStep", R"({"name": "FootStep", "components": [{"type": "Sprite"}, {"type": "BoxCollider2D"}]})");
        for (int i = 0; i < 16; ++i) {
            std::string digits;
            for (int b = 3; b >= 0; --b) digits += (i >> b) & 1 ? '1' : '0';
            m_resources->Set("Prefabs_v2/Tile/Tile_" + digits,
                             R"({"name": "Tile_)" + digits + R"(", "components": [{"type": "Sprite", "image": "Board/Tile_)" +
                                 digits + R"("}]})");
        }
        m_resources->Set("Prefabs_v2/Tile/Tile_Deco", R"({"name": "Tile_Deco", "components": [{"type": "Sprite"}]})");
        m_resources->Set("Prefabs_v2/Fx/MonsterAttack/Fx ChangeBlock", R"({"name": "Fx ChangeBlock"})");
    }

    // "Size n" and the given rows (codes separated by spaces, rows by '\n').
    LumoBlockManager* Build(int size, const std::string& rows, const std::string& extra = "CheckBlock 1 1 1 1\n") {
        LumoMapData map;
        LumoMapError error;
        // Every column creates unless the test says otherwise.
        const std::string create = extra.find("CreateBlock") == std::string::npos ? "CreateBlock 1 1 1 1 1 1 1 1 1 1\n" : "";
        const std::string text =
            "Size " + std::to_string(size) + "\nLMT 20\nMaxScore 1000\nScore 30 60 90\n" + create + extra + rows;
        EXPECT_TRUE(map.Load(text, true, &error)) << error.ToString();
        model = LumoBoardModel{};
        LumoBoardEnv e = env();
        model.Load(map, e);
        events.clear();
        GameObject* go = engine.CreateObject("BlockManager");
        board = go->AddComponent<LumoBlockManager>();
        board->Load(model);
        return board;
    }
    LumoBoardEnv env() { return LumoBoardEnv{random, uid, logs, coins, &events}; }

    // The colour ids (0 for none, -1 for a non-normal piece) of the rules' grid, row by row.
    std::string Grid() const {
        std::string out;
        for (int y = 0; y < model.height(); ++y) {
            for (int x = 0; x < model.width(); ++x) {
                const LumoPiece& b = model.piece(x, y);
                out += !b ? "." : b.type == LumoPieceType::Normal ? std::to_string(b.id % 10) : "#";
            }
            out += "\n";
        }
        return out;
    }

    // The rules' drop; its events are kept for the scene.
    int Drop() {
        LumoBoardEnv e = env();
        return model.Drop(e);
    }
    // Plays the events the rules gave so far on the scene board.
    void Present() {
        std::vector<LumoStageEvent> drop;
        for (const LumoStageEvent& e : events) {
            if (!drop.empty() || e.kind == LumoStageEventKind::DropStarted) {
                drop.push_back(e);
                if (e.kind == LumoStageEventKind::DropEnded) {
                    board->StartRoutine(board->PlayDrop(drop));
                    drop.clear();
                    for (int i = 0; i < 600 && board->isMoving(); ++i) engine.Step(1.0 / 60);
                }
                continue;
            }
            switch (e.kind) {
                case LumoStageEventKind::Recoloured: board->Recolour(e); break;
                case LumoStageEventKind::PieceRemoved: board->Remove(e.uid); break;
                case LumoStageEventKind::BridgeBuilt: board->AddBridge(e); break;
                case LumoStageEventKind::PieceWalkedOnBridge: board->MoveBlock(e.uid, e.at, e.to); break;
                default: break;
            }
        }
        events.clear();
        for (int i = 0; i < 120; ++i) engine.Step(1.0 / 60);
    }
    // The scene board holds, cell by cell, the pieces the rules hold.
    bool Mirrors() const {
        for (int x = 0; x < model.width(); ++x)
            for (int y = 0; y < model.height(); ++y) {
                const LumoBlock* b = board->block(x, y);
                if ((b ? b->uid() : 0) != model.piece(x, y).uid) return false;
            }
        return true;
    }

    // Replaces pieces by blocks of the given colours, in the rules and on
    // the screen: one string per row, a digit 1..9 per cell ('.' keeps the cell).
    void Paint(const std::vector<std::string>& rows) {
        for (int y = 0; y < static_cast<int>(rows.size()); ++y)
            for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(y)].size()); ++x) {
                const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
                if (c < '1' || c > '9') continue;
                Clear(x, y);
                LumoPiece p = LumoPieces::Make(LumoPieces::Colour(c - '0'));
                p.uid = ++uid;
                model.Set(x, y, p);
                board->Spawn(p, {x, y});
            }
    }

    // Takes a piece off the board (as clearing does).
    void Clear(int x, int y) {
        if (const LumoPiece& p = model.piece(x, y)) board->Remove(p.uid);
        model.Clear(x, y);
    }

    LumoModelRandom random{7};
    std::int32_t uid = 0;
    int logs = 0, coins = 0;
    std::vector<LumoStageEvent> events;
    LumoBoardModel model;
    Engine engine;
    LumoBlockManager* board = nullptr;
};

}  // namespace lumo::test
