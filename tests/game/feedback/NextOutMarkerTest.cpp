#include <gmock/gmock.h>

#include "game/carriers/CarriedStack.h"
#include "game/feedback/NextOutMarker.h"
#include "platform/render/Camera.h"
#include "tests/game/GameWorld.h"
#include "tests/game/LevelParts.h"

namespace stackyard {
namespace {

using testing::AddGate;
using testing::AddSlots;
using testing::Carry;
using testing::GameWorld;

// The marker stands over whatever is on top: the last piece picked up, the
// one under it once the top goes into the house; it goes once the order no
// longer matters (one kind left, nothing left).
TEST(NextOutMarkerTest, StandsOverTheTopPieceAsTheStackChanges) {
    GameWorld w;
    SceneObject& body = w.playerTemplate.root();
    AddSlots(body, *body.FindComponent<PlayerDisplay>(), 4);
    SceneObject& label = body.AddChild("NextOut");
    auto& marker = body.AttachComponent<NextOutMarker>();
    marker.player = body.FindComponent<PlayerDisplay>();
    marker.marker = label;
    marker.lift = 0.5f;
    w.Start();
    w.game->isGameRunning = true;
    w.engine.RunFrame();
    PlayerDisplay& player = *w.Player();
    const NextOutMarker& shown = *player.FindComponent<NextOutMarker>();
    SceneObject& flag = *shown.marker;
    EXPECT_FALSE(flag.activeFlag()) << "nothing carried, nothing marked";

    const auto expectOver = [&](size_t slot) {
        w.engine.RunFrame();
        SceneObject& top = *player.myCollectPos[slot];
        ASSERT_TRUE(flag.activeFlag());
        EXPECT_EQ(shown.markedSlot(), &top);
        const glm::vec3 over = top.transform.position() + glm::vec3(0, 0.5f, 0);
        EXPECT_NEAR(glm::length(flag.transform.position() - over), 0.0f, 1e-4f);
    };
    Carry(player, {kWood, kBrick}, w.levels->materialList);
    expectOver(1);
    Carry(player, {kMetal}, w.levels->materialList);
    expectOver(2);
    // Walking moves the stack; the marker keeps to its top.
    player.transform().SetPosition(player.transform().position() + glm::vec3(3, 0, 5));
    expectOver(2);
    player.CloseMyBricks(false, nullptr);  // the top went into the house
    expectOver(1);
    player.CloseMyBricks(false, nullptr);
    w.engine.RunFrame();
    EXPECT_FALSE(flag.activeFlag()) << "one kind left: nothing to tell";
    player.CloseMyBricks(false, nullptr);
    w.engine.RunFrame();
    EXPECT_FALSE(flag.activeFlag());
    EXPECT_EQ(shown.markedSlot(), nullptr);
}

// It helps while the order of the stack matters: pieces of two kinds, or a top
// the house does not take next; not in the house, not outside play.
TEST(NextOutMarkerTest, ShowsOnlyWhileTheOrderOfTheStackMatters) {
    GameWorld w;
    SceneObject& body = w.playerTemplate.root();
    AddSlots(body, *body.FindComponent<PlayerDisplay>(), 4);
    GateDisplay& gate = AddGate(w.levelA.root(), {{kBrick, 0.0f}, {kWood, 1.0f}});
    w.Start();
    w.engine.RunSeconds(0.3);  // the gate hides its pieces: a brick is next
    PlayerDisplay& player = *w.Player();
    ASSERT_NE(player.myGate.Get(), nullptr);
    (void)gate;
    const struct {
        std::vector<int> load;
        bool inside, playing, helps;
    } cases[] = {
        {{}, false, true, false},
        {{kBrick, kBrick}, false, true, false},  // what the house wants, in any order
        {{kWood}, false, true, true},            // the house takes a brick first
        {{kBrick, kWood}, false, true, true},    // the wood goes in first
        {{kBrick, kWood}, true, true, false},    // delivering: it shows in the house
        {{kBrick, kWood}, false, false, false},
    };
    for (const auto& c : cases) {
        while (CarriedStack::AnyOccupied(player.myCollectPos)) {
            player.CloseMyBricks(false, nullptr);
        }
        Carry(player, c.load, w.levels->materialList);
        player.inside = c.inside;
        EXPECT_EQ(NextOutMarker::Helps(player, c.playing), c.helps)
            << c.load.size() << " carried, inside " << c.inside << ", playing " << c.playing;
    }
}

// With a camera the marker comes nearer it along the line of sight: where it
// shows on the screen stays over the top piece, and it faces the camera.
TEST(NextOutMarkerTest, ComesTowardTheCameraAlongTheLineOfSight) {
    GameWorld w;
    SceneObject& body = w.playerTemplate.root();
    AddSlots(body, *body.FindComponent<PlayerDisplay>(), 2);
    auto& marker = body.AttachComponent<NextOutMarker>();
    marker.player = body.FindComponent<PlayerDisplay>();
    marker.marker = body.AddChild("NextOut");
    marker.lift = 0.5f;
    marker.nearer = 0.9f;
    w.Start();
    w.game->isGameRunning = true;
    SceneObject& eye = w.engine.scene.CreateObject("Camera");
    eye.tag = "MainCamera";
    eye.transform.SetPosition({0, 8, -10});
    eye.transform.SetWorldEuler({35, 0, 0});
    const Camera& camera = eye.AttachComponent<Camera>();
    Carry(*w.Player(), {kBrick, kWood}, w.levels->materialList);
    w.engine.RunFrame();

    const SceneObject& flag = *w.Player()->FindComponent<NextOutMarker>()->marker;
    const glm::vec3 over =
        w.Player()->myCollectPos[1]->transform.position() + glm::vec3(0, 0.5f, 0);
    const glm::vec2 screen{540, 960};
    const glm::vec3 seen = camera.WorldToScreenPoint(flag.transform.position(), screen);
    const glm::vec3 wanted = camera.WorldToScreenPoint(over, screen);
    EXPECT_NEAR(glm::distance(glm::vec2(seen), glm::vec2(wanted)), 0.0f, 0.01f);
    EXPECT_NEAR(glm::distance(over, eye.transform.position()) -
                    glm::distance(flag.transform.position(), eye.transform.position()),
                0.9f, 1e-3f)
        << "nearer by its metres";
    EXPECT_NEAR(glm::dot(flag.transform.forward(), eye.transform.forward()), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace stackyard
