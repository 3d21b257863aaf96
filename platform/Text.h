#pragma once
// Text for the renderer: number formatting, markup, fonts with per-glyph
// fallback, line breaking for English, Korean, Japanese and Thai, measuring
// and rasterising into a picture. Every SDL_ttf call of the game is behind
// this header.
//
// Sizes are design units (the design screen is 720 x 1280). Layout happens at
// a pixel scale (pixels per design unit): the text is measured with the real
// font at that pixel size and the results are divided by the scale, so a
// layout reads the same at every scale (within about a pixel) and the picture
// drawn from it is sharp.
//
// Markup: "[b]...[/b]" bold (nests), "[c=RRGGBB]...[/c]" colour (nests), and
// line breaks: a newline character or the two characters "\n" (tables keep
// them that way). A well-formed known tag is always consumed: a closing tag
// with nothing open is dropped, an opening tag never closed lasts to the end.
// Any other bracket text ("[x]", "[c=zz]") shows as written. U+200B (zero
// width space) shows nothing and marks a place where a line may break, which
// is how a translator points out word ends in long Thai text.
//
// Fonts: Noto Sans (Latin), Noto Sans CJK KR and JP, Noto Sans Thai, regular
// and bold, found through fontconfig or under /usr/share/fonts and opened on
// first use. Each character takes the first font that has it, in an order
// that depends on the character and the language; a character no font has is
// left out (logged once), so no missing-glyph box is ever drawn. A missing
// font is logged once with its Debian package, and its characters fall to the
// other fonts; with no font at all, text measures zero and draws nothing.
//
// Line breaking (at the layout's max width) takes the furthest place that
// fits, except that a space wins while the line is still well filled. Places
// come from ICU's line breaking in the text's language: after spaces, between
// Thai words (by ICU's dictionary), between Japanese phrases ("ja@lw=phrase";
// an ICU without it breaks between characters) and around CJK punctuation.
// Korean breaks at spaces only. On top of ICU, closing punctuation, small
// kana and "ー" never start a line, opening brackets and Thai leading vowels
// never end one, nothing breaks after a small "tsu", the kana end of a
// sentence (one or two kana, or the kana after a kanji: "う。", "こう。")
// stays with the word before it, and a lone Thai consonant ICU leaves
// between two breaks (a loan word it lacks: "มอน|ส|เตอร์") stays with both
// sides. U+200B is a word end ICU sees too, so the
// dictionary finds the Thai words after it. A word wider than the line is
// broken between characters; only a line too narrow for what the rules keep
// together ("「ゴー", "導こう。") splits it, and a mark never leaves the
// character it sits on.
//
// Each run (a stretch of characters one font covers) is shaped by SDL_ttf
// through HarfBuzz on that font's FreeType face, both when measured and when
// drawn: widths used for breaking are shaped widths, Latin is kerned, and
// Thai vowels and tone marks sit on their consonants (a tone mark climbs over
// an upper vowel). An SDL_ttf built without HarfBuzz is logged once.
//
// Not thread-safe: call from the thread that draws.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/Math.h"
#include "platform/Sprite.h"

struct SDL_Surface;

namespace lumo {

// ---------------------------------------------------------------- formatting

// One argument of FormatText: a text or a number.
class TextArg {
public:
    TextArg(const char* text) : m_value(std::string(text ? text : "")) {}
    TextArg(std::string_view text) : m_value(std::string(text)) {}
    TextArg(const std::string& text) : m_value(text) {}
    TextArg(char c) : m_value(std::string(1, c)) {}
    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    TextArg(T value) : m_value(static_cast<long long>(value)) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(long long)) {
            if (value > static_cast<T>(9223372036854775807LL)) m_value = std::to_string(value);
        }
    }
    TextArg(double value) : m_value(value) {}

    const std::variant<std::string, long long, double>& value() const { return m_value; }

private:
    std::variant<std::string, long long, double> m_value;
};

// 1234567 -> "1,234,567", -1234 -> "-1,234".
std::string FormatNumber(long long value);

// Replaces "{0}", "{1}", ... by the arguments; "{0:N0}" writes a number with
// thousands separators and no decimals ("{0:N2}": two decimals), "{0:D2}" a
// whole number with at least two digits ("07"). "{{" and "}}"
// are literal braces. A placeholder out of range, with an unknown format, or
// malformed is left as written; a text argument under "N" is formatted when
// it reads as a number.
std::string FormatTextArgs(std::string_view pattern, std::span<const TextArg> args);

template <class... Args>
std::string FormatText(std::string_view pattern, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatTextArgs(pattern, {});
    } else {
        const TextArg list[] = {TextArg(args)...};
        return FormatTextArgs(pattern, list);
    }
}

// -------------------------------------------------------------------- markup

// A piece of text with one look; line breaks stay in the text as '\n'.
struct TextSpan {
    std::string text;
    bool bold = false;
    Color color{};
    bool operator==(const TextSpan&) const = default;
};

// Splits markup into spans; `bold` and `color` are the look outside any tag.
std::vector<TextSpan> ParseTextMarkup(std::string_view markup, bool bold = false, Color color = {});

// --------------------------------------------------------------------- fonts

enum class TextLanguage { English, Korean, Japanese, Thai };
// "EN", "KO", "JA", "TH" (any case, "ko-KR" too); anything else is English.
TextLanguage TextLanguageFromCode(std::string_view code);

enum class FontFace : std::uint8_t { Latin, Korean, Japanese, Thai };
inline constexpr int kFontFaceCount = 4;

// A font file and the face inside it (collections hold several).
struct FontFile {
    std::string path;
    long index = 0;
    bool operator==(const FontFile&) const = default;
};

// The file a face is drawn from: for a missing bold face the regular one
// (thickened when drawn); nothing when the face has no font at all.
std::optional<FontFile> FindFontFile(FontFace face, bool bold);
// The family name the opened font reports ("" when there is none).
std::string FontFamilyName(FontFace face, bool bold);
// True when the font used for that face has a glyph for `c`.
bool FontHasGlyph(FontFace face, bool bold, char32_t c);
// Uses this file instead of looking the face up (nothing: as if the face were
// not installed). Lasts until ResetFonts.
void SetFontFile(FontFace face, bool bold, std::optional<FontFile> file);
// Closes every font and forgets SetFontFile choices; fonts are looked up
// again on next use.
void ResetFonts();

// -------------------------------------------------------------------- layout

struct TextStyle {
    float fontSize = 28;  // design units
    bool bold = false;
    TextAlign align = TextAlign::Left;
    float maxWidth = 0;  // 0: only line breaks in the text end lines
    float lineSpacing = 1;
    int maxLines = 0;  // 0: no limit; else the last line kept ends with "…"
    TextLanguage language = TextLanguage::English;
    Color color{};
    bool outline = false;
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 2;  // design units
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.45f};
    Vec2 shadowOffset{2, 2};  // design units, right and down on the picture
};

// The style a Label asks for. The label's alpha is left out (colour alpha 1):
// the renderer applies it when drawing, so a fading label needs no new picture.
TextStyle TextStyleForLabel(const Label& label, TextLanguage language);

// Text in one font and look, placed on its line.
struct TextRun {
    std::string text;  // UTF-8
    FontFace face = FontFace::Latin;
    bool bold = false;
    Color color{};
    float x = 0;  // left edge from the layout's left edge
    float width = 0;
};

struct TextLine {
    std::vector<TextRun> runs;
    float x = 0;  // left edge after alignment
    float y = 0;  // top of the line from the layout's top
    float width = 0;
};

struct TextLayout {
    std::vector<TextLine> lines;
    Vec2 size;  // widest line, and the height of all lines
    float ascent = 0;  // top of a line to its baseline
    float lineHeight = 0;  // ascent and descent; lines are lineHeight * lineSpacing apart
    bool truncated = false;  // lines were cut at maxLines
    TextStyle style;
    float pixelScale = 1;
};

// Lays out markup at `pixelScale` pixels per design unit. Lines are aligned
// within the widest line.
TextLayout LayoutText(std::string_view markup, const TextStyle& style, float pixelScale = 1);

// How far down (design units) a layout's picture, centred on a point, moves so
// that its baselines sit where those of Latin text of its size would. Faces
// differ in their line boxes (Thai keeps deep room below the line, the CJK
// faces more above it), so labels in different scripts centred by their own
// boxes would not sit on one line. 0 for Latin text, or without a Latin face.
float BaselineOffsetToLatin(const TextLayout& layout);

// ----------------------------------------------------------------- rendering

// Pixels of room on every side of a rendered picture for the outline and the
// shadow.
int TextMarginPixels(const TextStyle& style, float pixelScale);

// Draws a layout into a new ARGB8888 picture (straight alpha): shadow, then
// outline, then the text, each run at the font size times `pixelScale`. The
// picture is size * pixelScale (rounded) plus TextMarginPixels on every
// side; at another scale than the layout's, line breaks stay and lengths may
// differ by a pixel. Text with no ink area (no lines, only spaces, no fonts)
// gives a 0 x 0 picture. The caller owns it (SDL_FreeSurface, or SurfacePtr).
// Nothing but SDL_ttf needs to be started, so it works without a display.
SDL_Surface* RenderText(const TextLayout& layout, float pixelScale);
// Lays out and draws at one scale.
SDL_Surface* RenderText(std::string_view markup, const TextStyle& style, float pixelScale);

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace lumo
