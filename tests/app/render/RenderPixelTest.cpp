#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/render/FrameRenderer.h"
#include "app/render/Gl.h"
#include "app/render/GlWindow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MorphRenderer.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBox.h"
#include "platform/ui/UiSystem.h"

#include "tests/app/render/DriverAllocations.h"

namespace stackyard::app {
namespace {

constexpr glm::ivec2 kSize{270, 480};

struct Rgba {
    int r, g, b, a;
};

// One offscreen window for the suite: contexts are slow to make on llvmpipe.
class RenderPixelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        GlWindow::Options options;
        options.offscreen = true;
        options.size = kSize;
        DriverAllocations driver;
        window_ = GlWindow::Open(options, openError_).release();
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(window_, nullptr) << "offscreen EGL: " << openError_;
        std::string error;
        {
            DriverAllocations driver;  // shader compiles
            ASSERT_TRUE(renderer_.Init(error)) << error;
        }
        engine_.AddSystem<UiSystem>(engine_);
        engine_.input.SetScreenSize(glm::vec2(kSize));
        SceneObject& eye = engine_.scene.CreateObject("Camera");
        eye.tag = "MainCamera";
        eye.transform.SetPosition({0, 0, -5});
        Camera& camera = eye.AttachComponent<Camera>();
        camera.backgroundColor = {0, 0, 0, 1};
        SceneObject& sun = engine_.scene.CreateObject("Sun");
        sun.transform.SetWorldEuler({0, 0, 0});  // shining along +z, at the faces we see
        sun.AttachComponent<Light>();
    }

    ShapeRenderer& Mesh(const char* mesh, glm::vec3 position, Color color) {
        SceneObject& object = engine_.scene.CreateObject(mesh);
        object.transform.SetPosition(position);
        auto& renderer = object.AttachComponent<ShapeRenderer>();
        renderer.mesh = mesh;
        renderer.material()->color = color;
        return renderer;
    }

    SceneObject& Canvas() {
        SceneObject& object = engine_.scene.CreateObject("Canvas");
        object.AttachComponent<UiBox>();
        auto& canvas = object.AttachComponent<stackyard::Canvas>();
        canvas.referenceResolution = glm::vec2(kSize);
        return object;
    }

    // A widget anchored at the canvas's bottom-left corner, `min` and `size`
    // in pixels.
    SceneObject& Widget(SceneObject& parent, glm::vec2 min, glm::vec2 size) {
        SceneObject& object = engine_.scene.CreateObject("Widget", &parent);
        auto& rect = object.AttachComponent<UiBox>();
        rect.anchorLow = rect.anchorHigh = {0, 0};
        rect.pivot = {0, 0};
        rect.offset = min;
        rect.addedSize = size;
        return object;
    }

    void Render() {
        engine_.RunFrame();
        DriverAllocations driver;  // llvmpipe compiles its pipeline at the first draws
        renderer_.Draw(engine_, kSize);
        pixels_ = FrameRenderer::ReadPixels(kSize);
    }

    // Screen pixels, origin bottom-left as the engine counts them.
    Rgba At(int x, int y) const {
        const size_t at = (static_cast<size_t>(kSize.y - 1 - y) * kSize.x + x) * 4;
        return {pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]};
    }
    int CountBright(int x0, int y0, int x1, int y1) const {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Rgba p = At(x, y);
                count += (p.r > 128 && p.g > 128 && p.b > 128) ? 1 : 0;
            }
        }
        return count;
    }

    static inline GlWindow* window_ = nullptr;
    static inline std::string openError_;
    Engine engine_;
    FrameRenderer renderer_;
    std::vector<unsigned char> pixels_;
};

bool IsRed(Rgba p) {
    return p.r > 120 && p.g < 40 && p.b < 40;
}
bool IsBlue(Rgba p) {
    return p.b > 120 && p.r < 40 && p.g < 40;
}
bool IsBlack(Rgba p) {
    return p.r < 10 && p.g < 10 && p.b < 10;
}

TEST_F(RenderPixelTest, MeshesShowTheirColoursWhereTheCameraSeesThem) {
    Mesh("Cube", {0, 0, 0}, {1, 0, 0, 1});
    Mesh("Sphere", {1.5f, 0, 0}, {0, 0, 1, 1});  // world +x is screen right
    Render();
    const int cx = kSize.x / 2, cy = kSize.y / 2;
    EXPECT_TRUE(IsRed(At(cx, cy)));
    // At 5 units with a 60 degree view, 1.5 units is about a third of the way
    // from the centre to the edge of the 480-pixel height.
    EXPECT_TRUE(IsBlue(At(cx + 125, cy)));
    EXPECT_TRUE(IsBlack(At(cx - 125, cy)));
    EXPECT_TRUE(IsBlack(At(cx, cy + 100)));  // above the cube
}

// What a lost WebGL context asks of the renderer: destroyed (every GL object
// it made freed) and made again in the same context, it draws the same frame.
TEST_F(RenderPixelTest, ARendererMadeAgainDrawsTheSameFrame) {
    Mesh("Cube", {0, 0, 0}, {1, 0, 0, 1});
    Mesh("Sphere", {1.5f, 0, 0}, {0, 0, 1, 1});
    SceneObject& canvas = Canvas();
    Widget(canvas, {10, 10}, {60, 30}).AttachComponent<Image>().color = {0, 1, 0, 1};
    Render();
    const std::vector<unsigned char> first = pixels_;
    for (int round = 0; round < 2; ++round) {
        std::string error;
        auto again = std::make_unique<FrameRenderer>();
        {
            DriverAllocations driver;
            ASSERT_TRUE(again->Init(error)) << error;
        }
        DriverAllocations driver;
        again->Draw(engine_, kSize);
        EXPECT_EQ(FrameRenderer::ReadPixels(kSize), first) << "round " << round;
        again.reset();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// The GL names alive of each kind the renderer makes, among the first few
// hundred: a renderer that is destroyed must leave the count as it found it.
int LiveGlNames() {
    int live = 0;
    for (GLuint id = 1; id < 512; ++id) {
        live += (glIsTexture(id) ? 1 : 0) + (glIsBuffer(id) ? 1 : 0) +
                (glIsVertexArray(id) ? 1 : 0) + (glIsProgram(id) ? 1 : 0) +
                (glIsShader(id) ? 1 : 0) + (glIsFramebuffer(id) ? 1 : 0);
    }
    return live;
}

// Everything a frame can make on the way (meshes, the glyph atlas, a sprite's
// texture, the shadow map) goes with the renderer that made it.
TEST_F(RenderPixelTest, ARendererLeavesNoGlObjectBehind) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("stackyard-leak-test-" + std::to_string(getpid()) + ".png");
    const std::vector<unsigned char> rgba{255, 0, 0, 255, 0, 0, 255, 255};
    std::string error;
    ASSERT_TRUE(WritePng(file, {1, 2}, rgba, error)) << error;
    auto sprite = std::make_shared<Sprite>();
    sprite->image.file = file.string();
    Mesh("Cube", {0, 0, 0}, {1, 0, 0, 1});
    SceneObject& canvas = Canvas();
    Widget(canvas, {0, 0}, {50, 50}).AttachComponent<Image>().sprite = sprite;
    auto& label = Widget(canvas, {20, 380}, {150, 60}).AttachComponent<Text>();
    label.text = "WIN";
    label.fontSize = 40;
    engine_.RunFrame();
    const int before = LiveGlNames();
    {
        auto renderer = std::make_unique<FrameRenderer>();
        DriverAllocations driver;
        ASSERT_TRUE(renderer->Init(error)) << error;
        renderer->Draw(engine_, kSize);
        EXPECT_GT(LiveGlNames(), before);
    }
    std::filesystem::remove(file);
    glUseProgram(0);  // the program last in use (and its shaders) lives until then
    EXPECT_EQ(LiveGlNames(), before);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RenderPixelTest, BlendShapeWeightFillsTheTankFromTheBottom) {
    SceneObject& tank = engine_.scene.CreateObject("Tank");
    auto& fill = tank.AttachComponent<MorphRenderer>();  // a cylinder 2 tall
    fill.material()->color = {0, 1, 0, 1};
    fill.SetBlendShapeWeight(0, 50.0f);
    Render();
    const int cx = kSize.x / 2, cy = kSize.y / 2;
    // Half full: the lower half of the cylinder (y -1..0) shows, the upper not.
    EXPECT_GT(At(cx, cy - 40).g, 120);
    EXPECT_TRUE(IsBlack(At(cx, cy + 40)));

    fill.SetBlendShapeWeight(0, 0.0f);
    Render();
    EXPECT_TRUE(IsBlack(At(cx, cy - 40)));
}

// Looking straight down at a white ground, a cube held 2 m above it and the sun
// slanting down toward +x: the cube's shadow lies on the ground right of it.
TEST_F(RenderPixelTest, TheSunsShadowMapDarkensTheGroundUnderACaster) {
    Camera& camera = *Camera::Primary(engine_.scene);
    camera.transform().SetPosition({0, 10, 0});
    camera.transform().SetWorldEuler({90, 0, 0});
    Light& sun = *engine_.scene.FindComponents<Light>().front();
    sun.transform().SetWorldEuler({60, 90, 0});  // along (0.5, -0.87, 0)
    ShapeRenderer& ground = Mesh("Cube", {0, -0.05f, 0}, {1, 1, 1, 1});
    ground.transform().SetLocalScale({20, 0.1f, 20});
    ground.castsShadows = false;
    ShapeRenderer& caster = Mesh("Cube", {0, 2, 0}, {1, 0, 0, 1});

    // 2 m up, the shadow falls 0.9 to 1.4 m right of the cube's middle: about
    // 48 pixels at this distance. The same ground left of it stays in the sun.
    const int cx = kSize.x / 2, cy = kSize.y / 2;
    const auto litMinusShadowed = [&] {
        Render();
        const Rgba shadowed = At(cx + 48, cy), lit = At(cx - 48, cy);
        return (lit.r + lit.g + lit.b) - (shadowed.r + shadowed.g + shadowed.b);
    };
    sun.shadowMap = true;
    EXPECT_GT(litMinusShadowed(), 3 * 60);
    // Only the sun's casters: without one, or with shadows off, the ground is even.
    caster.castsShadows = false;
    EXPECT_LT(std::abs(litMinusShadowed()), 3 * 4);
    caster.castsShadows = true;
    sun.shadowMap = false;
    EXPECT_LT(std::abs(litMinusShadowed()), 3 * 4);
}

TEST_F(RenderPixelTest, LabelIsDrawnInsideItsRectangle) {
    SceneObject& canvas = Canvas();
    const glm::vec2 min{20, 380}, size{150, 60};
    auto& label = Widget(canvas, min, size).AttachComponent<Text>();
    label.text = "WIN";
    label.fontSize = 40;
    Render();
    const int inside = CountBright(20, 380, 170, 440);
    EXPECT_GT(inside, 200) << "the glyphs cover a good part of the rectangle";
    EXPECT_EQ(CountBright(0, 0, kSize.x, 370), 0);
    EXPECT_EQ(CountBright(0, 450, kSize.x, kSize.y), 0);
    EXPECT_EQ(CountBright(180, 370, kSize.x, 450), 0);
}

TEST_F(RenderPixelTest, ImageFillAndFadeGroupAlpha) {
    SceneObject& canvas = Canvas();
    auto& bar = Widget(canvas, {0, 0}, {200, 40}).AttachComponent<Image>();
    bar.color = {1, 1, 1, 1};
    bar.filled = true;
    bar.fillFraction = 0.25f;

    SceneObject& faded = Widget(canvas, {0, 100}, {100, 40});
    faded.AttachComponent<FadeGroup>().alpha = 0.5f;
    Widget(faded, {0, 0}, {100, 40}).AttachComponent<Image>().color = {1, 1, 1, 1};
    Render();
    EXPECT_GT(At(25, 20).r, 240);  // inside the filled quarter
    EXPECT_TRUE(IsBlack(At(100, 20)));
    const int half = At(50, 120).r;
    EXPECT_NEAR(half, 128, 8) << "half alpha over black";
}

// A widget turned about z draws turned about its pivot: a long bar pivoted
// at its middle, turned a quarter, stands upright there.
TEST_F(RenderPixelTest, ATurnedWidgetDrawsTurnedAboutItsPivot) {
    SceneObject& canvas = Canvas();
    SceneObject& bar = Widget(canvas, {135, 240}, {160, 20});
    bar.FindComponent<UiBox>()->pivot = {0.5f, 0.5f};
    bar.AttachComponent<Image>().color = {1, 1, 1, 1};
    bar.transform.SetLocalEuler({0, 0, 90});
    Render();
    EXPECT_GT(CountBright(130, 170, 140, 310), 1000) << "upright through the pivot";
    EXPECT_EQ(CountBright(60, 235, 120, 245), 0) << "nothing left where it lay";
    EXPECT_EQ(CountBright(150, 235, 210, 245), 0);
}

TEST_F(RenderPixelTest, ButtonsLookPressedWhileHeldAndDimmedWhenNotInteractable) {
    SceneObject& canvas = Canvas();
    SceneObject& play = Widget(canvas, {0, 0}, {100, 60});
    play.AttachComponent<Image>().color = {1, 1, 1, 1};
    play.AttachComponent<Button>();
    SceneObject& locked = Widget(canvas, {150, 0}, {100, 60});
    locked.AttachComponent<Image>().color = {1, 1, 1, 1};
    auto& lockedButton = locked.AttachComponent<Button>();
    lockedButton.interactable = false;
    lockedButton.disabledColor = {0.5f, 0.5f, 0.5f, 1.0f};
    Render();
    EXPECT_GT(At(50, 30).r, 250);
    EXPECT_NEAR(At(200, 30).r, 128, 6) << "tinted by its disabled colour";

    engine_.input.PressPointer({50, 30});
    Render();
    EXPECT_NEAR(At(50, 30).r, 199, 6) << "darker while the finger is on it";
    engine_.input.ReleasePointer({50, 30});
    Render();
    EXPECT_GT(At(50, 30).r, 250);
}

TEST_F(RenderPixelTest, ImagesShowTheirSpriteTheRightWayUp) {
    // Two rows: red on top, blue below.
    const auto file = std::filesystem::temp_directory_path() /
                      ("stackyard-sprite-test-" + std::to_string(getpid()) + ".png");
    const std::vector<unsigned char> rgba{255, 0, 0, 255, 0, 0, 255, 255};
    std::string error;
    ASSERT_TRUE(WritePng(file, {1, 2}, rgba, error)) << error;
    auto sprite = std::make_shared<Sprite>();
    sprite->image.path = "sprite.png";
    sprite->image.file = file.string();
    SceneObject& canvas = Canvas();
    auto& image = Widget(canvas, {0, 0}, {100, 100}).AttachComponent<Image>();
    image.sprite = sprite;
    Render();
    std::filesystem::remove(file);
    EXPECT_TRUE(IsRed(At(50, 90)));
    EXPECT_TRUE(IsBlue(At(50, 10)));
}

}  // namespace
}  // namespace stackyard::app
