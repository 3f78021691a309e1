#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/render/FontCache.h"
#include "app/render/Gl.h"
#include "app/render/GlObjects.h"
#include "app/render/ShaderProgram.h"
#include "platform/scene/Color.h"

namespace stackyard {
class Graphic;
class Pressable;
struct UiDrawItem;
}  // namespace stackyard

namespace stackyard::app {

// Draws the UI system's draw list: images (plain colour or sprite, tinted,
// filled from the left), plain and rich text labels, all as textured quads
// batched into as few draws as texture changes allow. World-space canvases are
// drawn into the 3D scene (depth-tested against it), screen canvases over it.
class UiDrawer {
public:
    UiDrawer() = default;
    UiDrawer(const UiDrawer&) = delete;
    UiDrawer& operator=(const UiDrawer&) = delete;

    bool Init(std::string& error);
    // Relative sprite and font paths that don't exist as given are looked up
    // here (the content folder).
    void SetSearchRoot(std::filesystem::path root) {
        searchRoot_ = std::move(root);
        resolved_.clear();
    }
    // Told once per file that can't be used.
    std::function<void(const std::string&)> warn;

    void DrawWorld(const std::vector<UiDrawItem>& items, const glm::mat4& viewProjection,
                   glm::ivec2 viewport);
    // `pressed` draws darker while the pointer holds it down.
    void DrawScreen(const std::vector<UiDrawItem>& items, glm::ivec2 viewport,
                    const Pressable* pressed);

    struct Stats {
        int drawCalls = 0;
        int quads = 0;
    };
    const Stats& stats() const { return stats_; }
    void ResetStats() { stats_ = {}; }

    // Labels that name no font: a rounded, heavy face (fonts-dosis) that reads
    // at a glance on a phone; bold runs use it as it is. DejaVu Sans where it
    // is missing.
    static constexpr const char* kDefaultFont =
        "/usr/share/fonts/opentype/dosis/Dosis-ExtraBold.otf";
    static constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kFallbackBoldFont =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

private:
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
    };
    // Maps a point of the item's rectangle plane to the vertex position.
    using Place = std::function<glm::vec3(glm::vec2)>;

    void DrawItem(const UiDrawItem& item, const Place& place, float pixelsPerUnit,
                  const Pressable* pressed);
    void DrawLabel(const UiDrawItem& item, const Place& place, float pixelsPerUnit);
    // The faces a label's font path gives (the default, then the fallback, where
    // it can't be read), each missing file warned of once; false: no text at all.
    bool ChooseFaces(const std::string& fontPath, const FontCache::Face*& regular,
                     const FontCache::Face*& bold);
    // A plain rectangle with corners rounded by `radius` (the disc's quarters).
    void RoundedRect(const Place& place, glm::vec2 min, glm::vec2 max, float radius,
                     const Color& color);
    void Quad(GLuint texture, const Place& place, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin,
              glm::vec2 uvMax, const Color& color, float shear = 0.0f, float shearBase = 0.0f);
    void Flush();
    void Begin(const glm::mat4& transform);
    GLuint SpriteTexture(const std::string& path);
    const std::string& Resolve(const std::string& path);
    void Warn(const std::string& line);

    ShaderProgram program_;
    GLint transformUniform_ = -1;
    GLint textureUniform_ = -1;
    GlVertexArray vertexArray_;
    GlBuffer vertexBuffer_, indexBuffer_;
    FontCache fonts_;
    std::map<std::string, GlTexture> sprites_;  // none where the file can't be used
    std::map<std::string, std::string> resolved_;
    std::vector<std::string> warned_;
    std::filesystem::path searchRoot_;
    std::vector<Vertex> vertices_;
    GLuint batchTexture_ = 0;
    Stats stats_;
};

}  // namespace stackyard::app
