/*
 * Checks the steps that take text to placed glyphs: spans are decoded into styled characters,
 * characters are broken into lines, and lines and glyphs are placed in a box. Each step is tested
 * on its own with small made-up widths and metrics, so no font is needed and the expected numbers
 * can be worked out by hand. Widths and metrics are in pixels, while placed positions are in the
 * box's units with y pointing up.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "app/text/TextLayout.h"

namespace stackyard::app {
namespace {

using ::testing::ElementsAre;

std::vector<StyledChar> Plain(const std::string& text) {
    std::vector<StyledChar> chars;
    AppendSpan(chars, text, Color::White(), false, false);
    return chars;
}

// Narrowing a code point to char keeps only ASCII intact, which is enough for the line-breaking
// cases.
std::string TextOf(const TextLine& line) {
    std::string text;
    for (const StyledChar& c : line.chars) {
        text += static_cast<char>(c.codepoint);
    }
    return text;
}

// Every character one pixel wide, 'W' two.
float Advance(const StyledChar& c) {
    return c.codepoint == 'W' ? 2.0f : 1.0f;
}

TEST(TextLayout, SpansDecodeToStyledCharactersAndBadBytesReadAsReplacements) {
    std::vector<StyledChar> chars;
    const Color red{1, 0, 0, 1};
    AppendSpan(chars, "a\xC3\xA9", red, true, false);                // a, é
    AppendSpan(chars, "\xE2\x82\xAC", Color::White(), false, true);  // €
    // The literal is split because a hex escape takes in as many hex digits as follow, and 'b' is
    // one of them. The two bytes of the cut-short sequence give one replacement each.
    AppendSpan(chars,
               "\xFF"
               "b\xE2\x82",
               Color::White(), false, false);  // bad, b, cut short
    std::vector<uint32_t> codes;
    for (const StyledChar& c : chars) {
        codes.push_back(c.codepoint);
    }
    EXPECT_THAT(codes, ElementsAre('a', 0xE9, 0x20AC, 0xFFFD, 'b', 0xFFFD, 0xFFFD));
    EXPECT_TRUE(chars[1].bold);
    EXPECT_EQ(chars[1].color.r, 1.0f);
    EXPECT_TRUE(chars[2].italic);
    EXPECT_FALSE(chars[3].bold);
}

TEST(TextLayout, LinesBreakAtNewlinesAndWrapAtTheLastSpaceOnceTooWide) {
    struct Case {
        const char* text;
        float maxWidth;
        std::vector<std::string> lines;
        std::vector<float> widths;
    };
    // At width 7, "one two" fits exactly and the space at the break belongs to neither line,
    // giving widths 7 and 5. At width 3, "three" has no space to break at and stays whole at 5.
    // Empty text still gives one empty line.
    const std::vector<Case> cases = {
        {"short", 10, {"short"}, {5}},
        {"one two three", 7, {"one two", "three"}, {7, 5}},
        {"one two three", 3, {"one", "two", "three"}, {3, 3, 5}},
        {"unbreakable", 4, {"unbreakable"}, {11}},
        {"a\nb\n\nc", 10, {"a", "b", "", "c"}, {1, 1, 0, 1}},
        {"ab  ", 2, {"ab  "}, {4}},  // spaces never start a wrap
        {"WW WW", 5, {"WW", "WW"}, {4, 4}},
        {"", 10, {""}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<TextLine> lines = BreakLines(Plain(c.text), c.maxWidth, Advance);
        std::vector<std::string> texts;
        std::vector<float> widths;
        for (const TextLine& line : lines) {
            texts.push_back(TextOf(line));
            widths.push_back(line.width);
        }
        EXPECT_EQ(texts, c.lines);
        EXPECT_EQ(widths, c.widths);
    }
}

TEST(TextLayout, LinesSitCentredInTheBoxAlignedAsAskedAndGlyphsFollowThePen) {
    // The line is 20 px wide, so 10 units: centred it starts at 120 - 5 = 115, and right-aligned
    // at 140 - 10 = 130.
    const UiRect rect{{100, 50}, {40, 20}};  // centre (120, 60)
    const LineMetrics metrics{8, 2, 12};
    const float unitsPerPixel = 0.5f;
    // One line: the block is 10 px tall, its top 5 px above the centre, so
    // the baseline is 3 px (1.5 units) below the centre.
    const LinePlace centred =
        PlaceLine(0, 1, 20, TextAlignment::Center, rect, metrics, unitsPerPixel);
    EXPECT_FLOAT_EQ(centred.left, 115.0f);
    EXPECT_FLOAT_EQ(centred.baseline, 58.5f);
    EXPECT_FLOAT_EQ(PlaceLine(0, 1, 20, TextAlignment::Left, rect, metrics, 0.5f).left, 100.0f);
    EXPECT_FLOAT_EQ(PlaceLine(0, 1, 20, TextAlignment::Right, rect, metrics, 0.5f).left, 130.0f);
    // Two lines: the block grows by a line height; the second sits one lower.
    const LinePlace first = PlaceLine(0, 2, 20, TextAlignment::Center, rect, metrics, 0.5f);
    // Two lines make a block of 10 + 12 = 22 px, so its top is 5.5 units above the centre, at
    // 65.5. The first baseline is 8 px lower, at 61.5, and the second another 12 px, at 55.5.
    const LinePlace second = PlaceLine(1, 2, 20, TextAlignment::Center, rect, metrics, 0.5f);
    EXPECT_FLOAT_EQ(first.baseline, 61.5f);
    EXPECT_FLOAT_EQ(first.baseline - second.baseline, 6.0f);

    // The glyph's box is relative to the pen at 10 px, with y pointing down: x runs from (10 + 1)
    // * 0.5 = 5.5 to (10 + 5) * 0.5 = 7.5 units past the line's left. The sign of y is turned
    // over, so -7 becomes the top, 3.5 units above the baseline.
    const PlacedGlyph glyph = PlaceGlyph({1, -7, 5, 2}, 10, centred, unitsPerPixel);
    EXPECT_FLOAT_EQ(glyph.min.x, 115.0f + 5.5f);
    EXPECT_FLOAT_EQ(glyph.max.x, 115.0f + 7.5f);
    EXPECT_FLOAT_EQ(glyph.min.y, 58.5f - 1.0f);  // the descender below the baseline
    EXPECT_FLOAT_EQ(glyph.max.y, 58.5f + 3.5f);
}

}  // namespace
}  // namespace stackyard::app
