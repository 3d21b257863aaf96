// The six data tables: records, keys, lookups, loading rules and the shipped
// tables themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "core/GText.h"
#include "core/GValueParse.h"
#include "data/LumoCSVManager.h"
#include "data/LumoDataDownloader.h"
#include "data/LumoMapID.h"
#include "platform/Headless.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "quests/LumoMissionManager.h"
#include "stage/LumoMapData.h"
#include "tests/TestSupport.h"

namespace lumo {
namespace {

using E_ITEM = LumoCSVItem::E_ITEM;
using E_TYPE = LumoCSVQuest::E_TYPE;

// Eleven columns, so a full row laid under this header needs eleven cells in the same order. The
// line end is part of the text, which lets a test append its rows directly. One operand has to be
// a std::string first, because two C strings cannot be joined with +.
const char* kQuestHeader = "level,level_reward,id,type,target_id,amount,reward_gold,descKo,descEn,descJa,descTh\n";

// ---- records and keys ----------------------------------------------------------

TEST(LumoCSVQuest, ARowReadsEveryColumn) {
    LumoCSVQuest quest("Quest");
    // The first row gives each numeric column a different value, so a reader that swapped two
    // columns would fail below. The second row puts words in type and amount and leaves target_id
    // and reward_gold empty. It still has ten commas, so each bad cell stays under its own column.
    ASSERT_TRUE(quest.LoadString(std::string(kQuestHeader) + "4,0,6,16,5,2,20,ko text,en text,ja text,th text\n"
                                                              "4,0,7,ten,,x,,,,,\n"));
    LumoCSVQuest::S_Data& q = quest.GetData(6);
    EXPECT_EQ(q.nMapID, 4);
    EXPECT_EQ(q.nID, 6);
    // The cell holds the number 16. This pins the numeric value the tables use for StageClear, so
    // renumbering the enum would change what existing rows mean.
    EXPECT_EQ(q.eType, E_TYPE::StageClear);
    EXPECT_EQ(q.nTargetID, 5);
    EXPECT_EQ(q.nAmount(), 2);
    EXPECT_EQ(q.nRewardGold(), 20);
    EXPECT_EQ(q.strDescKo, "ko text");
    EXPECT_EQ(q.strDescEn, "en text");
    EXPECT_EQ(q.strDescJa, "ja text");
    EXPECT_EQ(q.strDescTh, "th text");
    // Cells that are not numbers, or empty, read as 0.
    LumoCSVQuest::S_Data& odd = quest.GetData(7);
    EXPECT_EQ(odd.eType, E_TYPE::None);
    EXPECT_EQ(odd.nTargetID, 0);
    EXPECT_EQ(odd.nAmount(), 0);
    EXPECT_EQ(odd.nRewardGold(), 0);
}

// A row's map id comes from two columns: level gives the stage, and level_reward set to exactly 1
// moves it to the reward range. A 0, an empty cell, a 2 or a missing column all leave the plain
// stage number, so level 12 becomes 10012 only in the first case.
TEST(LumoCSVQuest, RewardRowsAreKeptUnderTheirMapId) {
    struct Case {
        const char* text;  // header and one row of quest 5 on level 12
        int mapID;
    };
    const Case cases[] = {
        {"level,level_reward,id\n12,1,5\n", GetMapID(12, true)},
        {"level,level_reward,id\n12,0,5\n", 12},
        {"level,level_reward,id\n12,,5\n", 12},
        {"level,level_reward,id\n12,2,5\n", 12},  // only 1 marks a reward stage
        {"level,id\n12,5\n", 12},
    };
    // Fixes the offset as a plain number. The case table takes its expected id from GetMapID and
    // the loop below uses the literal 10012, so the two must agree before any case means anything.
    ASSERT_EQ(GetMapID(12, true), 10012);
    for (const Case& c : cases) {
        LumoCSVQuest quest("Quest");
        ASSERT_TRUE(quest.LoadString(c.text)) << c.text;
        EXPECT_EQ(quest.GetData(5).nMapID, c.mapID) << c.text;
        EXPECT_EQ(quest.GetDataMapList(c.mapID), std::vector<int>{5}) << c.text;
        // The id the row would have had if the reward flag had been read the other way. Its list
        // must be empty, which shows that the quest is filed once and not under both ids.
        const int other = c.mapID == 12 ? 10012 : 12;
        EXPECT_TRUE(quest.GetDataMapList(other).empty()) << c.text;
    }
}

// The ids for map 12 are deliberately out of numeric order, 5, 3, 4, so a list sorted by id would
// fail. Reward row 8 stands between 3 and 4 in the text but belongs to 10012 and leaves no gap in
// the list of 12.
TEST(LumoCSVQuest, MapListsKeepFileOrder) {
    LumoCSVQuest mission("Mission");
    ASSERT_TRUE(mission.LoadString("level,level_reward,id\n12,0,5\n7,0,9\n12,0,3\n12,1,8\n12,0,4\n"));
    EXPECT_EQ(mission.GetDataMapList(12), (std::vector<int>{5, 3, 4}));
    EXPECT_EQ(mission.GetDataMapList(7), (std::vector<int>{9}));
    EXPECT_EQ(mission.GetDataMapList(10012), (std::vector<int>{8}));
    EXPECT_TRUE(mission.GetDataMapList(99).empty());
}

// One table object goes through all the loads, because the value under test carries over from one
// to the next. It runs INT_MAX, INT_MAX after a reward row, 12 as the least of 30, 12 and 40,
// still 12 after a load with only 50 and after Release, then 5. Reordering the loads changes the
// expected numbers.
TEST(LumoCSVQuest, EnableMapIdIsTheFirstNormalStageAndNeverRises) {
    LumoCSVQuest quest("Quest");
    EXPECT_EQ(quest.enableMapID(), INT_MAX);
    ASSERT_TRUE(quest.LoadString("level,level_reward,id\n3,1,1\n"));
    EXPECT_EQ(quest.enableMapID(), INT_MAX) << "reward rows do not count";
    ASSERT_TRUE(quest.LoadString("level,level_reward,id\n30,0,1\n12,0,2\n40,0,3\n"));
    EXPECT_EQ(quest.enableMapID(), 12);
    ASSERT_TRUE(quest.LoadString("level,level_reward,id\n50,0,1\n"));
    EXPECT_EQ(quest.enableMapID(), 12) << "a reload never raises it";
    quest.Release();
    EXPECT_EQ(quest.enableMapID(), 12);
    ASSERT_TRUE(quest.LoadString("level,level_reward,id\n5,0,1\n"));
    EXPECT_EQ(quest.enableMapID(), 5);
}

TEST(DataTables, OtherTablesReadTheirColumns) {
    LumoCSVItem item;
    ASSERT_TRUE(item.LoadString("id,price,nameEn,descEn,got_msgEn,nameKo,descKo,got_msgKo,nameJa,descJa,got_msgJa,"
                                "nameTh,descTh,got_msgTh\n"
                                "4,30,n-en,d-en,g-en,n-ko,d-ko,g-ko,n-ja,d-ja,g-ja,n-th,d-th,g-th\n"));
    LumoCSVItem::S_Data& sword = item.GetData(E_ITEM::Sword);
    EXPECT_EQ(sword.eID, E_ITEM::Sword);
    EXPECT_EQ(sword.nPrice(), 30);
    // Joining the three texts checks them in one comparison: "n-en", "d-en" and "g-en" give
    // "n-end-eng-en". Each cell names its column and language, so a text read from the wrong
    // column shows up in the result.
    EXPECT_EQ(sword.strNameEn + sword.strDescEn + sword.strGotMsgEn, "n-end-eng-en");
    EXPECT_EQ(sword.strNameKo + sword.strDescKo + sword.strGotMsgKo, "n-kod-kog-ko");
    EXPECT_EQ(sword.strNameJa + sword.strDescJa + sword.strGotMsgJa, "n-jad-jag-ja");
    EXPECT_EQ(sword.strNameTh + sword.strDescTh + sword.strGotMsgTh, "n-thd-thg-th");

    LumoCSVStageItem stageItem;
    // Level 3 appears twice without being a duplicate, since the second row has level_reward 1 and
    // is kept under 10003. Items 1 and 4 belong to the normal level, 2 and 3 to the reward level.
    ASSERT_TRUE(stageItem.LoadString("level,level_reward,item1,item2\n3,0,1,4\n3,1,2,3\n"));
    EXPECT_EQ(stageItem.GetData(3).eItemFirst, E_ITEM::Hammer);
    EXPECT_EQ(stageItem.GetData(3).eItemSecond, E_ITEM::Sword);
    EXPECT_EQ(stageItem.GetData(GetMapID(3, true)).eItemFirst, E_ITEM::Summon);
    EXPECT_EQ(stageItem.GetData(GetMapID(3, true)).nMapID, 10003);

    LumoCSVStageLock stageLock;
    ASSERT_TRUE(stageLock.LoadString("id,star\n1,45\n2,90\n"));
    EXPECT_EQ(stageLock.GetData(2).nStar(), 90);

    LumoCSVHistory history;
    // The header has to match the spelling the table looks for, including "histroyKey" and the
    // capital in "Level".
    ASSERT_TRUE(history.LoadString("Level,worldNum,histroyKey\n5,1,History.World1.3\n"));
    EXPECT_EQ(history.GetData(5).WorldNum, 1);
    EXPECT_EQ(history.GetData(5).HistroyKey, "History.World1.3");
    // "level" in lower case is another column in this table.
    ASSERT_TRUE(history.LoadString("level,worldNum,histroyKey\n5,1,k\n"));
    // With no "Level" column the key reads as 0, so the row is found under 0 and its 5 is ignored.
    // LoadString accepts such a text, while LoadDownloaded refuses a table whose key column is
    // missing.
    EXPECT_EQ(history.GetData(0).HistroyKey, "k");
}

// GetData hands out a writable reference even when the key is unknown, so callers need no null
// check. In return the empty record must hold defaults on each lookup, whatever an earlier caller
// wrote into it, and must never end up in the table.
TEST(DataTables, MissingKeysGiveAFreshEmptyRecord) {
    LumoCSVItem item;
    ASSERT_TRUE(item.LoadString("id,price,nameEn\n1,20,Hammer\n"));
    LumoCSVItem::S_Data& none = item.GetData(E_ITEM::Sword);
    EXPECT_EQ(none.eID, E_ITEM::None);
    EXPECT_EQ(none.nPrice(), 0);
    EXPECT_EQ(none.strNameEn + none.strDescEn + none.strGotMsgEn + none.strNameKo + none.strDescKo +
                  none.strGotMsgKo + none.strNameJa + none.strDescJa + none.strGotMsgJa + none.strNameTh +
                  none.strDescTh + none.strGotMsgTh,
              "");
    // A caller that writes into the empty record does not change the next one.
    none.cvPrice.setValue(99);
    none.strNameEn = "scribbled";
    EXPECT_EQ(item.GetData(E_ITEM::Sword).nPrice(), 0);
    // Summon is a second missing key, so what was written through the Sword lookup must not show
    // here either. The Hammer check that follows makes sure the real record was not touched.
    EXPECT_EQ(item.GetData(E_ITEM::Summon).strNameEn, "");
    EXPECT_EQ(item.GetData(E_ITEM::Hammer).nPrice(), 20);
    // Five lookups of missing or present keys later the table still has its one loaded row. A
    // lookup that inserted a default record would raise the count and make unknown ids look like
    // real ones.
    EXPECT_EQ(item.hashData().size(), 1u) << "a lookup adds nothing";

    LumoCSVQuest quest("Quest");
    ASSERT_TRUE(quest.LoadString("level,level_reward,id,type,amount\n1,0,1,1,3\n"));
    LumoCSVQuest::S_Data& q = quest.GetData(2);
    EXPECT_EQ(q.nID, 0);
    EXPECT_EQ(q.nMapID, 0);
    EXPECT_EQ(q.eType, E_TYPE::None);
    EXPECT_EQ(q.nAmount(), 0);
    EXPECT_EQ(q.nRewardGold(), 0);
    EXPECT_EQ(q.strDescEn, "");
    q.cvAmount.setValue(7);
    EXPECT_EQ(quest.GetData(2).nAmount(), 0);

    LumoCSVStageItem stageItem;
    // This table was never loaded, and the lookup still answers with an empty record. Callers may
    // therefore ask before or after a load without checking first.
    EXPECT_EQ(stageItem.GetData(1).eItemFirst, E_ITEM::None);
    EXPECT_EQ(stageItem.GetData(1).eItemSecond, E_ITEM::None);
    LumoCSVStageLock stageLock;
    EXPECT_EQ(stageLock.GetData(1).nStar(), 0);
    LumoCSVHistory history;
    EXPECT_EQ(history.GetData(1).HistroyKey, "");
    EXPECT_EQ(history.GetData(1).WorldNum, 0);
}

TEST(DataTables, AKeyTwiceRefusesTheLoadAtItsLine) {
    struct Case {
        // A factory and not a finished table, so that each case gets a new object of its own type,
        // and cases of different table classes fit in one array.
        std::function<std::unique_ptr<LumoCSVTable>()> make;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {[] { return std::make_unique<LumoCSVItem>(); }, "id,price\n1,20\n2,25\n1,30\n", "Data/T:4: id 1 appears twice"},
        {[] { return std::make_unique<LumoCSVQuest>("Quest"); }, "level,level_reward,id\n1,0,1\n\n2,0,1\n",
         "Data/T:4: id 1 appears twice"},
        // Level 3 and reward level 3 are two keys; level 3 again is not.
        {[] { return std::make_unique<LumoCSVStageItem>(); }, "level,level_reward,item1\n3,0,1\n3,1,1\n3,,4\n",
         "Data/T:4: level 3 appears twice"},
        {[] { return std::make_unique<LumoCSVStageItem>(); }, "level,level_reward,item1\n3,1,1\n3,1,4\n",
         "Data/T:3: reward level 3 appears twice"},
        {[] { return std::make_unique<LumoCSVStageLock>(); }, "id,star\n1,45\n1,90\n", "Data/T:3: id 1 appears twice"},
        {[] { return std::make_unique<LumoCSVHistory>(); }, "Level,worldNum,histroyKey\n1,1,a\n1,2,b\n",
         "Data/T:3: Level 1 appears twice"},
        {[] { return std::make_unique<LumoCSVItem>(); }, "id,price,price\n1,20,30\n",
         "Data/T:1: column \"price\" appears twice in the header"},
    };
    for (const Case& c : cases) {
        auto table = c.make();
        // The name set here becomes the front of the error text, as in "Data/T:4: ...". It has to
        // be set before the load that is expected to fail.
        table->file("Data/T");
        EXPECT_FALSE(table->LoadString(c.text)) << c.text;
        EXPECT_FALSE(table->isLoaded()) << c.text;
        // Rows read before the duplicate are dropped as well. In the first case ids 1 and 2 were
        // good, yet the count is 0 and not 2, so no caller sees half a table.
        EXPECT_EQ(table->recordCount(), 0u) << c.text;
        EXPECT_EQ(table->loadError(), c.error) << c.text;
    }
    // The quest table's map lists go with its records.
    LumoCSVQuest quest("Quest");
    EXPECT_FALSE(quest.LoadString("level,level_reward,id\n1,0,1\n1,0,2\n1,0,1\n"));
    EXPECT_TRUE(quest.GetDataMapList(1).empty());
}

TEST(DataTables, LoadingAgainReplacesEverything) {
    LumoCSVHistory history;
    const char* text = "Level,worldNum,histroyKey\n1,1,a\n3,1,b\n";
    ASSERT_TRUE(history.LoadString(text));
    // The duplicate check must look only at keys of the text being loaded. If the old records were
    // still there during the second load, level 1 would count as already taken.
    ASSERT_TRUE(history.LoadString(text)) << "the same rows again are no duplicates";
    EXPECT_EQ(history.hashData().size(), 2u);

    LumoCSVQuest quest("Quest");
    ASSERT_TRUE(quest.LoadString("level,level_reward,id\n1,0,1\n1,0,2\n2,0,3\n"));
    // Quest 1 and quest 3 vanish, quest 2 stays on map 1 and quest 7 is new. The list of map 1
    // must be {2}; lists that were not cleared would give 1, 2, 2, and map 2 would still name
    // quest 3.
    ASSERT_TRUE(quest.LoadString("level,level_reward,id\n1,0,2\n4,0,7\n"));
    EXPECT_EQ(quest.hashData().size(), 2u);
    EXPECT_EQ(quest.GetDataMapList(1), std::vector<int>{2});
    EXPECT_TRUE(quest.GetDataMapList(2).empty());
    EXPECT_EQ(quest.GetData(3).nID, 0);

    // Release empties the records and the map lists together and puts the table back to not
    // loaded.
    quest.Release();
    EXPECT_FALSE(quest.isLoaded());
    EXPECT_TRUE(quest.hashData().empty());
    EXPECT_TRUE(quest.GetDataMapList(1).empty());
}

// LoadDownloaded differs from LoadString in what a failure costs: LoadString leaves the table
// empty, while here the rows already loaded stay in use. It also checks more, such as missing
// columns, a header without rows and a last row that was cut off.
TEST(DataTables, ADownloadedTextThatIsNotTheTableLeavesItAsItWas) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;  // empty: it loads
    };
    // A missing final line end alone does not count as cut short: "1,50" has both cells and loads,
    // while "2" has one cell of two and is refused, as is a quote left open. Extra columns and
    // another column order are accepted, because cells are found by header name.
    const Case cases[] = {
        {"a key twice", "id,star\n1,45\n1,90\n", "/game-data/StageLock.csv:3: id 1 appears twice"},
        {"a column twice", "id,star,star\n1,45,50\n", "/game-data/StageLock.csv:1: column \"star\" appears twice"},
        {"a web page", "<!DOCTYPE html>\n<html><body>Sign in to the network</body></html>\n",
         "/game-data/StageLock.csv:1: the header has no \"id\" column, so this is not the StageLock table"},
        {"an empty text", "", "/game-data/StageLock.csv:1: no header line"},
        {"another table", "level,level_reward,item1,item2\n1,0,1,4\n", "the header has no \"id\" column"},
        // The item table has an id too, but no stars.
        {"the item table", "id,price,nameEn\n1,20,Hammer\n", "the header has no \"star\" column"},
        {"only the key column", "id\n1\n", "the header has no \"star\" column"},
        {"a header alone", "id,star\n", "/game-data/StageLock.csv:1: a header without rows"},
        {"a header and blank lines", "id,star\r\n\r\n", "a header without rows"},
        {"bare carriage returns", "id,star\r1,50\r2,95\r",
         "/game-data/StageLock.csv:1: the lines end in a bare carriage return"},
        {"cut in the last row", "id,star\n1,50\n2", "/game-data/StageLock.csv:3: the last row is cut short"},
        {"cut in a quoted cell", "id,star\n1,50\n2,\"9", "/game-data/StageLock.csv:3: the last row is cut short"},
        {"a byte order mark", "\xEF\xBB\xBFid,star\n1,50\n", ""},
        {"carriage returns", "id,star\r\n1,50\r\n", ""},
        {"no line end after the last row", "id,star\n1,50", ""},
        {"a column more, in another order", "star,note,id\n50,new,1\n", ""},
    };
    for (const Case& c : cases) {
        LumoCSVStageLock lock;
        // Each case starts from three rows, so both outcomes can be told apart by numbers: an
        // accepted text leaves one row with 50 stars, a refused one leaves three rows with 90
        // stars for lock 2.
        ASSERT_TRUE(lock.LoadString("id,star\n1,45\n2,90\n3,135\n"));
        std::string error;
        const bool loaded = lock.LoadDownloaded(c.text, "/game-data/StageLock.csv", error);
        if (*c.error == '\0') {
            EXPECT_TRUE(loaded) << c.name << ": " << error;
            EXPECT_EQ(lock.hashData().size(), 1u) << c.name;
            EXPECT_EQ(lock.GetData(1).nStar(), 50) << c.name;
            continue;
        }
        EXPECT_FALSE(loaded) << c.name;
        // The expected text is searched for inside the error and not compared whole, so some cases
        // can give just the part that matters and leave out the path and line.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(lock.isLoaded()) << c.name;
        EXPECT_EQ(lock.hashData().size(), 3u) << c.name;
        EXPECT_EQ(lock.GetData(2).nStar(), 90) << c.name;
    }

    // The quest table keeps its map lists and first stage too.
    LumoCSVQuest quest("Quest");
    ASSERT_TRUE(quest.LoadString("level,level_reward,id\n4,0,1\n"));
    std::string error;
    // The refused text names stage 2, which is lower than the loaded stage 4. Since enableMapID
    // never rises, even a brief parse into the live table would leave it at 2, so the 4 checked
    // below shows that the text was examined apart from the table.
    EXPECT_FALSE(quest.LoadDownloaded("level,level_reward,id\n2,0,5\n2,0,5\n", "/game-data/Quest.csv", error));
    EXPECT_EQ(quest.GetDataMapList(4), std::vector<int>{1});
    EXPECT_TRUE(quest.GetDataMapList(2).empty());
    EXPECT_EQ(quest.enableMapID(), 4) << "the refused text never reached the table";
}

// ---- the manager -----------------------------------------------------------------

// Memory resources that count how often each one is read.
class CountingResources : public MemoryTextResources {
public:
    // Counts the attempt before passing it on, so a read of a path that holds nothing is counted
    // too. The test for missing tables depends on that.
    std::optional<std::string> Read(const std::string& path) const override {
        ++m_reads[path];
        return MemoryTextResources::Read(path);
    }
    // Uses find and not the index operator, so asking about a path that was never read gives 0
    // without adding an entry, and the method can stay const.
    int reads(const std::string& path) const {
        auto it = m_reads.find(path);
        return it == m_reads.end() ? 0 : it->second;
    }

private:
    // Mutable because Read is const in the interface it overrides, and counting still has to
    // change the map.
    mutable std::map<std::string, int> m_reads;
};

class LumoCSVManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The plain pointer is taken before the move, since the local unique_ptr is empty
        // afterwards. Ownership goes to Platform, and the tests use the pointer to set texts and
        // read the counters.
        auto resources = std::make_unique<CountingResources>();
        m_resources = resources.get();
        Platform::SetResources(std::move(resources));
    }
    // Ends the use of the counting resources, so the next test does not read from them.
    // m_resources must not be used after this call.
    void TearDown() override { Platform::SetResources(nullptr); }

    // Not owned; valid from SetUp until TearDown.
    CountingResources* m_resources = nullptr;
    HeadlessRunner m_runner;  // the manager lives on a scene object
    LogCapture m_log;
};

TEST_F(LumoCSVManagerTest, RegistersTheSixTablesInOrder) {
    LumoCSVManager& csv = LumoCSVManager::Inst();
    std::vector<std::pair<std::string, const GCSVParser*>> entries;
    // Collects path and address of each registered table, so a table registered under the wrong
    // path fails even if all six are present. The order is compared as well.
    for (const auto& e : csv.csvManager().entries()) entries.emplace_back(e.strFile, e.csv);
    const std::vector<std::pair<std::string, const GCSVParser*>> expected = {
        {"Data/Mission", &csv.mission()},     {"Data/Quest", &csv.quest()},         {"Data/Item", &csv.item()},
        {"Data/StageItem", &csv.stageItem()}, {"Data/StageLock", &csv.stageLock()}, {"Data/WorldHistory", &csv.histroy()},
    };
    EXPECT_EQ(entries, expected);
    // FindTable takes the bare name, so the five characters of "Data/" are cut off: "Data/Quest"
    // becomes "Quest". The two checks after the loop show that the full path and another letter
    // case find nothing.
    for (const auto& [path, table] : expected) EXPECT_EQ(csv.FindTable(path.substr(5)), table) << path;
    EXPECT_EQ(csv.FindTable("Data/Quest"), nullptr);
    EXPECT_EQ(csv.FindTable("quest"), nullptr);
    EXPECT_EQ(&LumoCSVManager::Inst(), &csv);
}

// Quest and Mission are two objects of the same class with their own resource. The counters show
// that using one does not load the other, and that a second lookup reuses what the first one
// loaded.
TEST_F(LumoCSVManagerTest, EachTableIsReadOnceOnFirstUse) {
    m_resources->Set("Data/Quest", std::string(kQuestHeader) + "1,0,1,16,1,1,10,a,b,c,d\n");
    m_resources->Set("Data/Mission", std::string(kQuestHeader) + "1,0,11,1,0,1,0,a,b,c,d\n");
    LumoCSVManager& csv = LumoCSVManager::Inst();
    EXPECT_EQ(m_resources->reads("Data/Quest"), 0) << "nothing is read before it is asked for";
    EXPECT_EQ(csv.quest().GetData(1).eType, E_TYPE::StageClear);
    EXPECT_EQ(csv.quest().GetData(1).nRewardGold(), 10);
    EXPECT_EQ(m_resources->reads("Data/Quest"), 1);
    EXPECT_EQ(m_resources->reads("Data/Mission"), 0);
    EXPECT_EQ(csv.mission().GetDataMapList(1), std::vector<int>{11});
    EXPECT_EQ(csv.mission().GetData(11).eType, E_TYPE::Key);
    EXPECT_EQ(m_resources->reads("Data/Mission"), 1);
    EXPECT_EQ(m_resources->reads("Data/Quest"), 1);
}

TEST_F(LumoCSVManagerTest, AMissingOrBrokenResourceIsReadAndLoggedOnce) {
    m_resources->Set("Data/StageLock", "id,star\n1,45\n1,90\n");
    LumoCSVManager& csv = LumoCSVManager::Inst();
    // Three rounds, because the failure itself has to be remembered. If the manager retried while
    // a table was not loaded, both counters below would show more than 1 and the error would be
    // logged again.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(csv.item().GetData(E_ITEM::Hammer).nPrice(), 0);
        EXPECT_EQ(csv.stageLock().GetData(1).nStar(), 0);
    }
    EXPECT_FALSE(csv.item().isLoaded());
    EXPECT_FALSE(csv.stageLock().isLoaded());
    EXPECT_EQ(m_resources->reads("Data/Item"), 1);
    EXPECT_EQ(m_resources->reads("Data/StageLock"), 1);
    EXPECT_EQ(m_log.text().find("Data/Item"), std::string::npos) << "a missing table is not reported";
    const std::string line = "Data/StageLock:3: id 1 appears twice";
    const size_t first = m_log.text().find(line);
    EXPECT_NE(first, std::string::npos) << m_log.text();
    EXPECT_EQ(m_log.text().find(line, first + 1), std::string::npos) << "logged once";
}

TEST_F(LumoCSVManagerTest, ADownloadedTableIsNeverReadFromItsResource) {
    m_resources->Set("Data/Quest", std::string(kQuestHeader) + "1,0,1,16,1,1,10,a,b,c,d\n");
    LumoCSVManager& csv = LumoCSVManager::Inst();
    std::string error;
    // The download comes before the first use of the table. The accessor must then see that the
    // table is loaded and leave the resource alone; otherwise the shipped row with quest 1 would
    // replace quest 8.
    ASSERT_TRUE(csv.FindTable("Quest")->LoadDownloaded(std::string(kQuestHeader) + "2,0,8,1,0,3,15,a,b,c,d\n",
                                                       "/game-data/Quest.csv", error))
        << error;
    EXPECT_EQ(csv.quest().GetData(8).nAmount(), 3);
    EXPECT_EQ(csv.quest().GetData(1).nID, 0);
    EXPECT_EQ(m_resources->reads("Data/Quest"), 0);
}

// ---- the shipped tables ------------------------------------------------------------

class ShippedTables : public ::testing::Test {
protected:
    void SetUp() override {
        auto dir = Platform::GameResourcesDir();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests below can
        // rely on the resources being there.
        ASSERT_TRUE(dir);
        Platform::SetResources(std::make_unique<FolderTextResources>(std::vector<std::filesystem::path>{*dir}));
    }
    void TearDown() override { Platform::SetResources(nullptr); }

    HeadlessRunner m_runner;
    LogCapture m_log;
};

// Whether a text holds a character of the language's own script.
bool HasScript(const std::string& text, const std::string& lang) {
    // Decodes UTF-8 by hand: the lead byte gives the length and the top bits, each following byte
    // adds six more. For the bytes EA B0 80 the lead gives 0x0A, then 0x2B0, then 0xAC00, which is
    // the first Hangul syllable.
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        char32_t cp = c;
        int n = 1;
        if (c >= 0xF0) {
            cp = c & 0x07;
            n = 4;
        } else if (c >= 0xE0) {
            cp = c & 0x0F;
            n = 3;
        } else if (c >= 0xC0) {
            cp = c & 0x1F;
            n = 2;
        }
        // The size check stops at the end of the text, so a character cut off in the middle is not
        // read past the last byte.
        for (int k = 1; k < n && i + static_cast<size_t>(k) < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
        i += static_cast<size_t>(n);
        // One matching character is enough, so a Korean text may contain Latin names or digits.
        // Japanese accepts kana or the common ideographs. For English any ASCII letter will do,
        // and the test for cp below 0x80 keeps the argument of isalpha in its valid range.
        if (lang == "KO" && cp >= 0xAC00 && cp <= 0xD7A3) return true;
        if (lang == "JA" && ((cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x4E00 && cp <= 0x9FFF))) return true;
        if (lang == "TH" && cp >= 0x0E00 && cp <= 0x0E7F) return true;
        if (lang == "EN" && cp < 0x80 && std::isalpha(static_cast<int>(cp))) return true;
    }
    // An empty text also ends here, so the callers find missing translations with the same check.
    return false;
}

TEST_F(ShippedTables, EveryTableLoadsWithEveryCellInItsColumnAndRowsSortedByKey) {
    LumoCSVManager& csv = LumoCSVManager::Inst();
    // The tables load on first use, so each accessor is called once for its effect. Without this
    // line isLoaded and recordCount below would describe tables that nobody had asked for.
    csv.quest(), csv.mission(), csv.item(), csv.stageItem(), csv.stageLock(), csv.histroy();
    // The columns that make up each table's sort key, most important first. StageItem sorts by
    // level_reward before level, so all normal levels come before the reward levels: (0, 300)
    // stands before (1, 1).
    const std::map<std::string, std::vector<std::string>> keys = {
        {"Quest", {"id"}},           {"Mission", {"id"}},   {"Item", {"id"}},
        {"StageItem", {"level_reward", "level"}}, {"StageLock", {"id"}}, {"WorldHistory", {"Level"}},
    };
    for (LumoCSVTable* table : csv.tables()) {
        const std::string path = "Data/" + table->name();
        // Reads the raw text again, apart from the table's own parsing, so that the cell counts
        // and row count checked here do not depend on the parser being tested.
        auto text = Platform::Resources().Read(path);
        ASSERT_TRUE(text) << path;
        const auto lines = GText::Split(*text, "\n");
        const auto header = GText::Split(GText::Trim(lines[0]), ",\t");
        // A text with a comma or a tab would spill into the next column; a
        // quoted one would keep its quotes.
        std::vector<std::vector<int>> sortKeys;
        for (size_t i = 1; i < lines.size(); ++i) {
            // Blank lines, including the empty piece after the final line end, are no rows.
            // Skipping them here keeps the count comparable with recordCount.
            if (GText::Trim(lines[i]).empty()) continue;
            const auto cells = GText::Split(GText::Trim(lines[i]), ",\t");
            EXPECT_EQ(cells.size(), header.size()) << path << ":" << i + 1;
            std::vector<int> sortKey;
            for (const std::string& column : keys.at(table->name())) {
                const auto at = std::find(header.begin(), header.end(), column) - header.begin();
                sortKey.push_back(GValueParse::IntParse(cells[static_cast<size_t>(at)]));
            }
            for (const auto& cell : cells) EXPECT_NE(GText::Trim(cell).substr(0, 1), "\"") << path << ":" << i + 1;
            sortKeys.push_back(sortKey);
        }
        // Sorting alone allows two equal keys next to each other. Duplicates are caught by the
        // isLoaded check, because a repeated key refuses the whole table.
        EXPECT_TRUE(std::is_sorted(sortKeys.begin(), sortKeys.end())) << path << " rows are not sorted by key";
        EXPECT_FALSE(sortKeys.empty()) << path;

        EXPECT_TRUE(table->isLoaded()) << path << ": " << table->loadError();
        EXPECT_EQ(table->recordCount(), sortKeys.size()) << path;
    }
    // Loading the shipped files must not log a single line, so a message from any table fails the
    // test even when its rows came through.
    EXPECT_EQ(m_log.text(), "");
}

// A host that serves the shipped files must be taken: each table's own
// columns are those its shipped file names, and nothing more is asked. A
// shipped file a tenth of the download's size limit leaves room to grow.
TEST_F(ShippedTables, EachShippedTableLoadsAsADownloadWithAllItsColumns) {
    for (LumoCSVTable* table : LumoCSVManager::Inst().tables()) {
        const std::string path = "Data/" + table->name();
        auto text = Platform::Resources().Read(path);
        ASSERT_TRUE(text) << path;
        // The size is multiplied and not the limit divided, so no rounding is involved: a file of
        // 1,000 bytes needs a limit above 10,000.
        EXPECT_LT(text->size() * 10, LumoDataDownloader::MAX_TABLE_BYTES) << path;
        std::string error;
        EXPECT_TRUE(table->LoadDownloaded(*text, "/game-data/" + table->name() + ".csv", error)) << error;
        std::vector<std::string> header;
        // Takes everything up to the first line end as the header and trims each name, so spaces
        // around a name do not count as a difference.
        for (const auto& name : GText::Split(GText::Trim(text->substr(0, text->find('\n'))), ",\t"))
            header.emplace_back(GText::Trim(name));
        // Compares names and order both ways. A column added to the shipped file but unknown to
        // the table fails, and so does a column the table expects that the file lacks.
        EXPECT_EQ(table->columns(), header) << path;
    }
}

TEST_F(ShippedTables, TheFourBoostersHavePricesAndTextsInEveryLanguage) {
    LumoCSVItem& item = LumoCSVManager::Inst().item();
    // Together with the loop over four kinds this means that each booster has a row and there is
    // no fifth one. A missing kind would return the empty record and fail on eID.
    EXPECT_EQ(item.hashData().size(), 4u);
    for (E_ITEM kind : {E_ITEM::Hammer, E_ITEM::Summon, E_ITEM::Sleep, E_ITEM::Sword}) {
        LumoCSVItem::S_Data& d = item.GetData(kind);
        const int k = static_cast<int>(kind);
        EXPECT_EQ(d.eID, kind);
        EXPECT_GT(d.nPrice(), 0) << k;
        // Pointers to the twelve text fields, grouped by language, so one loop can check them all.
        // They point into the record d, which stays in the table while the loop runs.
        const std::vector<std::pair<std::string, std::vector<const std::string*>>> texts = {
            {"EN", {&d.strNameEn, &d.strDescEn, &d.strGotMsgEn}},
            {"KO", {&d.strNameKo, &d.strDescKo, &d.strGotMsgKo}},
            {"JA", {&d.strNameJa, &d.strDescJa, &d.strGotMsgJa}},
            {"TH", {&d.strNameTh, &d.strDescTh, &d.strGotMsgTh}},
        };
        for (const auto& [lang, fields] : texts)
            for (const std::string* text : fields) EXPECT_TRUE(HasScript(*text, lang)) << k << " " << lang << ": " << *text;
    }
}

// The world map's levels in play order, as the world panels place them:
// each level's map id and world, and for each lock the number of levels a
// player has passed on reaching it (the first level of a stretch after a
// world's first stands behind lock "stretch number - 1").
struct WorldLayout {
    // The position in this vector is the play order, and reward levels are listed in it as well,
    // under their own map id. IndexOf and the lock counts rely on that order.
    std::vector<std::pair<int, int>> levels;  // (map id, world)
    std::map<int, int> levelsBeforeLock;      // lock id -> levels before it

    bool Has(int nMapID) const {
        return std::any_of(levels.begin(), levels.end(), [&](const auto& l) { return l.first == nMapID; });
    }
    // Gives 0 for a map id that is not on the world map. Worlds are numbered from 1, so 0 cannot
    // be mistaken for one.
    int WorldOf(int nMapID) const {
        for (const auto& [id, world] : levels)
            if (id == nMapID) return world;
        return 0;
    }
    // Gives -1 for an unknown map id, which is below each real position. In the quest test a
    // StageClear target that is not on the map therefore fails the "at or after" comparison.
    int IndexOf(int nMapID) const {
        for (size_t i = 0; i < levels.size(); ++i)
            if (levels[i].first == nMapID) return static_cast<int>(i);
        return -1;
    }
};

// Searches depth first, the node itself before its children, and returns the first match or
// nullptr. The result points into the given document, so that document has to outlive it. The
// is_object test comes first because value() works on objects only.
const nlohmann::json* FindNamed(const nlohmann::json& node, const std::string& name) {
    if (node.is_object() && node.value("name", "") == name) return &node;
    if (node.is_object() && node.contains("children"))
        for (const auto& child : node["children"])
            if (const nlohmann::json* found = FindNamed(child, name)) return found;
    return nullptr;
}

WorldLayout ReadWorldLayout() {
    WorldLayout layout;
    // A panel that is missing or has no position node is skipped without a failure here. The loss
    // shows in the counts of levels and locks, which a test compares with fixed numbers.
    for (int world = 1; world <= 7; ++world) {
        auto text = Platform::Resources().Read("Prefabs_v2/Worldmap/World/WorldMap " + std::to_string(world));
        if (!text) continue;
        // Must stay alive for the rest of this pass, since positions points into it.
        const nlohmann::json panel = nlohmann::json::parse(*text);
        const nlohmann::json* positions = FindNamed(panel, "Level (Position)");
        if (!positions) continue;
        bool first = true;
        for (const auto& stretch : (*positions)["children"]) {
            const std::string name = stretch.value("name", "");
            const int number = GValueParse::IntParse(name.substr(name.find('-') + 1));
            // The count covers all levels added so far, from earlier worlds too. If 20 levels are
            // already in the list when stretch 2 begins, lock 1 gets 20. The first stretch of each
            // world is left out, as no lock stands before it.
            if (!first) layout.levelsBeforeLock[number - 1] = static_cast<int>(layout.levels.size());
            first = false;
            for (const auto& cell : stretch["children"]) {
                const std::string level = cell.value("name", "");  // "Level-12" or "Level-R-3"
                // rfind with start position 0 can only match at the beginning, so this is a
                // "starts with" test.
                const bool reward = level.rfind("Level-R-", 0) == 0;
                // Takes the number after the last dash, which works for both forms: "Level-12"
                // gives 12, and "Level-R-3" gives 3, which GetMapID then turns into 10003.
                const int stage = GValueParse::IntParse(level.substr(level.rfind('-') + 1));
                layout.levels.emplace_back(GetMapID(stage, reward), world);
            }
        }
    }
    return layout;
}

TEST_F(ShippedTables, TheWorldHasItsLevelsAndLocks) {
    const WorldLayout layout = ReadWorldLayout();
    // Fixed totals guard the tests that follow. Were a panel skipped or renamed, the layout would
    // be shorter and loops over its levels would pass with fewer checks.
    EXPECT_EQ(layout.levels.size(), 392u);
    EXPECT_EQ(layout.levelsBeforeLock.size(), 14u);
    EXPECT_EQ(layout.WorldOf(175), 3);
    EXPECT_EQ(layout.WorldOf(GetMapID(12, true)), 7);
}

// A lock asks for more stars as the map goes on. Opening one spends its
// stars, so a player who wins every level once with two stars can pay every
// lock before it with stars.
TEST_F(ShippedTables, LockPricesRiseAndTwoStarsALevelPayThemAll) {
    const WorldLayout layout = ReadWorldLayout();
    LumoCSVStageLock& locks = LumoCSVManager::Inst().stageLock();
    ASSERT_EQ(locks.hashData().size(), 14u);
    // spent is the running sum of all prices, not the price of the current lock. With prices of 45
    // and 90, for example, the second lock needs 135 stars in all, so at least 68 levels must lie
    // before it, as 2 * 67 is only 134.
    int previous = 0, spent = 0;
    for (int id = 1; id <= 14; ++id) {
        const int stars = locks.GetData(id).nStar();
        // Fatal, because the at() below would throw for a lock that is not in the layout.
        ASSERT_TRUE(layout.levelsBeforeLock.count(id)) << "lock " << id << " is not on the map";
        EXPECT_GT(stars, previous) << "lock " << id;
        spent += stars;
        EXPECT_LE(spent, 2 * layout.levelsBeforeLock.at(id)) << "lock " << id;
        previous = stars;
    }
}

TEST_F(ShippedTables, EveryLevelOffersTwoDifferentBoosters) {
    const WorldLayout layout = ReadWorldLayout();
    LumoCSVStageItem& table = LumoCSVManager::Inst().stageItem();
    // Equal counts are only half of the proof. The loop adds that each level on the map has its
    // row, since a missing one returns boosters of kind None and fails; with the same count, no
    // row is left over for an unknown level.
    EXPECT_EQ(table.hashData().size(), layout.levels.size()) << "a row for every level and no other";
    for (const auto& [mapID, world] : layout.levels) {
        LumoCSVStageItem::S_Data& offer = table.GetData(mapID);
        for (E_ITEM kind : {offer.eItemFirst, offer.eItemSecond})
            EXPECT_TRUE(kind > E_ITEM::None && kind < E_ITEM::Total) << "map " << mapID;
        EXPECT_NE(offer.eItemFirst, offer.eItemSecond) << "map " << mapID;
    }
}

// What a level's maps hold, over all its parts, and the goal the last part
// names (the map reader's flags).
struct MapPieces {
    std::map<LumoMapData::E_BLOCK_TYPE, int> counts;
    E_TYPE goal = E_TYPE::CheckPoint;
    bool summonGauge = false;

    // A code that appears in no cell counts as 0 and is not added to the map.
    int Count(LumoMapData::E_BLOCK_TYPE code) const {
        auto it = counts.find(code);
        return it == counts.end() ? 0 : it->second;
    }
    // Cells of the n-th code of a run (monsters, breakable obstacles); n 0: all of them.
    int CountOf(LumoMapData::E_BLOCK_TYPE first, int n) const {
        int total = 0;
        // A run is ten codes in a row. With n 3 only first + 2 is counted, with n 0 all ten. A
        // number above 10 matches nothing and gives 0, so a mission that names such a target fails
        // against its amount.
        for (int i = 0; i < 10; ++i)
            if (n == 0 || n == i + 1) total += Count(static_cast<LumoMapData::E_BLOCK_TYPE>(static_cast<int>(first) + i));
        return total;
    }

    explicit MapPieces(std::vector<LumoMapData>& maps) {
        for (LumoMapData& map : maps) {
            // Cells of all parts go into one count, because a mission runs over the whole level.
            // Two monsters in the first part and three in the second allow a mission for five.
            for (int y = 0; y < map.height(); ++y)
                for (int x = 0; x < map.width(); ++x) ++counts[map.cell(x, y)];
            // One part with a gauge is enough. A maximum of 0 or less, or one above 100, does not
            // count as a gauge that can be filled.
            summonGauge = summonGauge || (map.maxSummon() > 0 && map.maxSummon() <= 100);
        }
        // Only the last part decides the goal, and the list must not be empty, which the caller
        // checks first.
        const LumoMapData& last = maps.back();
        // The order matters when a map sets more than one flag: the first match wins, so a
        // princess comes before a boss. A map without any of these flags ends at a check point.
        goal = last.m_IsPrincess ? E_TYPE::Princess
               : last.m_IsKing   ? E_TYPE::King
               : last.m_IsRescuer ? E_TYPE::Rescuer
               : last.m_IsCampFire ? E_TYPE::CampFire
               : last.m_IsMerchant ? E_TYPE::Merchant
               : last.m_IsMboss  ? E_TYPE::MBoss
               : last.m_IsBoss   ? E_TYPE::Boss
                                 : E_TYPE::CheckPoint;
    }
};

// The same eight kinds that MapPieces can set as goal. A new goal kind has to be added in both
// places, or its missions would be rejected as something a stage does not report.
bool IsGoal(E_TYPE type) {
    switch (type) {
        case E_TYPE::Princess: case E_TYPE::CheckPoint: case E_TYPE::Boss: case E_TYPE::MBoss: case E_TYPE::King:
        case E_TYPE::Rescuer: case E_TYPE::CampFire: case E_TYPE::Merchant: return true;
        default: return false;
    }
}

// Every level with a map has its missions: a key mission where the map has
// a key, one goal mission of the goal it names, and side goals that its
// pieces can give as often as they ask.
TEST_F(ShippedTables, EveryMapHasMissionsItsPiecesCanComplete) {
    using C = LumoMapData::E_BLOCK_TYPE;
    const WorldLayout layout = ReadWorldLayout();
    LumoCSVQuest& table = LumoCSVManager::Inst().mission();
    // Collects each map id that has a map file, normal and reward. The last loop of the test uses
    // it to look for missions that belong to no playable level.
    std::vector<int> withMaps;
    for (bool reward : {false, true}) {
        for (int stage : LumoMapData::StagesWithMaps(reward)) {
            const int mapID = GetMapID(stage, reward);
            withMaps.push_back(mapID);
            EXPECT_TRUE(layout.Has(mapID)) << "map " << mapID << " is no level of the world map";
            std::vector<LumoMapData> maps = LumoMapData::LoadMap(stage, reward);
            // Fatal, since MapPieces reads the last element of the list.
            ASSERT_FALSE(maps.empty()) << "map " << mapID;
            const MapPieces pieces(maps);

            const std::vector<int>& ids = table.GetDataMapList(mapID);
            int keys = 0;
            std::vector<E_TYPE> goals;
            for (size_t i = 0; i < ids.size(); ++i) {
                LumoCSVQuest::S_Data& m = table.GetData(ids[i]);
                const std::string what = "mission " + std::to_string(ids[i]) + " of map " + std::to_string(mapID);
                // The id is built from map and place in the list, counted from 1: the second
                // mission of map 12 is 122, and the first of reward stage 12, map 10012, is
                // 100121. It relies on GetDataMapList keeping file order, so moving a row means
                // renumbering it.
                EXPECT_EQ(m.nID, mapID * 10 + static_cast<int>(i) + 1) << what;
                EXPECT_GT(m.nAmount(), 0) << what;
                EXPECT_NE(LumoMissionManager::GetMark(m.eType, m.nTargetID), LumoMissionManager::E_MARK::Total)
                    << what << " has no mark on the HUD";
                EXPECT_TRUE(HasScript(m.strDescEn, "EN") && HasScript(m.strDescKo, "KO") &&
                            HasScript(m.strDescJa, "JA") && HasScript(m.strDescTh, "TH"))
                    << what;
                // Only monster and obstacle missions use the target to choose a kind, where 0
                // stands for any kind.
                if (m.eType != E_TYPE::Monster && m.eType != E_TYPE::Obstacle) {
                    EXPECT_EQ(m.nTargetID, 0) << what << ": counted with target 0";
                }
                switch (m.eType) {
                    case E_TYPE::Key:
                        ++keys;
                        EXPECT_EQ(m.nAmount(), 1) << what;
                        break;
                    case E_TYPE::Monster:
                        // Compares with the cells of the wanted kind over all parts, so a mission
                        // for four of a monster that occurs three times fails.
                        EXPECT_LE(m.nAmount(), pieces.CountOf(C::Monster1, m.nTargetID)) << what;
                        break;
                    case E_TYPE::Obstacle:
                        EXPECT_LE(m.nAmount(), pieces.CountOf(C::Obstacle_Break_1, m.nTargetID)) << what;
                        break;
                    case E_TYPE::Summon:
                        // A fellow comes from the gauge, and only while a monster is on the board.
                        EXPECT_TRUE(pieces.summonGauge && pieces.CountOf(C::Monster1, 0) > 0) << what;
                        break;
                    case E_TYPE::Bridge: EXPECT_GT(pieces.Count(C::River), 0) << what; break;
                    case E_TYPE::DoorKeeper: EXPECT_GT(pieces.Count(C::DoorKeeper), 0) << what; break;
                    // Everything not named above lands here and must be a goal. An unknown type
                    // fails, and it is also put into the goals list, where it breaks the
                    // comparison below.
                    default:
                        EXPECT_TRUE(IsGoal(m.eType)) << what << " is of a kind a stage does not report";
                        goals.push_back(m.eType);
                        EXPECT_EQ(m.nAmount(), 1) << what;
                }
            }
            // Several key cells still mean one key mission, and a map without a key must have
            // none.
            EXPECT_EQ(keys, pieces.Count(C::Key) > 0 ? 1 : 0) << "map " << mapID << " key missions";
            // Compares whole lists, so this covers a missing goal, a second goal and a goal of the
            // wrong kind. A map with no missions at all fails here because its list is empty.
            EXPECT_EQ(goals, std::vector<E_TYPE>{pieces.goal}) << "map " << mapID << " goal missions";
        }
    }
    // No missions for a level that cannot be played.
    for (auto& [id, m] : table.hashData())
        EXPECT_NE(std::find(withMaps.begin(), withMaps.end(), m.nMapID), withMaps.end())
            << "mission " << id << " belongs to map " << m.nMapID << ", which has no map file";
}

TEST_F(ShippedTables, QuestsSitOnLevelsAndAskForWhatLiesAhead) {
    const WorldLayout layout = ReadWorldLayout();
    LumoCSVQuest& quests = LumoCSVManager::Inst().quest();
    ASSERT_FALSE(quests.hashData().empty());
    std::map<int, int> leastGold;  // by world
    for (auto& [id, q] : quests.hashData()) {
        const std::string what = "quest " + std::to_string(id);
        // Fatal, because the position and world looked up below would otherwise be -1 and 0 and
        // lead to misleading failures.
        ASSERT_TRUE(layout.Has(q.nMapID)) << what << " on map " << q.nMapID;
        EXPECT_TRUE(q.eType > E_TYPE::None && q.eType < E_TYPE::Total) << what;
        EXPECT_NE(q.eType, E_TYPE::FB_Invite) << what << " could never advance";
        EXPECT_NE(q.eType, E_TYPE::FB_Share) << what << " could never advance";
        EXPECT_GT(q.nAmount(), 0) << what;
        EXPECT_GT(q.nRewardGold(), 0) << what;
        // A quest is taken once its level has a score, so what it asks for lies at or after it.
        if (q.eType == E_TYPE::StageClear) {
            // Equal positions are allowed: a quest may ask for the very level it sits on.
            EXPECT_GE(layout.IndexOf(q.nTargetID), layout.IndexOf(q.nMapID)) << what;
        }
        if (q.eType == E_TYPE::Lock) {
            ASSERT_TRUE(layout.levelsBeforeLock.count(q.nTargetID)) << what;
            // The number of levels before a lock is also the position of the first level behind
            // it. With 20 levels before the lock, a quest on positions 0 to 19 passes, and one on
            // position 20 fails because the player has already opened that lock.
            EXPECT_LT(layout.IndexOf(q.nMapID), layout.levelsBeforeLock.at(q.nTargetID)) << what;
        }
        EXPECT_TRUE(HasScript(q.strDescEn, "EN") && HasScript(q.strDescKo, "KO") && HasScript(q.strDescJa, "JA") &&
                    HasScript(q.strDescTh, "TH"))
            << what;
        const int world = layout.WorldOf(q.nMapID);
        // Keeps the smallest reward of each world. Since C++17 the right side of an assignment is
        // evaluated first, so count still sees whether the world was there before the index
        // operator on the left adds it with 0.
        leastGold[world] = leastGold.count(world) ? std::min(leastGold[world], q.nRewardGold()) : q.nRewardGold();
    }
    EXPECT_EQ(leastGold.size(), 7u) << "quests in every world";
    // Starts at the second world and compares with the one before, which works because std::map is
    // ordered by key. Only the smallest rewards are compared, so a generous quest in an early
    // world may still pay more than a modest one later.
    for (auto it = std::next(leastGold.begin()); it != leastGold.end(); ++it)
        EXPECT_GT(it->second, std::prev(it)->second) << "world " << it->first << " pays no more than the one before";
    EXPECT_EQ(quests.enableMapID(), 1);
}

TEST_F(ShippedTables, HistoryEntriesAreLocalisedAndFollowTheWorlds) {
    const WorldLayout layout = ReadWorldLayout();
    auto text = Platform::Resources().Read("Localization/Text");
    ASSERT_TRUE(text);
    const auto localisation = nlohmann::json::parse(*text);
    LumoCSVHistory& history = LumoCSVManager::Inst().histroy();
    ASSERT_FALSE(history.hashData().empty());
    EXPECT_EQ(history.hashData().begin()->first, 1) << "the first stage shows an entry";
    std::vector<int> worlds;
    for (auto& [level, entry] : history.hashData()) {
        // WorldOf gives 0 for a level that is not on the map, so an entry that names a real world
        // but an unknown level fails here too.
        EXPECT_EQ(entry.WorldNum, layout.WorldOf(level)) << "level " << level << " lies in another world";
        // Records a world only when it differs from the last one. Entries in worlds 1, 1, 2, 2, 3
        // give 1, 2, 3, while going back to an earlier world would give 1, 2, 1 and fail the
        // comparison at the end.
        if (worlds.empty() || worlds.back() != entry.WorldNum) worlds.push_back(entry.WorldNum);
        // Fatal, because the document is const and its index operator must not be used with a key
        // that is absent. A language missing inside the entry is harmless: it reads as an empty
        // text, which HasScript turns into a failure.
        ASSERT_TRUE(localisation.contains(entry.HistroyKey)) << entry.HistroyKey;
        for (const char* lang : {"EN", "KO", "JA", "TH"})
            EXPECT_TRUE(HasScript(localisation[entry.HistroyKey].value(lang, ""), lang)) << entry.HistroyKey << " " << lang;
    }
    EXPECT_EQ(worlds, (std::vector<int>{1, 2, 3, 4, 5, 6, 7})) << "every world tells its part, in order";
}

}  // namespace
}  // namespace lumo
