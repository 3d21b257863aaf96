/*
 * Converts text to integers, floats, flags and dates, and dates back to text. The Try functions
 * report failure as an empty optional; most Parse functions wrap them and substitute zero or the
 * minimum date. Surrounding white space is trimmed, and then the whole remainder must match, so
 * "12x" is refused rather than read as 12.
 */
#include "core/GValueParse.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <limits>

#include "core/GText.h"

namespace lumo {
namespace {

// Digits after an optional sign, for from_chars (which refuses '+').
bool SplitSign(std::string_view& text, bool& negative) {
    // The view is the caller's own, so on return it has lost its white space and sign and starts
    // at the magnitude.
    text = GText::Trim(text);
    negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Requiring a digit here refuses "", "+", "--5" and "- 5".
    return !text.empty() && std::isdigit(static_cast<unsigned char>(text[0]));
}

// Takes digits only, with no sign or space. There is no overflow check: the callers pass at most
// four characters.
bool ParseFixed(std::string_view text, int& out) {
    if (text.empty()) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

}  // namespace

// The magnitude is read without its sign as 64 bits and then checked against T. For int16_t,
// "32767" and "-32768" pass, while "32768" and "-32769" are refused.
template <class T>
std::optional<T> GValueParse::TryInteger(std::string_view text) {
    bool negative;
    if (!SplitSign(text, negative)) return std::nullopt;
    // Parse the magnitude in the widest type, then fit it.
    std::uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // Covers both magnitudes beyond 64 bits and characters left over after the digits.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if constexpr (std::is_signed_v<T>) {
        const auto maxPos = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        if (!negative) {
            if (magnitude > maxPos) return std::nullopt;
            return static_cast<T>(magnitude);
        }
        if (magnitude > maxPos + 1) return std::nullopt;
        // The minimum's magnitude is one more than T's maximum, so it is returned directly instead
        // of being negated from a positive T.
        if (magnitude == maxPos + 1) return std::numeric_limits<T>::min();
        return static_cast<T>(-static_cast<T>(magnitude));
    } else {
        // An unsigned type accepts "-0" but no other negative number.
        if (negative && magnitude != 0) return std::nullopt;
        if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
        return static_cast<T>(magnitude);
    }
}

// The template body is visible only in this source file, so a further integer type needs its own
// instantiation here to link.
template std::optional<std::int16_t> GValueParse::TryInteger<std::int16_t>(std::string_view);
template std::optional<std::int32_t> GValueParse::TryInteger<std::int32_t>(std::string_view);
template std::optional<std::int64_t> GValueParse::TryInteger<std::int64_t>(std::string_view);
template std::optional<std::uint16_t> GValueParse::TryInteger<std::uint16_t>(std::string_view);
template std::optional<std::uint32_t> GValueParse::TryInteger<std::uint32_t>(std::string_view);
template std::optional<std::uint64_t> GValueParse::TryInteger<std::uint64_t>(std::string_view);

std::optional<float> GValueParse::TryFloat(std::string_view text) {
    text = GText::Trim(text);
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    // from_chars refuses a leading plus, so one is stripped above. It reads '.' as the decimal
    // point in any locale and also accepts "1e3", "inf" and "nan", so a result need not be finite.
    if (text.empty() || text[0] == '+') return std::nullopt;
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::int32_t GValueParse::IntParse(std::string_view text) { return TryInteger<std::int32_t>(text).value_or(0); }
std::int16_t GValueParse::Int16Parse(std::string_view text) { return TryInteger<std::int16_t>(text).value_or(0); }
std::int64_t GValueParse::Int64Parse(std::string_view text) { return TryInteger<std::int64_t>(text).value_or(0); }
std::uint16_t GValueParse::UInt16Parse(std::string_view text) { return TryInteger<std::uint16_t>(text).value_or(0); }
std::uint32_t GValueParse::UInt32Parse(std::string_view text) { return TryInteger<std::uint32_t>(text).value_or(0); }
std::uint64_t GValueParse::UInt64Parse(std::string_view text) { return TryInteger<std::uint64_t>(text).value_or(0); }
float GValueParse::FloatParse(std::string_view text) { return TryFloat(text).value_or(0.0f); }

bool GValueParse::BoolParse(std::string_view text) {
    text = GText::Trim(text);
    // The length check keeps the loop within the text. Case is ignored, so " TRUE " is true, while
    // "1" and "yes" are false.
    if (text.size() != 4) return false;
    for (size_t i = 0; i < 4; ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != "true"[i]) return false;
    }
    return true;
}

// Midnight on 1 January of year 1, the earliest moment TryDate accepts; DateParse returns it for
// unreadable text, so the two cannot be told apart there.
GDateTime GValueParse::MinDate() {
    using namespace std::chrono;
    return sys_seconds(sys_days(year(1) / January / 1));
}

std::optional<GDateTime> GValueParse::TryDate(std::string_view text) {
    using namespace std::chrono;
    text = GText::Trim(text);
    // A final Z is optional and changes nothing. Fractions of a second or an offset such as
    // "+02:00" break the length of 19 and are refused.
    if (!text.empty() && (text.back() == 'Z' || text.back() == 'z')) text.remove_suffix(1);
    // yyyy-MM-ddTHH:mm:ss
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != ' ') ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    int y, mo, d, h, mi, s;
    if (!ParseFixed(text.substr(0, 4), y) || !ParseFixed(text.substr(5, 2), mo) || !ParseFixed(text.substr(8, 2), d) ||
        !ParseFixed(text.substr(11, 2), h) || !ParseFixed(text.substr(14, 2), mi) ||
        !ParseFixed(text.substr(17, 2), s))
        return std::nullopt;
    year_month_day ymd{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // ok() checks the day against month and leap year: 2024-02-29 passes, 2023-02-29 does not.
    // Negative parts cannot occur, since ParseFixed takes digits only.
    if (y < 1 || !ymd.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    return sys_seconds(sys_days(ymd)) + hours(h) + minutes(mi) + seconds(s);
}

GDateTime GValueParse::DateParse(std::string_view text) { return TryDate(text).value_or(MinDate()); }

std::string GValueParse::DateToText(GDateTime when) {
    using namespace std::chrono;
    // floor rounds towards the past, which keeps the time of day non-negative before 1970: one
    // second before the epoch becomes 1969-12-31T23:59:59.
    sys_days day = floor<days>(when);
    year_month_day ymd(day);
    hh_mm_ss<seconds> time(when - day);
    char buffer[32];
    // Fixed widths with zero padding let TryDate read the text back for years 1 to 9999; no Z is
    // written.
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return buffer;
}

}  // namespace lumo
