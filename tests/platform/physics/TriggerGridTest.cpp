#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/platform/physics/PhysicsScene.h"

namespace stackyard {
namespace {

using testing::BodyKind;

// Static triggers are met through a grid they leave and join: a mover running
// along a row of them, while some are switched off and on every step, touches
// exactly the enabled ones it overlaps, step after step.
TEST(TriggerGridTest, ContactsStayExactAsTriggersComeAndGo) {
    testing::PhysicsScene scene;
    scene.world.SetGravity({0, 0, 0});
    constexpr int kTriggers = 60;
    std::vector<SphereVolume*> triggers;
    for (int i = 0; i < kTriggers; ++i) {
        SceneObject& object = scene.Make<SphereVolume>("t", {2.0f * i, 0, 0}, true);
        auto* sphere = object.FindComponent<SphereVolume>();
        sphere->SetRadius(0.4f);
        triggers.push_back(sphere);
    }
    SceneObject& mover = scene.Make<SphereVolume>("m", {0.25f, 0, 0}, true, BodyKind::Kinematic);
    auto* sensor = mover.FindComponent<SphereVolume>();
    sensor->SetRadius(0.5f);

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

// Triggers far larger than the rest, triggers that join far outside the
// cells laid out so far (many of them, so the cells are laid out again), and
// triggers moved along the way: the mover touches exactly those it overlaps.
TEST(TriggerGridTest, LargeLateAndMovedTriggersAreMetExactly) {
    testing::PhysicsScene scene;
    scene.world.SetGravity({0, 0, 0});
    struct Placed {
        SceneObject* object;
        float radius;
    };
    std::vector<Placed> triggers;
    const auto add = [&](const glm::vec3& at, float radius) {
        SceneObject& object = scene.Make<SphereVolume>("t", at, true);
        object.FindComponent<SphereVolume>()->SetRadius(radius);
        triggers.push_back({&object, radius});
    };
    for (int i = 0; i < 40; ++i) {
        add({2.0f * i, 0, 0}, 0.4f);
    }
    add({40.0f, 0, 0}, 30.0f);
    SceneObject& mover = scene.Make<SphereVolume>("m", {0.25f, 0, 0}, true, BodyKind::Kinematic);
    auto* sensor = mover.FindComponent<SphereVolume>();
    sensor->SetRadius(0.5f);

    int touches = 0;
    for (int frame = 0; frame < 400; ++frame) {
        // The mover stands 0.25 m off a multiple of 0.5 m, every trigger's
        // centre on one: never where the shapes just meet.
        const float x = 0.25f + 0.5f * static_cast<float>(frame);
        mover.transform.SetPosition({x, 0, 0});
        if (frame == 20) {
            for (int i = 0; i < 60; ++i) {
                add({120.0f + 2.0f * i, 0, 0}, 0.4f);
            }
        }
        if (frame % 10 == 5) {
            // A row trigger moves ahead of the mover, into or out of the cells.
            SceneObject& moved = *triggers[static_cast<size_t>(frame / 10 % 40)].object;
            moved.transform.SetPosition({x + 1.75f + static_cast<float>(frame % 30), 0, 0});
        }
        scene.engine.RunFrame();
        for (size_t i = 0; i < triggers.size(); ++i) {
            const Placed& trigger = triggers[i];
            const float distance = std::abs(trigger.object->transform.position().x - x);
            const bool expected = distance < trigger.radius + 0.5f;
            ASSERT_EQ(
                scene.world.IsTouching(*sensor, *trigger.object->FindComponent<SphereVolume>()),
                expected)
                << "frame " << frame << ", trigger " << i;
            touches += expected ? 1 : 0;
        }
    }
    EXPECT_GT(touches, 200);
}

}  // namespace
}  // namespace stackyard
