/*
 * Checks the parsers that turn text into integers, floats, flags and dates, and the writer that
 * turns a date back into text. Bad input does not throw but gives a fixed value: 0, false or the
 * minimum date. A caller therefore cannot tell such text from a real "0" or "False".
 */
#include "core/GValueParse.h"

#include <gtest/gtest.h>

#include <limits>

namespace lumo {
namespace {

TEST(GValueParse, IntegersAcceptSpacesAndOneSign) {
    struct Case {
        const char* text;
        int expected;
    };
    // After trimming, the whole text must be one decimal number with at most one sign. 2147483648
    // is one above the largest int and gives 0; it is neither clamped nor wrapped.
    const Case cases[] = {{"42", 42},        {"  -17 ", -17},         {"+8", 8},        {"\t5\r", 5},
                          {"", 0},           {"abc", 0},              {"4 2", 0},       {"1.0", 0},
                          {"--1", 0},        {"+-1", 0},              {"0x10", 0},      {"2147483647", 2147483647},
                          {"2147483648", 0}, {"-2147483648", INT32_MIN}, {"-2147483649", 0}, {"-", 0}};
    for (const auto& c : cases) EXPECT_EQ(GValueParse::IntParse(c.text), c.expected) << '"' << c.text << '"';
}

TEST(GValueParse, EachWidthHasItsOwnRange) {
    EXPECT_EQ(GValueParse::Int16Parse("32767"), 32767);
    EXPECT_EQ(GValueParse::Int16Parse("32768"), 0);
    EXPECT_EQ(GValueParse::Int16Parse("-32768"), -32768);
    EXPECT_EQ(GValueParse::UInt16Parse("65535"), 65535);
    // A negative text for an unsigned type gives 0 and does not wrap to 65535.
    EXPECT_EQ(GValueParse::UInt16Parse("-1"), 0);
    EXPECT_EQ(GValueParse::UInt32Parse("4294967295"), 4294967295u);
    EXPECT_EQ(GValueParse::UInt32Parse("4294967296"), 0u);
    EXPECT_EQ(GValueParse::Int64Parse("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(GValueParse::UInt64Parse("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(GValueParse::UInt64Parse("18446744073709551616"), 0u);
}

TEST(GValueParse, FloatsAndBools) {
    EXPECT_FLOAT_EQ(GValueParse::FloatParse(" 1.5 "), 1.5f);
    EXPECT_FLOAT_EQ(GValueParse::FloatParse("-2e2"), -200.0f);
    EXPECT_FLOAT_EQ(GValueParse::FloatParse("+0.25"), 0.25f);
    // One stray character voids the whole number, so the leading 1.5 is not kept.
    EXPECT_EQ(GValueParse::FloatParse("1.5x"), 0.0f);
    EXPECT_EQ(GValueParse::FloatParse(""), 0.0f);
    for (const char* t : {"True", "true", " TRUE "}) EXPECT_TRUE(GValueParse::BoolParse(t)) << t;
    // "1" is false here, although GCryptPlayerPrefs::GetBool reads a stored "1" as true, so the
    // two forms must not be mixed.
    for (const char* t : {"False", "1", "yes", "", "truely"}) EXPECT_FALSE(GValueParse::BoolParse(t)) << t;
}

TEST(GValueParse, DatesRoundTripToTheSecond) {
    using namespace std::chrono;
    const GDateTime when = sys_days(2026y / December / 22) + hours(23) + minutes(5) + seconds(9);
    const std::string text = GValueParse::DateToText(when);
    EXPECT_EQ(text, "2026-12-22T23:05:09");
    EXPECT_EQ(GValueParse::DateParse(text), when);
    // A closing Z is accepted and does not change the time.
    EXPECT_EQ(GValueParse::DateParse("2026-12-22T23:05:09Z"), when);
    // The minimum date is also the result for unreadable text, so it has to survive being written
    // and read again.
    EXPECT_EQ(GValueParse::DateParse(GValueParse::DateToText(GValueParse::MinDate())), GValueParse::MinDate());
    EXPECT_EQ(GValueParse::DateToText(GValueParse::MinDate()), "0001-01-01T00:00:00");
}

TEST(GValueParse, TextThatIsNoDateGivesTheMinimumDate) {
    // Covers days, months, hours and years out of range, a missing time, wrong separators and a
    // letter among the digits.
    for (const char* text : {"", "yesterday", "2026-02-30T00:00:00", "2026-13-01T00:00:00", "2026-12-22T24:00:00",
                             "2026-12-22", "2026/12/22T10:00:00", "0000-01-01T00:00:00", "2026-12-22T10:00:0x"}) {
        EXPECT_EQ(GValueParse::DateParse(text), GValueParse::MinDate()) << text;
    }
}

}  // namespace
}  // namespace lumo
