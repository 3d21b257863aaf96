/*
 * Runs the Web HTTP client against a local test server and feeds its interface check with address
 * lists built by hand. Requests go in through Web::Get, and their callbacks fill slots in the test
 * body once Web::Poll delivers them, so most tests start their requests, poll until the slots are
 * full and then compare. Web is reached through static calls and its state would outlast a test,
 * which is why the fixture shuts it down each time. The reachability test needs neither server nor
 * fixture.
 */
#include "platform/Web.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "tests/TestHttpServer.h"

namespace lumo {
namespace {

using test::BoundSocket;
using test::HttpResponse;

class WebTest : public ::testing::Test {
protected:
    // Callbacks hold references to locals of the test body. Shutting down drops requests still
    // under way, for example after an ASSERT returned early, so none of them can write into a test
    // that has ended. The server is a member and is destroyed after this step.
    void TearDown() override { Web::Shutdown(); }

    // Polls until the condition holds; false after a generous deadline.
    static bool PollUntil(const std::function<bool()>& done, bool poll = true) {
        // The steady clock keeps the deadline right even if the system time is changed during the
        // wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            // With poll false the loop just watches, which lets a test see a finished request
            // whose callback has not run yet.
            if (poll) Web::Poll();
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // The routes cover a plain answer, an error status and three redirects. Tests also ask for
    // /silent, which has no entry here and is expected to stay unanswered.
    test::TestHttpServer m_server{{
        {"/hello", HttpResponse("200 OK", "hello")},
        {"/missing", HttpResponse("404 Not Found", "nope")},
        {"/moved", HttpResponse("302 Found", "", "Location: /hello\r\n")},
        {"/loop", HttpResponse("302 Found", "", "Location: /loop\r\n")},
        {"/to-file", HttpResponse("302 Found", "", "Location: file:///etc/hostname\r\n")},
    }};
};

// One request and its expected outcome. Status 0 stands for a request that got no HTTP answer at
// all.
struct GetCase {
    std::string name;
    std::string url;  // a path on the test server, or a whole URL
    double timeout;
    long status;
    std::string body;
    std::string error;  // some words of the error text; empty for success
};

TEST_F(WebTest, GetReportsStatusBodyAndErrors) {
    int closedPort = 0;
    // The descriptor stays open until the end of the test, so the port remains taken and nobody
    // else can start listening on it meanwhile.
    const int closed = BoundSocket(closedPort, false);  // bound, not listening: connections are refused
    // A failed redirect keeps the status 302 but has an empty body, while a 404 keeps its body and
    // is still an error. The order counts: the check of the waiting time below picks "no answer"
    // by its index 5.
    const std::vector<GetCase> cases = {
        {"success", "/hello", 5, 200, "hello", ""},
        {"error status", "/missing", 5, 404, "nope", "HTTP 404"},
        {"redirect", "/moved", 5, 200, "hello", ""},
        {"redirect loop", "/loop", 5, 302, "", "redirects"},
        {"redirect to a file", "/to-file", 5, 302, "", "file"},
        {"no answer", "/silent", 0.3, 0, "", "timed out after 0.3 s"},
        {"refused", "http://127.0.0.1:" + std::to_string(closedPort) + "/", 5, 0, "", "connect"},
        {"file scheme", "file:///etc/hostname", 5, 0, "", "its scheme is \"file\"; only http:// and https://"},
        {"other scheme", "FTP://127.0.0.1/x", 5, 0, "", "its scheme is \"ftp\"; only http:// and https://"},
        {"no scheme", "127.0.0.1/x", 5, 0, "", "it has no scheme; only http:// and https://"},
    };
    // Sized once before the first request, because the callbacks write by index through a
    // reference. An empty optional means that the callback has not run.
    std::vector<std::optional<Web::Result>> results(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        // A leading slash marks a path on the test server; other entries are used as they are,
        // which lets the scheme cases through unchanged.
        const std::string url = cases[i].url[0] == '/' ? m_server.Url(cases[i].url) : cases[i].url;
        // The index is captured by value since the loop goes on before the callback runs.
        Web::Get(url, cases[i].timeout, [&results, i](const Web::Result& r) { results[i] = r; });
    }
    // An ASSERT, because the loop below dereferences each optional.
    ASSERT_TRUE(PollUntil([&] {
        for (const auto& r : results)
            if (!r) return false;
        return true;
    }));
    for (size_t i = 0; i < cases.size(); ++i) {
        const GetCase& c = cases[i];
        const Web::Result& r = *results[i];
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.body, c.body) << c.name;
        if (c.error.empty()) {
            EXPECT_TRUE(r.ok()) << c.name << ": " << r.error;
        } else {
            EXPECT_NE(r.error.find(c.error), std::string::npos) << c.name << ": " << r.error;
        }
        EXPECT_GE(r.elapsedSeconds, 0) << c.name;
    }
    // The limit was 0.3 s; 0.29 leaves 10 ms for clock rounding.
    EXPECT_GE(results[5]->elapsedSeconds, 0.29) << "the timed-out request waited for its time";
    EXPECT_EQ(Web::pendingCount(), 0u);
    close(closed);
}

// The limit applies to the body after decompression and whether or not the answer declares its
// length. Exactly the limit passes, one byte more fails, and a failed answer hands over no partial
// body.
TEST_F(WebTest, ABodyLargerThanTheLimitFailsAndIsDropped) {
    using test::Gzip;
    using test::HttpResponseWithoutLength;
    const std::string gzip = "Content-Encoding: gzip\r\n";
    // 1000 and 1001 bytes lie on either side of the limit of 1000.
    const std::string at(1000, 'a'), over(1001, 'a');
    struct Case {
        std::string name;
        std::string response;
        // 0 switches the limit off, as the last case shows with 1001 bytes.
        size_t limit;
        std::string body;  // on success
        bool ok;
    };
    const std::vector<Case> cases = {
        {"declared, at the limit", HttpResponse("200 OK", at), 1000, at, true},
        {"declared, over the limit", HttpResponse("200 OK", over), 1000, "", false},
        {"undeclared, at the limit", HttpResponseWithoutLength("200 OK", at), 1000, at, true},
        {"undeclared, over the limit", HttpResponseWithoutLength("200 OK", over), 1000, "", false},
        {"compressed to less, at the limit", HttpResponse("200 OK", Gzip(at), gzip), 1000, at, true},
        // The declared length is the compressed one: only the expanded bytes show it.
        {"compressed, expands over the limit", HttpResponse("200 OK", Gzip(over), gzip), 1000, "", false},
        {"compressed and undeclared, expands over", HttpResponseWithoutLength("200 OK", Gzip(over), gzip), 1000, "",
         false},
        {"an error status over the limit", HttpResponse("500 Internal Server Error", over), 1000, "", false},
        {"no limit", HttpResponseWithoutLength("200 OK", over), 0, over, true},
    };
    std::vector<std::optional<Web::Result>> results(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string path = "/limit/" + std::to_string(i);
        // A path per case keeps the answers apart while the requests run side by side.
        m_server.Set(path, cases[i].response);
        Web::Get(m_server.Url(path), 5, [&results, i](const Web::Result& r) { results[i] = r; }, cases[i].limit);
    }
    ASSERT_TRUE(PollUntil([&] {
        return std::all_of(results.begin(), results.end(), [](const auto& r) { return r.has_value(); });
    }));
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const Web::Result& r = *results[i];
        if (c.ok) {
            EXPECT_TRUE(r.ok()) << c.name << ": " << r.error;
            EXPECT_EQ(r.body, c.body) << c.name;
        } else {
            // The text can be fixed because each failing case has the limit 1000. For the 500
            // answer the size error is the one reported, not the status.
            EXPECT_EQ(r.error, "the answer is larger than 1000 bytes") << c.name;
            EXPECT_EQ(r.body, "") << c.name;
        }
    }
}

TEST_F(WebTest, ACompressedAnswerThatExpandsHugelyStopsAtTheLimit) {
    // Well under 1 MiB on the wire, 64 MiB once expanded.
    constexpr size_t kMiB = 1024 * 1024;
    const std::string bomb = test::Gzip("id,star\n", "1,45\n", 64 * kMiB);
    // With less than 1 MiB on the wire, the 4 MiB limit can be passed only by counting expanded
    // bytes.
    ASSERT_LT(bomb.size(), kMiB);
    m_server.Set("/bomb", HttpResponse("200 OK", bomb, "Content-Encoding: gzip\r\n"));
    std::optional<Web::Result> result;
    Web::Get(m_server.Url("/bomb"), 10, [&](const Web::Result& r) { result = r; }, 4 * kMiB);
    ASSERT_TRUE(PollUntil([&] { return result.has_value(); }));
    // A limit of whole MiB is printed as such, where 1000 above was printed in bytes.
    EXPECT_EQ(result->error, "the answer is larger than 4 MiB");
    EXPECT_EQ(result->body, "");
}

TEST_F(WebTest, CallbacksRunOnlyInsidePollOnTheCallingThread) {
    int calls = 0;
    std::thread::id thread;
    Web::Get(m_server.Url("/hello"), 5, [&](const Web::Result&) {
        ++calls;
        thread = std::this_thread::get_id();
    });
    // Waits without polling: the request must reach the ready state by itself, with its callback
    // still held back.
    ASSERT_TRUE(PollUntil([] { return Web::readyCount() == 1; }, false));
    EXPECT_EQ(calls, 0) << "finished, but waiting for Poll";
    // Poll returns how many callbacks it ran, so the second call below returns 0.
    EXPECT_EQ(Web::Poll(), 1u);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_EQ(Web::Poll(), 0u);
    EXPECT_EQ(calls, 1);
}

// Checked right after Get with no waiting. Even this early failure goes through Poll, so a caller
// never has its callback run inside Get.
TEST_F(WebTest, AnUnsupportedSchemeFailsWithoutTheWorker) {
    Web::Result result;
    Web::Get("file:///etc/hostname", 5, [&](const Web::Result& r) { result = r; });
    EXPECT_EQ(Web::pendingCount(), 0u);
    EXPECT_EQ(Web::readyCount(), 1u) << "the failure is ready at once";
    EXPECT_EQ(Web::Poll(), 1u);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.url, "file:///etc/hostname");
}

TEST_F(WebTest, ShutdownCancelsWhatIsUnderWayAndAFreshGetStillWorks) {
    bool called = false;
    // Nothing answers /silent, so the request is still pending when Shutdown comes.
    Web::Get(m_server.Url("/silent"), 0, [&](const Web::Result&) { called = true; });
    EXPECT_EQ(Web::pendingCount(), 1u);
    Web::Shutdown();
    EXPECT_EQ(Web::pendingCount(), 0u);
    // Shutdown discards the callback instead of queueing a failure for it.
    EXPECT_EQ(Web::Poll(), 0u);
    EXPECT_FALSE(called);

    Web::Result result;
    Web::Get(m_server.Url("/hello"), 5, [&](const Web::Result& r) { result = r; });
    // A status other than 0 tells that the callback has run.
    ASSERT_TRUE(PollUntil([&] { return result.status != 0; }));
    EXPECT_EQ(result.body, "hello");
}

// ---- reachability ------------------------------------------------------------

struct Interface {
    // The parts of an ifaddrs entry that the check is tested with. The address is null for a
    // family that has no text form here.
    const char* name;
    unsigned flags;
    int family;
    const char* address;
};

TEST(WebReachability, NeedsAnInterfaceUpWithARoutableAddress) {
    constexpr unsigned kUp = IFF_UP | IFF_RUNNING;
    // One running, non-loopback interface with a routable address is enough. Link-local addresses
    // (169.254.x.x and fe80::) do not count, nor does an interface that lacks IFF_UP or
    // IFF_RUNNING.
    const std::vector<std::pair<std::vector<Interface>, bool>> cases = {
        {{}, false},
        {{{"lo", kUp | IFF_LOOPBACK, AF_INET, "127.0.0.1"}, {"lo", kUp | IFF_LOOPBACK, AF_INET6, "::1"}}, false},
        {{{"lo", kUp | IFF_LOOPBACK, AF_INET, "127.0.0.1"}, {"eth0", kUp, AF_INET, "192.168.1.20"}}, true},
        {{{"eth0", IFF_UP, AF_INET, "192.168.1.20"}}, false},  // cable out: up but not running
        {{{"eth0", 0, AF_INET, "192.168.1.20"}}, false},
        {{{"eth0", kUp, AF_INET, "169.254.3.4"}}, false},  // no DHCP answer
        {{{"wlan0", kUp, AF_INET6, "fe80::1"}}, false},
        {{{"wlan0", kUp, AF_INET6, "2001:db8::5"}}, true},
        {{{"eth0", kUp, AF_PACKET, nullptr}, {"eth0", kUp, AF_INET, "10.0.0.7"}}, true},
    };
    for (const auto& [interfaces, expected] : cases) {
        // Both vectors get their final size first, because the list entries point into them and
        // growing would move the elements.
        std::vector<sockaddr_storage> addresses(interfaces.size());
        std::vector<ifaddrs> list(interfaces.size());
        std::string names;
        for (size_t i = 0; i < interfaces.size(); ++i) {
            const Interface& in = interfaces[i];
            names += std::string(in.name) + " ";
            auto& storage = addresses[i];
            // For AF_PACKET the family is all that gets filled in; the address bytes stay zero.
            storage.ss_family = static_cast<sa_family_t>(in.family);
            if (in.family == AF_INET)
                inet_pton(AF_INET, in.address, &reinterpret_cast<sockaddr_in*>(&storage)->sin_addr);
            if (in.family == AF_INET6)
                inet_pton(AF_INET6, in.address, &reinterpret_cast<sockaddr_in6*>(&storage)->sin6_addr);
            // ifa_name is a plain char pointer, but it points at a string literal here, so it must
            // not be written through.
            list[i].ifa_name = const_cast<char*>(in.name);
            list[i].ifa_flags = in.flags;
            list[i].ifa_addr = reinterpret_cast<sockaddr*>(&storage);
            // Links the vector elements into the chain getifaddrs would return, with null after
            // the last one.
            list[i].ifa_next = i + 1 < interfaces.size() ? &list[i + 1] : nullptr;
        }
        // An empty list is passed as a null pointer, since data() of an empty vector need not be
        // null.
        EXPECT_EQ(Web::detail::HasRoutableInterface(list.empty() ? nullptr : list.data()), expected) << names;
    }
}

}  // namespace
}  // namespace lumo
