#include <gtest/gtest.h>

#include <cmath>

#include "app/render/ShadowMap.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"

namespace stackyard::app {
namespace {

// The sun's view of the ground a follow camera sees (13 m up, 11.5 m behind,
// looking down): it covers that ground, and as the camera follows the player
// it keeps its size and moves only in whole texels, so shadows do not crawl.
TEST(ShadowMapTest, TheSunsViewCoversTheSeenGroundAndMovesInWholeTexels) {
    Engine engine;
    SceneObject& eye = engine.scene.CreateObject("Camera");
    Camera& camera = eye.AttachComponent<Camera>();
    eye.transform.SetWorldEuler({48, 0, 0});
    const glm::vec3 sun = glm::normalize(glm::vec3(0.4f, -1.0f, 0.5f));
    const auto sunViewFrom = [&](glm::vec3 at) {
        eye.transform.SetPosition(at);
        return ShadowMap::FitSunView(camera.ProjectionMatrix(540.0f / 960.0f) * camera.ViewMatrix(),
                                     sun);
    };
    const glm::mat4 first = sunViewFrom({0, 13, -11.5f});
    // The player's spot and the ground ahead of it fall inside the map.
    for (const glm::vec3 ground : {glm::vec3(0, 0, 0), glm::vec3(0, 0, 12), glm::vec3(-5, 0, 4)}) {
        const glm::vec4 at = first * glm::vec4(ground, 1.0f);
        EXPECT_LT(std::abs(at.x), 1.0f);
        EXPECT_LT(std::abs(at.y), 1.0f);
        EXPECT_LT(std::abs(at.z), 1.0f);
    }
    // A caster standing up toward the sun is still in front of the far plane and behind the near
    // one.
    const glm::vec4 treeTop = first * glm::vec4(glm::vec3(0, 0, 0) - sun * 6.0f, 1.0f);
    EXPECT_GT(treeTop.z, -1.0f);

    for (const float step : {0.013f, 0.4f, 3.7f}) {
        const glm::mat4 moved = sunViewFrom({step, 13, -11.5f + step * 0.6f});
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                EXPECT_FLOAT_EQ(moved[column][row], first[column][row]) << "a new size of texel";
            }
        }
        for (int row = 0; row < 2; ++row) {
            const float texels = (moved[3][row] - first[3][row]) * ShadowMap::kSize / 2.0f;
            EXPECT_NEAR(texels, std::round(texels), 0.02f) << "moved by part of a texel";
        }
    }
}

}  // namespace
}  // namespace stackyard::app
