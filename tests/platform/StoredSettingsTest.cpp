#include "platform/StoredSettings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/Log.h"
#include "tests/TestSupport.h"

namespace lumo {
namespace {

class SqliteStoredSettingsTest : public ::testing::Test {
protected:
    std::filesystem::path StoreFile() const { return m_dir.path() / "profile" / "prefs.sqlite"; }
    test::TempDir m_dir;
};

TEST_F(SqliteStoredSettingsTest, OnlySavedChangesSurviveReopening) {
    {
        SqliteStoredSettings store(StoreFile());
        ASSERT_TRUE(store.isOpen());
        store.SetText("gold", "30");
        store.SetText("heart", "3");
        ASSERT_TRUE(store.Save());
        store.SetText("gold", "99");  // never saved
        store.DeleteKey("heart");
        EXPECT_EQ(store.GetText("gold"), "99");
        EXPECT_FALSE(store.HasKey("heart"));
    }
    SqliteStoredSettings store(StoreFile());
    EXPECT_EQ(store.GetText("gold"), "30");
    EXPECT_EQ(store.GetText("heart"), "3");
}

TEST_F(SqliteStoredSettingsTest, DeletesAndDeleteAllAreDurable) {
    {
        SqliteStoredSettings store(StoreFile());
        for (const char* key : {"a", "b", "c"}) store.SetText(key, key);
        ASSERT_TRUE(store.Save());
        store.DeleteKey("b");
        ASSERT_TRUE(store.Save());
    }
    {
        SqliteStoredSettings store(StoreFile());
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "c"}));
        store.DeleteAll();
        store.SetText("after", "1");
        ASSERT_TRUE(store.Save());
    }
    SqliteStoredSettings store(StoreFile());
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"after"}));
}

TEST_F(SqliteStoredSettingsTest, KeysAndValuesAreStoredVerbatim) {
    const std::string tricky[] = {"'; DROP TABLE settings; --", "quote\"s", "", "\xED\x95\x9C", std::string(5000, 'x')};
    {
        SqliteStoredSettings store(StoreFile());
        for (const auto& t : tricky) store.SetText("k" + t, t);
        ASSERT_TRUE(store.Save());
    }
    SqliteStoredSettings store(StoreFile());
    for (const auto& t : tricky) EXPECT_EQ(store.GetText("k" + t), t);
}

TEST_F(SqliteStoredSettingsTest, UnreadableFileIsKeptAsideAndAFreshStoreStarts) {
    std::filesystem::create_directories(StoreFile().parent_path());
    std::ofstream(StoreFile(), std::ios::binary) << std::string(4096, '\x7f') << "not a store";
    LogCapture log;
    SqliteStoredSettings store(StoreFile());
    ASSERT_TRUE(store.isOpen());
    EXPECT_TRUE(store.Keys().empty());
    store.SetText("gold", "1");
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(log.Contains("was unreadable")) << log.text();

    int asideFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(StoreFile().parent_path())) {
        if (entry.path().filename().string().rfind("prefs.sqlite.broken-", 0) == 0) {
            ++asideFiles;
            std::ifstream in(entry.path(), std::ios::binary);
            std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_NE(content.find("not a store"), std::string::npos) << "the broken file is kept as it was";
        }
    }
    EXPECT_EQ(asideFiles, 1);
}

// A process killed in the middle of saving leaves one complete generation:
// every key holds the same value, never a mix.
TEST_F(SqliteStoredSettingsTest, KilledWhileSavingLeavesOldOrNewState) {
    constexpr int kKeys = 300;
    for (int round = 0; round < 4; ++round) {
        std::filesystem::remove_all(StoreFile().parent_path());
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Log::SetSink([](LogLevel, std::string_view) {});
            SqliteStoredSettings store(StoreFile());
            for (int gen = 1;; ++gen) {
                for (int k = 0; k < kKeys; ++k) store.SetText("key" + std::to_string(k), std::to_string(gen));
                store.Save();
            }
        }
        usleep(static_cast<useconds_t>(40000 + round * 37000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        SqliteStoredSettings store(StoreFile());
        ASSERT_TRUE(store.isOpen());
        const auto keys = store.Keys();
        if (keys.empty()) continue;  // killed before the first save finished
        ASSERT_EQ(keys.size(), static_cast<size_t>(kKeys));
        const auto first = store.GetText("key0");
        for (int k = 0; k < kKeys; ++k) ASSERT_EQ(store.GetText("key" + std::to_string(k)), first) << k;
    }
}

TEST(MemoryStoredSettings, BehavesLikeAStore) {
    MemoryStoredSettings store;
    store.SetText("b", "2");
    store.SetText("a", "1");
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(store.GetText("a"), "1");
    EXPECT_EQ(store.GetText("zzz"), std::nullopt);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.Save());
}

}  // namespace
}  // namespace lumo
