/*
 * Fetches http and https URLs on one background thread and runs each callback on whichever thread
 * calls Poll. Get queues a request and wakes the worker, which turns it into a curl transfer,
 * drives it, and moves the result with its callback into m_finished for Poll to empty. The two
 * queues, the pending count and the stop flag are shared under one mutex, while the running
 * transfers are local to the worker's loop. Shutdown joins the thread and resets that state, so a
 * later Get can start again. The reachability check stands apart and only looks at the local
 * network interfaces.
 */
#include "platform/Web.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "LumoBuildConfig.h"

namespace lumo::Web {
namespace {

struct Request {
    std::string url;
    double timeoutSeconds = 0;
    Callback callback;
    size_t maxBodyBytes = 0;
};

// curl keeps raw pointers to this object (the write target and errorText), so it must not move
// while its handle lives. The worker holds each one in a unique_ptr for that reason.
struct Transfer {
    Request request;
    CURL* easy = nullptr;
    std::string body;
    bool IsTooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

// With automatic decompression the callback sees decompressed bytes, so this
// bounds what a compressed answer expands to.
size_t CollectBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    const size_t limit = t->request.maxBodyBytes;
    // Compares with the room left instead of adding sizes, so nothing can wrap around. With a
    // limit of 10 and 7 bytes held, 3 more fit and 4 are refused; the min keeps the room at zero
    // or above.
    if (limit > 0 && n > limit - std::min(limit, t->body.size())) {
        // curl reports this abort as a plain write error. The flag is how Finish knows the real
        // cause.
        t->IsTooLarge = true;
        return 0;  // aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

std::string Bytes(size_t n) {
    constexpr size_t kMiB = 1024 * 1024;
    // Only exact multiples are shortened: 2097152 gives "2 MiB", while 1500000 stays "1500000
    // bytes".
    if (n >= kMiB && n % kMiB == 0) return std::to_string(n / kMiB) + " MiB";
    return std::to_string(n) + " bytes";
}

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", s);
    return text;
}

// The scheme before "://" in lower case; empty when there is none.
std::string SchemeOf(std::string_view url) {
    const size_t end = url.find("://");
    if (end == std::string_view::npos || end == 0) return {};
    std::string scheme;
    for (char c : url.substr(0, end)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

// One worker thread drives every transfer through a curl multi handle and
// sleeps in curl_multi_poll until a transfer moves or Get/Shutdown wakes it.
class Worker {
public:
    ~Worker() { Shutdown(); }

    void Get(Request request) {
        // A refused URL goes straight to the finished list without starting the thread or counting
        // as pending. Its callback still waits for Poll, so Get never calls back into its caller.
        if (std::string why = SchemeRefusal(request.url); !why.empty()) {
            Result r;
            r.url = request.url;
            r.error = "refused \"" + request.url + "\": " + why;
            std::lock_guard lock(m_mutex);
            m_finished.emplace_back(std::move(request.callback), std::move(r));
            return;
        }
        std::lock_guard lock(m_mutex);
        // The new thread first needs the mutex held here, so its first pass already finds this
        // request in the queue.
        if (!m_thread.joinable()) Start();
        m_incoming.push_back(std::move(request));
        ++m_pending;
        // A wakeup sent while the worker is not sleeping makes its next poll return at once, so a
        // request queued between its swap and its sleep is not left waiting.
        curl_multi_wakeup(m_multi);
    }

    size_t Poll() {
        std::vector<std::pair<Callback, Result>> done;
        {
            std::lock_guard lock(m_mutex);
            // The swap lets the callbacks run without the mutex, so they may call Get. What
            // finishes meanwhile waits for the next Poll.
            done.swap(m_finished);
        }
        for (auto& [callback, result] : done) {
            if (callback) callback(result);
        }
        return done.size();
    }

    size_t readyCount() {
        std::lock_guard lock(m_mutex);
        return m_finished.size();
    }

    size_t pendingCount() {
        std::lock_guard lock(m_mutex);
        return m_pending;
    }

    void Shutdown() {
        std::thread thread;
        {
            std::lock_guard lock(m_mutex);
            if (!m_thread.joinable()) {
                // Without a thread there can still be results of refused URLs to drop.
                m_finished.clear();
                return;
            }
            m_stop = true;
            curl_multi_wakeup(m_multi);
            // The join has to happen without the mutex, because Run must lock it to see m_stop.
            // Moving the thread out also makes m_thread unjoinable, which is what lets a later Get
            // start a new one.
            thread = std::move(m_thread);
        }
        thread.join();
        std::lock_guard lock(m_mutex);
        // The multi handle goes after the join, when Run has already removed and freed every easy
        // handle.
        curl_multi_cleanup(m_multi);
        m_multi = nullptr;
        m_incoming.clear();
        m_finished.clear();
        m_pending = 0;
        m_stop = false;
    }

private:
    // Called with the mutex held.
    void Start() {
        static std::once_flag global;
        std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        m_multi = curl_multi_init();
        m_stop = false;
        m_thread = std::thread([this] { Run(); });
    }

    void Run() {
        std::vector<std::unique_ptr<Transfer>> transfers;
        for (;;) {
            std::deque<Request> incoming;
            {
                std::lock_guard lock(m_mutex);
                if (m_stop) break;
                incoming.swap(m_incoming);
            }
            // Handles are set up outside the lock, so a caller of Get does not wait for it.
            for (auto& request : incoming) transfers.push_back(Begin(std::move(request)));

            int running = 0;
            curl_multi_perform(m_multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(m_multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                auto it = std::find_if(transfers.begin(), transfers.end(),
                                       [&](const auto& t) { return t->easy == msg->easy_handle; });
                if (it == transfers.end()) continue;
                // The result must be read before the handle is removed: removal invalidates msg,
                // and the status and time come from the easy handle.
                Result result = Finish(**it, msg->data.result);
                curl_multi_remove_handle(m_multi, (*it)->easy);
                curl_easy_cleanup((*it)->easy);
                // Taken out before the erase, which destroys the transfer that owns it.
                Callback callback = std::move((*it)->request.callback);
                transfers.erase(it);
                std::lock_guard lock(m_mutex);
                m_finished.emplace_back(std::move(callback), std::move(result));
                --m_pending;
            }
            // Sleeps for at most 1000 ms, less when a socket moves, a curl timer is due or a
            // wakeup comes.
            curl_multi_poll(m_multi, nullptr, 0, 1000, nullptr);
        }
        // The callbacks of these transfers are destroyed with them on this thread, without having
        // run.
        for (auto& t : transfers) {  // cancelled
            curl_multi_remove_handle(m_multi, t->easy);
            curl_easy_cleanup(t->easy);
        }
    }

    std::unique_ptr<Transfer> Begin(Request request) {
        auto t = std::make_unique<Transfer>();
        t->request = std::move(request);
        CURL* easy = curl_easy_init();
        t->easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, t->request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        // Keeps curl from using signals for its timeouts, which do not mix with threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
#if LIBCURL_VERSION_NUM >= 0x075500
        // Holds redirects to the same schemes that SchemeRefusal demands of the first URL. The
        // string options exist from libcurl 7.85.0 on (0x07, 0x55, 0x00).
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
        if (t->request.timeoutSeconds > 0) {
            // curl takes 0 as no timeout, so a tiny limit is raised to 1 ms: 0.0004 s would
            // otherwise be cut to 0.
            const long ms = std::max(1L, static_cast<long>(t->request.timeoutSeconds * 1000));
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms);
        }
        if (t->request.maxBodyBytes > 0)  // a declared length: refused before the body comes
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->request.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Lumo/" LUMO_VERSION);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, CollectBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorText);
        curl_multi_add_handle(m_multi, easy);
        return t;
    }

    static Result Finish(Transfer& t, CURLcode code) {
        Result r;
        r.url = t.request.url;
        r.body = std::move(t.body);
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
        curl_off_t micros = 0;
        curl_easy_getinfo(t.easy, CURLINFO_TOTAL_TIME_T, &micros);
        r.elapsedSeconds = static_cast<double>(micros) / 1e6;
        // Checked first, since the abort from CollectBody would otherwise be reported as a curl
        // write error. Both ways of hitting the limit give the same message.
        if (t.IsTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.body.clear();
            r.body.shrink_to_fit();
            r.error = "the answer is larger than " + Bytes(t.request.maxBodyBytes);
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            r.error = "timed out after " + Seconds(t.request.timeoutSeconds) + " s";
        } else if (code != CURLE_OK) {
            // The buffer holds the detailed reason when curl wrote one; otherwise the general text
            // for the code is used.
            r.error = t.errorText[0] ? t.errorText : curl_easy_strerror(code);
        } else if (r.status >= 400) {
            r.error = "HTTP " + std::to_string(r.status);
        }
        return r;
    }

    std::mutex m_mutex;
    std::thread m_thread;
    CURLM* m_multi = nullptr;
    bool m_stop = false;
    std::deque<Request> m_incoming;
    std::vector<std::pair<Callback, Result>> m_finished;
    size_t m_pending = 0;
};

Worker& TheWorker() {
    // Built on first use and destroyed at exit, where the destructor joins a thread that still
    // runs.
    static Worker worker;
    return worker;
}

}  // namespace

void Get(std::string url, double timeoutSeconds, Callback callback, size_t maxBodyBytes) {
    TheWorker().Get(Request{std::move(url), timeoutSeconds, std::move(callback), maxBodyBytes});
}

size_t Poll() { return TheWorker().Poll(); }

std::string SchemeRefusal(std::string_view url) {
    const std::string scheme = SchemeOf(url);
    if (scheme == "http" || scheme == "https") return {};
    return (scheme.empty() ? std::string("it has no scheme") : "its scheme is \"" + scheme + "\"") +
           "; only http:// and https:// addresses are fetched";
}
size_t readyCount() { return TheWorker().readyCount(); }
size_t pendingCount() { return TheWorker().pendingCount(); }
void Shutdown() { TheWorker().Shutdown(); }

namespace detail {

bool HasRoutableInterface(const ifaddrs* list) {
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING) || (i->ifa_flags & IFF_LOOPBACK))
            continue;
        if (i->ifa_addr->sa_family == AF_INET) {
            const auto* a = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
            const std::uint32_t ip = ntohl(a->sin_addr.s_addr);
            const bool loopback = (ip >> 24) == 127, linkLocal = (ip >> 16) == 0xA9FE;  // 169.254/16
            if (ip != 0 && !loopback && !linkLocal) return true;
        } else if (i->ifa_addr->sa_family == AF_INET6) {
            const auto* a = reinterpret_cast<const sockaddr_in6*>(i->ifa_addr);
            const bool linkLocal = IN6_IS_ADDR_LINKLOCAL(&a->sin6_addr);
            if (!IN6_IS_ADDR_LOOPBACK(&a->sin6_addr) && !linkLocal && !IN6_IS_ADDR_UNSPECIFIED(&a->sin6_addr))
                return true;
        }
    }
    return false;
}

}  // namespace detail

bool IsReachable() {
    ifaddrs* list = nullptr;
    // On failure no list was made, so there is nothing to free.
    if (getifaddrs(&list) != 0) return false;
    const bool reachable = detail::HasRoutableInterface(list);
    freeifaddrs(list);
    return reachable;
}

}  // namespace lumo::Web
