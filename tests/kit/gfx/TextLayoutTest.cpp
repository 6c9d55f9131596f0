#include "kit/gfx/TextLayout.h"

#include "kit/gfx/FakeTextMetrics.h"

#include <gtest/gtest.h>

using namespace kit;

namespace {

// Size 10 in the fake metrics: 6 dips a character (the ellipsis too), lines 12 high.
TextSettings Settings(bool wrap = false, TextTrimming trimming = TextTrimming::None,
                      TextPrefix prefix = TextPrefix::Hide, TextAlign horz = TextAlign::Leading,
                      TextAlign vert = TextAlign::Leading) {
    TextSettings s;
    s.font.size = 10;
    s.wordWrap = wrap;
    s.trimming = trimming;
    s.prefix = prefix;
    s.horzAlign = horz;
    s.vertAlign = vert;
    return s;
}

struct Expected {
    std::string text;
    float x;
    float y;
    int underlined = -1;
};

struct Case {
    const char* name;
    std::string text;
    TextSettings settings;
    RectF box;
    std::vector<Expected> lines;
};

const FakeTextMetrics kMetrics;

} // namespace

TEST(TextLayout, LinesOfTheTable) {
    const std::string ell(kEllipsis);
    const Case cases[] = {
        {"one line", "Hello world", Settings(), {0, 0, 100, 12}, {{"Hello world", 0, 0}}},
        {"no wrap overflows", "Hello big world", Settings(), {0, 0, 60, 12}, {{"Hello big world", 0, 0}}},
        {"wrap at the last space that fits", "Hello big world", Settings(true), {0, 0, 60, 40},
         {{"Hello big", 0, 0}, {"world", 0, 12}}},
        {"spaces at a break vanish", "ab   cd", Settings(true), {0, 0, 18, 40}, {{"ab", 0, 0}, {"cd", 0, 12}}},
        {"a long word breaks inside", "abcdefghij", Settings(true), {0, 0, 30, 40}, {{"abcde", 0, 0}, {"fghij", 0, 12}}},
        {"hard breaks", "a\r\nb\nc", Settings(), {0, 0, 30, 40}, {{"a", 0, 0}, {"b", 0, 12}, {"c", 0, 24}}},
        {"character trimming", "abcdefghij", Settings(false, TextTrimming::Character), {0, 0, 30, 12},
         {{"abcd" + ell, 0, 0}}},
        {"word trimming ends at a word", "abc defgh ij", Settings(false, TextTrimming::Word), {0, 0, 48, 12},
         {{"abc" + ell, 0, 0}}},
        {"word trimming of one long word cuts it", "abcdefghij", Settings(false, TextTrimming::Word), {0, 0, 30, 12},
         {{"abcd" + ell, 0, 0}}},
        {"text that fits is not trimmed", "abc", Settings(false, TextTrimming::Character), {0, 0, 18, 12},
         {{"abc", 0, 0}}},
        {"the last line that fits takes the rest, trimmed", "one two three four",
         Settings(true, TextTrimming::Character), {0, 0, 30, 24}, {{"one", 0, 0}, {"two" + ell, 0, 12}}},
        {"a box lower than a line keeps one line", "one two", Settings(true, TextTrimming::Word), {0, 0, 30, 5},
         {{"one" + ell, 0, 0}}},
        {"prefix hidden", "&File && more", Settings(), {0, 0, 200, 12}, {{"File & more", 0, 0}}},
        {"prefix shown underlines its letter", "Save &as", Settings(false, TextTrimming::None, TextPrefix::Show),
         {0, 0, 200, 12}, {{"Save as", 0, 0, 5}}},
        {"prefix untouched", "&File && more", Settings(false, TextTrimming::None, TextPrefix::None), {0, 0, 200, 12},
         {{"&File && more", 0, 0}}},
        {"the mark follows its letter to the next line", "ab c&d",
         Settings(true, TextTrimming::None, TextPrefix::Show), {0, 0, 18, 40}, {{"ab", 0, 0}, {"cd", 0, 12, 1}}},
        {"a trimmed-away mark is dropped", "abcdef&g", Settings(false, TextTrimming::Character, TextPrefix::Show),
         {0, 0, 30, 12}, {{"abcd" + ell, 0, 0}}},
        {"centred both ways", "abc", Settings(false, TextTrimming::None, TextPrefix::Hide, TextAlign::Center, TextAlign::Center),
         {10, 20, 110, 120}, {{"abc", 51, 64}}},
        {"trailing both ways", "abc\nde",
         Settings(false, TextTrimming::None, TextPrefix::Hide, TextAlign::Trailing, TextAlign::Trailing),
         {0, 0, 100, 100}, {{"abc", 82, 76}, {"de", 88, 88}}},
        {"centred overflow reaches out on both sides", "abcdefghij",
         Settings(false, TextTrimming::None, TextPrefix::Hide, TextAlign::Center), {0, 0, 40, 12},
         {{"abcdefghij", -10, 0}}},
        {"code points, not bytes", "\xC3\xA9t\xC3\xA9 chaud", Settings(true), {0, 0, 30, 40},
         {{"\xC3\xA9t\xC3\xA9", 0, 0}, {"chaud", 0, 12}}},
        {"empty text has no lines", "", Settings(true, TextTrimming::Word), {0, 0, 30, 40}, {}},
    };
    for (const Case& c : cases) {
        const TextLayout layout = LayoutText(kMetrics, c.text, c.settings, c.box);
        ASSERT_EQ(layout.lines.size(), c.lines.size()) << c.name;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            const TextLine& line = layout.lines[i];
            EXPECT_EQ(line.text, c.lines[i].text) << c.name;
            EXPECT_FLOAT_EQ(line.origin.x, c.lines[i].x) << c.name << " line " << i;
            EXPECT_FLOAT_EQ(line.origin.y, c.lines[i].y) << c.name << " line " << i;
            EXPECT_EQ(line.underlined, c.lines[i].underlined) << c.name << " line " << i;
            EXPECT_FLOAT_EQ(line.width, kMetrics.lineWidth(c.settings.font, line.text)) << c.name;
        }
    }
}

TEST(TextLayout, BoundsSpanTheWidestLineAndEveryLine) {
    const TextLayout layout =
        LayoutText(kMetrics, "abc\nabcdef", Settings(false, TextTrimming::None, TextPrefix::Hide, TextAlign::Center),
                   {0, 0, 100, 50});
    EXPECT_EQ(layout.bounds, (RectF{32, 0, 68, 24}));
    EXPECT_EQ(layout.fontMetrics.ascent, 10);
}

TEST(TextLayout, MeasuredSizeIgnoresTrimmingAndAlignment) {
    const TextSettings trimmed = Settings(false, TextTrimming::Character, TextPrefix::Hide, TextAlign::Center);
    EXPECT_EQ(MeasureText(kMetrics, "Hello world", trimmed, 30), (SizeF{66, 12}));
    EXPECT_EQ(MeasureText(kMetrics, "Hello big world", Settings(true), 60), (SizeF{54, 24}));
    EXPECT_EQ(MeasureText(kMetrics, "&&x", Settings(), 0), (SizeF{12, 12}));
    EXPECT_EQ(MeasureText(kMetrics, "", Settings(), 0), (SizeF{0, 0}));
}
