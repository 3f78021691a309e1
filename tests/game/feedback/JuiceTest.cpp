#include <gmock/gmock.h>

#include <vector>

#include "game/carriers/CarriedStack.h"
#include "game/feedback/CameraPunch.h"
#include "game/feedback/CarryPose.h"
#include "game/feedback/SquashStretch.h"
#include "game/feedback/StackSway.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "tests/game/race/RaceWorld.h"

namespace stackyard {
namespace {

TEST(SquashStretchTest, AKickFlattensAndWidensThenSettlesOnTheAuthoredScale) {
    Engine engine;
    SceneObject& look = engine.scene.CreateObject("Look");
    look.transform.SetLocalScale({1.0f, 2.0f, 1.0f});
    auto& squash = look.AttachComponent<SquashStretch>();
    squash.Kick(0.2f);
    engine.RunFrame();
    const glm::vec3 kicked = look.transform.localScale();
    EXPECT_LT(kicked.y, 2.0f * 0.9f);
    EXPECT_GT(kicked.x, 1.05f);
    EXPECT_EQ(kicked.x, kicked.z);
    squash.Kick(0.2f);  // a second kick before the first settles starts from rest, not from it
    engine.RunFrames(30);
    EXPECT_TRUE(squash.settled());
    EXPECT_EQ(look.transform.localScale(), glm::vec3(1.0f, 2.0f, 1.0f));
}

// A carrier with a stack of three slots a column high, under a swaying root.
struct SwayWorld {
    SwayWorld() {
        stack = &engine.scene.CreateObject("Stack", &carrier);
        sway = &stack->AttachComponent<StackSway>();
        for (int i = 0; i < 3; ++i) {
            SceneObject& slot = engine.scene.CreateObject("Slot", stack);
            slot.transform.SetLocalPosition({0.0f, 0.4f + 0.2f * static_cast<float>(i), 0.0f});
            slots.emplace_back(slot);
        }
        engine.RunFrame();
    }
    Engine engine;
    SceneObject& carrier = engine.scene.CreateObject("Carrier");
    SceneObject* stack = nullptr;
    StackSway* sway = nullptr;
    std::vector<Ref<SceneObject>> slots;
};

TEST(StackSwayTest, TheStackTipsBackWhenTheCarrierSetsOffAndStandsUpWhenItKeepsPace) {
    SwayWorld w;
    w.carrier.transform.SetLocalEuler({0, 90, 0});  // facing +x: its forward is world x
    float x = 0.0f;
    float most = 0.0f;
    for (int frame = 0; frame < 20; ++frame) {
        x += 5.0f / 60.0f;  // from standing to 5 m/s at once
        w.carrier.transform.SetPosition({x, 0, 0});
        w.engine.RunFrame();
        most = std::min(most, w.sway->lean().x);
        // Leaning or not, the slots keep their order by height, so the stack
        // fills and empties as it would upright.
        EXPECT_EQ(CarriedStack::TopOccupiedSlot(w.slots), w.slots[2].Get());
        EXPECT_LT(w.slots[0]->transform.position().y, w.slots[1]->transform.position().y);
        EXPECT_LT(w.slots[1]->transform.position().y, w.slots[2]->transform.position().y);
    }
    EXPECT_LT(most, -2.0f);  // tipped back against the start
    EXPECT_NEAR(w.sway->lean().y, 0.0f, 0.5f);
    for (int frame = 0; frame < 240; ++frame) {
        x += 5.0f / 60.0f;
        w.carrier.transform.SetPosition({x, 0, 0});
        w.engine.RunFrame();
    }
    EXPECT_NEAR(w.sway->lean().x, 0.0f, 0.3f);  // steady pace: upright again
}

// The arms go up while the carrier carries, down when its load is gone, and
// down for good once the carrier itself is gone (the pose keeps no dead one).
TEST(CarryPoseTest, TheArmsFollowTheLoadAndTheCarrier) {
    testing::RaceWorld w({kBrick}, 4);
    SceneObject& body = w.enemy->sceneObject();
    auto& model = body.AttachComponent<ModelRenderer>();
    auto& pose = body.AttachComponent<CarryPose>();
    pose.look = model;
    const auto weightAfter = [&](double seconds) {
        w.engine.RunSeconds(seconds);
        return model.overlayWeight;
    };
    EXPECT_EQ(weightAfter(0.3), 0.0f);
    EXPECT_EQ(model.overlayClip, "Carry");
    w.Carry(1);
    EXPECT_EQ(weightAfter(0.3), 1.0f);
    w.enemy->myCollectPos[0]->SetActiveFlag(false);
    EXPECT_EQ(weightAfter(0.3), 0.0f);
    w.enemy->paintFillValue = 40;  // paint in the tank carries too
    EXPECT_EQ(weightAfter(0.3), 1.0f);
    w.engine.scene.Destroy(*w.enemy);
    EXPECT_EQ(weightAfter(0.3), 0.0f);
}

TEST(CameraPunchTest, ThePunchNarrowsTheViewBrieflyAndGivesBackTheAuthoredOne) {
    Engine engine;
    SceneObject& object = engine.scene.CreateObject("Camera");
    auto& camera = object.AttachComponent<Camera>();
    camera.fieldOfView = 60.0f;
    auto& punch = object.AttachComponent<CameraPunch>();
    punch.zoomDegrees = 8.0f;
    punch.seconds = 0.5f;
    punch.Punch();
    float narrowest = 60.0f;
    for (int frame = 0; frame < 10; ++frame) {
        engine.RunFrame();
        narrowest = std::min(narrowest, camera.fieldOfView);
    }
    EXPECT_LT(narrowest, 53.0f);
    EXPECT_GE(narrowest, 52.0f - 1e-3f);
    punch.Punch();  // again mid-way: the authored view is still what it returns to
    engine.RunFrames(40);
    EXPECT_FALSE(punch.punching());
    EXPECT_EQ(camera.fieldOfView, 60.0f);
}

}  // namespace
}  // namespace stackyard
