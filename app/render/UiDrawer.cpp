/*
 * Draws UI items as textured, coloured quads gathered into batches. DrawWorld and DrawScreen pick
 * items by their canvas and set the transform; DrawItem turns an item into a sprite, a rectangle
 * or a label; all of these end in Quad, which collects vertices until a change of texture or a
 * full batch makes it call Flush. Plain shapes and glyphs share the font atlas, so they can go out
 * in one draw. Items are drawn in list order, later ones over earlier ones. The atlas can start
 * over while a label is laid out, so waiting quads are flushed before that happens.
 */
#include "app/render/UiDrawer.h"

#include <algorithm>
#include <cmath>

#include <stb/stb_image.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/render/Shaders.h"
#include "app/render/VertexAttributes.h"
#include "app/text/TextLayout.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBox.h"
#include "platform/ui/UiSystem.h"

namespace stackyard::app {

namespace {

// Four vertices a quad make 64000, so the highest index, 63999, still fits in 16 bits.
constexpr size_t kMaxQuads = 16000;  // 16-bit indices
constexpr size_t kVertexFloats = 9;  // position, texture coordinates, colour
constexpr float kPressedShade = 0.78f;
constexpr float kEdgeShade = 0.62f;
constexpr float kItalicShear = 0.2f;

Color Times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// What the UI system multiplied into the graphic's own colour (canvas-group
// alpha, disabled tint), so rich-text runs get the same treatment.
Color Modulation(const UiDrawItem& item) {
    // Divides the drawn colour by the authored one, channel by channel: alpha authored as 0.8 and
    // drawn as 0.4 gives 0.5. A channel authored as almost zero can't show what it was multiplied
    // by, so it counts as unchanged.
    const Color& own = item.graphic->color;
    const auto ratio = [](float drawn, float authored) {
        return authored > 1e-4f ? drawn / authored : 1.0f;
    };
    return {ratio(item.color.r, own.r), ratio(item.color.g, own.g), ratio(item.color.b, own.b),
            ratio(item.color.a, own.a)};
}

// What a label says and how: its styled characters, font, size and alignment.
struct LabelSource {
    std::vector<StyledChar> chars;
    std::string fontPath;
    float fontSize = 0;
    TextAlignment alignment = TextAlignment::Center;
    // Points into the graphic, which owns it; null when the graphic is neither kind of text.
    const TextLook* look = nullptr;
};

// Plain text takes the item's colour, which is already modulated; rich-text runs have their own
// colours and are multiplied here. A graphic of another kind gives no characters, on which
// DrawLabel returns.
LabelSource ReadLabel(const UiDrawItem& item) {
    LabelSource label;
    if (auto* text = dynamic_cast<const Text*>(item.graphic)) {
        label.look = text;
        label.fontPath = text->font ? text->font->path.file : "";
        label.fontSize = text->fontSize;
        label.alignment = text->textAlignment();
        AppendSpan(label.chars, text->text, item.color, false, false);
    } else if (auto* rich = dynamic_cast<const RichText*>(item.graphic)) {
        label.look = rich;
        label.fontPath = rich->font ? rich->font->path.file : "";
        label.fontSize = rich->fontSize;
        label.alignment = rich->textAlignment();
        const Color modulation = Modulation(item);
        for (const RichText::Run& run : rich->Runs()) {
            AppendSpan(label.chars, run.text, Times(run.color, modulation), run.bold, run.italic);
        }
    }
    return label;
}

struct LabelFaces {
    // Must be set before layout: characters without a bold face of their own fall back to it.
    const FontCache::Face* regular = nullptr;
    const FontCache::Face* bold = nullptr;  // none: bold is drawn twice, a pixel apart
};

// Where a label's lines go, in raster pixels of `pixelSize`.
struct LabelLayout {
    TextAlignment alignment;
    UiRect rect;
    LineMetrics metrics;
    int pixelSize;
    // Turns raster pixels back into canvas units: text 24 units tall rasterised at 48 pixels has
    // 0.5.
    float unitsPerPixel;
    float maxWidth;  // pixels
};

// A glyph of a label, placed; with its grown copy where the label is outlined.
struct LabelGlyph {
    glm::vec2 min, max;                // the glyph
    glm::vec2 outlineMin, outlineMax;  // its grown copy
    // Both point to glyphs of the font cache and are dropped when the atlas starts over during
    // layout; `grown` is null without an outline.
    const FontCache::Glyph* fill;
    const FontCache::Glyph* grown;
    Color color;
    // Shear is the shift in x for each unit above the baseline, so an italic glyph leans without
    // leaving its place on the line.
    float shear, baseline;
    bool nudge;  // bold drawn twice, a pixel apart, where no bold face is
};

// Lays the label out in raster pixels; evicting the atlas mid-label restarts
// the label (what was batched before it is drawn first, by the atlas's
// beforeReset), so every glyph returned is in the atlas as it is now.
std::vector<LabelGlyph> LayOutLabel(FontCache& fonts, const std::vector<StyledChar>& chars,
                                    const LabelFaces& faces, const LabelLayout& layout,
                                    int outline) {
    std::vector<LabelGlyph> placed;
    const int pixelSize = layout.pixelSize;
    const float unitsPerPixel = layout.unitsPerPixel;
    // A second try starts from the fresh atlas. If the label evicts again, the result is empty and
    // the label is left out of this frame.
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool evicted = false;
        placed.clear();
        const auto faceOf = [&](const StyledChar& c) {
            return c.bold && faces.bold ? faces.bold : faces.regular;
        };
        const std::vector<TextLine> lines =
            BreakLines(chars, layout.maxWidth, [&](const StyledChar& c) {
                return fonts.GlyphOf(*faceOf(c), pixelSize, c.codepoint, evicted).advance;
            });
        // Measuring the lines looks glyphs up too and may already have evicted, so the flag is
        // tested before the first row.
        for (size_t row = 0; row < lines.size() && !evicted; ++row) {
            const LinePlace line = PlaceLine(row, lines.size(), lines[row].width, layout.alignment,
                                             layout.rect, layout.metrics, unitsPerPixel);
            // The pen counts raster pixels from the start of the line. A `previous` of 0 means
            // there is no character to kern against yet.
            float pen = 0;
            uint32_t previous = 0;
            for (const StyledChar& c : lines[row].chars) {
                const FontCache::Face* face = faceOf(c);
                if (previous) {
                    pen += fonts.Kerning(*face, pixelSize, previous, c.codepoint);
                }
                previous = c.codepoint;
                const FontCache::Glyph& glyph =
                    fonts.GlyphOf(*face, pixelSize, c.codepoint, evicted);
                // Looked up only while the plain glyph is still good; the one test below then
                // covers both look-ups.
                const FontCache::Glyph* grown =
                    outline > 0 && !evicted
                        ? &fonts.GlyphOf(*face, pixelSize, c.codepoint, evicted, outline)
                        : nullptr;
                if (evicted) {
                    break;
                }
                // A glyph without width, such as a space, has nothing to draw but still moves the
                // pen.
                if (glyph.x1 > glyph.x0) {
                    const PlacedGlyph at = PlaceGlyph({glyph.x0, glyph.y0, glyph.x1, glyph.y1}, pen,
                                                      line, unitsPerPixel);
                    LabelGlyph p{at.min,        at.max,
                                 at.min,        at.max,
                                 &glyph,        grown,
                                 c.color,       c.italic ? kItalicShear : 0.0f,
                                 line.baseline, c.bold && !faces.bold};
                    // Placed from the same pen position as the glyph, so the outline surrounds it.
                    if (grown) {
                        const PlacedGlyph around = PlaceGlyph(
                            {grown->x0, grown->y0, grown->x1, grown->y1}, pen, line, unitsPerPixel);
                        p.outlineMin = around.min;
                        p.outlineMax = around.max;
                    }
                    placed.push_back(p);
                }
                // The advance is the plain glyph's, so an outline doesn't spread the text.
                pen += glyph.advance;
            }
        }
        if (!evicted) {
            break;
        }
        // The atlas started over: this label's glyphs are laid out again from
        // the new one.
        placed.clear();
    }
    return placed;
}

}  // namespace

bool UiDrawer::Init(std::string& error) {
    // Vertices are uploaded as raw floats, so the struct must have no padding and match the
    // attribute layout below.
    static_assert(sizeof(Vertex) == kVertexFloats * sizeof(float));
    if (!program_.Build(ShaderSource(shaders::kUiVertex).c_str(),
                        ShaderSource(shaders::kUiFragment).c_str(), error)) {
        return false;
    }
    transformUniform_ = program_.Uniform("uTransform");
    textureUniform_ = program_.Uniform("uTexture");
    fonts_.Init();
    // Waiting quads hold texture coordinates into the old atlas and have to be drawn before it is
    // wiped. The callback keeps `this`, so the drawer must stay at its address after Init.
    fonts_.beforeReset = [this] { Flush(); };
    vertexArray_ = NewVertexArray();
    glBindVertexArray(vertexArray_.id());
    vertexBuffer_ = NewBuffer();
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
    EnableFloats(Attribute::Position, 3, kVertexFloats, 0);
    EnableFloats(Attribute::Uv, 2, kVertexFloats, 3);
    EnableFloats(Attribute::QuadColor, 4, kVertexFloats, 5);
    std::vector<uint16_t> indices;
    indices.reserve(kMaxQuads * 6);
    // The indices never change, so they are built once for the largest batch: quad 0 uses 0 1 2
    // and 0 2 3, quad 1 uses 4 5 6 and 4 6 7.
    for (size_t quad = 0; quad < kMaxQuads; ++quad) {
        const auto base = static_cast<uint16_t>(quad * 4);
        indices.insert(indices.end(),
                       {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                        base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
    }
    indexBuffer_ = NewBuffer();
    // The index buffer's binding is part of the vertex array, so it is bound while that array is,
    // and Flush needn't bind it again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    return true;
}

// Passes a given line on once, since the same missing file would come up again every frame. `warn`
// may be left unset.
void UiDrawer::Warn(const std::string& line) {
    if (std::find(warned_.begin(), warned_.end(), line) != warned_.end()) {
        return;
    }
    warned_.push_back(line);
    if (warn) {
        warn(line);
    }
}

const std::string& UiDrawer::Resolve(const std::string& path) {
    // Asked for every label every frame: the file system is asked once a path.
    if (auto found = resolved_.find(path); found != resolved_.end()) {
        return found->second;
    }
    // The path is taken as it stands if it exists, then under the search root. When neither is
    // found the path is kept unchanged, and the loader that gets it reports the failure. That
    // answer is remembered too, so a file that appears later isn't noticed. Passing an error code
    // keeps the existence checks from throwing.
    std::string where = path;
    std::error_code error;
    if (!path.empty() && !std::filesystem::exists(path, error) && !searchRoot_.empty()) {
        const std::filesystem::path inRoot = searchRoot_ / path;
        if (std::filesystem::exists(inRoot, error)) {
            where = inRoot.string();
        }
    }
    return resolved_.emplace(path, std::move(where)).first->second;
}

// A failed load is stored as an empty texture, so the file isn't tried again and DrawItem falls
// back to a rectangle.
GLuint UiDrawer::SpriteTexture(const std::string& path) {
    if (auto found = sprites_.find(path); found != sprites_.end()) {
        return found->second.id();
    }
    GlTexture texture;
    int width = 0, height = 0, channels = 0;
    // The last argument asks for four channels whatever the file has, as the texture is made from
    // RGBA pixels.
    stbi_uc* pixels = stbi_load(Resolve(path).c_str(), &width, &height, &channels, 4);
    if (pixels) {
        texture = NewRgbaTexture(width, height, pixels);
        stbi_image_free(pixels);
    } else {
        Warn("sprite image \"" + path + "\": " + stbi_failure_reason() +
             "; drawn as a plain rectangle");
    }
    return sprites_.emplace(path, std::move(texture)).first->second.id();
}

// Sets what both kinds of canvas share and leaves depth state to the caller. The batch must be
// empty here, which holds because DrawWorld and DrawScreen flush before they return.
void UiDrawer::Begin(const glm::mat4& transform) {
    program_.Use();
    glUniformMatrix4fv(transformUniform_, 1, GL_FALSE, glm::value_ptr(transform));
    glUniform1i(textureUniform_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_.id());
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    batchTexture_ = fonts_.texture();
}

// Needs the program and vertex array bound by Begin. The batch starts at vertex 0 each time, so
// the fixed indices fit any number of quads up to the limit.
void UiDrawer::Flush() {
    if (vertices_.empty()) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    const auto quads = static_cast<GLsizei>(vertices_.size() / 4);
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
    ++stats_.drawCalls;
    stats_.quads += quads;
    vertices_.clear();
}

void UiDrawer::Quad(GLuint texture, const Place& place, glm::vec2 min, glm::vec2 max,
                    glm::vec2 uvMin, glm::vec2 uvMax, const Color& color, float shear,
                    float shearBase) {
    // Checked before adding, so waiting quads are drawn with their own texture and the batch can't
    // outgrow the index buffer.
    if (texture != batchTexture_ || vertices_.size() >= kMaxQuads * 4) {
        Flush();
        batchTexture_ = texture;
    }
    // uvMin.y belongs to the top edge: images and glyphs are stored top row first.
    const glm::vec2 corners[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
    const glm::vec2 uvs[4] = {
        {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}, {uvMin.x, uvMin.y}};
    for (int k = 0; k < 4; ++k) {
        glm::vec2 corner = corners[k];
        // Slants before placing, so the lean turns with the item: with a shear of 0.2, a corner 10
        // units above the base moves 2 to the right, and one below the base moves left.
        corner.x += (corner.y - shearBase) * shear;
        const glm::vec3 p = place(corner);
        vertices_.push_back(
            {p.x, p.y, p.z, uvs[k].x, uvs[k].y, color.r, color.g, color.b, color.a});
    }
}

// Draws the items of world-space canvases into the scene, with the matrix SceneDrawer::Draw
// returned. Depth is tested, so meshes in front hide them, but not written, so quads in one plane
// don't compete. GL state is left alone when there is no such item.
void UiDrawer::DrawWorld(const std::vector<UiDrawItem>& items, const glm::mat4& viewProjection,
                         glm::ivec2 viewport) {
    bool begun = false;
    for (const UiDrawItem& item : items) {
        if (!item.canvas || !item.canvas->worldSpace) {
            continue;
        }
        if (!begun) {
            Begin(viewProjection);
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            begun = true;
        }
        // Item coordinates lie in the canvas's own plane at z = 0. The matrix is captured by
        // value, so the function doesn't depend on this local.
        const glm::mat4 model = item.canvas->transform().localToWorld();
        const Place place = [model](glm::vec2 p) {
            return glm::vec3(model * glm::vec4(p, 0.0f, 1.0f));
        };
        // Rasterise text at about the size it covers on screen.
        const glm::vec4 a = viewProjection * model * glm::vec4(item.screenRect.center(), 0, 1);
        // A second point one unit above the first: the distance between the two on screen is the
        // number of pixels to a unit. Clip space is 2 wide, hence the half: 0.1 apart in y on a
        // viewport 800 high is 40 pixels.
        const glm::vec4 b =
            viewProjection * model * glm::vec4(item.screenRect.center() + glm::vec2(0, 1), 0, 1);
        float pixelsPerUnit = 1.0f;
        // A point at or behind the eye has no usable projection, so the scale stays at 1.
        if (a.w > 1e-4f && b.w > 1e-4f) {
            const glm::vec2 delta =
                (glm::vec2(b) / b.w - glm::vec2(a) / a.w) * 0.5f *
                glm::vec2(static_cast<float>(viewport.x), static_cast<float>(viewport.y));
            pixelsPerUnit = std::max(glm::length(delta), 0.01f);
        }
        // No pressed control is passed, so images on world canvases don't show a press.
        DrawItem(item, place, pixelsPerUnit, nullptr);
    }
    if (begun) {
        // The last quads are still waiting, so they are drawn before depth writes come back on.
        Flush();
        glDepthMask(GL_TRUE);
    }
}

// Draws everything not on a world-space canvas, items without a canvas included. One unit is one
// pixel, with the origin at the bottom left and y upward. With depth testing off, list order alone
// decides what covers what.
void UiDrawer::DrawScreen(const std::vector<UiDrawItem>& items, glm::ivec2 viewport,
                          const Pressable* pressed) {
    const glm::mat4 ortho = glm::ortho(0.0f, static_cast<float>(viewport.x), 0.0f,
                                       static_cast<float>(viewport.y), -1.0f, 1.0f);
    Begin(ortho);
    glDisable(GL_DEPTH_TEST);
    const Place place = [](glm::vec2 p) { return glm::vec3(p, 0.0f); };
    for (const UiDrawItem& item : items) {
        if (item.canvas && item.canvas->worldSpace) {
            continue;
        }
        DrawItem(item, place, 1.0f, pressed);
    }
    Flush();
}

void UiDrawer::DrawItem(const UiDrawItem& item, const Place& unturned, float pixelsPerUnit,
                        const Pressable* pressed) {
    if (!item.graphic || item.color.a <= 0.0f) {
        return;
    }
    Place place = unturned;
    if (item.turn != 0.0f && item.rect) {
        // The pivot is a fraction of the rectangle, (0.5, 0.5) being its centre.
        const glm::vec2 pivot = item.screenRect.min + item.rect->pivot * item.screenRect.size;
        const float radians = glm::radians(item.turn);
        const glm::vec2 along{std::cos(radians), std::sin(radians)};
        // Turns about the pivot in canvas units before the canvas's own placement applies. A
        // positive angle goes from x toward y: at 90 degrees an offset of (1, 0) becomes (0, 1).
        place = [unturned, pivot, along](glm::vec2 p) {
            const glm::vec2 d = p - pivot;
            return unturned(
                pivot + glm::vec2(d.x * along.x - d.y * along.y, d.x * along.y + d.y * along.x));
        };
    }
    if (auto* image = dynamic_cast<const Image*>(item.graphic)) {
        Color color = item.color;
        // An image shows the press when the pressed control is found from the image's own scene
        // object.
        const bool down =
            pressed && item.rect && item.rect->sceneObject().FindComponent<Pressable>() == pressed;
        if (down) {
            color.r *= kPressedShade;
            color.g *= kPressedShade;
            color.b *= kPressedShade;
        }
        const float fill = std::clamp(image->fill(), 0.0f, 1.0f);
        if (fill <= 0.0f) {
            return;
        }
        glm::vec2 min = item.screenRect.min;
        glm::vec2 max = item.screenRect.max();
        // The fill cuts from the right: 200 units at 0.25 leave 50. A sprite's texture coordinates
        // stop at the same fraction, so the picture is cropped, not squeezed.
        max.x = min.x + (max.x - min.x) * fill;
        GLuint texture = image->sprite ? SpriteTexture(image->sprite->image.file) : 0;
        if (texture) {
            Quad(texture, place, min, max, {0, 0}, {fill, 1}, color);
            return;
        }
        const float radius = std::max(image->cornerRadius, 0.0f) * item.scale;
        const float depth = std::max(image->depth, 0.0f) * item.scale;
        if (radius <= 0.0f && depth <= 0.0f) {
            // One white texel of the font atlas serves for a plain colour, which keeps the
            // rectangle in the same batch as text.
            const glm::vec2 white{fonts_.whiteU(), fonts_.whiteV()};
            Quad(fonts_.texture(), place, min, max, white, white, color);
            return;
        }
        if (depth > 0.0f) {
            // The edge it stands on, a darker shade of it; a press pushes the face into it.
            const Color edge{color.r * kEdgeShade, color.g * kEdgeShade, color.b * kEdgeShade,
                             color.a};
            RoundedRect(place, min, max - glm::vec2(0.0f, depth), radius, edge);
            // With a depth of 10 in a rectangle from 0 to 60, the edge spans 0 to 50 and the face
            // 10 to 60; pressed, the face drops to 3.5 to 53.5. The limit on max.y keeps a face
            // shorter than its depth from turning upside down.
            const float lift = down ? depth * 0.35f : depth;
            min.y += lift;
            max.y = std::max(max.y - depth + lift, min.y);
        }
        RoundedRect(place, min, max, radius, color);
        return;
    }
    DrawLabel(item, place, pixelsPerUnit);
}

void UiDrawer::RoundedRect(const Place& place, glm::vec2 min, glm::vec2 max, float radius,
                           const Color& color) {
    const glm::vec2 size = max - min;
    // Held to half the shorter side so that corners can't overlap: a 100 by 20 rectangle asked for
    // a radius of 30 gets 10, and its middle row then has no height and is skipped below.
    const float r = std::min({radius, size.x * 0.5f, size.y * 0.5f});
    const GLuint atlas = fonts_.texture();
    if (!(r > 0.0f)) {
        const glm::vec2 white{fonts_.whiteU(), fonts_.whiteV()};
        Quad(atlas, place, min, max, white, white, color);
        return;
    }
    // Three columns and three rows: corners from the disc's quarters, edges
    // from its middle row or column, the middle from its centre.
    const glm::vec2 t0 = fonts_.discMin();
    const glm::vec2 t1 = fonts_.discMax();
    const glm::vec2 tc = (t0 + t1) * 0.5f;
    const float xs[4] = {min.x, min.x + r, max.x - r, max.x};
    const float ys[4] = {max.y, max.y - r, min.y + r, min.y};  // top row first
    // The two middle values are equal, so the centre column and row stretch a single line of the
    // disc and stay solid at any length.
    const float us[4] = {t0.x, tc.x, tc.x, t1.x};
    const float vs[4] = {t0.y, tc.y, tc.y, t1.y};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (xs[column + 1] <= xs[column] || ys[row] <= ys[row + 1]) {
                continue;  // an edge of no length: the corners meet
            }
            Quad(atlas, place, {xs[column], ys[row + 1]}, {xs[column + 1], ys[row]},
                 {us[column], vs[row]}, {us[column + 1], vs[row + 1]}, color);
        }
    }
}

// Tries the label's own font, then the default, then the fallback pair, warning at each miss. A
// label's own font comes without a bold face, so its bold characters are drawn twice. False means
// no regular face was found and there can be no text.
bool UiDrawer::ChooseFaces(const std::string& fontPath, const FontCache::Face*& regular,
                           const FontCache::Face*& bold) {
    regular = bold = nullptr;
    if (!fontPath.empty()) {
        regular = fonts_.Load(Resolve(fontPath));
        if (!regular) {
            Warn("font \"" + fontPath + "\" can't be read; labels use the default font");
        }
    }
    if (!regular) {
        regular = bold = fonts_.Load(kDefaultFont);
    }
    if (!regular) {
        Warn(std::string("font ") + kDefaultFont + " is missing (fonts-dosis); labels use " +
             kFallbackFont);
        regular = fonts_.Load(kFallbackFont);
        bold = fonts_.Load(kFallbackBoldFont);
        if (!regular) {
            Warn(std::string("font ") + kFallbackFont + " is missing (fonts-dejavu-core); no text");
            return false;
        }
    }
    return true;
}

void UiDrawer::DrawLabel(const UiDrawItem& item, const Place& place, float pixelsPerUnit) {
    const LabelSource label = ReadLabel(item);
    // Written as a negation so that a size that isn't a number is rejected along with zero and
    // below.
    if (label.chars.empty() || !(label.fontSize > 0.0f)) {
        return;
    }
    LabelFaces faces;
    if (!ChooseFaces(label.fontPath, faces.regular, faces.bold)) {
        return;
    }

    const float unitsTall = label.fontSize * item.scale;
    // The size to rasterise at, in whole pixels: 24 units at scale 1.5 and 2 pixels a unit is 72.
    // The limits keep very near or far world text from asking for absurd glyphs.
    const int pixelSize =
        std::clamp(static_cast<int>(std::lround(unitsTall * pixelsPerUnit)), 1, 400);
    // Worked out from the rounded and limited size, so the label keeps its height in units: 20
    // units wanting 800 pixels are rasterised at 400 and drawn at 0.05 units a pixel.
    const float unitsPerPixel = unitsTall / static_cast<float>(pixelSize);
    // The regular face sets the line metrics, so bold characters don't change the spacing.
    const FontCache::Metrics fontMetrics = fonts_.MetricsOf(*faces.regular, pixelSize);
    const LabelLayout layout{label.alignment,
                             item.screenRect,
                             {fontMetrics.ascent, fontMetrics.descent, fontMetrics.lineHeight},
                             pixelSize,
                             unitsPerPixel,
                             item.screenRect.size.x / unitsPerPixel};

    // The outline in whole raster pixels (at least one once asked for), the
    // shadow in canvas units; both fade with the label.
    const TextLook* look = label.look;
    const Color modulation = Modulation(item);
    // A width of 2 at scale 1.5 and 0.5 units a pixel is 6 pixels. Zero stands for no outline, in
    // LayOutLabel as well as below.
    const int outline =
        look && look->outlined()
            ? std::clamp(
                  static_cast<int>(std::lround(look->outlineWidth * item.scale / unitsPerPixel)), 1,
                  32)
            : 0;
    const Color outlineColor = look ? Times(look->outlineColor, modulation) : Color::Clear();
    const bool shadowed = look && look->shadowed();
    const glm::vec2 shadowOffset = shadowed ? look->shadowOffset * item.scale : glm::vec2(0.0f);
    const Color shadowColor = shadowed ? Times(look->shadowColor, modulation) : Color::Clear();

    // The whole label is laid out before any of it is drawn: looking glyphs up may restart the
    // atlas, and the drawing below looks up none.
    const std::vector<LabelGlyph> placed = LayOutLabel(fonts_, label.chars, faces, layout, outline);

    // Shadows under every outline, outlines under every glyph, so neighbours
    // never cover each other's fill.
    const GLuint atlas = fonts_.texture();
    const glm::vec2 nudge{unitsPerPixel, 0.0f};
    const auto draw = [&](const LabelGlyph& p, const FontCache::Glyph& g, glm::vec2 min,
                          glm::vec2 max, glm::vec2 offset, const Color& color) {
        // The base of the slant moves with the offset, so an italic glyph's shadow leans exactly
        // as the glyph does.
        Quad(atlas, place, min + offset, max + offset, {g.u0, g.v0}, {g.u1, g.v1}, color, p.shear,
             p.baseline + offset.y);
        if (p.nudge) {
            Quad(atlas, place, min + offset + nudge, max + offset + nudge, {g.u0, g.v0},
                 {g.u1, g.v1}, color, p.shear, p.baseline + offset.y);
        }
    };
    if (shadowed) {
        for (const LabelGlyph& p : placed) {
            // An outlined glyph casts the shadow of its grown shape, so the shadow isn't thinner
            // than what casts it.
            const bool useGrown = p.grown != nullptr;
            draw(p, useGrown ? *p.grown : *p.fill, useGrown ? p.outlineMin : p.min,
                 useGrown ? p.outlineMax : p.max, shadowOffset, shadowColor);
        }
    }
    if (outline > 0) {
        for (const LabelGlyph& p : placed) {
            // `grown` is set here: with an outline, LayOutLabel returns no glyph without its grown
            // copy.
            draw(p, *p.grown, p.outlineMin, p.outlineMax, {0.0f, 0.0f}, outlineColor);
        }
    }
    for (const LabelGlyph& p : placed) {
        draw(p, *p.fill, p.min, p.max, {0.0f, 0.0f}, p.color);
    }
}

}  // namespace stackyard::app
