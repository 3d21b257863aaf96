/*
 * Checks how a single board piece moves and resets, by running real LumoBlock components in an
 * engine stepped by hand. Piece builds a small scene, vTarget gives the piece somewhere to go,
 * Frames lets time pass, and the assertions read back position, state and sprite. Cell, depth and
 * clipping are read straight after vTarget, while speed and landing need frames. The last test
 * also compares the component's flags with those of the rules' LumoPiece.
 */
#include "stage/LumoBlock.h"

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Sprite.h"
#include "stage/LumoBlockManager.h"
#include "tests/TestSupport.h"

namespace lumo {
namespace {

constexpr double kFrame = 1.0 / 60;

class LumoBlockTest : public test::PlatformFixture {
protected:
    // A board of that width with its "Block" object, and a piece on it.
    LumoBlock* Piece(int width, LumoBlock::E_TYPE type, Vec3 at) {
        // The first call in a test builds the board, so the width passed to later calls has no
        // effect.
        if (!board) {
            GameObject* go = engine.CreateObject("Board");
            board = go->AddComponent<LumoBlockManager>();
            board->SetSize(width, width);
            blockParent = engine.CreateObject("Block", go);
        }
        GameObject* go = engine.CreateObject("Piece", blockParent);
        go->localPosition(at);
        Sprite* sprite = go->AddComponent<Sprite>();
        // Type and sprite are set while the object is inactive, so both are in place when
        // SetActive(true) starts the piece.
        go->SetActive(false);
        auto* block = go->AddComponent<LumoBlock>();
        block->m_eType = type;
        block->m_uiSprite = sprite;
        go->SetActive(true);
        return block;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }

    Engine engine;
    // Both pointers refer to objects made through the engine and stay null until the first Piece
    // call; the fixture never deletes them.
    LumoBlockManager* board = nullptr;
    GameObject* blockParent = nullptr;
};

// Speeds are in position units per second, and the gain is what one second of falling adds.
struct SpeedCase {
    const char* name;
    int width;
    LumoBlock::E_TYPE type;
    float startSpeed, gainPerSecond;
};

class LumoBlockSpeedTest : public LumoBlockTest, public ::testing::WithParamInterface<SpeedCase> {};

// The start at 10000 keeps the target out of reach for all 61 frames; even the monster covers only
// about 860 units.
TEST_P(LumoBlockSpeedTest, MovesAtTheBoardWidthsSpeed) {
    const SpeedCase& c = GetParam();
    LumoBlock* b = Piece(c.width, c.type, Vec3{37, 10000, 0});
    b->vTarget(Vec3{37, -37, 0});
    Frames(1);
    const float first = 10000 - b->gameObject()->localPosition().y;
    EXPECT_NEAR(first, c.startSpeed * kFrame, 0.01);
    Frames(59);  // one second in
    const float y = b->gameObject()->localPosition().y;
    Frames(1);
    const float step = y - b->gameObject()->localPosition().y;
    // For EightWide the 61st step is (380 + 760) / 60 = 19 units, against 380 / 60 = 6.33 for the
    // first.
    EXPECT_NEAR(step, (c.startSpeed + c.gainPerSecond * 60 * kFrame) * kFrame, 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    LumoBlock, LumoBlockSpeedTest,
    ::testing::Values(SpeedCase{"SixWideFallsSlowlyFaster", 6, LumoBlock::E_TYPE::Normal, 490, 90},
                      SpeedCase{"EightWide", 8, LumoBlock::E_TYPE::Normal, 380, 760},
                      SpeedCase{"KnightKeepsOnePace", 10, LumoBlock::E_TYPE::Knight, 380, 0},
                      SpeedCase{"MonsterFalls", 7, LumoBlock::E_TYPE::Monster, 430, 860}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LumoBlockTest, FixedPiecesThatDoNotWalkStayPut) {
    LumoBlock* river = Piece(8, LumoBlock::E_TYPE::River, Vec3{37, 100, 0});
    river->vTarget(Vec3{37, -37, 0});
    Frames(10);
    EXPECT_EQ(river->gameObject()->localPosition().y, 100);
    EXPECT_TRUE(river->isFixed());
}

// No frame runs here, so cell and depth must follow the target at once, not the piece's position,
// which is still in row 0.
TEST_F(LumoBlockTest, DepthFollowsTheTargetRowSoLowerRowsDrawOver) {
    LumoBlock* b = Piece(8, LumoBlock::E_TYPE::Normal, Vec3{37, -37, 0});
    b->vTarget(board->GetSel2Pos(0, 3));
    EXPECT_EQ(b->ptSel(), (Vec2{0, 3}));
    EXPECT_EQ(b->sprite()->depth(), 3 * 4 + 10);
    b->vTarget(board->GetSel2Pos(0, 5));
    EXPECT_EQ(b->sprite()->depth(), 30);
}

TEST_F(LumoBlockTest, LandsWithABounceOnlyAfterAMovementAndOnlyOnce) {
    LumoBlock* b = Piece(8, LumoBlock::E_TYPE::Normal, Vec3{37, 200, 0});
    const Vec3 target{37, -37, 0};
    b->vTarget(target);
    b->m_IsEndMoving = true;
    // The fall is 237 units, under 30 frames at this width's speed, so the piece has long landed
    // when the state is read.
    Frames(60);
    EXPECT_FALSE(b->isMoving());
    EXPECT_EQ(b->eState(), LumoBlock::E_STATE::Arrive);
    EXPECT_EQ(b->accSpeed(), 0);
    // Arrive is replaced by hand so that a second bounce would show as a changed state.
    b->eState(LumoBlock::E_STATE::Show);
    b->vTarget(target);  // the same target again
    b->EndMoving();
    EXPECT_EQ(b->eState(), LumoBlock::E_STATE::Show) << "no second bounce";
    // A piece given its own position never moved: no bounce either.
    LumoBlock* resting = Piece(8, LumoBlock::E_TYPE::Normal, Vec3{111, -37, 0});
    resting->vTarget(Vec3{111, -37, 0});
    resting->EndMoving();
    EXPECT_EQ(resting->eState(), LumoBlock::E_STATE::Show);
}

TEST_F(LumoBlockTest, APieceEnteringItsColumnIsClippedUntilInside) {
    LumoBlock* b = Piece(8, LumoBlock::E_TYPE::Normal, Vec3{37, -37 + 37, 0});  // half a cell above row 0
    ASSERT_EQ(board->beginY()[0], 0);
    b->vTarget(board->GetSel2Pos(0, 0));
    // Cells are 74 high and the column begins at y 0, so a piece centred there has its lower 37
    // units inside: 37 / 74 = 0.5.
    EXPECT_NEAR(b->sprite()->fillAmount(), 0.5f, 1e-4);
    EXPECT_EQ(b->sprite()->fillDirection(), FillDirection::Vertical);
    Frames(30);
    EXPECT_FLOAT_EQ(b->sprite()->fillAmount(), 1);
    // Moving sideways is never clipped.
    LumoBlock* side = Piece(8, LumoBlock::E_TYPE::Normal, board->GetSel2Pos(2, 0) + Vec3{0, 37, 0});
    // This piece also starts half a cell high, but its target is in another column.
    side->vTarget(board->GetSel2Pos(3, 0));
    EXPECT_FLOAT_EQ(side->sprite()->fillAmount(), 1);
}

TEST_F(LumoBlockTest, KindsGetTheirFlagsAndThePoolResetsThePiece) {
    struct Case {
        LumoBlock::E_TYPE type;
        bool fixed, destroyable;
    };
    for (const Case& c : {Case{LumoBlock::E_TYPE::Normal, false, false}, Case{LumoBlock::E_TYPE::Monster, true, true},
                          Case{LumoBlock::E_TYPE::Obstacle_Break, true, true}, Case{LumoBlock::E_TYPE::Key, true, false},
                          Case{LumoBlock::E_TYPE::BossField, true, true}, Case{LumoBlock::E_TYPE::Empty, true, false}}) {
        LumoBlock* b = Piece(8, c.type, Vec3{37, -37, 0});
        EXPECT_EQ(b->isFixed(), c.fixed) << static_cast<int>(c.type);
        EXPECT_EQ(b->isDestroy(), c.destroyable) << static_cast<int>(c.type);
        EXPECT_EQ(b->eState(), LumoBlock::E_STATE::Show);
        // The rules' piece of that kind agrees.
        LumoPiece rules;
        rules.type = c.type;
        // The last valid piece of the kind wins; a kind that Make never yields keeps the defaults
        // of LumoPiece.
        for (LumoPieceRes r = 0; r < LumoPieces::kCount; ++r)
            if (LumoPieces::Valid(r) && LumoPieces::Make(r).type == c.type) rules = LumoPieces::Make(r);
        EXPECT_EQ(rules.fixed, c.fixed) << static_cast<int>(c.type);
        EXPECT_EQ(rules.destroy, c.destroyable) << static_cast<int>(c.type);
        b->uid(12);
        // A target in row 1 and a nonzero uid make the reset visible, since a fresh piece could
        // pass the checks below by its defaults.
        b->vTarget(Vec3{37, -111, 0});
        b->gameObject()->SetActive(false);
        EXPECT_FALSE(b->isFixed());
        EXPECT_EQ(b->uid(), 0) << "a pooled piece belongs to no stage";
        EXPECT_EQ(b->ptSel(), (Vec2{0, 0}));
        EXPECT_TRUE(b->isMoving()) << "the target is far away, so any new target counts";
    }
}

}  // namespace
}  // namespace lumo
