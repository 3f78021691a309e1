/*
 * Runs the navigation system inside a real Engine: tests cut a mesh from the colliders under a
 * level object, send agents over it frame by frame, and check positions, paths, log lines and the
 * number of cuts. Most share a fixture whose constructor has already laid the floor. The usual
 * order is to place boxes, build the mesh, create agents, set goals and run frames; some tests
 * change that order on purpose, to fix what happens when a goal, an obstacle or a build comes
 * early or late. The last two tests do without the fixture, comparing two whole runs and checking
 * authored values.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavBlocker.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/NavMeshGeometry.h"
#include "platform/navigation/NavSurface.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxVolume.h"
#include "platform/physics/CapsuleVolume.h"
#include "platform/physics/DynamicBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"

namespace stackyard {
namespace {

// A 20 m x 20 m floor (top at y = 0) under a level root, with helpers to put
// boxes and agents on it.
class NavigationTest : public ::testing::Test {
protected:
    // Declaration order matters: the two references below are initialised from the engine, and the
    // constructor body then needs the level.
    Engine engine;
    NavigationSystem& navigation = engine.AddSystem<NavigationSystem>();
    SceneObject& level = engine.scene.CreateObject("level");

    // One metre thick and centred at y = -0.5, so the top is at 0; x and z run from -10 to 10.
    NavigationTest() { Box("floor", {0, -0.5f, 0}, {20, 1, 20}); }

    SceneObject& Box(const std::string& name, const glm::vec3& center, const glm::vec3& size,
                     SceneObject* parent = nullptr) {
        // Without a parent given, the box goes under the level root, which is the object the tests
        // hand to Build.
        SceneObject& box = engine.scene.CreateObject(name, parent ? parent : &level);
        // Kept inactive while it is put together, so that the volume first goes live with its
        // final place and size.
        box.SetActiveFlag(false);
        box.transform.SetPosition(center);
        box.AttachComponent<BoxVolume>().SetSize(size);
        box.SetActiveFlag(true);
        return box;
    }
    SceneObject& Obstacle(const glm::vec3& center, const glm::vec3& size) {
        SceneObject& box = Box("obstacle", center, size);
        // Box has already turned the object on, so the blocker joins an active object.
        box.AttachComponent<NavBlocker>();
        return box;
    }
    NavAgent& Agent(const glm::vec3& position) {
        // Created outside the level root, so the agent is not part of what Build(level) is given.
        SceneObject& object = engine.scene.CreateObject("agent");
        object.SetActiveFlag(false);
        object.transform.SetPosition(position);
        auto& agent = object.AttachComponent<NavAgent>();
        object.SetActiveFlag(true);
        return agent;
    }
    bool OnMesh(const glm::vec3& at, float range = 0.2f) const {
        // Just whether a point was found within the range counts; the point itself is dropped.
        glm::vec3 hit;
        return navigation.NearestPointOnMesh(at, range, hit);
    }
};

// Looks at x and z alone, so height plays no part. The third argument is half the size, and a
// point exactly on the border counts as outside.
bool Inside(const glm::vec3& p, const glm::vec3& center, const glm::vec3& half) {
    return std::abs(p.x - center.x) < half.x && std::abs(p.z - center.z) < half.z;
}

// The wall covers x from -4 to 4 and z from -0.5 to 0.5, across the straight line from start to
// goal, so the agent has to go round one end.
TEST_F(NavigationTest, AnAgentWalksAroundAnObstacleToItsDestinationAndStops) {
    const glm::vec3 wallCenter{0, 1, 0};
    const glm::vec3 wallHalf{4, 1, 0.5f};
    Box("wall", wallCenter, wallHalf * 2.0f);
    ASSERT_TRUE(navigation.Build(level));
    NavAgent& agent = Agent({0, 0, -5});
    ASSERT_TRUE(agent.SetGoal({0, 0, 5}));

    float closestToWall = 1e9f;
    int frames = 0;
    // The cap of 600 frames lets an agent that never arrives fail the test instead of hanging it.
    while (agent.hasPath() && frames < 600) {
        engine.RunFrame();
        ++frames;
        const glm::vec3 p = agent.transform().position();
        // The agent's centre must stay out of a box of half size 4.3 by 0.8, which is 0.3 m clear
        // of the wall. That is less than the agent's radius of 0.5, leaving some slack for cutting
        // corners.
        EXPECT_FALSE(Inside(p, wallCenter, wallHalf + glm::vec3(0.3f))) << "frame " << frames;
        closestToWall = std::min(closestToWall, std::abs(p.z));
    }
    const glm::vec3 end = agent.transform().position();
    EXPECT_LT(glm::distance(end, glm::vec3(0, 0, 5)), 0.06f);
    // 14 m at 3.5 m/s takes 4 s, or 240 frames at 60 a second; the limit of 360 leaves 2 s for
    // gaining speed, turning and slowing down.
    EXPECT_LT(frames, 60 * 6) << "about 14 m at 3.5 m/s";
    EXPECT_LT(closestToWall, 0.6f) << "it went past the wall's end, not off into the distance";
    EXPECT_GT(std::abs(agent.transform().forward().z), 0.5f) << "facing its way";

    engine.RunFrames(30);
    // Compared exactly, since an agent that has arrived must not creep at all, not even by a
    // rounding error.
    EXPECT_EQ(agent.transform().position(), end) << "it stays stopped";
    EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
}

TEST_F(NavigationTest, ADisabledAgentStopsAndNoLongerMovesItsObject) {
    ASSERT_TRUE(navigation.Build(level));
    NavAgent& agent = Agent({-5, 0, 0});
    agent.SetGoal({5, 0, 0});
    engine.RunFrames(30);
    const float reached = agent.transform().position().x;
    // Half a second of walking from x = -5 has to cover more than half a metre, which proves the
    // agent was under way before it is disabled.
    EXPECT_GT(reached, -4.5f);

    agent.SetEnabled(false);
    // A disabled agent refuses a new goal, and the frames that follow show that the old one no
    // longer pulls it either.
    EXPECT_FALSE(agent.SetGoal({5, 0, 5}));
    engine.RunFrames(30);
    EXPECT_EQ(agent.transform().position().x, reached);
    agent.transform().SetPosition({0, 3, 3});  // code moves it; the agent leaves it there
    engine.RunFrames(5);
    EXPECT_EQ(agent.transform().position(), glm::vec3(0, 3, 3));
    EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));

    // Enabled again it stands on the mesh where it was put, with no destination.
    agent.SetEnabled(true);
    engine.RunFrames(5);
    // The object was left 3 m above the floor, so enabling the agent brings it down onto the mesh.
    // The height gets a wider tolerance than x because a Recast mesh follows the ground only to
    // within its cell height.
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.15f);
    EXPECT_NEAR(agent.transform().position().x, 0.0f, 0.01f);
    EXPECT_FALSE(agent.hasPath());
}

TEST_F(NavigationTest, AnAgentMovedByCodeWalksOnFromThere) {
    ASSERT_TRUE(navigation.Build(level));
    NavAgent& agent = Agent({-5, 0, 0});
    agent.SetGoal({5, 0, 0});
    engine.RunFrames(10);
    // No new SetGoal follows, so the goal has to survive the move. From here it is about 7.8 m
    // away, some 2.2 s of walking, well within the 4 s allowed.
    agent.transform().SetPosition({0, 0, 6});
    engine.RunSeconds(4.0);
    EXPECT_LT(glm::distance(agent.transform().position(), glm::vec3(5, 0, 0)), 0.06f);
}

TEST_F(NavigationTest, OnlyStaticSolidGroundIsWalkable) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> make;  // turns a 4 m x 1 m x 4 m box into the case
        bool top;                                // its top is walkable
        bool beneath;                            // the floor it stands on is walkable
    };
    const Case cases[] = {
        {"a plain box is a platform", [](SceneObject&) {}, true, false},
        {"an obstacle", [](SceneObject& b) { b.AttachComponent<NavBlocker>(); }, false, false},
        {"under an obstacle", [](SceneObject& b) { b.parent()->AttachComponent<NavBlocker>(); },
         false, false},
        {"a turned obstacle",
         [](SceneObject& b) {
             // Turning by 45 degrees takes the box off the axes of the grid, so the blocked area
             // has to follow the rotated shape.
             b.AttachComponent<NavBlocker>();
             b.transform.SetWorldEuler({0, 45, 0});
         },
         false, false},
        {"a carrier", [](SceneObject& b) { b.AttachComponent<DynamicBody>().kinematic = true; },
         false, true},
        {"a trigger", [](SceneObject& b) { b.FindComponent<BoxVolume>()->SetTrigger(true); }, false,
         true},
        {"a disabled collider",
         [](SceneObject& b) { b.FindComponent<BoxVolume>()->SetEnabled(false); }, false, true},
    };
    for (const Case& c : cases) {
        // A group for each case keeps a blocker put on the parent from reaching the floor, and
        // lets one Destroy remove everything the case added.
        SceneObject& group = engine.scene.CreateObject("group", &level);
        SceneObject& box = Box(c.name, {3, 0.5f, 3}, {4, 1, 4}, &group);
        c.make(box);
        ASSERT_TRUE(navigation.Build(level)) << c.name;
        // The box stands on the floor and is 1 m high, so its top is at y = 1. A range of 0.1
        // keeps the two probes apart: neither can be answered by the other's surface.
        EXPECT_EQ(OnMesh({3, 1, 3}, 0.1f), c.top) << c.name;
        EXPECT_EQ(OnMesh({3, 0, 3}, 0.1f), c.beneath) << c.name;
        // Shows that a false result above means a hole at that spot and not a mesh lacking the
        // whole floor.
        EXPECT_TRUE(OnMesh({-5, 0, -5})) << c.name << ": the floor elsewhere";
        engine.scene.Destroy(group);
        // The frame after Destroy keeps this case's box out of the next case's mesh.
        engine.RunFrame();
    }
}

TEST_F(NavigationTest, AnAgentWalksUpARampOntoAPlatform) {
    Box("platform", {6, 1, 0}, {6, 2, 6});  // top at y = 2, from x = 3
    // Rising 2 m over about 5.5 m towards +x, meeting the platform's edge.
    const float angle = std::atan2(2.0f, 5.5f);
    // The slope's length is 2 / sin(angle), about 5.85 m, and 0.4 m more makes it overlap the
    // floor and the platform. Lowering the centre by 0.1 * cos(angle), half the thickness measured
    // upright, puts the upper face at y = 1 near the middle, x = 0.25.
    SceneObject& ramp = Box("ramp", {0.25f, 1 - 0.1f * std::cos(angle), 0},
                            {2.0f / std::sin(angle) + 0.4f, 0.2f, 3});
    // atan2 gives radians, about 0.35, while the Euler angles here are in degrees, about 20.
    ramp.transform.SetWorldEuler({0, 0, glm::degrees(angle)});
    ASSERT_TRUE(navigation.Build(level));
    NavAgent& agent = Agent({-5, 0, 0});
    ASSERT_TRUE(agent.SetGoal({6, 2, 0}));
    float halfwayHeight = -1;
    for (int frame = 0; frame < 60 * 6 && agent.hasPath(); ++frame) {
        engine.RunFrame();
        // Takes the height once, in the first frame past the middle of the ramp. The starting -1
        // means "not there yet" and fails the check below if the agent never gets that far.
        if (halfwayHeight < 0 && agent.transform().position().x > 0.25f) {
            halfwayHeight = agent.transform().position().y;
        }
    }
    EXPECT_NEAR(halfwayHeight, 1.0f, 0.25f) << "on the ramp's surface";
    EXPECT_LT(glm::distance(agent.transform().position(), glm::vec3(6, 2, 0)), 0.1f);
}

TEST_F(NavigationTest, ADestinationOffTheMeshBecomesTheNearestPointOnIt) {
    Obstacle({0, 1, 0}, {2, 2, 2});
    ASSERT_TRUE(navigation.Build(level));
    NavAgent& agent = Agent({-5, 0, 0});
    ASSERT_TRUE(agent.SetGoal({0, 0, 0}));
    const glm::vec3 goal = agent.destination();
    // The obstacle reaches 1 m from its centre, so the goal must lie at least 0.2 m beyond its
    // side.
    EXPECT_FALSE(Inside(goal, {0, 0, 0}, glm::vec3(1.2f))) << "clear of the obstacle";
    // The upper bound keeps the goal near: 1 m of obstacle plus 0.5 m of agent radius makes 1.5,
    // and the rest is slack for the grid and for corners.
    EXPECT_LT(glm::distance(goal, glm::vec3(0, 0, 0)), 1.6f + 0.3f);
    engine.RunSeconds(3.0);
    EXPECT_LT(glm::distance(agent.transform().position(), goal), 0.06f);

    // A point too far from the mesh is refused instead of being moved to the nearest edge, and the
    // agent is left without a path.
    EXPECT_FALSE(agent.SetGoal({0, 30, 40})) << "nowhere near the mesh";
    EXPECT_FALSE(agent.hasPath());
}

TEST_F(NavigationTest, AgentsCrossingPathsKeepApart) {
    ASSERT_TRUE(navigation.Build(level));
    NavAgent& a = Agent({-6, 0, 0});
    // Starting 5 cm off the other agent's line breaks the symmetry of a head-on meeting, which
    // gives each a side to turn to.
    NavAgent& b = Agent({6, 0, 0.05f});
    a.SetGoal({6, 0, 0});
    b.SetGoal({-6, 0, 0});
    float closest = 1e9f;
    // Runs until both have arrived, with a cap of 8 s; 12 m at 3.5 m/s takes about 3.4 s without
    // the detour.
    for (int frame = 0; frame < 60 * 8 && (a.hasPath() || b.hasPath()); ++frame) {
        engine.RunFrame();
        closest =
            std::min(closest, glm::distance(a.transform().position(), b.transform().position()));
    }
    // The radii add up to 1 m, so 0.8 allows a brief overlap of 0.2 m while they squeeze past.
    EXPECT_GT(closest, 0.8f) << "two agents of radius 0.5 never walk through each other";
    EXPECT_LT(glm::distance(a.transform().position(), glm::vec3(6, 0, 0)), 0.06f);
    EXPECT_LT(glm::distance(b.transform().position(), glm::vec3(-6, 0, 0)), 0.06f);
}

TEST_F(NavigationTest, StoppingDistanceEndsTheWalkEarly) {
    ASSERT_TRUE(navigation.Build(level));
    NavAgent& agent = Agent({-5, 0, 0});
    agent.arrivalDistance = 2.0f;
    agent.SetGoal({5, 0, 0});
    engine.RunSeconds(5.0);
    EXPECT_FALSE(agent.hasPath());
    // The goal at x = 5 less the arrival distance of 2 gives 3.
    EXPECT_NEAR(agent.transform().position().x, 3.0f, 0.15f);
}

TEST_F(NavigationTest, ADestinationAskedBeforeTheMeshIsWalkedToOnceItIsBuilt) {
    NavAgent& agent = Agent({-5, 0, 0});
    // With no mesh to measure against, the goal is accepted and kept; the agent must then stay
    // exactly where it is until a mesh exists.
    EXPECT_TRUE(agent.SetGoal({5, 0, 0}));
    engine.RunFrames(10);
    EXPECT_EQ(agent.transform().position(), glm::vec3(-5, 0, 0));
    ASSERT_TRUE(navigation.Build(level));
    engine.RunSeconds(4.0);
    EXPECT_LT(glm::distance(agent.transform().position(), glm::vec3(5, 0, 0)), 0.06f);
}

TEST_F(NavigationTest, NothingWalkableIsReportedAndLeavesNoMesh) {
    // A good mesh is built first, so the checks below show that a failed build also drops the mesh
    // that was there.
    ASSERT_TRUE(navigation.Build(level));
    SceneObject& empty = engine.scene.CreateObject("empty level");
    EXPECT_FALSE(navigation.Build(empty));
    EXPECT_FALSE(navigation.hasMesh());
    ASSERT_FALSE(engine.log.Lines().empty());
    EXPECT_EQ(engine.log.Lines().back(),
              "Navigation: no mesh under \"empty level\": nothing walkable");
}

TEST_F(NavigationTest, GroundTooWideForTheGridIsRefusedNotOverflowed) {
    // A width of 1e30 m divided into cells is far beyond any int, and converting such a float to
    // int is undefined in C++, so the size has to be refused before it becomes a cell count.
    Box("runaway", {0, -0.5f, 0}, {1e30f, 1, 1e30f});
    EXPECT_FALSE(navigation.Build(level));
    EXPECT_FALSE(navigation.hasMesh());
    ASSERT_FALSE(engine.log.Lines().empty());
    EXPECT_THAT(engine.log.Lines().back(), ::testing::HasSubstr("more than 8192 cells"));
}

TEST_F(NavigationTest, TurningAnObstacleOnCutsTheMeshAgain) {
    SceneObject& gate = Obstacle({0, 1, 0}, {20, 2, 1});  // closes the floor in two halves
    // Off before the build, so the first path can run straight through and reach the far side.
    gate.SetActiveFlag(false);
    ASSERT_TRUE(navigation.Build(level));
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(navigation.FindPath({0, 0, -5}, {0, 0, 5}, corners));
    EXPECT_LT(glm::distance(corners.back(), glm::vec3(0, 0, 5)), 0.1f);

    gate.SetActiveFlag(true);
    engine.RunFrame();
    // FindPath still succeeds when the goal is cut off: it gives a path to the nearest place that
    // can be reached, so the last corner has to be checked, not just the result.
    ASSERT_TRUE(navigation.FindPath({0, 0, -5}, {0, 0, 5}, corners));
    EXPECT_LT(corners.back().z, 0.0f) << "the walk ends this side of the gate";
}

// Asking again for the target being walked to keeps the goal; after the mesh
// is cut anew under that target, the same ask finds its nearest point again.
TEST_F(NavigationTest, TheSameTargetAskedAgainFollowsANewCutOfTheMesh) {
    // The crate covers x from 2 to 4 around the target, but is off for the first build.
    SceneObject& crate = Obstacle({3, 1, 0}, {2, 2, 2});
    crate.SetActiveFlag(false);
    ASSERT_TRUE(navigation.Build(level));
    NavAgent& agent = Agent({-5, 0, 0});
    const glm::vec3 target{3, 0, 0};
    ASSERT_TRUE(agent.SetGoal(target));
    EXPECT_LT(glm::distance(agent.destination(), target), 0.1f);
    engine.RunFrame();
    ASSERT_TRUE(agent.SetGoal(target));
    EXPECT_LT(glm::distance(agent.destination(), target), 0.1f) << "asked again: the same goal";

    crate.SetActiveFlag(true);  // stands on the target from now on
    // The mesh is cut again during this frame; asking before it would still find the old ground
    // under the crate.
    engine.RunFrame();
    ASSERT_TRUE(agent.SetGoal(target));
    EXPECT_FALSE(Inside(agent.destination(), {3, 0, 0}, glm::vec3(1.2f)))
        << "the goal moved off the crate";
    engine.RunSeconds(4.0);
    EXPECT_LT(glm::distance(agent.transform().position(), agent.destination()), 0.06f);
}

// A cut is reused only for the very geometry and settings it was made from,
// and is then the tile Recast makes of them; whatever changes the ground
// (a crate moved by a hair, another agent size) is cut anew, and an older cut
// still kept comes back as it was.
TEST_F(NavigationTest, AKeptCutIsReusedOnlyForWhatItWasCutFrom) {
    SceneObject& crate = Box("crate", {3, 0.5f, 3}, {1, 1, 1});
    NavMeshCache cache;
    // Makes the tile twice, with a new builder and through the cache, and expects the same bytes
    // or the same error from both. Returning a copy keeps earlier results valid whatever the cache
    // does with its own tiles later.
    auto cut = [&](const SceneObject& root, const NavMeshSettings& settings) {
        const NavMeshGeometry geometry = NavMeshGeometry::Collect(root, settings.maxSlope);
        NavMeshBuilder builder(settings);
        const auto fresh = builder.BuildTile(geometry);
        std::string error;
        const auto* kept = cache.Tile(geometry, settings, error);
        EXPECT_EQ(error, builder.error());
        EXPECT_EQ(kept != nullptr, fresh.has_value());
        if (kept && fresh) {
            EXPECT_TRUE(*kept == *fresh) << "a kept tile differs from a fresh cut";
        }
        return kept ? *kept : std::vector<unsigned char>{};
    };
    const NavMeshSettings settings;
    const auto first = cut(level, settings);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(cut(level, settings), first);
    // Two equal requests, one cut: the second was answered from the cache.
    EXPECT_EQ(cache.cuts(), 1u);

    struct Change {
        const char* what;
        glm::vec3 crateAt;
        NavMeshSettings settings;
    };
    NavMeshSettings wider = settings;
    wider.agentRadius = 0.8f;
    // The last case puts the crate back where it began, so it differs from the first cut in the
    // agent's radius alone. That shows the settings are part of what is compared.
    for (const Change& change : {Change{"moved by a hair", {3.0001f, 0.5f, 3}, settings},
                                 Change{"moved away", {-4, 0.5f, -4}, settings},
                                 Change{"a wider agent", {3, 0.5f, 3}, wider}}) {
        SCOPED_TRACE(change.what);
        const size_t before = cache.cuts();
        crate.transform.SetPosition(change.crateAt);
        cut(level, change.settings);
        EXPECT_EQ(cache.cuts(), before + 1);
    }
    crate.transform.SetPosition({3, 0.5f, 3});
    EXPECT_EQ(cut(level, settings), first);
    // The first cut and the three changes make 4; going back to the first state added none.
    EXPECT_EQ(cache.cuts(), 4u);

    SceneObject& empty = engine.scene.CreateObject("empty level");
    EXPECT_TRUE(cut(empty, settings).empty());
    // A failure is kept as well: the second request gives the same error, yet the count rises by
    // one for the two together.
    EXPECT_TRUE(cut(empty, settings).empty());  // the reason comes back with it
    EXPECT_EQ(cache.cuts(), 5u);
}

TEST_F(NavigationTest, ARebuildThatChangesNoGroundCopiesTheMeshItHas) {
    SceneObject& gate = Obstacle({0, 1, 0}, {20, 2, 1});
    ASSERT_TRUE(navigation.Build(level));
    // Asks for a rebuild though nothing has moved. The geometry comes out equal, so the count of
    // cuts stays at 1 after the frame.
    navigation.MarkChanged(gate);
    engine.RunFrame();
    EXPECT_TRUE(navigation.hasMesh());
    EXPECT_EQ(navigation.meshCuts(), 1u);
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(navigation.FindPath({0, 0, -5}, {0, 0, 5}, corners));
    EXPECT_LT(corners.back().z, 0.0f) << "the gate still closes the way";
}

TEST_F(NavigationTest, ASurfaceBuildsAtItsFirstFrameAndItsMeshGoesWithIt) {
    level.AttachComponent<NavSurface>();
    // Attaching the surface does not build anything yet, which leaves the rest of the level time
    // to be set up.
    EXPECT_FALSE(navigation.hasMesh());
    engine.RunFrame();
    EXPECT_TRUE(navigation.hasMesh());
    EXPECT_EQ(navigation.root(), &level);
    // The surface sits on the level root itself, so destroying the root takes the surface and its
    // mesh along.
    engine.scene.Destroy(level);
    engine.RunFrame();
    EXPECT_FALSE(navigation.hasMesh());
}

// Turns an object on at its first frame, as a level's spawners do.
class TurnOnAtStart : public Component {
    STACKYARD_COMPONENT(TurnOnAtStart)
public:
    // Not owned, and followed without a null check, so it must be set before the first frame runs.
    SceneObject* target = nullptr;
    void OnFirstFrame() override { target->SetActiveFlag(true); }
};

// A gate closed by a first frame after the surface's is in the mesh, which is
// cut once for that frame, not once before the gate and once after.
TEST_F(NavigationTest, ASurfaceCutsOnceWhatItsFirstFrameLeavesStanding) {
    SceneObject& gate = Obstacle({0, 1, 0}, {20, 2, 1});
    gate.SetActiveFlag(false);
    level.AttachComponent<NavSurface>();
    // Attached after the surface so that its first frame comes later, when the surface has already
    // asked for its mesh.
    level.AttachComponent<TurnOnAtStart>().target = &gate;
    engine.RunFrame();
    EXPECT_EQ(navigation.meshCuts(), 1u);
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(navigation.FindPath({0, 0, -5}, {0, 0, 5}, corners));
    EXPECT_LT(corners.back().z, 0.0f) << "the gate closes the way";
}

// A mesh put off is cut when first looked at (a query, an agent joining), from
// what stands then; with an agent waiting for a destination it is cut at once.
TEST_F(NavigationTest, APutOffMeshIsCutWhenFirstLookedAt) {
    navigation.BuildSoon(level);
    EXPECT_EQ(navigation.meshCuts(), 0u);
    // This query makes the cut that BuildSoon put off, with no frame run in between.
    EXPECT_TRUE(OnMesh({5, 0, 5}));
    EXPECT_EQ(navigation.meshCuts(), 1u);

    Obstacle({5, 1, 5}, {3, 2, 3});
    navigation.BuildSoon(level);
    // Joining the mesh forces the waiting cut too, so the count is 2 before anything is queried,
    // and the new obstacle is already in it.
    NavAgent& agent = Agent({-5, 0, -5});
    EXPECT_EQ(navigation.meshCuts(), 2u);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(OnMesh({5, 0, 5})) << "the obstacle stands in the mesh";

    ASSERT_TRUE(agent.SetGoal({-5, 0, 5}));
    Obstacle({-5, 1, 0}, {3, 2, 1});
    navigation.BuildSoon(level);
    // The agent now has a goal, so BuildSoon cuts straight away: the count is 3 without a query or
    // a frame.
    EXPECT_EQ(navigation.meshCuts(), 3u);
}

// Counts the trigger contacts its object hears.
class EnterCounter : public Component {
    STACKYARD_COMPONENT(EnterCounter)
public:
    int enters = 0;
    void OnOverlapBegin(Collider&) override { ++enters; }
};

TEST_F(NavigationTest, AWalkingAgentsTriggerMeetsTheTriggersOnItsWay) {
    engine.AddSystem<PhysicsWorld>();
    SceneObject& prop = engine.scene.CreateObject("prop");
    // The trigger and the counter are both in place before the prop goes live, so no contact can
    // come before there is something to count it.
    prop.SetActiveFlag(false);
    prop.transform.SetPosition({0, 0.5f, 0});
    prop.AttachComponent<BoxVolume>().SetTrigger(true);
    auto& counter = prop.AttachComponent<EnterCounter>();
    prop.SetActiveFlag(true);
    ASSERT_TRUE(navigation.Build(level));

    SceneObject& carrier = engine.scene.CreateObject("carrier");
    carrier.SetActiveFlag(false);
    carrier.transform.SetPosition({-5, 0, 0});
    carrier.AttachComponent<NavAgent>();
    carrier.AttachComponent<DynamicBody>().kinematic = true;
    auto& volume = carrier.AttachComponent<CapsuleVolume>();
    volume.SetTrigger(true);
    // The object's origin is at the agent's feet, so the capsule is raised by 1 m to stand around
    // its body.
    volume.SetCenter({0, 1, 0});
    carrier.SetActiveFlag(true);
    // The goal is given once the object is active.
    carrier.FindComponent<NavAgent>()->SetGoal({5, 0, 0});
    engine.RunSeconds(5.0);
    EXPECT_NEAR(carrier.transform.position().x, 5.0f, 0.06f);
    // One walk through the prop is one entry, however many frames the two triggers overlap.
    EXPECT_EQ(counter.enters, 1);
}

TEST(NavigationDeterminism, TwoRunsAgreeExactly) {
    // Builds a whole engine of its own on each call, so the two runs share no state. Positions are
    // returned by value because the agents are gone with the engine when it ends.
    auto run = [] {
        Engine engine;
        auto& navigation = engine.AddSystem<NavigationSystem>();
        SceneObject& level = engine.scene.CreateObject("level");
        SceneObject& floor = engine.scene.CreateObject("floor", &level);
        floor.transform.SetPosition({0, -0.5f, 0});
        floor.AttachComponent<BoxVolume>().SetSize({20, 1, 20});
        SceneObject& pillar = engine.scene.CreateObject("pillar", &level);
        pillar.transform.SetPosition({0, 1, 0});
        pillar.transform.SetWorldEuler({0, 30, 0});
        pillar.AttachComponent<BoxVolume>().SetSize({2, 2, 2});
        navigation.Build(level);
        std::vector<NavAgent*> agents;
        for (int i = 0; i < 4; ++i) {
            SceneObject& object = engine.scene.CreateObject("agent");
            object.transform.SetPosition({-6.0f + static_cast<float>(i), 0, -6});
            agents.push_back(&object.AttachComponent<NavAgent>());
            // Starts run from x = -6 to -3 and goals from 6 to 3, so the straight lines all cross
            // at the origin, where the pillar stands. That makes the agents avoid both it and each
            // other.
            agents.back()->SetGoal({6.0f - static_cast<float>(i), 0, 6});
        }
        // In 2.5 s an agent covers at most about 8.75 m of the 13 m or more to its goal, so the
        // positions are taken in mid-walk, where small differences would still show.
        engine.RunSeconds(2.5);
        std::vector<glm::vec3> placements;
        for (NavAgent* agent : agents) {
            placements.push_back(agent->transform().position());
        }
        return placements;
    };
    // Exact equality of floats is meant here; a tolerance would hide runs that slowly drift apart.
    EXPECT_EQ(run(), run());
}

TEST(NavigationAuthoring, BadAgentAndSurfaceValuesAreReported) {
    struct Case {
        const char* name;
        std::function<void(AuthoredCheck&)> check;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"agent",
         [](AuthoredCheck& c) {
             // Made without a scene object, so the check has to work from the field values alone.
             NavAgent a;
             a.speed = -1;
             a.radius = 0;
             a.Check(c);
         },
         {"speed -1 is below 0", "radius 0 is not above 0"}},
        {"surface",
         [](AuthoredCheck& c) {
             NavSurface s;
             s.cellSize = 0;
             // Exactly 90 is already an error, as the upper end of the range is excluded.
             s.maxSlope = 90;
             s.Check(c);
         },
         {"maxSlope 90 is outside 0 to 90 (excluded)", "cellSize 0 is not above 0"}},
        {"defaults",
         [](AuthoredCheck& c) {
             NavAgent{}.Check(c);
             NavSurface{}.Check(c);
         },
         {}},
    };
    for (const Case& c : cases) {
        AuthoredCheck check;
        c.check(check);
        // Compares the whole list, so wording and order count: maxSlope is reported before
        // cellSize although the case sets them the other way round. The defaults must give an
        // empty list.
        EXPECT_EQ(check.errors(), c.errors) << c.name;
    }
}

}  // namespace
}  // namespace stackyard
