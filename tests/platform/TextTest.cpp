/*
 * Checks text handling from number formatting and markup through font choice and line breaking to
 * the drawn picture. Layout tests join the run texts of the lines from LayoutText and compare them
 * with the input, or check line widths; rendering tests pass a layout or a text to RenderText and
 * count or locate inked pixels. Where a wrap must fall at a certain place, the width is first
 * measured with LayoutText, so it follows the installed fonts. Font files are shared state, so
 * tests that replace one use a fixture that restores the discovered set. The font tests expect the
 * named Noto families to be installed.
 */
#include "platform/Text.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <climits>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace lumo {
namespace {

// ------------------------------------------------------------------ helpers

std::u32string Decode(std::string_view s) {
    // Expects whole, valid UTF-8, because continuation bytes are taken without a check.
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many continuation bytes follow: none below 0x80, one below 0xE0,
        // two below 0xF0, otherwise three.
        const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For "é", bytes C3 A9, it leaves 3, and the loop then makes 3 << 6 | 0x29
        // = 0xE9.
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += cp;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Runs split a line by font face and look; joining them in order hides those splits, so tests can
// compare plain text.
std::string LineText(const TextLine& line) {
    std::string text;
    for (const TextRun& run : line.runs) text += run.text;
    return text;
}

std::vector<std::string> LineTexts(const TextLayout& layout) {
    std::vector<std::string> lines;
    for (const TextLine& line : layout.lines) lines.push_back(LineText(line));
    return lines;
}

// Nothing is put between the lines, so a space dropped at a wrap is missing here. Tests whose text
// may wrap at a space compare through WithoutSpaces or rebuild the text with spaces.
std::string Joined(const TextLayout& layout) {
    std::string all;
    for (const TextLine& line : layout.lines) all += LineText(line);
    return all;
}

std::string WithoutSpaces(std::string s) {
    // Erasing single bytes cannot damage other characters, since no byte of a multi-byte UTF-8
    // sequence is below 0x80.
    std::erase(s, ' ');
    return s;
}

// The bounds start inverted, so the first inked pixel sets all four. Without ink, the minimums
// stay INT_MAX and the maximums -1.
struct Ink {
    int pixels = 0;  // alpha above a quarter
    int minX = INT_MAX, minY = INT_MAX, maxX = -1, maxY = -1;
};

// Reads 32-bit pixels with alpha in the top byte, the ARGB8888 format that
// PictureHasTheLayoutSizeAndInk checks for. Bounds are inclusive pixel positions.
Ink InkOf(const SDL_Surface* s) {
    Ink ink;
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, in bytes, because SDL may pad a row beyond its w * 4 bytes of
        // pixels.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            // Alpha up to 64 of 255 is skipped, so the faint rim of smoothed glyph edges neither
            // counts as ink nor widens the bounds.
            if ((row[x] >> 24) <= 64) continue;
            ++ink.pixels;
            ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
        }
    }
    return ink;
}

// A maxWidth of 0 means no wrapping, which the tests use to measure the natural width of a text.
TextStyle In(TextLanguage language, float maxWidth = 0) {
    TextStyle style;
    style.language = language;
    style.maxWidth = maxWidth;
    return style;
}

const char* const kEnglish = "The knight crosses the forest with 1,250 gold!";
const char* const kKorean = "기사가 숲을 건너갑니다! 골드 1,250개";
const char* const kJapanese = "騎士は森を渡ります。「ゴールド」1,250枚！";
const char* const kThai = "อัศวินข้ามป่าพร้อมทอง 1,250 เหรียญ!";

// Fonts are shared; a test that replaces one gets the discovered set back.
class TextFonts : public ::testing::Test {
protected:
    // GoogleTest runs TearDown even when a failed ASSERT ends the test body early, so a replaced
    // font does not reach the next test.
    void TearDown() override { ResetFonts(); }
};
using TextLayoutTest = TextFonts;
using TextRender = TextFonts;

// --------------------------------------------------------------- formatting

TEST(TextFormat, NumbersGetThousandsSeparators) {
    // The values sit at the edges of grouping: 999 and -999 take no separator, 1000 is the first
    // to need one. LLONG_MIN has no positive counterpart in long long, so a formatter that simply
    // negated it would overflow.
    const std::vector<std::pair<long long, std::string>> cases = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {-999, "-999"},
        {-1234, "-1,234"},
        {LLONG_MAX, "9,223,372,036,854,775,807"},
        {LLONG_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const auto& [value, want] : cases) EXPECT_EQ(FormatNumber(value), want) << value;
}

TEST(TextFormat, PlaceholdersAreReplacedOrLeftAsWritten) {
    struct Case {
        std::string got, want;
    };
    // FormatText runs while the table is built. N groups digits and rounds to the given decimals:
    // 1234.6 with N0 gives 1,235, and -0.4 gives 0 without a minus sign. D pads whole numbers with
    // zeros and does not count the sign: -5 with D3 gives -005, while 480 with D2 is already long
    // enough. Doubled braces yield one brace, so {{{0}}} with 9 becomes {9}.
    const std::vector<Case> cases = {
        {FormatText("{0:N0} gold", 1234567), "1,234,567 gold"},
        {FormatText("{0:N0}", -1234), "-1,234"},
        {FormatText("{0:N0}", 0), "0"},
        {FormatText("{0:N0}", 999), "999"},
        {FormatText("{0}", 1000), "1000"},  // no format: no separators
        {FormatText("{1} of {0}", 3, "hearts"), "hearts of 3"},
        {FormatText("{0}{0}", std::string("ab")), "abab"},
        {FormatText("{0}", 2.5), "2.5"},
        {FormatText("{0:N0}", 1234.6), "1,235"},
        {FormatText("{0:N2}", -1234.5), "-1,234.50"},
        {FormatText("{0:N2}", 1000), "1,000.00"},
        {FormatText("{0:N0}", -0.4), "0"},
        {FormatText("{0:N0}", "98765"), "98,765"},  // a text that reads as a number
        {FormatText("{0}", 18446744073709551615ULL), "18446744073709551615"},
        {FormatText("Level {0}", 'A'), "Level A"},
        {FormatText("[b]{0:D2}:{1:D2}[/b]", 7, 59), "[b]07:59[/b]"},
        {FormatText("{0:D2} {0:D0} {1:D3}", 480, -5), "480 480 -005"},
        {FormatText("{0:D2}", 2.5), "{0:D2}"},  // only whole numbers
        // Left as written: out of range, unknown format, malformed.
        {FormatText("{0} and {1}", "one"), "one and {1}"},
        {FormatText("no arguments {0}"), "no arguments {0}"},
        {FormatText("{0:N0}", "many"), "{0:N0}"},
        {FormatText("{0:X4} {0:N} {0:N12}", 5), "{0:X4} {0:N} {0:N12}"},
        {FormatText("{-1} {a} {} {0", 5), "{-1} {a} {} {0"},
        {FormatText("{x {0}", 7), "{x 7"},
        // Literal braces.
        {FormatText("{{0}} is {0}", 5), "{0} is 5"},
        {FormatText("a } b { c", 1), "a } b { c"},
        {FormatText("{{{0}}}", 9), "{9}"},
    };
    // The patterns are already gone from the table here, so a failure names its case by index,
    // counted from 0.
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

// ------------------------------------------------------------------- markup

TEST(TextMarkup, TagsBecomeSpans) {
    // A default Color is white, which ParseTextMarkup gives to untagged text when the caller
    // passes no colour.
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, white{};
    struct Case {
        const char* markup;
        std::vector<TextSpan> want;
    };
    // Neighbouring text with the same look forms one span, so the inner [b] pair in the third case
    // leaves "abc" whole, and the inner [/b] does not end the outer bold. Colours return to the
    // enclosing one: after green closes, red is back, and after red closes, white. Tags around
    // nothing give no span, not an empty one.
    const std::vector<Case> cases = {
        {"plain", {{"plain", false, white}}},
        {"a [b]bold[/b] c", {{"a ", false, white}, {"bold", true, white}, {" c", false, white}}},
        {"[b]a[b]b[/b]c[/b]d", {{"abc", true, white}, {"d", false, white}}},  // nested
        {"x[/b]y", {{"xy", false, white}}},                                   // a stray closing tag is dropped
        {"x[b]y", {{"x", false, white}, {"y", true, white}}},                 // never closed: to the end
        {"[x]y [bold] [c=zz0000]", {{"[x]y [bold] [c=zz0000]", false, white}}},  // not tags
        {"[c=FF0000]r[c=00FF00]g[/c]r[/c]w[/c]",
         {{"r", false, red}, {"g", false, green}, {"r", false, red}, {"w", false, white}}},
        {"one\\ntwo\nthree", {{"one\ntwo\nthree", false, white}}},
        {"[b][/b]", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseTextMarkup(c.markup), c.want) << c.markup;
}

TEST(TextMarkup, OutsideLookComesFromTheStyle) {
    const Color gold{1, 0.8f, 0, 0.5f};
    // A closing tag cannot take away the style's bold; a colour tag keeps the
    // style's alpha.
    EXPECT_EQ(ParseTextMarkup("a[/b]b[c=0000FF]c", true, gold),
              (std::vector<TextSpan>{{"ab", true, gold}, {"c", true, Color{0, 0, 1, 0.5f}}}));
}

// Case is ignored and a region after a hyphen is accepted, so "ko-KR" is Korean. "kor" is not
// shortened to "ko"; like unknown and empty codes it falls back to English.
TEST(TextLanguageCode, CodesMapToLanguages) {
    const std::vector<std::pair<const char*, TextLanguage>> cases = {
        {"EN", TextLanguage::English}, {"KO", TextLanguage::Korean},   {"ja", TextLanguage::Japanese},
        {"TH", TextLanguage::Thai},    {"ko-KR", TextLanguage::Korean}, {"kor", TextLanguage::English},
        {"", TextLanguage::English},   {"FR", TextLanguage::English},
    };
    for (const auto& [code, want] : cases) EXPECT_EQ(TextLanguageFromCode(code), want) << code;
}

// -------------------------------------------------------------------- fonts

TEST_F(TextFonts, EachFaceIsFoundWithItsFamily) {
    const std::vector<std::pair<FontFace, std::string>> faces = {
        {FontFace::Latin, "Noto Sans"},
        {FontFace::Korean, "Noto Sans CJK KR"},
        {FontFace::Japanese, "Noto Sans CJK JP"},
        {FontFace::Thai, "Noto Sans Thai"},
    };
    for (const auto& [face, family] : faces) {
        for (bool bold : {false, true}) {
            // An ASSERT, because the checks after the loop dereference what FindFontFile returns
            // and need the files to be there.
            ASSERT_TRUE(FindFontFile(face, bold)) << family;
            EXPECT_EQ(FontFamilyName(face, bold), family) << "bold " << bold;
        }
    }
    // Korean and Japanese are two faces of one collection.
    EXPECT_EQ(FindFontFile(FontFace::Korean, false)->path, FindFontFile(FontFace::Japanese, false)->path);
    // With one path for both languages, the index is what selects the face inside the collection;
    // equal indexes would draw Japanese with the Korean face.
    EXPECT_NE(FindFontFile(FontFace::Korean, false)->index, FindFontFile(FontFace::Japanese, false)->index);
    EXPECT_NE(FindFontFile(FontFace::Latin, false), FindFontFile(FontFace::Latin, true));
}

TEST_F(TextFonts, CharactersTakeTheFirstFontThatHasThem) {
    using Runs = std::vector<std::pair<FontFace, std::string>>;
    struct Case {
        const char* text;
        TextLanguage language;
        Runs want;
    };
    // Punctuation and digits come from the Latin face even inside Korean, Thai or Japanese text,
    // which splits the runs. Characters shared by Korean and Japanese follow the style's language:
    // the same "漢字" is expected in the Korean face once and in the Japanese face once.
    const std::vector<Case> cases = {
        {"안녕!", TextLanguage::Korean, {{FontFace::Korean, "안녕"}, {FontFace::Latin, "!"}}},
        {"สวัสดี!", TextLanguage::Thai, {{FontFace::Thai, "สวัสดี"}, {FontFace::Latin, "!"}}},
        {"レベル10", TextLanguage::Japanese, {{FontFace::Japanese, "レベル"}, {FontFace::Latin, "10"}}},
        {"漢字", TextLanguage::Korean, {{FontFace::Korean, "漢字"}}},
        {"漢字", TextLanguage::Japanese, {{FontFace::Japanese, "漢字"}}},
        {"Go 안녕", TextLanguage::English, {{FontFace::Latin, "Go "}, {FontFace::Korean, "안녕"}}},
        {"ไป ไป", TextLanguage::Thai, {{FontFace::Thai, "ไป ไป"}}},  // a space stays in the run around it
    };
    for (const Case& c : cases) {
        const TextLayout layout = LayoutText(c.text, In(c.language));
        // No width is set, so the text stays on one line and the runs of lines[0] are all there
        // are.
        ASSERT_EQ(layout.lines.size(), 1u) << c.text;
        Runs got;
        for (const TextRun& run : layout.lines[0].runs) got.emplace_back(run.face, run.text);
        EXPECT_EQ(got, c.want) << c.text;
    }
}

TEST_F(TextFonts, EveryCharacterIsDrawnByAFontThatHasIt) {
    const std::vector<std::pair<const char*, TextLanguage>> samples = {
        {kEnglish, TextLanguage::English},
        {kKorean, TextLanguage::Korean},
        {kJapanese, TextLanguage::Japanese},
        {kThai, TextLanguage::Thai},
        {"Café “quotes” … № 5 — ½", TextLanguage::English},
        {"ไม่ใช่ น้ำ ปั้น กี่ ฤๅษี ๆ ฯ ๑๒๓", TextLanguage::Thai},
        {"ぁゃっー・〜「」『』（）！？", TextLanguage::Japanese},
        {"한국어 漢字 ㄱㄴㄷ ～", TextLanguage::Korean},
    };
    for (const auto& [text, language] : samples) {
        // Bold has font files of its own, whose glyph coverage may differ from the regular ones,
        // so each sample is laid out in both weights.
        for (bool bold : {false, true}) {
            TextStyle style = In(language);
            style.bold = bold;
            const TextLayout layout = LayoutText(text, style);
            // Without this check a dropped character would go unnoticed, since the loop below sees
            // only characters that made it into a run.
            EXPECT_EQ(Joined(layout), text) << "nothing is left out of " << text;
            for (const TextLine& line : layout.lines) {
                for (const TextRun& run : line.runs) {
                    // The glyph is looked up in the very face and weight the run was given, so a
                    // character placed in a face that lacks it fails, even if another face has it.
                    for (char32_t c : Decode(run.text)) {
                        EXPECT_TRUE(FontHasGlyph(run.face, run.bold, c))
                            << "U+" << std::hex << static_cast<unsigned>(c) << " in " << text;
                    }
                }
            }
        }
    }
}

TEST_F(TextFonts, ACharacterNoFontHasIsLeftOutAndLoggedOnce) {
    LogCapture log;
    // A \U escape takes exactly eight hex digits, so the B after the first one is a letter of its
    // own and the visible rest is "AB".
    const char* text = "A\U0010FFFDB\U0010FFFD";  // a private-use code point no font draws
    EXPECT_EQ(Joined(LayoutText(text, {})), "AB");
    EXPECT_EQ(Joined(LayoutText(text, {})), "AB");
    const std::string& lines = log.text();
    const std::size_t first = lines.find("U+10FFFD");
    ASSERT_NE(first, std::string::npos) << lines;
    // The search goes on one byte past the first hit. The character occurs twice in the text and
    // the text is laid out twice, so four occurrences may leave only one mention in the log.
    EXPECT_EQ(lines.find("U+10FFFD", first + 1), std::string::npos) << lines;
}

TEST_F(TextFonts, AMissingFaceIsNamedWithItsPackageAndOthersStillWork) {
    // The capture starts before the faces are removed, so it holds the message whichever of the
    // following calls logs it.
    LogCapture log;
    // Both weights are removed, so that neither can stand in for the other and no Thai file is
    // left.
    SetFontFile(FontFace::Thai, false, std::nullopt);
    SetFontFile(FontFace::Thai, true, std::nullopt);
    const TextLayout layout = LayoutText("สวัสดี Hello", In(TextLanguage::Thai));
    EXPECT_TRUE(log.Contains("Noto Sans Thai")) << log.text();
    EXPECT_TRUE(log.Contains("fonts-noto-core")) << log.text();
    // No other face has Thai: those characters go, the rest stays.
    EXPECT_EQ(WithoutSpaces(Joined(layout)), "Hello");
    EXPECT_GT(layout.size.x, 0);
}

TEST_F(TextFonts, AMissingBoldFaceIsThickenedFromTheRegularOne) {
    const TextLayout regular = LayoutText("Bold words", {});
    // The temporary SurfacePtr lives until the end of the full expression, so the pixels still
    // exist while InkOf reads them. This regular ink is the baseline for the thickened text and is
    // counted before the bold file is taken away.
    const int regularInk = InkOf(SurfacePtr(RenderText(regular, 1)).get()).pixels;
    LogCapture log;
    SetFontFile(FontFace::Latin, true, std::nullopt);
    // Asking for bold now yields the regular file, so any extra thickness has to come from the
    // drawing.
    EXPECT_EQ(FindFontFile(FontFace::Latin, true), FindFontFile(FontFace::Latin, false));
    TextStyle bold;
    bold.bold = true;
    const TextLayout layout = LayoutText("Bold words", bold);
    // The quote in the expected text closes the family name, so a message about "Noto Sans Thai"
    // would not match.
    EXPECT_TRUE(log.Contains("Noto Sans\" Bold")) << log.text();
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.lines[0].runs[0].face, FontFace::Latin);
    EXPECT_GE(layout.size.x, regular.size.x);
    // Drawing with the regular file alone would give about the same ink as before; asking for over
    // a fifth more tells thickening from plain substitution.
    EXPECT_GT(InkOf(SurfacePtr(RenderText(layout, 1)).get()).pixels, regularInk * 6 / 5) << "strokes are thicker";
}

TEST_F(TextFonts, AFontThatDoesNotOpenFallsToTheNextFace) {
    LogCapture log;
    // Unlike std::nullopt, this gives the face an entry whose file does not exist, so the lookup
    // succeeds and opening the font fails.
    SetFontFile(FontFace::Latin, false, FontFile{"/nonexistent/NoSuchFont.ttf", 0});
    const TextLayout layout = LayoutText("Hello", {});
    EXPECT_TRUE(log.Contains("/nonexistent/NoSuchFont.ttf")) << log.text();
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(LineText(layout.lines[0]), "Hello");
    // Which other face steps in is left open; it only has to contain the Latin letters.
    EXPECT_NE(layout.lines[0].runs[0].face, FontFace::Latin);
    EXPECT_GT(layout.size.x, 0);
}

TEST_F(TextFonts, WithNoFontTextMeasuresNothingAndDrawsNothing) {
    // The cast relies on the FontFace values running from 0 to kFontFaceCount - 1 without gaps.
    for (int f = 0; f < kFontFaceCount; ++f) {
        SetFontFile(static_cast<FontFace>(f), false, std::nullopt);
        SetFontFile(static_cast<FontFace>(f), true, std::nullopt);
    }
    LogCapture log;
    TextStyle style;
    style.maxWidth = 100;
    // An outline normally adds a margin to the picture; with no characters left, even that must
    // not give the picture an area.
    style.outline = true;
    const TextLayout layout = LayoutText("Hello [b]world[/b] 안녕", style);
    EXPECT_EQ(layout.size.x, 0);
    EXPECT_EQ(Joined(layout), "");
    SurfacePtr picture(RenderText(layout, 2));
    // RenderText returns a real surface of zero area, not null, so callers can tell empty text
    // from a failure.
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->w * picture->h, 0);
}

// ------------------------------------------------------------------- layout

TEST_F(TextLayoutTest, WiderTextMeasuresWider) {
    const std::vector<std::pair<const char*, const char*>> pairs = {
        {"iiii", "WWWW"}, {"Hello", "Hello world"}, {"안녕", "안녕하세요"}, {"สวัสดี", "สวัสดีครับ"}, {"騎士", "騎士は森"}};
    for (const auto& [narrow, wide] : pairs) {
        EXPECT_LT(LayoutText(narrow, {}).size.x, LayoutText(wide, {}).size.x) << narrow << " / " << wide;
    }
    TextStyle big;
    big.fontSize = 56;
    // The factor 2 rests on a default font size of 28, half of 56. The tolerance of 4 units leaves
    // room for widths that do not scale exactly.
    EXPECT_NEAR(LayoutText("Hello world", big).size.x, 2 * LayoutText("Hello world", {}).size.x, 4);
}

TEST_F(TextLayoutTest, BoldIsAtLeastAsWide) {
    // Only the first entry spells out std::pair: it fixes the element type of the list, and the
    // braced entries after it are converted to that type.
    for (const auto& [text, language] : {std::pair{kEnglish, TextLanguage::English}, {kKorean, TextLanguage::Korean},
                                         {kJapanese, TextLanguage::Japanese}, {kThai, TextLanguage::Thai}}) {
        TextStyle bold = In(language);
        bold.bold = true;
        EXPECT_GE(LayoutText(text, bold).size.x, LayoutText(text, In(language)).size.x) << text;
        EXPECT_TRUE(LayoutText(text, bold).lines[0].runs[0].bold);
    }
}

TEST_F(TextLayoutTest, SizesDoNotDependOnThePixelScale) {
    for (const auto& [text, language] : {std::pair{kEnglish, TextLanguage::English}, {kKorean, TextLanguage::Korean},
                                         {kJapanese, TextLanguage::Japanese}, {kThai, TextLanguage::Thai}}) {
        const TextLayout one = LayoutText(text, In(language), 1);
        for (float scale : {0.5f, 2.f, 3.f}) {
            const TextLayout other = LayoutText(text, In(language), scale);
            // At scale 0.5 a pixel covers 1 / 0.5 = 2 design units, so sizes may differ by 2. At 2
            // and 3 the reference at scale 1 is the coarser one, and the tolerance is 1.
            const float pixel = 1 / std::min(scale, 1.f);  // a pixel at the coarser scale, in design units
            EXPECT_NEAR(other.size.x, one.size.x, pixel) << text << " at " << scale;
            EXPECT_NEAR(other.size.y, one.size.y, pixel) << text << " at " << scale;
        }
    }
}

TEST_F(TextLayoutTest, EnglishWrapsAtSpacesWithinTheWidth) {
    const std::string text = "The knight walks across the forest kingdom to find the lost crown of gold";
    for (float width : {120.f, 200.f, 320.f}) {
        const TextLayout layout = LayoutText(text, In(TextLanguage::English, width));
        EXPECT_GT(layout.lines.size(), 1u) << width;
        std::string rebuilt;
        for (const TextLine& line : layout.lines) {
            EXPECT_LE(line.width, width) << LineText(line);
            // The space at a wrap belongs to neither line; left in, it would count towards the
            // width and shift centred or right-aligned text.
            EXPECT_FALSE(LineText(line).starts_with(" ") || LineText(line).ends_with(" ")) << LineText(line);
            // One space is put back for each wrap. A break inside a word would therefore show up
            // as an extra space in the rebuilt text.
            rebuilt += (rebuilt.empty() ? "" : " ") + LineText(line);
        }
        EXPECT_EQ(rebuilt, text) << "no word is split at width " << width;
        EXPECT_LE(layout.size.x, width);
    }
}

TEST_F(TextLayoutTest, JapaneseAndThaiWrapOnlyWhereTheirRulesAllow) {
    // Vowels and tone marks after their consonant, following vowels, and
    // Japanese closing punctuation and small kana never start a line; Thai
    // leading vowels and opening brackets never end one.
    const std::u32string noStart = U"\u0E30\u0E31\u0E32\u0E33\u0E34\u0E35\u0E36\u0E37\u0E38\u0E39\u0E3A\u0E45\u0E46"
                                   U"\u0E47\u0E48\u0E49\u0E4A\u0E4B\u0E4C\u0E4D\u0E4E。、」』）！？ーっゃゅょッャュョァ";
    const std::u32string noEnd = U"\u0E40\u0E41\u0E42\u0E43\u0E44「『（";
    const std::vector<std::pair<std::string, TextLanguage>> texts = {
        {"騎士は森を渡ります。「ゴールド」を集めましょう！ちょっと待ってください。ハートがなくなりました。",
         TextLanguage::Japanese},
        {"อัศวินเดินข้ามป่าใหญ่เพื่อตามหามงกุฎทองคำที่หายไป แล้วกลับไปที่ปราสาทเก่าแก่ของพระราชา",
         TextLanguage::Thai},
    };
    for (const auto& [text, language] : texts) {
        // Many widths, so that every kind of break place gets its turn at a
        // line end; from the width of the longest piece the rules keep
        // together ("「ゴー", three characters).
        for (float width = 90; width <= 300; width += 5) {
            const TextLayout layout = LayoutText(text, In(language, width));
            EXPECT_GT(layout.lines.size(), 2u);
            // The Thai text holds a space that disappears when a line wraps there, at some widths
            // and not at others, so both sides are compared without spaces.
            EXPECT_EQ(WithoutSpaces(Joined(layout)), WithoutSpaces(text)) << "nothing is lost or repeated";
            for (const TextLine& line : layout.lines) {
                const std::u32string cps = Decode(LineText(line));
                EXPECT_LE(line.width, width) << LineText(line);
                // front() and back() are undefined on an empty string, so an empty line has to
                // stop the test here.
                ASSERT_FALSE(cps.empty());
                EXPECT_EQ(noStart.find(cps.front()), std::u32string::npos) << "line starts with: " << LineText(line);
                EXPECT_EQ(noEnd.find(cps.back()), std::u32string::npos) << "line ends with: " << LineText(line);
            }
        }
    }
}

TEST_F(TextLayoutTest, ALineTooNarrowForTheRulesStillKeepsItsWidth) {
    // Narrower than two characters: the rules give way, except that a Thai
    // vowel or tone mark never leaves its consonant.
    const std::vector<std::pair<std::string, TextLanguage>> texts = {
        {"「ゴールド」ちょっと。", TextLanguage::Japanese},
        {"เกี่ยวกับที่นี่", TextLanguage::Thai},
    };
    for (const auto& [text, language] : texts) {
        const TextLayout layout = LayoutText(text, In(language, 40));
        // Neither text contains a space, so the joined lines must match it exactly.
        EXPECT_EQ(Joined(layout), text);
        for (const TextLine& line : layout.lines) {
            EXPECT_LE(line.width, 40) << LineText(line);
            const char32_t first = Decode(LineText(line)).front();
            // These ranges are the Thai marks written above or below a consonant. They are fewer
            // than the characters in noStart of the previous test: a vowel with room of its own,
            // such as U+0E32, may start a line at this width.
            EXPECT_FALSE(first == 0x0E31 || (first >= 0x0E34 && first <= 0x0E3A) || (first >= 0x0E47 && first <= 0x0E4E))
                << LineText(line);
        }
    }
}

TEST_F(TextLayoutTest, ThaiPrefersSpacesAndMarkedWordEnds) {
    // Without a preference the longest piece that fits would be taken, which
    // runs past the space into the next word.
    const TextStyle thai = In(TextLanguage::Thai);
    const float first = LayoutText("สวัสดีครับ", thai).size.x;
    const float both = LayoutText("สวัสดีครับ ภาษาไทย", thai).size.x;
    // Halfway between the two measured widths, the first word fits and the whole text does not,
    // whatever the metrics of the installed font.
    TextStyle narrow = In(TextLanguage::Thai, (first + both) / 2);
    EXPECT_EQ(LineTexts(LayoutText("สวัสดีครับ ภาษาไทย", narrow)), (std::vector<std::string>{"สวัสดีครับ", "ภาษาไทย"}));
    // A zero width space marks a word end and shows nothing.
    const float word = LayoutText("ภาษาไทยไม่มีการ", thai).size.x;
    const float all = LayoutText("ภาษาไทยไม่มีการเว้นวรรค", thai).size.x;
    // The same midpoint, measured without the zero width space, which takes no room. The expected
    // lines below do not contain it either.
    narrow.maxWidth = (word + all) / 2;
    EXPECT_EQ(LineTexts(LayoutText("ภาษาไทยไม่มีการ\u200Bเว้นวรรค", narrow)),
              (std::vector<std::string>{"ภาษาไทยไม่มีการ", "เว้นวรรค"}));
}

TEST_F(TextLayoutTest, LinesBreakBetweenWordsOfTheirLanguage) {
    // Each text at a width where `fits` fits and `overflows` does not: the
    // furthest place that fits would split a word (or, in Korean, break
    // between syllables), so the line must end earlier.
    struct Case {
        TextLanguage language;
        // Both are beginnings of text; their measured widths, not the strings themselves, decide
        // where the line has to end.
        std::string text, fits, overflows;
        std::vector<std::string> want;
    };
    // In the English case the fitting part ends at a hyphen, itself a break place, so the line
    // keeps all of it. The other fitting parts end inside a word and the line steps back: "기사가 숲을
    // 건너갑니" fits, yet the line ends at the space after "숲을".
    const std::vector<Case> cases = {
        {TextLanguage::English, "The well-known way", "The well-", "The well-known", {"The well-", "known way"}},
        {TextLanguage::Korean, "기사가 숲을 건너갑니다", "기사가 숲을 건너갑니", "기사가 숲을 건너갑니다",
         {"기사가 숲을", "건너갑니다"}},
        // Breaking after any character ended a line in the middle of a verb
        // ("導こ" / "う。", "開" / "き、").
        {TextLanguage::Japanese, "勇敢な騎士を森の向こうの姫のもとへ導こう。", "勇敢な騎士を森の向こうの姫のもとへ導こ",
         "勇敢な騎士を森の向こうの姫のもとへ導こう。", {"勇敢な騎士を森の向こうの姫のもとへ", "導こう。"}},
        {TextLanguage::Japanese, "ブロックを消して森の道を開き、姫を救おう。", "ブロックを消して森の道を開",
         "ブロックを消して森の道を開き、", {"ブロックを消して森の道を", "開き、姫を救おう。"}},
        // A small "tsu" belongs to the sound after it.
        {TextLanguage::Japanese, "ブロックが2つ以上くっついた所", "ブロックが2つ以上くっ", "ブロックが2つ以上くっつ",
         {"ブロックが2つ", "以上くっついた所"}},
        // ICU's dictionary lacks the loan word and leaves a lone consonant
        // ("มอน|ส|เตอร์"), which is no word of its own.
        {TextLanguage::Thai, "ไม่มีมอนสเตอร์", "ไม่มีมอนส", "ไม่มีมอนสเตอร์", {"ไม่มี", "มอนสเตอร์"}},
    };
    for (const Case& c : cases) {
        const TextStyle natural = In(c.language);
        // Both widths are taken without wrapping. Their mean lies strictly between them only if
        // they differ, which the ASSERT below makes sure of.
        const float fits = LayoutText(c.fits, natural).size.x, overflows = LayoutText(c.overflows, natural).size.x;
        ASSERT_LT(fits, overflows) << c.text;
        EXPECT_EQ(LineTexts(LayoutText(c.text, In(c.language, (fits + overflows) / 2))), c.want) << c.text;
    }
}

TEST_F(TextLayoutTest, KoreanWrapsOnlyAtSpaces) {
    // From a width that holds the longest word ("공주에게").
    const std::string text = "기사가 숲을 건너 공주에게 갑니다! 같은 색의 블록을 두 개 이상 터치해 길을 여세요";
    for (float width = 130; width <= 400; width += 15) {
        const TextLayout layout = LayoutText(text, In(TextLanguage::Korean, width));
        EXPECT_GT(layout.lines.size(), 1u) << width;
        std::string rebuilt;
        for (const TextLine& line : layout.lines) {
            EXPECT_LE(line.width, width) << LineText(line);
            // As in the English test, one space is added per wrap, so a break between two
            // syllables of a word would leave a space the original lacks.
            rebuilt += (rebuilt.empty() ? "" : " ") + LineText(line);
        }
        EXPECT_EQ(rebuilt, text) << "no word is split at width " << width;
    }
}

TEST_F(TextLayoutTest, ThaiLinesEndAtWordBoundaries) {
    // Thai writes no spaces between words; a line may end only where ICU's
    // dictionary sees a word end.
    const std::string text = "แตะบล็อกสีเดียวกันที่อยู่ติดกันตั้งแต่สองก้อนขึ้นไปเพื่อเปิดทาง แล้วพาอัศวินผู้กล้าฝ่าป่าไปหาเจ้าหญิง";
    const icu::UnicodeString utf16 = icu::UnicodeString::fromUTF8(text);
    UErrorCode status = U_ZERO_ERROR;
    // With the word iterator of ICU as the reference, the expected break places come from its
    // dictionary and need no hand-made list.
    std::unique_ptr<icu::BreakIterator> words(icu::BreakIterator::createWordInstance(icu::Locale("th"), status));
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    words->setText(utf16);
    // ICU counts in UTF-16 units and the layout returns UTF-8. Code points are the common measure:
    // countChar32 converts the ICU offsets, and Decode the lines.
    std::set<std::size_t> ends;  // in code points
    for (std::int32_t at = words->first(); at != icu::BreakIterator::DONE; at = words->next())
        ends.insert(static_cast<std::size_t>(utf16.countChar32(0, at)));
    // Makes sure the reference has really split the text before any line is judged by it.
    ASSERT_GT(ends.size(), 10u) << "ICU finds the words";

    const std::u32string all = Decode(text);
    for (float width = 90; width <= 400; width += 7) {
        const TextLayout layout = LayoutText(text, In(TextLanguage::Thai, width));
        EXPECT_GT(layout.lines.size(), 1u) << width;
        // Position in the whole text, in code points. Spaces dropped at a wrap are stepped over
        // before a line is compared, then the line's length is added, so at stands at the line's
        // end when it is looked up in ends.
        std::size_t at = 0;
        for (const TextLine& line : layout.lines) {
            const std::u32string cps = Decode(LineText(line));
            while (at < all.size() && all[at] == U' ') ++at;
            // An ASSERT, because once a line does not follow the text, at no longer means anything
            // for the lines after it.
            ASSERT_EQ(all.compare(at, cps.size(), cps), 0) << "lines follow the text at width " << width;
            at += cps.size();
            EXPECT_TRUE(ends.contains(at)) << "a line ends inside a word at width " << width << ": " << LineText(line);
            EXPECT_LE(line.width, width) << LineText(line);
        }
        // Catches text missing after the last line, which the comparisons in the loop would not
        // notice.
        EXPECT_EQ(at, all.size());
    }
}

TEST_F(TextLayoutTest, AWordWiderThanTheLineBreaksBetweenCharacters) {
    const std::vector<std::pair<std::string, TextLanguage>> words = {
        {"Supercalifragilisticexpialidocious", TextLanguage::English},
        {"대한민국만세대한민국만세", TextLanguage::Korean},
        {"ハートがなくなりました", TextLanguage::Japanese},
        {"ประชาธิปไตยประชาธิปไตย", TextLanguage::Thai},
    };
    for (const auto& [word, language] : words) {
        // 120 units are less than any of these words needs, and none has a space to break at, so
        // the only way to keep the width is to split the word.
        const TextLayout layout = LayoutText(word, In(language, 120));
        EXPECT_GT(layout.lines.size(), 1u) << word;
        for (const TextLine& line : layout.lines) EXPECT_LE(line.width, 120) << LineText(line);
        // Splitting must not add a hyphen or lose a character: the pieces put together are the
        // word again.
        EXPECT_EQ(Joined(layout), word);
    }
    // Short words before a long one keep their own line.
    EXPECT_EQ(LineTexts(LayoutText("a Supercalifragilistic", In(TextLanguage::English, 120)))[0], "a");
}

TEST_F(TextLayoutTest, MaxLinesEndsTheLastLineWithAnEllipsis) {
    const std::string text = "The knight walks across the forest kingdom to find the lost crown";
    TextStyle style = In(TextLanguage::English, 200);
    // The uncut layout is the reference: the shortened one must keep its first line and begin its
    // second line the same way.
    const TextLayout all = LayoutText(text, style);
    ASSERT_GT(all.lines.size(), 2u);
    EXPECT_FALSE(all.truncated);
    style.maxLines = 2;
    const TextLayout cut = LayoutText(text, style);
    ASSERT_EQ(cut.lines.size(), 2u);
    EXPECT_TRUE(cut.truncated);
    EXPECT_EQ(LineText(cut.lines[0]), LineText(all.lines[0]));
    const std::string last = LineText(cut.lines[1]);
    ASSERT_TRUE(last.ends_with("…")) << last;
    // The ellipsis is cut off by its length in bytes, three in UTF-8, and what remains must be a
    // beginning of the uncut second line.
    EXPECT_TRUE(LineText(all.lines[1]).starts_with(last.substr(0, last.size() - std::string("…").size()))) << last;
    EXPECT_LE(cut.lines[1].width, 200);
    EXPECT_LT(cut.size.y, all.size.y);

    // A full line gives up whole characters for the ellipsis: a Thai vowel
    // or tone mark never stays behind without its consonant, nor goes without
    // it.
    const std::string thaiUtf8 = "อัศวินเดินข้ามป่าใหญ่เพื่อตามหามงกุฎทองคำที่หายไป";
    const std::u32string thaiText = Decode(thaiUtf8);
    const std::u32string marks = U"\u0E30\u0E31\u0E32\u0E33\u0E34\u0E35\u0E36\u0E37\u0E38\u0E39\u0E3A\u0E47\u0E48\u0E49"
                                 U"\u0E4A\u0E4B\u0E4C\u0E4D\u0E4E";
    // Small steps move the cut through the text, so that it comes near many different consonants,
    // vowels and tone marks.
    for (float width = 60; width <= 240; width += 3) {
        TextStyle tight = In(TextLanguage::Thai, width);
        tight.maxLines = 1;
        const TextLayout thai = LayoutText(thaiUtf8, tight);
        ASSERT_EQ(thai.lines.size(), 1u);
        const std::u32string shown = Decode(LineText(thai.lines[0]));
        ASSERT_TRUE(shown.ends_with(U"…")) << width;
        EXPECT_LE(thai.lines[0].width, width);
        // Decoded, the ellipsis is a single code point, so removing one element leaves just the
        // text that was kept.
        const std::u32string kept = shown.substr(0, shown.size() - 1);
        ASSERT_TRUE(thaiText.starts_with(kept)) << width;
        // thaiText[kept.size()] is the first character that was cut. If that were a mark, its
        // consonant would have been kept without it.
        EXPECT_EQ(marks.find(thaiText[kept.size()]), std::u32string::npos) << "cut before a mark at width " << width;
    }

    // Explicit lines count too; enough lines leave the text alone.
    TextStyle lines;
    lines.maxLines = 2;
    // "two" has room to spare and still gets the ellipsis, because the mark stands for the missing
    // third line, not for a lack of width.
    EXPECT_EQ(LineTexts(LayoutText("one\ntwo\nthree", lines)), (std::vector<std::string>{"one", "two…"}));
    lines.maxLines = 3;
    EXPECT_FALSE(LayoutText("one\ntwo\nthree", lines).truncated);
}

TEST_F(TextLayoutTest, LinesAlignWithinTheWidestLine) {
    for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
        TextStyle style;
        style.align = align;
        const TextLayout layout = LayoutText("A much longer first line\nshort", style);
        ASSERT_EQ(layout.lines.size(), 2u);
        const TextLine& wide = layout.lines[0];
        const TextLine& narrow = layout.lines[1];
        EXPECT_EQ(wide.x, 0);
        // Without a maxWidth the box is as wide as its widest line, so the wide line starts at 0
        // under any alignment.
        EXPECT_FLOAT_EQ(layout.size.x, wide.width);
        // The narrow line leaves this much free: left alignment puts none of it before the line,
        // centre half and right all of it.
        const float room = layout.size.x - narrow.width;
        const float want = align == TextAlign::Left ? 0 : align == TextAlign::Center ? room / 2 : room;
        EXPECT_NEAR(narrow.x, want, 1) << static_cast<int>(align);
        // A run's x already includes the offset of its line, so adding the line's x when drawing
        // would move the text twice.
        EXPECT_FLOAT_EQ(narrow.runs[0].x, narrow.x);
    }
}

TEST_F(TextLayoutTest, RunsSitSideBySide) {
    const TextLayout layout = LayoutText("Gold [b]1,250[/b] 골드 [c=FFD040]x2[/c]", In(TextLanguage::Korean));
    ASSERT_EQ(layout.lines.size(), 1u);
    const auto& runs = layout.lines[0].runs;
    // A minimum, not an exact count: plain Latin, bold, Korean and coloured text need a run each,
    // while the runs the spaces end up in are left open.
    ASSERT_GE(runs.size(), 4u);
    float x = 0;
    for (const TextRun& run : runs) {
        // Each run must start exactly where the widths before it add up to, with neither gap nor
        // overlap.
        EXPECT_FLOAT_EQ(run.x, x) << run.text;
        EXPECT_GT(run.width, 0) << run.text;
        x += run.width;
    }
    EXPECT_FLOAT_EQ(layout.lines[0].width, x);
    EXPECT_EQ(runs.back().text, "x2");
    EXPECT_NEAR(runs.back().color.r, 1, 1e-3);
    // FFD040 has 0x40 = 64 as its blue part, and 64 / 255 is about 0.251.
    EXPECT_NEAR(runs.back().color.b, 0x40 / 255.f, 1e-3);
}

TEST_F(TextLayoutTest, LineBreaksAndSpacingSetTheHeight) {
    TextStyle style;
    const TextLayout one = LayoutText("one", style);
    EXPECT_GT(one.lineHeight, style.fontSize);
    EXPECT_FLOAT_EQ(one.size.y, one.lineHeight);
    style.lineSpacing = 1.5f;
    const TextLayout three = LayoutText("one\\ntwo\n\nfour", style);  // a typed "\n" and a newline
    // The empty line between the two newlines stays a line of its own and takes up height.
    EXPECT_EQ(LineTexts(three), (std::vector<std::string>{"one", "two", "", "four"}));
    EXPECT_FLOAT_EQ(three.lines[1].y, 1.5f * three.lineHeight);
    // Line spacing applies to the steps between lines, not to the last line: four lines make three
    // steps of 1.5 and one full height, 5.5 line heights in all.
    EXPECT_FLOAT_EQ(three.size.y, three.lineHeight * (1 + 3 * 1.5f));
    // An empty text has no line at all, unlike the empty line inside the text above.
    EXPECT_TRUE(LayoutText("", style).lines.empty());
    EXPECT_EQ(LayoutText("", style).size.x, 0);
}

TEST_F(TextLayoutTest, LabelSettingsBecomeTheStyle) {
    Label label;
    label.m_nFontSize = 40;
    label.m_IsBold = true;
    label.m_eAlign = TextAlign::Right;
    label.m_vSize = {300, 80};
    label.m_nMaxLines = 2;
    // The alpha of 0.5 differs from the 1 expected in the style, so a copied alpha would be
    // noticed.
    label.m_color = {0.2f, 0.4f, 0.6f, 0.5f};
    label.m_IsOutline = true;
    TextStyle style = TextStyleForLabel(label, TextLanguage::Thai);
    EXPECT_EQ(style.fontSize, 40);
    EXPECT_TRUE(style.bold);
    EXPECT_EQ(style.align, TextAlign::Right);
    EXPECT_EQ(style.maxWidth, 0) << "no wrapping unless the label asks";
    EXPECT_EQ(style.maxLines, 2);
    EXPECT_EQ(style.language, TextLanguage::Thai);
    EXPECT_EQ(style.color, (Color{0.2f, 0.4f, 0.6f, 1})) << "alpha is left to the renderer";
    EXPECT_TRUE(style.outline);
    EXPECT_EQ(style.outlineColor, label.m_colorOutline);
    // Only now does the label's width of 300 become the wrap width; before, the same size left
    // maxWidth at 0.
    label.m_IsWrap = true;
    EXPECT_EQ(TextStyleForLabel(label, TextLanguage::English).maxWidth, 300);
}

// ---------------------------------------------------------------- rendering

TEST_F(TextRender, PictureHasTheLayoutSizeAndInk) {
    for (float scale : {1.f, 2.f, 0.75f}) {
        for (bool outline : {false, true}) {
            TextStyle style = In(TextLanguage::English, 200);
            style.outline = outline;
            const TextLayout layout = LayoutText("Hello brave knight of the forest", style, scale);
            SurfacePtr picture(RenderText(layout, scale));
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->format->format, SDL_PIXELFORMAT_ARGB8888);
            // The margin is already in pixels and lies on both sides, so below it is added twice
            // and after scaling. It is 0 without an outline, since this style has no shadow.
            const int margin = TextMarginPixels(style, scale);
            EXPECT_EQ(margin > 0, outline);
            EXPECT_NEAR(picture->w, layout.size.x * scale + 2 * margin, 1) << scale;
            EXPECT_NEAR(picture->h, layout.size.y * scale + 2 * margin, 1) << scale;
            const Ink ink = InkOf(picture.get());
            EXPECT_GT(ink.pixels, 0);
            // Letters leave more than half of their box empty, so a picture filled with solid
            // colour would fail here.
            EXPECT_LT(ink.pixels, picture->w * picture->h / 2);
        }
    }
}

TEST_F(TextRender, TextIsDrawnInTheStyleColourOverItsOutline) {
    TextStyle style;
    style.fontSize = 40;
    style.color = {1, 0, 0, 1};
    const Ink plain = InkOf(SurfacePtr(RenderText("Hello", style, 1)).get());
    style.outline = true;
    style.outlineColor = {0, 0, 1, 1};
    SurfacePtr outlined(RenderText("Hello", style, 1));
    const Ink ink = InkOf(outlined.get());
    EXPECT_GT(ink.pixels, plain.pixels * 5 / 4) << "the outline adds ink around the letters";
    int red = 0, blue = 0;
    for (int y = 0; y < outlined->h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(outlined->pixels) + y * outlined->pitch);
        for (int x = 0; x < outlined->w; ++x) {
            // Only nearly opaque pixels are judged, since smoothed edges would blur the count.
            if ((row[x] >> 24) < 250) continue;
            const std::uint32_t r = (row[x] >> 16) & 0xFF, b = row[x] & 0xFF;
            // A true comparison adds 1. Red needs r above 240 with b below 15, so pixels where
            // fill and outline mix count for neither colour.
            red += r > 240 && b < 15;
            blue += b > 240 && r < 15;
        }
    }
    EXPECT_GT(red, 0) << "the fill is on top";
    EXPECT_GT(blue, 0) << "the outline shows around it";
}

TEST_F(TextRender, AShadowFallsRightAndDown) {
    TextStyle style;
    style.fontSize = 40;
    const Ink plain = InkOf(SurfacePtr(RenderText("Hello", style, 2)).get());
    style.shadow = true;
    style.shadowOffset = {3, 3};
    SurfacePtr shadowed(RenderText("Hello", style, 2));
    const Ink ink = InkOf(shadowed.get());
    const int margin = TextMarginPixels(style, 2);
    // The offset of 3 design units at scale 2 makes 6 pixels, the room the shadow needs.
    EXPECT_EQ(margin, 6);
    EXPECT_GT(ink.pixels, plain.pixels);
    // Both pictures hold the text at the same place inside their margins.
    EXPECT_EQ(ink.minX - margin, plain.minX);
    EXPECT_EQ(ink.minY - margin, plain.minY);
    // The shadow lies 6 pixels further right; asking for 5 allows for a faint last column under
    // the ink threshold.
    EXPECT_GE(ink.maxX - margin, plain.maxX + 5);
    EXPECT_GE(ink.maxY - margin, plain.maxY + 5);
}

TEST_F(TextRender, ALayoutDrawsAtAnotherScale) {
    const TextLayout layout = LayoutText("The knight and the [b]crown[/b]", In(TextLanguage::English, 220), 1);
    SurfacePtr one(RenderText(layout, 1));
    SurfacePtr three(RenderText(layout, 3));
    // The layout is made once at scale 1 and only drawn larger, so its line breaks are shared by
    // both pictures.
    EXPECT_NEAR(three->w, 3 * one->w, 4);
    EXPECT_NEAR(three->h, 3 * one->h, 4);
    // Ink is an area, so three times the scale gives about nine times the pixels; 6 leaves room
    // for thin strokes that smoothing treats differently at small size.
    EXPECT_GT(InkOf(three.get()).pixels, 6 * InkOf(one.get()).pixels);
}

TEST_F(TextRender, RunsAreShapedSoThaiMarksSitOnTheirLetters) {
    LogCapture log;
    TextStyle style = In(TextLanguage::Thai);
    // At this large size a mark in the wrong place is off by many pixels, well beyond the
    // tolerances below.
    style.fontSize = 80;
    auto width = [&](const char* text) { return LayoutText(text, style).size.x; };
    auto ink = [&](const char* text) { return InkOf(SurfacePtr(RenderText(text, style, 1)).get()); };
    // A vowel or tone mark above its consonant takes no room of its own.
    for (const char* marked : {"ก่", "กี่", "ป้"}) EXPECT_NEAR(width(marked), width("ก"), 1) << marked;
    // Neither picture has a margin, so both start at the same line top and their pixel rows can be
    // compared directly.
    const Ink base = ink("ก"), tone = ink("ก่");
    EXPECT_GT(tone.pixels, base.pixels);
    EXPECT_LT(tone.minY, base.minY) << "the tone mark is drawn above";
    EXPECT_GE(tone.minX, base.minX - 1) << "over its consonant, not beside it";
    EXPECT_LE(tone.maxX, base.maxX + 1) << "over its consonant, not beside it";
    // Over an upper vowel, or over the circle of "ำ", the tone mark climbs
    // above it instead of striking through it.
    EXPECT_LT(ink("กี่").minY, ink("กี").minY - 4);
    // Smaller y is higher up. The tone mark must rise more than 4 pixels above the higher of the
    // two partial spellings, one without the tone mark and one without the vowel.
    EXPECT_LT(ink("น้ำ").minY, std::min(ink("นำ").minY, ink("น้").minY) - 4);
    // The capture has run since the start of the test, so a shaping complaint from any text above
    // fails here.
    EXPECT_FALSE(log.Contains("does not shape")) << log.text();
}

TEST_F(TextLayoutTest, LatinRunsAreKerned) {
    // Shaping applies the font's kerning: "AV" is narrower than its letters.
    TextStyle style;
    style.fontSize = 80;
    // The gap of 2 units keeps mere rounding of the widths from passing as kerning.
    EXPECT_LT(LayoutText("AV", style).size.x, LayoutText("A", style).size.x + LayoutText("V", style).size.x - 2);
}

TEST_F(TextRender, TextWithoutInkGivesAnEmptyPicture) {
    // Nothing, spaces alone and tags around nothing are three ways to have no ink; spaces have a
    // width, yet they must not give the picture an area.
    for (const char* text : {"", "   ", "[b][/b]"}) {
        SurfacePtr picture(RenderText(text, {}, 1));
        ASSERT_TRUE(picture) << text;
        EXPECT_EQ(picture->w * picture->h, 0) << text;
    }
}

}  // namespace
}  // namespace lumo
