/*
 * Runs the picture cache against real folders, mostly temporary ones, and checks what a load
 * returns after stores, damage, trimming and concurrent use. The tests build small patterned
 * pictures, store them under a key, load them into a second buffer and compare pixels without row
 * padding. Later tests hand the copying to the cache's own thread, where errors surface through
 * Flush, and set file times by hand to make the order of eviction predictable. The expected sizes
 * rest on a file being 24 bytes of header followed by width * height * 4 bytes of pixels.
 */
#include "platform/ArtCache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "tests/TestSupport.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

// A small picture whose rows sit `pitch` bytes apart (wider than a row, as
// SDL's may be), with bytes that differ from pixel to pixel.
struct Picture {
    int w, h;
    size_t pitch;
    std::vector<unsigned char> bytes;
    Picture(int width, int height, int seed) : w(width), h(height), pitch(size_t(width) * 4 + 8) {
        // The padding keeps 0xEE while pixel bytes follow the formula below: with seed 1, row 1,
        // byte 2 is 1 + 7 + 6 = 14. The cast wraps larger sums to a byte.
        bytes.assign(pitch * size_t(h), 0xEE);
        for (int y = 0; y < h; ++y)
            for (size_t x = 0; x < size_t(w) * 4; ++x) bytes[size_t(y) * pitch + x] = static_cast<unsigned char>(seed + 7 * y + 3 * x);
    }
    // The pixels only, without the padding at the end of each row.
    std::vector<unsigned char> Rows() const {
        std::vector<unsigned char> out;
        // Offsets use the pitch but lengths use the row: at 5x3 the pitch is 28, so row 1 is bytes
        // 28 to 47.
        for (int y = 0; y < h; ++y) out.insert(out.end(), bytes.begin() + long(y * pitch), bytes.begin() + long(y * pitch + size_t(w) * 4));
        return out;
    }
};

// The buffer is cleared first, padding included, so pixels from an earlier load can't pass for a
// hit. The size asked for is that of `into`, so a picture of another shape asks for another size.
bool LoadInto(const ArtCache& cache, const std::string& key, Picture& into) {
    std::fill(into.bytes.begin(), into.bytes.end(), 0);
    return cache.Load(key, into.w, into.h, into.bytes.data(), into.pitch);
}

// A failed ASSERT_TRUE returns from this helper only, and the calling test runs on, so callers
// still have to check what they load.
void Store(ArtCache& cache, const std::string& key, const Picture& p) {
    std::string error;
    ASSERT_TRUE(cache.Store(key, p.w, p.h, p.bytes.data(), p.pitch, error)) << error;
    EXPECT_EQ(error, "");
}

TEST(ArtCache, KeysTellSourcesAndSizesApart) {
    const std::uint64_t a = ArtCache::Digest("<svg width='10'/>"), b = ArtCache::Digest("<svg width='11'/>");
    EXPECT_NE(a, b);
    EXPECT_EQ(a, ArtCache::Digest("<svg width='10'/>"));
    // The one-byte string is built with an explicit length, because converting a "\0" literal
    // would stop at the NUL and give the empty string again.
    EXPECT_NE(ArtCache::Digest(""), ArtCache::Digest(std::string(1, '\0')));
    EXPECT_NE(ArtCache::KeyOf(a, 10, 20), ArtCache::KeyOf(b, 10, 20));
    // Swapped width and height give the same area, so this catches a key that mixes the two
    // symmetrically.
    EXPECT_NE(ArtCache::KeyOf(a, 10, 20), ArtCache::KeyOf(a, 20, 10));
    ArtCache cache("/somewhere");
    EXPECT_EQ(cache.FileOf(ArtCache::KeyOf(a, 10, 20)).parent_path(), fs::path("/somewhere"));
    EXPECT_NE(cache.FileOf("k").filename().string().find("v" + std::to_string(ArtCache::kFormatVersion)), std::string::npos);
}

TEST(ArtCache, AStoredPictureReadsBackRowByRowAndMissesAreMisses) {
    test::TempDir dir;
    ArtCache cache(dir.path() / "cache" / "art");  // made on the first store
    Picture stored(5, 3, 1), got(5, 3, 0);
    EXPECT_FALSE(LoadInto(cache, "k", got)) << "nothing stored yet";
    Store(cache, "k", stored);
    ASSERT_TRUE(LoadInto(cache, "k", got));
    EXPECT_EQ(got.Rows(), stored.Rows());
    // Byte 20 is the first padding byte of row 0. LoadInto set it to 0, and the stored picture has
    // 0xEE there, so a load that copied whole pitches would show.
    EXPECT_EQ(got.bytes[size_t(5) * 4], 0) << "the padding after a row is not written";

    Picture other(3, 5, 0);
    EXPECT_FALSE(LoadInto(cache, "k", other)) << "another size under the same key";
    EXPECT_FALSE(LoadInto(cache, "other", got));
    EXPECT_FALSE(ArtCache(dir.path() / "elsewhere").Load("k", 5, 3, got.bytes.data(), got.pitch));
}

// A file cut short, grown, scribbled on or of another kind reads as missing;
// storing again mends it.
TEST(ArtCache, ADamagedFileIsAMissAndIsRewritten) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    auto flipByte = [](std::streamoff at) {
        return [at](const fs::path& f) {
            std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
            // A stream open for both reading and writing needs a seek between the two, and get()
            // has moved one byte on, so seekp goes back to the same place. XOR with 0x10 changes
            // the byte whatever it was.
            io.seekg(at);
            const char c = static_cast<char>(io.get());
            io.seekp(at);
            io.put(static_cast<char>(c ^ 0x10));
        };
    };
    // The offsets belong to the 5x3 picture stored below, whose file is 24 + 60 = 84 bytes: 40
    // lies 16 bytes into the pixels and the last byte is 83. Changing that size means checking
    // them again.
    const Case cases[] = {
        {"truncated", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 1); }},
        {"only a header", [](const fs::path& f) { fs::resize_file(f, 24); }},
        {"empty", [](const fs::path& f) { fs::resize_file(f, 0); }},
        {"longer", [](const fs::path& f) { std::ofstream(f, std::ios::app | std::ios::binary) << 'x'; }},
        {"a pixel changed", flipByte(40)},
        {"the last pixel changed", flipByte(24 + 5 * 3 * 4 - 1)},
        {"the mark changed", flipByte(0)},
        {"a directory", [](const fs::path& f) {
             // The file has to go first, since a directory can't be created where a regular file
             // has the name.
             fs::remove(f);
             fs::create_directory(f);
         }},
    };
    // Each case gets its own folder, so damage from one can't reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        ArtCache cache(dir.path());
        Picture stored(5, 3, 9), got(5, 3, 0);
        Store(cache, "k", stored);
        c.damage(cache.FileOf("k"));
        EXPECT_FALSE(LoadInto(cache, "k", got));
        if (fs::is_directory(cache.FileOf("k"))) continue;  // cannot be renamed over: stays a miss
        Store(cache, "k", stored);
        ASSERT_TRUE(LoadInto(cache, "k", got));
        EXPECT_EQ(got.Rows(), stored.Rows());
    }
}

TEST(ArtCache, AFailedStoreSaysWhyAndLeavesNothing) {
    test::TempDir dir;
    std::ofstream(dir.path() / "file") << "not a folder";
    // The cache's folder is a path already taken by a regular file, so no folder can be made
    // there.
    ArtCache cache(dir.path() / "file");
    Picture p(2, 2, 0);
    std::string error;
    EXPECT_FALSE(cache.Store("k", p.w, p.h, p.bytes.data(), p.pitch, error));
    EXPECT_NE(error.find("art cache"), std::string::npos) << error;
    // The one entry is "file" itself; a leftover beside it would make the count 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// Fills the writer's rows from a picture, as the renderer does from its own.
ArtCache::Fill Copier(const Picture& p) {
    // The picture is captured by value because the cache may call this later on its own thread,
    // when the caller's picture could be gone. Source and target have separate pitches, and only w
    // * 4 bytes a row are copied.
    return [p](void* to, size_t pitch) {
        for (int y = 0; y < p.h; ++y)
            std::memcpy(static_cast<unsigned char*>(to) + size_t(y) * pitch, p.bytes.data() + size_t(y) * p.pitch, size_t(p.w) * 4);
    };
}

// The game stores on the cache's own thread; a failure comes out of Flush.
TEST(ArtCache, StoringLaterWritesOnTheCachesThreadAndFlushSaysWhatFailed) {
    test::TempDir dir;
    const Picture a(6, 4, 5), b(4, 6, 6);
    Picture got(6, 4, 0), gotB(4, 6, 0);
    {
        ArtCache cache(dir.path());
        cache.StoreLater("a", a.w, a.h, Copier(a));
        // Flush has to come before the load, since until it returns the write may still be pending
        // on the other thread.
        EXPECT_EQ(cache.Flush(), "");
        ASSERT_TRUE(LoadInto(cache, "a", got));
        EXPECT_EQ(got.Rows(), a.Rows());
        // No Flush follows here on purpose: the end of the scope destroys the cache, which must
        // finish the queued write first.
        cache.StoreLater("b", b.w, b.h, Copier(b));
    }  // written before the cache goes
    ASSERT_TRUE(LoadInto(ArtCache(dir.path()), "b", gotB));
    EXPECT_EQ(gotB.Rows(), b.Rows());

    std::ofstream(dir.path() / "file") << "not a folder";
    ArtCache broken(dir.path() / "file");
    broken.StoreLater("a", a.w, a.h, Copier(a));
    EXPECT_NE(broken.Flush().find("art cache: cannot write"), std::string::npos);
    EXPECT_EQ(broken.Flush(), "") << "said once";
}

// Past the bound the files used least recently go; a file read counts as used.
TEST(ArtCache, TrimKeepsTheFolderWithinItsBoundDroppingTheLeastRecentlyUsed) {
    test::TempDir dir;
    const Picture p(8, 8, 3);  // 24 + 256 bytes a file
    const std::int64_t fileBytes = 24 + 8 * 8 * 4;
    // Both caches share one folder. The first has a bound of 1 GiB, so filling the folder through
    // it drops nothing; the second allows three files, 3 * 280 = 840 bytes.
    ArtCache roomy(dir.path(), std::int64_t{1} << 30), cache(dir.path(), 3 * fileBytes);
    const auto now = fs::file_time_type::clock::now();
    for (int i = 0; i < 5; ++i) {
        Store(roomy, "k" + std::to_string(i), p);
        // Times are set by hand, from ten hours ago for k0 to six for k4, so the order doesn't
        // hang on how finely the file system records time.
        fs::last_write_time(cache.FileOf("k" + std::to_string(i)), now - std::chrono::hours(10 - i));
    }
    std::ofstream(dir.path() / "notes.txt") << std::string(5000, 'n');  // not the cache's: kept, not counted
    Picture got(8, 8, 0);
    ASSERT_TRUE(LoadInto(cache, "k0", got));  // the oldest, now used
    // The load made k0 the newest, leaving k1, k2, k3, k4, k0 from oldest to newest. Five files
    // are 1400 bytes; dropping k1 and k2 leaves 840, which is exactly the bound and must count as
    // within it.
    cache.Trim();
    for (const auto& [key, kept] : std::vector<std::pair<std::string, bool>>{
             {"k0", true}, {"k1", false}, {"k2", false}, {"k3", true}, {"k4", true}})
        EXPECT_EQ(fs::exists(cache.FileOf(key)), kept) << key;
    EXPECT_TRUE(fs::exists(dir.path() / "notes.txt"));
    cache.Trim();
    EXPECT_TRUE(fs::exists(cache.FileOf("k3"))) << "within the bound: nothing more goes";
}

TEST(ArtCache, StoringKeepsTheFolderWithinItsBound) {
    test::TempDir dir;
    const Picture p(8, 8, 3);
    const std::int64_t fileBytes = 24 + 8 * 8 * 4;
    ArtCache cache(dir.path(), 4 * fileBytes);
    // Forty files would be 11200 bytes against a bound of 1120, so storing alone has to trim. The
    // check below allows 2240, or eight files.
    for (int i = 0; i < 40; ++i) Store(cache, "k" + std::to_string(i), p);
    std::int64_t total = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) total += static_cast<std::int64_t>(e.file_size());
    // Trimmed now and then, not after every store: within twice the bound.
    EXPECT_LE(total, 2 * 4 * fileBytes);
    // The last file stored must survive, whichever older ones were dropped.
    EXPECT_TRUE(fs::exists(cache.FileOf("k39")));
}

// Readers of one key while others rewrite it see the whole picture or none.
TEST(ArtCache, ThreadsSharingAKeyNeverSeeAPartOfAPicture) {
    test::TempDir dir;
    ArtCache cache(dir.path());
    // Same size, but seeds 1 and 2 make every pixel byte differ, so a mix of the two pictures
    // equals neither.
    const Picture a(64, 64, 1), b(64, 64, 2);
    std::atomic<int> torn{0}, failedStores{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // Each thread loads into its own buffer; the cache is shared, and the source pictures
            // are only read.
            Picture got(64, 64, 0);
            for (int i = 0; i < 150; ++i) {
                // Each thread alternates between storing and loading, with even and odd threads
                // starting on opposite steps. Odd threads write a and even ones b, so the contents
                // of the key keep changing. A miss isn't counted as torn.
                if ((i + t) % 2 == 0) {
                    std::string error;
                    if (!cache.Store("k", 64, 64, (t % 2 ? a : b).bytes.data(), a.pitch, error)) ++failedStores;
                } else if (LoadInto(cache, "k", got) && got.Rows() != a.Rows() && got.Rows() != b.Rows()) {
                    ++torn;
                }
            }
        });
    // Joining comes before the checks, so the counters are final and no store is still in progress
    // when the folder is listed.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(failedStores, 0);
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << "a temporary file left";
}

}  // namespace
}  // namespace lumo
