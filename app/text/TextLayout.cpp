/*
 * Decodes UTF-8 spans into styled characters and turns pixel measures into label units with y up.
 * PlaceLine gives a line's left edge and baseline, and PlaceGlyph offsets a glyph's box from them,
 * so both need the same unitsPerPixel.
 */
#include "app/text/TextLayout.h"

namespace stackyard::app {

// Needs index below text.size(); every path advances it by at least one, which ends AppendSpan's
// loop.
uint32_t NextCodepoint(const std::string& text, size_t& index) {
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(index);
    int extra = 0;
    uint32_t code = 0;
    if (lead < 0x80) {
        ++index;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07u;
    } else {
        ++index;
        return 0xFFFD;
    }
    // index stays put until the continuation bytes check out, so a broken or cut-off sequence
    // consumes only its lead byte.
    for (int k = 1; k <= extra; ++k) {
        if (index + static_cast<size_t>(k) >= text.size() ||
            (byte(index + static_cast<size_t>(k)) & 0xC0) != 0x80) {
            ++index;
            return 0xFFFD;
        }
        // Six bits a byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
        code = (code << 6) | (byte(index + static_cast<size_t>(k)) & 0x3Fu);
    }
    index += static_cast<size_t>(extra) + 1;
    return code;
}

void AppendSpan(std::vector<StyledChar>& chars, const std::string& text, const Color& color,
                bool bold, bool italic) {
    for (size_t at = 0; at < text.size();) {
        chars.push_back({NextCodepoint(text, at), color, bold, italic});
    }
}

LinePlace PlaceLine(size_t row, size_t lineCount, float widthPixels, TextAlignment alignment,
                    const UiRect& rect, const LineMetrics& metrics, float unitsPerPixel) {
    // lineCount must be at least 1, as the unsigned subtraction wraps at 0. Ascent 8, descent 2
    // and lineHeight 12 over two lines give 22.
    const float block =
        metrics.ascent + metrics.descent + metrics.lineHeight * static_cast<float>(lineCount - 1);
    const glm::vec2 centre = rect.center();
    const float topPx = block * 0.5f;  // relative to the centre, y up
    LinePlace place;
    switch (alignment) {
        case TextAlignment::Left:
            place.left = rect.min.x;
            break;
        case TextAlignment::Right:
            place.left = rect.max().x - widthPixels * unitsPerPixel;
            break;
        case TextAlignment::Center:
            place.left = centre.x - widthPixels * 0.5f * unitsPerPixel;
            break;
    }
    // With those numbers the baselines lie 3 pixels above the centre and 9 below it.
    place.baseline =
        centre.y +
        (topPx - metrics.ascent - metrics.lineHeight * static_cast<float>(row)) * unitsPerPixel;
    return place;
}

PlacedGlyph PlaceGlyph(const GlyphBox& box, float pen, const LinePlace& line, float unitsPerPixel) {
    // The box's y runs down, so its lower edge y1 gives the minimum corner.
    return {{line.left + (pen + static_cast<float>(box.x0)) * unitsPerPixel,
             line.baseline - static_cast<float>(box.y1) * unitsPerPixel},
            {line.left + (pen + static_cast<float>(box.x1)) * unitsPerPixel,
             line.baseline - static_cast<float>(box.y0) * unitsPerPixel}};
}

}  // namespace stackyard::app
