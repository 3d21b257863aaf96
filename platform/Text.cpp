#include "platform/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <strings.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "platform/Log.h"

#if defined(__SANITIZE_ADDRESS__)
// fontconfig (2.14) loses a few bytes while it reads its configuration files;
// sanitised builds must not count that against us.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

namespace lumo {

// ================================================================ formatting

namespace {

std::string GroupThousands(std::string_view digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Fixed-point with thousands separators; "-0" and "-0.00" lose their sign.
std::string FormatFixed(double value, int decimals) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value < 0 ? "-\u221E" : "\u221E");
    char buf[512];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return "";
    std::string_view text(buf, static_cast<std::size_t>(end - buf));
    bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    std::size_t dot = text.find('.');
    std::string_view whole = text.substr(0, dot);
    std::string_view frac = dot == std::string_view::npos ? std::string_view() : text.substr(dot);
    if (negative && text.find_first_not_of("0.") == std::string_view::npos) negative = false;
    return (negative ? "-" : "") + GroupThousands(whole) + std::string(frac);
}

std::string Shortest(double value) {
    if (!std::isfinite(value)) return FormatFixed(value, 0);
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

// A text argument under "N" when the whole text reads as a number.
std::optional<std::variant<long long, double>> ReadNumber(std::string_view text) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (text.empty()) return std::nullopt;
    long long i = 0;
    if (auto [p, ec] = std::from_chars(first, last, i); ec == std::errc() && p == last) return i;
    double d = 0;
    if (auto [p, ec] = std::from_chars(first, last, d); ec == std::errc() && p == last) return d;
    return std::nullopt;
}

// The text for one placeholder body ("0", "1:N0"), or nothing when it is not
// one we know.
std::optional<std::string> Substitute(std::string_view body, std::span<const TextArg> args) {
    std::size_t colon = body.find(':');
    std::string_view index = body.substr(0, colon);
    if (index.empty() || index.size() > 6 || index.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::size_t n = 0;
    std::from_chars(index.data(), index.data() + index.size(), n);
    if (n >= args.size()) return std::nullopt;
    const auto& value = args[n].value();
    if (colon == std::string_view::npos) {
        if (auto* s = std::get_if<std::string>(&value)) return *s;
        if (auto* i = std::get_if<long long>(&value)) return std::to_string(*i);
        return Shortest(std::get<double>(value));
    }
    std::string_view format = body.substr(colon + 1);
    if (format.size() != 2 || (format[0] != 'N' && format[0] != 'D') || format[1] < '0' || format[1] > '9')
        return std::nullopt;
    const int decimals = format[1] - '0';
    if (format[0] == 'D') {
        // Whole numbers padded with zeros to that many digits ("{0:D2}": 07).
        const long long* whole = std::get_if<long long>(&value);
        if (!whole) return std::nullopt;
        const unsigned long long magnitude =
            *whole < 0 ? 0ULL - static_cast<unsigned long long>(*whole) : static_cast<unsigned long long>(*whole);
        std::string digits = std::to_string(magnitude);
        if (digits.size() < static_cast<std::size_t>(decimals))
            digits.insert(0, static_cast<std::size_t>(decimals) - digits.size(), '0');
        return (*whole < 0 ? "-" : "") + digits;
    }
    std::variant<long long, double> number;
    if (auto* s = std::get_if<std::string>(&value)) {
        auto read = ReadNumber(*s);
        if (!read) return std::nullopt;
        number = *read;
    } else if (auto* i = std::get_if<long long>(&value)) {
        number = *i;
    } else {
        number = std::get<double>(value);
    }
    if (auto* i = std::get_if<long long>(&number)) {
        std::string out = FormatNumber(*i);
        if (decimals > 0) out += "." + std::string(static_cast<std::size_t>(decimals), '0');
        return out;
    }
    return FormatFixed(std::get<double>(number), decimals);
}

}  // namespace

std::string FormatNumber(long long value) {
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    return (value < 0 ? "-" : "") + GroupThousands(std::to_string(magnitude));
}

std::string FormatTextArgs(std::string_view pattern, std::span<const TextArg> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c == '{') {
            std::size_t close = pattern.find_first_of("{}", i + 1);
            if (close != std::string_view::npos && pattern[close] == '}') {
                if (auto text = Substitute(pattern.substr(i + 1, close - i - 1), args)) {
                    out += *text;
                    i = close + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

// ==================================================================== UTF-8

namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;

// Reads one code point at `i` and moves past it; kInvalid for a broken
// sequence (one byte is skipped).
char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        return kInvalid;
    }
    if (i + static_cast<std::size_t>(extra) > s.size()) return kInvalid;
    for (int k = 0; k < extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) return kInvalid;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kInvalid;
    i += static_cast<std::size_t>(extra);
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

// =================================================================== markup

namespace {

std::optional<Color> ReadHexColor(std::string_view hex, float alpha) {
    if (hex.size() != 6) return std::nullopt;
    unsigned value = 0;
    auto [p, ec] = std::from_chars(hex.data(), hex.data() + 6, value, 16);
    if (ec != std::errc() || p != hex.data() + 6) return std::nullopt;
    return Color{static_cast<float>((value >> 16) & 0xFF) / 255.f, static_cast<float>((value >> 8) & 0xFF) / 255.f,
                 static_cast<float>(value & 0xFF) / 255.f, alpha};
}

}  // namespace

std::vector<TextSpan> ParseTextMarkup(std::string_view markup, bool bold, Color color) {
    std::vector<TextSpan> spans;
    int boldDepth = 0;
    std::vector<Color> colors;
    std::string text;
    auto look = [&] { return TextSpan{{}, bold || boldDepth > 0, colors.empty() ? color : colors.back()}; };
    auto flush = [&] {
        if (text.empty()) return;
        TextSpan span = look();
        if (!spans.empty() && spans.back().bold == span.bold && spans.back().color == span.color) {
            spans.back().text += text;
        } else {
            span.text = std::move(text);
            spans.push_back(std::move(span));
        }
        text.clear();
    };
    std::size_t i = 0;
    while (i < markup.size()) {
        std::string_view rest = markup.substr(i);
        if (rest.starts_with("\\n")) {
            text += '\n';
            i += 2;
            continue;
        }
        if (rest.front() == '[') {
            if (rest.starts_with("[b]")) {
                flush();
                ++boldDepth;
                i += 3;
                continue;
            }
            if (rest.starts_with("[/b]")) {
                flush();
                if (boldDepth > 0) --boldDepth;
                i += 4;
                continue;
            }
            if (rest.starts_with("[/c]")) {
                flush();
                if (!colors.empty()) colors.pop_back();
                i += 4;
                continue;
            }
            if (rest.starts_with("[c=") && rest.size() >= 10 && rest[9] == ']') {
                if (auto c = ReadHexColor(rest.substr(3, 6), color.a)) {
                    flush();
                    colors.push_back(*c);
                    i += 10;
                    continue;
                }
            }
        }
        text += markup[i++];
    }
    flush();
    return spans;
}

// ====================================================== character classes

namespace {

bool In(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

bool IsThai(char32_t c) { return In(c, 0x0E00, 0x0E7F); }
bool IsThaiConsonant(char32_t c) { return In(c, 0x0E01, 0x0E2E); }
bool IsThaiLeadingVowel(char32_t c) { return In(c, 0x0E40, 0x0E44); }
// Vowels above or below and tone marks: drawn on the consonant before them.
bool IsThaiAttached(char32_t c) { return c == 0x0E31 || In(c, 0x0E34, 0x0E3A) || In(c, 0x0E47, 0x0E4E); }
// Following vowels and marks that end a word: never the start of a line.
bool IsThaiFollowing(char32_t c) { return c == 0x0E2F || c == 0x0E30 || c == 0x0E32 || c == 0x0E33 || c == 0x0E45 || c == 0x0E46; }

bool IsHangul(char32_t c) {
    return In(c, 0x1100, 0x11FF) || In(c, 0x3130, 0x318F) || In(c, 0xA960, 0xA97F) || In(c, 0xAC00, 0xD7FF);
}
bool IsHiragana(char32_t c) { return In(c, 0x3041, 0x309F) || c == 0x30FC; }
bool IsKana(char32_t c) { return In(c, 0x3040, 0x30FF) || In(c, 0x31F0, 0x31FF) || In(c, 0xFF66, 0xFF9F); }
bool IsHan(char32_t c) {
    return In(c, 0x3400, 0x4DBF) || In(c, 0x4E00, 0x9FFF) || In(c, 0xF900, 0xFAFF) || In(c, 0x20000, 0x3FFFF);
}
bool IsCjkSymbol(char32_t c) { return In(c, 0x3000, 0x303F) || In(c, 0x3200, 0x33FF) || In(c, 0xFF00, 0xFF65); }

bool IsCombining(char32_t c) {
    return In(c, 0x0300, 0x036F) || In(c, 0x1AB0, 0x1AFF) || In(c, 0x1DC0, 0x1DFF) || In(c, 0x20D0, 0x20FF) ||
           In(c, 0xFE00, 0xFE0F) || In(c, 0xFE20, 0xFE2F) || c == 0x200D;
}

bool IsBreakSpace(char32_t c) { return c == ' ' || c == 0x3000; }

// Closing punctuation, small kana and the long-vowel mark: never the first
// character of a line.
bool IsNoBreakBefore(char32_t c) {
    static constexpr std::u32string_view kList =
        U")]},.!?:;%\u2019\u201D\u2025\u2026\u3001\u3002\u3005\u300D\u300F\u3009\u300B\u3011\u3015\u3017\u3019"
        U"\u301F\u309D\u309E\u30FC\u30FD\u30FE\u30FB\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E"
        U"\u3095\u3096\u30A1\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6"
        U"\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D\uFF5E\uFF61\uFF63\uFF64\uFF65\uFF70";
    return kList.find(c) != std::u32string_view::npos || In(c, 0x31F0, 0x31FF) || IsCombining(c) ||
           IsThaiAttached(c) || IsThaiFollowing(c);
}

// Opening brackets and Thai leading vowels: never the last character of a
// line.
bool IsNoBreakAfter(char32_t c) {
    static constexpr std::u32string_view kList =
        U"([{\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u3018\u301D\uFF08\uFF3B\uFF5B\uFF62";
    return kList.find(c) != std::u32string_view::npos || IsThaiLeadingVowel(c) || c == 0x200D;
}

// Break levels before a character, from worst to best:
// 0 never (inside a character and its marks, before a space),
// 1 only when nothing else fits (before closing punctuation and small kana,
//   after opening brackets, Thai leading vowels and a small "tsu", before
//   the kana end of a sentence),
// 2 inside a word, to split a word wider than the line,
// 3 where ICU's line breaking allows (between words, Japanese phrases),
// 4 after spaces (and a zero width space).
constexpr int kBreakLastResort = 1;
constexpr int kBreakInWord = 2;
constexpr int kBreakNormal = 3;
constexpr int kBreakSpace = 4;

// The level before `b` when ICU sees no break there.
int CharacterBreakLevel(char32_t a, char32_t b) {
    if (IsBreakSpace(b) || IsCombining(b) || IsThaiAttached(b) || a == 0x200D) return 0;
    if (IsNoBreakAfter(a) || IsNoBreakBefore(b)) return kBreakLastResort;
    return kBreakInWord;
}

bool IsWordCharacter(char32_t c) {
    return u_isUAlphabetic(static_cast<UChar32>(c)) || u_isdigit(static_cast<UChar32>(c));
}

// An iterator holds on to the text it was given; between paragraphs it holds
// this one.
const icu::UnicodeString& NoText() {
    static const icu::UnicodeString* empty = new icu::UnicodeString;
    return *empty;
}

// ICU's line breaking, one iterator per language, made on first use.
class LineBreaker {
public:
    static LineBreaker& Get() {
        static LineBreaker* breaker = new LineBreaker;  // lives to the end, like the fonts
        return *breaker;
    }

    // The break iterator for a language, or nullptr when ICU has none.
    icu::BreakIterator* For(TextLanguage language) {
        auto& slot = m_iterators[static_cast<std::size_t>(language)];
        if (!slot.made) {
            slot.made = true;
            slot.iterator = Make(language);
        }
        return slot.iterator.get();
    }

private:
    struct Slot {
        bool made = false;
        std::unique_ptr<icu::BreakIterator> iterator;
    };

    static std::unique_ptr<icu::BreakIterator> Open(const char* locale) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createLineInstance(icu::Locale(locale), status));
        if (U_FAILURE(status)) it.reset();
        return it;
    }

    static std::unique_ptr<icu::BreakIterator> Make(TextLanguage language) {
        const char* locale = language == TextLanguage::Korean     ? "ko"
                             : language == TextLanguage::Japanese ? "ja"
                             : language == TextLanguage::Thai     ? "th"
                                                                  : "en";
        if (language == TextLanguage::Japanese) {
            // Phrase breaking keeps words whole ("導こう。" rather than a break
            // after any character); an ICU without it answers the keyword with
            // breaks everywhere or nowhere, so it is tried on a sentence first.
            if (auto phrase = Open("ja@lw=phrase")) {
                const icu::UnicodeString probe = icu::UnicodeString::fromUTF8("騎士をお城へ導こう。");
                phrase->setText(probe);
                int inner = 0;
                for (int32_t at = phrase->next(); at != icu::BreakIterator::DONE && at < probe.length(); at = phrase->next())
                    ++inner;
                phrase->setText(NoText());
                if (inner > 0 && inner < probe.length() - 3) return phrase;
            }
            Log::Error("text: ICU has no phrase breaking for Japanese; lines may break inside words");
        }
        auto it = Open(locale);
        if (!it) Log::Error(std::string("text: ICU has no line breaking for \"") + locale + "\"; lines break between characters");
        return it;
    }

    std::array<Slot, 4> m_iterators;
};

// Break levels before each character of a paragraph (level[0] is unused).
// `marked[i]`: a zero width space stood before character i; ICU sees it too,
// so that Thai words after it (a loan word the dictionary lacks) are found
// from there.
std::vector<std::uint8_t> BreakLevels(std::span<const char32_t> text, const std::vector<bool>& marked,
                                      TextLanguage language) {
    const std::size_t n = text.size();
    std::vector<std::uint8_t> level(n, 0);
    for (std::size_t i = 1; i < n; ++i) level[i] = static_cast<std::uint8_t>(CharacterBreakLevel(text[i - 1], text[i]));
    if (n < 2) return level;
    icu::BreakIterator* it = LineBreaker::Get().For(language);
    if (!it) return level;

    icu::UnicodeString utf16;
    std::vector<std::int32_t> at16(n + 1);  // where each character starts in utf16
    for (std::size_t i = 0; i < n; ++i) {
        if (i < marked.size() && marked[i]) utf16.append(static_cast<UChar32>(0x200B));
        at16[i] = utf16.length();
        utf16.append(static_cast<UChar32>(text[i]));
    }
    at16[n] = utf16.length();
    it->setText(utf16);
    std::vector<std::size_t> breaks;  // characters ICU lets a line start with
    std::size_t i = 0;
    for (std::int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next()) {
        while (i < n && at16[i] < b) ++i;
        if (i > 0 && i < n && at16[i] == b) breaks.push_back(i);
    }
    it->setText(NoText());

    for (std::size_t k = 0; k < breaks.size(); ++k) {
        const std::size_t b = breaks[k];
        const char32_t before = text[b - 1], first = text[b];
        const int here = level[b];
        if (here == 0) continue;
        if (IsBreakSpace(before)) {
            level[b] = kBreakSpace;
            continue;
        }
        if (here == kBreakLastResort) continue;  // ICU allows it, our rules do not
        // Korean keeps its words whole: between letters it breaks at spaces.
        if (language == TextLanguage::Korean && IsWordCharacter(before) && IsWordCharacter(first)) continue;
        // A small "tsu" doubles the sound after it, in the same word.
        if ((before == 0x3063 || before == 0x30C3) && IsKana(first)) {
            level[b] = kBreakLastResort;
            continue;
        }
        // The end of a sentence in kana stays with the word before it: one
        // or two kana ("導こ" / "う。", "くだ" / "さい。"), or the kana after
        // a kanji ("導" / "こう。", where the dictionary lacks the verb).
        if (IsKana(first) && (IsKana(before) || IsHan(before))) {
            const std::size_t next = k + 1 < breaks.size() ? breaks[k + 1] : n;
            int letters = 0;
            bool hiragana = true, closes = next == n;
            for (std::size_t j = b; j < next; ++j) {
                const char32_t c = text[j];
                if (IsBreakSpace(c)) continue;
                if (!IsWordCharacter(c)) {
                    closes = true;
                    continue;
                }
                if (c != 0x30FC) ++letters;  // the long vowel mark belongs to its kana
                if (!IsHiragana(c)) hiragana = false;
            }
            const bool lone = letters <= 2;
            const bool tail = IsHan(before) && hiragana;
            if (closes && (lone || tail)) {
                level[b] = kBreakLastResort;
                continue;
            }
        }
        level[b] = kBreakNormal;
    }
    // A Thai consonant standing alone between two breaks is a piece of a word
    // the dictionary lacks ("มอน|ส|เตอร์"), not a word (but for "ณ"): it
    // keeps to the text on both sides.
    for (std::size_t k = 0; k < breaks.size(); ++k) {
        const std::size_t b = breaks[k], next = k + 1 < breaks.size() ? breaks[k + 1] : n;
        if (next != b + 1 || !IsThaiConsonant(text[b]) || text[b] == 0x0E13) continue;
        if (IsThai(text[b - 1]) && level[b] == kBreakNormal) level[b] = kBreakInWord;
        if (next < n && IsThai(text[next]) && level[next] == kBreakNormal) level[next] = kBreakInWord;
    }
    return level;
}

}  // namespace

// ==================================================================== fonts

namespace {

constexpr int kSlots = kFontFaceCount * 2;
int SlotOf(FontFace face, bool bold) { return static_cast<int>(face) * 2 + (bold ? 1 : 0); }
FontFace FaceOf(int slot) { return static_cast<FontFace>(slot / 2); }
bool BoldOf(int slot) { return slot % 2 == 1; }

struct FaceInfo {
    const char* family;
    const char* package;
    const char* folder;  // under the system font folders
    const char* regularFile;
    const char* boldFile;
    const char* script;  // for shaping; nullptr: let the shaper guess
};

constexpr FaceInfo kFaces[kFontFaceCount] = {
    {"Noto Sans", "fonts-noto-core", "truetype/noto", "NotoSans-Regular.ttf", "NotoSans-Bold.ttf", "Latn"},
    {"Noto Sans CJK KR", "fonts-noto-cjk", "opentype/noto", "NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", nullptr},
    {"Noto Sans CJK JP", "fonts-noto-cjk", "opentype/noto", "NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", nullptr},
    {"Noto Sans Thai", "fonts-noto-core", "truetype/noto", "NotoSansThai-Regular.ttf", "NotoSansThai-Bold.ttf", "Thai"},
};

constexpr int kProbeSize = 32;
constexpr std::size_t kMaxOpenFonts = 48;

struct Slot {
    bool resolved = false;
    bool overridden = false;
    std::optional<FontFile> override;
    std::optional<FontFile> file;
    bool thicken = false;  // bold drawn from the regular file
    std::unordered_map<char32_t, bool> glyphs;
};

class FontSet {
public:
    static FontSet& Get() {
        static FontSet* fonts = new FontSet;  // lives to the end; fonts close with the process
        return *fonts;
    }

    bool Ready() {
        if (!m_ttfStarted) {
            m_ttfStarted = true;
            if (TTF_Init() != 0) {
                Log::Error(std::string("text: SDL_ttf does not start: ") + TTF_GetError());
                m_ttfFailed = true;
            }
        }
        return !m_ttfFailed;
    }

    // The font for a slot at a pixel size, or nullptr when the slot has none.
    TTF_Font* Font(int slot, int px, int outline = 0) {
        if (!Ready()) return nullptr;
        Slot& s = Resolve(slot);
        if (!s.file) return nullptr;
        const auto key = std::make_tuple(slot, px, outline);
        if (auto it = m_open.find(key); it != m_open.end()) return it->second;
        TTF_Font* font = TTF_OpenFontIndex(s.file->path.c_str(), px, s.file->index);
        if (!font) {
            Log::Error("text: cannot open font " + s.file->path + ": " + TTF_GetError());
            s.file.reset();
            return nullptr;
        }
        // Light hinting leaves advances as designed, so widths scale with the
        // size (and it draws far faster than subpixel placement).
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        if (s.thicken) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        if (outline > 0) TTF_SetFontOutline(font, outline);
        // SDL_ttf shapes each run with HarfBuzz (on this font's FreeType
        // face) when it is built with it, which is what sets Thai vowels and
        // tone marks on their letters; it takes a script name only then.
        if (const char* script = kFaces[slot / 2].script; script && TTF_SetFontScriptName(font, script) != 0 &&
                                                           !m_unshapedLogged) {
            m_unshapedLogged = true;
            Log::Error(std::string("text: SDL_ttf does not shape text here (built without HarfBuzz?): ") + TTF_GetError() +
                       "; Thai vowel and tone marks may not sit on their letters");
        }
        m_open.emplace(key, font);
        return font;
    }

    bool HasGlyph(int slot, char32_t c) {
        Slot& s = Resolve(slot);
        if (!s.file) return false;
        if (auto it = s.glyphs.find(c); it != s.glyphs.end()) return it->second;
        TTF_Font* probe = Font(slot, kProbeSize);
        const bool has = probe && TTF_GlyphIsProvided32(probe, c) != 0;
        s.glyphs.emplace(c, has);
        return has;
    }

    const std::optional<FontFile>& File(int slot) {
        Ready();
        return Resolve(slot).file;
    }

    void SetFile(int slot, std::optional<FontFile> file) {
        CloseAll();
        m_slots[slot] = Slot{};
        m_slots[slot].overridden = true;
        m_slots[slot].override = std::move(file);
        // A thickened bold depends on the regular file.
        if (!BoldOf(slot)) m_slots[slot + 1].resolved = false;
    }

    void Reset() {
        CloseAll();
        for (Slot& s : m_slots) s = Slot{};
        m_dropped.clear();
    }

    // Closes fonts when too many sizes are open (called between layouts, when
    // no font pointer is held).
    void Trim() {
        if (m_open.size() > kMaxOpenFonts) CloseAll();
    }

    // Logs a character no font has, once.
    void Dropped(char32_t c) {
        if (!m_dropped.insert(c).second) return;
        char buf[32];
        std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
        Log::Error(std::string("text: no font has ") + buf + "; it is left out");
    }

private:
    void CloseAll() {
        for (auto& [key, font] : m_open) TTF_CloseFont(font);
        m_open.clear();
    }

    Slot& Resolve(int slot) {
        Slot& s = m_slots[slot];
        if (s.resolved || !Ready()) return s;
        s.resolved = true;
        s.thicken = false;
        s.glyphs.clear();
        const FaceInfo& info = kFaces[slot / 2];
        const bool bold = BoldOf(slot);
        s.file = s.overridden ? s.override : Discover(info, bold);
        if (s.file) return s;
        const char* style = bold ? "Bold" : "Regular";
        // Fall back within the face: bold from the regular file (thickened),
        // regular from the bold file.
        const int other = bold ? slot - 1 : slot + 1;
        Slot& o = m_slots[other];
        std::optional<FontFile> otherFile;
        if (o.resolved) {
            otherFile = o.thicken ? std::nullopt : o.file;
        } else {
            otherFile = o.overridden ? o.override : Discover(info, !bold);
        }
        std::string line = std::string("text: font \"") + info.family + "\" " + style +
                           " is not installed (Debian package " + info.package + "); ";
        if (otherFile) {
            s.file = otherFile;
            s.thicken = bold;
            line += bold ? "bold text in it is thickened from the regular face" : "using its bold face";
        } else {
            line += "its characters fall back to other fonts";
        }
        Log::Error(line);
        return s;
    }

    // Through fontconfig, then the usual folders.
    std::optional<FontFile> Discover(const FaceInfo& info, bool bold) {
        if (auto found = Fontconfig(info.family, bold)) return found;
        const char* file = bold ? info.boldFile : info.regularFile;
        namespace fs = std::filesystem;
        std::error_code ec;
        for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
            fs::path direct = fs::path(root) / info.folder / file;
            if (fs::is_regular_file(direct, ec)) {
                if (auto f = FaceInFile(direct.string(), info.family)) return f;
            }
        }
        for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
            if (!fs::is_directory(root, ec)) continue;
            for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
                 !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
                if (it->path().filename() == file) {
                    if (auto f = FaceInFile(it->path().string(), info.family)) return f;
                }
            }
        }
        return std::nullopt;
    }

    static std::optional<FontFile> Fontconfig(const char* family, bool bold) {
        if (!FcInit()) return std::nullopt;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match) return std::nullopt;
        std::optional<FontFile> found;
        bool sameFamily = false;
        FcChar8* name = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
            if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) sameFamily = true;
        }
        int weight = 0;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        const bool weightFits = bold ? weight >= FC_WEIGHT_DEMIBOLD : (weight >= FC_WEIGHT_LIGHT && weight < FC_WEIGHT_DEMIBOLD);
        FcChar8* file = nullptr;
        int index = 0;
        if (sameFamily && weightFits && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            found = FontFile{reinterpret_cast<const char*>(file), index & 0xFFFF};
        }
        FcPatternDestroy(match);
        return found;
    }

    // The face of a file whose family is `family` (collections hold several).
    static std::optional<FontFile> FaceInFile(const std::string& path, const char* family) {
        TTF_Font* first = TTF_OpenFontIndex(path.c_str(), kProbeSize, 0);
        if (!first) return std::nullopt;
        const long faces = TTF_FontFaces(first);
        TTF_CloseFont(first);
        for (long i = 0; i < faces; ++i) {
            TTF_Font* f = TTF_OpenFontIndex(path.c_str(), kProbeSize, i);
            if (!f) continue;
            const char* name = TTF_FontFaceFamilyName(f);
            const bool same = name && strcasecmp(name, family) == 0;
            TTF_CloseFont(f);
            if (same) return FontFile{path, i};
        }
        return faces == 1 ? std::optional<FontFile>(FontFile{path, 0}) : std::nullopt;
    }

    bool m_ttfStarted = false;
    bool m_ttfFailed = false;
    bool m_unshapedLogged = false;
    std::array<Slot, kSlots> m_slots;
    std::map<std::tuple<int, int, int>, TTF_Font*> m_open;
    std::unordered_set<char32_t> m_dropped;
};

}  // namespace

std::optional<FontFile> FindFontFile(FontFace face, bool bold) { return FontSet::Get().File(SlotOf(face, bold)); }

std::string FontFamilyName(FontFace face, bool bold) {
    TTF_Font* font = FontSet::Get().Font(SlotOf(face, bold), kProbeSize);
    const char* name = font ? TTF_FontFaceFamilyName(font) : nullptr;
    return name ? name : "";
}

bool FontHasGlyph(FontFace face, bool bold, char32_t c) { return FontSet::Get().HasGlyph(SlotOf(face, bold), c); }

void SetFontFile(FontFace face, bool bold, std::optional<FontFile> file) {
    FontSet::Get().SetFile(SlotOf(face, bold), std::move(file));
}

void ResetFonts() { FontSet::Get().Reset(); }

TextLanguage TextLanguageFromCode(std::string_view code) {
    auto lower = [&](std::size_t i) { return i < code.size() ? static_cast<char>(std::tolower(static_cast<unsigned char>(code[i]))) : '\0'; };
    if (code.size() > 2 && code[2] != '-' && code[2] != '_') return TextLanguage::English;
    const char a = lower(0), b = lower(1);
    if (a == 'k' && b == 'o') return TextLanguage::Korean;
    if (a == 'j' && b == 'a') return TextLanguage::Japanese;
    if (a == 't' && b == 'h') return TextLanguage::Thai;
    return TextLanguage::English;
}

TextStyle TextStyleForLabel(const Label& label, TextLanguage language) {
    TextStyle style;
    style.fontSize = static_cast<float>(label.m_nFontSize);
    style.bold = label.m_IsBold;
    style.align = label.m_eAlign;
    style.maxWidth = label.m_IsWrap ? label.m_vSize.x : 0;
    style.lineSpacing = label.m_fLineSpacing;
    style.maxLines = label.m_nMaxLines;
    style.language = language;
    style.color = label.m_color;
    style.color.a = 1;
    style.outline = label.m_IsOutline;
    style.outlineColor = label.m_colorOutline;
    style.outlineWidth = std::max(1.5f, style.fontSize * 0.08f);
    style.shadow = label.m_IsShadow;
    const float shadow = std::max(1.5f, style.fontSize * 0.06f);
    style.shadowOffset = {shadow, shadow};
    return style;
}

// =================================================================== layout

namespace {

// The fonts a character tries, best first.
std::array<FontFace, kFontFaceCount> FacePriority(char32_t c, TextLanguage language) {
    using F = FontFace;
    const F cjk = language == TextLanguage::Korean ? F::Korean : F::Japanese;
    const F otherCjk = cjk == F::Korean ? F::Japanese : F::Korean;
    if (IsThai(c)) return {F::Thai, F::Latin, cjk, otherCjk};
    if (IsHangul(c)) return {F::Korean, F::Japanese, F::Latin, F::Thai};
    if (IsKana(c)) return {F::Japanese, F::Korean, F::Latin, F::Thai};
    if (IsHan(c) || IsCjkSymbol(c)) return {cjk, otherCjk, F::Latin, F::Thai};
    const bool latinScript = c < 0x250 || In(c, 0x1E00, 0x1EFF);
    switch (language) {
        case TextLanguage::Korean:
            return latinScript ? std::array{F::Latin, F::Korean, F::Japanese, F::Thai}
                               : std::array{F::Korean, F::Latin, F::Japanese, F::Thai};
        case TextLanguage::Japanese:
            return latinScript ? std::array{F::Latin, F::Japanese, F::Korean, F::Thai}
                               : std::array{F::Japanese, F::Latin, F::Korean, F::Thai};
        case TextLanguage::Thai:
            return latinScript ? std::array{F::Latin, F::Thai, F::Japanese, F::Korean}
                               : std::array{F::Thai, F::Latin, F::Japanese, F::Korean};
        case TextLanguage::English:
            break;
    }
    return {F::Latin, F::Japanese, F::Korean, F::Thai};
}

struct Glyph {
    char32_t cp;
    int slot;
    Color color;
};

// One line's characters; level[i] is the break level before glyph i.
struct GlyphLine {
    std::vector<Glyph> glyphs;
    std::vector<std::uint8_t> level;
};

int PixelSize(float fontSize, float scale) {
    const float px = std::round(fontSize * scale);
    return static_cast<int>(std::clamp(px, 1.f, 2000.f));
}

float SafeScale(float scale) { return std::isfinite(scale) && scale > 0 ? scale : 1.f; }

// Runs of one slot and colour, with their widths in pixels.
struct PixelRun {
    std::string text;
    int slot;
    Color color;
    float width;
};

// Widths at a pixel size. SDL_ttf gives whole pixels per run, which adds up
// over a line of many runs, so runs are measured at a multiple of the size
// and divided: with light hinting advances scale with the size, so this is
// the width at the pixel size to a fraction of a pixel.
class Measurer {
public:
    explicit Measurer(int px) : m_fine(px <= 128 ? 4 : px <= 256 ? 2 : 1), m_px(px) {}

    float Width(int slot, const std::string& text) {
        if (text.empty()) return 0;
        TTF_Font* font = FontSet::Get().Font(slot, m_px * m_fine);
        int w = 0, h = 0;
        if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
        return static_cast<float>(w) / static_cast<float>(m_fine);
    }

    // Glyphs [begin, end) without trailing spaces, split into runs.
    std::vector<PixelRun> Runs(const std::vector<Glyph>& glyphs, std::size_t begin, std::size_t end) {
        while (end > begin && IsBreakSpace(glyphs[end - 1].cp)) --end;
        std::vector<PixelRun> runs;
        for (std::size_t i = begin; i < end; ++i) {
            const Glyph& g = glyphs[i];
            if (runs.empty() || runs.back().slot != g.slot || !(runs.back().color == g.color))
                runs.push_back(PixelRun{{}, g.slot, g.color, 0});
            AppendUtf8(runs.back().text, g.cp);
        }
        for (PixelRun& r : runs) r.width = Width(r.slot, r.text);
        return runs;
    }

    float LineWidth(const std::vector<Glyph>& glyphs, std::size_t begin, std::size_t end) {
        float w = 0;
        for (const PixelRun& r : Runs(glyphs, begin, end)) w += r.width;
        return w;
    }

private:
    int m_fine;
    int m_px;
};

// The slot for a character, or -1 when no font has it.
int ChooseSlot(char32_t c, bool bold, TextLanguage language, int previousSlot) {
    FontSet& fonts = FontSet::Get();
    // Spaces and combining marks stay in the font of the text around them.
    if (previousSlot >= 0 && (IsBreakSpace(c) || IsCombining(c) || IsThaiAttached(c)) &&
        BoldOf(previousSlot) == bold && fonts.HasGlyph(previousSlot, c))
        return previousSlot;
    for (FontFace face : FacePriority(c, language)) {
        const int slot = SlotOf(face, bold);
        if (fonts.HasGlyph(slot, c)) return slot;
    }
    return -1;
}

// The markup as paragraphs of glyphs with their break levels.
std::vector<GlyphLine> Paragraphs(std::string_view markup, const TextStyle& style) {
    std::vector<GlyphLine> paragraphs;
    const std::vector<TextSpan> spans = ParseTextMarkup(markup, style.bold, style.color);
    if (spans.empty()) return paragraphs;
    paragraphs.emplace_back();
    std::vector<bool> marked;  // a zero width space came before this glyph
    std::vector<std::vector<bool>> markedAll;
    bool pendingMark = false;
    FontSet& fonts = FontSet::Get();
    for (const TextSpan& span : spans) {
        std::size_t i = 0;
        while (i < span.text.size()) {
            char32_t c = DecodeUtf8(span.text, i);
            if (c == '\n') {
                markedAll.push_back(std::move(marked));
                marked.clear();
                paragraphs.emplace_back();
                pendingMark = false;
                continue;
            }
            if (c == '\t') c = ' ';
            if (c == 0x200B) {
                pendingMark = true;
                continue;
            }
            // Invalid bytes, control characters and invisible format marks
            // show nothing.
            if (c == kInvalid || c < 0x20 || In(c, 0x7F, 0x9F) || c == 0x00AD || c == 0xFEFF || In(c, 0x200C, 0x200F) ||
                In(c, 0x2060, 0x2064))
                continue;
            auto& glyphs = paragraphs.back().glyphs;
            const int previous = glyphs.empty() ? -1 : glyphs.back().slot;
            const int slot = ChooseSlot(c, span.bold, style.language, previous);
            if (slot < 0) {
                // A variation selector the font does not know changes nothing.
                if (!In(c, 0xFE00, 0xFE0F) && c != 0x200D) fonts.Dropped(c);
                continue;
            }
            glyphs.push_back(Glyph{c, slot, span.color});
            marked.push_back(pendingMark);
            pendingMark = false;
        }
    }
    markedAll.push_back(std::move(marked));
    std::u32string text;
    for (std::size_t p = 0; p < paragraphs.size(); ++p) {
        auto& para = paragraphs[p];
        const auto& g = para.glyphs;
        text.clear();
        for (const Glyph& glyph : g) text += glyph.cp;
        para.level = BreakLevels(text, markedAll[p], style.language);
        for (std::size_t i = 1; i < g.size(); ++i)
            if (markedAll[p][i] && para.level[i] > 0 && !IsNoBreakBefore(g[i].cp)) para.level[i] = kBreakSpace;
    }
    return paragraphs;
}

GlyphLine Slice(const GlyphLine& para, std::size_t begin, std::size_t end) {
    GlyphLine line;
    line.glyphs.assign(para.glyphs.begin() + static_cast<std::ptrdiff_t>(begin),
                       para.glyphs.begin() + static_cast<std::ptrdiff_t>(end));
    line.level.assign(para.level.begin() + static_cast<std::ptrdiff_t>(begin),
                      para.level.begin() + static_cast<std::ptrdiff_t>(end));
    if (!line.level.empty()) line.level[0] = 0;
    return line;
}

// Greedy line breaking of one paragraph at `maxPx` pixels (0: none). The
// break taken is the furthest one that fits, except that a space wins when it
// still fills most of the line.
void BreakParagraph(const GlyphLine& para, float maxPx, Measurer& measure, std::vector<GlyphLine>& lines) {
    const std::size_t n = para.glyphs.size();
    if (n == 0) {
        lines.emplace_back();
        return;
    }
    constexpr float kFullEnough = 0.6f;
    std::size_t start = 0;
    while (start < n) {
        if (maxPx <= 0 || measure.LineWidth(para.glyphs, start, n) <= maxPx) {
            lines.push_back(Slice(para, start, n));
            return;
        }
        // The furthest end that fits (widths grow with the end, so a binary
        // search finds it), then the best break place up to there.
        std::size_t lo = start, hi = n;  // [start, lo) fits, [start, hi) does not
        while (hi - lo > 1) {
            const std::size_t mid = lo + (hi - lo) / 2;
            (measure.LineWidth(para.glyphs, start, mid) <= maxPx ? lo : hi) = mid;
        }
        auto last = [&](int level, bool orBetter) -> std::size_t {
            for (std::size_t i = lo; i > start; --i)
                if (para.level[i] == level || (orBetter && para.level[i] > level)) return i;
            return 0;
        };
        std::size_t cut = 0;
        if (const std::size_t at = last(kBreakSpace, false); at != 0) {
            const float w = measure.LineWidth(para.glyphs, start, at);
            if (w >= kFullEnough * maxPx && w <= maxPx) cut = at;
        }
        for (int level : {kBreakNormal, kBreakInWord, kBreakLastResort}) {
            if (cut == 0) cut = last(level, true);
        }
        if (cut == 0) {
            // Not even one character fits: the first piece stands alone.
            cut = start + 1;
            while (cut < n && para.level[cut] == 0) ++cut;
        }
        std::size_t end = cut;
        while (end > start && IsBreakSpace(para.glyphs[end - 1].cp)) --end;
        lines.push_back(Slice(para, start, end));
        start = cut;
        while (start < n && IsBreakSpace(para.glyphs[start].cp)) ++start;
    }
}

// Cuts the line so that it ends with "…" within `maxPx` (no limit when 0).
void EndWithEllipsis(GlyphLine& line, const TextStyle& style, float maxPx, Measurer& measure) {
    const bool bold = line.glyphs.empty() ? style.bold : BoldOf(line.glyphs.back().slot);
    const Color color = line.glyphs.empty() ? style.color : line.glyphs.back().color;
    std::vector<Glyph> dots;
    if (int slot = ChooseSlot(0x2026, bold, style.language, -1); slot >= 0) {
        dots.push_back(Glyph{0x2026, slot, color});
    } else if (int dot = ChooseSlot('.', bold, style.language, -1); dot >= 0) {
        dots.assign(3, Glyph{'.', dot, color});
    }
    auto width = [&] {
        std::vector<Glyph> all = line.glyphs;
        all.insert(all.end(), dots.begin(), dots.end());
        return measure.LineWidth(all, 0, all.size());
    };
    auto trimSpaces = [&] {
        while (!line.glyphs.empty() && IsBreakSpace(line.glyphs.back().cp)) {
            line.glyphs.pop_back();
            line.level.pop_back();
        }
    };
    trimSpaces();
    while (maxPx > 0 && !line.glyphs.empty() && width() > maxPx) {
        // Drop whole clusters: a glyph the rules keep with the one before it
        // goes with it.
        std::uint8_t level = 0;
        do {
            level = line.level.back();
            line.glyphs.pop_back();
            line.level.pop_back();
        } while (!line.glyphs.empty() && level <= kBreakLastResort);
        trimSpaces();
    }
    for (const Glyph& g : dots) {
        line.glyphs.push_back(g);
        line.level.push_back(0);
    }
}

// Ascent and descent in pixels over the slots used (the language's main
// font when nothing is drawn).
std::pair<int, int> VerticalMetrics(const std::vector<bool>& used, const TextStyle& style, int px) {
    FontSet& fonts = FontSet::Get();
    int ascent = 0, descent = 0;
    auto take = [&](int slot) {
        TTF_Font* font = fonts.Font(slot, px);
        if (!font) return false;
        ascent = std::max(ascent, TTF_FontAscent(font));
        descent = std::max(descent, TTF_FontHeight(font) - TTF_FontAscent(font));
        return true;
    };
    bool any = false;
    for (int slot = 0; slot < kSlots; ++slot)
        if (used[static_cast<std::size_t>(slot)]) any = take(slot) || any;
    if (!any) {
        const char32_t sample = style.language == TextLanguage::Korean   ? U'\uAC00'
                                : style.language == TextLanguage::Japanese ? U'\u3042'
                                : style.language == TextLanguage::Thai     ? U'\u0E01'
                                                                           : U'A';
        for (FontFace face : FacePriority(sample, style.language))
            if (take(SlotOf(face, style.bold))) break;
    }
    return {ascent, descent};
}

}  // namespace

TextLayout LayoutText(std::string_view markup, const TextStyle& style, float pixelScale) {
    TextLayout layout;
    layout.style = style;
    layout.pixelScale = SafeScale(pixelScale);
    const float scale = layout.pixelScale;
    FontSet& fonts = FontSet::Get();
    fonts.Trim();
    if (!fonts.Ready()) return layout;
    const int px = PixelSize(style.fontSize, scale);
    Measurer measure(px);
    const float maxPx = style.maxWidth > 0 ? style.maxWidth * scale : 0;

    std::vector<GlyphLine> lines;
    for (const GlyphLine& para : Paragraphs(markup, style)) BreakParagraph(para, maxPx, measure, lines);
    if (lines.empty()) return layout;
    if (style.maxLines > 0 && lines.size() > static_cast<std::size_t>(style.maxLines)) {
        lines.resize(static_cast<std::size_t>(style.maxLines));
        EndWithEllipsis(lines.back(), style, maxPx, measure);
        layout.truncated = true;
    }

    std::vector<bool> used(kSlots, false);
    for (const GlyphLine& line : lines)
        for (const Glyph& g : line.glyphs) used[static_cast<std::size_t>(g.slot)] = true;
    const auto [ascentPx, descentPx] = VerticalMetrics(used, style, px);
    layout.ascent = static_cast<float>(ascentPx) / scale;
    layout.lineHeight = static_cast<float>(ascentPx + descentPx) / scale;
    const float advance = layout.lineHeight * std::max(0.f, style.lineSpacing);

    float widestPx = 0;
    std::vector<float> widthsPx;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        TextLine line;
        line.y = static_cast<float>(l) * advance;
        float x = 0;
        for (PixelRun& r : measure.Runs(lines[l].glyphs, 0, lines[l].glyphs.size())) {
            line.runs.push_back(
                TextRun{std::move(r.text), FaceOf(r.slot), BoldOf(r.slot), r.color, x / scale, r.width / scale});
            x += r.width;
        }
        line.width = x / scale;
        widestPx = std::max(widestPx, x);
        widthsPx.push_back(x);
        layout.lines.push_back(std::move(line));
    }
    for (std::size_t l = 0; l < layout.lines.size(); ++l) {
        TextLine& line = layout.lines[l];
        const float room = widestPx - widthsPx[l];
        const float shift = style.align == TextAlign::Center ? room / 2 : style.align == TextAlign::Right ? room : 0;
        line.x = shift / scale;
        for (TextRun& r : line.runs) r.x += line.x;
    }
    layout.size = {widestPx / scale, layout.lineHeight + static_cast<float>(lines.size() - 1) * advance};
    return layout;
}

// The Latin face's line box is the common one: a layout whose own line box
// reaches further above or below it moves by half of each difference, so a
// label centred in its box puts its baseline where Latin text would.
float BaselineOffsetToLatin(const TextLayout& layout) {
    if (layout.lines.empty()) return 0;
    const float scale = layout.pixelScale;
    TTF_Font* latin = FontSet::Get().Font(SlotOf(FontFace::Latin, layout.style.bold), PixelSize(layout.style.fontSize, scale));
    if (!latin) return 0;
    const long ascent = std::lround(layout.ascent * scale);
    const long descent = std::lround((layout.lineHeight - layout.ascent) * scale);
    const long latinAscent = TTF_FontAscent(latin), latinDescent = TTF_FontHeight(latin) - TTF_FontAscent(latin);
    const long offsetPx = ((descent - latinDescent) - (ascent - latinAscent)) / 2;  // whole pixels keep it sharp
    return static_cast<float>(offsetPx) / scale;
}

// ================================================================ rendering

namespace {

int OutlinePixels(const TextStyle& style, float scale) {
    return style.outline ? std::max(1, static_cast<int>(std::lround(style.outlineWidth * scale))) : 0;
}

std::pair<int, int> ShadowPixels(const TextStyle& style, float scale) {
    if (!style.shadow) return {0, 0};
    return {static_cast<int>(std::lround(style.shadowOffset.x * scale)),
            static_cast<int>(std::lround(style.shadowOffset.y * scale))};
}

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// Draws coverage (the alpha of `src`) in `color` over `dst` at (x, y), with
// straight alpha on both sides.
void Composite(SDL_Surface* dst, SDL_Surface* src, int x, int y, Color color) {
    const std::uint32_t alpha = ToByte(color.a);
    if (alpha == 0) return;
    const std::uint32_t r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b);
    const std::uint32_t rgb = (r << 16) | (g << 8) | b;
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(dst->w, x + src->w), y1 = std::min(dst->h, y + src->h);
    for (int py = y0; py < y1; ++py) {
        const auto* s = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(src->pixels) +
                                                                 static_cast<std::ptrdiff_t>(py - y) * src->pitch);
        auto* d = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(dst->pixels) +
                                                   static_cast<std::ptrdiff_t>(py) * dst->pitch);
        for (int px = x0; px < x1; ++px) {
            const std::uint32_t sa = ((s[px - x] >> 24) * alpha + 127) / 255;
            if (sa == 0) continue;
            const std::uint32_t old = d[px];
            const std::uint32_t da = old >> 24;
            if (da == 0 || sa == 255) {
                d[px] = (sa << 24) | rgb;
                continue;
            }
            // "Over" in straight alpha, in units of 1/255^2.
            const std::uint32_t keep = da * (255 - sa);
            const std::uint32_t out = sa * 255 + keep;
            auto mix = [&](std::uint32_t sc, std::uint32_t dc) { return (sc * sa * 255 + dc * keep + out / 2) / out; };
            d[px] = (((out + 127) / 255) << 24) | (mix(r, (old >> 16) & 0xFF) << 16) | (mix(g, (old >> 8) & 0xFF) << 8) |
                    mix(b, old & 0xFF);
        }
    }
}

// A run drawn white, as ARGB8888.
SDL_Surface* RenderRun(TTF_Font* font, const std::string& text) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return converted;
}

SDL_Surface* EmptySurface() { return SDL_CreateRGBSurfaceWithFormat(0, 0, 0, 32, SDL_PIXELFORMAT_ARGB8888); }

}  // namespace

int TextMarginPixels(const TextStyle& style, float pixelScale) {
    const float scale = SafeScale(pixelScale);
    const auto [sx, sy] = ShadowPixels(style, scale);
    return OutlinePixels(style, scale) + std::max(std::abs(sx), std::abs(sy));
}

SDL_Surface* RenderText(const TextLayout& layout, float pixelScale) {
    const TextStyle& style = layout.style;
    const float scale = SafeScale(pixelScale);
    FontSet& fonts = FontSet::Get();
    fonts.Trim();
    if (layout.lines.empty() || layout.size.x <= 0 || layout.size.y <= 0 || !fonts.Ready()) return EmptySurface();
    const int px = PixelSize(style.fontSize, scale);
    const int outline = OutlinePixels(style, scale);
    const auto [shadowX, shadowY] = ShadowPixels(style, scale);
    const int margin = TextMarginPixels(style, scale);

    // Where each run goes. Runs keep the layout's places (scaled), so small
    // differences between sizes do not add up along a line; the picture is
    // widened when a run's ink at this size reaches past the layout's width.
    struct Placed {
        const TextRun* run;
        int slot;
        int x, lineIndex;
    };
    std::vector<Placed> placed;
    std::vector<bool> used(kSlots, false);
    int widthPx = static_cast<int>(std::lround(layout.size.x * scale));
    for (std::size_t l = 0; l < layout.lines.size(); ++l) {
        for (const TextRun& run : layout.lines[l].runs) {
            const int slot = SlotOf(run.face, run.bold);
            TTF_Font* font = fonts.Font(slot, px);
            int w = 0, h = 0;
            if (!font || TTF_SizeUTF8(font, run.text.c_str(), &w, &h) != 0) continue;
            used[static_cast<std::size_t>(slot)] = true;
            const int x = static_cast<int>(std::lround(run.x * scale));
            placed.push_back(Placed{&run, slot, x, static_cast<int>(l)});
            widthPx = std::max(widthPx, x + w);
        }
    }
    const auto [ascentPx, descentPx] = VerticalMetrics(used, style, px);
    const float advancePx = static_cast<float>(ascentPx + descentPx) * std::max(0.f, style.lineSpacing);
    const int lineCount = static_cast<int>(layout.lines.size());
    const int heightPx =
        static_cast<int>(std::lround(static_cast<float>(lineCount - 1) * advancePx)) + ascentPx + descentPx;
    if (widthPx <= 0 || heightPx <= 0) return EmptySurface();

    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, widthPx + 2 * margin, heightPx + 2 * margin, 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    if (!out) {
        Log::Error(std::string("text: no picture for the text: ") + SDL_GetError());
        return nullptr;
    }
    std::memset(out->pixels, 0, static_cast<std::size_t>(out->h) * static_cast<std::size_t>(out->pitch));

    enum class Pass { Shadow, Outline, Fill };
    for (Pass pass : {Pass::Shadow, Pass::Outline, Pass::Fill}) {
        if (pass == Pass::Shadow && !style.shadow) continue;
        if (pass == Pass::Outline && !style.outline) continue;
        // The shadow is the shadow of the outlined text when there is an outline.
        const int grow = pass == Pass::Fill ? 0 : outline;
        for (const Placed& p : placed) {
            TTF_Font* plain = fonts.Font(p.slot, px);
            TTF_Font* font = grow > 0 ? fonts.Font(p.slot, px, grow) : plain;
            if (!plain || !font) continue;
            SDL_Surface* ink = RenderRun(font, p.run->text);
            if (!ink) continue;
            const int top = static_cast<int>(std::lround(static_cast<float>(p.lineIndex) * advancePx));
            int x = margin + p.x - grow;
            int y = margin + top + ascentPx - TTF_FontAscent(plain) - grow;
            Color color = p.run->color;
            if (pass == Pass::Shadow) {
                x += shadowX;
                y += shadowY;
                color = style.shadowColor;
                color.a *= std::clamp(p.run->color.a, 0.f, 1.f);
            } else if (pass == Pass::Outline) {
                color = style.outlineColor;
                color.a *= std::clamp(p.run->color.a, 0.f, 1.f);
            }
            Composite(out, ink, x, y, color);
            SDL_FreeSurface(ink);
        }
    }
    return out;
}

SDL_Surface* RenderText(std::string_view markup, const TextStyle& style, float pixelScale) {
    return RenderText(LayoutText(markup, style, pixelScale), pixelScale);
}

void SurfaceDeleter::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

}  // namespace lumo
