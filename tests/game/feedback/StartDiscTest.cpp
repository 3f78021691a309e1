#include <gmock/gmock.h>

#include "game/feedback/StartDisc.h"
#include "platform/render/ShapeRenderer.h"
#include "tests/game/GameWorld.h"

namespace stackyard {
namespace {

using testing::GameWorld;

// A start disc stays through the menu and the countdown, shrinks away once
// play starts and is gone for the rest of the level, outcome included.
TEST(StartDiscTest, ShownUntilPlayStartsThenShrinksAwayForGood) {
    GameWorld w;
    SceneObject& mark = w.sceneTemplate.root().AddChild("StartMark");
    mark.transform.SetLocalScale({1.2f, 0.02f, 1.2f});
    mark.AttachComponent<ShapeRenderer>().mesh = "Cylinder";
    mark.AttachComponent<StartDisc>().seconds = 0.4f;
    w.Start();
    SceneObject* disc = &w.engine.scene.FindComponent<StartDisc>()->sceneObject();
    ASSERT_NE(disc, nullptr);
    const ShapeRenderer& look = *disc->FindComponent<ShapeRenderer>();

    w.engine.RunSeconds(3.0);
    EXPECT_EQ(disc->transform.localScale(), glm::vec3(1.2f, 0.02f, 1.2f)) << "the menu";
    EXPECT_TRUE(look.visible);

    w.game->StartGame();
    w.engine.RunSeconds(0.2);
    const glm::vec3 going = disc->transform.localScale();
    EXPECT_LT(going.x, 1.1f);
    EXPECT_GT(going.x, 0.1f);
    EXPECT_EQ(going.x, going.z);
    EXPECT_EQ(going.y, 0.02f) << "flat as it was";
    EXPECT_TRUE(look.visible);

    w.engine.RunSeconds(0.25);
    EXPECT_FALSE(look.visible);
    w.game->LevelComplete();
    w.engine.RunSeconds(1.0);
    EXPECT_FALSE(look.visible) << "gone for the rest of the level";
}

}  // namespace
}  // namespace stackyard
