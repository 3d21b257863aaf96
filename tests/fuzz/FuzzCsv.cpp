// The CSV dialect and every data table's download load on any text: the
// first byte picks the table.
#include <memory>
#include <string>

#include "data/LumoCSVHistory.h"
#include "data/LumoCSVItem.h"
#include "data/LumoCSVQuest.h"
#include "data/LumoCSVStageItem.h"
#include "data/LumoCSVStageLock.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

std::unique_ptr<lumo::LumoCSVTable> TableFor(std::uint8_t pick) {
    using namespace lumo;
    switch (pick % 6) {
        case 0: return std::make_unique<LumoCSVItem>();
        case 1: return std::make_unique<LumoCSVQuest>("Quest");
        case 2: return std::make_unique<LumoCSVQuest>("Mission");
        case 3: return std::make_unique<LumoCSVStageItem>();
        case 4: return std::make_unique<LumoCSVStageLock>();
        default: return std::make_unique<LumoCSVHistory>();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    DropLogLines();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumo;
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    GCSVParser plain;
    if (plain.LoadString(text)) {
        for (const auto& record : plain.records()) FUZZ_CHECK(record.size() <= plain.fields().size());
    } else {
        FUZZ_CHECK(!plain.loadError().empty());
    }

    auto table = TableFor(data[0]);
    std::string error;
    if (table->LoadDownloaded(text, "/game-data/fuzz.csv", error)) {
        // A second load of the same text gives the same table.
        const size_t count = table->recordCount();
        FUZZ_CHECK(table->LoadDownloaded(text, "/game-data/fuzz.csv", error));
        FUZZ_CHECK(table->recordCount() == count);
    } else {
        FUZZ_CHECK(!error.empty());
        FUZZ_CHECK(table->recordCount() == 0);  // a failed load leaves the (empty) table as it was
    }
    return 0;
}
