#pragma once
// Tolerant parsers: they never fail, giving 0, false or the minimum date for
// text that does not hold a value. The Try forms tell a failure apart.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumo {

// A date and time to the second. Whether it is UTC or local time is the
// caller's knowledge; the text form is ISO 8601 "yyyy-MM-ddTHH:mm:ss".
using GDateTime = std::chrono::sys_seconds;

class GValueParse {
public:
    static std::int32_t IntParse(std::string_view text);
    static std::int16_t Int16Parse(std::string_view text);
    static std::int64_t Int64Parse(std::string_view text);
    static std::uint16_t UInt16Parse(std::string_view text);
    static std::uint32_t UInt32Parse(std::string_view text);
    static std::uint64_t UInt64Parse(std::string_view text);
    static float FloatParse(std::string_view text);
    static bool BoolParse(std::string_view text);
    static GDateTime DateParse(std::string_view text);

    // Surrounding white space and one leading sign are allowed; anything else
    // (also a value out of the type's range) gives nothing.
    template <class T>
    static std::optional<T> TryInteger(std::string_view text);
    static std::optional<float> TryFloat(std::string_view text);
    static std::optional<GDateTime> TryDate(std::string_view text);

    static GDateTime MinDate();
    static std::string DateToText(GDateTime when);
};

}  // namespace lumo
