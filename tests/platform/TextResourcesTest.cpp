/*
 * Checks how text resources are found by names without extensions in stacked folders and in
 * memory, and how the process-wide Platform settings pick the folders. A fixture fills a game
 * folder and an overlay folder on disk; passing the overlay first lets it decide any name both
 * hold. Tests that change Platform or environment variables restore them at the end, since that
 * state outlives a single test.
 */
#include "platform/TextResources.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/Log.h"
#include "platform/Platform.h"
#include "tests/TestSupport.h"

namespace lumo {
namespace {

// Parent folders are made first because an ofstream does not create them.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class FolderTextResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write(m_game.path() / "Maps" / "1.txt", "game 1");
        Write(m_game.path() / "Maps" / "2.txt", "game 2");
        Write(m_game.path() / "Data" / "Item.csv", "id");
        // Maps/2 exists in both folders with different text, so a read shows which folder
        // answered; Maps/9 exists only here and has no extension.
        Write(m_overlay.path() / "Maps" / "2.txt", "overlay 2");
        Write(m_overlay.path() / "Maps" / "9", "overlay 9");
    }
    test::TempDir m_game, m_overlay;
};

TEST_F(FolderTextResourcesTest, OverlayWinsAndTheRestComesFromTheGame) {
    FolderTextResources resources({m_overlay.path(), m_game.path()});
    EXPECT_EQ(resources.Read("Maps/1"), "game 1");
    EXPECT_EQ(resources.Read("Maps/2"), "overlay 2");
    EXPECT_EQ(resources.Read("Maps/9"), "overlay 9");
    EXPECT_EQ(resources.Read("Data/Item"), "id");
    EXPECT_EQ(resources.Read("Maps/3"), std::nullopt);
    // The two folders are merged: Maps/2 appears once though both hold it, extensions are gone and
    // names are sorted.
    EXPECT_EQ(resources.List("Maps"), (std::vector<std::string>{"Maps/1", "Maps/2", "Maps/9"}));
}

TEST_F(FolderTextResourcesTest, PathsStayInsideTheirFolders) {
    // This file really exists beside the game folder, so following "../outside" would return
    // "secret"; without it, nullopt would prove nothing.
    Write(m_game.path().parent_path() / "outside.txt", "secret");
    FolderTextResources resources({m_game.path()});
    for (const char* path : {"../outside", "Maps/../../outside", "/etc/passwd", "", "Maps\\1"})
        EXPECT_EQ(resources.Read(path), std::nullopt) << path;
    std::filesystem::remove(m_game.path().parent_path() / "outside.txt");
}

// An overlay entry that is no text file hides the game's copy and says why,
// instead of being skipped as if it were not there.
TEST_F(FolderTextResourcesTest, AnOverlayEntryThatIsNoFileIsReportedNotSkipped) {
    const auto maps = m_overlay.path() / "Maps";
    std::filesystem::create_directories(maps / "1.txt");  // a folder named like a map
    // Opening a FIFO for reading normally blocks until a writer appears, so its type has to be
    // checked before it is opened.
    ASSERT_EQ(::mkfifo((maps / "3.txt").c_str(), 0600), 0);
    Write(m_game.path() / "Maps" / "3.txt", "game 3");
    // The target is never created, so the link exists while the file behind it does not.
    std::filesystem::create_symlink(maps / "nowhere.txt", maps / "4.txt");
    Write(m_game.path() / "Maps" / "4.txt", "game 4");
    std::filesystem::create_symlink("/dev/null", maps / "5");
    std::filesystem::create_directories(maps / "old");  // a folder of resources, not one
    Write(maps / "old" / "2.txt", "old 2");
    FolderTextResources resources({m_overlay.path(), m_game.path()});

    struct Case {
        const char* path;
        const char* why;  // the end of the reason
    };
    const Case cases[] = {
        {"Maps/1", "/Maps/1.txt: is a directory"},
        {"Maps/3", "/Maps/3.txt: is a FIFO"},
        {"Maps/4", "/Maps/4.txt: is a dangling link"},
        {"Maps/5", "/Maps/5: is a character device"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(resources.Read(c.path), std::nullopt) << c.path << ": the game's copy does not slip through";
        const std::string why = resources.Unreadable(c.path);
        // rfind from position 0 can match only at the start, so this is a prefix check: the reason
        // names the overlay's entry, not the game's.
        EXPECT_EQ(why.rfind(m_overlay.path().string(), 0), 0u) << c.path << ": " << why;
        EXPECT_TRUE(why.ends_with(c.why)) << c.path << ": " << why;
        EXPECT_TRUE(log.Contains(std::string("resource ") + c.path + " cannot be read: " + why)) << log.text();
    }
    EXPECT_EQ(resources.Read("Maps/2"), "overlay 2");
    EXPECT_EQ(resources.Unreadable("Maps/2"), "");
    EXPECT_EQ(resources.Unreadable("Maps/7"), "") << "nothing there";
    // Unreadable names are still listed, as Maps/5 shows, which only the overlay has; the folder
    // "old" and the file inside it are not.
    EXPECT_EQ(resources.List("Maps"),
              (std::vector<std::string>{"Maps/1", "Maps/2", "Maps/3", "Maps/4", "Maps/5", "Maps/9"}));
}

TEST_F(FolderTextResourcesTest, FileNamesKeepTheirExtension) {
    FolderTextResources resources({m_overlay.path(), m_game.path()});
    EXPECT_EQ(resources.FileName("Data/Item"), "Data/Item.csv");
    EXPECT_EQ(resources.FileName("Maps/2"), "Maps/2.txt");
    EXPECT_EQ(resources.FileName("Maps/9"), "Maps/9");
    EXPECT_EQ(resources.FileName("Maps/3"), "Maps/3") << "nothing serves it";
    EXPECT_EQ(MemoryTextResources().FileName("Data/Item"), "Data/Item");
}

TEST_F(FolderTextResourcesTest, PlatformOverlayNeedsAFolder) {
    std::string error;
    EXPECT_FALSE(Platform::UseResourceOverlay(m_game.path() / "nope", error));
    EXPECT_NE(error.find("is not a folder"), std::string::npos);
    ASSERT_TRUE(Platform::UseResourceOverlay(m_overlay.path(), error));
    EXPECT_EQ(Platform::Resources().Read("Maps/2"), "overlay 2");
    // Everything else still comes from the game's own folder.
    EXPECT_TRUE(Platform::Resources().Read("Maps/1").has_value());
    // Resources are shared by the process, so the overlay must not stay in place for later tests.
    Platform::SetResources(nullptr);
}

TEST(MemoryTextResources, ListsOneFolderLevel) {
    MemoryTextResources resources;
    resources.Set("Maps/2", "b");
    resources.Set("Maps/1", "a");
    resources.Set("Maps/sub/3", "c");
    resources.Set("Data/X", "x");
    EXPECT_EQ(resources.List("Maps"), (std::vector<std::string>{"Maps/1", "Maps/2"}));
    resources.Set("Maps/1", "again");
    EXPECT_EQ(resources.Read("Maps/1"), "again");
}

TEST(PlatformPaths, DataDirFollowsTheEnvironment) {
    const char* saved[] = {getenv("LUMO_DATA_DIR"), getenv("XDG_DATA_HOME"), getenv("HOME")};
    // Pointers from getenv may go stale once setenv changes a variable, so the values are copied
    // first. Later the pointers are only compared with null, which tells an unset variable from an
    // empty one.
    std::string keep[3];
    for (int i = 0; i < 3; ++i) keep[i] = saved[i] ? saved[i] : "";

    // The checks climb in precedence: HOME alone, then XDG_DATA_HOME over it, then LUMO_DATA_DIR
    // over both.
    setenv("HOME", "/home/aria", 1);
    unsetenv("LUMO_DATA_DIR");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Platform::DataDir(), "/home/aria/.local/share/lumo");
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(Platform::DataDir(), "/xdg/lumo");
    setenv("LUMO_DATA_DIR", "/tmp/lumo-profile", 1);
    EXPECT_EQ(Platform::DataDir(), "/tmp/lumo-profile");
    EXPECT_EQ(Platform::StoreFile("/d"), "/d/prefs.sqlite");
    Platform::SetDataDir("/chosen");
    EXPECT_EQ(Platform::DataDir(), "/chosen") << "a chosen folder wins over the environment";
    Platform::SetDataDir(std::nullopt);
    EXPECT_EQ(Platform::DataDir(), "/tmp/lumo-profile");

    const char* names[] = {"LUMO_DATA_DIR", "XDG_DATA_HOME", "HOME"};
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) setenv(names[i], keep[i].c_str(), 1); else unsetenv(names[i]);
    }
}

}  // namespace
}  // namespace lumo
