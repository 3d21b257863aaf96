/*
 * Clamps board widths to a speed-table index, so 12 gives 4, and passes on the store's key.
 */
#include "stage/LumoConfig.h"

#include <algorithm>

#include "core/GCryptPlayerPrefs.h"

namespace lumo {

const std::string& LumoConfig::key() { return GCryptPlayerPrefs::key(); }

int LumoConfig::WidthIndex(int boardWidth) {
    return std::clamp(boardWidth - 6, 0, static_cast<int>(BLOCK_SPEED.size()) - 1);
}

}  // namespace lumo
