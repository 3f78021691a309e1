#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/physics/PhysicsScene.h"

namespace stackyard {
namespace {

using testing::BodyKind;

// Trigger contacts are decided without Bullet's contact points: each case puts
// a static trigger and a kinematic body 2 cm inside or outside touching and
// expects the contact only for the former.
class OverlapTest : public ::testing::Test, protected testing::PhysicsScene {
protected:
    OverlapTest() { world.SetGravity({0, 0, 0}); }
};

using Shaper = std::function<void(SceneObject&)>;

Shaper Box(glm::vec3 size, glm::vec3 degrees = glm::vec3(0.0f)) {
    return [=](SceneObject& object) {
        object.AttachComponent<BoxVolume>().SetSize(size);
        object.transform.SetLocalEuler(degrees);
    };
}
Shaper Sphere(float radius) {
    return [=](SceneObject& object) { object.AttachComponent<SphereVolume>().SetRadius(radius); };
}
// Upright unless turned; `center` puts it off the object's origin.
Shaper Capsule(float radius, float height, glm::vec3 degrees = glm::vec3(0.0f),
               glm::vec3 center = glm::vec3(0.0f)) {
    return [=](SceneObject& object) {
        auto& capsule = object.AttachComponent<CapsuleVolume>();
        capsule.SetRadius(radius);
        capsule.SetHeight(height);
        capsule.SetCenter(center);
        object.transform.SetLocalEuler(degrees);
    };
}

struct OverlapCase {
    const char* name;
    Shaper trigger;  // static, at the origin
    Shaper body;     // kinematic, at `at`
    glm::vec3 at;
    bool overlaps;
};

TEST_F(OverlapTest, TriggerPairsOverlapExactlyWhenTheShapesMeet) {
    constexpr float kIn = -0.02f;
    constexpr float kOut = 0.02f;
    // A box's margin (4 cm at most) lies inside it and rounds its edges: the
    // 1 m box turned 45 degrees reaches 0.46 * sqrt(2) + 0.04 along x, not 0.707.
    const float edge = 0.46f * std::sqrt(2.0f) + 0.04f;
    const OverlapCase cases[] = {
        {"sphere, sphere: in", Sphere(0.4f), Sphere(0.5f), {0.9f + kIn, 0, 0}, true},
        {"sphere, sphere: out", Sphere(0.4f), Sphere(0.5f), {0.9f + kOut, 0, 0}, false},
        {"capsule side, sphere: in",
         Sphere(0.4f),
         Capsule(0.4f, 1.8f),
         {0.8f + kIn, 0.5f, 0},
         true},
        {"capsule side, sphere: out",
         Sphere(0.4f),
         Capsule(0.4f, 1.8f),
         {0.8f + kOut, 0.5f, 0},
         false},
        {"capsule cap, sphere: in", Sphere(0.4f), Capsule(0.4f, 1.8f), {0, 1.3f + kIn, 0}, true},
        {"capsule cap, sphere: out", Sphere(0.4f), Capsule(0.4f, 1.8f), {0, 1.3f + kOut, 0}, false},
        {"crossed capsules: in",
         Capsule(0.3f, 3.0f, {0, 0, 90}),
         Capsule(0.2f, 3.0f),
         {0.3f, 0, 0.5f + kIn},
         true},
        {"crossed capsules: out",
         Capsule(0.3f, 3.0f, {0, 0, 90}),
         Capsule(0.2f, 3.0f),
         {0.3f, 0, 0.5f + kOut},
         false},
        {"box face, capsule: in",
         Box({1, 1, 1}),
         Capsule(0.4f, 1.8f),
         {0.9f + kIn, 0.3f, 0.2f},
         true},
        {"box face, capsule: out",
         Box({1, 1, 1}),
         Capsule(0.4f, 1.8f),
         {0.9f + kOut, 0.3f, 0.2f},
         false},
        {"box top, capsule end: in",
         Box({2, 1, 2}),
         Capsule(0.4f, 1.8f),
         {0.3f, 1.4f + kIn, 0},
         true},
        {"box top, capsule end: out",
         Box({2, 1, 2}),
         Capsule(0.4f, 1.8f),
         {0.3f, 1.4f + kOut, 0},
         false},
        {"lying capsule over a box edge: in",
         Box({1, 1, 1}),
         Capsule(0.2f, 4.0f, {90, 0, 0}),
         {0.5f, 0.7f + kIn, 0},
         true},
        {"lying capsule over a box edge: out",
         Box({1, 1, 1}),
         Capsule(0.2f, 4.0f, {90, 0, 0}),
         {0.5f, 0.7f + kOut, 0},
         false},
        {"turned box edge, sphere: in",
         Box({1, 1, 1}, {0, 45, 0}),
         Sphere(0.3f),
         {edge + 0.3f + kIn, 0, 0},
         true},
        {"turned box edge, sphere: out",
         Box({1, 1, 1}, {0, 45, 0}),
         Sphere(0.3f),
         {edge + 0.3f + kOut, 0, 0},
         false},
        {"sphere inside a big box", Box({20, 20, 20}), Sphere(0.5f), {3, -2, 1}, true},
        {"box inside a big sphere", Sphere(10.0f), Box({1, 2, 1}, {10, 20, 30}), {2, 1, 0}, true},
        {"boxes: in", Box({1, 1, 1}), Box({1, 1, 1}), {1.0f + kIn, 0, 0}, true},
        {"boxes: out", Box({1, 1, 1}), Box({1, 1, 1}), {1.0f + kOut, 0, 0}, false},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& trigger = engine.scene.CreateObject("trigger");
        trigger.SetActiveFlag(false);
        c.trigger(trigger);
        trigger.FindComponent<Collider>()->SetTrigger(true);
        trigger.SetActiveFlag(true);
        SceneObject& body = engine.scene.CreateObject("body");
        body.SetActiveFlag(false);
        body.transform.SetPosition(c.at);
        c.body(body);
        AddBody(body, BodyKind::Kinematic);
        body.SetActiveFlag(true);
        engine.RunFrame();
        EXPECT_EQ(world.contactCount(), c.overlaps ? 1u : 0u);
        engine.scene.Destroy(trigger);
        engine.scene.Destroy(body);
        engine.RunFrame();
    }
}

// A character's capsule stands above its object's origin; a trigger reached
// only by the raised capsule meets it, one below the origin does not.
TEST_F(OverlapTest, AnOffCentreBodyShapeOverlapsWhereItStands) {
    SceneObject& high = Make("high", {0, 1.88f, 0}, true);
    high.FindComponent<BoxVolume>()->SetSize(
        {1, 0.2f, 1});  // bottom at 1.78: 2 cm into the capsule
    SceneObject& low = Make("low", {0, -0.15f, 0}, true);
    low.FindComponent<BoxVolume>()->SetSize({1, 0.2f, 1});  // top at -0.05: under the feet
    Runner({0, 0, 0});
    engine.RunFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"high+runner"}));
}

// A kinematic body's off-centre capsule turns with its object about the
// object's origin: tipped forward, it lies along +z.
TEST_F(OverlapTest, AnOffCentreShapeTurnsAboutItsObjectsOrigin) {
    SceneObject& ahead = Make("ahead", {0, 0.2f, 1.6f}, true);
    ahead.FindComponent<BoxVolume>()->SetSize({0.4f, 0.4f, 0.4f});  // from z = 1.4
    SceneObject& carrier = engine.scene.CreateObject("carrier");
    carrier.SetActiveFlag(false);
    carrier.transform.SetPosition({0, 0.2f, 0});
    AddBody(carrier, BodyKind::Kinematic);
    auto& capsule = carrier.AttachComponent<CapsuleVolume>();
    capsule.SetRadius(0.2f);
    capsule.SetHeight(1.8f);
    capsule.SetCenter({0, 0.9f, 0});  // from the origin up to 1.8
    carrier.SetActiveFlag(true);
    engine.RunFrame();
    EXPECT_EQ(world.contactCount(), 0u);
    carrier.transform.SetLocalEuler({90, 0, 0});  // now from the origin along +z to 1.8
    engine.RunFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"ahead+carrier"}));
    carrier.transform.SetLocalEuler({0, 0, 0});
    engine.RunFrame();
    EXPECT_EQ(world.contactCount(), 0u);
}

}  // namespace
}  // namespace stackyard
