#include "core/GCSVParser.h"

#include <gtest/gtest.h>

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
    ASSERT_TRUE(csv.LoadString("x\ty,z\n1\t2,3\n4,,6,7"));
    ASSERT_EQ(csv.records().size(), 2u);
    EXPECT_EQ(csv.records()[0], (Record{{"x", "1"}, {"y", "2"}, {"z", "3"}}));
    EXPECT_EQ(csv.records()[1], (Record{{"x", "4"}, {"y", ""}, {"z", "6"}}));  // extra pieces ignored
}

TEST(GCSVParser, EmptyTextLoadsWithOneEmptyHeaderName) {
    GCSVParser csv;
    EXPECT_TRUE(csv.LoadString(""));
    EXPECT_TRUE(csv.isLoaded());
    EXPECT_EQ(csv.fields(), (std::vector<std::string>{""}));
    EXPECT_TRUE(csv.records().empty());
}

TEST(GCSVParser, TypedGetters) {
    const Record r{{"i", " -12 "}, {"f", "2.5"}, {"u", "70000"}, {"bad", "12abc"}, {"neg", "-3"}};
    EXPECT_EQ(GCSVParser::GetItem_Int(r, "i"), -12);
    EXPECT_EQ(GCSVParser::GetItem_Int32(r, "i"), -12);
    EXPECT_EQ(GCSVParser::GetItem_Int16(r, "u"), 0);  // out of range
    EXPECT_EQ(GCSVParser::GetItem_UInt16(r, "neg"), 0);
    EXPECT_EQ(GCSVParser::GetItem_UInt32(r, "u"), 70000u);
    EXPECT_FLOAT_EQ(GCSVParser::GetItem_Float(r, "f"), 2.5f);
    EXPECT_EQ(GCSVParser::GetItem_Int(r, "bad"), 0);
    EXPECT_EQ(GCSVParser::GetItem_Float(r, "missing"), 0.0f);
}

TEST(GCSVParser, DuplicateColumnFailsTheLoad) {
    GCSVParser csv;
    csv.file("Data/Item");
    EXPECT_FALSE(csv.LoadString("id,name, id\n1,a,2\n"));
    EXPECT_FALSE(csv.isLoaded());
    EXPECT_TRUE(csv.records().empty());
    EXPECT_EQ(csv.loadError(), "Data/Item:2: column \"id\" appears twice in the header");
}

// A table class that indexes its records by id and refuses a repeated id.
class IdTable : public GCSVParser {
public:
    IdTable() {
        SetCallback([this](Record& r) {
            int id = GetItem_Int(r, "id");
            if (!m_hashName.emplace(id, GetItem_Str(r, "name")).second) RefuseRecord("id " + std::to_string(id) + " twice");
        });
    }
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
    EXPECT_FALSE(manager.Load()) << "end of the list";
    // From the start again: only the missing table is still not loaded.
    EXPECT_TRUE(manager.Load());
    EXPECT_FALSE(manager.Load());
}

TEST_F(GCSVManagerTest, LoadOneTable) {
    m_resources->Set("Data/A", "id\n1");
    GCSVParser a, stranger;
    GCSVManager manager;
    manager.Add(&a, "Data/A");
    EXPECT_TRUE(manager.Load(&a));
    EXPECT_TRUE(a.isLoaded());
    m_resources->Set("Data/A", "id\n1\n2");
    EXPECT_FALSE(manager.Load(&a)) << "a loaded table is not reloaded";
    EXPECT_EQ(a.records().size(), 1u);
    EXPECT_FALSE(manager.Load(&stranger));
}

TEST_F(GCSVManagerTest, BrokenResourceIsLoggedAndLeftNotLoaded) {
    m_resources->Set("Data/A", "id,id\n1,2");
    GCSVParser a;
    GCSVManager manager;
    manager.Add(&a, "Data/A");
    LogCapture log;
    EXPECT_TRUE(manager.Load(&a));
    EXPECT_FALSE(a.isLoaded());
    EXPECT_TRUE(log.Contains("Data/A:2: column \"id\" appears twice")) << log.text();
}

}  // namespace
}  // namespace lumo
