#include "stage/LumoBlockManager.h"

#include <cmath>

#include "stage/LumoConfig.h"

namespace lumo {

void LumoBlockManager::SetSize(int width, int height) {
    m_nWidth = width;
    m_nHeight = height;
    m_fBlockSize = std::floor(m_fScale * LumoConfig::BLOCK_WIDTH);
    m_nBeginY.assign(static_cast<size_t>(width), 0);
}

Vec3 LumoBlockManager::GetSel2Pos(int nX, int nY) const {
    return Vec3{(nX + 0.5f) * m_fBlockSize, -(nY + 0.5f) * m_fBlockSize, 0};
}

Vec2 LumoBlockManager::GetPos2Sel(Vec3 local) const {
    const float s = m_fBlockSize;
    return Vec2{std::trunc((local.x - s / 2) / s), std::trunc((-s / 2 - local.y) / s)};
}

float LumoBlockManager::GetBlockFillAmount(Vec3 local) const {
    const int column = static_cast<int>(GetPos2Sel(local).x);
    if (column < 0 || column >= m_nWidth || static_cast<size_t>(column) >= m_nBeginY.size()) return 0;
    const float s = m_fBlockSize;
    return 1 - (local.y - (-s / 2 - s * static_cast<float>(m_nBeginY[static_cast<size_t>(column)]))) / s;
}

}  // namespace lumo
