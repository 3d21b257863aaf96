// The table download against a small HTTP server on 127.0.0.1, and the
// setting that names the host.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

#include "data/LumoCSVManager.h"
#include "data/LumoDataDownloader.h"
#include "data/LumoDataHost.h"
#include "platform/Headless.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Web.h"
#include "tests/TestHttpServer.h"
#include "tests/TestSupport.h"

namespace lumo {
namespace {

using test::HttpResponse;

// Ends in a line break so that rows can be appended directly. Quest and Mission share these
// columns.
const char* kQuestHeader = "level,level_reward,id,type,target_id,amount,reward_gold,descKo,descEn,descJa,descTh\n";

// An item table with these prices for the four boosters.
std::string ItemText(int hammer, int summon = 25, int pill = 15, int sword = 30) {
    std::string text = "id,price,nameEn,descEn,got_msgEn,nameKo,descKo,got_msgKo,nameJa,descJa,got_msgJa,"
                       "nameTh,descTh,got_msgTh\n";
    const int prices[] = {hammer, summon, pill, sword};
    // Ids count from 1 and the array from 0. ItemText(20) therefore gives the prices 20, 25, 15
    // and 30 for the ids 1 to 4.
    for (int id = 1; id <= 4; ++id)
        text += std::to_string(id) + "," + std::to_string(prices[id - 1]) + ",n,d,g,n,d,g,n,d,g,n,d,g\n";
    return text;
}

// What the host serves: every table with rows that the shipped copies below
// do not have.
std::map<std::string, std::string> HostTexts() {
    // The number of rows in each text must agree with kHostCounts below.
    return {
        {"Quest", std::string(kQuestHeader) + "1,0,1,16,1,1,10,a,b,c,d\n1,0,2,1,0,3,15,a,b,c,d\n2,0,3,7,0,2,15,a,b,c,d\n"},
        {"Mission", std::string(kQuestHeader) + "1,0,11,1,0,1,0,a,b,c,d\n1,0,12,8,0,1,0,a,b,c,d\n"},
        {"Item", ItemText(20)},
        {"StageItem", "level,level_reward,item1,item2\n1,0,1,4\n2,0,1,4\n1,1,2,3\n"},
        {"StageLock", "id,star\n1,45\n2,90\n"},
        {"WorldHistory", "Level,worldNum,histroyKey\n1,1,History.World1.1\n3,1,History.World1.2\n"},
    };
}

// The shipped copies the game starts with.
std::map<std::string, std::string> ShippedTexts() {
    // Each text has a single row, so a count of 1 points to a shipped copy, while every host table
    // has at least two rows.
    return {
        {"Quest", std::string(kQuestHeader) + "9,0,90,16,9,1,10,a,b,c,d\n"},
        {"Mission", std::string(kQuestHeader) + "9,0,91,1,0,1,0,a,b,c,d\n"},
        {"Item", "id,price\n1,99\n"},
        {"StageItem", "level,level_reward,item1,item2\n9,0,3,3\n"},
        {"StageLock", "id,star\n1,999\n"},
        {"WorldHistory", "Level,worldNum,histroyKey\n9,2,Old\n"},
    };
}

std::string Path(const std::string& table) { return "/game-data/" + table + ".csv"; }

// A whole lock table of at least `bytes` bytes, every id once.
std::string BigStageLock(size_t bytes) {
    std::string text = "id,star\n";
    text.reserve(bytes + 32);
    // The size is tested before a row is added, so the text ends with a whole row, at the wanted
    // size or slightly past it. The extra 32 bytes reserved above leave room for that last row.
    for (int id = 1; text.size() < bytes; ++id) text += std::to_string(id) + ",45\n";
    return text;
}

// Puts the shipped copies into the platform's resources and the host's texts onto a local server,
// so a test has to change only the answers it is about. The log is captured from construction on,
// which lets a test demand that nothing was said.
class DataDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto resources = std::make_unique<MemoryTextResources>();
        for (const auto& [name, text] : ShippedTexts()) resources->Set("Data/" + name, text);
        m_shipped = resources.get();
        Platform::SetResources(std::move(resources));
        for (const auto& [name, text] : HostTexts()) m_server.Set(Path(name), HttpResponse("200 OK", text));
    }
    void TearDown() override {
        // A test may end with requests still open, so they are stopped before the resources go and
        // before m_server is destroyed.
        Web::Shutdown();
        Platform::SetResources(nullptr);
    }

    // Runs frames until the downloader has removed itself, or has failed and
    // every request has ended; false after a generous deadline.
    bool Settle(HeadlessRunner& runner, WeakRef<LumoDataDownloader> downloader) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Two endings count. An empty reference means that the downloader finished and removed
        // itself. After an error it stays, and then the other requests must have ended too, since
        // their tables may still be loading.
        while (downloader && !(downloader->error() && downloader->isRequestEnded())) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            runner.Step();
            // The server and the transfers need real time; without the pause the loop would spin
            // through frames with nothing to do.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    // Records per table.
    static std::map<std::string, size_t> Counts() {
        // Asking for recordCount does not load a table: after a refused connection it is 0
        // although shipped copies exist. A shipped row is counted only if the table was read
        // through its accessor before.
        std::map<std::string, size_t> counts;
        for (LumoCSVTable* table : LumoCSVManager::Inst().tables()) counts[table->name()] = table->recordCount();
        return counts;
    }

    test::TestHttpServer m_server;
    MemoryTextResources* m_shipped = nullptr;
    LogCapture m_log;
};

const std::map<std::string, size_t> kHostCounts = {{"Quest", 3},     {"Mission", 2},   {"Item", 4},
                                                   {"StageItem", 3}, {"StageLock", 2}, {"WorldHistory", 2}};

TEST_F(DataDownloadTest, SixDownloadsLoadEveryTableAndTheDownloaderGoesOneFrameLater) {
    HeadlessRunner runner;
    // A weak reference, because the downloader destroys itself when it is done and the test has to
    // notice that.
    WeakRef<LumoDataDownloader> downloader = LumoDataDownloader::Create(m_server.Url());
    ASSERT_EQ(downloader->gameObject()->name(), "LumoDataDownloader");
    EXPECT_EQ(m_server.TotalRequests(), 0) << "nothing starts before the object's first step";

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Steps by hand instead of calling Settle, which would run past the frame in which the sixth
    // table completes.
    while (downloader->completeCount() < LumoDataDownloader::TABLE_COUNT) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        ASSERT_FALSE(downloader->error()) << m_log.text();
        runner.Step();
        // Checked after every step, including the one that loads the last table, so removal in
        // that same frame would fail here.
        ASSERT_TRUE(downloader) << "gone before the sixth table";
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_FALSE(downloader->gameObject()->isDestroying()) << "still there in the frame of the sixth";
    runner.Step();
    EXPECT_FALSE(downloader);
    EXPECT_EQ(runner.engine().FindByName("LumoDataDownloader"), nullptr);

    EXPECT_EQ(Counts(), kHostCounts);
    LumoCSVManager& csv = LumoCSVManager::Inst();
    EXPECT_EQ(csv.quest().GetData(2).nAmount(), 3);
    // Id 90 exists only in the shipped text. An unknown id gives a record whose nID is 0.
    EXPECT_EQ(csv.quest().GetData(90).nID, 0) << "the shipped copy is never read";
    EXPECT_EQ(csv.mission().GetDataMapList(1), (std::vector<int>{11, 12}));
    EXPECT_EQ(csv.item().GetData(LumoCSVItem::E_ITEM::Sword).nPrice(), 30);
    // Of the three host rows, the one with level 1 and level_reward 1 is the only one that begins
    // with item 2. Key 10001 must reach that row and not the one with level 1 and level_reward 0.
    EXPECT_EQ(csv.stageItem().GetData(10001).eItemFirst, LumoCSVItem::E_ITEM::Summon);
    EXPECT_EQ(csv.stageLock().GetData(1).nStar(), 45);
    EXPECT_EQ(csv.histroy().GetData(3).HistroyKey, "History.World1.2");
    // Exactly one request for each path rules out repeated downloads.
    for (const char* name : LumoDataDownloader::DOWNLOAD_ORDER)
        EXPECT_EQ(m_server.Requests(Path(name)), 1) << name;
    EXPECT_EQ(m_log.text(), "");
}

TEST_F(DataDownloadTest, AllSixRequestsAreUnderWayTogether) {
    test::TestHttpServer silent;  // holds every request open
    HeadlessRunner runner;
    WeakRef<LumoDataDownloader> downloader = LumoDataDownloader::Create(silent.Url());
    runner.Step();
    // No further frame: every request was issued at the first step, none
    // waits for another to finish.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Ends on the count or on the deadline without judging; the expectations below report which
    // tables were not asked for.
    while (silent.TotalRequests() < LumoDataDownloader::TABLE_COUNT && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (const char* name : LumoDataDownloader::DOWNLOAD_ORDER) EXPECT_EQ(silent.Requests(Path(name)), 1) << name;
    // The server answers nothing, so all six requests must still be open.
    EXPECT_EQ(Web::pendingCount(), 6u);
    EXPECT_FALSE(downloader->isRequestEnded());
    EXPECT_FALSE(downloader->error());
    // The local server is destroyed before TearDown runs, so the open requests are ended here.
    Web::Shutdown();
}

TEST_F(DataDownloadTest, AFailedDownloadSetsTheErrorAndLeavesItsTableAlone) {
    struct Case {
        const char* name;
        const char* table;
        std::string response;
        const char* logged;  // part of the error line
    };
    const Case cases[] = {
        {"not found", "Quest", HttpResponse("404 Not Found", "no such file"), "HTTP 404"},
        {"server error", "Item", HttpResponse("500 Internal Server Error", "id,price\n1,5\n"), "HTTP 500"},
        {"not modified", "StageLock", HttpResponse("304 Not Modified", ""), "HTTP 304"},
        // A table text, but not the answer of a completed download.
        {"a redirect without an address", "StageLock", HttpResponse("302 Found", "id,star\n1,5\n"), "HTTP 302"},
        {"a key twice", "Mission", HttpResponse("200 OK", std::string(kQuestHeader) + "1,0,11,1\n1,0,11,8\n"),
         "/game-data/Mission.csv:3: id 11 appears twice"},
        {"a column twice", "StageItem", HttpResponse("200 OK", "level,item1,item1\n1,1,2\n"),
         "column \"item1\" appears twice"},
        {"a sign-in page", "WorldHistory",
         HttpResponse("200 OK", "<html><head><title>Sign in</title></head><body>Wi-Fi</body></html>"),
         "the header has no \"Level\" column"},
        // Without a declared length a closed connection looks like the end.
        {"cut short, no length", "Quest",
         test::HttpResponseWithoutLength("200 OK",
                                         std::string(kQuestHeader) + "1,0,1,16,1,1,10,a,b,c,d\n1,0,2,1,0,3,10,"),
         "/game-data/Quest.csv:3: the last row is cut short"},
        {"cut short, with a length", "Quest",
         "HTTP/1.1 200 OK\r\nContent-Length: 400\r\nConnection: close\r\n\r\n" + std::string(kQuestHeader) + "1,0,",
         "transfer closed"},
        {"the item table served as the lock table", "StageLock", HttpResponse("200 OK", ItemText(20)),
         "the header has no \"star\" column, so this is not the StageLock table"},
        {"the quest table served as the item table", "Item", HttpResponse("200 OK", HostTexts()["Quest"]),
         "the header has no \"price\" column"},
        {"bare carriage returns", "WorldHistory",
         HttpResponse("200 OK", "Level,worldNum,histroyKey\r1,1,History.World1.1\r3,1,History.World1.2\r"),
         "/game-data/WorldHistory.csv:1: the lines end in a bare carriage return"},
        {"a header alone", "Mission", HttpResponse("200 OK", kQuestHeader),
         "/game-data/Mission.csv:1: a header without rows"},
        {"too large, declared", "StageLock",
         HttpResponse("200 OK", BigStageLock(LumoDataDownloader::MAX_TABLE_BYTES + 1)), "larger than 4 MiB"},
        {"too large, undeclared", "StageLock",
         test::HttpResponseWithoutLength("200 OK", BigStageLock(2 * LumoDataDownloader::MAX_TABLE_BYTES)),
         "larger than 4 MiB"},
        {"compressed, expanding far beyond", "StageLock",
         HttpResponse("200 OK", test::Gzip("id,star\n", "1,45\n", 64 * 1024 * 1024), "Content-Encoding: gzip\r\n"),
         "larger than 4 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_server.Set(Path(c.table), c.response);
        LogCapture log;
        // Each case has its own runner and reads the shipped copies below, because the count of 1
        // expected later holds only if the table has its shipped row again and not the host's rows
        // from the case before.
        HeadlessRunner runner;
        LumoCSVManager& csv = LumoCSVManager::Inst();
        // Calling an accessor loads that table's shipped copy. Without this the failed table would
        // be empty afterwards, and the test could not show that a failure leaves earlier data in
        // place.
        csv.quest(), csv.mission(), csv.item(), csv.stageItem(), csv.stageLock(), csv.histroy();  // the shipped copies
        WeakRef<LumoDataDownloader> downloader = LumoDataDownloader::Create(m_server.Url());
        ASSERT_TRUE(Settle(runner, downloader));
        if (!downloader) {  // all six loaded: the next case still runs
            ADD_FAILURE() << "a failed downloader stays for the retry";
            // The server is shared by all cases, so the good answer must be put back before moving
            // on here as well.
            m_server.Set(Path(c.table), HttpResponse("200 OK", HostTexts()[c.table]));
            continue;
        }
        EXPECT_TRUE(downloader->error());
        // One failure does not stop the others; five tables still load.
        EXPECT_EQ(downloader->completeCount(), 5);
        // A successful downloader is gone after one more frame; three frames show that a failed
        // one does not go by itself.
        runner.Step(3);
        EXPECT_TRUE(downloader);

        std::map<std::string, size_t> expected = kHostCounts;
        // The failed table keeps its one shipped row. An emptied or half-filled table would give
        // another count.
        expected[c.table] = 1;  // the shipped copy
        EXPECT_EQ(Counts(), expected);
        LumoCSVTable* failed = csv.FindTable(c.table);
        EXPECT_TRUE(failed->isLoaded());
        EXPECT_EQ(failed->recordCount(), 1u);
        for (const auto& d : downloader->downloads()) {
            EXPECT_TRUE(d.IsEnded) << d.strName;
            // All downloads have ended, but the one for the spoiled table must not be marked as
            // loaded.
            EXPECT_EQ(d.IsLoaded, d.strName != c.table) << d.strName;
        }
        EXPECT_TRUE(log.Contains(std::string("data table ") + c.table + " not downloaded: ")) << log.text();
        EXPECT_TRUE(log.Contains(c.logged)) << log.text();
        EXPECT_FALSE(log.Contains("127.0.0.1")) << "the host's address is not logged: " << log.text();
        // Puts the good answer back, so the next case again has one bad table and not two.
        m_server.Set(Path(c.table), HttpResponse("200 OK", HostTexts()[c.table]));
    }
}

TEST_F(DataDownloadTest, ACompressedTableUpToTheLimitLoads) {
    // BigStageLock may run past the wanted size by part of a row. Asking for 64 bytes less keeps
    // the text within the limit, which the next line confirms.
    const std::string text = BigStageLock(LumoDataDownloader::MAX_TABLE_BYTES - 64);
    ASSERT_LE(text.size(), LumoDataDownloader::MAX_TABLE_BYTES);
    // Each line ends in a line break, so the number of breaks less one for the header is the
    // number of rows.
    const size_t rows = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) - 1;
    m_server.Set(Path("StageLock"), HttpResponse("200 OK", test::Gzip(text), "Content-Encoding: gzip\r\n"));
    HeadlessRunner runner;
    WeakRef<LumoDataDownloader> downloader = LumoDataDownloader::Create(m_server.Url());
    ASSERT_TRUE(Settle(runner, downloader));
    // The downloader removes itself only on success, so an empty reference means that all six
    // tables were accepted.
    EXPECT_FALSE(downloader) << m_log.text();
    EXPECT_EQ(LumoCSVManager::Inst().stageLock().recordCount(), rows);
}

// The deadline covers the download and the load: a clock of our own moves on
// at every reading, so a long load runs out of time at a known point.
TEST_F(DataDownloadTest, TheDeadlineCoversTheDownloadAndTheLoad) {
    const std::string big = BigStageLock(1024 * 1024);  // about 100 000 rows
    struct Case {
        const char* name;
        std::string text;
        double step;         // seconds per reading of the clock; 0: the system's clock
        const char* logged;  // empty: it loads
    };
    // With a step of 31, any two readings are already more than 30 s apart, so even a short answer
    // is late. With 0.1 it takes about 300 readings to use up the time, which the long table
    // reaches while it loads. With 0.5 there is room for about 60, more than the short table
    // needs.
    const Case cases[] = {
        {"a long table, in time", big, 0, ""},
        {"a short table, in time", HostTexts()["StageLock"], 0.5, ""},
        {"the answer comes after the deadline", HostTexts()["StageLock"], 31, "not downloaded: timed out after 30 s"},
        {"the load runs past the deadline", big, 0.1, "not downloaded: timed out after 30 s while the table loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the lock table answers; the others stay under way.
        const std::map<std::string, std::string> answers = {{Path("StageLock"), HttpResponse("200 OK", c.text)}};
        test::TestHttpServer server(answers);
        LogCapture log;
        HeadlessRunner runner;
        // Loads the shipped row first, so that the timed-out cases can show it is still there.
        LumoCSVManager::Inst().stageLock();  // the shipped copy
        WeakRef<LumoDataDownloader> downloader = LumoDataDownloader::Create(server.Url());
        double now = 0;
        // Set before the first step, because that is when the requests start and the time begins
        // to count.
        if (c.step > 0) downloader->clock([&now, step = c.step] { return now += step; });
        // Looks the entry up afresh on each call and returns null when the list has none for this
        // table, which the loop below treats as not finished.
        auto lock = [&]() -> const LumoDataDownloader::S_Download* {
            for (const auto& d : downloader->downloads())
                if (d.strName == "StageLock") return &d;
            return nullptr;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Waits for the lock table alone. Settle would not return in time, because the other five
        // requests get no answer.
        do {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            runner.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        } while (!lock() || !lock()->IsEnded);

        const size_t records = LumoCSVManager::Inst().stageLock().recordCount();
        // An empty text marks the cases that must load, and there the count has to match the rows
        // that were sent.
        if (*c.logged == '\0') {
            EXPECT_TRUE(lock()->IsLoaded) << log.text();
            EXPECT_EQ(records, static_cast<size_t>(std::count(c.text.begin(), c.text.end(), '\n')) - 1);
        } else {
            EXPECT_FALSE(lock()->IsLoaded);
            EXPECT_TRUE(downloader->error());
            EXPECT_TRUE(log.Contains(std::string("data table StageLock ") + c.logged)) << log.text();
            EXPECT_EQ(records, 1u) << "the shipped copy stays";
        }
        // Ends the five unanswered requests before this case's server is destroyed.
        Web::Shutdown();
    }
}

TEST_F(DataDownloadTest, ARefusedConnectionFailsEveryTable) {
    int port = 0;
    // The socket stays bound until the end of the test, so no other program can take the port and
    // answer in its place.
    const int closed = test::BoundSocket(port, false);
    HeadlessRunner runner;
    WeakRef<LumoDataDownloader> downloader = LumoDataDownloader::Create("http://127.0.0.1:" + std::to_string(port));
    ASSERT_TRUE(Settle(runner, downloader));
    ASSERT_TRUE(downloader);
    EXPECT_TRUE(downloader->error());
    EXPECT_EQ(downloader->completeCount(), 0);
    for (const auto& d : downloader->downloads()) {
        EXPECT_FALSE(d.IsLoaded) << d.strName;
        EXPECT_FALSE(d.strError.empty()) << d.strName;
    }
    // No accessor was called before the download, so these tables have neither host rows nor the
    // shipped one.
    for (LumoCSVTable* table : LumoCSVManager::Inst().tables()) {
        EXPECT_FALSE(table->isLoaded()) << table->name() << ": nothing loaded, the shipped copy not read either";
        EXPECT_EQ(table->recordCount(), 0u) << table->name();
    }
    close(closed);
}

TEST_F(DataDownloadTest, ARetryReplacesTheEarlierCopiesWithoutDuplicates) {
    // One missing table is enough to make the first downloader stay with its error, while the
    // other five tables are filled.
    m_server.Set(Path("StageLock"), HttpResponse("404 Not Found", ""));
    HeadlessRunner runner;
    WeakRef<LumoDataDownloader> first = LumoDataDownloader::Create(m_server.Url());
    ASSERT_TRUE(Settle(runner, first));
    ASSERT_TRUE(first && first->error());

    // The loading screen's retry: the failed downloader goes, a new one
    // downloads all six again.
    runner.engine().Destroy(first->gameObject());
    // The destruction needs a frame; the weak reference must be empty before the second downloader
    // is created.
    runner.Step();
    ASSERT_FALSE(first);
    m_server.Set(Path("StageLock"), HttpResponse("200 OK", HostTexts()["StageLock"]));
    // The new price of 22, instead of 20, shows which of the two downloads the item table holds in
    // the end.
    m_server.Set(Path("Item"), HttpResponse("200 OK", ItemText(22)));
    WeakRef<LumoDataDownloader> second = LumoDataDownloader::Create(m_server.Url());
    ASSERT_TRUE(Settle(runner, second));
    EXPECT_FALSE(second) << "all six loaded: " << m_log.text();

    // The counts equal those of a single load, so the second texts replaced the rows and were not
    // added to them.
    EXPECT_EQ(Counts(), kHostCounts);
    LumoCSVManager& csv = LumoCSVManager::Inst();
    EXPECT_EQ(csv.item().GetData(LumoCSVItem::E_ITEM::Hammer).nPrice(), 22) << "the second copy replaced the first";
    // Level 1 lists each id once. If the lists had been left standing, the ids 1 and 2 would
    // appear twice.
    EXPECT_EQ(csv.quest().GetDataMapList(1), (std::vector<int>{1, 2}));
    EXPECT_EQ(csv.mission().GetDataMapList(1), (std::vector<int>{11, 12}));
    // Two requests for each path: the retry also fetches the five tables that had already loaded.
    for (const char* name : LumoDataDownloader::DOWNLOAD_ORDER)
        EXPECT_EQ(m_server.Requests(Path(name)), 2) << name;
}

TEST_F(DataDownloadTest, AnAnswerAfterTheDownloaderIsGoneChangesNothing) {
    test::TestHttpServer server;
    // The item table gets no answer yet and stays open, while the 404 for Quest gives the
    // downloader its error.
    for (const auto& [name, text] : HostTexts())
        if (name != "Item") server.Set(Path(name), HttpResponse(name == "Quest" ? "404 Not Found" : "200 OK", text));
    HeadlessRunner runner;
    WeakRef<LumoDataDownloader> downloader = LumoDataDownloader::Create(server.Url());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto ended = [&] {
        int n = 0;
        // Adds 1 for each download that has ended, since true counts as 1.
        for (const auto& d : downloader->downloads()) n += d.IsEnded;
        return n;
    };
    // Five is every table but Item, whose request is still held by the server.
    while (ended() < 5 && std::chrono::steady_clock::now() < deadline) {
        runner.Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(downloader->error());
    // The loading screen gives up on it while the item table is still under way.
    runner.engine().Destroy(downloader->gameObject());
    runner.Step();
    ASSERT_FALSE(downloader);
    // Releases the held request now that the downloader it belonged to no longer exists.
    server.Answer(Path("Item"), HttpResponse("200 OK", HostTexts()["Item"]));
    while (Web::pendingCount() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The wait above runs no frames, so the finished answer is delivered in these steps, with
    // nobody left to receive it.
    runner.Step(3);
    EXPECT_EQ(Web::pendingCount(), 0u);
    EXPECT_EQ(Web::readyCount(), 0u) << "the late answer was delivered";
    LumoCSVItem& item = LumoCSVManager::Inst().item();  // reads the shipped copy now
    // A single row at price 99 is the shipped copy. The late answer would have brought four rows
    // and a price of 20.
    EXPECT_EQ(item.hashData().size(), 1u);
    EXPECT_EQ(item.GetData(LumoCSVItem::E_ITEM::Hammer).nPrice(), 99);
}

TEST_F(DataDownloadTest, WithoutAHostNothingIsFetchedOrSaid) {
    HeadlessRunner runner;
    // An empty address means that no host is set, which is a normal state: no request, no error
    // and no line in the log.
    WeakRef<LumoDataDownloader> downloader = LumoDataDownloader::Create("");
    runner.Step();
    EXPECT_FALSE(downloader) << "it removes itself at once";
    runner.Step(5);
    EXPECT_EQ(m_server.TotalRequests(), 0);
    EXPECT_EQ(Web::pendingCount(), 0u);
    EXPECT_EQ(m_log.text(), "");
    // The accessor falls back to the shipped table, whose hammer costs 99, so the game still has
    // data to run on.
    EXPECT_EQ(LumoCSVManager::Inst().item().GetData(LumoCSVItem::E_ITEM::Hammer).nPrice(), 99) << "the shipped table serves";
}

// ---- the host setting ---------------------------------------------------------------

TEST(LumoDataHost, TheEnvironmentWinsOverTheSettingsFileWhichWinsOverTheBuild) {
    // Keeps "not set" apart from "set to nothing" for the first two sources: a null pointer or a
    // missing optional passes the choice on, an empty value does not.
    struct Case {
        const char* env;                    // null: not set
        std::optional<std::string> file;    // nothing: no settings file
        const char* build;
        const char* url;
    };
    const Case cases[] = {
        {nullptr, std::nullopt, "", ""},
        {nullptr, std::nullopt, "https://build.example", "https://build.example"},
        {nullptr, "volume = 3\n", "https://build.example", "https://build.example"},
        {nullptr, "data_url = https://file.example/\n", "https://build.example", "https://file.example"},
        {nullptr, "# data_url = https://old.example\r\n  data_url=https://file.example/tables//\r\n", "",
         "https://file.example/tables"},
        {nullptr, "data_url = https://a.example\ndata_url = https://b.example\n", "", "https://b.example"},
        {nullptr, "data_url =\n", "https://build.example", ""},  // switched off
        {"https://env.example/", "data_url = https://file.example\n", "https://build.example", "https://env.example"},
        {"", "data_url = https://file.example\n", "https://build.example", ""},  // switched off
        {" https://env.example ", std::nullopt, "", "https://env.example"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LumoDataHost::Resolve(c.env, c.file, c.build), c.url)
            << (c.env ? c.env : "(no env)") << " | " << c.file.value_or("(no file)") << " | " << c.build;
}

TEST(LumoDataHost, ReadsTheSettingsFileInTheDataFolder) {
    const char* names[] = {"LUMO_DATA_DIR", "LUMO_DATA_URL"};
    // The environment belongs to the whole process, so both variables are remembered here and put
    // back at the end for the tests that follow.
    std::optional<std::string> saved[2];
    for (int i = 0; i < 2; ++i)
        if (const char* v = std::getenv(names[i])) saved[i] = v;

    test::TempDir dir;
    setenv("LUMO_DATA_DIR", dir.path().c_str(), 1);
    // The environment would win over the file, so it has to be unset before the file can be seen
    // to work.
    unsetenv("LUMO_DATA_URL");
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // BaseURL reads it.
    std::ofstream(dir.path() / "settings.txt") << "data_url = http://127.0.0.1:9/\n";
    EXPECT_EQ(LumoDataHost::BaseURL(), "http://127.0.0.1:9");
    // The settings file is still there, so this shows the environment winning over it.
    setenv("LUMO_DATA_URL", "https://env.example", 1);
    EXPECT_EQ(LumoDataHost::BaseURL(), "https://env.example");

    for (int i = 0; i < 2; ++i) {
        // A variable that was not set before is removed and not set to empty, because an empty
        // LUMO_DATA_URL would switch the host off.
        if (saved[i]) setenv(names[i], saved[i]->c_str(), 1);
        else unsetenv(names[i]);
    }
}

}  // namespace
}  // namespace lumo
