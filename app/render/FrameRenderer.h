#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace stackyard {
class Engine;
}

namespace stackyard::app {

class SceneDrawer;
class UiDrawer;

// Draws one frame of an engine into the current GL context: the scene through
// the main camera, world-space canvases in it, then the screen canvases on top.
// The same drawing serves the window, screenshots and the benchmark.
class FrameRenderer {
public:
    FrameRenderer();
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Needs a current GL ES 3.0 context; false with `error` set otherwise.
    bool Init(std::string& error);
    void SetSearchRoot(const std::filesystem::path& contentRoot);
    void SetWarn(std::function<void(const std::string&)> warn);

    void Draw(const Engine& engine, glm::ivec2 viewport);

    struct Stats {
        int drawCalls = 0;
        int instances = 0;
        int uiQuads = 0;
        int particles = 0;
        int shadows = 0;        // blob shadows
        int shadowCasters = 0;  // instances drawn into the sun's shadow map
    };
    Stats stats() const;

    // The framebuffer's pixels, RGBA, top row first (as image files store them).
    static std::vector<unsigned char> ReadPixels(glm::ivec2 size);

private:
    std::unique_ptr<SceneDrawer> scene_;
    std::unique_ptr<UiDrawer> ui_;
};

// Writes RGBA pixels (top row first) as a PNG (whole, or not at all: see
// OutputFile); false with `error` set.
bool WritePng(const std::filesystem::path& file, glm::ivec2 size,
              const std::vector<unsigned char>& rgba, std::string& error);

}  // namespace stackyard::app
