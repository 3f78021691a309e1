/*
 * Checks how ObstacleDisplay fills its spawn points and when it shows what it placed. Each test
 * builds an ObstacleWorld, which authors a spawner inside the level template, may alter that
 * template through `authored`, and then calls Start, which runs the world and looks up the spawner
 * of the built level. `spawner` is null until then, so Placed, Shown and Point need Start first.
 * Placed reads names from the spawn points, while Shown reads active flags from the spawner's own
 * list.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/aux/ObstacleDisplay.h"
#include "tests/game/GameWorld.h"
#include "tests/platform/scene/FieldAccess.h"

namespace stackyard {
namespace {

using ::testing::ElementsAre;
using testing::GameWorld;

// Level "A" carries a spawner at (3, 0, 0) (5 units from the player's spawn)
// with `points` spawn points, each turned a little differently, and
// `templates` of the three obstacle templates Cone, Cube and Wall.
struct ObstacleWorld {
    ObstacleWorld(int points, int templates, bool random = false, bool direct = false) {
        // Placed reports obstacles by object name, so each template root needs a distinct one
        // before the level is built.
        for (auto [original, name] :
             {std::pair{&cone, "Cone"}, std::pair{&cube, "Cube"}, std::pair{&wall, "Wall"}}) {
            original->root().name = name;
        }
        SceneObject& object = w.levelA.root().AddChild("Obstacles");
        object.transform.SetLocalPosition({3, 0, 0});
        auto& spawner = object.AttachComponent<ObstacleDisplay>();
        SceneObject& spots = object.AddChild("SpawnPoints");
        for (int i = 0; i < points; ++i) {
            SceneObject& spot = spots.AddChild("Point" + std::to_string(i));
            spot.transform.SetLocalPosition({0, 0, 2.0f * static_cast<float>(i)});
            // Point 2, for example, stands at z = 4 turned by 60 degrees. The differing turns show
            // whether an obstacle took the rotation of its own point.
            spot.transform.SetWorldEuler({0, 30.0f * static_cast<float>(i), 0});
        }
        spawner.spawnPositions = spots;
        Template* all[] = {&cone, &cube, &wall};
        for (int i = 0; i < templates; ++i) {
            spawner.spawnObjectPrefabList.emplace_back(all[i]->root());
        }
        // Equal to the player's starting distance, so a test begins exactly on the boundary and a
        // step of 0.01 crosses it.
        spawner.spawnDetectDistance = 5.0f;
        authored = &spawner;
        spawner.randomSpawn = random;
        spawner.directOpenObject = direct;
    }
    // Changes to `authored` must come before this call to reach the built level. The frame lets
    // the spawner do its placing before a test reads the result.
    void Start() {
        w.Start();
        w.engine.RunFrame();
        spawner = w.engine.scene.FindComponent<ObstacleDisplay>();
        ASSERT_NE(spawner, nullptr);
    }
    SceneObject& Point(int i) { return *spawner->spawnPositions->GetChild(i); }
    // The name of the obstacle on each spawn point ("" for none).
    std::vector<std::string> Placed() {
        std::vector<std::string> names;
        for (const auto& spot : spawner->spawnPositions->children()) {
            // Looks at the first child alone; a test that cares about doubled obstacles has to
            // count the children itself.
            names.push_back(spot->children().empty() ? "" : spot->GetChild(0)->name);
        }
        return names;
    }
    std::vector<bool> Shown() {
        std::vector<bool> shown;
        for (const auto& obstacle : spawner->obstacleObjectList) {
            shown.push_back(obstacle->activeFlag());
        }
        return shown;
    }
    // The frame after the move gives the spawner a chance to react to the new distance.
    void PlayerAt(glm::vec3 position) {
        w.Player()->transform().SetPosition(position);
        w.engine.RunFrame();
    }

    GameWorld w;
    Template cone{"obstacles/cone"}, cube{"obstacles/cube"}, wall{"obstacles/wall"};
    ObstacleDisplay* authored = nullptr;  // in the level template
    ObstacleDisplay* spawner = nullptr;   // in the level built from it
};

TEST(ObstacleDisplayTest, InOrderOneObstacleATemplateAsFarAsSpawnPointsGo) {
    struct Case {
        int points;
        int templates;
        std::vector<std::string> placed;
    };
    const Case cases[] = {
        {5, 3, {"Cone", "Cube", "Wall", "", ""}},
        {3, 3, {"Cone", "Cube", "Wall"}},
        {2, 3, {"Cone", "Cube"}},  // fewer points than templates: what fits
        {0, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " points, " + std::to_string(c.templates));
        ObstacleWorld o(c.points, c.templates);
        o.Start();
        EXPECT_EQ(o.Placed(), c.placed);
        // Stops the test on a wrong size, since the loop below pairs obstacle i with point i.
        ASSERT_EQ(o.spawner->obstacleObjectList.size(),
                  static_cast<size_t>(std::min(c.points, c.templates)));
        for (size_t i = 0; i < o.spawner->obstacleObjectList.size(); ++i) {
            SceneObject& obstacle = *o.spawner->obstacleObjectList[i];
            EXPECT_EQ(obstacle.parent(), &o.Point(static_cast<int>(i)));
            EXPECT_EQ(obstacle.transform.localPosition(), glm::vec3(0.0f));
            const glm::quat turn = o.Point(static_cast<int>(i)).transform.rotation();
            // A quaternion and its negative describe the same rotation, so the absolute dot
            // product is compared with 1.
            EXPECT_NEAR(glm::abs(glm::dot(obstacle.transform.rotation(), turn)), 1.0f, 1e-5f);
            EXPECT_FALSE(obstacle.activeFlag()) << "closed until the player comes near";
        }
    }
}

TEST(ObstacleDisplayTest, RandomFillsOnlyEmptyPointsFromTheTemplates) {
    ObstacleWorld o(6, 3, true);
    // Occupies point 1 in the template before Start, leaving five of the six points to fill.
    o.authored->spawnPositions->GetChild(1)->AddChild("AuthoredRock");
    o.Start();
    const std::vector<std::string> placed = o.Placed();
    EXPECT_EQ(placed[1], "AuthoredRock");
    EXPECT_EQ(o.spawner->obstacleObjectList.size(), 5u);
    for (int i : {0, 2, 3, 4, 5}) {
        EXPECT_THAT(placed[static_cast<size_t>(i)], ::testing::AnyOf("Cone", "Cube", "Wall"));
        // Exactly one child shows that no point was drawn twice.
        EXPECT_EQ(o.Point(i).children().size(), 1u);
    }
}

TEST(ObstacleDisplayTest, NoTemplatesDoesNothingEvenWhenClosing) {
    ObstacleWorld o(3, 0);
    SceneObject& obstacle = o.authored->sceneObject().AddChild("AuthoredObstacle");
    // Puts an active obstacle in the list beforehand, so that closing the list would show up as
    // false in Shown.
    o.authored->obstacleObjectList.emplace_back(obstacle);
    o.Start();
    EXPECT_THAT(o.Placed(), ElementsAre("", "", ""));
    EXPECT_THAT(o.Shown(), ElementsAre(true)) << "nothing closed";
}

TEST(ObstacleDisplayTest, OpensOnceWhenThePlayerComesNearerThanTheDistance) {
    ObstacleWorld o(3, 3);
    o.Start();
    EXPECT_EQ(FieldOf<Ref<PlayerDisplay>>(*o.spawner, "_playerDisplay").Get(), o.w.Player())
        << "taken from the level manager";
    EXPECT_THAT(o.Shown(), ElementsAre(false, false, false)) << "exactly the distance: closed";
    // The spawner is at x = 3, so the distance is now 4.99, just under 5.
    o.PlayerAt({-1.99f, 0, 0});
    EXPECT_THAT(o.Shown(), ElementsAre(true, true, true));
    EXPECT_TRUE(o.spawner->allObjectOpen);
    o.PlayerAt({-20, 0, 0});
    // Closes one obstacle by hand while the player is far off. Opening again on the return to
    // distance 0 would turn it back on.
    o.spawner->obstacleObjectList[0]->SetActiveFlag(false);
    o.PlayerAt({3, 0, 0});
    EXPECT_THAT(o.Shown(), ElementsAre(false, true, true)) << "opened once only";
}

TEST(ObstacleDisplayTest, DirectOpenShowsAtOnceAndIgnoresThePlayer) {
    ObstacleWorld o(3, 2, false, true);
    o.Start();
    EXPECT_THAT(o.Shown(), ElementsAre(true, true));
    // Same probe as in the approach test: a reaction to the player standing on the spawner would
    // show this obstacle again.
    o.spawner->obstacleObjectList[1]->SetActiveFlag(false);
    o.PlayerAt({3, 0, 0});
    EXPECT_THAT(o.Shown(), ElementsAre(true, false));
    EXPECT_FALSE(o.spawner->allObjectOpen);
}

}  // namespace
}  // namespace stackyard
