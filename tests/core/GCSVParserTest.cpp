/*
 * Turns CSV text into records and loads registered tables through a manager, checking what is
 * accepted, what is refused and what the error says. LoadString takes column names from the first
 * line and makes each later row a map from name to cell, which is kept in records() or handed to a
 * callback that may refuse it. A failed load leaves the table empty, with the reason in
 * loadError(). The manager finds each table's text by resource name and passes it on; its return
 * value tells that a table was tried, so isLoaded() has to be asked for the outcome.
 */
#include "core/GCSVParser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <set>

#include "platform/Log.h"
#include "tests/TestSupport.h"

namespace lumo {
namespace {

using Record = GCSVParser::Record;

TEST(GCSVParser, TrimsCellsAndSkipsBlankLines) {
    GCSVParser csv;
    ASSERT_TRUE(csv.LoadString("id,price\r\n1,30\r\n\r\n2, 45 \r\n"));
    EXPECT_TRUE(csv.isLoaded());
    ASSERT_EQ(csv.records().size(), 2u);
    // The record's key is the trimmed "price", although fields() still holds the name with its
    // carriage return. Look cells up by the trimmed name.
    EXPECT_EQ(csv.records()[0], (Record{{"id", "1"}, {"price", "30"}}));
    EXPECT_EQ(csv.records()[1], (Record{{"id", "2"}, {"price", "45"}}));
    // Header names are kept as split, carriage return included.
    EXPECT_EQ(csv.fields(), (std::vector<std::string>{"id", "price\r"}));
}

TEST(GCSVParser, ShortLineLeavesColumnsOut) {
    GCSVParser csv;
    ASSERT_TRUE(csv.LoadString("id,price\n3"));
    ASSERT_EQ(csv.records().size(), 1u);
    const Record& r = csv.records()[0];
    // A column the line does not reach is absent from the record, not present and empty. The
    // getters hide the difference by giving 0 or empty text.
    EXPECT_EQ(r.count("price"), 0u);
    EXPECT_EQ(GCSVParser::GetItem_Int(r, "price"), 0);
    EXPECT_EQ(GCSVParser::GetItem_Str(r, "price"), "");
    EXPECT_EQ(GCSVParser::GetItem_Int(r, "id"), 3);
}

TEST(GCSVParser, QuotedCellsKeepQuotesAndRejoinWithBareCommas) {
    struct Case {
        const char* text;
        const char* column;
        const char* cell;
    };
    // A line is cut at its separators first, and the trimmed pieces of a quoted cell are then
    // joined with commas. So "a, b" becomes the pieces "a and b" and comes back as "a,b" without
    // the space. A cell that never closes takes the rest of the line, with a comma left after its
    // last piece.
    const Case cases[] = {
        {"a,b\n\"a, b\",x", "a", "\"a,b\""},
        {"a,b\n\"a, b\",x", "b", "x"},
        {"a,b\n\"one\ttwo\",x", "a", "\"one,two\""},       // a tab inside a quoted cell rejoins as a comma
        {"a,b\n\"hello\",x", "a", "\"hello\""},
        {"a,b\n\"open, never closed", "a", "\"open,never closed,"},
        {"a,b\n\"x\" ,\"y , z\"", "b", "\"y,z\""},
        {"a,b\n,5", "a", ""},                              // an empty cell is not quoted
        {"a,b\n,5", "b", "5"},
    };
    for (const auto& c : cases) {
        GCSVParser csv;
        ASSERT_TRUE(csv.LoadString(c.text)) << c.text;
        ASSERT_EQ(csv.records().size(), 1u) << c.text;
        EXPECT_EQ(GCSVParser::GetItem_Str(csv.records()[0], c.column), c.cell) << c.text;
    }
}

TEST(GCSVParser, TabsAndCommasBothSeparate) {
    GCSVParser csv;
    // Two commas in a row make an empty cell that is present in the record. In the last row, 7 is
    // a fourth piece under three columns and is dropped.
    ASSERT_TRUE(csv.LoadString("x\ty,z\n1\t2,3\n4,,6,7"));
    ASSERT_EQ(csv.records().size(), 2u);
    EXPECT_EQ(csv.records()[0], (Record{{"x", "1"}, {"y", "2"}, {"z", "3"}}));
    EXPECT_EQ(csv.records()[1], (Record{{"x", "4"}, {"y", ""}, {"z", "6"}}));  // extra pieces ignored
}

TEST(GCSVParser, AByteOrderMarkIsNoPartOfTheFirstColumn) {
    GCSVParser csv;
    // If the mark stayed, the first column's name would begin with three extra bytes and a lookup
    // of "id" would give 0. In such a literal the text after the mark must not start with a hex
    // digit, as the escape would swallow it.
    ASSERT_TRUE(csv.LoadString("\xEF\xBB\xBFid,price\n1,30\n"));
    ASSERT_EQ(csv.records().size(), 1u);
    EXPECT_EQ(csv.fields(), (std::vector<std::string>{"id", "price"}));
    EXPECT_EQ(GCSVParser::GetItem_Int(csv.records()[0], "id"), 1);
    // Only at the very start: elsewhere the bytes are a cell's text.
    ASSERT_TRUE(csv.LoadString("id,name\n1,\xEF\xBB\xBFx\n"));
    EXPECT_EQ(GCSVParser::GetItem_Str(csv.records()[0], "name"), "\xEF\xBB\xBFx");
}

TEST(GCSVParser, ATextWithoutAGoodHeaderIsRefusedAtLineOne) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    // The header is judged by itself: a repeated name is refused with no rows at all, and also
    // when the rows are too short to reach it. Names are compared after trimming, so " id" repeats
    // "id". Columns are counted from 1: "id,,price," has four, of which 2 and 4 are empty.
    const Case cases[] = {
        {"empty", "", "Data/Item.csv:1: no header line: the text is empty"},
        {"only a byte order mark", "\xEF\xBB\xBF", "Data/Item.csv:1: no header line: the text is empty"},
        {"only blank lines", " \r\n\n\t\n", "Data/Item.csv:1: no header line: the text is empty"},
        {"a blank first line", "\nid,price\n1,30\n",
         "Data/Item.csv:1: the first line is blank; it must name the columns"},
        {"bare carriage returns", "id,price\r1,30\r2,45\r",
         "Data/Item.csv:1: the lines end in a bare carriage return; save the text with line feeds"},
        {"a column twice", "id,name, id\n1,a,2\n", "Data/Item.csv:1: column \"id\" appears twice in the header"},
        {"a column twice, no rows", "id,id\n", "Data/Item.csv:1: column \"id\" appears twice in the header"},
        {"a column twice beyond the cells", "id,price,id\n1\n",
         "Data/Item.csv:1: column \"id\" appears twice in the header"},
        {"two nameless columns", "id,,price,\n1,2,3,4\n",
         "Data/Item.csv:1: columns 2 and 4 of the header have no name"},
    };
    for (const Case& c : cases) {
        GCSVParser csv;
        // The name has to be set before loading, since the error text starts with it.
        csv.file("Data/Item.csv");
        EXPECT_FALSE(csv.LoadString(c.text)) << c.name;
        EXPECT_FALSE(csv.isLoaded()) << c.name;
        EXPECT_TRUE(csv.records().empty()) << c.name;
        EXPECT_EQ(csv.loadError(), c.error) << c.name;
    }
    GCSVParser one;
    EXPECT_TRUE(one.LoadString("id,,price\n1,2,3\n")) << "one nameless column is no duplicate: " << one.loadError();
}

TEST(GCSVParser, TheLastRowSaysWhetherItIsWhole) {
    struct Case {
        const char* text;
        size_t line;
        bool complete;
    };
    const Case cases[] = {
        {"a,b\n1,2\n", 2, true},
        {"a,b\n1,2", 2, true},
        {"a,b\n1,2\n3,4\n\n  \n", 3, true},  // blank lines after it
        {"a,b\n1,2\n3,", 3, true},             // the empty last cell is there
        {"a,b\n1,2\n3", 3, false},
        {"a,b,c\n1,2,3\n4,5\n", 3, false},
        {"a,b\n1,\"x, y", 2, false},            // a quoted cell that never closes
        {"a,b\n1,\"x, y\"", 2, true},
        {"a,b\n", 0, false},                    // no row at all
    };
    for (const Case& c : cases) {
        GCSVParser csv;
        // An incomplete last row does not fail the load, so a caller who cares about cut-off text
        // must ask isLastRowComplete() itself.
        ASSERT_TRUE(csv.LoadString(c.text)) << c.text;
        EXPECT_EQ(csv.lastRowLine(), c.line) << c.text;
        EXPECT_EQ(csv.isLastRowComplete(), c.complete) << c.text;
    }
}

TEST(GCSVParser, ALoadThatIsToldToStopFailsWhereItStopped) {
    std::string text = "id\n";
    // The text must be long enough for the parser to ask at least three times whether to stop. The
    // test does not fix how many rows lie between two questions.
    for (int i = 1; i <= 2000; ++i) text += std::to_string(i) + "\n";
    GCSVParser csv;
    csv.file("Data/Big.csv");
    int asked = 0;
    EXPECT_FALSE(csv.LoadString(text, [&] { return ++asked == 3; }));
    EXPECT_FALSE(csv.isLoaded());
    EXPECT_TRUE(csv.records().empty());
    // Once told to stop, the parser does not ask again.
    EXPECT_EQ(asked, 3);
    // rfind with position 0 can match only at the very start, so this tests for a prefix. The line
    // number after it is left open.
    EXPECT_EQ(csv.loadError().rfind("Data/Big.csv:", 0), 0u) << csv.loadError();
    EXPECT_NE(csv.loadError().find("ran out of time"), std::string::npos) << csv.loadError();

    // The same parser is used again to show that a stopped load does not spoil the next one.
    ASSERT_TRUE(csv.LoadString(text, [] { return false; }));
    EXPECT_EQ(csv.records().size(), 2000u);
}

TEST(GCSVParser, TypedGetters) {
    // The record is built by hand, so the spaces around -12 reach the getter, which has to cope
    // with them itself.
    const Record r{{"i", " -12 "}, {"f", "2.5"}, {"u", "70000"}, {"bad", "12abc"}, {"neg", "-3"}};
    EXPECT_EQ(GCSVParser::GetItem_Int(r, "i"), -12);
    EXPECT_EQ(GCSVParser::GetItem_Int32(r, "i"), -12);
    // A number that does not fit gives 0 and is not wrapped: 70000 would otherwise turn into 4464
    // in 16 bits, and -3 into 65533. Likewise "12abc" gives 0, not 12. A caller cannot tell such a
    // 0 from a real one.
    EXPECT_EQ(GCSVParser::GetItem_Int16(r, "u"), 0);  // out of range
    EXPECT_EQ(GCSVParser::GetItem_UInt16(r, "neg"), 0);
    EXPECT_EQ(GCSVParser::GetItem_UInt32(r, "u"), 70000u);
    EXPECT_FLOAT_EQ(GCSVParser::GetItem_Float(r, "f"), 2.5f);
    EXPECT_EQ(GCSVParser::GetItem_Int(r, "bad"), 0);
    EXPECT_EQ(GCSVParser::GetItem_Float(r, "missing"), 0.0f);
}

// A table class that indexes its records by id and refuses a repeated id.
class IdTable : public GCSVParser {
public:
    IdTable() {
        // The callback captures this, so it must not be used beyond the table's life.
        SetCallback([this](Record& r) {
            int id = GetItem_Int(r, "id");
            // emplace leaves an existing entry alone and returns false in second, so a repeated id
            // is noticed without overwriting the first name.
            if (!m_hashName.emplace(id, GetItem_Str(r, "name")).second) RefuseRecord("id " + std::to_string(id) + " twice");
        });
    }
    // The index belongs to this class, so the base cannot empty it. Without this override, ids
    // from an earlier or failed load would remain and clash with those of the next.
    void Release() override {
        m_hashName.clear();
        GCSVParser::Release();
    }
    std::map<int, std::string> m_hashName;
};

TEST(GCSVParser, CallbackReceivesRecordsAndMayRefuseOne) {
    IdTable table;
    ASSERT_TRUE(table.LoadString("id,name\n1,hammer\n2,sword\n"));
    EXPECT_EQ(table.m_hashName, (std::map<int, std::string>{{1, "hammer"}, {2, "sword"}}));
    EXPECT_TRUE(table.records().empty()) << "with a callback, records are not kept";

    EXPECT_FALSE(table.LoadString("id,name\n1,a\n\n1,b\n"));
    EXPECT_FALSE(table.isLoaded());
    EXPECT_TRUE(table.m_hashName.empty()) << "a failed load releases the table";
    EXPECT_EQ(table.loadError(), "table:4: id 1 twice");
}

TEST(GCSVParser, LoadingAgainReplacesRecords) {
    GCSVParser csv;
    ASSERT_TRUE(csv.LoadString("a\n1\n2"));
    // The second load starts from nothing, so one record is left and not three.
    ASSERT_TRUE(csv.LoadString("a\n3"));
    ASSERT_EQ(csv.records().size(), 1u);
    EXPECT_EQ(GCSVParser::GetItem_Str(csv.records()[0], "a"), "3");
}

class GCSVManagerTest : public test::PlatformFixture {};

TEST_F(GCSVManagerTest, LoadsOneTablePerStepThenWraps) {
    m_resources->Set("Data/A", "id\n1");
    m_resources->Set("Data/C", "id\n3");
    GCSVParser a, b, c;
    GCSVManager manager;
    manager.Add(&a, "Data/A");
    // The missing table stands between two good ones to show that a failure does not stop the
    // walk.
    manager.Add(&b, "Data/B");  // no such resource
    manager.Add(&c, "Data/C");

    EXPECT_TRUE(manager.Load());
    EXPECT_TRUE(a.isLoaded());
    EXPECT_FALSE(c.isLoaded());
    EXPECT_TRUE(manager.Load());
    EXPECT_FALSE(b.isLoaded()) << "a missing resource leaves the table empty and not loaded";
    EXPECT_EQ(b.file(), "Data/B");
    EXPECT_TRUE(manager.Load());
    EXPECT_TRUE(c.isLoaded());
    // False marks the end of a pass and also rewinds the list. It says nothing about whether the
    // tables loaded.
    EXPECT_FALSE(manager.Load()) << "end of the list";
    // From the start again: only the missing table is still not loaded.
    EXPECT_TRUE(manager.Load());
    // Loaded tables are passed over, so the second pass has a single step, for b, before it ends
    // again.
    EXPECT_FALSE(manager.Load());
}

TEST_F(GCSVManagerTest, LoadOneTable) {
    m_resources->Set("Data/A", "id\n1");
    GCSVParser a, stranger;
    GCSVManager manager;
    manager.Add(&a, "Data/A");
    EXPECT_TRUE(manager.Load(&a));
    EXPECT_TRUE(a.isLoaded());
    // The text gains a row so that a reload would show: the table would then have two records.
    m_resources->Set("Data/A", "id\n1\n2");
    EXPECT_FALSE(manager.Load(&a)) << "a loaded table is not reloaded";
    EXPECT_EQ(a.records().size(), 1u);
    // A table that was never added is refused as well, so false can mean either already loaded or
    // unknown.
    EXPECT_FALSE(manager.Load(&stranger));
}

TEST_F(GCSVManagerTest, BrokenResourceIsLoggedAndLeftNotLoaded) {
    m_resources->Set("Data/A", "id,id\n1,2");
    GCSVParser a;
    GCSVManager manager;
    manager.Add(&a, "Data/A");
    // The capture has to exist before the load, or the message would be missed.
    LogCapture log;
    EXPECT_TRUE(manager.Load(&a));
    EXPECT_FALSE(a.isLoaded());
    EXPECT_TRUE(log.Contains("Data/A:1: column \"id\" appears twice")) << log.text();
}

// Tables in a resource folder: messages name the file with its extension,
// and an entry that is no text file is refused with the reason.
TEST(GCSVManagerFiles, AFileThatIsNoTableIsRefusedWithItsName) {
    test::TempDir dir;
    const auto data = dir.path() / "Data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "Empty.csv") << "";
    std::ofstream(data / "Twice.csv") << "id,star\n1,45\n1,90\n";
    std::ofstream(data / "Marked.csv", std::ios::binary) << "\xEF\xBB\xBFid,star\n1,45\n";
    std::filesystem::create_directories(data / "Folder.csv");
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here. The
    // refusal has to come before such an open, or the test would hang.
    ASSERT_EQ(::mkfifo((data / "Fifo.csv").c_str(), 0600), 0);
    // The link itself is no fault: what it leads to is judged, here a character device that would
    // read as empty text.
    std::filesystem::create_symlink("/dev/null", data / "Null.csv");
    std::filesystem::create_symlink(data / "gone.csv", data / "Dangling.csv");
    Platform::SetResources(std::make_unique<FolderTextResources>(std::vector<std::filesystem::path>{dir.path()}));

    struct Case {
        const char* resource;
        const char* error;  // the start of the load error, or of its reason; empty: loads
    };
    const Case cases[] = {
        {"Data/Marked", ""},
        {"Data/Empty", "Data/Empty.csv:1: no header line: the text is empty"},
        {"Data/Twice", "Data/Twice.csv:3: id 1 appears twice"},
        {"Data/Folder", "is a directory"},
        {"Data/Fifo", "is a FIFO"},
        {"Data/Null", "is a character device"},
        {"Data/Dangling", "is a dangling link"},
    };
    for (const Case& c : cases) {
        // Hides the IdTable above. Its ids are not emptied by Release, so each case makes its own
        // table and loads it once.
        class IdTable : public GCSVParser {
        public:
            IdTable() {
                SetCallback([this](Record& r) {
                    if (!ids.insert(GetItem_Int(r, "id")).second)
                        RefuseRecord("id " + GetItem_Str(r, "id") + " appears twice");
                });
            }
            std::set<int> ids;
        } table;
        GCSVManager manager;
        manager.Add(&table, c.resource);
        LogCapture log;
        // True for the refused entries as well, since each was found in the list and tried.
        EXPECT_TRUE(manager.Load(&table)) << c.resource;
        if (*c.error == '\0') {
            EXPECT_TRUE(table.isLoaded()) << c.resource << ": " << table.loadError();
            EXPECT_EQ(table.ids, std::set<int>{1}) << c.resource;
            // A good table must load without logging anything.
            EXPECT_EQ(log.text(), "") << c.resource;
            continue;
        }
        EXPECT_FALSE(table.isLoaded()) << c.resource;
        // Searches instead of comparing, because some cases give only the reason, which stands
        // after the file's name.
        EXPECT_NE(table.loadError().find(c.error), std::string::npos) << c.resource << ": " << table.loadError();
        // Tables are registered without an extension, but the message must carry the .csv name so
        // that the file can be found.
        EXPECT_NE(table.loadError().find(std::string(c.resource) + ".csv"), std::string::npos)
            << c.resource << ": the file is named: " << table.loadError();
        EXPECT_TRUE(log.Contains(c.error)) << c.resource << ": " << log.text();
    }
    // The resources are global and point into a folder that goes when dir does, so they must not
    // stay for the next test.
    Platform::SetResources(nullptr);
}

}  // namespace
}  // namespace lumo
