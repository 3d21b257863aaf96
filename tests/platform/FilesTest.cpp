/*
 * Checks reading and writing whole files against a real folder that each test gets for itself. A
 * read returns either all the bytes or nothing plus an error, and a write either replaces the file
 * or reports why not. The refusals are tables of paths with the cause each must name.
 */
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "tests/TestSupport.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

TEST(Files, ReadsARegularFileWhole) {
    test::TempDir dir;
    // The explicit length 5 keeps the zero byte, where a plain C string would end after "a". With
    // the 200000 letters the file holds 200005 bytes.
    const std::string bytes = std::string("a\0b\r\n", 5) + std::string(200000, 'x');
    std::ofstream(dir.path() / "f.txt", std::ios::binary) << bytes;
    std::string error;
    EXPECT_EQ(ReadTextFile(dir.path() / "f.txt", &error), bytes);
    EXPECT_EQ(error, "");
}

// None of these may block or read as a file; each is named with its kind.
TEST(Files, RefusesWhatIsNotARegularFile) {
    test::TempDir dir;
    fs::create_directory(dir.path() / "folder");
    // Opening a FIFO for reading normally waits for a writer, and none exists here, so the kind
    // has to be found out before such an open.
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    // The target is never created: the link exists but leads nowhere, which must read differently
    // from a path that is missing altogether.
    fs::create_symlink(dir.path() / "gone", dir.path() / "dangling");
    struct Case {
        fs::path file;
        const char* why;
    } cases[] = {
        {dir.path() / "folder", "is a directory"},
        {dir.path() / "fifo", "is a FIFO"},
        {dir.path() / "dangling", "is a dangling link"},
        {dir.path() / "missing", "does not exist"},
        {"/dev/null", "is a character device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        std::string error;
        EXPECT_EQ(ReadTextFile(c.file, &error), std::nullopt);
        EXPECT_EQ(error, c.file.string() + ": " + c.why);
        EXPECT_EQ(NotARegularFile(c.file), c.why);
    }
}

TEST(Files, WritesWholeAndLeavesNoTemporaryFile) {
    test::TempDir dir;
    const fs::path file = dir.path() / "out.png";
    std::ofstream(file) << "old";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file, "new contents", error)) << error;
    EXPECT_EQ(ReadTextFile(file), "new contents");
    // One entry is out.png itself; a temporary file left beside it would make two.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(Files, AFailedWriteIsAnErrorNamingTheFileAndKeepsTheOldOne) {
    test::TempDir dir;
    std::ofstream(dir.path() / "plain") << "x";
    fs::create_directory(dir.path() / "folder");
    struct Case {
        fs::path file;
        const char* cause;
    } cases[] = {
        {"/dev/full", "it is a character device"},
        {dir.path() / "folder", "it is a directory"},
        {dir.path() / "plain" / "below.png", "Not a directory"},
        {dir.path() / "no-such-folder" / "x.png", "No such file or directory"},
        {"", "no file name given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(c.file, "bytes", error));
        EXPECT_NE(error.find(c.cause), std::string::npos) << error;
        // Searching for an empty string succeeds at position 0, so the check would prove nothing
        // for the empty path.
        if (!c.file.empty()) {
            EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
        }
    }
    EXPECT_EQ(ReadTextFile(dir.path() / "plain"), "x");
    EXPECT_TRUE(fs::is_directory(dir.path() / "folder"));
}

}  // namespace
}  // namespace lumo
