#pragma once
// A board built from a small map text with minimal piece templates held in
// memory, so the board's rules can be tested without the game's art.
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
        LumoBlockManager::ResetFlags();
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
        for (int c = 1; c <= 10; ++c) piece("Block-" + std::to_string(c), "Normal", c, "None", c == 9 ? 6 : 0);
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
        GameObject* go = engine.CreateObject("BlockManager");
        board = go->AddComponent<LumoBlockManager>();
        board->Load(std::move(map));
        return board;
    }

    // The colour ids (0 for none, -1 for a non-normal piece) of the grid, row by row.
    std::string Grid() const {
        std::string out;
        for (int y = 0; y < board->height(); ++y) {
            for (int x = 0; x < board->width(); ++x) {
                const LumoBlock* b = board->block(x, y);
                out += !b ? "." : b->type() == LumoBlock::E_TYPE::Normal ? std::to_string(b->id() % 10) : "#";
            }
            out += "\n";
        }
        return out;
    }

    // Runs the drop until it ends (or the frames run out).
    int Drop(int maxFrames = 600) {
        board->SlotInit();
        for (int i = 0; i < maxFrames; ++i) {
            board->SlotCheck();
            if (board->SlotIsEndMoveing()) return i;
            engine.Step(1.0 / 60);
        }
        return -1;
    }

    // Replaces normal pieces by blocks of the given colours: one string per
    // row, a digit 1..9 per cell ('.' keeps the cell).
    void Paint(const std::vector<std::string>& rows) {
        for (int y = 0; y < static_cast<int>(rows.size()); ++y)
            for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(y)].size()); ++x) {
                const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
                if (c < '1' || c > '9') continue;
                if (board->block(x, y)) Clear(x, y);
                LumoBlock* b = board->CreateBlock(c - '0', x, y);
                board->block(x, y, b);
                b->vTarget(b->gameObject()->localPosition());
            }
    }

    // Takes a piece off the board (as clearing does).
    void Clear(int x, int y) {
        LumoBlock* b = board->block(x, y);
        ASSERT_NE(b, nullptr);
        board->block(x, y, nullptr);
        GPoolManager::Inst().Delete(b->gameObject());
    }

    Engine engine;
    LumoBlockManager* board = nullptr;
};

}  // namespace lumo::test
