#include "platform/StoredSettings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>

#include "platform/Log.h"
#include "tests/TestSupport.h"

namespace lumo {
namespace {

using test::FileBytes;

class SqliteStoredSettingsTest : public ::testing::Test {
protected:
    std::filesystem::path StoreFile() const { return m_dir.path() / "profile" / "prefs.sqlite"; }
    // The names of the files beside the store that start with its name and
    // the given tag ("broken", "unreadable").
    std::vector<std::filesystem::path> Aside(const std::string& tag) const {
        std::vector<std::filesystem::path> found;
        const std::string prefix = StoreFile().filename().string() + "." + tag + "-";
        for (const auto& entry : std::filesystem::directory_iterator(StoreFile().parent_path()))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
        return found;
    }
    void WriteEntries(int count) {
        SqliteStoredSettings store(StoreFile());
        for (int k = 0; k < count; ++k) store.SetText("key" + std::to_string(k), std::string(200, 'a' + k % 26));
        ASSERT_TRUE(store.Save());
    }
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

TEST_F(SqliteStoredSettingsTest, TruncatedFileIsKeptAsideAndAFreshStoreStarts) {
    WriteEntries(400);  // many pages, so that cutting the file loses some
    const std::string whole = FileBytes(StoreFile());
    ASSERT_GT(whole.size(), 16384u);
    std::filesystem::resize_file(StoreFile(), whole.size() / 2);
    LogCapture log;
    SqliteStoredSettings store(StoreFile());
    ASSERT_TRUE(store.isOpen());
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_TRUE(log.Contains("was unreadable")) << log.text();
    ASSERT_EQ(Aside("broken").size(), 1u);
    EXPECT_EQ(FileBytes(Aside("broken")[0]), whole.substr(0, whole.size() / 2));
}

// Another program (a second copy of the game, a backup tool) holding the file
// locked is no damage: the file must stay where it is, untouched.
TEST_F(SqliteStoredSettingsTest, LockedFileIsLeftAloneAndProgressStaysInMemory) {
    WriteEntries(3);
    const std::string before = FileBytes(StoreFile());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile().string().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        SqliteStoredSettings store(StoreFile(), SqliteStoredSettings::Access::ReadWrite, std::chrono::milliseconds(20));
        EXPECT_FALSE(store.isOpen());
        EXPECT_TRUE(log.Contains("locked by another program")) << log.text();
        store.SetText("gold", "7");
        EXPECT_EQ(store.GetText("gold"), "7");
        EXPECT_FALSE(store.Save());
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(Aside("broken").empty());
    EXPECT_EQ(FileBytes(StoreFile()), before);
    SqliteStoredSettings store(StoreFile());
    EXPECT_EQ(store.Keys().size(), 3u);
}

TEST_F(SqliteStoredSettingsTest, ReadOnlyAccessNeverChangesTheFile) {
    using Access = SqliteStoredSettings::Access;
    {
        SqliteStoredSettings missing(StoreFile(), Access::ReadOnly);
        EXPECT_FALSE(missing.isOpen());
        EXPECT_FALSE(std::filesystem::exists(StoreFile())) << "a read-only open creates nothing";
    }
    WriteEntries(2);
    const std::string saved = FileBytes(StoreFile());
    {
        SqliteStoredSettings store(StoreFile(), Access::ReadOnly);
        ASSERT_TRUE(store.isOpen());
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"key0", "key1"}));
        store.SetText("key0", "changed");
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(store.KeepCopy("unreadable"), std::nullopt);
    }
    EXPECT_EQ(FileBytes(StoreFile()), saved);

    std::ofstream(StoreFile(), std::ios::binary | std::ios::trunc) << std::string(3000, '\x55');
    LogCapture log;
    SqliteStoredSettings damaged(StoreFile(), Access::ReadOnly);
    EXPECT_FALSE(damaged.isOpen());
    EXPECT_NE(damaged.problem().find("cannot be read"), std::string::npos) << damaged.problem();
    EXPECT_TRUE(Aside("broken").empty());
    EXPECT_EQ(FileBytes(StoreFile()), std::string(3000, '\x55'));
}

// A save cut short by a crash leaves a journal that SQLite rolls back on the
// next open; looking at the store (lumo-tool) must see the last saved state
// then too, not fail until the game has run.
TEST_F(SqliteStoredSettingsTest, ReadOnlyAccessSeesTheLastSaveAfterACrash) {
    WriteEntries(50);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(StoreFile().string().c_str(), &db);
        // A tiny cache makes SQLite write changed pages into the file before
        // the commit, so the journal is needed to undo them.
        sqlite3_exec(db, "PRAGMA cache_size=1; BEGIN; UPDATE settings SET value = hex(randomblob(600));", nullptr,
                     nullptr, nullptr);
        _exit(0);  // no commit, no rollback: as a crash leaves it
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::filesystem::path journal = StoreFile();
    journal += "-journal";
    ASSERT_TRUE(std::filesystem::exists(journal)) << "the crash left its journal";
    SqliteStoredSettings store(StoreFile(), SqliteStoredSettings::Access::ReadOnly);
    ASSERT_TRUE(store.isOpen()) << store.problem();
    EXPECT_EQ(store.Keys().size(), 50u);
    EXPECT_EQ(store.GetText("key1"), std::string(200, 'b'));
}

TEST_F(SqliteStoredSettingsTest, AnEmptyDatabaseReadsAsAnEmptyStore) {
    std::filesystem::create_directories(StoreFile().parent_path());
    std::ofstream(StoreFile(), std::ios::binary).flush();  // a file of 0 bytes is an empty database
    SqliteStoredSettings readOnly(StoreFile(), SqliteStoredSettings::Access::ReadOnly);
    ASSERT_TRUE(readOnly.isOpen());
    EXPECT_TRUE(readOnly.Keys().empty());
}

TEST_F(SqliteStoredSettingsTest, KeepsOneCopyOfTheFileAsItWasFound) {
    WriteEntries(5);
    const std::string found = FileBytes(StoreFile());
    std::optional<std::filesystem::path> copy;
    {
        SqliteStoredSettings store(StoreFile());
        copy = store.KeepCopy("unreadable");
        ASSERT_TRUE(copy);
        EXPECT_EQ(FileBytes(*copy), found) << "byte for byte";
        EXPECT_EQ(store.KeepCopy("unreadable"), copy);
        store.SetText("key0", "new");
        ASSERT_TRUE(store.Save());
    }
    {
        // Remembered across runs: the next start finds the same entries and
        // keeps no second copy.
        SqliteStoredSettings store(StoreFile());
        EXPECT_EQ(store.KeepCopy("unreadable"), copy);
        EXPECT_EQ(store.Keys().size(), 5u) << "the note of the copy is no entry";
        EXPECT_EQ(Aside("unreadable").size(), 1u);
        // Once the copy is gone, a new one is made.
        std::filesystem::remove(*copy);
        auto again = store.KeepCopy("unreadable");
        ASSERT_TRUE(again);
        EXPECT_TRUE(std::filesystem::exists(*again));
        // A full reset forgets the copies.
        store.DeleteAll();
        ASSERT_TRUE(store.Save());
    }
    SqliteStoredSettings store(StoreFile());
    auto afterReset = store.KeepCopy("unreadable");
    ASSERT_TRUE(afterReset);
    EXPECT_EQ(Aside("unreadable").size(), 2u);

    MemoryStoredSettings memory;
    EXPECT_EQ(memory.KeepCopy("unreadable"), std::nullopt);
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
