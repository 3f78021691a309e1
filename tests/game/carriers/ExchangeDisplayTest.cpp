/*
 * Runs an ExchangeDisplay from the level template through a started world and samples its height
 * frame by frame. The setup gives it a turn, a disabled collider and a start scale, so the test
 * can see each of them handled on the live object. The heights then yield the range and the period
 * of the bobbing.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/carriers/ExchangeDisplay.h"
#include "platform/physics/BoxVolume.h"
#include "tests/game/GameWorld.h"
#include "tests/platform/scene/FieldAccess.h"

namespace stackyard {
namespace {

using testing::GameWorld;

TEST(ExchangeDisplayTest, LiftsGrowsInAndBobsHalfAUnitUpAndBackEveryTwoSeconds) {
    struct Case {
        const char* name;
        float parentHeight;  // of the group the display stands in
    };
    // The raised group shows that lift and bobbing add to the parent's height: rest is 0 + 1 + 1 =
    // 2 in the first case and 2 + 1 + 1 = 4 in the second.
    const Case cases[] = {{"at the level root", 0.0f}, {"in a raised group", 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld w;
        SceneObject& group = w.levelA.root().AddChild("Group");
        group.transform.SetLocalPosition({0.0f, c.parentHeight, 0.0f});
        SceneObject& object = group.AddChild("Exchange");
        object.transform.SetLocalPosition({3.0f, 1.0f, 4.0f});
        object.transform.SetWorldEuler({0.0f, 45.0f, 0.0f});
        auto& collider = object.AttachComponent<BoxVolume>();
        collider.SetEnabled(false);
        object.AttachComponent<ExchangeDisplay>().startScale = glm::vec3(1.5f);
        w.Start();
        w.engine.RunFrame();

        ExchangeDisplay& display = *w.engine.scene.FindComponent<ExchangeDisplay>();
        SceneObject& live = display.sceneObject();
        EXPECT_TRUE(std::any_of(w.levels->levelList.begin(), w.levels->levelList.end(),
                                [&](const auto& entry) { return entry == &live; }));
        EXPECT_TRUE(FieldOf<Ref<Collider>>(display, "_collider")->enabled());
        const float rest = c.parentHeight + 2.0f;  // lifted one unit

        float low = 1e9f, high = -1e9f;
        std::vector<int> tops;  // frames at which the top is reached
        // 360 frames are six seconds, room for about three cycles and so for at least two tops.
        for (int frame = 0; frame < 6 * 60; ++frame) {
            w.engine.RunFrame();
            const float y = live.transform.position().y;
            low = std::min(low, y);
            high = std::max(high, y);
            // The tolerance must stay tight: if a neighbouring frame also matched, a gap of 1
            // would appear among the expected 120s.
            if (std::abs(y - (rest + 0.5f)) < 1e-5f) {
                tops.push_back(frame);
            }
            if (frame == 30) {
                EXPECT_EQ(live.transform.localScale(), glm::vec3(1.5f)) << "grown in";
            }
        }
        // A frame sampled before the lift would pull the minimum below rest.
        EXPECT_NEAR(low, rest, 1e-4f);
        EXPECT_NEAR(high, rest + 0.5f, 1e-4f);
        // Up and down join without a gap: a cycle is 2 s, 120 frames.
        ASSERT_GE(tops.size(), 2u);
        for (size_t i = 1; i < tops.size(); ++i) {
            EXPECT_EQ(tops[i] - tops[i - 1], 120);
        }
        EXPECT_NEAR(glm::length(live.transform.worldEuler() - glm::vec3(0.0f)), 0.0f, 1e-3f)
            << "set upright";
    }
}

}  // namespace
}  // namespace stackyard
