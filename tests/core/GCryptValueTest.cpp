/*
 * Checks a holder that keeps numbers, flags and text as masked bytes instead of in plain form. The
 * helpers undo the mask and compare the buffer with the expected layout, in which a noise byte
 * precedes every value byte and one key byte is xored over all of them. Reading a value masks it
 * anew just as writing does, so maskedBytes and maskKey describe the state after the latest
 * access. Later tests check that masking leaves the game's random sequence alone and which element
 * types compile.
 */
#include "core/GCryptValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/Random.h"

namespace lumo {
namespace {

// The plain buffer behind the mask: noise at even positions, value bytes at odd ones.
template <class T>
std::vector<std::uint8_t> Unmasked(const GCryptValue<T>& cv) {
    // Works on a copy, so cv keeps its mask. Xor with the same key undoes itself: 0x2A ^ 0x11 is
    // 0x3B, and 0x3B ^ 0x11 is 0x2A again.
    std::vector<std::uint8_t> plain = cv.maskedBytes();
    for (auto& b : plain) b ^= cv.maskKey();
    return plain;
}

template <class T>
std::vector<std::uint8_t> LittleEndianBytes(T value) {
    std::vector<std::uint8_t> bytes(std::same_as<T, bool> ? 1 : sizeof(T));
    if constexpr (std::same_as<T, bool>) {
        bytes[0] = value ? 1 : 0;
    } else {
        // Copies the bytes in the machine's own order, so the tests expect a little-endian
        // platform. There the int 42 becomes 2A 00 00 00 and -5 becomes FB FF FF FF.
        std::memcpy(bytes.data(), &value, sizeof(T));
    }
    return bytes;
}

template <class T>
void ExpectLayout(const GCryptValue<T>& cv, const std::vector<std::uint8_t>& valueBytes) {
    ASSERT_GE(cv.maskKey(), 1);
    ASSERT_LE(cv.maskKey(), 254);
    const auto plain = Unmasked(cv);
    // Has to be an ASSERT, because the loop below indexes valueBytes by i / 2 and would run past
    // its end on a longer buffer.
    ASSERT_EQ(plain.size(), 2 * valueBytes.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        if (i % 2 == 0) {
            EXPECT_GE(plain[i], 1) << "noise byte " << i;
            EXPECT_LE(plain[i], 254) << "noise byte " << i;
        } else {
            EXPECT_EQ(plain[i], valueBytes[i / 2]) << "value byte " << i / 2;
        }
        // The key is never 0, so no byte is stored as it was before masking.
        EXPECT_NE(cv.maskedBytes()[i], plain[i]);
    }
}

TEST(GCryptValue, ReadsBackAndRemasksOnEveryRead) {
    Random::Seed(7);
    GCryptValue<int> cv(42);
    std::vector<std::uint8_t> previous = cv.maskedBytes();
    int changed = 0;
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(cv.value(), 42);
        ExpectLayout(cv, LittleEndianBytes<std::int32_t>(42));
        // The value bytes stay the same, so two buffers are equal only if the key and all four
        // noise bytes repeat.
        if (cv.maskedBytes() != previous) ++changed;
        previous = cv.maskedBytes();
    }
    EXPECT_EQ(changed, 20);
}

TEST(GCryptValue, WriteReplacesValueAndMask) {
    Random::Seed(8);
    GCryptValue<int> cv(1);
    auto before = cv.maskedBytes();
    cv.setValue(-5);
    EXPECT_NE(cv.maskedBytes(), before);
    ExpectLayout(cv, LittleEndianBytes<std::int32_t>(-5));
    EXPECT_EQ(cv.value(), -5);
}

TEST(GCryptValue, BufferIsTwiceTheByteForm) {
    // An int has 4 bytes and a noise byte for each, which makes 8. Text counts its UTF-8 bytes,
    // not its characters.
    EXPECT_EQ(GCryptValue<int>(1).maskedBytes().size(), 8u);
    EXPECT_EQ(GCryptValue<bool>(true).maskedBytes().size(), 2u);
    EXPECT_EQ(GCryptValue<std::int64_t>(1).maskedBytes().size(), 16u);
    EXPECT_EQ(GCryptValue<std::int16_t>(1).maskedBytes().size(), 4u);
    EXPECT_EQ(GCryptValue<double>(1).maskedBytes().size(), 16u);
    EXPECT_EQ(GCryptValue<std::string>("abc").maskedBytes().size(), 6u);
    EXPECT_EQ(GCryptValue<std::string>("x").maskedBytes().size(), 2u);
    // UTF-8: three bytes for the Hangul syllable.
    EXPECT_EQ(GCryptValue<std::string>("\xED\x95\x9C").maskedBytes().size(), 6u);
}

TEST(GCryptValue, DefaultsReadAsZeroFalseOrEmpty) {
    GCryptValue<int> i;
    GCryptValue<bool> b;
    GCryptValue<double> d;
    GCryptValue<std::string> s;
    EXPECT_EQ(i.value(), 0);
    EXPECT_FALSE(b.value());
    EXPECT_EQ(d.value(), 0.0);
    EXPECT_EQ(s.value(), "");
    EXPECT_TRUE(s.maskedBytes().empty());
    // Key 0 lies outside the 1 to 254 of a real mask and goes with the empty text, which has no
    // bytes to hide.
    EXPECT_EQ(s.maskKey(), 0);
}

TEST(GCryptValue, EmptyTextHoldsNoBuffer) {
    GCryptValue<std::string> s("x");
    ExpectLayout(s, {'x'});
    s.setValue("");
    EXPECT_TRUE(s.maskedBytes().empty());
    EXPECT_EQ(s.maskKey(), 0);
    EXPECT_EQ(s.value(), "");
    EXPECT_EQ(s.maskKey(), 0);  // reading the empty text leaves it alone
    // A text that was emptied must be able to build a buffer again, here with a two-byte character
    // in it.
    s.setValue("h\xC3\xA9llo");
    EXPECT_EQ(s.value(), "h\xC3\xA9llo");
}

// Typed fixture: the tests below are built and run once for each type in NumberTypes.
template <class T>
class GCryptValueRoundTrip : public ::testing::Test {};

using NumberTypes = ::testing::Types<bool, std::int16_t, std::int32_t, std::int64_t, std::uint16_t, std::uint32_t,
                                     std::uint64_t, float, double>;
TYPED_TEST_SUITE(GCryptValueRoundTrip, NumberTypes);

TYPED_TEST(GCryptValueRoundTrip, ExtremesReadBackBitForBit) {
    using T = TypeParam;
    // For integers min and lowest are the same number. For floating types min is the smallest
    // positive normal value, so lowest is needed to reach the most negative one.
    std::vector<T> values = {T{}, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                             std::numeric_limits<T>::lowest()};
    if constexpr (std::is_floating_point_v<T>) {
        // Plain comparison cannot judge these: -0 equals 0, and NaN differs from itself. That is
        // why the check below compares bytes.
        values.push_back(-T{0});
        values.push_back(std::numeric_limits<T>::quiet_NaN());
        values.push_back(std::numeric_limits<T>::infinity());
        values.push_back(std::numeric_limits<T>::denorm_min());
    }
    for (T v : values) {
        GCryptValue<T> cv(v);
        // Every read masks the value anew, so a mistake in writing it back would show from the
        // second read on.
        for (int read = 0; read < 3; ++read) {
            T back = cv.value();
            EXPECT_EQ(LittleEndianBytes(back), LittleEndianBytes(v));
        }
        ExpectLayout(cv, LittleEndianBytes(v));
    }
}

TEST(GCryptValue, KeyAndNoiseStayWithinOneTo254) {
    Random::Seed(99);
    GCryptValue<std::uint64_t> cv;
    // Both start outside the allowed range, so the first key replaces them. If keys are drawn
    // evenly, 5000 writes bring each of the 254 up about 20 times, which makes both ends sure to
    // appear in practice.
    int minSeen = 255, maxSeen = 0;
    for (int i = 0; i < 5000; ++i) {
        cv.setValue(static_cast<std::uint64_t>(i));
        minSeen = std::min<int>(minSeen, cv.maskKey());
        maxSeen = std::max<int>(maxSeen, cv.maskKey());
        auto plain = Unmasked(cv);
        // Steps by two to look at the noise alone; the value bytes in between may well be 0 or
        // 255.
        for (size_t k = 0; k < plain.size(); k += 2) {
            ASSERT_NE(plain[k], 0);
            ASSERT_NE(plain[k], 255);
        }
    }
    EXPECT_EQ(minSeen, 1);
    EXPECT_EQ(maxSeen, 254);
}

// Protected values are read and written all through a stage (moves, score,
// the profile). If their masks drew from the game's seeded source, the same
// seed would deal different boards depending on how often a value was read.
TEST(GCryptValue, MasksLeaveTheGameRandomSequenceAlone) {
    // Deals 32 numbers from the same seed, with or without protected values being read, written
    // and created between the draws. One mask drawn from Random would shift the later numbers, and
    // the two lists would differ.
    auto draws = [](bool touchProtectedValues) {
        Random::Seed(2024);
        GCryptValue<int> score(0);
        GCryptValue<std::string> guide("Guide-1");
        GCryptValue<double> rate(1.5);
        std::vector<int> seen;
        for (int i = 0; i < 32; ++i) {
            if (touchProtectedValues) {
                score.setValue(score.value() + i);
                (void)guide.value();
                guide.setValue("Guide-" + std::to_string(i));
                (void)rate.value();
                GCryptValue<bool> fresh(i % 2 == 0);
                (void)fresh.value();
            }
            seen.push_back(Random::Range(0, 1000000));
        }
        return seen;
    };
    EXPECT_EQ(draws(true), draws(false));
}

TEST(GCryptValue, OnlyTheTenElementTypesAreAccepted) {
    // Checked while compiling, so a wrong answer stops the build and the running test has nothing
    // left to do.
    static_assert(GCryptElement<bool> && GCryptElement<short> && GCryptElement<int> && GCryptElement<long long> &&
                  GCryptElement<unsigned short> && GCryptElement<unsigned> && GCryptElement<std::uint64_t> &&
                  GCryptElement<float> && GCryptElement<double> && GCryptElement<std::string>);
    // Near relatives of accepted types are refused as well: char beside short, long double beside
    // double, and const char* beside std::string.
    static_assert(!GCryptElement<char> && !GCryptElement<unsigned char> && !GCryptElement<long double> &&
                  !GCryptElement<const char*> && !GCryptElement<std::vector<int>>);
    SUCCEED();
}

}  // namespace
}  // namespace lumo
