/*
 * Checks what a settings store keeps when its file is saved, reopened, damaged, locked, cut short
 * by a crash or no regular file. The fixture gives a store path in a temporary folder, and its
 * helpers fill a store, damage its file and list the files set aside next to it. A typical test
 * prepares the file, opens a store on it and compares entries, log text and raw bytes, often
 * closing the store in an inner scope before opening the next. Log capture has to begin before the
 * store is built, because opening already logs. Tests that need a crash or a possible hang run the
 * store in a forked child and judge the result from the parent.
 */
#include "platform/StoredSettings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <fstream>
#include <set>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "tests/TestSupport.h"

namespace lumo {
namespace {

using test::FileBytes;

// GoogleTest builds a new fixture object for each test, so tests share neither the folder nor the
// store file.
class SqliteStoredSettingsTest : public ::testing::Test {
protected:
    // The "profile" folder is not made here. A writable store has to create it, and tests that
    // write the file by hand create the folder first.
    std::filesystem::path StoreFile() const { return m_dir.path() / "profile" / "prefs.sqlite"; }
    // The names of the files beside the store that start with its name and
    // the given tag ("broken", "unreadable").
    std::vector<std::filesystem::path> Aside(const std::string& tag) const {
        // Directory order is unspecified and a missing folder throws, so callers need the folder
        // to exist and should index the result only after checking that it holds one file.
        std::vector<std::filesystem::path> found;
        // With the tag "broken" the prefix is "prefs.sqlite.broken-". Comparing with rfind at
        // position 0 matches it at the start of a name only.
        const std::string prefix = StoreFile().filename().string() + "." + tag + "-";
        for (const auto& entry : std::filesystem::directory_iterator(StoreFile().parent_path()))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
        return found;
    }
    // Saves key0, key1 and so on through a store that is closed again on return, so the caller may
    // then read, cut or overwrite the file.
    void WriteEntries(int count) {
        SqliteStoredSettings store(StoreFile());
        // Values are 200 copies of one letter, chosen by k % 26: key0 holds a's, key1 holds b's
        // and key26 holds a's again. The crash test relies on key1 being b's.
        for (int k = 0; k < count; ++k) store.SetText("key" + std::to_string(k), std::string(200, 'a' + k % 26));
        ASSERT_TRUE(store.Save());
    }
    test::TempDir m_dir;
};

TEST_F(SqliteStoredSettingsTest, OnlySavedChangesSurviveReopening) {
    {
        // The scope ends this store before the next one opens, so the second store can know the
        // entries only from the file.
        SqliteStoredSettings store(StoreFile());
        ASSERT_TRUE(store.isOpen());
        store.SetText("gold", "30");
        store.SetText("heart", "3");
        ASSERT_TRUE(store.Save());
        store.SetText("gold", "99");  // never saved
        store.DeleteKey("heart");
        // Reads see the pending changes at once, even though the file still holds 30 and the heart
        // entry.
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
        // The key is deleted after a save has written it, so the second save must remove a stored
        // row and not just drop a pending change.
        store.DeleteKey("b");
        ASSERT_TRUE(store.Save());
    }
    {
        SqliteStoredSettings store(StoreFile());
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "c"}));
        // Clearing and setting fall into the same save, so their order matters: if the clearing
        // were applied last, "after" would be lost too.
        store.DeleteAll();
        store.SetText("after", "1");
        ASSERT_TRUE(store.Save());
    }
    SqliteStoredSettings store(StoreFile());
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"after"}));
}

TEST_F(SqliteStoredSettingsTest, KeysAndValuesAreStoredVerbatim) {
    // Each text is used as a value and, behind a "k", as a key. Text pasted into SQL would break
    // on the quotes, and the last key is 5001 bytes long.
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
    // The bytes do not start with SQLite's file header, so this is no database at all. The words
    // at the end are a marker to look for in the file set aside. The temporary stream closes at
    // the end of the statement, before the store opens.
    std::ofstream(StoreFile(), std::ios::binary) << std::string(4096, '\x7f') << "not a store";
    LogCapture log;
    SqliteStoredSettings store(StoreFile());
    ASSERT_TRUE(store.isOpen());
    EXPECT_TRUE(store.Keys().empty());
    // The fresh store has to be writable as well, not merely open and empty.
    store.SetText("gold", "1");
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(log.Contains("was unreadable")) << log.text();

    int asideFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(StoreFile().parent_path())) {
        if (entry.path().filename().string().rfind("prefs.sqlite.broken-", 0) == 0) {
            ++asideFiles;
            std::ifstream in(entry.path(), std::ios::binary);
            // The extra parentheses around the first iterator keep this from being parsed as a
            // function declaration.
            std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_NE(content.find("not a store"), std::string::npos) << "the broken file is kept as it was";
        }
    }
    EXPECT_EQ(asideFiles, 1);
}

TEST_F(SqliteStoredSettingsTest, TruncatedFileIsKeptAsideAndAFreshStoreStarts) {
    WriteEntries(400);  // many pages, so that cutting the file loses some
    const std::string whole = FileBytes(StoreFile());
    // The values alone take 400 * 200 = 80,000 bytes. The check makes sure that half the file is
    // still over 8 KB, so the cut loses data and leaves a good part standing.
    ASSERT_GT(whole.size(), 16384u);
    // The header at the start of the file survives the cut, so unlike plain garbage this still
    // looks like a database until its missing pages are noticed.
    std::filesystem::resize_file(StoreFile(), whole.size() / 2);
    LogCapture log;
    SqliteStoredSettings store(StoreFile());
    ASSERT_TRUE(store.isOpen());
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_TRUE(log.Contains("was unreadable")) << log.text();
    ASSERT_EQ(Aside("broken").size(), 1u);
    // What is set aside must be the file as the cut left it, with nothing repaired or added.
    EXPECT_EQ(FileBytes(Aside("broken")[0]), whole.substr(0, whole.size() / 2));
}

// Damage SQLite reports as a plain error rather than as a damaged file.
enum class Unusable { UnsupportedFormat, NewerWriteFormat, OtherSchema, DamagedIndex };

// The key index made to share the table's pages: every entry still reads,
// but the first save that touches them fails as a damaged file.
void DamageIndex(const std::filesystem::path& file) {
    // Works through a connection of its own, so it can also damage a file that a store has open at
    // that moment.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    // Read before the change because the new version is computed from it. The statement is
    // finalized inside the lambda, so it no longer holds the database when the schema is
    // rewritten.
    const int version = [&] {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &stmt, nullptr);
        sqlite3_step(stmt);
        const int v = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        return v;
    }();
    // writable_schema lets plain SQL change sqlite_master, and the autoindex is the one SQLite
    // made itself for the table's key. Raising the version, say from 1 to 2, makes connections
    // that are already open reload the schema, so they meet the damaged index as well.
    const std::string sql =
        "PRAGMA writable_schema = ON;"
        "UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM sqlite_master WHERE name = 'settings')"
        " WHERE name = 'sqlite_autoindex_settings_1';"
        "PRAGMA schema_version = " + std::to_string(version + 1) + ";";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The name becomes the end of the test's name, so it must be unique and consist of letters, digits
// or underscores.
struct UnusableCase {
    const char* name;
    Unusable damage;
    const char* reason;  // what SQLite says
};

// GoogleTest finds this by argument lookup. Without it, a failing case would be printed as the raw
// bytes of the struct.
void PrintTo(const UnusableCase& c, std::ostream* os) { *os << c.name; }

class UnusableStore : public SqliteStoredSettingsTest, public ::testing::WithParamInterface<UnusableCase> {
protected:
    // Needs a store file that was saved and closed before, since each kind of damage alters an
    // existing database.
    void Damage(Unusable damage) {
        // Rewrites the whole file with one byte changed. The size check comes first because
        // writing past the end of the string would be undefined.
        auto setByte = [&](size_t at, char value) {
            std::string bytes = FileBytes(StoreFile());
            ASSERT_GT(bytes.size(), at);
            bytes[at] = value;
            std::ofstream(StoreFile(), std::ios::binary | std::ios::trunc) << bytes;
        };
        switch (damage) {
        // The number is four bytes, big-endian, at offsets 44 to 47, so changing the last byte to
        // 9 makes it 9, more than SQLite supports.
        case Unusable::UnsupportedFormat: return setByte(47, 9);  // the schema format number
        case Unusable::NewerWriteFormat: return setByte(18, 3);   // readable, but only by a newer writer
        case Unusable::OtherSchema: {
            sqlite3* db = nullptr;
            // The file stays a valid database with a table of the right name. The mismatch shows
            // only when a query asks for a column that is gone.
            ASSERT_EQ(sqlite3_open(StoreFile().string().c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, "DROP TABLE settings; CREATE TABLE settings(name TEXT, data TEXT)", nullptr,
                                   nullptr, nullptr),
                      SQLITE_OK);
            sqlite3_close(db);
            return;
        }
        case Unusable::DamagedIndex: return DamageIndex(StoreFile());
        }
    }
};

// Each of these once left the game on a store it could not save to, so that
// every later run played in memory only and lost its progress.
TEST_P(UnusableStore, IsKeptAsideAndAFreshStoreStarts) {
    const UnusableCase c = GetParam();
    WriteEntries(3);
    Damage(c.damage);
    // Taken after the damage, as the state that both the Edit open and the file set aside have to
    // match.
    const std::string damaged = FileBytes(StoreFile());
    {
        // A support tool's change leaves it as it is.
        SqliteStoredSettings edit(StoreFile(), SqliteStoredSettings::Access::Edit, std::chrono::milliseconds(20));
        // Edit access has to refuse the file and say why, where the ReadWrite open below replaces
        // it.
        EXPECT_FALSE(edit.isOpen());
        EXPECT_NE(edit.problem().find(c.reason), std::string::npos) << edit.problem();
        EXPECT_TRUE(Aside("broken").empty());
        EXPECT_EQ(FileBytes(StoreFile()), damaged);
    }
    {
        LogCapture log;
        SqliteStoredSettings store(StoreFile());
        ASSERT_TRUE(store.isOpen()) << store.problem();
        // Holds for DamagedIndex too, whose entries could still be read: the damage has to be
        // found while opening, not at the first save.
        EXPECT_TRUE(store.Keys().empty());
        store.SetText("gold", "1");
        EXPECT_TRUE(store.Save());
        EXPECT_TRUE(log.Contains(c.reason)) << log.text();
        EXPECT_TRUE(log.Contains("kept it as")) << log.text();
        ASSERT_EQ(Aside("broken").size(), 1u);
        EXPECT_EQ(FileBytes(Aside("broken")[0]), damaged) << "kept byte for byte";
    }
    // A clean third open proves that the replacement is sound on disk. The count of one below
    // shows that it was not set aside in its turn.
    SqliteStoredSettings again(StoreFile());
    EXPECT_TRUE(again.problem().empty()) << again.problem();
    EXPECT_EQ(again.GetText("gold"), "1");
    EXPECT_EQ(Aside("broken").size(), 1u);
}

// The last argument names the cases, giving for example
// Damage/UnusableStore.IsKeptAsideAndAFreshStoreStarts/OtherSchema. Without it they would be
// numbered 0 to 3.
INSTANTIATE_TEST_SUITE_P(
    Damage, UnusableStore,
    ::testing::Values(UnusableCase{"UnsupportedFormat", Unusable::UnsupportedFormat, "unsupported file format"},
                      UnusableCase{"NewerWriteFormat", Unusable::NewerWriteFormat, "readonly database"},
                      UnusableCase{"OtherSchema", Unusable::OtherSchema, "no such column: key"},
                      UnusableCase{"DamagedIndex", Unusable::DamagedIndex, "the file is damaged"}),
    [](const ::testing::TestParamInfo<UnusableCase>& info) { return std::string(info.param.name); });

// Damage that appears while the game runs: the next save keeps the damaged
// file aside and writes everything the game holds into a new store.
TEST_F(SqliteStoredSettingsTest, AStoreDamagedWhileInUseIsReplacedWithoutLosingProgress) {
    WriteEntries(3);
    LogCapture log;
    SqliteStoredSettings store(StoreFile());
    ASSERT_TRUE(store.problem().empty()) << store.problem();
    // Read while the file is still good: key0, key1 and key2, which the new file must hold next to
    // the new "gold".
    const std::vector<std::string> before = store.Keys();
    DamageIndex(StoreFile());
    store.SetText("gold", "7");
    // One call has to meet the damage, set the file aside, write the new store and still report
    // success.
    EXPECT_TRUE(store.Save()) << log.text();
    EXPECT_TRUE(log.Contains("kept it as")) << log.text();
    EXPECT_EQ(Aside("broken").size(), 1u);

    SqliteStoredSettings again(StoreFile());
    EXPECT_TRUE(again.problem().empty()) << again.problem();
    EXPECT_EQ(again.GetText("gold"), "7");
    // Only "gold" was changed, so a replacement that wrote just the pending changes would lose
    // these keys.
    for (const std::string& key : before) EXPECT_EQ(again.GetText(key), store.GetText(key)) << key;
}

// Another program (a second copy of the game, a backup tool) holding the file
// locked is no damage: the file must stay where it is, untouched.
TEST_F(SqliteStoredSettingsTest, LockedFileIsLeftAloneAndProgressStaysInMemory) {
    WriteEntries(3);
    const std::string before = FileBytes(StoreFile());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile().string().c_str(), &other), SQLITE_OK);
    // EXCLUSIVE takes the lock at once. A plain BEGIN would lock nothing until its first
    // statement, and the store could open.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        // The short wait of 20 ms keeps the test quick, since the lock is not released while this
        // store exists.
        SqliteStoredSettings store(StoreFile(), SqliteStoredSettings::Access::ReadWrite, std::chrono::milliseconds(20));
        EXPECT_FALSE(store.isOpen());
        EXPECT_TRUE(log.Contains("locked by another program")) << log.text();
        store.SetText("gold", "7");
        EXPECT_EQ(store.GetText("gold"), "7");
        // Memory goes on working, but Save must report that nothing reached the file.
        EXPECT_FALSE(store.Save());
    }
    // The lock has to be gone before the last open below, which would otherwise meet it again.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(Aside("broken").empty());
    EXPECT_EQ(FileBytes(StoreFile()), before);
    SqliteStoredSettings store(StoreFile());
    // Three entries, not four: "gold" lived in the refused store's memory and ended with it.
    EXPECT_EQ(store.Keys().size(), 3u);
}

TEST_F(SqliteStoredSettingsTest, ReadOnlyAccessNeverChangesTheFile) {
    using Access = SqliteStoredSettings::Access;
    {
        SqliteStoredSettings missing(StoreFile(), Access::ReadOnly);
        EXPECT_FALSE(missing.isOpen());
        EXPECT_FALSE(std::filesystem::exists(StoreFile())) << "a read-only open creates nothing";
    }
    // The missing file was the first case. From here on a saved store exists, and later garbage
    // takes its place.
    WriteEntries(2);
    const std::string saved = FileBytes(StoreFile());
    {
        SqliteStoredSettings store(StoreFile(), Access::ReadOnly);
        ASSERT_TRUE(store.isOpen());
        EXPECT_EQ(store.Keys(), (std::vector<std::string>{"key0", "key1"}));
        store.SetText("key0", "changed");
        // The change may live in memory, but saving it has to fail, and no copy may be made beside
        // the file either.
        EXPECT_FALSE(store.Save());
        EXPECT_EQ(store.KeepCopy("unreadable"), std::nullopt);
    }
    EXPECT_EQ(FileBytes(StoreFile()), saved);

    // With read-only access even a file that is no database stays in place. The store reports it
    // through problem() instead of moving it.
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
    // The helper's store is closed before the fork, which matters because an SQLite connection
    // must not be carried into a child process.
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
        // _exit also skips the destructors and GoogleTest's own shutdown, so the child does not
        // tear down the fixture the parent is still using.
        _exit(0);  // no commit, no rollback: as a crash leaves it
    }
    int status = 0;
    // Once the child has ended, its file locks are gone and the journal is left without an owner,
    // which tells SQLite to roll it back.
    waitpid(child, &status, 0);
    std::filesystem::path journal = StoreFile();
    journal += "-journal";
    ASSERT_TRUE(std::filesystem::exists(journal)) << "the crash left its journal";
    SqliteStoredSettings store(StoreFile(), SqliteStoredSettings::Access::ReadOnly);
    ASSERT_TRUE(store.isOpen()) << store.problem();
    EXPECT_EQ(store.Keys().size(), 50u);
    // The child had been replacing each 200-letter value with 1200 random hex digits, so b's here
    // mean that its half-written pages were undone.
    EXPECT_EQ(store.GetText("key1"), std::string(200, 'b'));
}

TEST_F(SqliteStoredSettingsTest, AnEmptyDatabaseReadsAsAnEmptyStore) {
    std::filesystem::create_directories(StoreFile().parent_path());
    std::ofstream(StoreFile(), std::ios::binary).flush();  // a file of 0 bytes is an empty database
    SqliteStoredSettings readOnly(StoreFile(), SqliteStoredSettings::Access::ReadOnly);
    // There is no settings table in the file and read-only access may not create one, so a missing
    // table has to count as no entries.
    ASSERT_TRUE(readOnly.isOpen());
    EXPECT_TRUE(readOnly.Keys().empty());
}

TEST_F(SqliteStoredSettingsTest, KeepsOneCopyOfTheFileAsItWasFound) {
    WriteEntries(5);
    const std::string found = FileBytes(StoreFile());
    std::optional<std::filesystem::path> copy;
    {
        SqliteStoredSettings store(StoreFile());
        // Asked for before any change, so the copy can be compared with the bytes read above.
        copy = store.KeepCopy("unreadable");
        ASSERT_TRUE(copy);
        EXPECT_EQ(FileBytes(*copy), found) << "byte for byte";
        // A second request returns the first copy's path and makes no new file.
        EXPECT_EQ(store.KeepCopy("unreadable"), copy);
        // After this save the store differs from its copy. The next run must still accept that
        // copy, so matching contents cannot be the test for it.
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
        // The reset counts for later runs only once it is saved.
        ASSERT_TRUE(store.Save());
    }
    SqliteStoredSettings store(StoreFile());
    auto afterReset = store.KeepCopy("unreadable");
    ASSERT_TRUE(afterReset);
    // The very first copy was removed above, so the two are the one that replaced it and the one
    // made after the reset.
    EXPECT_EQ(Aside("unreadable").size(), 2u);

    // A store in memory has no file to copy, so there is no path to return.
    MemoryStoredSettings memory;
    EXPECT_EQ(memory.KeepCopy("unreadable"), std::nullopt);
}

// A process killed in the middle of saving leaves one complete generation:
// every key holds the same value, never a mix.
TEST_F(SqliteStoredSettingsTest, KilledWhileSavingLeavesOldOrNewState) {
    constexpr int kKeys = 300;
    for (int round = 0; round < 4; ++round) {
        // Removes the whole folder, so a journal left by the last kill cannot affect the next
        // round.
        std::filesystem::remove_all(StoreFile().parent_path());
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Silences the child, whose log output would mix with the test's own.
            Log::SetSink([](LogLevel, std::string_view) {});
            SqliteStoredSettings store(StoreFile());
            // Runs until it is killed. Each pass gives all 300 keys the same number, so a file
            // that mixes two passes is easy to detect.
            for (int gen = 1;; ++gen) {
                for (int k = 0; k < kKeys; ++k) store.SetText("key" + std::to_string(k), std::to_string(gen));
                store.Save();
            }
        }
        // The rounds kill the child after about 40, 77, 114 and 151 ms, to hit different moments
        // of its saving.
        usleep(static_cast<useconds_t>(40000 + round * 37000));
        kill(child, SIGKILL);
        int status = 0;
        // Waits for the child to be gone, so that its file locks are released before the parent
        // opens the store.
        waitpid(child, &status, 0);

        SqliteStoredSettings store(StoreFile());
        ASSERT_TRUE(store.isOpen());
        const auto keys = store.Keys();
        if (keys.empty()) continue;  // killed before the first save finished
        // Once a first save has finished, all 300 keys must be there, since they were written
        // together.
        ASSERT_EQ(keys.size(), static_cast<size_t>(kKeys));
        const auto first = store.GetText("key0");
        for (int k = 0; k < kKeys; ++k) ASSERT_EQ(store.GetText("key" + std::to_string(k)), first) << k;
    }
}

// Only a regular file is a store. SQLite would wait for ever on a FIFO, so
// it is opened in a child process that an alarm ends instead of hanging.
struct PathCase {
    // Also selects what MakePath creates, so a new case needs a branch there as well.
    const char* name;
    const char* says;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class NoRegularFile : public SqliteStoredSettingsTest, public ::testing::WithParamInterface<PathCase> {
protected:
    void MakePath() {
        std::filesystem::create_directories(StoreFile().parent_path());
        const std::string name = GetParam().name;
        if (name == "Fifo") {
            ASSERT_EQ(mkfifo(StoreFile().c_str(), 0600), 0);
        }
        if (name == "Folder") std::filesystem::create_directory(StoreFile());
        // Nothing creates the target "gone", so the link exists while the file it names does not.
        if (name == "DanglingLink") std::filesystem::create_symlink(m_dir.path() / "gone", StoreFile());
    }
    // The store's problem() as a child process saw it; "open" when it
    // opened, nothing when it had to be stopped.
    std::optional<std::string> ProblemInAChild(SqliteStoredSettings::Access access) {
        // The child writes its answer to end 1 and the parent reads it from end 0.
        int answer[2];
        if (pipe(answer) != 0) return std::nullopt;
        const pid_t child = fork();
        if (child == 0) {
            close(answer[0]);
            // If the open blocks, SIGALRM ends the child after ten seconds. It then has no normal
            // exit, and the parent returns nothing.
            alarm(10);
            Log::SetSink([](LogLevel, std::string_view) {});
            SqliteStoredSettings store(StoreFile(), access, std::chrono::milliseconds(20));
            const std::string said = store.isOpen() ? "open" : store.problem();
            if (write(answer[1], said.data(), said.size()) < 0) _exit(2);
            _exit(0);
        }
        // The parent must close its own writing end before reading, or read would not report the
        // end of the data when the child exits.
        close(answer[1]);
        std::string said;
        char buffer[512];
        for (ssize_t n; (n = read(answer[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
        close(answer[0]);
        int status = 0;
        waitpid(child, &status, 0);
        // Covers a child ended by the alarm or another signal, as well as exit code 2 after a
        // failed write.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
        return said;
    }
};

TEST_P(NoRegularFile, IsNeitherOpenedNorMovedAside) {
    using Access = SqliteStoredSettings::Access;
    MakePath();
    for (Access access : {Access::ReadWrite, Access::Edit, Access::ReadOnly}) {
        SCOPED_TRACE(static_cast<int>(access));
        const auto said = ProblemInAChild(access);
        ASSERT_TRUE(said) << "the open waited";
        EXPECT_NE(said->find(GetParam().says), std::string::npos) << *said;
        EXPECT_NE(said->find(StoreFile().string()), std::string::npos) << "names the file: " << *said;
        EXPECT_TRUE(Aside("broken").empty());
        // symlink_status looks at the path itself. A plain exists() follows links and would call
        // the dangling one missing.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(StoreFile())));
    }
    LogCapture log;
    // This open runs in the test process itself. It is reached after the children have shown that
    // no access mode waits on this path.
    SqliteStoredSettings store(StoreFile());
    EXPECT_TRUE(log.Contains("it is left alone and this run's progress will not be saved")) << log.text();
    EXPECT_TRUE(store.savesNothing());
    store.SetText("gold", "3");
    EXPECT_EQ(store.GetText("gold"), "3");
    // The log as it stands after opening; the two failing saves must add nothing to it.
    const std::string said = log.text();
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.text(), said) << "said once, when the file was given up";
}

INSTANTIATE_TEST_SUITE_P(Paths, NoRegularFile,
                         ::testing::Values(PathCase{"Fifo", "is a FIFO"}, PathCase{"Folder", "is a directory"},
                                           PathCase{"DanglingLink", "is a dangling link"}),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST_F(SqliteStoredSettingsTest, AStoreWithoutAFileNameIsNeverOpened) {
    for (auto access : {SqliteStoredSettings::Access::ReadWrite, SqliteStoredSettings::Access::Edit,
                        SqliteStoredSettings::Access::ReadOnly}) {
        // SetSink hands back the sink it replaces, which is restored right after the constructor
        // so that later log output is not lost.
        Log::Sink quiet = Log::SetSink([](LogLevel, std::string_view) {});
        SqliteStoredSettings store("", access);
        Log::SetSink(std::move(quiet));
        EXPECT_FALSE(store.isOpen()) << "SQLite would make a temporary database of it";
        EXPECT_NE(store.problem().find("no store file"), std::string::npos) << store.problem();
        store.SetText("gold", "1");
        EXPECT_FALSE(store.Save());
    }
}

// The note of the kept copy lives in the store file, which may be damaged
// or written by anyone: the game names its copies itself.
TEST_F(SqliteStoredSettingsTest, AKeptCopyIsNeverWhatTheStoreNotes) {
    // Lies outside the "profile" folder, which is removed before each note, so one file serves all
    // the rounds and must still be unchanged at the end.
    std::filesystem::create_directories(m_dir.path() / "elsewhere");
    const std::filesystem::path outside = m_dir.path() / "elsewhere" / "hostname";
    std::ofstream(outside) << "somebody else's file";
    const std::string relativeOutside = "../elsewhere/hostname";
    struct Note {
        std::string text;
        bool malformed;  // logged as a note that names no copy
    };
    // A well-formed note is "prefs.sqlite.unreadable-" followed by digits alone. The malformed
    // ones have folders, another store name, another tag, no digits or something after them.
    const std::vector<Note> notes = {
        {"../../../../etc/hostname", true},
        {relativeOutside, true},
        {outside.string(), true},
        {"prefs.sqlite.unreadable-1/../../elsewhere/hostname", true},
        {"other.sqlite.unreadable-1", true},
        {"prefs.sqlite.unreadable-", true},
        {"prefs.sqlite.unreadable-12-", true},
        {"prefs.sqlite.unreadable-12x", true},
        {"prefs.sqlite.broken-12", true},
        {"prefs.sqlite.unreadable-77", false},  // well formed, but a link to another file
    };
    for (const Note& note : notes) {
        SCOPED_TRACE(note.text);
        // Starts each note from a new folder, so that copies made for the previous one cannot
        // satisfy the checks.
        std::filesystem::remove_all(StoreFile().parent_path());
        WriteEntries(2);
        std::filesystem::create_symlink(outside, StoreFile().parent_path() / "prefs.sqlite.unreadable-77");
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(StoreFile().string().c_str(), &db), SQLITE_OK);
            sqlite3_stmt* insert = nullptr;
            sqlite3_exec(db, "CREATE TABLE kept_copies(file TEXT NOT NULL)", nullptr, nullptr, nullptr);
            sqlite3_prepare_v2(db, "INSERT INTO kept_copies(file) VALUES(?1)", -1, &insert, nullptr);
            // The note is bound, not pasted into the SQL, so it is stored exactly as listed.
            sqlite3_bind_text(insert, 1, note.text.c_str(), -1, SQLITE_TRANSIENT);
            ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
            sqlite3_finalize(insert);
            sqlite3_close(db);
        }
        // Read after the note was added, because a copy of the store must contain that row too.
        const std::string found = FileBytes(StoreFile());
        LogCapture log;
        SqliteStoredSettings store(StoreFile());
        const auto copy = store.KeepCopy("unreadable");
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->parent_path(), StoreFile().parent_path());
        EXPECT_NE(copy->filename(), "prefs.sqlite.unreadable-77");
        // Checks the path without following links, so a link leading to a regular file does not
        // pass as a copy.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(*copy)));
        EXPECT_EQ(FileBytes(*copy), found) << "a fresh copy of the store";
        // An equality, so it also demands that the well-formed note is not reported as malformed,
        // although it is not followed either.
        EXPECT_EQ(log.Contains("names no copy"), note.malformed) << log.text();
        EXPECT_FALSE(log.Contains("hostname")) << "the note is not repeated: " << log.text();
        EXPECT_EQ(FileBytes(outside), "somebody else's file");
        EXPECT_EQ(store.KeepCopy("unreadable"), copy) << "the game's own note is followed";
    }
}

// A store that cannot be written fails on every frame's save: the first
// failure is logged, then one line a minute with the count, until a save
// works again.
TEST_F(SqliteStoredSettingsTest, ARepeatedSaveFailureIsLoggedOnceAMinute) {
    Engine engine;
    // The engine takes ownership of the clock, so a reference is kept to move time by hand. It
    // stays valid as long as the engine holds that clock.
    auto manual = std::make_unique<ManualClock>(std::chrono::sys_seconds(std::chrono::seconds(1'800'000'000)));
    ManualClock& clock = *manual;
    engine.SetClock(std::move(manual));
    WriteEntries(1);
    // With no waiting for the lock, the 600 failing saves below finish at once.
    SqliteStoredSettings store(StoreFile(), SqliteStoredSettings::Access::ReadWrite, std::chrono::milliseconds(0));
    // The store has to open before the lock is taken, as this test is about saves that fail, not
    // about a failed open.
    ASSERT_TRUE(store.isOpen());
    // Another program keeps the file locked while the game runs.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(StoreFile().string().c_str(), &other), SQLITE_OK);
    auto lock = [&] { ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK); };
    auto unlock = [&] { sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr); };
    lock();

    LogCapture log;
    // Counts newlines, taking each as one logged line. The step past every match keeps the search
    // from finding the same one again.
    auto lines = [&] {
        size_t n = 0;
        for (size_t at = 0; (at = log.text().find("\n", at)) != std::string::npos; ++at) ++n;
        return n;
    };
    auto failingSave = [&] {
        store.SetText("gold", std::to_string(clock.UtcNow().time_since_epoch().count()));
        EXPECT_FALSE(store.Save());
    };
    // The clock stands still through all 600 failures, so only the first may be logged.
    for (int frame = 0; frame < 600; ++frame) failingSave();
    EXPECT_EQ(lines(), 1u) << log.text();
    EXPECT_TRUE(log.Contains("cannot save " + StoreFile().string())) << log.text();
    // At 59 seconds the minute is not yet over, and this failure, the 601st, is counted silently.
    clock.Advance(std::chrono::seconds(59));
    failingSave();
    EXPECT_EQ(lines(), 1u) << log.text();
    clock.Advance(std::chrono::seconds(1));
    failingSave();
    ASSERT_EQ(lines(), 2u) << log.text();
    // There were 600 + 1 + 1 = 602 failures, and the first had its own line, which leaves 601
    // including the present one.
    EXPECT_TRUE(log.Contains("(601 more times since it was last logged)")) << log.text();

    unlock();
    EXPECT_TRUE(store.Save());
    ASSERT_EQ(lines(), 3u) << log.text();
    // The closing line counts the whole series, the first failure included, so it says 602 where
    // the line before said 601.
    EXPECT_TRUE(log.Contains("is written again (after 602 failed attempts)")) << log.text();
    EXPECT_TRUE(store.Save());
    // A save that follows a good one has nothing to announce.
    EXPECT_EQ(lines(), 3u);

    // A new failure is news again.
    lock();
    // Logged at once, although the clock has not moved since the last reported failure: the good
    // save ended the old series.
    failingSave();
    EXPECT_EQ(lines(), 4u) << log.text();
    unlock();
    sqlite3_close(other);
}

TEST(MemoryStoredSettings, BehavesLikeAStore) {
    MemoryStoredSettings store;
    store.SetText("b", "2");
    store.SetText("a", "1");
    // Set as b, then a, and returned in sorted order, as the SQLite store's keys are expected to
    // be.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(store.GetText("a"), "1");
    // A missing key gives no value, which keeps it apart from a key holding empty text.
    EXPECT_EQ(store.GetText("zzz"), std::nullopt);
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.Save());
}

}  // namespace
}  // namespace lumo
