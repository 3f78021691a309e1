#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "app/render/Gl.h"
#include "app/render/GlObjects.h"

namespace stackyard::app {

// TrueType glyphs rasterised on demand at the exact pixel size asked for, so
// text is sharp at any size, and packed into one RGBA atlas texture (white,
// coverage in alpha) that also holds a white patch for plain rectangles and a
// smooth disc whose quarters round their corners: the whole UI mostly draws
// from a single texture.
class FontCache {
public:
    static constexpr int kAtlasSize = 1024;

    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    struct Face;  // one loaded font file
    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas corners, v0 at the glyph's top
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;    // box around the pen, y down, in pixels
        float advance = 0;                     // pixels
    };
    struct Metrics {
        float ascent = 0;      // pixels above the baseline
        float descent = 0;     // pixels below it (positive)
        float lineHeight = 0;  // baseline to baseline
    };

    void Init();
    GLuint texture() const { return texture_.id(); }
    // Texture coordinates of a patch of white texels.
    float whiteU() const { return 1.0f / kAtlasSize; }
    float whiteV() const { return 1.0f / kAtlasSize; }
    // The disc's square in texture coordinates: min (top left) and max corner.
    glm::vec2 discMin() const;
    glm::vec2 discMax() const;

    // A font file, loaded once; nullptr when it can't be read or parsed.
    const Face* Load(const std::string& path);
    Metrics MetricsOf(const Face& face, int pixelSize) const;
    // The glyph at that size, rasterised into the atlas the first time. When the
    // atlas is full it starts over: `evicted` tells the caller that glyphs it
    // already placed this frame are gone (it flushes and lays out again).
    // With `outline` pixels it is the glyph grown by that much all round (its
    // box too): drawn under the glyph, an outline.
    const Glyph& GlyphOf(const Face& face, int pixelSize, uint32_t codepoint, bool& evicted,
                         int outline = 0);
    float Kerning(const Face& face, int pixelSize, uint32_t left, uint32_t right) const;

    int glyphCount() const { return static_cast<int>(glyphs_.size()); }
    // Called just before a full atlas starts over, so quads still to be drawn
    // from it can be drawn while their glyphs are there.
    std::function<void()> beforeReset;

private:
    void Reset();

    GlTexture texture_;
    std::map<std::string, std::unique_ptr<Face>> faces_;
    std::map<std::tuple<const Face*, int, uint32_t, int>, Glyph> glyphs_;
    int cursorX_ = 0, cursorY_ = 0, rowHeight_ = 0;
    std::vector<uint8_t> scratch_;
};

}  // namespace stackyard::app
