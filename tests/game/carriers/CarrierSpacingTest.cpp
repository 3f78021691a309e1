#include <gmock/gmock.h>

#include <glm/glm.hpp>

#include "game/carriers/CarrierSpacing.h"
#include "platform/scene/Transform.h"
#include "tests/game/GameWorld.h"

namespace stackyard {
namespace {

using testing::GameWorld;

// Two carriers of the level, each with a drawn body as the part it moves.
struct TwoCarriers {
    TwoCarriers() {
        w.Start();
        for (SceneObject** carrier : {&a, &b}) {
            *carrier = &w.engine.scene.CreateObject(carrier == &a ? "A" : "B");
            SceneObject& body = (*carrier)->AddChild("Look");
            body.transform.SetLocalPosition({0.0f, 0.1f, 0.0f});
            auto& spacing = (*carrier)->AttachComponent<CarrierSpacing>();
            spacing.parts = {Ref<SceneObject>(body)};
            spacing.distance = 0.9f;
            spacing.speed = 2.0f;
            w.levels->personList.emplace_back(**carrier);
        }
        w.engine.RunFrame();
    }
    glm::vec3 Body(SceneObject* carrier) { return carrier->GetChild(0)->transform.position(); }

    GameWorld w;
    SceneObject* a = nullptr;
    SceneObject* b = nullptr;
};

// Carriers that meet are drawn apart, each stepping half the overlap, while
// they themselves stay where play put them; one that turns keeps its body on
// the same side; once apart, or a floor between them, the bodies come back.
TEST(CarrierSpacingTest, BodiesStepApartWhileTheCarriersStayPut) {
    TwoCarriers t;
    t.a->transform.SetPosition({0.0f, 0.0f, 0.0f});
    t.b->transform.SetPosition({0.3f, 0.0f, 0.0f});
    t.w.engine.RunSeconds(0.5);
    EXPECT_NEAR(t.Body(t.a).x, -0.3f, 1e-4f);
    EXPECT_NEAR(t.Body(t.b).x, 0.6f, 1e-4f);
    EXPECT_EQ(t.Body(t.a).y, 0.1f) << "across the ground only";
    EXPECT_EQ(t.a->transform.position(), glm::vec3(0.0f));
    EXPECT_EQ(t.b->transform.position(), glm::vec3(0.3f, 0.0f, 0.0f));

    t.a->transform.SetRotation(QuatFromEuler({0.0f, 90.0f, 0.0f}));
    t.w.engine.RunFrame();
    EXPECT_NEAR(t.Body(t.a).x, -0.3f, 1e-4f) << "turning keeps the body out of the way";
    EXPECT_NEAR(t.Body(t.a).z, 0.0f, 1e-4f);

    t.b->transform.SetPosition({0.3f, 2.0f, 0.0f});  // a floor up
    t.w.engine.RunSeconds(0.5);
    EXPECT_NEAR(t.Body(t.a).x, 0.0f, 1e-4f);
    EXPECT_NEAR(t.Body(t.b).x, 0.3f, 1e-4f);

    t.b->transform.SetPosition({0.0f, 0.0f, 0.0f});  // right on top of each other
    t.w.engine.RunSeconds(0.5);
    EXPECT_GT(glm::distance(t.Body(t.a), t.Body(t.b)), 0.8f) << "they still part";
}

}  // namespace
}  // namespace stackyard
