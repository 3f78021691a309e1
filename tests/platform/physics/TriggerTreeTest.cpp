#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/platform/physics/PhysicsScene.h"

namespace stackyard {
namespace {

using testing::BodyKind;

// Static triggers are met through a tree that is rebuilt as they come and go:
// a mover running along a row of them, while some are switched off and on
// every step, touches exactly the enabled ones it overlaps, step after step.
TEST(TriggerTreeTest, ContactsStayExactAsTriggersComeAndGoAndTheTreeIsRebuilt) {
    testing::PhysicsScene scene;
    scene.world.SetGravity({0, 0, 0});
    constexpr int kTriggers = 60;
    std::vector<SphereVolume*> triggers;
    for (int i = 0; i < kTriggers; ++i) {
        SceneObject& object = scene.Make<SphereVolume>("t", {2.0f * i, 0, 0}, true);
        auto* sphere = object.FindComponent<SphereVolume>();
        sphere->radius = 0.4f;
        triggers.push_back(sphere);
    }
    SceneObject& mover = scene.Make<SphereVolume>("m", {0.25f, 0, 0}, true, BodyKind::Kinematic);
    auto* sensor = mover.FindComponent<SphereVolume>();
    sensor->radius = 0.5f;

    int touches = 0;
    const uint64_t queriesBefore = scene.world.staticTriggerQueries();
    for (int frame = 0; frame < 240; ++frame) {
        // Distances to the triggers' centres are 0.25 m off a multiple of
        // 0.5 m: never at the 0.9 m where the shapes just meet.
        const float x = 0.25f + 0.5f * static_cast<float>(frame);
        mover.transform.SetPosition({x, 0, 0});
        for (int k = 0; k < 5; ++k) {
            SphereVolume& sphere = *triggers[static_cast<size_t>((frame * 7 + k * 13) % kTriggers)];
            sphere.SetEnabled(!sphere.enabled());
        }
        scene.engine.RunFrame();
        for (int i = 0; i < kTriggers; ++i) {
            const bool expected =
                triggers[static_cast<size_t>(i)]->enabled() && std::abs(x - 2.0f * i) < 0.9f;
            ASSERT_EQ(scene.world.IsTouching(*sensor, *triggers[static_cast<size_t>(i)]), expected)
                << "frame " << frame << ", trigger " << i;
            touches += expected ? 1 : 0;
        }
    }
    EXPECT_GT(touches, 60);  // the run met triggers, not only empty space
    EXPECT_GT(scene.world.staticTriggerQueries() - queriesBefore, 200u);  // one a step
}

}  // namespace
}  // namespace stackyard
