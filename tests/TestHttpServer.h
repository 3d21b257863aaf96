#pragma once
// A small HTTP server on 127.0.0.1 for the web and download tests: each
// connection gets the canned response of its request's path; a path without
// one is held open without an answer.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lumo::test {

inline std::string HttpResponse(const std::string& statusLine, const std::string& body,
                                const std::string& headers = {}) {
    return "HTTP/1.1 " + statusLine + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

// An answer that declares no length: its body ends where the server closes
// the connection.
inline std::string HttpResponseWithoutLength(const std::string& statusLine, const std::string& body,
                                             const std::string& headers = {}) {
    return "HTTP/1.1 " + statusLine + "\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

// The gzip form of `head` followed by `piece` repeated until `size` bytes in
// all (cut inside the last piece); a small text that expands to a big one.
inline std::string Gzip(const std::string& head, const std::string& piece = {}, size_t size = 0) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        ADD_FAILURE() << "zlib does not start";
        return {};
    }
    std::string out;
    char buffer[64 * 1024];
    auto feed = [&](const std::string& bytes, int flush) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
        z.avail_in = static_cast<uInt>(bytes.size());
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            out.append(buffer, sizeof buffer - z.avail_out);
        } while (z.avail_out == 0);
    };
    feed(head, Z_NO_FLUSH);
    size_t written = head.size();
    std::string chunk;
    if (!piece.empty()) {
        while (chunk.size() < 1024 * 1024) chunk += piece;
        while (written < size) {
            const size_t n = std::min(chunk.size(), size - written);
            feed(chunk.substr(0, n), Z_NO_FLUSH);
            written += n;
        }
    }
    feed({}, Z_FINISH);
    deflateEnd(&z);
    return out;
}

// A socket bound to a free port of 127.0.0.1; listening or not (a bound
// socket that does not listen refuses connections).
inline int BoundSocket(int& port, bool listening) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        (listening && listen(fd, 16) != 0) || getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ADD_FAILURE() << "cannot open a local socket";
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

class TestHttpServer {
public:
    explicit TestHttpServer(std::map<std::string, std::string> responses = {}) : m_responses(std::move(responses)) {
        m_listen = BoundSocket(m_port, true);
        m_thread = std::thread([this] { Run(); });
    }
    ~TestHttpServer() {
        shutdown(m_listen, SHUT_RDWR);  // wakes accept
        m_thread.join();
        close(m_listen);
        for (const auto& [fd, path] : m_held) close(fd);
    }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // "http://127.0.0.1:PORT" followed by the path.
    std::string Url(const std::string& path = {}) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

    // Sets (or replaces) the response of a path.
    void Set(const std::string& path, std::string response) {
        std::lock_guard lock(m_mutex);
        m_responses[path] = std::move(response);
    }
    // Requests received for a path so far.
    int Requests(const std::string& path) const {
        std::lock_guard lock(m_mutex);
        auto it = m_requests.find(path);
        return it == m_requests.end() ? 0 : it->second;
    }
    // Answers the connections held open for a path, and later ones too.
    void Answer(const std::string& path, std::string response) {
        std::lock_guard lock(m_mutex);
        for (auto it = m_held.begin(); it != m_held.end();) {
            if (it->second != path) {
                ++it;
                continue;
            }
            send(it->first, response.data(), response.size(), MSG_NOSIGNAL);
            close(it->first);
            it = m_held.erase(it);
        }
        m_responses[path] = std::move(response);
    }
    int TotalRequests() const {
        std::lock_guard lock(m_mutex);
        int total = 0;
        for (const auto& [path, count] : m_requests) total += count;
        return total;
    }

private:
    void Run() {
        for (;;) {
            const int fd = accept(m_listen, nullptr, nullptr);
            if (fd < 0) return;
            std::string request;
            char buffer[1024];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
            }
            const size_t start = request.find(' ') + 1, end = request.find(' ', start);
            const std::string path = request.substr(start, end - start);
            std::string response;
            {
                std::lock_guard lock(m_mutex);
                ++m_requests[path];
                auto it = m_responses.find(path);
                if (it == m_responses.end()) {
                    m_held.emplace_back(fd, path);
                    continue;
                }
                response = it->second;
            }
            send(fd, response.data(), response.size(), MSG_NOSIGNAL);
            close(fd);
        }
    }

    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_responses;
    std::map<std::string, int> m_requests;
    int m_listen = -1, m_port = 0;
    std::vector<std::pair<int, std::string>> m_held;  // connections without an answer yet, with their path
    std::thread m_thread;
};

}  // namespace lumo::test
