#pragma once
// Web requests. Get() queues an HTTP(S) GET for a worker thread (libcurl);
// its callback runs on the thread that calls Poll(), which the engine's frame
// loop does once a frame, so game code never sees another thread.
//
//   Web::Get("https://example.org/notice.json", 5, [](const Web::Result& r) {
//       if (r.ok()) Show(r.body); else Log::Info(r.error);
//   });
//
// Redirects are followed (at most 5); only http:// and https:// are fetched,
// also when redirected. Shutdown() cancels what is under way; the game calls
// it before exit (a static destructor does it too, as a last resort).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

struct ifaddrs;

namespace lumo::Web {

struct Result {
    std::string url;
    long status = 0;      // HTTP status; 0 when no answer came
    std::string body;     // also kept for an error status
    std::string error;    // empty on success
    double elapsedSeconds = 0;
    bool ok() const { return error.empty(); }
};

using Callback = std::function<void(const Result&)>;

inline constexpr int kMaxRedirects = 5;

// Queues a GET. The request fails with "timed out after N s" when it takes
// longer than timeoutSeconds (<= 0: no limit); an HTTP status of 400 or more
// is an error too ("HTTP 404"); a URL that is not http or https fails at once
// (its callback still runs inside Poll). With maxBodyBytes (0: no limit) an
// answer whose body is larger, as declared or as received after decompression,
// fails with "larger than N bytes" as soon as that is known, and its body is
// dropped, so a small compressed answer cannot fill the memory.
void Get(std::string url, double timeoutSeconds, Callback callback, size_t maxBodyBytes = 0);
// Why Get refuses the URL at once, naming the scheme it has and those
// fetched ("its scheme is \"ftp\"; only http:// and https:// addresses are
// fetched"); empty for an http or https URL.
std::string SchemeRefusal(std::string_view url);

// Runs the callbacks of finished requests on the calling thread, in the order
// they finished. Returns how many ran.
size_t Poll();
// Finished requests whose callbacks wait for Poll.
size_t readyCount();
// Requests queued or under way.
size_t pendingCount();

// Stops the worker: requests under way are cancelled, their callbacks and
// those still waiting for Poll are dropped. A later Get starts a new worker.
void Shutdown();

// A best guess without touching the network: some interface other than
// loopback is up with a routable address.
bool IsReachable();

namespace detail {
// The reachability rule over a list of interfaces (getifaddrs' form).
bool HasRoutableInterface(const ifaddrs* list);
}  // namespace detail

}  // namespace lumo::Web
