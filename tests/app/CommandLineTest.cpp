// The game binary's command line: what it refuses, in one line each, and
// where its offscreen runs log.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "stage/LumoMapData.h"
#include "tests/TestSupport.h"
#include "tests/stage/MapTexts.h"

namespace lumo {
namespace {

using Result = test::CommandResult;
using test::ShellQuote;

class LumoCommandLineTest : public ::testing::Test {
protected:
    // The game with no display and the player's data folder inside the
    // test's own, so that nothing a run writes can reach a real player.
    Result Run(const std::vector<std::string>& args) {
        return test::RunProgram("cd " + ShellQuote(m_dir.path().string()) + " && env -u DISPLAY -u WAYLAND_DISPLAY " +
                                    ShellQuote("LUMO_DATA_DIR=" + PlayerDir().string()) + " ",
                                LUMO_GAME_PATH, args, m_dir.path() / "stderr.txt");
    }
    std::filesystem::path PlayerDir() const { return m_dir.path() / "player"; }
    std::filesystem::path Overlay() const { return m_dir.path() / "overlay"; }
    void WriteFile(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    test::TempDir m_dir;
};

// Each refused command line says what is wrong in one line and exits with 1
// before anything is drawn. The stages it names are those with map files:
// the game's own and, here, an overlay's stage 400 and reward map of stage 20.
TEST_F(LumoCommandLineTest, RefusedCommandLinesSayWhyInOneLine) {
    const std::string map = test::SmallMap(6, "1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n3 1 1 1 1 1\n2 1 1 1 1 1\n");
    WriteFile(Overlay() / "Maps" / "400.txt", map);
    WriteFile(Overlay() / "Maps" / "R20.txt", map);
    std::string shipped, every;
    for (int n : LumoMapData::StagesWithMaps(false)) shipped += " " + std::to_string(n);
    for (int n = 1; n <= 380; ++n) every += " " + std::to_string(n);
    ASSERT_EQ(shipped, every) << "the game's maps changed: the messages below name them";
    const std::string stages = "the stages with maps are 1\u2013380 and 400";
    const std::string sizes = "--size needs WIDTHxHEIGHT in pixels, from 16x16 to 8192x8192, for example 720x1280";
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"--language", "XX"}, "unknown language XX (use EN, KO, JA or TH)"},
        {{"--stage", "0"}, "stage 0 has no map; " + stages},
        {{"--stage", "9999"}, "stage 9999 has no map; " + stages},
        {{"--stage", "99999999999"}, "--stage 99999999999 is out of range; " + stages},
        {{"--stage", "soon"}, "--stage needs a stage number"},
        {{"--stage", "13", "--reward"},
         "the reward map of stage 13 is missing (no Maps/R13.txt); the stages with reward maps are 1\u201312 and 20"},
        {{"--size", "10x10"}, sizes + " (not 10x10)"},
        {{"--size", "720x9000"}, sizes + " (not 720x9000)"},
        {{"--size", "big"}, sizes + " (not big)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--resources", Overlay().string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"--screenshot", "never.png"});
        Result r = Run(args);
        EXPECT_EQ(r.code, 1) << c.says;
        EXPECT_EQ(r.out, "") << c.says;
        EXPECT_EQ(r.err, "lumo: " + c.says + "\n");
        EXPECT_FALSE(std::filesystem::exists(m_dir.path() / "never.png")) << c.says;
    }
    // The limits themselves are accepted; a language in any letter case too.
    for (const char* size : {"16x16", "16x8192"}) {
        Result r = Run({"--screenshot", "edge.png", "--scene", "Sandbox", "--frames", "0", "--size", size, "--language", "ko"});
        EXPECT_EQ(r.code, 0) << size << ": " << r.err;
    }
}

// Offscreen runs are not the player's: without --data-dir they write nothing
// in the player's data folder, not even the log; with it, the log goes there.
TEST_F(LumoCommandLineTest, OffscreenRunsLogOnlyInAFolderTheyAreGiven) {
    WriteFile(m_dir.path() / "wait.txt", "wait 2\n");
    const std::vector<std::vector<std::string>> runs = {
        {"--screenshot", "shot.png", "--scene", "Sandbox", "--frames", "2", "--size", "90x160"},
        {"--script", "wait.txt", "--scene", "Sandbox", "--size", "90x160"},
    };
    for (const auto& args : runs) {
        SCOPED_TRACE(args[0]);
        Result r = Run(args);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_FALSE(std::filesystem::exists(PlayerDir())) << "the player's folder was made";

        const std::filesystem::path given = m_dir.path() / ("given" + args[0]);
        std::vector<std::string> withDir = args;
        withDir.insert(withDir.end(), {"--data-dir", given.string()});
        r = Run(withDir);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_NE(test::FileBytes(given / "lumo.log").find("Lumo " ), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(PlayerDir()));
    }
}

// A script asked to keep its progress in a folder that cannot hold it is not
// played on a stand-in: one line names the folder or the store, exit 1.
TEST_F(LumoCommandLineTest, AScriptRefusesADataFolderItCannotUse) {
    WriteFile(m_dir.path() / "wait.txt", "wait 2\nshot never.png\n");
    WriteFile(m_dir.path() / "notes.txt", "shopping list");
    std::filesystem::create_directories(m_dir.path() / "folder" / "prefs.sqlite");
    struct Case {
        std::string dataDir;
        std::string says;
    };
    const Case cases[] = {
        {"notes.txt/player", "cannot keep the progress in notes.txt/player: Not a directory"},
        {"folder", "cannot keep the progress in folder/prefs.sqlite: folder/prefs.sqlite is a directory, not a store"},
    };
    for (const Case& c : cases) {
        Result r = Run({"--script", "wait.txt", "--scene", "Sandbox", "--size", "90x160", "--data-dir", c.dataDir});
        EXPECT_EQ(r.code, 1) << c.says;
        EXPECT_EQ(r.err, "lumo: " + c.says + "\n");
        EXPECT_FALSE(std::filesystem::exists(m_dir.path() / "never.png")) << c.says;
    }
    EXPECT_EQ(test::FileBytes(m_dir.path() / "notes.txt"), "shopping list");
    EXPECT_TRUE(std::filesystem::is_directory(m_dir.path() / "folder" / "prefs.sqlite"));
}

}  // namespace
}  // namespace lumo
