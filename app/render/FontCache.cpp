/*
 * Rasterises font glyphs on demand with stb_truetype and packs them into one RGBA texture, beside
 * a white patch and a soft disc. Init creates the texture and must come before GlyphOf, with a GL
 * context current; Load supplies the face that the metrics, kerning and glyph calls take. Glyphs
 * fill rows from left to right behind a shared cursor, and a lookup table returns those already
 * placed. When the texture is full, Reset empties the table and starts again, which makes all
 * earlier glyph coordinates invalid; callers learn of it through beforeReset and `evicted`.
 */
#include "app/render/FontCache.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <stb/stb_truetype.h>

namespace stackyard::app {

// `info` points into `bytes` instead of copying them, so the bytes must stay unchanged for as long
// as the face is used. The three heights are in unscaled font units. The address of a Face is part
// of the glyph key, so it must not move either.
struct FontCache::Face {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

namespace {
// Texels skipped between neighbours in a row and between rows.
constexpr int kPadding = 1;
constexpr int kWhiteSize = 4;
// The disc: kDiscSize texels across inside a clear border of one, beside the white patch.
constexpr int kDiscSize = 64;
// The disc's first texel, past its border: 4 + 1 + 1 = 6. The bordered box is 66 texels wide and
// starts at 5.
constexpr int kDiscX = kWhiteSize + kPadding + 1;

// Squared distances along one row or column to the nearest marked sample
// (Felzenszwalb and Huttenlocher's lower envelope of parabolas), in place.
void DistanceAlong(std::vector<float>& f, std::vector<int>& v, std::vector<float>& z,
                   std::vector<float>& d) {
    // v lists the samples whose parabolas form the envelope, and v[k] is the lowest from z[k] to
    // z[k + 1]; z therefore needs n + 1 entries and v needs n. d must hold exactly n, as it
    // replaces f at the end. An f of {far, 0, far} becomes {1, 0, 1}.
    const int n = static_cast<int>(f.size());
    constexpr float kFar = 1e20f;
    int k = 0;
    v[0] = 0;
    z[0] = -kFar;
    z[1] = kFar;
    for (int q = 1; q < n; ++q) {
        float s = 0.0f;
        while (true) {
            const int p = v[static_cast<size_t>(k)];
            // The position where the parabolas of q and p cross. With both values 0, p = 0 and q =
            // 4 this is 16 / 8 = 2, halfway between them.
            s = ((f[static_cast<size_t>(q)] + static_cast<float>(q * q)) -
                 (f[static_cast<size_t>(p)] + static_cast<float>(p * p))) /
                static_cast<float>(2 * (q - p));
            if (s > z[static_cast<size_t>(k)] || k == 0) {
                break;
            }
            // q's parabola takes over before the last one's range even begins, so that one is
            // hidden and is dropped.
            --k;
        }
        if (s <= z[static_cast<size_t>(k)]) {
            v[0] = q;  // k is 0 here: q lies lower everywhere
            z[1] = kFar;
            continue;
        }
        ++k;
        v[static_cast<size_t>(k)] = q;
        z[static_cast<size_t>(k)] = s;
        z[static_cast<size_t>(k) + 1] = kFar;
    }
    // q only rises, so k only moves forward and the whole pass stays linear.
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[static_cast<size_t>(k) + 1] < static_cast<float>(q)) {
            ++k;
        }
        const int p = v[static_cast<size_t>(k)];
        d[static_cast<size_t>(q)] =
            static_cast<float>((q - p) * (q - p)) + f[static_cast<size_t>(p)];
    }
    f = d;
}

// `coverage` (width x height) grown by `radius` pixels all round: every pixel
// within `radius` of the glyph's ink is covered, with a one-pixel soft rim.
// Linear in the pixels (a distance transform), so big labels stay cheap.
std::vector<uint8_t> Grown(const std::vector<uint8_t>& coverage, int width, int height,
                           int radius) {
    const int w = width + 2 * radius;
    const int h = height + 2 * radius;
    constexpr float kFar = 1e20f;
    std::vector<float> field(static_cast<size_t>(w * h), kFar);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pixels at least half covered count as ink, at distance 0. If a glyph has none,
            // nothing is grown and only its own coverage is kept by the last loop.
            if (coverage[static_cast<size_t>(y * width + x)] >= 128) {
                field[static_cast<size_t>((y + radius) * w + x + radius)] = 0.0f;
            }
        }
    }
    const int longest = std::max(w, h);
    // Work space for the longer side, shared by both passes; z has one more entry for the end of
    // the last range.
    std::vector<float> line, z(static_cast<size_t>(longest) + 1), d(static_cast<size_t>(longest));
    std::vector<int> v(static_cast<size_t>(longest));
    // Columns first, then rows on their result: the squares add up to the true squared distance. A
    // pixel 3 below and 4 beside the ink holds 9 after this pass and 25 after the next, a distance
    // of 5.
    for (int x = 0; x < w; ++x) {
        line.resize(static_cast<size_t>(h));
        d.resize(static_cast<size_t>(h));
        for (int y = 0; y < h; ++y) {
            line[static_cast<size_t>(y)] = field[static_cast<size_t>(y * w + x)];
        }
        DistanceAlong(line, v, z, d);
        for (int y = 0; y < h; ++y) {
            field[static_cast<size_t>(y * w + x)] = line[static_cast<size_t>(y)];
        }
    }
    for (int y = 0; y < h; ++y) {
        line.assign(field.begin() + y * w, field.begin() + (y + 1) * w);
        d.resize(static_cast<size_t>(w));
        DistanceAlong(line, v, z, d);
        std::copy(line.begin(), line.end(), field.begin() + y * w);
    }
    std::vector<uint8_t> grown(static_cast<size_t>(w * h), 0);
    for (size_t i = 0; i < grown.size(); ++i) {
        // With radius 2, a distance of 1 gives full cover, 2 gives 0.5 (stored as 128) and 3 gives
        // 0.
        const float reach =
            std::clamp(static_cast<float>(radius) + 0.5f - std::sqrt(field[i]), 0.0f, 1.0f);
        grown[i] = static_cast<uint8_t>(std::lround(reach * 255.0f));
    }
    // The ink itself, with its own soft edge, is covered too.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t& at = grown[static_cast<size_t>((y + radius) * w + x + radius)];
            at = std::max(at, coverage[static_cast<size_t>(y * width + x)]);
        }
    }
    return grown;
}
}  // namespace

// Texture coordinates of the disc without its clear border: texels 6 to 70 across and 1 to 65
// down, divided by the atlas size.
glm::vec2 FontCache::discMin() const {
    return glm::vec2(static_cast<float>(kDiscX), 1.0f) / static_cast<float>(kAtlasSize);
}

glm::vec2 FontCache::discMax() const {
    return glm::vec2(static_cast<float>(kDiscX + kDiscSize), 1.0f + kDiscSize) /
           static_cast<float>(kAtlasSize);
}

FontCache::FontCache() = default;

// Defined here because destroying the faces needs the complete Face, which only this source file
// has.
FontCache::~FontCache() = default;

void FontCache::Init() {
    const std::vector<uint8_t> clear(static_cast<size_t>(kAtlasSize) * kAtlasSize * 4, 0);
    texture_ = NewRgbaTexture(kAtlasSize, kAtlasSize, clear.data());
    Reset();
}

void FontCache::Reset() {
    // References handed out by GlyphOf end here. The loaded faces stay, so a glyph can be
    // rasterised again without reading its font file.
    glyphs_.clear();
    std::vector<uint8_t> white(kWhiteSize * kWhiteSize * 4, 255);
    glBindTexture(GL_TEXTURE_2D, texture_.id());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWhiteSize, kWhiteSize, GL_RGBA, GL_UNSIGNED_BYTE,
                    white.data());
    // The disc, its rim one texel soft, in a clear border so filtering never
    // reaches a glyph.
    constexpr int kDiscBox = kDiscSize + 2;
    // Colour stays white throughout and only alpha varies, so filtering at the rim doesn't blend
    // in a dark colour.
    std::vector<uint8_t> disc(kDiscBox * kDiscBox * 4, 255);
    for (int y = 0; y < kDiscBox; ++y) {
        for (int x = 0; x < kDiscBox; ++x) {
            const float half = kDiscSize * 0.5f;
            // Measured from the texel's centre, with the border taken off. In a middle row x = 1
            // lies about 31.5 from the centre and is almost opaque, while x = 0 lies about 32.5
            // away and is clear.
            const float dx = static_cast<float>(x) - 1.0f + 0.5f - half;
            const float dy = static_cast<float>(y) - 1.0f + 0.5f - half;
            const float inside = std::clamp(half - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            disc[static_cast<size_t>((y * kDiscBox + x) * 4 + 3)] =
                static_cast<uint8_t>(std::lround(inside * 255.0f));
        }
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, kDiscX - 1, 0, kDiscBox, kDiscBox, GL_RGBA, GL_UNSIGNED_BYTE,
                    disc.data());
    // Glyphs start beside the disc, at 6 - 1 + 66 + 1 = 72, and the row counts as 66 high, so the
    // next one begins at 67.
    cursorX_ = kDiscX - 1 + kDiscBox + kPadding;
    cursorY_ = 0;
    rowHeight_ = kDiscBox;
}

const FontCache::Face* FontCache::Load(const std::string& path) {
    // A file that can't be opened or parsed is remembered as null, so later calls return null
    // without trying it again.
    auto found = faces_.find(path);
    if (found != faces_.end()) {
        return found->second.get();
    }
    std::unique_ptr<Face> face;
    std::ifstream in(path, std::ios::binary);
    if (in) {
        face = std::make_unique<Face>();
        face->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Index 0 picks the first font of a collection; a negative offset means the data isn't a
        // font stb_truetype recognises.
        const int offset = stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&face->info, face->bytes.data(), offset)) {
            face.reset();
        } else {
            stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
        }
    }
    // Taken before the move empties `face`; the object itself stays where it is.
    const Face* result = face.get();
    faces_.emplace(path, std::move(face));
    return result;
}

FontCache::Metrics FontCache::MetricsOf(const Face& face, int pixelSize) const {
    const float scale = stbtt_ScaleForPixelHeight(&face.info, static_cast<float>(pixelSize));
    Metrics metrics;
    metrics.ascent = static_cast<float>(face.ascent) * scale;
    // The font's descent is normally negative and is turned into a positive depth. With ascent
    // 1600, descent -400 and gap 200, size 20 gives a scale of 0.01, hence 16, 4 and a line height
    // of 22.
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
                                           bool& evicted, int outline) {
    // Clamped before the key is made, so outlines of 32 and 40 share one entry.
    outline = std::clamp(outline, 0, 32);
    const auto key = std::make_tuple(&face, pixelSize, codepoint, outline);
    if (auto found = glyphs_.find(key); found != glyphs_.end()) {
        return found->second;
    }
    const float scale = stbtt_ScaleForPixelHeight(&face.info, static_cast<float>(pixelSize));
    // A character the font lacks gives index 0, its missing-glyph shape, and is cached under its
    // own codepoint.
    const int index = stbtt_FindGlyphIndex(&face.info, static_cast<int>(codepoint));
    Glyph glyph;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face.info, index, &advance, &bearing);
    glyph.advance = static_cast<float>(advance) * scale;
    stbtt_GetGlyphBitmapBox(&face.info, index, scale, scale, &glyph.x0, &glyph.y0, &glyph.x1,
                            &glyph.y1);
    // The size before the outline is kept, because stb_truetype draws the plain glyph and Grown
    // adds the margin.
    const int inkWidth = glyph.x1 - glyph.x0;
    const int inkHeight = glyph.y1 - glyph.y0;
    const bool ink = inkWidth > 0 && inkHeight > 0;
    if (ink && outline > 0) {
        glyph.x0 -= outline;
        glyph.y0 -= outline;
        glyph.x1 += outline;
        glyph.y1 += outline;
    }
    const int width = glyph.x1 - glyph.x0;
    const int height = glyph.y1 - glyph.y0;
    if (ink && width < kAtlasSize && height < kAtlasSize) {
        if (cursorX_ + width + kPadding > kAtlasSize) {
            // The new row starts below the tallest item of the finished one.
            cursorX_ = 0;
            cursorY_ += rowHeight_ + kPadding;
            rowHeight_ = 0;
        }
        if (cursorY_ + height + kPadding > kAtlasSize) {
            if (beforeReset) {
                // Called while the old glyphs are still in the texture, the last moment to draw
                // anything that uses their coordinates.
                beforeReset();
            }
            Reset();
            // Only ever set here, so the caller has to clear it before a call to notice a new
            // reset.
            evicted = true;
            return GlyphOf(face, pixelSize, codepoint, evicted, outline);
        }
        scratch_.assign(static_cast<size_t>(inkWidth * inkHeight), 0);
        stbtt_MakeGlyphBitmap(&face.info, scratch_.data(), inkWidth, inkHeight, inkWidth, scale,
                              scale, index);
        if (outline > 0) {
            scratch_ = Grown(scratch_, inkWidth, inkHeight, outline);
        }
        std::vector<uint8_t> rgba(static_cast<size_t>(width * height) * 4, 255);
        // After Grown, scratch_ has exactly width x height entries: ink of 10x12 with outline 2
        // becomes 14x16, the same as the enlarged box.
        for (size_t k = 0; k < scratch_.size(); ++k) {
            rgba[k * 4 + 3] = scratch_[k];
        }
        glBindTexture(GL_TEXTURE_2D, texture_.id());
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
        glyph.x1 = glyph.x0;  // nothing to draw (a space), or too big to keep
        glyph.y1 = glyph.y0;
    }
    // Glyphs without ink are cached too and keep their advance, so a space still moves the text
    // on.
    return glyphs_.emplace(key, glyph).first->second;
}

}  // namespace stackyard::app
