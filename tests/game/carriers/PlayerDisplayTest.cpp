#include <gmock/gmock.h>

#include <cmath>

#include "game/carriers/CarriedStack.h"
#include "game/materials/PropDisplay.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "tests/game/GameWorld.h"
#include "tests/game/LevelParts.h"
#include "tests/platform/scene/FieldAccess.h"

namespace stackyard {
namespace {

using testing::AddGate;
using testing::AddSlots;
using testing::GameWorld;
using testing::Piece;
using Event = MemoryAnalytics::Event;

const Color kBodyColour{0.8f, 0.2f, 0.1f, 1.0f};

// The game world with a player that has a body renderer, a tank with its fill
// body, six stack slots (three may be filled before it stops collecting) and
// gates as each test asks.
struct PlayerWorld {
    PlayerWorld() {
        SceneObject& body = w.playerTemplate.root();
        display = body.FindComponent<PlayerDisplay>();
        AddSlots(body, *display, 6);
        display->maxCollectCount = 3;
        auto& mesh = body.AddChild("Body").AttachComponent<ShapeRenderer>();
        mesh.assetMaterial = std::make_shared<Material>();
        mesh.assetMaterial->color = kBodyColour;
        display->myMesh = mesh;
        display->paintFill = display->myTank->AddChild("Fill").AttachComponent<MorphRenderer>();
    }
    GateDisplay& Gate(const std::vector<Piece>& pieces, bool paint = false, int index = 1,
                      const std::string& name = "Gate") {
        return AddGate(w.levelA.root(), pieces, paint, index, 0, name);
    }
    void Start(bool running = true) {
        w.Start();
        player = w.Player();
        if (running) {
            w.canvas->TapToPlayButtonClick();
        }
    }
    GateDisplay* LiveGate(const std::string& name) {
        for (const auto& gate : w.levels->gateList) {
            if (gate->name == name) {
                return gate->FindComponent<GateDisplay>();
            }
        }
        return nullptr;
    }
    Camera& MainCamera(const glm::vec3& euler) {
        SceneObject& object = w.engine.scene.CreateObject("Camera");
        object.tag = "MainCamera";
        object.transform.SetWorldEuler(euler);
        return object.AttachComponent<Camera>();
    }
    void Touch(glm::vec2 at) {
        w.engine.input.PressPointer(at);
        w.engine.RunFrame();
    }
    void Drag(glm::vec2 to) {
        w.engine.input.MovePointer(to);
        w.engine.RunFrame();
    }
    void Lift() {
        w.engine.input.ReleasePointer(w.engine.input.PointerPosition());
        w.engine.RunFrame();
    }
    glm::vec3 Facing() { return player->transform().forward(); }
    float Speed() { return player->FindComponent<Animator>()->GetFloat("yDir"); }
    int Money() { return w.engine.store->GetInt("Money"); }

    // A material prop standing on a spawn slot, ready to be touched.
    PropDisplay& Prop(int kind = kBrick) {
        SceneObject& spot = w.engine.scene.CreateObject("Spot");
        SceneObject& object = spot.AddChild("Prop");
        object.SetActiveFlag(false);
        object.tag = "Collect";
        object.AttachComponent<ShapeRenderer>();
        object.AttachComponent<PropTyper>().myIndex = kind;
        auto& prop = object.AttachComponent<PropDisplay>();
        object.AttachComponent<BoxVolume>().SetTrigger(true);
        object.SetActiveFlag(true);
        return prop;
    }

    GameWorld w;
    PlayerDisplay* display = nullptr;  // in the template
    PlayerDisplay* player = nullptr;   // live
};

void ExpectFacing(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(PlayerDisplayTest, RegistersItselfAndHidesTheFloorBannerAtItsFirstFrame) {
    PlayerWorld p;
    p.Start(false);
    ASSERT_NE(p.player, nullptr);
    EXPECT_EQ(FieldOf<Ref<PlayerDisplay>>(*p.player, "player").Get(), p.player);
    EXPECT_EQ(FieldOf<Ref<AnimatorDisplay>>(*p.player, "_animatorDisplay").Get(),
              p.player->FindComponent<AnimatorDisplay>());
    EXPECT_FALSE(p.w.canvas->goNextFloorText->sceneObject().activeFlag());
}

// Gates in list order: an inactive match, another index, then two matches.
TEST(PlayerDisplayTest, TakesTheFirstActiveGateOfItsFloorAndIndexAndItsColourAndMode) {
    for (bool paintGate : {false, true}) {
        SCOPED_TRACE(paintGate);
        PlayerWorld p;
        p.Gate({{kBrick, 0}}, paintGate, 1, "Hidden").sceneObject().SetActiveFlag(false);
        p.Gate({{kBrick, 0}}, paintGate, 2, "Other");
        GateDisplay& authored = p.Gate({{kBrick, 0}}, paintGate, 1, "Mine");
        authored.myMaterialsList = {std::make_shared<Material>(), nullptr,
                                    std::make_shared<Material>()};
        p.Gate({{kBrick, 0}}, paintGate, 1, "Later");
        p.Start();
        GateDisplay* mine = p.LiveGate("Mine");
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(p.player->myGate.Get(), mine);
        EXPECT_EQ(mine->_playerDisplay.Get(), p.player);
        EXPECT_EQ(mine->myMaterialsList[0]->color, kBodyColour);
        EXPECT_EQ(mine->myMaterialsList[2]->color, kBodyColour);
        EXPECT_EQ(p.player->myMaterial->color, kBodyColour);
        EXPECT_EQ(p.player->paint, paintGate);
        EXPECT_EQ(p.player->myTank->activeFlag(), paintGate);
        EXPECT_EQ(p.player->paintFill->sceneObject().activeFlag(), !paintGate);

        // A new floor keeps the gate held, its colour and its mode.
        p.player->myFloor = 2;
        p.player->GateChanger();
        EXPECT_EQ(p.player->myGate.Get(), mine);
        EXPECT_EQ(p.player->paint, paintGate);
    }

    PlayerWorld none;
    none.display->myFloor = 1;  // no gate on floor 1
    none.Gate({{kBrick, 0}}, true);
    none.Start();
    EXPECT_EQ(none.player->myGate.Get(), nullptr);
    EXPECT_FALSE(none.player->paint);
    EXPECT_TRUE(none.player->myTank->activeFlag());  // as authored
    EXPECT_EQ(none.player->myMaterial, nullptr);
}

// A virtual stick: the direction from where the finger went down, turned by
// the camera's heading (its pitch plays no part); the distance does not matter.
TEST(PlayerDisplayTest, SteeringFacesTheDragDirectionSeenFromTheCameraHeading) {
    struct Case {
        const char* name;
        glm::vec3 camera;
        std::vector<glm::vec2> path;  // where the finger goes down, then each move
        glm::vec3 facing;
    };
    const glm::vec3 start = glm::normalize(glm::vec3(1, 0, 1));  // facing before the touch
    const Case cases[] = {
        {"still finger", {0, 0, 0}, {{200, 300}, {200, 300}}, start},
        {"right", {0, 0, 0}, {{200, 300}, {260, 300}}, {1, 0, 0}},
        {"up", {0, 0, 0}, {{200, 300}, {200, 500}}, {0, 0, 1}},
        {"one pixel left", {0, 0, 0}, {{200, 300}, {199, 300}}, {-1, 0, 0}},
        {"back and forth", {0, 0, 0}, {{200, 300}, {400, 300}, {150, 300}}, {-1, 0, 0}},
        {"camera turned right, up", {0, 90, 0}, {{200, 300}, {200, 400}}, {1, 0, 0}},
        {"camera turned right, right", {0, 90, 0}, {{200, 300}, {300, 300}}, {0, 0, -1}},
        {"camera pitched and turned round, up", {35, 180, 0}, {{200, 300}, {200, 400}}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerWorld p;
        p.Start();
        p.MainCamera(c.camera);
        p.player->transform().SetWorldEuler({0, 45, 0});
        p.Touch(c.path[0]);
        ExpectFacing(p.Facing(), start);
        for (size_t i = 1; i < c.path.size(); ++i) {
            p.Drag(c.path[i]);
        }
        ExpectFacing(p.Facing(), c.facing);
        EXPECT_EQ(FieldOf<glm::vec2>(*p.player, "firstMousePosition"), c.path[0]);
    }
}

TEST(PlayerDisplayTest, FingerDownRunsFingerUpStopsAndOnlyWhileTheLevelRuns) {
    PlayerWorld p;
    p.Start(false);
    p.Touch({100, 100});
    p.Drag({200, 100});
    EXPECT_EQ(p.Speed(), 0.0f);  // not running yet: the touch is ignored
    ExpectFacing(p.Facing(), {0, 0, 1});
    p.Lift();

    p.w.canvas->TapToPlayButtonClick();
    p.Touch({100, 100});
    EXPECT_EQ(p.Speed(), 1.5f);
    EXPECT_TRUE(p.player->FindComponent<AnimatorDisplay>()->isWalk);
    p.Drag({200, 100});
    p.Lift();
    EXPECT_EQ(p.Speed(), 0.0f);
    EXPECT_TRUE(p.player->FindComponent<AnimatorDisplay>()->isIdle);

    // A new touch is a new stick centre: holding still there turns nothing,
    // though it is left of where the last touch began.
    p.Touch({50, 100});
    p.Drag({50, 100});
    ExpectFacing(p.Facing(), {1, 0, 0});
    EXPECT_EQ(p.Speed(), 1.5f);

    // A press and release within one frame still runs, steers and stops.
    p.w.engine.input.ReleasePointer({50, 100});
    p.w.engine.input.PressPointer({60, 100});
    p.w.engine.input.ReleasePointer({60, 100});
    p.w.engine.RunFrame();
    EXPECT_EQ(p.Speed(), 0.0f);
}

TEST(PlayerDisplayTest, PicksUpByTheLimitOfItsModeEvenBeforeTheLevelRuns) {
    struct Case {
        const char* name;
        bool paintMode;
        int carried;
        float fill;
        bool taken;
    };
    const Case cases[] = {
        {"one below the most", false, 2, 0.0f, true},
        {"at the most", false, 3, 0.0f, false},
        {"material mode ignores the tank", false, 0, 99.5f, true},
        {"tank just below full", true, 0, 98.9f, true},
        {"tank full", true, 0, 99.0f, false},
        {"paint mode ignores the stack", true, 3, 10.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerWorld p;
        p.Start(false);
        testing::Carry(*p.player, std::vector<int>(static_cast<size_t>(c.carried), kWood),
                       p.w.levels->materialList);
        p.player->paint = c.paintMode;
        p.player->paintFillValue = c.fill;
        PropDisplay& prop = p.Prop(kBrick);
        p.player->OnOverlapBegin(*prop.FindComponent<Collider>());
        EXPECT_EQ(prop.collected, c.taken);
        p.w.engine.RunSeconds(0.3);
        EXPECT_EQ(prop.sceneObject().activeFlag(), !c.taken);
        EXPECT_EQ(CarriedStack::OccupiedCount(p.player->myCollectPos),
                  c.carried + (c.taken ? 1 : 0));  // the prop's own flag: material
    }
}

// The count handed to the gate shows as the number of steps: every item here
// is a misfit worth 10 coins.
TEST(PlayerDisplayTest, EnteringItsGateDeliversTheStackOrTheWholeTankTimesItsResolution) {
    struct Case {
        const char* name;
        bool paintGate;
        int carried;
        int fillExponent;
        float fill;
        int steps;
    };
    const Case cases[] = {
        {"three woods", false, 3, 1, 0.0f, 3},
        {"nothing", false, 0, 1, 50.0f, 0},
        {"half units of paint", true, 2, 2, 37.5f, 74},
        {"fraction dropped", true, 0, 1, 37.9f, 37},
        {"empty tank", true, 0, 1, 0.0f, 0},
        // Below the minimum of 1 the resolution counts as 1 here as in the tank.
        {"resolution 0", true, 0, 0, 12.0f, 12},
        {"negative resolution", true, 0, -3, 12.0f, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerWorld p;
        p.display->fillExponent = c.fillExponent;
        p.Gate({{kBrick, 0, 5}}, c.paintGate);  // paint of colour 5 is never carried
        p.Start();
        p.w.levels->wallOpenCount = 1.0f;
        p.w.engine.RunSeconds(0.25);  // the gate has hidden its piece
        testing::Carry(*p.player, std::vector<int>(static_cast<size_t>(c.carried), kWood),
                       p.w.levels->materialList);
        p.player->paintFillValue = c.fill;
        p.w.engine.log.Clear();
        p.player->OnOverlapBegin(*p.player->myGate->FindComponent<Collider>());
        EXPECT_TRUE(p.player->inside);
        p.w.engine.RunSeconds(4.0);
        EXPECT_EQ(p.Money(), 10 * c.steps);
        EXPECT_EQ(p.w.engine.log.Lines(), c.paintGate ? std::vector<std::string>{"Start Paint"}
                                                      : std::vector<std::string>{});
    }
}

TEST(PlayerDisplayTest, OnlyTheVolumeOfItsOwnGateCountsForEntryAndExit) {
    PlayerWorld p;
    p.Gate({{kBrick, 0}}, false, 1, "Mine");
    p.Gate({{kBrick, 0}}, false, 1, "Twin");  // same index, not held
    p.Start();
    p.w.levels->wallOpenCount = 1.0f;
    testing::Carry(*p.player, {kBrick}, p.w.levels->materialList);
    Collider& twin = *p.LiveGate("Twin")->FindComponent<Collider>();
    Collider& mine = *p.LiveGate("Mine")->FindComponent<Collider>();
    p.w.engine.RunSeconds(0.25);

    p.player->OnOverlapBegin(twin);
    EXPECT_FALSE(p.player->inside);
    EXPECT_FALSE(p.LiveGate("Twin")->opening);
    EXPECT_EQ(CarriedStack::OccupiedCount(p.player->myCollectPos), 1);

    p.player->OnOverlapBegin(mine);
    EXPECT_TRUE(p.player->inside);
    EXPECT_TRUE(p.LiveGate("Mine")->pieceList[0]->activeFlag());
    p.player->OnOverlapEnd(twin);
    EXPECT_TRUE(p.player->inside);
    p.player->OnOverlapEnd(mine);
    EXPECT_FALSE(p.player->inside);
}

// The floor checkpoint at (3, 2, 20), the player's spawn point 1 at x = 2, the
// gate at height 0.
TEST(PlayerDisplayTest, FallingMoreThanTenBelowItsGatePutsItBackBeforeItsFloor) {
    struct Case {
        const char* name;
        float height;
        bool nextFloor, running, floorKnown;
        bool recovered;
    };
    const Case cases[] = {
        {"10.5 below", -10.5f, false, true, true, true},
        {"exactly 10 below", -10.0f, false, true, true, false},
        {"on the way to the next floor", -10.5f, true, true, true, false},
        {"level not running", -10.5f, false, false, true, false},
        {"no floor known", -10.5f, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerWorld p;
        p.Gate({{kBrick, 0}});
        p.Start(c.running);
        SceneObject& floor = p.w.engine.scene.CreateObject("Floor");
        floor.transform.SetPosition({3, 2, 20});
        if (c.floorKnown) {
            p.player->myFloorObject = floor;
        }
        p.player->nextFloor = c.nextFloor;
        const glm::vec3 fallen{5, c.height, 1};
        p.player->transform().SetPosition(fallen);
        p.w.engine.RunFrame();
        EXPECT_EQ(p.player->transform().position(), c.recovered ? glm::vec3(2, 2, 12.5f) : fallen);
    }
}

TEST(PlayerDisplayTest, TheFinishRunsOnceStopsInputRunsOnASecondThenWins) {
    PlayerWorld p;
    p.Start();
    SceneObject& line = p.w.engine.scene.CreateObject("FinishLine");
    auto& runner = line.AttachComponent<AnimatorDisplay>();  // any component can run it
    p.Touch({100, 100});
    runner.StartRoutine(p.player->Finish());
    EXPECT_TRUE(p.player->waitInput);
    p.Lift();  // ignored from now on
    p.w.engine.RunSeconds(0.5);
    runner.StartRoutine(p.player->Finish());  // reached again: nothing more starts
    p.w.engine.RunSeconds(0.45);
    EXPECT_EQ(p.Speed(), 1.5f);
    p.w.engine.RunSeconds(0.1);
    EXPECT_EQ(p.Speed(), 0.0f);
    EXPECT_EQ(p.w.Events().size(), 1u);  // only the start
    p.w.engine.RunSeconds(0.3);
    EXPECT_EQ(p.w.Events().back(), (Event{ProgressionStatus::Complete, "Complate The Game"}));
    p.player->FindComponent<AnimatorDisplay>()->ForwardMovement(2.0f);
    p.w.engine.RunSeconds(2.0);
    EXPECT_EQ(p.Speed(), 2.0f);  // no second sequence stopped it again
    EXPECT_EQ(p.w.Events().size(), 2u);
}

// Root motion through the character body: the running state carries the
// player along its facing at "yDir" units a second, and a wall stops it.
TEST(PlayerDisplayTest, RunsAlongItsFacingAtTheSpeedItWasGivenUntilAWallStopsIt) {
    PlayerWorld p;
    p.w.engine.AddSystem<PhysicsWorld>();
    p.w.engine.AddSystem<AnimatorSystem>();
    testing::MakeWalker(p.w.playerTemplate.root());
    testing::AddBlock(p.w.levelA.root(), "Ground", {0, -0.5f, 0}, {40, 1, 40});
    testing::AddBlock(p.w.levelA.root(), "Wall", {6.5f, 1, 0}, {1, 2, 10});  // face at x = 6
    p.Start();
    const glm::vec3 from = p.player->transform().position();  // spawn 0 of the world
    p.Touch({100, 100});
    p.Drag({200, 100});
    p.w.engine.RunSeconds(1.0);
    const glm::vec3 after = p.player->transform().position();
    EXPECT_NEAR(after.x - from.x, 1.5f, 0.1f);
    // The frame the finger went down, before any drag, ran along the old facing.
    EXPECT_NEAR(after.z - from.z, 1.5f / 60, 0.01f);
    EXPECT_NEAR(after.y, 0.0f, 0.05f);

    p.w.engine.RunSeconds(8.0);
    EXPECT_NEAR(p.player->transform().position().x, 6.0f - 0.4f, 0.05f);
    p.Lift();
    p.w.engine.RunSeconds(0.5);
    const glm::vec3 stopped = p.player->transform().position();
    p.w.engine.RunSeconds(0.5);
    EXPECT_LT(glm::distance(p.player->transform().position(), stopped), 1e-3f);
}

}  // namespace
}  // namespace stackyard
