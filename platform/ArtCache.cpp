/*
 * Saves drawn pictures as checksummed files and reads them back. Store, on the caller's thread,
 * and StoreLater, through a queue and one writer thread, both go through Encode and Write; Write
 * renames a finished temporary file into place and now and then calls Trim. The set of busy files
 * and its lock are shared by the whole process, while the queue, its flags and the first write
 * error belong to each cache. Call Flush before destruction if write errors matter: the destructor
 * finishes the queue but drops them.
 */
#include "platform/ArtCache.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lumo {
namespace {

constexpr char kMagic[8] = {'L', 'U', 'M', 'O', 'A', 'R', 'T', '1'};
constexpr size_t kHeaderBytes = 24;  // magic, width, height (u32 each), checksum (u64)
constexpr const char* kSuffix = ".px";

// Keys being read or written; a thread waits for its key to be free.
std::mutex g_lock;
std::condition_variable g_freed;
std::set<std::string> g_busy;
std::atomic<unsigned> g_tempCounter{0};

// Claims one file path for the object's lifetime, within this process only. It is not re-entrant:
// a thread that asks again for a path it already holds waits forever.
class KeyLock {
public:
    explicit KeyLock(std::string file) : m_file(std::move(file)) {
        std::unique_lock lock(g_lock);
        g_freed.wait(lock, [&] { return !g_busy.count(m_file); });
        g_busy.insert(m_file);
    }
    ~KeyLock() {
        {
            std::lock_guard lock(g_lock);
            g_busy.erase(m_file);
        }
        g_freed.notify_all();
    }
    KeyLock(const KeyLock&) = delete;
    KeyLock& operator=(const KeyLock&) = delete;

private:
    std::string m_file;
};

// Four words at a time in separate lanes, so checking a picture costs
// little next to reading it.
struct Checksum {
    std::uint64_t lane[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0x27D4EB2F165667C5ull};
    std::uint64_t h = 0;  // of everything added so far
    // Each call mixes in its own tail and the tail's length, even when empty, so the result
    // depends on how the bytes are split into calls: Load must add the same rows as Encode. A
    // 40-byte row gives each lane one word, then a tail of 8 bytes.
    void Add(const unsigned char* p, size_t n) {
        size_t i = 0;
        for (; i + 32 <= n; i += 32)
            for (int k = 0; k < 4; ++k) {
                std::uint64_t w;
                std::memcpy(&w, p + i + 8 * k, 8);
                lane[k] = Mix(lane[k], w);
            }
        std::uint64_t tail[4] = {};
        std::memcpy(tail, p + i, n - i);
        for (int k = 0; k < 4; ++k) lane[k] = Mix(lane[k], tail[k] ^ (std::uint64_t{n - i} << 56));
        h = lane[0];
        for (int k = 1; k < 4; ++k) h = Mix(h, lane[k]);
    }
    // For a fixed word each step can be undone (the multiplier is odd), so different states stay
    // different and damage confined to one 8-byte word always changes the checksum.
    static std::uint64_t Mix(std::uint64_t h, std::uint64_t w) {
        h ^= w;
        h *= 0xFF51AFD7ED558CCDull;
        return h ^ (h >> 29);
    }
};

bool ReadAll(int fd, void* to, size_t n) {
    auto* p = static_cast<char*>(to);
    while (n > 0) {
        const ssize_t got = ::read(fd, p, n);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        p += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

bool WriteAll(int fd, const void* from, size_t n) {
    const auto* p = static_cast<const char*>(from);
    while (n > 0) {
        const ssize_t put = ::write(fd, p, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        p += put;
        n -= static_cast<size_t>(put);
    }
    return true;
}

void PutU32(unsigned char* at, std::uint32_t v) { std::memcpy(at, &v, 4); }

}  // namespace

ArtCache::ArtCache(std::filesystem::path folder, std::int64_t maxBytes)
    : m_folder(std::move(folder)), m_maxBytes(maxBytes) {}

std::uint64_t ArtCache::Digest(std::string_view bytes) {
    Checksum c;
    c.Add(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return c.h;
}

// The digest is padded to 16 hex digits: 0xab at 64 by 32 gives 00000000000000ab-64x32, which
// FileOf turns into v1-00000000000000ab-64x32.px.
std::string ArtCache::KeyOf(std::uint64_t digest, int width, int height) {
    char text[64];
    std::snprintf(text, sizeof text, "%016llx-%dx%d", static_cast<unsigned long long>(digest), width, height);
    return text;
}

std::filesystem::path ArtCache::FileOf(const std::string& key) const {
    return m_folder / ("v" + std::to_string(kFormatVersion) + "-" + key + kSuffix);
}

bool ArtCache::Load(const std::string& key, int width, int height, void* pixels, size_t pitch) const {
    if (width <= 0 || height <= 0) return false;
    const std::filesystem::path file = FileOf(key);
    KeyLock keyLock(file.string());
    // O_NONBLOCK keeps the open from hanging if the path is a pipe; the regular-file test below
    // then turns it away.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const size_t row = size_t(width) * 4;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<std::uint64_t>(st.st_size) == kHeaderBytes + row * size_t(height);
    unsigned char header[kHeaderBytes];
    ok = ok && ReadAll(fd, header, sizeof header) && std::memcmp(header, kMagic, 8) == 0;
    std::uint32_t w = 0, h = 0;
    std::uint64_t sum = 0;
    if (ok) {
        std::memcpy(&w, header + 8, 4);
        std::memcpy(&h, header + 12, 4);
        std::memcpy(&sum, header + 16, 8);
        // The size test cannot tell 100 by 50 from 50 by 100, as both take 24 + 20000 bytes, so
        // the stored width and height are compared too.
        ok = w == std::uint32_t(width) && h == std::uint32_t(height);
    }
    Checksum c;
    for (int y = 0; ok && y < height; ++y) {
        auto* to = static_cast<unsigned char*>(pixels) + size_t(y) * pitch;
        ok = ReadAll(fd, to, row);
        if (ok) c.Add(to, row);
    }
    ::close(fd);
    ok = ok && c.h == sum;
    if (ok) {
        // Marks it as used, for Trim.
        std::error_code ec;
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ec);
    }
    return ok;
}

// Packs the rows without the pitch's padding, so equal pictures give equal files whatever their
// pitch, and fills in the checksum last. Callers must have checked that width and height are
// positive.
std::string ArtCache::Encode(int width, int height, const void* pixels, size_t pitch) {
    const size_t row = size_t(width) * 4;
    std::string bytes(kHeaderBytes + row * size_t(height), '\0');
    auto* out = reinterpret_cast<unsigned char*>(bytes.data());
    std::memcpy(out, kMagic, 8);
    PutU32(out + 8, std::uint32_t(width));
    PutU32(out + 12, std::uint32_t(height));
    Checksum c;
    for (int y = 0; y < height; ++y) {
        unsigned char* to = out + kHeaderBytes + size_t(y) * row;
        std::memcpy(to, static_cast<const unsigned char*>(pixels) + size_t(y) * pitch, row);
        c.Add(to, row);
    }
    std::memcpy(out + 16, &c.h, 8);
    return bytes;
}

bool ArtCache::Store(const std::string& key, int width, int height, const void* pixels, size_t pitch,
                     std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "art cache: nothing to store for " + key;
        return false;
    }
    return Write(key, Encode(width, height, pixels, pitch), error);
}

void ArtCache::StoreLater(const std::string& key, int width, int height, Fill fill) {
    if (width <= 0 || height <= 0 || !fill) return;
    std::lock_guard lock(m_queueLock);
    m_queue.push_back({key, width, height, std::move(fill)});
    // The thread starts with the first job. It needs m_queueLock, held here, so it cannot look at
    // the queue before this call is done.
    if (!m_writer.joinable()) {
        try {
            m_writer = std::thread([this] { WriteQueued(); });
        } catch (const std::system_error&) {
            // Left in the queue, the job would make Flush wait forever.
            m_queue.clear();  // no thread to be had: drawn again next time
            if (m_writeError.empty()) m_writeError = "art cache: no thread to write with";
            return;
        }
    }
    m_queueChanged.notify_all();
}

void ArtCache::WriteQueued() {
    // Released while a picture is made and written, so StoreLater does not wait for the disk. New
    // jobs do not shorten the first wait; stopping or flushing does.
    std::unique_lock lock(m_queueLock);
    // The first screen's art is still being drawn meanwhile: the disk can wait.
    m_queueChanged.wait_for(lock, std::chrono::milliseconds(1500), [&] { return m_stopping || m_flushing; });
    for (;;) {
        m_queueChanged.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
        // The queue can be empty here only when stopping, so jobs still queued at destruction are
        // written before the thread ends.
        if (m_queue.empty()) return;
        Queued job = std::move(m_queue.front());
        m_queue.pop_front();
        // Set under the same lock as the pop; otherwise Flush could see an empty queue and return
        // while this picture is still unwritten.
        m_writing = true;
        lock.unlock();
        std::string error;
        bool ok = false;
        {
            const size_t pitch = size_t(job.width) * 4;
            std::vector<unsigned char> pixels(pitch * size_t(job.height));
            job.fill(pixels.data(), pitch);
            job.fill = nullptr;  // lets go of what it read
            ok = Write(job.key, Encode(job.width, job.height, pixels.data(), pitch), error);
        }
        lock.lock();
        m_writing = false;
        if (!ok && m_writeError.empty()) m_writeError = error;
        m_queueChanged.notify_all();
    }
}

// Setting m_flushing cuts short the writer's opening delay. Jobs added during the wait are waited
// for too; with nothing queued or being written it returns at once.
std::string ArtCache::Flush() {
    std::unique_lock lock(m_queueLock);
    m_flushing = true;
    m_queueChanged.notify_all();
    m_queueChanged.wait(lock, [&] { return m_queue.empty() && !m_writing; });
    m_flushing = false;
    return std::exchange(m_writeError, std::string());
}

ArtCache::~ArtCache() {
    {
        std::lock_guard lock(m_queueLock);
        m_stopping = true;
    }
    m_queueChanged.notify_all();
    if (m_writer.joinable()) m_writer.join();
}

bool ArtCache::Write(const std::string& key, const std::string& bytes, std::string& error) {
    const std::filesystem::path file = FileOf(key);
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);

    // No fsync: a picture cut short by a crash fails its size or checksum
    // and is drawn again.
    std::filesystem::path temp = file;
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(g_tempCounter++);
    KeyLock keyLock(file.string());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "art cache: cannot write " + temp.string() + ": " + std::strerror(errno);
        return false;
    }
    const bool written = WriteAll(fd, bytes.data(), bytes.size());
    const int writeErr = errno;
    // The order matters: close runs in every case, and the rename is reached only after a full
    // write and a good close, so a failure leaves the old file in place.
    if (::close(fd) != 0 || !written || ::rename(temp.c_str(), file.c_str()) != 0) {
        error = "art cache: cannot write " + file.string() + ": " + std::strerror(written ? errno : writeErr);
        ::unlink(temp.c_str());
        return false;
    }
    // The choice is made under g_lock, but the folder is listed after its release. With the
    // default bound of 64 MiB, the next trim follows once more than 8 MiB have been stored.
    bool trim = false;
    {
        std::lock_guard lock(g_lock);
        m_storedSinceTrim += static_cast<std::int64_t>(bytes.size());
        // A trim lists the folder: after the first picture a run stores,
        // then only now and then.
        if (!m_trimmed || m_storedSinceTrim > m_maxBytes / 8) {
            m_trimmed = true;
            m_storedSinceTrim = 0;
            trim = true;
        }
    }
    if (trim) Trim();
    return true;
}

// Write calls this while holding a KeyLock, so it must not wait for that one. Trims run one at a
// time across all caches, so a second lists the folder after the first has removed its files.
void ArtCache::Trim() const {
    static std::mutex trimming;
    std::lock_guard lock(trimming);
    struct Entry {
        std::filesystem::file_time_type used;
        std::int64_t bytes;
        std::filesystem::path file;
    };
    std::vector<Entry> entries;
    std::int64_t total = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e;
        if (!it->is_regular_file(e)) continue;
        const std::string name = it->path().filename().string();
        // Only the cache's own files, of any version (a temporary one may be
        // left by a crash).
        if (name.empty() || name[0] != 'v' || name.find(kSuffix) == std::string::npos) continue;
        const auto size = static_cast<std::int64_t>(it->file_size(e));
        if (e) continue;
        const auto used = it->last_write_time(e);
        if (e) continue;
        entries.push_back({used, size, it->path()});
        total += size;
    }
    if (total <= m_maxBytes) return;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
    for (const Entry& e : entries) {
        if (total <= m_maxBytes) break;
        std::error_code rm;
        // A file that could not be removed still counts in the total, so the next oldest goes as
        // well. With 70 MiB against a bound of 64 and oldest files of 4 and 3 MiB, both go and 63
        // remain.
        if (std::filesystem::remove(e.file, rm)) total -= e.bytes;
    }
}

}  // namespace lumo
