// Opening a progress store file of any bytes: read as the support tool does
// (never changed), then opened as the game does, the profile loaded, changed
// and saved, and read back.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/Headless.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "profile/LumoPlayerPrefs.h"
#include "profile/LumoProfileStore.h"
#include "profile/LumoUserManager.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

std::filesystem::path g_dir;

std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    DropLogLines();
    char name[] = "/tmp/lumo-fuzz-store-XXXXXX";
    FUZZ_CHECK(::mkdtemp(name) != nullptr);
    g_dir = name;
    std::atexit([] { std::filesystem::remove_all(g_dir); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lumo;
    std::filesystem::remove_all(g_dir);
    std::filesystem::create_directories(g_dir);
    const std::filesystem::path file = Platform::StoreFile(g_dir);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary) << bytes;

    {
        HeadlessRunner runner(3);
        ReadProfile(file);
        Platform::SetSettings(nullptr);
    }
    FUZZ_CHECK(FileBytes(file) == bytes);  // reading never changes the file

    int gold = 0;
    {
        HeadlessRunner runner(3);
        OpenProfile(g_dir);
        LumoUserManager& user = LumoUserManager::Inst();
        gold = 4321;
        user.gold(gold);
        LumoPlayerPrefs::Inst().SaveGold();
        runner.Step(2);
        CloseProfile();
        Platform::SetSettings(nullptr);
    }
    {
        // Whatever the file was, the game now keeps its progress in it.
        HeadlessRunner runner(3);
        const LumoProfileOpen read = ReadProfile(file);
        FUZZ_CHECK(read.fromFile);
        FUZZ_CHECK(LumoUserManager::Inst().gold() == gold);
        Platform::SetSettings(nullptr);
    }
    return 0;
}
