/*
 * Joins the scene drawer and the UI drawer into one frame, and turns a finished frame into a PNG.
 * Init must succeed with a GL context current before Draw is called. Draw runs the scene first and
 * hands its view projection on to the world canvases; stats then adds up what both drawers
 * counted. For a picture, ReadPixels fetches the framebuffer in the row order that WritePng
 * expects.
 */
#include "app/render/FrameRenderer.h"

#include <cstring>

#include <stb/stb_image_write.h>

#include "app/output/OutputFile.h"
#include "app/render/Gl.h"
#include "app/render/SceneDrawer.h"
#include "app/render/UiDrawer.h"
#include "platform/render/RenderList.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiSystem.h"

namespace stackyard::app {

FrameRenderer::FrameRenderer()
    : scene_(std::make_unique<SceneDrawer>()), ui_(std::make_unique<UiDrawer>()) {}

FrameRenderer::~FrameRenderer() = default;

bool FrameRenderer::Init(std::string& error) {
    // glGetString returns null when no context is current, which makes it a cheap test before any
    // other GL call.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        error = "no current OpenGL ES context";
        return false;
    }
    return scene_->Init(error) && ui_->Init(error);
}

void FrameRenderer::SetSearchRoot(const std::filesystem::path& contentRoot) {
    ui_->SetSearchRoot(contentRoot);
}

void FrameRenderer::SetWarn(std::function<void(const std::string&)> warn) {
    ui_->warn = std::move(warn);
}

void FrameRenderer::Draw(const Engine& engine, glm::ivec2 viewport) {
    // Passes through the scene's Draw before DrawWorld uses it, so the two calls can't be swapped.
    glm::mat4 viewProjection(1.0f);
    scene_->Draw(RenderList::Collect(engine.scene), viewport, viewProjection);
    // Reset before the early return, so an engine without a UI doesn't report the quads of an
    // earlier frame.
    ui_->ResetStats();
    const UiSystem* ui = engine.FindSystem<UiSystem>();
    if (!ui) {
        return;
    }
    // Stays null unless the pointer is held, so merely hovering over a pressable doesn't mark it
    // as pressed.
    const Pressable* pressed = nullptr;
    if (engine.input.PointerHeld()) {
        pressed = ui->HitTest(engine.input.PointerPosition());
    }
    ui_->DrawWorld(ui->drawList(), viewProjection, viewport);
    ui_->DrawScreen(ui->drawList(), viewport, pressed);
}

FrameRenderer::Stats FrameRenderer::stats() const {
    Stats stats;
    stats.drawCalls = scene_->stats().drawCalls + ui_->stats().drawCalls;
    stats.instances = scene_->stats().instances;
    stats.uiQuads = ui_->stats().quads;
    stats.particles = scene_->stats().particles;
    stats.shadows = scene_->stats().shadows;
    stats.shadowCasters = scene_->stats().shadowCasters;
    return stats;
}

std::vector<unsigned char> FrameRenderer::ReadPixels(glm::ivec2 size) {
    const size_t row = static_cast<size_t>(size.x) * 4;
    std::vector<unsigned char> pixels(row * static_cast<size_t>(size.y));
    // Packs rows without gaps, to match the stride of size.x * 4 used below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads bottom row first.
    std::vector<unsigned char> flipped(pixels.size());
    // With a height of 3, output row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < size.y; ++y) {
        std::memcpy(flipped.data() + static_cast<size_t>(y) * row,
                    pixels.data() + static_cast<size_t>(size.y - 1 - y) * row, row);
    }
    return flipped;
}

bool WritePng(const std::filesystem::path& file, glm::ivec2 size,
              const std::vector<unsigned char>& rgba, std::string& error) {
    std::string png;
    // The encoder may hand over its output in several pieces, so each is appended.
    const auto append = [](void* bytes, void* data, int length) {
        static_cast<std::string*>(bytes)->append(static_cast<const char*>(data),
                                                 static_cast<size_t>(length));
    };
    // Encoding goes to memory first, so a failure here returns before any file is opened.
    if (!stbi_write_png_to_func(append, &png, size.x, size.y, 4, rgba.data(), size.x * 4)) {
        error = file.string() + ": can't encode the picture";
        return false;
    }
    OutputFile out(file);
    return out.Open(error) && out.WriteAll(png, error);
}

}  // namespace stackyard::app
