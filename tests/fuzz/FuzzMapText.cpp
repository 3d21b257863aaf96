// The map text reader and the playability check on any text.
#include <string>

#include "platform/Log.h"
#include "stage/LumoMapCheck.h"
#include "stage/LumoMapData.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    DropLogLines();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumo;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Both modes read the same text into a fresh map and error, so nothing carries over from the
    // first load.
    for (bool withGrid : {false, true}) {
        LumoMapData map;
        LumoMapError error;
        if (!map.Load(text, withGrid, &error, "Maps/fuzz")) {
            FUZZ_CHECK(!error.message.empty());
            continue;
        }
        if (!withGrid) continue;
        // What a loaded map promises the board code.
        FUZZ_CHECK(map.width() >= 0 && map.height() >= 0);
        // Blocks are stored column first: a map 3 wide and 2 high must hold three columns of two
        // codes.
        FUZZ_CHECK(map.m_blocks.size() == static_cast<size_t>(map.width()));
        for (const auto& column : map.m_blocks) {
            FUZZ_CHECK(column.size() == static_cast<size_t>(map.height()));
            for (auto code : column) FUZZ_CHECK(LumoMapData::IsValidCode(static_cast<int>(code)));
        }
        // A map that loads may still be unplayable, so problems are allowed here; each one must
        // just carry a message.
        for (const auto& problem : LumoMapCheck::CheckPlayable(map)) FUZZ_CHECK(!problem.message.empty());
    }
    return 0;
}
