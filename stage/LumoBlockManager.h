#pragma once
// A board: the play field of one map. Cells are (x, y), x the column from 0
// at the left, y the row from 0 at the top; positions are local to the board
// object, the centre of cell (x, y) at ((x + 0.5) S, -(y + 0.5) S) with the
// cell size S = 74, so y grows downwards.
#include <vector>

#include "platform/SceneObject.h"

namespace lumo {

class LumoBlock;

class LumoBlockManager : public Component {
public:
    // The board's size in cells; set when the board is built from its map.
    int width() const { return m_nWidth; }
    int height() const { return m_nHeight; }
    void SetSize(int width, int height);
    Vec3 blockSize() const { return Vec3{m_fBlockSize, m_fBlockSize, 0}; }
    float scaleRate() const { return m_fScale; }

    // The centre of a cell as a local position (z 0).
    Vec3 GetSel2Pos(int nX, int nY) const;
    // The cell of a local position, each part truncated toward zero.
    Vec2 GetPos2Sel(Vec3 local) const;
    // The visible fraction of a piece entering its column from above: 0 off
    // the board, else 1 - (py - (-S/2 - S * entryRow)) / S.
    float GetBlockFillAmount(Vec3 local) const;

    // The first row of each column whose piece is not Empty.
    std::vector<int> m_nBeginY;

private:
    int m_nWidth = 0, m_nHeight = 0;
    float m_fScale = 1;
    float m_fBlockSize = 74;
};

}  // namespace lumo
