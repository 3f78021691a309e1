/*
 * Loads font files and turns their glyphs into rectangles of one shared texture. Load gives a
 * face, whose address then forms part of each glyph's key along with the pixel size and the
 * codepoint. GlyphOf answers from the map or rasterises and uploads, filling the atlas in rows
 * from left to right and top to bottom. Init needs a current GL context and must come before any
 * glyph is asked for.
 */
#include "app/render/FontCache.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <stb/stb_truetype.h>

namespace stackyard::app {

struct FontCache::Face {
    std::vector<unsigned char> bytes;
    // Points into bytes, so bytes must not change or move while the face is in use.
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

namespace {
// Texels left between neighbours, so that linear filtering at a glyph's edge doesn't pick up the
// next one.
constexpr int kPadding = 1;
constexpr int kWhiteSize = 4;
}  // namespace

FontCache::FontCache() = default;

FontCache::~FontCache() {
    if (texture_) {
        glDeleteTextures(1, &texture_);
    }
}

void FontCache::Init() {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Without initial data the texture's contents would be undefined.
    std::vector<uint8_t> clear(static_cast<size_t>(kAtlasSize) * kAtlasSize * 4, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasSize, kAtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 clear.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Reset();
}

void FontCache::Reset() {
    // This ends the life of every Glyph reference handed out so far.
    glyphs_.clear();
    std::vector<uint8_t> white(kWhiteSize * kWhiteSize * 4, 255);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWhiteSize, kWhiteSize, GL_RGBA, GL_UNSIGNED_BYTE,
                    white.data());
    // Glyphs start right of the white patch, at x 5. The row counts as 4 high from the start, so
    // the next row begins at y 5 or lower and never covers the patch.
    cursorX_ = kWhiteSize + kPadding;
    cursorY_ = 0;
    rowHeight_ = kWhiteSize;
}

const FontCache::Face* FontCache::Load(const std::string& path) {
    auto found = faces_.find(path);
    if (found != faces_.end()) {
        return found->second.get();
    }
    std::unique_ptr<Face> face;
    std::ifstream in(path, std::ios::binary);
    if (in) {
        face = std::make_unique<Face>();
        face->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const int offset = stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&face->info, face->bytes.data(), offset)) {
            face.reset();
        } else {
            stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
        }
    }
    const Face* result = face.get();
    // A failed load is stored as null, so a bad path is tried only once.
    faces_.emplace(path, std::move(face));
    return result;
}

FontCache::Metrics FontCache::MetricsOf(const Face& face, int pixelSize) const {
    const float scale = stbtt_ScaleForPixelHeight(&face.info, static_cast<float>(pixelSize));
    Metrics metrics;
    metrics.ascent = static_cast<float>(face.ascent) * scale;
    // Fonts give the descent as a negative number, hence the sign. With ascent 800, descent -200
    // and line gap 100 at size 20, the scale is 0.02: ascent 16, descent 4, line height 22.
    metrics.descent = static_cast<float>(-face.descent) * scale;
    metrics.lineHeight = static_cast<float>(face.ascent - face.descent + face.lineGap) * scale;
    return metrics;
}

float FontCache::Kerning(const Face& face, int pixelSize, uint32_t left, uint32_t right) const {
    const float scale = stbtt_ScaleForPixelHeight(&face.info, static_cast<float>(pixelSize));
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&face.info, static_cast<int>(left),
                                                            static_cast<int>(right))) *
           scale;
}

const FontCache::Glyph& FontCache::GlyphOf(const Face& face, int pixelSize, uint32_t codepoint,
                                           bool& evicted) {
    const auto key = std::make_tuple(&face, pixelSize, codepoint);
    if (auto found = glyphs_.find(key); found != glyphs_.end()) {
        return found->second;
    }
    const float scale = stbtt_ScaleForPixelHeight(&face.info, static_cast<float>(pixelSize));
    // A codepoint the font lacks gives index 0, the font's own missing-glyph shape.
    const int index = stbtt_FindGlyphIndex(&face.info, static_cast<int>(codepoint));
    Glyph glyph;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face.info, index, &advance, &bearing);
    glyph.advance = static_cast<float>(advance) * scale;
    stbtt_GetGlyphBitmapBox(&face.info, index, scale, scale, &glyph.x0, &glyph.y0, &glyph.x1,
                            &glyph.y1);
    const int width = glyph.x1 - glyph.x0;
    const int height = glyph.y1 - glyph.y0;
    if (width > 0 && height > 0 && width < kAtlasSize && height < kAtlasSize) {
        // At x 1010 a glyph 20 wide would need 1031 of the 1024 texels, so it opens a new row
        // below the tallest glyph of this one.
        if (cursorX_ + width + kPadding > kAtlasSize) {
            cursorX_ = 0;
            cursorY_ += rowHeight_ + kPadding;
            rowHeight_ = 0;
        }
        if (cursorY_ + height + kPadding > kAtlasSize) {
            // Single glyphs are never freed, so a full atlas is emptied as a whole. evicted is
            // only ever set here; clearing it is up to the caller.
            Reset();
            evicted = true;
            return GlyphOf(face, pixelSize, codepoint, evicted);
        }
        scratch_.assign(static_cast<size_t>(width * height), 0);
        stbtt_MakeGlyphBitmap(&face.info, scratch_.data(), width, height, width, scale, scale,
                              index);
        std::vector<uint8_t> rgba(static_cast<size_t>(width * height) * 4, 255);
        for (size_t k = 0; k < scratch_.size(); ++k) {
            // Colour stays white and only alpha carries the coverage, so a glyph can be tinted by
            // multiplying.
            rgba[k * 4 + 3] = scratch_[k];
        }
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexSubImage2D(GL_TEXTURE_2D, 0, cursorX_, cursorY_, width, height, GL_RGBA,
                        GL_UNSIGNED_BYTE, rgba.data());
        const float size = static_cast<float>(kAtlasSize);
        glyph.u0 = static_cast<float>(cursorX_) / size;
        glyph.v0 = static_cast<float>(cursorY_) / size;
        glyph.u1 = static_cast<float>(cursorX_ + width) / size;
        glyph.v1 = static_cast<float>(cursorY_ + height) / size;
        cursorX_ += width + kPadding;
        rowHeight_ = std::max(rowHeight_, height);
    } else {
        // The empty box is cached like any other glyph, and its advance still moves the pen.
        glyph.x1 = glyph.x0;  // nothing to draw (a space), or too big to keep
        glyph.y1 = glyph.y0;
    }
    // Map insertions leave other entries in place, so the reference holds until the next Reset.
    return glyphs_.emplace(key, glyph).first->second;
}

}  // namespace stackyard::app
