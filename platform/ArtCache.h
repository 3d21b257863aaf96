#pragma once
// Rasterised art kept on disk between runs, so a start shows its first
// screen without drawing the same SVGs again. Each picture is one file named
// by the SVG's bytes, the size it was drawn at and the file format's version;
// a file that is short, long or whose pixels do not match their checksum is
// treated as missing (and rewritten by the next store). Files are written
// whole under a temporary name and renamed, and one key is never read and
// written by two threads at once. Past the size bound, the files used least
// recently go first.
#include <cstddef>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace lumo {

class ArtCache {
public:
    static constexpr std::int64_t kDefaultMaxBytes = std::int64_t{64} << 20;
    // Bumped whenever the pixels drawn for the same SVG and size change.
    static constexpr std::uint32_t kFormatVersion = 1;

    explicit ArtCache(std::filesystem::path folder, std::int64_t maxBytes = kDefaultMaxBytes);
    // Writes what was left to store later.
    ~ArtCache();
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;
    const std::filesystem::path& folder() const { return m_folder; }

    // A digest of an SVG file's bytes, part of its pictures' keys.
    static std::uint64_t Digest(std::string_view bytes);
    // The key of a picture of that source drawn at width x height pixels.
    static std::string KeyOf(std::uint64_t digest, int width, int height);
    std::filesystem::path FileOf(const std::string& key) const;

    // Fills `pixels` (height rows of width * 4 bytes, `pitch` bytes apart)
    // from the picture stored under `key`; false, leaving the pixels in an
    // unknown state, when it is missing, damaged or of another size.
    bool Load(const std::string& key, int width, int height, void* pixels, size_t pitch) const;
    // Stores a picture under `key`; false with `error` on any failure (the
    // file is then left as it was).
    bool Store(const std::string& key, int width, int height, const void* pixels, size_t pitch, std::string& error);
    // The same on a writer thread of the cache's own, so the caller waits
    // neither for the disk nor for a copy: `fill` writes the picture's rows
    // (`pitch` bytes apart) on that thread and must own what it reads.
    using Fill = std::function<void(void* pixels, size_t pitch)>;
    void StoreLater(const std::string& key, int width, int height, Fill fill);
    // Waits until everything left to store is written; the first failure
    // since the last call, empty when none.
    std::string Flush();
    // Removes the files used least recently until the folder holds at most
    // the bound.
    void Trim() const;

private:
    static std::string Encode(int width, int height, const void* pixels, size_t pitch);
    bool Write(const std::string& key, const std::string& bytes, std::string& error);
    void WriteQueued();

    std::filesystem::path m_folder;
    std::int64_t m_maxBytes;
    std::int64_t m_storedSinceTrim = 0;  // these two guarded by the class's lock
    bool m_trimmed = false;
    std::mutex m_queueLock;  // guards the queue, the error and the writer
    std::condition_variable m_queueChanged;
    struct Queued {
        std::string key;
        int width, height;
        Fill fill;
    };
    std::deque<Queued> m_queue;
    bool m_writing = false;
    bool m_stopping = false;
    bool m_flushing = false;
    std::string m_writeError;
    std::thread m_writer;
};

}  // namespace lumo
