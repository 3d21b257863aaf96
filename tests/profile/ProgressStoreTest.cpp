// The profile in a real store file: crashes while saving, damaged files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>

#include "core/GCryptPlayerPrefs.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "profile/LumoPlayerPrefs.h"
#include "profile/LumoProfileStore.h"
#include "profile/LumoUserManager.h"
#include "tests/TestSupport.h"

namespace lumo {
namespace {

using test::FileBytes;

// Runs the profile on a real SQLite file in a temporary folder. Start() stands for launching the
// game on that folder, and a test that touches the file from outside drops the engine and the
// settings first.
class ProgressStoreTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The engine goes before the settings, so nothing of the run is left to use the store when
        // it is dropped. Both are gone before the folder is removed with the fixture's members.
        m_engine.reset();
        Platform::SetSettings(nullptr);
    }
    // A new run of the game on the data folder.
    LumoProfileOpen Start() {
        // The old engine has to be destroyed before the next is built; the assignment alone would
        // build the new one while the old is still alive.
        m_engine.reset();
        m_engine = std::make_unique<Engine>();
        return OpenProfile(m_dir.path());
    }
    void Frame() { m_engine->Step(1.0 / 60.0); }
    std::filesystem::path StoreFile() const { return Platform::StoreFile(m_dir.path()); }
    // Finds the copies set aside next to the store, named prefs.sqlite.<tag>- and a suffix; rfind
    // with position 0 is a test for the start of the name.
    std::vector<std::filesystem::path> Beside(const std::string& tag) const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.path()))
            if (entry.path().filename().string().rfind("prefs.sqlite." + tag + "-", 0) == 0) found.push_back(entry.path());
        return found;
    }
    // One generation of progress: every value of it holds g.
    static void SaveGeneration(int g) {
        // The Save calls only mark values as pending; Flush() or a frame writes them together.
        // Generations have to rise from call to call, because SetScore keeps the best and a
        // smaller g would leave the older score in place.
        LumoUserManager& u = LumoUserManager::Inst();
        LumoPlayerPrefs& p = LumoPlayerPrefs::Inst();
        u.gold(g);
        p.SaveGold();
        u.Star(g);
        p.SavePlayerGetStar();
        u.SetScore(1, g);
        p.SaveScore();
        for (int k = 0; k < 5; ++k) {
            u.UpdateItem(k, g, false);
            p.SaveItem(k);
        }
    }

    test::TempDir m_dir;
    std::unique_ptr<Engine> m_engine;
};

// Processes that save a generation of progress every frame are killed at
// random moments. Every time, the next start must open the store as it is
// (nothing moved aside) with all values of one generation: the last one the
// child had seen flushed, or the one it was flushing when it died.
TEST_F(ProgressStoreTest, KilledWhileSavingNeverLosesOrTearsProgress) {
    constexpr int kKills = 200;
    Start();
    SaveGeneration(1);
    ASSERT_TRUE(LumoPlayerPrefs::Inst().Flush());
    // The parent lets go of the store before it forks, since an open SQLite connection must not be
    // carried into a child process.
    m_engine.reset();
    Platform::SetSettings(nullptr);

    // The fixed seed repeats the same delays on each run, though where a kill lands still depends
    // on scheduling.
    std::mt19937 random(8);
    // Failures are counted instead of asserted, so all rounds run and the summary line below shows
    // the whole picture.
    int confirmed = 1, losses = 0, torn = 0, unexpected = 0, reopenFailures = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int round = 0; round < kKills; ++round) {
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never returns into the test: it saves until it is killed, or leaves through
        // _exit, which skips destructors that would otherwise remove the folder the parent still
        // uses.
        if (child == 0) {
            close(report[0]);
            Log::SetSink([](LogLevel, std::string_view) {});
            Engine engine;
            OpenProfile(m_dir.path());
            LumoPlayerPrefs& saver = LumoPlayerPrefs::Inst();
            // Goes on from the generation found in the store, so the numbers keep rising over all
            // rounds.
            for (int g = LumoUserManager::Inst().gold() + 1;; ++g) {
                SaveGeneration(g);
                engine.Step(1.0 / 60.0);
                // Told only once the flush has returned: then it is on disk.
                if (!saver.isSave() && write(report[1], &g, sizeof g) != sizeof g) _exit(3);
            }
        }
        // The parent's copy of the write end must be closed. While it is open, the loop that
        // drains the pipe after the kill would wait for more data instead of seeing the end.
        close(report[1]);
        int g = 0;
        // Waits for the first saved generation, so the kill cannot land before the child has
        // opened the store.
        ASSERT_EQ(read(report[0], &g, sizeof g), static_cast<ssize_t>(sizeof g)) << "the child began saving";
        confirmed = g;
        // Up to 20 milliseconds, long enough for the kill to strike at different points of a frame
        // or a flush.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // A child that left through _exit(3) because the pipe failed would show here as a normal
        // exit.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child died of the kill, not of an error";
        while (read(report[0], &g, sizeof g) == static_cast<ssize_t>(sizeof g)) confirmed = g;
        close(report[0]);

        const LumoProfileOpen opened = Start();
        // A clean reopening reads the file itself, reports no problem and has set no copy aside.
        if (!opened.fromFile || !opened.problem.empty() || !Beside("broken").empty()) ++reopenFailures;
        LumoUserManager& u = LumoUserManager::Inst();
        const int found = u.gold();
        const bool same = u.Star() == found && u.GetScore(1) == found &&
                          [&] {
                              for (int k = 0; k < 5; ++k)
                                  if (u.GetItemAmount(k) != found) return false;
                              return true;
                          }();
        if (!same) ++torn;
        if (found < confirmed) ++losses;
        // A flush may reach the disk just before the child dies, with no time left to report it.
        // With 57 confirmed, 57 and 58 are both right, 56 is a loss and 59 cannot come from a
        // single flush.
        if (found > confirmed + 1) ++unexpected;
        m_engine.reset();
        Platform::SetSettings(nullptr);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "kills " << kKills << ", lost " << losses << ", torn " << torn << ", reopen failures "
              << reopenFailures << ", last generation " << confirmed << ", " << seconds << " s\n";
    EXPECT_EQ(losses, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(unexpected, 0);
    EXPECT_EQ(reopenFailures, 0);
    // Generation 1 is there before the first round and each round confirms at least one more, so
    // 200 rounds end at 201 or higher.
    EXPECT_GT(confirmed, kKills) << "every child got at least one generation saved";
}

// ---- damaged stores ------------------------------------------------------------------

enum class Damage { Truncated, RandomBytes, UnsupportedFormat, OtherSchema, OtherPassPhrase };

// One way to damage a store, with the tag of the copy it must leave and a piece of text the log
// must contain.
struct DamageCase {
    const char* name;
    Damage damage;
    const char* asideTag;  // the name of the kept file
    const char* logged;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedStore : public ProgressStoreTest, public ::testing::WithParamInterface<DamageCase> {
protected:
    // A player's progress: gold 77 and a long score list (a store of
    // several pages).
    void SaveProgress() {
        Start();
        LumoUserManager& u = LumoUserManager::Inst();
        u.gold(77);
        // Map 5 gets 50, the score looked for at the end when the kept copy is read again.
        for (int map = 1; map <= 400; ++map) u.SetScore(map, map * 10);
        LumoPlayerPrefs::Inst().SaveGold();
        LumoPlayerPrefs::Inst().SaveScore();
        ASSERT_TRUE(LumoPlayerPrefs::Inst().Flush());
        // The store is released here so that the test can change the file from outside.
        m_engine.reset();
        Platform::SetSettings(nullptr);
    }
};

TEST_P(DamagedStore, TheGameStartsOnDefaultsAndKeepsTheFile) {
    const DamageCase c = GetParam();
    const std::string ours = GCryptPlayerPrefs::key();
    const std::string other = "abcdefghijklmnopqrstuvwxyz012345";
    // The key is shared by the whole process. It is changed only while the progress is saved, so
    // the entries are encrypted with the other key and the start below meets them with the usual
    // one.
    if (c.damage == Damage::OtherPassPhrase) GCryptPlayerPrefs::SetKey(other);
    SaveProgress();
    GCryptPlayerPrefs::SetKey(ours);
    if (c.damage == Damage::Truncated) {
        // The beginning of the file survives and later pages are missing, which needs the store of
        // several pages that SaveProgress makes.
        std::filesystem::resize_file(StoreFile(), std::filesystem::file_size(StoreFile()) / 3);
    } else if (c.damage == Damage::RandomBytes) {
        std::mt19937 random(3);
        std::string bytes(6000, '\0');
        for (char& b : bytes) b = static_cast<char>(random());
        std::ofstream(StoreFile(), std::ios::binary | std::ios::trunc) << bytes;
    } else if (c.damage == Damage::UnsupportedFormat) {
        std::string bytes = FileBytes(StoreFile());
        // The last byte of the four-byte big-endian number at offset 44 of the SQLite header.
        // SQLite knows formats 1 to 4, so it refuses 9.
        bytes[47] = 9;  // the header's schema format number
        std::ofstream(StoreFile(), std::ios::binary | std::ios::trunc) << bytes;
    } else if (c.damage == Damage::OtherSchema) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(StoreFile().string().c_str(), &db), SQLITE_OK);
        // The file stays a valid database; only the query for the key column fails, so this damage
        // shows when entries are read.
        ASSERT_EQ(sqlite3_exec(db, "ALTER TABLE settings RENAME COLUMN key TO name", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // Taken after the damage is done and before the start, for comparison with the copy set aside.
    const std::string damaged = FileBytes(StoreFile());

    {
        LogCapture log;
        const LumoProfileOpen opened = Start();
        // True even here, because the damaged file has been moved out of the way and a new store
        // takes its place.
        EXPECT_TRUE(opened.fromFile) << "a store to go on with";
        EXPECT_EQ(LumoUserManager::Inst().gold(), 30);
        EXPECT_EQ(LumoUserManager::Inst().GetScore(5), 0);
        EXPECT_TRUE(log.Contains(c.logged)) << log.text();
        const auto kept = Beside(c.asideTag);
        // An ASSERT, because the next line reads the first element.
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(FileBytes(kept[0]), damaged) << "kept byte for byte";

        // The game plays on and saves.
        LumoUserManager::Inst().gold(31);
        LumoPlayerPrefs::Inst().SaveGold();
        Frame();
    }
    // The 31 found after this start can only come from the new store: the defaults hold 30 and the
    // damaged file held 77.
    const LumoProfileOpen again = Start();
    EXPECT_TRUE(again.fromFile);
    EXPECT_EQ(LumoUserManager::Inst().gold(), 31);
    EXPECT_EQ(Beside(c.asideTag).size(), 1u) << "no second copy at the next start";

    if (c.damage == Damage::OtherPassPhrase) {
        // The old pass phrase still reads the kept copy.
        m_engine.reset();
        GCryptPlayerPrefs::SetKey(other);
        const LumoProfileOpen old = [&] {
            m_engine = std::make_unique<Engine>();
            return ReadProfile(Beside(c.asideTag)[0]);
        }();
        // Put back before the ASSERT below, which could otherwise leave the test with the other
        // key still set for the tests that follow.
        GCryptPlayerPrefs::SetKey(ours);
        ASSERT_TRUE(old.fromFile);
        EXPECT_EQ(LumoUserManager::Inst().gold(), 77);
        EXPECT_EQ(LumoUserManager::Inst().GetScore(5), 50);
    }
}

// Only the case with the other pass phrase is tagged unreadable: SQLite opens that file without
// trouble and just the entries in it fail to decrypt.
INSTANTIATE_TEST_SUITE_P(
    Stores, DamagedStore,
    ::testing::Values(DamageCase{"Truncated", Damage::Truncated, "broken", "was unreadable"},
                      DamageCase{"RandomBytes", Damage::RandomBytes, "broken", "was unreadable"},
                      DamageCase{"UnsupportedFormat", Damage::UnsupportedFormat, "broken", "unsupported file format"},
                      DamageCase{"OtherSchema", Damage::OtherSchema, "broken", "no such column: key"},
                      DamageCase{"OtherPassPhrase", Damage::OtherPassPhrase, "unreadable",
                                 "stored entries cannot be read"}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// Looking at a profile (lumo-tool profile show) never changes the file.
TEST_F(ProgressStoreTest, ReadingAProfileNeverMovesOrCopiesTheFile) {
    const std::string ours = GCryptPlayerPrefs::key();
    // Gold is the only value saved under this key, so reading with the usual key finds exactly one
    // entry it cannot decrypt and falls back to the default of 30.
    GCryptPlayerPrefs::SetKey("abcdefghijklmnopqrstuvwxyz012345");
    Start();
    LumoUserManager::Inst().gold(5);
    LumoPlayerPrefs::Inst().SaveGold();
    ASSERT_TRUE(LumoPlayerPrefs::Inst().Flush());
    m_engine.reset();
    GCryptPlayerPrefs::SetKey(ours);
    const std::string before = FileBytes(StoreFile());

    m_engine = std::make_unique<Engine>();
    const LumoProfileOpen opened = ReadProfile(StoreFile());
    ASSERT_TRUE(opened.fromFile);
    EXPECT_EQ(LumoUserManager::Inst().gold(), 30);
    EXPECT_EQ(LumoPlayerPrefs::Inst().unreadableEntries(), 1);
    // With the saver off, a profile opened for reading has no way to flush its defaults over the
    // file.
    EXPECT_FALSE(LumoPlayerPrefs::Inst().enabled());
    // The engine ends before the file is compared, so a write made on the way out would be noticed
    // as well.
    m_engine.reset();
    EXPECT_TRUE(Beside("unreadable").empty());
    EXPECT_EQ(FileBytes(StoreFile()), before);

    // Not a database at all. Start() would set such a file aside and go on with a new one;
    // ReadProfile reports the problem and leaves it where it is.
    std::ofstream(StoreFile(), std::ios::binary | std::ios::trunc) << std::string(5000, 'z');
    m_engine = std::make_unique<Engine>();
    const LumoProfileOpen damaged = ReadProfile(StoreFile());
    EXPECT_FALSE(damaged.fromFile);
    EXPECT_FALSE(damaged.problem.empty());
    EXPECT_TRUE(Beside("broken").empty());
}

// A store that stops taking saves while the game runs fails at every
// frame's flush; the log says so once, then once a minute, not every frame.
TEST_F(ProgressStoreTest, AStoreThatCannotBeWrittenDoesNotFloodTheLog) {
    Start();
    // The pause between log lines is measured on this clock, which moves only when told to. The
    // engine owns it, so the reference must not be used after the Start() near the end, which
    // replaces the engine.
    auto manual = std::make_unique<ManualClock>(std::chrono::sys_seconds(std::chrono::seconds(1'800'000'000)));
    ManualClock& clock = *manual;
    m_engine->SetClock(std::move(manual));
    // SQLite refuses to write a file moved away since it was opened.
    std::filesystem::path away = StoreFile();
    away += ".away";
    std::filesystem::rename(StoreFile(), away);

    LogCapture log;
    // Counts the error lines logged so far; at moves one past each hit, or find would return the
    // same one forever.
    auto errors = [&] {
        size_t n = 0;
        for (size_t at = 0; (at = log.text().find("error: ", at)) != std::string::npos; ++at) ++n;
        return n;
    };
    LumoUserManager& u = LumoUserManager::Inst();
    auto playedFrame = [&] {
        // A new amount each frame keeps something pending, so each frame tries to flush.
        u.gold(u.gold() + 1);
        LumoPlayerPrefs::Inst().SaveGold();
        Frame();
    };
    // The manual clock stands still through all 61 frames, so only the first failure is logged and
    // the other 60 are just counted.
    for (int frame = 0; frame < 61; ++frame) playedFrame();
    EXPECT_TRUE(LumoPlayerPrefs::Inst().isSave()) << "the changes wait";
    EXPECT_EQ(errors(), 2u) << "the store's line and the saver's: " << log.text();
    clock.Advance(std::chrono::minutes(1));
    // The 60 silent failures and this one make the 61 in the text, and the total rises by a single
    // line.
    playedFrame();
    EXPECT_EQ(errors(), 3u) << log.text();
    EXPECT_TRUE(log.Contains("(61 more times since it was last logged)")) << log.text();

    // With the file back under its name the next flush goes through and takes all waiting changes
    // with it.
    std::filesystem::rename(away, StoreFile());
    playedFrame();
    EXPECT_FALSE(LumoPlayerPrefs::Inst().isSave());
    EXPECT_TRUE(log.Contains("is written again")) << log.text();
    const int gold = u.gold();
    Start();
    EXPECT_EQ(LumoUserManager::Inst().gold(), gold) << "nothing was lost";
}

TEST_F(ProgressStoreTest, AMemoryProfileSavesNothingToDisk) {
    // Were anything written to the player's folder, it would land here.
    Platform::SetDataDir(m_dir.path());
    m_engine = std::make_unique<Engine>();
    const LumoProfileOpen opened = OpenMemoryProfile();
    EXPECT_FALSE(opened.fromFile);
    EXPECT_TRUE(LumoPlayerPrefs::Inst().enabled());
    EXPECT_EQ(LumoUserManager::Inst().gold(), 30);
    LumoPlayerPrefs::Inst().SaveGold();
    // The saver is on and this frame flushes it, so nothing is left pending; the write went to
    // memory and the folder stays empty.
    Frame();
    EXPECT_FALSE(LumoPlayerPrefs::Inst().isSave());
    EXPECT_TRUE(std::filesystem::is_empty(m_dir.path()));
    // The data folder is a setting of the whole process and would otherwise still point at this
    // test's temporary folder.
    Platform::SetDataDir(std::nullopt);
}

}  // namespace
}  // namespace lumo
