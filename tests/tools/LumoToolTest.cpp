// lumo-tool's command-line contracts: output shapes, exit codes, errors.
#include <gtest/gtest.h>

#include <set>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/TestHttpServer.h"
#include "core/GValueParse.h"
#include "tests/TestSupport.h"
#include "stage/LumoMapCheck.h"
#include "stage/LumoMapData.h"
#include "tests/stage/MapTexts.h"

namespace lumo {
namespace {

using Result = test::CommandResult;
using test::ShellQuote;

// Runs the built lumo-tool as a child process and checks what a script would see of it: exit code,
// standard output, standard error and the files left on disk. A test writes its inputs through
// WriteFile, starts the tool through Run as often as it needs, and compares the Result with exact
// texts or parsed JSON. State passes from one run to the next only through files under m_dir, such
// as a prefs store, an overlay of resources or a recorded game, so the order of runs inside a test
// matters.
class LumoToolTest : public ::testing::Test {
protected:
    // env: words for env(1) before the tool ("-u", "NAME", "NAME=VALUE").
    Result Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
        // Stays empty when env is empty, so the tool then starts without env(1). Otherwise the
        // words are quoted one by one: {"timeout", "10"} gives env 'timeout' '10' before the tool.
        // env(1) runs the first word that is neither an option nor NAME=VALUE, so a wrapper
        // command can be passed this way as well as a variable.
        std::string prefix;
        if (!env.empty()) {
            prefix = "env";
            for (const auto& e : env) prefix += ' ' + ShellQuote(e);
            prefix += ' ';
        }
        // The tool's error output goes to stderr.txt inside m_dir, not beside it. Tests that list
        // or count what is in m_dir must therefore allow for this one extra file.
        return test::RunProgram(prefix, LUMO_TOOL_PATH, args, m_dir.path() / "stderr.txt");
    }

    // Creates the parent folders, then replaces any older file of that name. Binary mode keeps
    // carriage returns and byte order marks as the test spelled them. The stream is a temporary,
    // so it is flushed and closed by the end of the statement, before a following Run reads the
    // file.
    void WriteFile(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // Just the path: the folder comes into being with the first WriteFile below it. The tool sees
    // it only when a test passes it with --resources, so a Run without that option still works on
    // the game's own files.
    std::filesystem::path Overlay() const { return m_dir.path() / "overlay"; }

    // GoogleTest builds a new fixture object for each test, so tests do not see one another's
    // files. Within one test the folder lives on across runs, which the store, profile and replay
    // tests depend on.
    test::TempDir m_dir;
};

// Pins the exact cipher text for the built-in key, so a change of key, padding or encoding shows
// up here even if encrypting and decrypting still agree with each other.
TEST_F(LumoToolTest, CryptEncryptsAndDecrypts) {
    Result r = Run({"crypt", "encrypt", "gold"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "gZ7ZrO86bTamuuzl1/+s5w==\n");
    r = Run({"crypt", "decrypt", "gZ7ZrO86bTamuuzl1/+s5w=="});
    EXPECT_EQ(r.out, "gold\n");

    // 32 characters: 26 letters and six digits. The error test below shows that a key of five
    // characters is refused.
    const std::string key = "abcdefghijklmnopqrstuvwxyz012345";
    Result other = Run({"crypt", "encrypt", "gold", "--key", key});
    EXPECT_NE(other.out, "gZ7ZrO86bTamuuzl1/+s5w==\n");
    // Drops the newline that ends the printed text; left in, it would become part of the argument
    // handed to decrypt.
    other.out.pop_back();
    // The key option stands before the command here and after it in the run above, so both
    // positions must keep working.
    EXPECT_EQ(Run({"--key", key, "crypt", "decrypt", other.out}).out, "gold\n");
}

TEST_F(LumoToolTest, CryptErrorsGoToStandardError) {
    // Covers different stages of failure: undecodable input, a key of the wrong length, an unknown
    // action, no action, an unknown command and an unknown option. They share one contract: exit
    // code 1, a message on standard error and nothing on standard output that a pipe could mistake
    // for a result.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"crypt", "decrypt", "not-base64"}, {"crypt", "encrypt", "x", "--key", "short"}, {"crypt", "rot13", "x"},
             {"crypt"}, {"nonsense"}, {"crypt", "encrypt", "x", "--bogus"}}) {
        Result r = Run(args);
        EXPECT_EQ(r.code, 1) << args[0];
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(r.err.empty());
    }
}

TEST_F(LumoToolTest, CsvDumpPrintsFieldsAndRecordsInFileOrder) {
    const auto file = m_dir.path() / "Item.csv";
    // Each oddity has its expected effect below. The header keeps its leading space and its
    // carriage return, the comma inside quotes does not split the field, the quotes themselves
    // stay, the space after that comma goes, the blank line yields no record, and the short last
    // row simply has no third field.
    WriteFile(file, "id,price, name\r\n2,30,\"Hammer, big\"\r\n\r\n1, 45 \r\n");
    Result r = Run({"csv", "dump", file.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    // ordered_json keeps the keys as the tool printed them. Plain nlohmann::json sorts them by
    // name, which would hide a change of order.
    const auto json = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(json.dump(), R"({"loaded":true,"fields":["id","price"," name\r"],)"
                           R"("records":[{"id":"2","price":"30","name":"\"Hammer,big\""},{"id":"1","price":"45"}]})");
}

// A failed load still prints a JSON object with "loaded": false, so a script can parse the output
// in both cases; the exit code and the message on standard error tell why. The cause here is a
// header that names the column id twice.
TEST_F(LumoToolTest, CsvDumpOfAFailedLoad) {
    const auto file = m_dir.path() / "Bad.csv";
    WriteFile(file, "id,id\n1,2\n");
    Result r = Run({"csv", "dump", file.string()});
    EXPECT_EQ(r.code, 1);
    const auto json = nlohmann::json::parse(r.out);
    EXPECT_EQ(json["loaded"], false);
    EXPECT_EQ(json["records"].size(), 0u);
    EXPECT_NE(r.err.find("appears twice"), std::string::npos);
    EXPECT_EQ(Run({"csv", "dump", (m_dir.path() / "missing.csv").string()}).code, 1);
}

TEST_F(LumoToolTest, CsvDumpRefusesWhatIsNoTable) {
    const auto dir = m_dir.path() / "csv";
    WriteFile(dir / "Empty.csv", "");
    // Starts with the three bytes of a UTF-8 byte order mark. They must not become part of the
    // first field's name, or a lookup of "id" would find nothing. The last escape ends where it
    // should because the letter i is not a hexadecimal digit.
    WriteFile(dir / "Marked.csv", "\xEF\xBB\xBFid,price\n1,30\n");
    std::filesystem::create_directories(dir / "Folder.csv");
    // Nobody ever opens this FIFO for writing, so a plain blocking open for reading would wait
    // without end. The tool has to look at the file type before it opens the path.
    ASSERT_EQ(::mkfifo((dir / "Fifo.csv").c_str(), 0600), 0);
    struct Case {
        std::string file;
        std::string error;
    };
    // Each message starts with the path as it was given on the command line. The empty file is the
    // one that does get read, so its message carries a line number, 1, as well.
    const Case cases[] = {
        {(dir / "Fifo.csv").string(), (dir / "Fifo.csv").string() + ": is a FIFO"},
        {(dir / "Folder.csv").string(), (dir / "Folder.csv").string() + ": is a directory"},
        {"/dev/null", "/dev/null: is a character device"},
        {(dir / "Missing.csv").string(), (dir / "Missing.csv").string() + ": does not exist"},
        {(dir / "Empty.csv").string(), (dir / "Empty.csv").string() + ":1: no header line: the text is empty"},
    };
    for (const Case& c : cases) {
        // A read that waited on the FIFO would never end: timeout(1) turns that into a failure.
        Result r = Run({"csv", "dump", c.file}, {"timeout", "10"});
        // timeout(1) exits with 124 when the time runs out, so asking for exactly 1 tells a
        // refusal apart from a run that hung.
        EXPECT_EQ(r.code, 1) << c.file;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.file << ": " << r.err;
    }
    Result marked = Run({"csv", "dump", (dir / "Marked.csv").string()});
    ASSERT_EQ(marked.code, 0) << marked.err;
    EXPECT_EQ(nlohmann::json::parse(marked.out)["fields"], nlohmann::json::parse(R"(["id","price"])"));
}

TEST_F(LumoToolTest, MapShowPrintsEveryMapOfAStage) {
    WriteFile(Overlay() / "Maps" / "400-1.txt", test::kEditorSixBySix);
    // The two-digit numbers after MBossPoint are cells, x first: 40 is (4, 0) and 51 is (5, 1).
    // The first number, 0 or 1, becomes the end of the key, so the expected points are MBossPoint0
    // with [4,0],[5,0] and MBossPoint1 with [4,1],[5,1].
    std::string second = test::SmallMap(6, "2 1 1 1 45 48\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n"
                                           "1 1 1 1 1 1\n",
                                        "MBossPoint 0 40 50\nMBossPoint 1 41 51\nLOG 2\nC_LOG 3\n");
    // 400-1 and 400-2 are two maps of the one stage 400. Show prints them as one array in the
    // order of that suffix.
    WriteFile(Overlay() / "Maps" / "400-2.txt", second);
    Result r = Run({"map", "show", "400", "--resources", Overlay().string()});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto maps = nlohmann::ordered_json::parse(r.out);
    ASSERT_EQ(maps.size(), 2u);

    // Pins the order of the keys as well as their names; the map is parsed as ordered_json above
    // for this reason.
    std::vector<std::string> keys;
    for (auto it = maps[0].begin(); it != maps[0].end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"size", "colors", "createBlock", "goal", "limitMove", "score",
                                              "completeLog", "completeCoin", "maxBossHp", "maxPrincessHp",
                                              "maxSummon", "maxWizard", "maxScore", "maxLimitLog", "maxLimitCoin",
                                              "points", "cells"}));
    const auto& first = maps[0];
    EXPECT_EQ(first["size"], 6);
    EXPECT_EQ(first["colors"], nlohmann::json::parse("[0,1,2,3]"));
    EXPECT_EQ(first["createBlock"], nlohmann::json::parse("[true,true,true,true,true,true]"));
    EXPECT_EQ(first["goal"], "princess");
    EXPECT_EQ(first["limitMove"], 25);
    EXPECT_EQ(first["score"], nlohmann::json::parse("[30,60,90]"));
    EXPECT_EQ(first["maxScore"], 4000);
    EXPECT_EQ(first["points"], nlohmann::json::object());
    // cells[y][x]: the knight is at (0, 5), the key at (2, 1), the princess at (5, 2).
    EXPECT_EQ(first["cells"][5][0], 2);
    EXPECT_EQ(first["cells"][1][2], 6);
    EXPECT_EQ(first["cells"][2][5], 3);

    const auto& boss = maps[1];
    EXPECT_EQ(boss["goal"], "mboss");
    EXPECT_EQ(boss["maxLimitLog"], 2);
    EXPECT_EQ(boss["completeLog"], 3);
    // LOG and C_LOG feed two different fields, maxLimitLog and completeLog. The texts give them
    // different values, 2 and 3, so that swapping them would fail.
    EXPECT_EQ(boss["points"], nlohmann::json::parse(R"({"MBossPoint0":[[4,0],[5,0]],"MBossPoint1":[[4,1],[5,1]]})"));
}

TEST_F(LumoToolTest, MapShowRewardAndErrors) {
    WriteFile(Overlay() / "Maps" / "R2.txt", test::SmallMap(6, "2 1 1 1 1 52\n1 1 1 1 1 1\n1 1 1 1 1 1\n"
                                                               "1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n"));
    // The second line holds a word where a number belongs. The message expected below names the
    // map without its extension, then the line, the key and the offending text.
    WriteFile(Overlay() / "Maps" / "77.txt", "Size 6\nLMT lots\n");
    Result r = Run({"map", "show", "2", "--reward", "--resources", Overlay().string()});
    ASSERT_EQ(r.code, 0) << r.err;
    // With --reward the stage number 2 reads Maps/R2.txt. Show prints an array for a single map
    // too, hence the index 0.
    EXPECT_EQ(nlohmann::json::parse(r.out)[0]["goal"], "merchant");

    r = Run({"map", "show", "77", "--resources", Overlay().string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Maps/77:2: LMT: \"lots\" is not a number"), std::string::npos) << r.err;
    // Run without the overlay, so the game's own maps are searched. Stage 999 lies beyond them.
    r = Run({"map", "show", "999"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("no map text"), std::string::npos);
    EXPECT_EQ(Run({"map", "show", "x"}).code, 1);
    // Stage 1 exists among the game's own maps, so the failure comes from the --resources folder
    // alone: a mistyped overlay path must not fall back silently to the game's files.
    EXPECT_EQ(Run({"map", "show", "1", "--resources", (m_dir.path() / "nowhere").string()}).code, 1);
}

TEST_F(LumoToolTest, MapCheckCoversGameAndOverlay) {
    // The shipped maps must pass the check, and a passing check prints nothing at all. The exact
    // comparisons further down build on this, since otherwise problems of shipped maps would mix
    // with those of the overlay.
    Result clean = Run({"map", "check"});
    EXPECT_EQ(clean.code, 0) << clean.out;
    EXPECT_EQ(clean.out, "");

    WriteFile(Overlay() / "Maps" / "1.txt", "Size 6\nCheckBlock 1\nLMT 9\nMaxScore 10\nScore 1 2 3\n1 1 1\n");
    WriteFile(Overlay() / "Maps" / "R3.txt", test::SmallMap(6, "1 1 1 1 1 3\n1 1 1 1 1 1\n1 1 1 1 1 1\n"
                                                               "1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n"));
    Result r = Run({"map", "check", "--resources", Overlay().string()});
    EXPECT_EQ(r.code, 1);
    // Problems are this command's result, so they go to standard output, unlike errors about the
    // command line. The numbered map comes before the reward map.
    EXPECT_EQ(r.out, "Maps/1:6: grid row 0 has 3 codes, the board is 6 wide\n"
                     "Maps/R3:6: no knight (code 2)\n");
}

// Maps 1, 2 and 3 also exist in the game. If an unreadable overlay entry were skipped, the shipped
// map behind it would pass and the check would succeed without having looked at the overlay's
// entry.
TEST_F(LumoToolTest, MapCheckReportsOverlayEntriesThatAreNoFiles) {
    std::filesystem::create_directories(Overlay() / "Maps" / "1.txt");
    ASSERT_EQ(::mkfifo((Overlay() / "Maps" / "2.txt").c_str(), 0600), 0);
    // The target gone.txt is never created. The link itself exists as a directory entry, so it is
    // reported as dangling and not treated as an absent map.
    std::filesystem::create_symlink(Overlay() / "Maps" / "gone.txt", Overlay() / "Maps" / "3.txt");
    Result r = Run({"map", "check", "--resources", Overlay().string()}, {"timeout", "20"});
    EXPECT_EQ(r.code, 1) << r.err;
    const std::string maps = (Overlay() / "Maps").string();
    EXPECT_EQ(r.out, "Maps/1:1: cannot be read: " + maps + "/1.txt: is a directory\n"
                     "Maps/2:1: cannot be read: " + maps + "/2.txt: is a FIFO\n"
                     "Maps/3:1: cannot be read: " + maps + "/3.txt: is a dangling link\n");
}

// Follows one store through its life: absent, created by the first set, listed, one entry deleted,
// then read with another key. Later steps count on the entries the earlier ones left behind.
TEST_F(LumoToolTest, PrefsReadAndWriteTheEncryptedStore) {
    const std::string store = (m_dir.path() / "p" / "prefs.sqlite").string();
    // Reading does not create a store, while the set that follows creates both the folder p and
    // the file in it.
    EXPECT_EQ(Run({"prefs", "list", "--store", store}).code, 1) << "no store yet";
    ASSERT_EQ(Run({"prefs", "set", "gold", "120", "--store", store}).code, 0);
    // Three UTF-8 bytes that form one Korean syllable, so the round trip through encryption and
    // JSON is tested with text beyond ASCII.
    ASSERT_EQ(Run({"prefs", "set", "mylang", "\xED\x95\x9C", "--store", store}).code, 0);
    EXPECT_EQ(Run({"prefs", "get", "gold", "--store", store}).out, "120\n");
    Result list = Run({"prefs", "list", "--store", store});
    EXPECT_EQ(list.code, 0);
    EXPECT_EQ(nlohmann::json::parse(list.out), nlohmann::json::parse("{\"gold\":\"120\",\"mylang\":\"\xED\x95\x9C\"}"));

    // The file holds neither the names nor the values in plain.
    const std::string raw = test::FileBytes(store);
    EXPECT_EQ(raw.find("gold"), std::string::npos);
    EXPECT_EQ(raw.find("120"), std::string::npos);

    EXPECT_EQ(Run({"prefs", "delete", "gold", "--store", store}).code, 0);
    Result missing = Run({"prefs", "get", "gold", "--store", store});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("no entry \"gold\""), std::string::npos);
    // The entry went with the first delete. Deleting a name that is not there is an error, not a
    // quiet success.
    EXPECT_EQ(Run({"prefs", "delete", "gold", "--store", store}).code, 1);
    // mylang is still in the store at this point, so the failure is due to the key: an entry
    // written under one key is not found or read under another.
    EXPECT_EQ(Run({"prefs", "get", "mylang", "--store", store, "--key", "abcdefghijklmnopqrstuvwxyz012345"}).code, 1);
    EXPECT_EQ(Run({"prefs", "frobnicate", "--store", store}).code, 1);

    // A change asked of a file that is no store leaves it alone.
    const std::filesystem::path notes = m_dir.path() / "notes.txt";
    // A regular file that is not an SQLite database. Set could create a store at a free path, so
    // here it has to notice that the path is taken by something else and refuse.
    WriteFile(notes, "shopping list");
    for (const std::vector<std::string>& change : {std::vector<std::string>{"prefs", "set", "gold", "5"},
                                                   std::vector<std::string>{"prefs", "delete", "gold"}}) {
        std::vector<std::string> args = change;
        args.insert(args.end(), {"--store", notes.string()});
        Result refused = Run(args);
        EXPECT_EQ(refused.code, 1) << change[1];
        EXPECT_NE(refused.err.find("left as it is"), std::string::npos) << refused.err;
        EXPECT_EQ(test::FileBytes(notes), "shopping list");
    }
    // A copy set aside would carry the original name plus a dot and a suffix, so looking for
    // "notes.txt." finds such copies and does not match the file itself.
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("notes.txt."), std::string::npos) << "nothing moved aside";
}

// Only a regular file is a store: a FIFO once made every command wait for
// ever, and an empty name wrote a temporary database and said it had saved.
TEST_F(LumoToolTest, PrefsAndProfileRefuseWhatIsNoStoreFile) {
    const std::filesystem::path fifo = m_dir.path() / "prefs.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // Reading and changing commands word the refusal of a FIFO differently: get, list and profile
    // show say it cannot be read, while set and delete say what it is. An empty --store or
    // --data-dir is refused as an option without a value, before any file is looked at.
    const std::vector<Case> cases = {
        {{"prefs", "set", "gold", "5", "--store", ""}, "--store needs a file"},
        {{"prefs", "delete", "gold", "--store", ""}, "--store needs a file"},
        {{"prefs", "list", "--store", ""}, "--store needs a file"},
        {{"profile", "show", "--store", ""}, "--store needs a file"},
        {{"profile", "show", "--data-dir", ""}, "--data-dir needs a folder"},
        {{"prefs", "get", "gold", "--store", fifo.string()}, fifo.string() + " cannot be read (is a FIFO)"},
        {{"prefs", "list", "--store", fifo.string()}, fifo.string() + " cannot be read (is a FIFO)"},
        {{"prefs", "set", "gold", "5", "--store", fifo.string()}, fifo.string() + " is a FIFO"},
        {{"prefs", "delete", "gold", "--store", fifo.string()}, fifo.string() + " is a FIFO"},
        {{"profile", "show", "--store", fifo.string()}, fifo.string() + " cannot be read (is a FIFO)"},
        {{"prefs", "get", "gold", "--store", m_dir.path().string()}, "is a directory"},
        {{"profile", "show", "--store", m_dir.path().string()}, "is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args.back());
        // Under timeout(1): a tool waiting on the FIFO fails instead of hanging.
        Result r = Run(c.args, {"timeout", "60"});
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    // The type must still be FIFO: neither a rename nor a new database may have taken its place.
    EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo) << "left where it was";
    // Counts the entries directly in m_dir. One case names m_dir itself as the store, so a journal
    // or temporary database left in it by any of the runs would raise the count above 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.path()), std::filesystem::directory_iterator()),
              2)
        << "the FIFO and the tool's error output, nothing else";
}

}  // namespace
}  // namespace lumo

namespace lumo {
namespace {

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
    // Reads the first 24 bytes: eight of signature, four of chunk length, four of chunk type, then
    // width at offset 16 and height at offset 20. The buffer is unsigned because a byte such as
    // 0xD0 would turn negative in a signed char and spoil the value when it is combined.
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    // A file that cannot be opened or holds fewer than 24 bytes leaves the stream failed, so the
    // result is 0 by 0. That matches no expected size, and the calling test fails with a readable
    // difference.
    if (!in || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
    // PNG stores its numbers with the highest byte first. A width of 720 is the bytes 0, 0, 2,
    // 208, and 2 * 256 + 208 = 720.
    auto be = [&](int at) { return h[at] << 24 | h[at + 1] << 16 | h[at + 2] << 8 | h[at + 3]; };
    return {be(16), be(20)};
}

// Adds nothing to the fixture. Its name becomes a suite name of its own, so the tests that draw
// can be selected or left out with a GoogleTest filter.
class LumoToolRenderTest : public LumoToolTest {};

TEST_F(LumoToolRenderTest, SheetIsAPngOfTheArtAtTheAskedScale) {
    const auto file = m_dir.path() / "sheet.png";
    Result r = Run({"render", "sheet", file.string(), "--group", "UI"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("wrote " + file.string()), std::string::npos) << r.out;
    EXPECT_EQ(PngSize(file).first, 720);
    // The height is only bounded from below, since it may grow with the amount of art in the
    // group, while the width is fixed at 720 times the scale.
    EXPECT_GE(PngSize(file).second, 1280);
    r = Run({"render", "sheet", file.string(), "--group", "UI", "--scale", "0.5"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The same file is written a second time, so this also shows that an existing picture is
    // replaced: 720 * 0.5 = 360.
    EXPECT_EQ(PngSize(file).first, 360);
}

TEST_F(LumoToolRenderTest, SheetErrors) {
    const auto file = (m_dir.path() / "sheet.png").string();
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // The unknown group is compared with the whole message, including the list of groups, so
    // adding or renaming a group of art means changing this text too.
    const Case cases[] = {
        {{"render", "sheet", file, "--scale", "9"}, "--scale needs a number"},
        {{"render", "sheet", file, "--group", "Nothing"},
         "lumo-tool: --group Nothing: no such group of art; the groups are Block, Item, Board, Character, Terrain, "
         "Monster, Obstacle, Boss, Fx, Notify, UI, and Field\n"},
        {{"render", "poster", file}, "usage: lumo-tool render sheet"},
        {{"render", "sheet", (m_dir.path() / "no" / "dir" / "x.png").string(), "--group", "UI"}, "cannot write"},
    };
    for (const Case& c : cases) {
        Result r = Run(c.args);
        EXPECT_EQ(r.code, 1) << c.error;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
    // A picture without a viewBox is named and left out.
    WriteFile(Overlay() / "Art" / "UI" / "Broken.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>");
    // One unusable picture does not spoil the sheet: the run still succeeds, and the message on
    // standard error is the only sign that a picture was left out.
    Result r = Run({"render", "sheet", file, "--group", "UI", "--resources", Overlay().string()});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.err.find("Art/UI/Broken.svg: no viewBox"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace lumo

namespace lumo {
namespace {

TEST_F(LumoToolTest, AStarPrintsThePathOrNotFound) {
    struct Case {
        std::vector<std::string> args;
        const char* out;
    };
    // The path leaves out the start and includes the goal. Case one takes four steps, the distance
    // 2 + 2 without diagonals, and a closed start does not matter. Case two closes both neighbours
    // of the start, so no path exists. Case three shows that a closed goal can still be entered.
    // In the last, start and goal are the same cell, which is found with an empty path.
    const Case cases[] = {
        {{"astar", "--size", "3,3", "--from", "0,0", "--to", "2,2", "--closed", "0,0"},
         "{\"found\": true, \"path\": [[1, 0], [2, 0], [2, 1], [2, 2]]}\n"},
        {{"astar", "--size", "3,3", "--from", "0,0", "--to", "2,2", "--closed", "1,0", "--closed", "0,1"},
         "{\"found\": false}\n"},
        {{"astar", "--size", "3,1", "--from", "0,0", "--to", "2,0", "--closed", "2,0"},
         "{\"found\": true, \"path\": [[1, 0], [2, 0]]}\n"},
        {{"astar", "--size", "2,2", "--from", "1,1", "--to", "1,1"}, "{\"found\": true, \"path\": []}\n"},
    };
    for (const Case& c : cases) {
        Result r = Run(c.args);
        // Not finding a path is an answer and not an error, so the exit code is 0 in that case as
        // well.
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, c.out);
    }
    // The output is JSON others can read.
    Result r = Run(cases[0].args);
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["path"].size(), 4u);
}

TEST_F(LumoToolTest, AStarRefusesBadArguments) {
    // In order: no goal, a size without a comma, a width of zero, a start outside the grid and a
    // closed cell outside the grid. A cell off the grid is refused even if the search might never
    // have reached it.
    const std::vector<std::vector<std::string>> cases = {
        {"astar", "--size", "3,3", "--from", "0,0"},
        {"astar", "--size", "3x3", "--from", "0,0", "--to", "1,1"},
        {"astar", "--size", "0,3", "--from", "0,0", "--to", "1,1"},
        {"astar", "--size", "3,3", "--from", "5,0", "--to", "1,1"},
        {"astar", "--size", "3,3", "--from", "0,0", "--to", "1,1", "--closed", "9,9"},
    };
    for (const auto& args : cases) {
        Result r = Run(args);
        EXPECT_EQ(r.code, 1) << args[2];
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find("lumo-tool: "), std::string::npos);
    }
}

}  // namespace
}  // namespace lumo

namespace lumo {
namespace {

TEST_F(LumoToolRenderTest, BoardOfAStageIsDrawnByTheBoardCode) {
    const auto file = m_dir.path() / "board.png";
    Result r = Run({"render", "board", "1", file.string(), "--seed", "3"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Standard error must be empty even though the run succeeded, because art that cannot be found
    // is only reported there and does not change the exit code.
    EXPECT_TRUE(r.err.empty()) << "no missing template or art: " << r.err;
    EXPECT_NE(r.out.find("map 1 of 1"), std::string::npos) << r.out;
    EXPECT_EQ(PngSize(file), (std::pair<int, int>{720, 1280}));
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Stage 1 has a single map, so --map 2 is just past the valid range; the message gives the
    // range for the stage that was asked for.
    const Case cases[] = {
        {{"render", "board", "1", file.string(), "--map", "2"}, "--map must be from 1 to 1"},
        {{"render", "board", "9999", file.string()}, "has no map"},
        {{"render", "board", "x", file.string()}, "needs a stage number"},
        {{"render", "board", "1", file.string(), "--seed", "-1"}, "--seed needs a number"},
    };
    for (const Case& c : cases) {
        Result e = Run(c.args);
        EXPECT_EQ(e.code, 1) << c.error;
        EXPECT_NE(e.err.find(c.error), std::string::npos) << e.err;
    }
}

// A stage left alone draws while its pieces breathe and then nothing; --why
// names what moved.
TEST_F(LumoToolRenderTest, StillCountsTheFramesAStageLeftAloneDraws) {
    Result r = Run({"render", "still", "1", "--frames", "480", "--size", "180x320", "--why"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["stage"], 1);
    EXPECT_EQ(j["frames"], 480);
    // Something must be drawn at first. Without this check a scene that never drew at all would
    // satisfy the limit on the last drawn frame.
    EXPECT_GT(j["drawn"].get<int>(), 0);
    // At 60 frames a second the 480 frames last eight seconds. A last drawn frame below 360 means
    // that at least the final two seconds passed without any drawing.
    EXPECT_LT(j["lastDrawn"].get<int>(), 60 * 6) << "its idle motions rest within six seconds";
    bool knight = false;
    // Looks for the knight's sprite among the items --why reports. The entries may come in any
    // order and hold other items, so one match anywhere is enough.
    for (const auto& c : j["changed"]) knight = knight || c["item"].get<std::string>().find("/Knight/Sprite") != std::string::npos;
    EXPECT_TRUE(knight) << r.out;
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"render", "still"}, "usage: lumo-tool render still"},
        {{"render", "still", "x"}, "usage: lumo-tool render still"},
        {{"render", "still", "1", "--frames", "0"}, "--frames needs a positive number"},
        {{"render", "still", "9999"}, "stage 9999 has no map"},
        {{"render", "still", "--scene", "Nowhere"}, "no scene named \"Nowhere\""},
    };
    for (const Case& c : cases) {
        Result e = Run(c.args);
        EXPECT_EQ(e.code, 1) << c.error;
        EXPECT_NE(e.err.find(c.error), std::string::npos) << e.err;
    }
}

// A picture that cannot be written whole is a failure naming the file, never
// "wrote", and leaves no part of itself behind.
TEST_F(LumoToolRenderTest, PicturesThatCannotBeWrittenFailAndLeaveNothing) {
    std::filesystem::create_directory(m_dir.path() / "folder");
    const std::string missing = (m_dir.path() / "missing" / "board.png").string();
    const std::string folder = (m_dir.path() / "folder").string();
    struct Case {
        std::vector<std::string> args;
        std::string file;
    };
    // /dev/full accepts being opened and then fails each write with "no space left on device", so
    // it tests the error of writing and not that of opening. The other two fail earlier, on a
    // folder that does not exist and on a path that is itself a folder.
    const Case cases[] = {
        {{"render", "board", "1", "/dev/full"}, "/dev/full"},
        {{"render", "sheet", "/dev/full", "--group", "UI"}, "/dev/full"},
        {{"render", "board", "1", missing}, missing},
        {{"render", "board", "1", folder}, folder},
    };
    for (const Case& c : cases) {
        Result r = Run(c.args);
        EXPECT_EQ(r.code, 1) << c.args[1] << " " << c.file;
        EXPECT_EQ(r.out.find("wrote"), std::string::npos) << r.out;
        EXPECT_NE(r.err.find("lumo-tool: cannot write " + c.file + ": "), std::string::npos) << r.err;
    }
    std::vector<std::string> left;
    // The walk goes into subfolders, so a partial or temporary picture inside "folder" would be
    // found too. It also shows that the folder "missing" was not created to make room for the
    // picture.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir.path()))
        if (entry.path().filename() != "stderr.txt") left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"folder"});
}

}  // namespace
}  // namespace lumo

namespace lumo {
namespace {

// Without taps or --bot the stage is set up and printed as it stands: no turns taken and the
// result still open.
TEST_F(LumoToolTest, PlayPrintsTheStageAsJsonAfterTheTaps) {
    Result r = Run({"play", "1"});
    ASSERT_EQ(r.code, 0) << r.err;
    auto start = nlohmann::json::parse(r.out);
    EXPECT_EQ(start["state"], "Idle");
    EXPECT_EQ(start["result"], "playing");
    EXPECT_EQ(start["map"], 0);
    EXPECT_EQ(start["turns"], 0);
    EXPECT_EQ(start["footsteps"], nlohmann::json::array());
    // These values depend on the stage and the profile, so just the presence of the keys is
    // checked.
    for (const char* key : {"moves", "score", "stars", "knight", "hasKey", "logs", "coins"}) EXPECT_TRUE(start.contains(key)) << key;
    // The same seed plays the same game; the bot ends the stage.
    Result bot = Run({"play", "1", "--bot", "--seed", "5"});
    Result again = Run({"play", "1", "--bot", "--seed", "5"});
    ASSERT_EQ(bot.code, 0) << bot.err;
    // Compares the whole output of two separate processes, which holds only if the seed alone
    // decides the course of the game, with no influence from clock or memory layout.
    EXPECT_EQ(bot.out, again.out);
    auto end = nlohmann::json::parse(bot.out);
    EXPECT_NE(end["result"], "playing");
    EXPECT_GT(end["turns"].get<int>(), 0);
}

// The board's cells by row, top row first, so that a script can choose its
// taps: map codes, 100 + the colour of a normal block, the same on both paths.
TEST_F(LumoToolTest, PlayPrintsTheBoardItWaitsOn) {
    // Stage 6: the knight at (0, 6), the key at (5, 5), the princess at (5, 0),
    // a monster at (1, 1) and a breakable obstacle at (3, 2).
    Result rules = Run({"play", "6"});
    ASSERT_EQ(rules.code, 0) << rules.err;
    const auto board = nlohmann::json::parse(rules.out)["board"];
    // The board is indexed by row and then column, the reverse of the (x, y) used for taps: the
    // knight at (0, 6) is board[6][0], and the obstacle at (3, 2) is board[2][3].
    ASSERT_EQ(board.size(), 7u);
    for (const auto& row : board) ASSERT_EQ(row.size(), 7u);
    using Code = LumoMapData::E_BLOCK_TYPE;
    EXPECT_EQ(board[6][0], static_cast<int>(Code::Knight));
    EXPECT_EQ(board[5][5], static_cast<int>(Code::Key));
    EXPECT_EQ(board[0][5], static_cast<int>(Code::Princess));
    EXPECT_EQ(board[1][1], static_cast<int>(Code::Monster1));
    EXPECT_EQ(board[2][3], static_cast<int>(Code::Obstacle_Break_2));
    std::set<int> colours;
    for (const auto& row : board)
        for (int code : row)
            if (code >= 100) colours.insert(code);
    // A normal block is printed as 100 plus its colour, so 101 to 103 are the colours 1 to 3. The
    // set ignores where the blocks lie, which depends on the random fill.
    EXPECT_EQ(colours, (std::set<int>{101, 102, 103})) << "stage 6 has three colours";
    Result scene = Run({"play", "6", "--engine"});
    ASSERT_EQ(scene.code, 0) << scene.err;
    EXPECT_EQ(nlohmann::json::parse(scene.out)["board"], board);

    // After a clear the board shows where blocks fell; the bot's last board
    // is the one it ended on.
    Result bot = Run({"play", "6", "--bot", "--seed", "3"});
    ASSERT_EQ(bot.code, 0) << bot.err;
    const auto end = nlohmann::json::parse(bot.out);
    EXPECT_EQ(end["board"].size(), 7u);
    // Guards the comparison that follows: had the bot changed nothing, two equal boards would
    // prove little about how blocks fall on the two paths.
    EXPECT_NE(end["board"], board);
    EXPECT_EQ(nlohmann::json::parse(Run({"play", "6", "--bot", "--seed", "3", "--engine"}).out)["board"], end["board"]);
}

TEST_F(LumoToolTest, PlayOfAWonStageReportsTheBoardItWasWonOn) {
    // The knight starts beside the princess: the first goal test wins.
    WriteFile(Overlay() / "Maps" / "41.txt",
              test::SmallMap(6, "1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n3 1 1 1 1 1\n2 1 1 1 1 1\n"));
    Result r = Run({"play", "41", "--resources", Overlay().string()});
    ASSERT_EQ(r.code, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["result"], "won");
    EXPECT_EQ(j["map"], 0);
    // The stage is won before a single tap, so the whole move limit is left over and gets turned
    // into bonus score; none of it may still be shown.
    EXPECT_EQ(j["moves"], 0) << "every move became a bonus pick";
    EXPECT_GE(j["stars"].get<int>(), 1);
}

TEST_F(LumoToolTest, PlayWithADataFolderUsesAndSavesThatProfile) {
    WriteFile(Overlay() / "Maps" / "41.txt",
              test::SmallMap(6, "1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n3 1 1 1 1 1\n2 1 1 1 1 1\n"));
    const std::string dir = (m_dir.path() / "player").string();
    // Reads the profile back through a separate run of the tool, so it sees what really reached
    // the disk. An empty output becomes {}, which keeps the parser from throwing and lets the
    // failed exit code be the reported error.
    auto profile = [&] {
        Result r = Run({"profile", "show", "--data-dir", dir});
        EXPECT_EQ(r.code, 0) << r.err;
        return nlohmann::json::parse(r.out.empty() ? "{}" : r.out);
    };
    // Without a folder nothing is kept anywhere.
    ASSERT_EQ(Run({"play", "41", "--resources", Overlay().string()}).code, 0);
    EXPECT_FALSE(std::filesystem::exists(dir));
    // A won stage: the heart taken at the start comes back, the score stays.
    Result won = Run({"play", "41", "--resources", Overlay().string(), "--data-dir", dir});
    ASSERT_EQ(won.code, 0) << won.err;
    const int score = nlohmann::json::parse(won.out)["score"];
    auto after = profile();
    // A fresh profile has three hearts. The start takes one and the win gives it back, so 3 is
    // both the first and the last value; the unfinished stage 1 at the end then leaves 2.
    EXPECT_EQ(after["heart"], 3);
    // Scores are keyed by the stage number as text, because JSON object keys are strings.
    EXPECT_EQ(after["scores"]["41"], score);
    EXPECT_EQ(after["dayClearLevel"], 1);
    EXPECT_EQ(after["isInit"], false);
    // A stage left unfinished keeps the heart it took.
    ASSERT_EQ(Run({"play", "1", "--data-dir", dir}).code, 0);
    EXPECT_EQ(profile()["heart"], 2);
}

// The stage once waited for footsteps it never showed: a stored footstep
// count of 0 now reads as the default, and the log names the key.
TEST_F(LumoToolTest, PlayOnAProfileWithAFootstepCountOfZero) {
    const std::filesystem::path dir = m_dir.path() / "player";
    // set creates the folder and the store, so the profile holds this one entry and the defaults
    // for everything else.
    ASSERT_EQ(Run({"prefs", "set", "footstepCount", "0", "--store", (dir / "prefs.sqlite").string()}).code, 0);
    Result shown = Run({"profile", "show", "--data-dir", dir.string()});
    ASSERT_EQ(shown.code, 0) << shown.err;
    EXPECT_EQ(nlohmann::json::parse(shown.out)["footstepCount"], 3);
    EXPECT_NE(shown.err.find("\"footstepCount\" is outside"), std::string::npos) << shown.err;

    Result bot = Run({"play", "1", "--bot", "--seed", "5", "--data-dir", dir.string()});
    ASSERT_EQ(bot.code, 0) << bot.err;
    // A bot that waited for footsteps that never come could not end the stage. An ended game, won
    // or lost, is what counts here.
    EXPECT_NE(nlohmann::json::parse(bot.out)["result"], "playing") << bot.out;
}

// A stage played on a profile that cannot be kept is an error naming the
// store; the stage is not played on a stand-in profile.
TEST_F(LumoToolTest, PlayFailsWhenItsProgressCannotBeKept) {
    const std::filesystem::path notAFolder = m_dir.path() / "notes.txt";
    WriteFile(notAFolder, "shopping list");
    struct Case {
        const char* name;
        std::filesystem::path dataDir;
        const char* says;
    };
    // The store of a data folder is the file prefs.sqlite inside it. The first two cases put a
    // FIFO and a directory at that name; in the third the data folder itself cannot be made,
    // because its parent is a regular file.
    const std::vector<Case> cases = {
        {"store is a FIFO", m_dir.path() / "fifo", "is a FIFO"},
        {"store is a folder", m_dir.path() / "folder", "is a directory"},
        {"folder cannot be made", notAFolder / "player", "cannot create"},
    };
    std::filesystem::create_directories(m_dir.path() / "fifo");
    ASSERT_EQ(mkfifo((m_dir.path() / "fifo" / "prefs.sqlite").c_str(), 0600), 0);
    std::filesystem::create_directories(m_dir.path() / "folder" / "prefs.sqlite");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Under timeout(1): a tool waiting on the FIFO fails instead of hanging.
        Result r = Run({"play", "1", "--data-dir", c.dataDir.string()}, {"timeout", "60"});
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // The failing path must appear in full even where the fault lies in the folder above it,
        // so that the user knows which store is meant.
        EXPECT_NE(r.err.find((c.dataDir / "prefs.sqlite").string()), std::string::npos) << "names the file: " << r.err;
    }
    EXPECT_EQ(test::FileBytes(notAFolder), "shopping list");
    EXPECT_TRUE(std::filesystem::is_directory(m_dir.path() / "folder" / "prefs.sqlite"));
}

// A store the game cannot use is set aside by the game and a new one
// started; profile show then reads the new one.
TEST_F(LumoToolTest, ProfileShowReadsTheStoreStartedInPlaceOfADamagedOne) {
    const std::filesystem::path dir = m_dir.path() / "player";
    const std::filesystem::path store = dir / "prefs.sqlite";
    ASSERT_EQ(Run({"prefs", "set", "gold", "120", "--store", store.string()}).code, 0);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
        // Leaves a valid SQLite file whose table lacks the expected column. It opens without
        // complaint and fails at the first query, a later point than a file full of rubbish would
        // reach.
        ASSERT_EQ(sqlite3_exec(db, "ALTER TABLE settings RENAME COLUMN key TO name", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Closing releases the database before its bytes are read below and before the tool opens
        // it from another process.
        sqlite3_close(db);
    }
    // Taken after the damage was done. It serves twice: as proof that profile show and prefs set
    // change nothing, and as the expected content of the copy the game sets aside.
    const std::string damaged = test::FileBytes(store);
    Result before = Run({"profile", "show", "--data-dir", dir.string()});
    EXPECT_EQ(before.code, 1);
    EXPECT_NE(before.err.find("no such column: key"), std::string::npos) << before.err;
    Result edit = Run({"prefs", "set", "gold", "5", "--store", store.string()});
    EXPECT_EQ(edit.code, 1);
    EXPECT_NE(edit.err.find("left as it is"), std::string::npos) << edit.err;
    EXPECT_EQ(test::FileBytes(store), damaged) << "only the game repairs its store";

    Result played = Run({"play", "1", "--data-dir", dir.string()});
    ASSERT_EQ(played.code, 0) << played.err;
    EXPECT_NE(played.err.find("kept it as"), std::string::npos) << played.err;
    std::vector<std::filesystem::path> kept;
    // Collects entries whose names begin with "prefs.sqlite.broken-"; rfind with position 0 can
    // match only at the start. Exactly one is expected, holding the damaged bytes unchanged, so
    // nothing the player had is thrown away.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind("prefs.sqlite.broken-", 0) == 0) kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(test::FileBytes(kept[0]), damaged);

    Result after = Run({"profile", "show", "--data-dir", dir.string()});
    ASSERT_EQ(after.code, 0) << after.err;
    const auto j = nlohmann::json::parse(after.out);
    EXPECT_EQ(j["heart"], 2) << "the stage took its heart, and the new store kept that";
    // The default and not the 120 written before: the new store starts empty, and nothing is
    // carried over from the damaged one.
    EXPECT_EQ(j["gold"], 30);
}

TEST_F(LumoToolTest, PlayRefusesStagesThatDoNotLoad) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"play", "9999"}, "has no map"},
        {{"play", "x"}, "needs a stage number"},
        {{"play", "1", "--tap", "1"}, "expected X,Y"},
        {{"play", "1", "--foot", "0"}, "--foot needs"},
    };
    for (const Case& c : cases) {
        Result r = Run(c.args);
        EXPECT_EQ(r.code, 1) << c.error;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
}

// Command lines play refuses, each with one line naming what is wrong; the
// stages it names are those with map files (here with an overlay's 400 and
// reward map 20 added to the game's).
TEST_F(LumoToolTest, PlayRefusesCommandLinesItCannotPlay) {
    // The same won-at-once map serves as stage 400 and as reward map 20. Both numbers lie apart
    // from the game's own runs, so the messages must show a range followed by a single number.
    const std::string map = test::SmallMap(6, "1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n3 1 1 1 1 1\n2 1 1 1 1 1\n");
    WriteFile(Overlay() / "Maps" / "400.txt", map);
    WriteFile(Overlay() / "Maps" / "R20.txt", map);
    std::string stages, every;
    // Asks the library inside the test process, where no overlay is set, so only the game's own
    // maps are listed. If they ever differ from 1 to 380, this stops the test with a clear reason
    // before the exact messages below fail one by one.
    for (int n : LumoMapData::StagesWithMaps(false)) stages += " " + std::to_string(n);
    for (int n = 1; n <= 380; ++n) every += " " + std::to_string(n);
    ASSERT_EQ(stages, every) << "the game's maps changed: the messages below name them";
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const std::string off = "is off the board: it is 6x6, cells 0,0 to 5,5";
    // The first cases cover numbers without a map, among them 99999999999, which does not fit in
    // 32 bits and has to be echoed unchanged. A negative coordinate such as -1,2 must be taken as
    // the value of --tap, not as another option. The cases with --engine show that the scene
    // refuses with the same words as the rules.
    const Case cases[] = {
        {{"play", "0"}, "stage 0 has no map; the stages with maps are 1\u2013380 and 400"},
        {{"play", "9999"}, "stage 9999 has no map; the stages with maps are 1\u2013380 and 400"},
        {{"play", "99999999999"}, "stage 99999999999 is out of range; the stages with maps are 1\u2013380 and 400"},
        {{"play", "13", "--reward"},
         "the reward map of stage 13 is missing (no Maps/R13.txt); the stages with reward maps are 1\u201312 and 20"},
        {{"play", "x"}, "play needs a stage number"},
        {{"play", "1", "2", "3"}, "play takes one stage number, not also \"2 3\" (taps go with --tap X,Y)"},
        {{"play", "1", "--max-turns", "3"}, "--max-turns limits the built-in player's turns: it needs --bot"},
        {{"play", "1", "--tap", "1"}, "--tap 1: expected X,Y"},
        {{"play", "1", "--foot", "0"}, "--foot needs a footstep count of 1 or more"},
        {{"play", "1", "--tap", "6,0"}, "tap 6,0 " + off},
        {{"play", "1", "--tap", "0,4", "--tap", "-1,2"}, "tap -1,2 " + off},
        {{"play", "1", "--tap", "0,6", "--engine"}, "tap 0,6 " + off},
        {{"play", "1", "--use", "hammer:20,20", "--items", "1", "--engine"}, "tap 20,20 " + off},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--resources", Overlay().string()});
        Result r = Run(args);
        EXPECT_EQ(r.code, 1) << c.says;
        EXPECT_EQ(r.out, "") << c.says;
        // Compares the whole of standard error, so there may be no second line, usage text or
        // warning after the message.
        EXPECT_EQ(r.err, "lumo-tool: " + c.says + "\n");
    }
    // With --bot, --max-turns stops the built-in player.
    Result capped = Run({"play", "1", "--bot", "--max-turns", "2"});
    ASSERT_EQ(capped.code, 0) << capped.err;
    EXPECT_EQ(nlohmann::json::parse(capped.out)["turns"], 2);
}

// What `map check` rejects is not played: play says why with the check's own
// lines and plays nothing.
TEST_F(LumoToolTest, PlayRefusesStagesThatTheMapCheckRejects) {
    const std::string rest = "1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n";
    auto map = [&](const std::string& thresholds, const std::string& firstRow) {
        return "Size 6\nCheckBlock 1 1 1\nLMT 20\nMaxScore 1000\nScore " + thresholds + "\n" + firstRow + "\n" + rest;
    };
    const std::string good = map("30 60 90", "2 1 1 1 1 3");
    struct Case {
        std::map<std::string, std::string> texts;  // under Maps/
        const char* stage;
        std::vector<std::string> problems;
    };
    const std::string noGoal = "no goal (princess, checkpoint, rescuer, king, merchant, campfire or boss)";
    // The one-cell map has two problems, and both must be listed. The threshold of 100000 is
    // checked against what the stage can yield: 56300 points are 5630 percent of its MaxScore of
    // 1000. In the last case the first map is fine, yet the stage is refused as a whole because of
    // its second.
    const Case cases[] = {
        {{{"41.txt", map("30 60 90", "1 1 1 1 1 3")}}, "41", {"Maps/41:6: no knight (code 2)"}},
        {{{"41.txt", map("30 60 90", "2 1 1 1 1 1")}}, "41", {"Maps/41:6: " + noGoal}},
        {{{"41.txt", "Size 1\nCheckBlock 1\nLMT 5\nMaxScore 100\nScore 1 2 3\n2\n"}},
         "41",
         {"Maps/41:1: board size 1 is outside 6..10", "Maps/41:6: " + noGoal}},
        {{{"41.txt", map("60 30 90", "2 1 1 1 1 3")}}, "41", {"Maps/41:1: star thresholds must rise: 30 follows 60"}},
        {{{"41.txt", map("30 60 100000", "2 1 1 1 1 3")}},
         "41",
         {"Maps/41:1: no score passes star threshold 100000: with its own moves the stage scores at most 56300, "
          "5630% of MaxScore 1000"}},
        {{{"R41.txt", map("30 60 90", "1 1 1 1 1 3")}}, "41 --reward", {"Maps/R41:6: no knight (code 2)"}},
        {{{"400-1.txt", good}, {"400-2.txt", map("30 60 90", "1 1 1 1 1 3")}}, "400", {"Maps/400-2:6: no knight (code 2)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problems.front());
        // Each case starts from an empty overlay. Files of an earlier case would otherwise still
        // be found by the map check, and its output would hold more lines than expected.
        std::filesystem::remove_all(Overlay());
        for (const auto& [name, text] : c.texts) WriteFile(Overlay() / "Maps" / name, text);
        std::vector<std::string> args = {"play"};
        // Splits the case's words, so "41 --reward" becomes two arguments; the stage number always
        // ends up at args[1], where the expected message takes it from.
        std::istringstream words(c.stage);
        for (std::string w; words >> w;) args.push_back(w);
        args.insert(args.end(), {"--bot", "--resources", Overlay().string()});
        Result r = Run(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "") << "nothing is played";
        std::string lines;
        for (const auto& line : c.problems) lines += line + "\n";
        EXPECT_EQ(r.err, "lumo-tool: stage " + args[1] + " cannot be played:\n" + lines);
        // The check also goes over the game's own maps. Its output can equal the overlay's
        // problems exactly because the shipped maps add none.
        Result check = Run({"map", "check", "--resources", Overlay().string()});
        EXPECT_EQ(check.code, 1);
        EXPECT_EQ(check.out, lines) << "the same lines as the check";
    }
}

// The check's bound on a stage's score holds in real play: the built-in
// player never scores more on the shipped stages.
TEST_F(LumoToolTest, PlayedScoresStayWithinTheCheckedBound) {
    for (int stage = 1; stage <= 5; ++stage) {
        std::vector<LumoMapData> maps = LumoMapData::LoadMap(stage, false);
        ASSERT_FALSE(maps.empty()) << stage;
        // The bound is computed in the test process from the same map files the tool loads, then
        // compared with what the tool reports for three seeds on each of five stages, 15 games in
        // all.
        const long long most = LumoMapCheck::MostScore(maps);
        for (const char* seed : {"1", "2", "3"}) {
            Result r = Run({"play", std::to_string(stage), "--bot", "--seed", seed});
            ASSERT_EQ(r.code, 0) << r.err;
            const auto j = nlohmann::json::parse(r.out);
            // A game that scored nothing would satisfy any upper bound, so this makes sure that
            // the bot really played.
            EXPECT_GT(j["score"].get<long long>(), 0) << stage << " seed " << seed;
            EXPECT_LE(j["score"].get<long long>(), most) << stage << " seed " << seed;
        }
    }
}

// ---- tables ------------------------------------------------------------------

std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
    // Returns the keys in the order they stand in the text. That works because the parameter is
    // ordered_json; an object parsed as plain nlohmann::json would convert with its keys already
    // sorted by name.
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

// ---- replays -----------------------------------------------------------------

// A stage where a clear can touch the knight and the wizard right below him:
// the player then chooses who walks, by a tap on his cell.
const char* kWizardMap =
    "Size 6\nCheckBlock 1 1 1\nLMT 30\nMaxScore 1000\nMaxWizard 10\nScore 30 60 90\n"
    "2 1 1 1 1 1\n44 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 3\n";

// A recorded game is the same game on the rules alone and through the whole
// scene: replay prints what play printed, whichever way each ran.
TEST_F(LumoToolTest, ReplayPlaysTheRecordedGameAgain) {
    WriteFile(Overlay() / "Maps" / "41.txt", kWizardMap);
    struct Case {
        std::vector<std::string> game;  // after "play"
        bool engineRecords, engineReplays;
    };
    // Each game has the form stage, "--seed", seed, so game[0] and game[2] can label the trace
    // below. A game written in another shape would break that indexing.
    const std::vector<std::string> stage1 = {"1", "--seed", "5"}, stage3 = {"3", "--seed", "2"};
    // Seeds 1, 3 and 4 of the wizard's stage ask who walks; the scene once
    // took a tap on the knight's cell for his partner below.
    const std::vector<std::string> wizard1 = {"41", "--seed", "1"}, wizard3 = {"41", "--seed", "3"},
                                   wizard4 = {"41", "--seed", "4"};
    // Stage 1 runs through all four combinations of recorder and player. The other games take two
    // or fewer, mainly the crossed ones, where the rules and the scene have to agree on each
    // decision.
    const Case cases[] = {
        {stage1, false, false}, {stage1, true, true}, {stage1, false, true}, {stage1, true, false},
        {stage3, false, false}, {stage3, true, true}, {wizard1, false, true}, {wizard1, true, false},
        {wizard3, false, true}, {wizard4, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + c.game[0] + " seed " + c.game[2] + (c.engineRecords ? ", recorded by the scene" : "") +
                     (c.engineReplays ? ", replayed by the scene" : ""));
        const std::string file = (m_dir.path() / "game.json").string();
        std::vector<std::string> play = {"play"};
        play.insert(play.end(), c.game.begin(), c.game.end());
        // The overlay is given for stages 1 and 3 too, where it changes nothing, since it adds
        // only map 41. The bot chooses the taps, and --record writes down those that were played.
        play.insert(play.end(), {"--bot", "--resources", Overlay().string(), "--record", file});
        if (c.engineRecords) play.push_back("--engine");
        Result played = Run(play);
        ASSERT_EQ(played.code, 0) << played.err;
        const auto j = nlohmann::json::parse(played.out);
        EXPECT_GT(j["turns"].get<int>(), 0);
        // The recording must hold exactly as many taps as the game had turns; a lost or doubled
        // tap would show here before the replay is even started.
        EXPECT_EQ(nlohmann::json::parse(test::FileBytes(file))["taps"].size(), j["turns"].get<size_t>());
        // The recording names the stage but does not contain its map, so the replay needs the same
        // --resources to find stage 41 again. Seed and footstep count come from the file.
        std::vector<std::string> replay = {"replay", file, "--resources", Overlay().string()};
        if (c.engineReplays) replay.push_back("--engine");
        Result again = Run(replay);
        ASSERT_EQ(again.code, 0) << again.err;
        EXPECT_EQ(again.out, played.out);
        // The replay has to be silent as well as equal: a warning about a tap that no longer fits
        // would appear on standard error.
        EXPECT_EQ(again.err, "");
    }
}

TEST_F(LumoToolTest, PlayRecordsTheTapsItPlayed) {
    const std::filesystem::path file = m_dir.path() / "game.json";
    // A tap on the knight is played (it does nothing) and recorded.
    Result r = Run({"play", "1", "--seed", "7", "--foot", "4", "--tap", "0,4", "--tap", "0,5", "--tap", "1,4",
                    "--record", file.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string text = test::FileBytes(file);
    const auto j = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(Keys(j), (std::vector<std::string>{"version", "stage", "reward", "seed", "foot", "taps"}));
    // Taps are stored as [x, y], the order used on the command line. The comparison covers the
    // option values, the key order and the number types in one go.
    EXPECT_EQ(j.dump(), R"({"version":1,"stage":1,"reward":false,"seed":7,"foot":4,"taps":[[0,4],[0,5],[1,4]]})");
    EXPECT_EQ(text.back(), '\n');
    // Without --foot, the profile's count (a fresh profile's 3) is recorded.
    ASSERT_EQ(Run({"play", "1", "--record", file.string()}).code, 0);
    EXPECT_EQ(nlohmann::json::parse(test::FileBytes(file))["foot"], 3);
    // Taps given after the stage has ended are not played, so not recorded.
    WriteFile(Overlay() / "Maps" / "41.txt",
              test::SmallMap(6, "1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n3 1 1 1 1 1\n2 1 1 1 1 1\n"));
    r = Run({"play", "41", "--tap", "1,1", "--resources", Overlay().string(), "--record", file.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["result"], "won");
    // The map is won at the start, so the tap at (1, 1) comes too late. The file must then hold an
    // empty list and not leave the key out, since a replay without "taps" is refused.
    EXPECT_EQ(nlohmann::json::parse(test::FileBytes(file))["taps"], nlohmann::json::array());
}

TEST_F(LumoToolTest, ReplayRefusesWhatItCannotPlay) {
    const std::filesystem::path file = m_dir.path() / "game.json";
    const std::string f = file.string();
    // Supplies the five leading fields with valid values, so a case built with it can fail only on
    // its taps or uses. For example, "taps": {} is appended after "foot": 3 and the closing brace
    // is added here.
    auto replay = [](const std::string& fields) {
        return R"({"version": 1, "stage": 1, "reward": false, "seed": 5, "foot": 3, )" + fields + "}";
    };
    struct Case {
        std::string text;
        std::string error;  // after "lumo-tool: FILE: "
    };
    // The version is checked first: {"version": 0} lacks all other fields, yet just the version is
    // reported. Messages count taps and uses from 1, while the index inside a use counts from 0,
    // so [1, "hammer"] is out of range for a replay with one tap. 4294967296 and 4294967297 would
    // become 0 and 1 if cut to 32 bits, which is why they are tested.
    const Case cases[] = {
        // Another version names both.
        {R"({"version": 2, "stage": 1, "reward": false, "seed": 5, "foot": 3, "taps": []})",
         "a replay of version 2; this game plays version 1"},
        {R"({"version": 0})", "a replay of version 0; this game plays version 1"},
        {"", "not a replay: not JSON (parse error at line 1, column 1: syntax error while parsing value - unexpected "
             "end of input; expected '[', '{', or a literal)"},
        {"[1, 2]", "not a replay: not a JSON object"},
        {R"({"stage": 1})", "not a replay: no \"version\""},
        {R"({"version": "1"})", "not a replay: its \"version\" is \"1\", not a whole number"},
        {R"({"version": 1, "stage": 1, "reward": false, "seed": 5, "foot": 3})", "a replay needs \"taps\""},
        {replay(R"("taps": [[0, 4], [1]])"), "tap 2 of the replay is [1]: a tap is [x, y], two whole numbers"},
        {replay(R"("taps": [["0", 4]])"), "tap 1 of the replay is [\"0\",4]: a tap is [x, y], two whole numbers"},
        {replay(R"("taps": [[0, 4294967296]])"),
         "tap 1 of the replay is [0,4294967296]: a tap is [x, y], two whole numbers"},
        {replay(R"("taps": {})"), "a replay's \"taps\" is a list of [x, y] cells, not {}"},
        // Boosters: each names a tap of the replay and a kind, in the order of the taps.
        {replay(R"("taps": [[0, 4]], "uses": {})"), "a replay's \"uses\" is a list of [tap, booster], not {}"},
        {replay(R"("taps": [[0, 4]], "uses": [[0, "axe"]])"),
         "use 1 of the replay is [0,\"axe\"]: a use is [tap, booster], the index of a tap and hammer, summon, sleep or sword"},
        {replay(R"("taps": [[0, 4]], "uses": [[1, "hammer"]])"),
         "use 1 of the replay is [1,\"hammer\"]: a use is [tap, booster], the index of a tap and hammer, summon, sleep or sword"},
        {replay(R"("taps": [[0, 4], [1, 4]], "uses": [[1, "hammer"], [0, "sword"]])"),
         "use 2 of the replay is [0,\"sword\"]: the uses go in the order of their taps, at most one before each tap"},
        {replay(R"("taps": [[0, 4], [1, 4]], "uses": [[1, "hammer"], [1, "sword"]])"),
         "use 2 of the replay is [1,\"sword\"]: the uses go in the order of their taps, at most one before each tap"},
        // Numbers too large for the game are refused, not cut short into another stage.
        {R"({"version": 1, "stage": 4294967297, "reward": false, "seed": 5, "foot": 3, "taps": []})",
         "a replay's \"stage\" is a stage number, not 4294967297"},
        {R"({"version": 1, "stage": 1, "reward": 0, "seed": 5, "foot": 3, "taps": []})",
         "a replay's \"reward\" is true or false, not 0"},
        {R"({"version": 1, "stage": 1, "reward": false, "seed": -5, "foot": 3, "taps": []})",
         "a replay's \"seed\" is a whole number of 0 or more, not -5"},
        {R"({"version": 1, "stage": 1, "reward": false, "seed": 5, "foot": 0, "taps": []})",
         "a replay's \"foot\" is a footstep count of 1 or more, not 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteFile(file, c.text);
        Result r = Run({"replay", f});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "");
        // The whole of standard error is compared: one line that names the file first, then the
        // single fault. The JSON parser's own wording is part of one expected text.
        EXPECT_EQ(r.err, "lumo-tool: " + f + ": " + c.error + "\n");
    }
    // A replay that cannot be read, or a command that does not name one.
    std::filesystem::create_directories(m_dir.path() / "folder.json");
    const std::string missing = (m_dir.path() / "missing.json").string(), folder = (m_dir.path() / "folder.json").string();
    // From here on the file holds a valid replay with no taps, so a refusal below can only be due
    // to the option that was added.
    WriteFile(file, replay(R"("taps": [])"));
    struct Refusal {
        std::vector<std::string> args;
        std::string error;
    };
    const Refusal refusals[] = {
        {{"replay", missing}, "cannot read the replay " + missing + ": does not exist"},
        {{"replay", folder}, "cannot read the replay " + folder + ": is a directory"},
        {{"replay"}, "usage: lumo-tool replay FILE [--engine] [--data-dir DIR]"},
        // What would change the recorded game is refused, not ignored.
        {{"replay", f, "--seed", "9"}, "replay plays the game as it was recorded: --seed does not apply"},
        {{"replay", f, "--bot"}, "replay plays the game as it was recorded: --bot does not apply"},
        {{"replay", f, "--tap", "1,1"}, "replay plays the game as it was recorded: --tap does not apply"},
    };
    for (const Refusal& c : refusals) {
        Result r = Run(c.args);
        EXPECT_EQ(r.code, 1) << c.error;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "lumo-tool: " + c.error + "\n");
    }
}

// A recording that cannot be written is found before the game is played: no
// game, no heart taken from the profile, nothing left behind.
TEST_F(LumoToolTest, PlayRefusesARecordingItCannotWrite) {
    std::filesystem::create_directories(m_dir.path() / "folder");
    const std::string missing = (m_dir.path() / "missing" / "game.json").string();
    const std::string folder = (m_dir.path() / "folder").string();
    const std::filesystem::path player = m_dir.path() / "player";
    struct Case {
        std::string file, why;
    };
    // The reasons differ in kind: the first is the system's own error text, the other two come
    // from looking at the file type. A device is refused as a target even though it could be
    // opened.
    const Case cases[] = {
        {missing, "No such file or directory"},
        {folder, "it is a directory"},
        {"/dev/full", "it is a character device"},
    };
    for (const Case& c : cases) {
        // Runs each case on the rules and through the scene. The empty string stands for the first
        // and must not be passed on, since it would count as an extra argument; the test of
        // *engine below takes care of that.
        for (const char* engine : {"", "--engine"}) {
            std::vector<std::string> args = {"play", "1", "--bot", "--record", c.file, "--data-dir", player.string()};
            if (*engine) args.push_back(engine);
            Result r = Run(args);
            EXPECT_EQ(r.code, 1) << c.file;
            EXPECT_EQ(r.out, "") << "nothing is played";
            EXPECT_EQ(r.err, "lumo-tool: cannot record the game: cannot write " + c.file + ": " + c.why + "\n");
        }
    }
    // player was given as the data folder in all six runs. Had one of them opened the profile
    // before checking the recording, the folder would exist now.
    EXPECT_FALSE(std::filesystem::exists(player)) << "the profile was never opened";
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir.path()))
        if (entry.path().filename() != "stderr.txt") left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"folder"});
}

// The fighting pieces are listed in reading order with what they carry; a
// stage without them lists none.
TEST_F(LumoToolTest, PlayListsTheFightingPieces) {
    for (bool engine : {false, true}) {
        SCOPED_TRACE(engine ? "engine" : "rules");
        // Runs one stage without taps and returns its parsed starting state. It captures the
        // loop's engine flag, so each expectation below is checked on both paths.
        auto play = [&](const std::string& stage) {
            std::vector<std::string> args = {"play", stage};
            if (engine) args.push_back("--engine");
            Result r = Run(args);
            EXPECT_EQ(r.code, 0) << r.err;
            return nlohmann::json::parse(r.out);
        };
        const auto six = play("6");  // the start of stage 6: two monsters, obstacles
        ASSERT_EQ(six["monsters"].size(), 2u);
        EXPECT_EQ(six["monsters"][0]["id"], 1);
        EXPECT_EQ(six["monsters"][0]["cell"], nlohmann::json::array({1, 1}));
        EXPECT_EQ(six["monsters"][0]["count"], 0);
        // The total is drawn at random and no seed is given, so only its range can be checked: any
        // value from 4 to 7 is right.
        EXPECT_GE(six["monsters"][0]["total"], 4);
        EXPECT_LE(six["monsters"][0]["total"], 7);
        EXPECT_EQ(six["monsters"][0]["sleep"], 0);
        int breakable = 0, unbreakable = 0;
        // The conditional picks which of the two counters is increased, so one pass counts both
        // kinds of obstacle.
        for (const auto& o : six["obstacles"]) (o["breakable"] ? breakable : unbreakable) += 1;
        EXPECT_EQ(breakable, 3);
        EXPECT_EQ(unbreakable, 1);
        EXPECT_EQ(six["fellows"], nlohmann::json::array());
        EXPECT_TRUE(six["wizard"].is_null());
        // Pieces a stage does not have come out as null, while lists such as fellows come out
        // empty. A reader has to test for both forms.
        EXPECT_TRUE(six["princess"].is_null());
        EXPECT_EQ(six["summons"], 0);
        EXPECT_EQ(six["wizardCharges"], 0);
        EXPECT_EQ(play("7")["wizard"], nlohmann::json::array({6, 0}));
        const auto eight = play("8");
        EXPECT_EQ(eight["princess"]["cell"], nlohmann::json::array({6, 0}));
        EXPECT_EQ(eight["princess"]["hp"], 3);
        EXPECT_EQ(play("1")["monsters"], nlohmann::json::array());
        EXPECT_TRUE(six["boss"].is_null());
        // The boss of the boss level stands on one of its map's four places.
        const auto boss = play("175")["boss"];
        EXPECT_EQ(boss["kind"], "boss");
        EXPECT_EQ(boss["hp"], 12);
        EXPECT_EQ(boss["maxHp"], 12);
        EXPECT_EQ(boss["stress"], 0) << "the knight starts outside its window";
        EXPECT_EQ(boss["flying"], false);
        // Columns and rows of the four possible anchors. Which one is used may differ from run to
        // run, so the test asks whether the cell belongs to the set.
        const std::set<std::vector<int>> places = {{3, 1}, {1, 4}, {5, 4}, {3, 6}};
        EXPECT_EQ(places.count(boss["cell"].get<std::vector<int>>()), 1u) << boss.dump();
        // The boss covers six cells, and all of them are listed next to the anchor in "cell".
        ASSERT_EQ(boss["cells"].size(), 6u);
        EXPECT_EQ(boss["cells"][0], boss["cell"]) << "the anchor is its first cell in reading order";
        EXPECT_EQ(play("9")["boss"]["kind"], "mboss1");
        EXPECT_EQ(play("10")["boss"]["kind"], "mboss2");
    }
}

// Boosters on stage 6 (the knight at (0, 6), monsters at (1, 1) and (5, 2),
// a breakable obstacle at (3, 2)), on both paths: the counts at the end, the
// two the stage offers, what each does, and the order of --tap and --use.
TEST_F(LumoToolTest, PlayUsesBoostersInTheOrderGiven) {
    for (bool engine : {false, true}) {
        SCOPED_TRACE(engine ? "through the scene" : "on the rules");
        // Takes the arguments by value because it puts the shared words in front of them: play,
        // stage 6 and two of each booster. The expected exit code is 0 unless a call says
        // otherwise, as the one off the board does.
        auto play = [&](std::vector<std::string> args, int code = 0) {
            args.insert(args.begin(), {"play", "6", "--items", "2"});
            if (engine) args.push_back("--engine");
            Result r = Run(args);
            EXPECT_EQ(r.code, code) << r.err;
            return r;
        };
        auto json = [&](std::vector<std::string> args) { return nlohmann::json::parse(play(std::move(args)).out); };
        const auto hammer = json({"--use", "hammer:3,2"});
        // Two of each were handed out, so the strike leaves one hammer and the other kinds
        // untouched.
        EXPECT_EQ(hammer["items"], nlohmann::json::parse(R"({"hammer": 1, "summon": 2, "sleep": 2, "sword": 2})"));
        EXPECT_EQ(hammer["offered"], nlohmann::json::parse(R"(["sword", "summon"])"));
        // The stage begins with 30 moves, the number the sleep case below still shows; the hammer
        // takes one of them.
        EXPECT_EQ(hammer["moves"], 29) << "a strike costs a move";
        EXPECT_EQ(hammer["score"], 0) << "and scores nothing";
        // The obstacle at (3, 2) must be gone. It is looked for by cell, so the other obstacles
        // may stay or change their order.
        for (const auto& o : hammer["obstacles"]) EXPECT_NE(o["cell"], nlohmann::json::array({3, 2}));
        const auto pill = json({"--use", "sleep:1,1"});
        EXPECT_EQ(pill["monsters"][0]["sleep"], 3);
        EXPECT_EQ(pill["moves"], 30) << "the pill costs no move";
        EXPECT_EQ(pill["items"]["sleep"], 1);
        const auto back = json({"--use", "sword:0,6"});  // the knight: not a target
        // The knight's own cell is no valid target for the sword. The use is cancelled without an
        // error: the exit code stays 0 and the count is still 2.
        EXPECT_EQ(back["items"]["sword"], 2) << "a cancelled booster comes back";
        // Off the board: refused before the booster is chosen.
        const Result off = play({"--use", "sword:7,0"}, 1);
        // Leaving the board is treated differently from a wrong target on it: the run fails with a
        // message and prints no state. The board is 7x7, so column 7 is the first one outside.
        EXPECT_EQ(off.out, "");
        EXPECT_EQ(off.err, "lumo-tool: tap 7,0 is off the board: it is 7x7, cells 0,0 to 6,6\n");
        const auto fellow = json({"--use", "summon:3,3"});
        ASSERT_EQ(fellow["fellows"].size(), 1u);
        EXPECT_EQ(fellow["fellows"][0], nlohmann::json::parse(R"({"cell": [3, 3], "attacks": 1})"));
        // None left: an error naming the booster.
        Result none = Run({"play", "6", "--items", "0", "--use", "hammer:3,2"});
        EXPECT_EQ(none.code, 1);
        EXPECT_NE(none.err.find("hammer"), std::string::npos) << none.err;
        // The steps go in the order given: the recording says before which tap the booster came.
        const std::string file = (m_dir.path() / "uses.json").string();
        // The number is the index of the tap that the booster comes before. With the booster first
        // it is 0, with one tap before it, 1. An index must point at a recorded tap, so the
        // booster's own cell is recorded as a tap too: the second game gave just one --tap, yet
        // its use has index 1.
        for (const auto& [args, use] : std::vector<std::pair<std::vector<std::string>, int>>{
                 {{"--use", "summon:3,3", "--tap", "0,6"}, 0}, {{"--tap", "0,6", "--use", "summon:3,3"}, 1}}) {
            std::vector<std::string> a = args;
            a.insert(a.end(), {"--record", file});
            play(a);
            const auto replay = nlohmann::json::parse(test::FileBytes(file));
            // Compares the complete list of uses, so a booster recorded twice or under a wrong tap
            // fails here.
            EXPECT_EQ(replay["uses"], nlohmann::json::parse("[[" + std::to_string(use) + ", \"summon\"]]"));
            // The replay plays the same game again.
            Result again = Run({"replay", file});
            EXPECT_EQ(again.code, 0) << again.err;
            EXPECT_EQ(nlohmann::json::parse(again.out)["fellows"], nlohmann::json::parse(play(args).out)["fellows"]);
        }
    }
    // The count would have two sources, the option and the profile's stock, so the combination is
    // refused.
    Result both = Run({"play", "6", "--items", "2", "--data-dir", (m_dir.path() / "p").string()});
    EXPECT_EQ(both.code, 1) << "--items does not mix with a profile's own boosters";
    Result bad = Run({"play", "6", "--use", "axe:1,1"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find("axe"), std::string::npos);
}

// A game recorded with a booster and replayed on a player's profile takes
// that booster from the profile's own stock, as playing it did; the other
// kinds keep their counts.
TEST_F(LumoToolTest, ReplayOnADataFolderTakesItsBoostersFromThatProfile) {
    const std::filesystem::path dir = m_dir.path() / "player";
    const std::string store = (dir / "prefs.sqlite").string();
    // Gives the profile five of two kinds. item_1 is the hammer the game uses up, and item_4 is
    // the control that must stay at 5.
    for (const char* key : {"item_1", "item_4"}) ASSERT_EQ(Run({"prefs", "set", key, "5", "--store", store}).code, 0);
    // Reads both counts back from disk with a separate run, as the pair of item_1 and item_4.
    auto items = [&] {
        Result r = Run({"profile", "show", "--data-dir", dir.string()});
        EXPECT_EQ(r.code, 0) << r.err;
        const auto j = nlohmann::json::parse(r.out);
        return std::pair<int, int>{j["items"][1], j["items"][4]};
    };
    const std::string file = (m_dir.path() / "hammer.json").string();
    Result played = Run({"play", "6", "--use", "hammer:3,2", "--data-dir", dir.string(), "--record", file});
    ASSERT_EQ(played.code, 0) << played.err;
    EXPECT_EQ(items(), (std::pair<int, int>{4, 5}));
    // What is left after the recorded game. Each replay takes one more from the same profile: 5,
    // then 4 after playing, 3 after the replay on the rules and 2 after the one through the scene.
    int hammers = 4;
    for (bool engine : {false, true}) {
        SCOPED_TRACE(engine ? "through the scene" : "on the rules");
        std::vector<std::string> args = {"replay", file, "--data-dir", dir.string()};
        if (engine) args.push_back("--engine");
        Result again = Run(args);
        ASSERT_EQ(again.code, 0) << again.err;
        --hammers;
        // The count printed by the replay and the one saved in the profile are checked separately,
        // since a replay could show the right number and fail to save it, or the other way round.
        EXPECT_EQ(nlohmann::json::parse(again.out)["items"]["hammer"], hammers);
        EXPECT_EQ(items(), (std::pair<int, int>{hammers, 5}));
    }
}

// The event stream a play writes is the same on the rules alone and through
// the scene, one JSON object per line.
TEST_F(LumoToolTest, PlayWritesTheSameEventsOnBothPaths) {
    const std::string rules = (m_dir.path() / "rules.jsonl").string(), scene = (m_dir.path() / "scene.jsonl").string();
    ASSERT_EQ(Run({"play", "1", "--bot", "--seed", "3", "--events", rules}).code, 0);
    ASSERT_EQ(Run({"play", "1", "--bot", "--seed", "3", "--engine", "--events", scene}).code, 0);
    const std::string a = test::FileBytes(rules), b = test::FileBytes(scene);
    // Compares bytes, so the order of events and the spelling of each object must agree, not
    // merely the set of events.
    EXPECT_EQ(a, b);
    std::istringstream lines(a);
    int n = 0, cleared = 0;
    // Counts the lines in the loop's step. A line that is not a complete JSON object makes the
    // parser throw, which fails the test.
    for (std::string line; std::getline(lines, line); ++n) {
        const auto j = nlohmann::json::parse(line);
        cleared += j["kind"] == "BlockCleared";
    }
    // Low limits that guard against two empty or nearly empty files, which would also have been
    // equal.
    EXPECT_GT(n, 100);
    EXPECT_GT(cleared, 10);
    Result bad = Run({"play", "1", "--events", (m_dir.path() / "no" / "such" / "e.jsonl").string()});
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find("cannot write the events"), std::string::npos) << bad.err;
}

TEST_F(LumoToolTest, UsageListsPlayAndReplay) {
    Result r = Run({"--help"});
    EXPECT_EQ(r.code, 0);
    // The text must match to the space, line breaks included, so a new option for play has to be
    // added here as well.
    EXPECT_NE(r.out.find("  play STAGE [--reward] [--seed S] [--foot N] [--tap X,Y ...] [--use KIND:X,Y ...] [--items N]\n"
                              "             [--bot [--max-turns N]]\n"
                         "       [--data-dir DIR] [--engine] [--record FILE] [--events FILE] [--stats]\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("--stats prints the speed (simulated time, turns a second)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  replay FILE [--engine] [--data-dir DIR] [--stats]\n"), std::string::npos) << r.out;
}


TEST_F(LumoToolTest, TablesShowPrintsRecordsWithTheirFieldNames) {
    // Quest and Mission records have the same fields, so both tables share this list.
    const std::vector<std::string> quest = {"nMapID", "nID", "eType", "nTargetID", "nAmount", "nRewardGold",
                                            "strDescKo", "strDescEn", "strDescJa", "strDescTh"};
    const std::map<std::string, std::vector<std::string>> fields = {
        {"Quest", quest},
        {"Mission", quest},
        {"Item", {"eID", "nPrice", "strNameEn", "strDescEn", "strGotMsgEn", "strNameKo", "strDescKo", "strGotMsgKo",
                  "strNameJa", "strDescJa", "strGotMsgJa", "strNameTh", "strDescTh", "strGotMsgTh"}},
        {"StageItem", {"nMapID", "eItemFirst", "eItemSecond"}},
        {"StageLock", {"nID", "nStar"}},
        {"WorldHistory", {"nLevel", "WorldNum", "HistroyKey"}},
    };
    // Runs on the game's own tables. Each record is compared, so a field left out of a single row
    // would be noticed, and a table without records stops the test.
    for (const auto& [name, keys] : fields) {
        Result r = Run({"tables", "show", name});
        ASSERT_EQ(r.code, 0) << name << ": " << r.err;
        const auto records = nlohmann::ordered_json::parse(r.out);
        ASSERT_TRUE(records.is_array() && !records.empty()) << name;
        for (const auto& record : records) EXPECT_EQ(Keys(record), keys) << name;
    }

    // An overlay table with a reward row; records come in key order.
    WriteFile(Overlay() / "Data" / "Quest.csv",
              "level,level_reward,id,type,target_id,amount,reward_gold,descKo,descEn,descJa,descTh\n"
              "12,1,7,2,3,10,25,ko,en,ja,th\n4,0,2,16,4,1,10,k,e,j,t\n");
    Result r = Run({"tables", "show", "Quest", "--resources", Overlay().string()});
    ASSERT_EQ(r.code, 0) << r.err;
    auto records = nlohmann::json::parse(r.out);
    ASSERT_EQ(records.size(), 2u);
    // The overlay file lists the row with id 7 first, but that row has level 12 and the reward
    // flag, so its key is the larger one and the row with id 2 leads the output.
    EXPECT_EQ(records[0]["nID"], 2);
    // level 12 with level_reward 1 becomes nMapID 10012, that is 10000 + 12: reward maps get
    // numbers of their own above the ordinary stages.
    EXPECT_EQ(records[1], nlohmann::json::parse(R"({"nMapID": 10012, "nID": 7, "eType": 2, "nTargetID": 3, "nAmount": 10,
        "nRewardGold": 25, "strDescKo": "ko", "strDescEn": "en", "strDescJa": "ja", "strDescTh": "th"})"));

    r = Run({"tables", "show", "Quest", "--id", "7", "--resources", Overlay().string()});
    ASSERT_EQ(r.code, 0) << r.err;
    // With --id the command prints the single record as an object and not as an array of one.
    EXPECT_EQ(nlohmann::json::parse(r.out), records[1]);
    // StageItem has no id column of its own; --id matches the map number there.
    r = Run({"tables", "show", "StageItem", "--id", "1"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["nMapID"], 1);
    r = Run({"tables", "show", "Item", "--id", "9"});
    ASSERT_EQ(r.code, 0) << r.err;
    // An id that is not in the table is not an error. The exit code is 0 and each field has its
    // zero or empty value, so a script cannot tell this from the exit code.
    EXPECT_EQ(nlohmann::json::parse(r.out)["nPrice"], 0) << "a missing key shows the empty record";
    EXPECT_EQ(nlohmann::json::parse(r.out)["strNameEn"], "");
}

TEST_F(LumoToolTest, TablesShowErrors) {
    WriteFile(Overlay() / "Data" / "StageLock.csv", "id,star\n1,45\n1,90\n");
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"tables", "show", "Quests"}, "unknown table \"Quests\""},
        {{"tables", "show"}, "usage"},
        {{"tables", "show", "Item", "--id", "two"}, "--id"},
        {{"tables", "list"}, "usage"},
        {{"tables", "show", "StageLock", "--resources", Overlay().string()},
         "Data/StageLock.csv:3: id 1 appears twice"},
    };
    for (const auto& [args, error] : cases) {
        Result r = Run(args);
        EXPECT_EQ(r.code, 1) << args.back();
        EXPECT_EQ(r.out, "") << args.back();
        EXPECT_NE(r.err.find(error), std::string::npos) << args.back() << ": " << r.err;
        // If the first and last places of the text are the same, it occurs once. The check before
        // it is needed, because both searches also agree when the text is not found at all.
        EXPECT_EQ(r.err.find(error), r.err.rfind(error)) << "said once: " << r.err;
    }
}

// An overlay table that is no table stops the show instead of letting the
// game's own table through.
TEST_F(LumoToolTest, TablesShowRefusesAnOverlayTableThatIsNoTable) {
    // Each of the five files stands in for a table the game also has, so falling back to the
    // shipped one would give exit code 0 and a plausible output. That is what the checks of code
    // and empty output rule out.
    const auto data = Overlay() / "Data";
    WriteFile(data / "Item.csv", "");
    WriteFile(data / "Quest.csv", "level,level_reward,id,id\n1,0,1,1\n");
    std::filesystem::create_directories(data / "StageLock.csv");
    ASSERT_EQ(::mkfifo((data / "StageItem.csv").c_str(), 0600), 0);
    // The link is followed, so the message speaks of a character device, the type of the target,
    // while it names the path of the link.
    std::filesystem::create_symlink("/dev/null", data / "WorldHistory.csv");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Item", "Data/Item.csv:1: no header line: the text is empty"},
        {"Quest", "Data/Quest.csv:1: column \"id\" appears twice in the header"},
        {"StageLock", (data / "StageLock.csv").string() + ": is a directory"},
        {"StageItem", (data / "StageItem.csv").string() + ": is a FIFO"},
        {"WorldHistory", (data / "WorldHistory.csv").string() + ": is a character device"},
    };
    for (const auto& [table, error] : cases) {
        Result r = Run({"tables", "show", table, "--resources", Overlay().string()}, {"timeout", "20"});
        EXPECT_EQ(r.code, 1) << table;
        EXPECT_EQ(r.out, "") << table;
        EXPECT_NE(r.err.find(error), std::string::npos) << table << ": " << r.err;
    }
}

// Whole tables as a host serves them.
std::map<std::string, std::string> HostTables() {
    const std::string quest = "level,level_reward,id,type,target_id,amount,reward_gold,descKo,descEn,descJa,descTh\n";
    std::string item = "id,price,nameEn,descEn,got_msgEn,nameKo,descKo,got_msgKo,nameJa,descJa,got_msgJa,"
                       "nameTh,descTh,got_msgTh\n";
    // Four rows of 14 values: id, price and three texts for each of four languages, as many as the
    // header has columns. The fetch test expects exactly these four records.
    for (int id = 1; id <= 4; ++id) item += std::to_string(id) + ",20,n,d,g,n,d,g,n,d,g,n,d,g\n";
    // Keys are the table names used in the addresses. The row counts matter to the fetch test: two
    // quests and three stage locks are among its expected numbers.
    return {
        {"Quest", quest + "1,0,1,16,1,1,10,a,b,c,d\n1,0,2,1,0,3,15,a,b,c,d\n"},
        {"Mission", quest + "1,0,11,1,0,1,0,a,b,c,d\n"},
        {"Item", item},
        {"StageItem", "level,level_reward,item1,item2\n1,0,1,4\n"},
        {"StageLock", "id,star\n1,45\n2,90\n3,135\n"},
        {"WorldHistory", "Level,worldNum,histroyKey\n1,1,History.World1.1\n"},
    };
}

TEST_F(LumoToolTest, TablesFetchReportsEveryTable) {
    const std::map<std::string, std::string> texts = HostTables();
    test::TestHttpServer server;
    for (const auto& [name, text] : texts) server.Set("/game-data/" + name + ".csv", test::HttpResponse("200 OK", text));
    const std::vector<std::string> order = {"Quest", "Mission", "Item", "StageItem", "StageLock", "WorldHistory"};

    // This address ends in a slash and later ones do not. Both must lead to /game-data/NAME.csv,
    // the path the server answers, so the tool may neither double nor omit the slash.
    Result r = Run({"tables", "fetch", "--url", server.Url("/")});
    ASSERT_EQ(r.code, 0) << r.err;
    auto json = nlohmann::ordered_json::parse(r.out);
    // The report follows the fixed order of the tables, not the alphabetical order in which the
    // std::map filled the server.
    EXPECT_EQ(Keys(json), order);
    EXPECT_EQ(json["Quest"].dump(), R"({"downloaded":true,"loaded":true,"records":2})");
    EXPECT_EQ(json["StageLock"]["records"], 3);

    // The host from settings.txt in the data folder; one table missing there.
    server.Set("/game-data/StageLock.csv", test::HttpResponse("404 Not Found", ""));
    const auto data = m_dir.path() / "data";
    WriteFile(data / "settings.txt", "data_url = " + server.Url() + "\n");
    // Removes LUMO_DATA_URL from the environment, so a value set on the machine running the tests
    // cannot take the place of the address in settings.txt.
    r = Run({"tables", "fetch"}, {"-u", "LUMO_DATA_URL", "LUMO_DATA_DIR=" + data.string()});
    EXPECT_EQ(r.code, 1);
    json = nlohmann::ordered_json::parse(r.out);
    EXPECT_EQ(json["StageLock"].dump(), R"({"downloaded":false,"loaded":false,"records":0})");
    // One failed table does not stop the others: they are still fetched and reported, and just the
    // exit code says that the set is not whole.
    EXPECT_EQ(json["Item"].dump(), R"({"downloaded":true,"loaded":true,"records":4})");
    EXPECT_NE(r.err.find("StageLock not downloaded: HTTP 404"), std::string::npos) << r.err;
    // One request in each of the two runs so far. A retry or a second download of the same table
    // would raise the count.
    EXPECT_EQ(server.Requests("/game-data/Quest.csv"), 2);

    // Texts that are not the whole table fail the fetch.
    const std::vector<std::pair<std::string, std::string>> broken = {
        {test::HttpResponseWithoutLength("200 OK", texts.at("Quest") + "2,0,3,7,0,2,10,"),
         "Quest not downloaded: /game-data/Quest.csv:4: the last row is cut short"},
        {test::HttpResponse("200 OK", texts.at("Item")),
         "Quest not downloaded: /game-data/Quest.csv:1: the header has no"},
        {test::HttpResponse("200 OK", "level,level_reward,id,type\r1,0,1,16\r"), "bare carriage return"},
        {test::HttpResponse("200 OK", texts.at("Quest").substr(0, texts.at("Quest").find('\n') + 1)),
         "a header without rows"},
    };
    // Puts the lock table back, so that Quest is the only table failing in the loop below and the
    // exit code can be traced to it.
    server.Set("/game-data/StageLock.csv", test::HttpResponse("200 OK", texts.at("StageLock")));
    for (const auto& [response, error] : broken) {
        server.Set("/game-data/Quest.csv", response);
        r = Run({"tables", "fetch", "--url", server.Url()});
        EXPECT_EQ(r.code, 1) << error;
        json = nlohmann::ordered_json::parse(r.out);
        // A text that arrived but was rejected counts as not downloaded, so the report looks like
        // the one for the 404 above; the reason is on standard error.
        EXPECT_EQ(json["Quest"].dump(), R"({"downloaded":false,"loaded":false,"records":0})") << error;
        EXPECT_EQ(json["StageLock"]["downloaded"], true) << error;
        EXPECT_NE(r.err.find(error), std::string::npos) << r.err;
    }

    // No host anywhere.
    r = Run({"tables", "fetch"}, {"-u", "LUMO_DATA_URL", "LUMO_DATA_DIR=" + (m_dir.path() / "empty").string()});
    EXPECT_EQ(r.code, 1);
    // No table was tried, so not even an empty report is printed. This differs from a failed
    // fetch, which prints JSON with exit code 1.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("no data host"), std::string::npos) << r.err;

    // A host no download could reach is refused once, naming its scheme and
    // not the address (it may hold a token).
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> env;
        std::string says;
    } refused[] = {
        {{"--url", "ftp://secret@host/x"}, {}, "--url is refused: its scheme is \"ftp\"; only http:// and https:// addresses are fetched"},
        {{"--url", "host.example/x"}, {}, "--url is refused: it has no scheme; only http:// and https:// addresses are fetched"},
        {{}, {"LUMO_DATA_URL=file:///srv/tables"}, "the data host is refused: its scheme is \"file\"; only http:// and https:// addresses are fetched"},
    };
    for (const auto& c : refused) {
        std::vector<std::string> args = {"tables", "fetch"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        r = Run(args, c.env);
        EXPECT_EQ(r.code, 1) << c.says;
        EXPECT_EQ(r.out, "") << c.says;
        // The complete message is compared, so an address repeated anywhere in it would fail the
        // test. The words at the start tell whether the option or the environment supplied it.
        EXPECT_EQ(r.err, "lumo-tool: " + c.says + "\n");
    }
}

// profile show: the profile as the game loads it, with exactly these keys.
TEST_F(LumoToolTest, ProfileShowPrintsTheLoadedProfile) {
    const std::filesystem::path dir = m_dir.path() / "player";
    const std::string store = (dir / "prefs.sqlite").string();
    // No folder: refused; a folder without a store: a first start's defaults.
    Result none = Run({"profile", "show", "--data-dir", dir.string()});
    // A folder that does not exist is taken for a mistyped path, while an existing folder without
    // a store, tested next, counts as a player who has not started yet.
    EXPECT_EQ(none.code, 1);
    EXPECT_NE(none.err.find("no store at"), std::string::npos) << none.err;
    std::filesystem::create_directories(dir);
    Result fresh = Run({"profile", "show", "--data-dir", dir.string()});
    ASSERT_EQ(fresh.code, 0) << fresh.err;
    const auto defaults = nlohmann::json::parse(fresh.out);
    EXPECT_EQ(defaults["gold"], 30);
    EXPECT_EQ(defaults["heart"], 3);
    EXPECT_EQ(defaults["stageIdNow"], -1);
    EXPECT_EQ(defaults["isInit"], true);
    EXPECT_FALSE(std::filesystem::exists(store)) << "looking makes no store";
    EXPECT_EQ(Run({"profile", "show", "--store", store}).code, 1) << "--store names a file that must exist";

    // Writes one entry of each notation through prefs set. In score, "5&100,10012&40" means 100
    // points for map 5 and 40 for map 10012. A number at the end of a name, as in item_2 or
    // RewardFirst3, is the index in the list shown later.
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"gold", "120"}, {"heart", "1"}, {"score", "5&100,10012&40"}, {"item_2", "7"},
             {"isLockStage_0", "0"}, {"init", "0"}, {"mylang", "KO"}, {"RewardFirst3", "10004"},
             {"ClearWorld_1", "2"}, {"Manyscore", "900"}, {"charge", "2027-03-15T10:00:00"},
             {"login", "2027-03-14T08:30:00"}, {"BossMap", "1"}, {"stageIdNow", "17"}})
        ASSERT_EQ(Run({"prefs", "set", key, value, "--store", store}).code, 0) << key;

    Result r = Run({"profile", "show", "--data-dir", dir.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto j = nlohmann::ordered_json::parse(r.out);
    std::vector<std::string> keys;
    for (const auto& item : j.items()) keys.push_back(item.key());
    // The complete list in order: a new, renamed or moved key of the profile output has to be
    // entered here too.
    EXPECT_EQ(keys, (std::vector<std::string>{"gold", "heart", "star", "stageIdNow", "stageIdNext", "footstepCount",
                                              "items", "locks", "isInit", "isFirstUpgrade", "lastPrincess",
                                              "lastMerchant", "bossMap", "language", "scores", "manyScore",
                                              "dayClearLevel", "newQuestCount", "worldClear", "rewardFirst", "charge",
                                              "login", "gameLogin", "initTime"}));
    EXPECT_EQ(j["gold"], 120);
    EXPECT_EQ(j["heart"], 1);
    EXPECT_EQ(j["star"], 0);
    EXPECT_EQ(j["stageIdNow"], 17);
    // No entry was written for stageIdNext, star or footstepCount, so the values here are the
    // defaults that fill the gaps of an otherwise used profile.
    EXPECT_EQ(j["stageIdNext"], -1);
    EXPECT_EQ(j["footstepCount"], 3);
    EXPECT_EQ(j["items"], nlohmann::json::parse("[0, 0, 7, 0, 0]"));
    ASSERT_EQ(j["locks"].size(), 14u);
    EXPECT_EQ(j["locks"][0], false);
    EXPECT_EQ(j["locks"][13], true) << "a lock without a key is still locked";
    EXPECT_EQ(j["isInit"], false);
    EXPECT_EQ(j["bossMap"], true);
    EXPECT_EQ(j["language"], "KO");
    EXPECT_EQ(j["scores"], nlohmann::ordered_json::parse(R"({"5": 100, "10012": 40})")) << "in the order they were added";
    EXPECT_EQ(j["manyScore"], 900);
    // ClearWorld_1 sets index 1 of seven; the entries not stored read as 0.
    EXPECT_EQ(j["worldClear"], nlohmann::json::parse("[0, 2, 0, 0, 0, 0, 0]"));
    EXPECT_EQ(j["rewardFirst"][3], 10004);
    EXPECT_EQ(j["rewardFirst"].size(), 12u);
    EXPECT_EQ(j["charge"], "2027-03-15T10:00:00");
    EXPECT_EQ(j["login"], "2027-03-14T08:30:00");
    // The date used for a time that was never stored. initTime is different: it is filled with the
    // moment of loading, so just its being a valid date can be checked.
    EXPECT_EQ(j["gameLogin"], "0001-01-01T00:00:00");
    EXPECT_TRUE(GValueParse::TryDate(j["initTime"].get<std::string>())) << "missing: the time of loading";

    // --store names the file itself; both at once is an error.
    auto byFile = nlohmann::ordered_json::parse(Run({"profile", "show", "--store", store}).out);
    // A copy, since j is const and initTime has to be taken out before the comparison.
    auto byDir = j;
    byFile.erase("initTime");  // "now" when missing: may be a second later
    byDir.erase("initTime");
    EXPECT_EQ(byFile, byDir);
    Result both = Run({"profile", "show", "--store", store, "--data-dir", dir.string()});
    EXPECT_EQ(both.code, 1);
    EXPECT_EQ(both.out, "");
    EXPECT_EQ(Run({"profile", "list"}).code, 1);
}

// The quests as the game keeps them: none at a first start, accepted once a
// map has a score (as the world map does), advanced by a stage played on the
// profile, which also reports the map's missions.
TEST_F(LumoToolTest, QuestsAreAcceptedShownAndAdvancedByPlay) {
    const std::string header = "level,level_reward,id,type,target_id,amount,reward_gold,descKo,descEn,descJa,descTh\n";
    WriteFile(Overlay() / "Data" / "Quest.csv",
              header + "1,0,1,16,1,1,10,a,b,c,d\n1,0,2,1,0,3,15,a,b,c,d\n2,0,3,7,0,2,15,a,b,c,d\n");
    // Two missions for map 1. They are reported with the stage, while quests live in the profile
    // and have to be accepted first.
    WriteFile(Overlay() / "Data" / "Mission.csv", header + "1,0,11,1,0,1,0,a,b,c,d\n1,0,12,8,0,1,0,a,b,c,d\n");
    const std::filesystem::path dir = m_dir.path() / "player";
    const std::string store = (dir / "prefs.sqlite").string();
    std::filesystem::create_directories(dir);
    // Puts --resources before the command, so these runs also test that position. As in the play
    // tests, an empty output is read as {} so that the exit code is the error that gets reported.
    auto quests = [&](const std::vector<std::string>& words) {
        std::vector<std::string> args = {"--resources", Overlay().string(), "quests"};
        args.insert(args.end(), words.begin(), words.end());
        Result r = Run(args);
        EXPECT_EQ(r.code, 0) << r.err;
        return nlohmann::ordered_json::parse(r.out.empty() ? "{}" : r.out);
    };
    EXPECT_EQ(quests({"show", "--data-dir", dir.string()}),
              nlohmann::ordered_json::parse(R"({"accepted": [], "completed": [], "newQuestCount": 0})"));

    // A score on map 1 is what opens that map's quests, 1 and 2. Map 2 has no score, so its quest
    // 3 is not accepted.
    ASSERT_EQ(Run({"prefs", "set", "score", "1&500", "--store", store}).code, 0);
    const auto accepted = quests({"accept", "--data-dir", dir.string()});
    EXPECT_EQ(accepted, nlohmann::ordered_json::parse(R"({"accepted": [
        {"id": 1, "amount": 0, "need": 1, "done": false}, {"id": 2, "amount": 0, "need": 3, "done": false}],
        "completed": [], "newQuestCount": 2})"))
        << "map 2's quest waits for a score there";
    // A second accept must change nothing: no quest is listed twice, no progress is reset and the
    // count of new quests stays 2.
    EXPECT_EQ(quests({"accept", "--data-dir", dir.string()}), accepted) << "accepted once";

    Result play = Run({"--resources", Overlay().string(), "play", "1", "--bot", "--data-dir", dir.string()});
    ASSERT_EQ(play.code, 0) << play.err;
    const auto j = nlohmann::json::parse(play.out);
    ASSERT_EQ(j["result"], "won");
    EXPECT_EQ(j["missions"], nlohmann::json::parse(
                                 R"([{"id": 11, "remaining": 0, "done": true}, {"id": 12, "remaining": 0, "done": true}])"));
    // The entries follow the order in which the events of the game advanced them, so quest 2 comes
    // before quest 1, unlike the list by id that quests show prints afterwards.
    EXPECT_EQ(j["quests"], nlohmann::json::parse(R"([{"id": 2, "amount": 1}, {"id": 1, "amount": 1}])"))
        << "the key first, the stage clear at the end";
    const auto after = quests({"show", "--store", store});
    EXPECT_EQ(after["accepted"], nlohmann::ordered_json::parse(R"([
        {"id": 1, "amount": 1, "need": 1, "done": true}, {"id": 2, "amount": 1, "need": 3, "done": false}])"));

    // Without a data folder nothing is accepted, so nothing advances.
    Result bare = Run({"--resources", Overlay().string(), "play", "1", "--bot"});
    ASSERT_EQ(bare.code, 0) << bare.err;
    EXPECT_EQ(nlohmann::json::parse(bare.out)["quests"], nlohmann::json::array());

    // The store exists by now, so the refusal is about the option: accept changes the profile and
    // works on a data folder, whereas show also takes a single file.
    EXPECT_EQ(Run({"quests", "accept", "--store", store}).code, 1);
    EXPECT_EQ(Run({"quests", "list"}).code, 1);
}

// Every cue the game can ask for, with whether a file serves it.
TEST_F(LumoToolTest, SoundListSaysForEveryCueWhetherItHasAFile) {
    // The content is plain text and no sound, which shows that the list looks for the file and
    // does not decode it.
    WriteFile(Overlay() / "Sounds" / "SFX" / "BasicPopout.ogg", "not checked here");
    Result r = Run({"--resources", Overlay().string(), "sound", "list"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::set<std::string> lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        // Each line is a state, a tab and the cue's name, so names with spaces can be split off
        // reliably.
        EXPECT_TRUE(line.rfind("ok\t", 0) == 0 || line.rfind("missing\t", 0) == 0) << line;
        lines.insert(line);
    }
    EXPECT_TRUE(lines.count("ok\tSounds/SFX/BasicPopout"));
    EXPECT_TRUE(lines.count("ok\tSounds/Test/SFX Click")) << "a template's own button sound";
    // These cues have to be listed, but either state will do, so the test does not depend on which
    // of these sound files are installed.
    for (const char* cue : {"Sounds/BGM/BGM(BossLv)", "Sounds/ENV/ENV Forest", "Sounds/SFX/InGame/BlockBreak/Block-10-3",
                            "Sounds/VOICE/knight/VOICE knight (Refresh)", "Sound/Popout"})
        EXPECT_TRUE(lines.count(std::string("ok\t") + cue) || lines.count(std::string("missing\t") + cue)) << cue;
    EXPECT_EQ(Run({"sound", "play"}).code, 1);
}

TEST_F(LumoToolTest, ProfileShowLooksWithoutTouchingTheStore) {
    const std::filesystem::path dir = m_dir.path() / "player";
    const std::string store = (dir / "prefs.sqlite").string();
    const std::string other = "abcdefghijklmnopqrstuvwxyz012345";
    // Writes the two entries under different keys into one store. Read with the built-in key, gold
    // cannot be decrypted and falls back to its default of 30, while Star is read as 9.
    ASSERT_EQ(Run({"prefs", "set", "gold", "120", "--store", store, "--key", other}).code, 0);
    ASSERT_EQ(Run({"prefs", "set", "Star", "9", "--store", store}).code, 0);
    const std::string bytes = test::FileBytes(store);

    Result r = Run({"profile", "show", "--store", store});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["gold"], 30) << "what the game would play with";
    EXPECT_EQ(j["star"], 9);
    EXPECT_NE(r.err.find("1 stored entry cannot be read"), std::string::npos) << r.err;
    // A command that only looks may not rewrite the store to drop the entry it could not read;
    // under the right key that entry is still good.
    EXPECT_EQ(test::FileBytes(store), bytes);
    // The folder holds the store alone. stderr.txt is one level up in m_dir, so unlike in the
    // other listings it does not count here.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1)
        << "no copy kept";

    // Replaces the database by 4000 bytes that have no SQLite header, so the whole store is
    // unreadable and not just one entry as before. The command then has to fail instead of showing
    // defaults.
    WriteFile(store, std::string(4000, 'x'));
    Result damaged = Run({"profile", "show", "--store", store});
    EXPECT_EQ(damaged.code, 1);
    EXPECT_NE(damaged.err.find("cannot read the store"), std::string::npos) << damaged.err;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1)
        << "nothing moved aside";
}

// Levels for the solver's commands: 41 can be won, 42 has no knight, 43
// has one move for a walk of several.
class LevelCommandTest : public LumoToolTest {
protected:
    // Runs before each test of this fixture. All three levels share one board, with the princess
    // at (0, 0), the key at (2, 2) and the knight at (0, 5), and differ in one respect each, so a
    // different result can be traced to that one change.
    void SetUp() override {
        const std::string rows = "3 1 1 1 1 1\n1 1 1 1 1 1\n1 1 6 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n2 1 1 1 1 1\n";
        const std::string refill = "CreateBlock 1 1 1 1 1 1 0 0 0 0\n";
        WriteFile(Overlay() / "Maps" / "41.txt", test::SmallMap(6, rows, refill));
        WriteFile(Overlay() / "Maps" / "42.txt",
                  test::SmallMap(6, "3 1 1 1 1 1\n1 1 1 1 1 1\n1 1 6 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n", refill));
        std::string hopeless = test::SmallMap(6, rows, refill);
        // Relies on SmallMap writing the line "LMT 20". If that limit changed, find would return
        // npos and replace would throw out_of_range, failing each test of this fixture in its
        // setup.
        hopeless.replace(hopeless.find("LMT 20"), 6, "LMT 1");
        WriteFile(Overlay() / "Maps" / "43.txt", hopeless);
    }
};

// Checks the solver's claim from outside: the taps it prints are handed to an ordinary play with
// seed 1, which has to win with the same number of turns and the same stars.
TEST_F(LevelCommandTest, SolvePrintsItsKeysInOrderAndTapsThatWin) {
    Result r = Run({"level", "solve", "41", "--seeds", "3", "--resources", Overlay().string()});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto j = nlohmann::ordered_json::parse(r.out);
    std::vector<std::string> keys;
    for (const auto& item : j.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"stage", "reward", "seeds", "won", "bestScore", "medianScore",
                                              "medianMovesLeft", "stars", "taps", "plainWinRate"}));
    EXPECT_EQ(j["stage"], 41);
    EXPECT_EQ(j["reward"], false);
    EXPECT_EQ(j["won"], 3);
    EXPECT_EQ(j["stars"].size(), 3u);
    // Holds for any set of scores, so it catches the two values being swapped without fixing what
    // the solver has to reach.
    EXPECT_GE(j["bestScore"].get<int>(), j["medianScore"].get<int>());
    EXPECT_GT(j["medianMovesLeft"].get<int>(), 0);
    const double rate = j["plainWinRate"];
    EXPECT_TRUE(rate >= 0 && rate <= 1) << rate;
    // The first seed's taps, played as a person would, win with its stars.
    ASSERT_FALSE(j["taps"].empty());
    std::vector<std::string> play = {"play", "41", "--seed", "1", "--resources", Overlay().string()};
    // Builds one --tap X,Y for each cell of the solution, keeping the order, since each tap is
    // meant for the board the previous ones left.
    for (const auto& t : j["taps"]) play.insert(play.end(), {"--tap", std::to_string(t[0].get<int>()) + "," + std::to_string(t[1].get<int>())});
    Result played = Run(play);
    ASSERT_EQ(played.code, 0) << played.err;
    const auto end = nlohmann::json::parse(played.out);
    EXPECT_EQ(end["result"], "won");
    EXPECT_EQ(end["turns"], j["taps"].size());
    // The stars are listed by seed, so the first entry belongs to seed 1, the one the taps were
    // played with.
    EXPECT_EQ(end["stars"], j["stars"][0]);
    // The same again: the search decides nothing by the clock.
    EXPECT_EQ(Run({"level", "solve", "41", "--seeds", "3", "--resources", Overlay().string()}).out, r.out);
}

TEST_F(LevelCommandTest, SolveOfALevelItCannotWinOrPlay) {
    // Not finding a win is a result and not an error: the exit code is 0, no taps are given and
    // each of the two seeds has zero stars. A map that fails the check, tested next, ends with
    // code 1 and no output.
    Result lost = Run({"level", "solve", "43", "--seeds", "2", "--budget", "200", "--resources", Overlay().string()});
    ASSERT_EQ(lost.code, 0) << lost.err;
    const auto j = nlohmann::json::parse(lost.out);
    EXPECT_EQ(j["won"], 0);
    EXPECT_EQ(j["taps"].size(), 0u);
    EXPECT_EQ(j["stars"], nlohmann::json::parse("[0, 0]"));
    Result broken = Run({"level", "solve", "42", "--resources", Overlay().string()});
    EXPECT_EQ(broken.code, 1);
    EXPECT_EQ(broken.out, "");
    EXPECT_NE(broken.err.find("knight"), std::string::npos) << broken.err;
    // Among these, 381 is one past the game's last stage, 9-2 is a range that runs backwards, and
    // 500 selects no stage. The rest leave out a needed word or give a value that cannot be used.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"level", "solve"}, {"level", "solve", "x"}, {"level", "solve", "1", "--seeds", "0"}, {"level", "solve", "381"},
             {"level", "check-all", "--stages", "9-2"}, {"level", "check-all", "--stages", "500"}, {"level"}}) {
        Result r = Run(args);
        EXPECT_EQ(r.code, 1) << args.back();
        EXPECT_FALSE(r.err.empty()) << args.back();
    }
}

TEST_F(LevelCommandTest, CheckAllFailsOnABrokenAndOnAnUnwinnableLevel) {
    const std::filesystem::path json = m_dir.path() / "levels.json";
    // Covers the three levels in one run with two jobs. The rows are expected in stage order,
    // whichever job finishes first.
    Result r = Run({"level", "check-all", "--stages", "41-43", "--seeds", "2", "--jobs", "2", "--json", json.string(),
                    "--resources", Overlay().string()});
    EXPECT_EQ(r.code, 1) << r.err;
    std::istringstream lines(r.out);
    std::vector<std::string> out;
    // Lines indented by four spaces give details below a level's row. They are skipped, so that
    // three levels and the summary make four lines.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("    ", 0) != 0) out.push_back(line);
    ASSERT_EQ(out.size(), 4u) << r.out;
    // rfind with position 0 tests just the beginning of the row; scores and other figures after it
    // are free to change.
    EXPECT_EQ(out[0].rfind("41  world 1  proven 2/2", 0), 0u) << out[0];
    EXPECT_EQ(out[1].rfind("42  world 1  NOT PROVEN 0/2", 0), 0u) << out[1];
    EXPECT_NE(out[1].find("map problems: 1"), std::string::npos) << out[1];
    EXPECT_EQ(out[2].rfind("43  world 1  NOT PROVEN 0/2", 0), 0u) << out[2];
    // 42 counts twice, as not proven and as having a map problem, while 43 is a correct map that
    // was not won. Hence one proven, two not proven and one with problems.
    EXPECT_EQ(out[3].rfind("levels 3, proven 1, not proven 2, with map problems 1", 0), 0u) << out[3];
    const auto report = nlohmann::json::parse(std::ifstream(json));
    EXPECT_EQ(report["pass"], false);
    ASSERT_EQ(report["levels"].size(), 3u);
    // The stage is text in this report, whereas level solve prints it as a number.
    EXPECT_EQ(report["levels"][0]["stage"], "41");
    EXPECT_EQ(report["levels"][0]["proven"], true);
    EXPECT_EQ(report["levels"][1]["mapProblems"].size(), 1u);
    EXPECT_EQ(report["levels"][2]["won"], 0);
    // Only levels.json was named on the command line; the picture is expected beside it under the
    // same name with the extension png.
    std::ifstream png(m_dir.path() / "levels.png", std::ios::binary);
    // The string is sized to the eight bytes of the PNG signature beforehand, since read fills
    // existing characters. If the file cannot be opened it stays all zero and the comparison
    // fails.
    std::string signature(8, '\0');
    png.read(signature.data(), 8);
    EXPECT_EQ(signature, std::string("\x89PNG\r\n\x1a\n", 8));

    // The level that can be won alone passes, in the same lines, one job or two.
    Result one = Run({"level", "check-all", "--stages", "41", "--seeds", "2", "--jobs", "1", "--resources", Overlay().string()});
    EXPECT_EQ(one.code, 0) << one.out << one.err;
    // Compares the entire first row with the one from the run of three levels, so neither the
    // number of jobs nor the other levels may influence a level's figures.
    EXPECT_EQ(one.out.substr(0, one.out.find('\n')), out[0]);
}

}  // namespace
}  // namespace lumo
