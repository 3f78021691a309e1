#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Color.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace stackyard::app {

// Laying a label out, apart from how its glyphs are drawn: the styled
// characters of its spans, the lines they break into, and where each line and
// each glyph goes. Measures come in raster pixels from a caller-given advance
// (so a font, or a test's fixed widths); positions come out in the label's
// units.

// Decodes one UTF-8 code point at `index`, advancing it; malformed bytes read
// as U+FFFD one byte at a time, so bad text draws boxes instead of stopping.
uint32_t NextCodepoint(const std::string& text, size_t& index);

// One character of a label with the style of the span it came from.
struct StyledChar {
    uint32_t codepoint = 0;
    Color color = Color::White();
    bool bold = false;
    bool italic = false;
};

// Appends the UTF-8 `text` of one span, character by character (a bad byte
// becomes U+FFFD).
void AppendSpan(std::vector<StyledChar>& chars, const std::string& text, const Color& color,
                bool bold, bool italic);

struct TextLine {
    std::vector<StyledChar> chars;
    float width = 0.0f;  // the sum of the advances, in pixels
};

// Breaks at each '\n', and once a line grows wider than `maxWidth` at a
// character other than a space, wraps it at its last space (the space goes);
// a line with no space stays whole, however wide. `advanceOf(char)` is the
// character's advance in pixels.
template <class Advance>
std::vector<TextLine> BreakLines(const std::vector<StyledChar>& chars, float maxWidth,
                                 Advance advanceOf) {
    std::vector<TextLine> lines(1);
    const auto measure = [&](const std::vector<StyledChar>& line) {
        float width = 0;
        for (const StyledChar& c : line) {
            width += advanceOf(c);
        }
        return width;
    };
    for (const StyledChar& c : chars) {
        if (c.codepoint == '\n') {
            lines.emplace_back();
            continue;
        }
        TextLine& line = lines.back();
        line.chars.push_back(c);
        line.width += advanceOf(c);
        if (line.width > maxWidth && c.codepoint != ' ') {
            size_t space = line.chars.size();
            while (space > 0 && line.chars[space - 1].codepoint != ' ') {
                --space;
            }
            if (space > 0) {
                TextLine rest;
                rest.chars.assign(line.chars.begin() + static_cast<std::ptrdiff_t>(space),
                                  line.chars.end());
                line.chars.resize(space - 1);
                line.width = measure(line.chars);
                rest.width = measure(rest.chars);
                lines.push_back(std::move(rest));
            }
        }
    }
    return lines;
}

// A font's vertical measures at one size, in pixels.
struct LineMetrics {
    float ascent = 0;      // above the baseline
    float descent = 0;     // below it (positive)
    float lineHeight = 0;  // baseline to baseline
};

// Where line `row` of `lineCount` starts (left, in units) and its baseline,
// for a block centred vertically in `rect` (y up) and aligned within it.
struct LinePlace {
    float left = 0.0f;
    float baseline = 0.0f;
};
LinePlace PlaceLine(size_t row, size_t lineCount, float widthPixels, TextAlignment alignment,
                    const UiRect& rect, const LineMetrics& metrics, float unitsPerPixel);

// A glyph's box in its bitmap (pixels, y down from the baseline) placed at
// `pen` pixels along a line: its corners in units.
struct GlyphBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
struct PlacedGlyph {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};
PlacedGlyph PlaceGlyph(const GlyphBox& box, float pen, const LinePlace& line, float unitsPerPixel);

}  // namespace stackyard::app
