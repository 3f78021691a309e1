/*
 * Checks how an Animator steps through an AnimationGraph: which transition a frame takes, how
 * blend weights and root motion follow a float, which behaviours are told and what validation
 * reports. CharacterController builds the graph for the fixture and for two of the standalone
 * tests; the fixture puts it on an object in an Engine that has an AnimatorSystem. Tests set
 * parameters or raise triggers first and then run frames, because the state changes only when a
 * frame runs. The two recording components sit on the same object as the Animator and keep what it
 * tells them.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/animation/RootMotionReceiver.h"
#include "platform/animation/StateBehaviour.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"

namespace stackyard {
namespace {

// Records the state calls it gets, as "enter Locomotion" / "exit Locomotion".
class RecordingBehaviour : public StateBehaviour {
    STACKYARD_COMPONENT(RecordingBehaviour)
public:
    std::vector<std::string> calls;
    void OnStateBegin(Animator&, const AnimatorState& state) override {
        calls.push_back("enter " + state.name);
    }
    void OnStateEnd(Animator&, const AnimatorState& state) override {
        calls.push_back("exit " + state.name);
    }
};

class RecordingBody : public Component, public RootMotionReceiver {
    STACKYARD_COMPONENT(RecordingBody)
public:
    // Starts at -1 on each axis, which no check expects, so a body that was never called cannot
    // pass for one that was told to stop.
    glm::vec3 velocity{-1.0f};
    void ReceiveRootMotion(const glm::vec3& v, double) override { velocity = v; }
};

// A character machine: stand / walk / run blended by "yDir" in Locomotion, which
// walks forward at 1.5 units a second per unit of "yDir"; a one-off Jump.
std::shared_ptr<AnimationGraph> CharacterController() {
    // Each call builds a new graph, so a test can break its copy without affecting another.
    auto c = std::make_shared<AnimationGraph>();
    c->parameters = {
        {"Run", "trigger"}, {"Idle", "trigger"}, {"Jump", "trigger"}, {"yDir", "float"}};
    AnimatorState idle{.name = "Idle", .motion = "Stand"};
    // The blend entries are out of threshold order on purpose (2, 0, 1): the weights must come
    // from neighbouring thresholds, not from neighbouring entries.
    AnimatorState locomotion{.name = "Locomotion",
                             .blendParameter = "yDir",
                             .blend = {{"Run", 2.0f}, {"Stand", 0.0f}, {"Walk", 1.0f}},
                             .rootMotionPace = 1.5f,
                             .paceParameter = "yDir",
                             .behaviours = {"RecordingBehaviour"}};
    // With a length of 0.5 s and no looping, the exitTime of 1.0 on the way out of Jump is reached
    // after 0.5 s.
    AnimatorState jump{.name = "Jump", .motion = "Jump", .length = 0.5f, .loop = false};
    c->states = {idle, locomotion, jump};
    // The validation test appends to these lists and expects the indices 4 and 5, so adding an
    // entry here shifts its messages.
    c->transitions = {
        {.from = "Any", .to = "Locomotion", .trigger = "Run"},
        {.from = "Locomotion", .to = "Idle", .trigger = "Idle"},
        {.from = "Any", .to = "Jump", .trigger = "Jump"},
        {.from = "Jump", .to = "Locomotion", .exitTime = 1.0f},
    };
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        engine.AddSystem<AnimatorSystem>();
        SceneObject& object = engine.scene.CreateObject("Hero");
        // The object stays inactive until the graph and the behaviour are in place, so the
        // Animator finds both when it becomes active.
        object.SetActiveFlag(false);
        animator = &object.AttachComponent<Animator>();
        animator->controller = CharacterController();
        behaviour = &object.AttachComponent<RecordingBehaviour>();
        character = &object;
        object.SetActiveFlag(true);
    }
    Engine engine;
    SceneObject* character = nullptr;
    Animator* animator = nullptr;
    RecordingBehaviour* behaviour = nullptr;
};

TEST_F(AnimatorTest, TriggersTakeTransitionsAndAnUnconsumedTriggerWaitsForOne) {
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->RaiseTrigger("Run");
    engine.RunFrame();
    EXPECT_EQ(animator->currentStateName(), "Locomotion");
    EXPECT_FALSE(animator->GetTrigger("Run"));  // consumed by the transition

    // Firing Run again in Locomotion: "Any" never re-enters the state it leads
    // to, so the trigger stays set for as long as nothing takes it.
    animator->RaiseTrigger("Run");
    engine.RunFrames(3);
    EXPECT_TRUE(animator->GetTrigger("Run"));
    animator->RaiseTrigger("Idle");
    // Run is still set from before, yet the state after this frame is Idle: one frame takes one
    // transition, and Run has to wait for the next.
    engine.RunFrame();
    EXPECT_EQ(animator->currentStateName(), "Idle");
    engine.RunFrame();  // the waiting trigger takes the next way out
    EXPECT_EQ(animator->currentStateName(), "Locomotion");
    EXPECT_FALSE(animator->GetTrigger("Run"));

    animator->RaiseTrigger("Idle");
    // Cleared before any frame could take it, so the animator stays in Locomotion.
    animator->ClearTrigger("Idle");
    engine.RunFrame();
    EXPECT_EQ(animator->currentStateName(), "Locomotion");
}

TEST_F(AnimatorTest, ExitTimeReturnsAfterTheStatePlaysThrough) {
    engine.SetFixedFrameTime(0.1);
    animator->RaiseTrigger("Jump");
    engine.RunFrame();
    ASSERT_EQ(animator->currentStateName(), "Jump");
    engine.RunFrames(4);  // 0.4 of 0.5 s played
    EXPECT_EQ(animator->currentStateName(), "Jump");
    // The fifth frame lands on 0.5 s, where summed steps may fall just short; the sixth makes the
    // result independent of rounding.
    engine.RunFrames(2);
    EXPECT_EQ(animator->currentStateName(), "Locomotion");
}

TEST_F(AnimatorTest, BlendWeightsFollowTheFloatBetweenNeighbouringThresholds) {
    animator->RaiseTrigger("Run");
    engine.RunFrame();
    struct Case {
        float yDir;
        std::vector<std::pair<std::string, float>> motions;
    };
    // At or beyond the outer thresholds a single motion has the full weight. In between, the pair
    // around the value shares it: 1.5 lies halfway from Walk (1) to Run (2), so each gets 0.5.
    // Exactly on the inner threshold 1, Run is still listed, with weight 0. The values are binary
    // fractions, so they can be compared exactly.
    const Case cases[] = {
        {-1.0f, {{"Stand", 1.0f}}},
        {0.0f, {{"Stand", 1.0f}}},
        {0.25f, {{"Stand", 0.75f}, {"Walk", 0.25f}}},
        {1.0f, {{"Walk", 1.0f}, {"Run", 0.0f}}},
        {1.5f, {{"Walk", 0.5f}, {"Run", 0.5f}}},
        {2.0f, {{"Run", 1.0f}}},
        {7.0f, {{"Run", 1.0f}}},
    };
    for (const Case& c : cases) {
        // No frame runs inside this loop, so CurrentMotions has to follow the float at once.
        animator->SetFloat("yDir", c.yDir);
        std::vector<std::pair<std::string, float>> got;
        for (const auto& m : animator->CurrentMotions()) {
            got.emplace_back(std::string(m.motion), m.weight);
        }
        EXPECT_EQ(got, c.motions) << "yDir " << c.yDir;
    }
}

TEST_F(AnimatorTest, RootMotionMovesAlongTheFacingAtPaceTimesTheFloat) {
    engine.SetFixedFrameTime(0.25);
    character->transform.SetWorldEuler({0, 90, 0});  // facing +x
    animator->SetFloat("yDir", 2.0f);
    engine.RunFrame();  // Idle has no root motion
    EXPECT_EQ(character->transform.position(), glm::vec3(0.0f));

    animator->RaiseTrigger("Run");
    // The frame that takes the transition already moves the character: 4 frames of 0.25 s at 3
    // units a second give 3 units.
    engine.RunFrames(4);  // 1.5 * 2 units a second for 1 s
    EXPECT_TRUE(
        glm::all(glm::epsilonEqual(character->transform.position(), glm::vec3(3, 0, 0), 1e-4f)));

    // Tilted up or down, the character still moves over the ground only.
    character->transform.SetWorldEuler({-30, 0, 0});
    animator->SetFloat("yDir", 1.0f);
    // Half a second at 1.5 gives 0.75 along z. The pace is kept in full despite the tilt; merely
    // flattening the tilted facing would give about 0.65.
    engine.RunFrames(2);
    EXPECT_TRUE(glm::all(
        glm::epsilonEqual(character->transform.position(), glm::vec3(3, 0, 0.75f), 1e-4f)));

    // The animator is still in Locomotion with yDir at 1, so only this flag holds the character in
    // place.
    animator->followRootMotion = false;
    engine.RunFrame();
    EXPECT_TRUE(glm::all(
        glm::epsilonEqual(character->transform.position(), glm::vec3(3, 0, 0.75f), 1e-4f)));
}

TEST_F(AnimatorTest, ABodyOnTheObjectReceivesTheVelocityInsteadOfTheTransformMoving) {
    auto& body = character->AttachComponent<RecordingBody>();
    animator->SetFloat("yDir", 2.0f);
    animator->RaiseTrigger("Run");
    engine.RunFrame();
    // This is a velocity, 1.5 * 2 along the unrotated facing +z, and not the distance covered in
    // one frame.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(body.velocity, glm::vec3(0, 0, 3), 1e-5f)));
    EXPECT_EQ(character->transform.position(), glm::vec3(0.0f));

    animator->RaiseTrigger("Idle");  // a state without root motion stops the body
    engine.RunFrame();
    EXPECT_EQ(body.velocity, glm::vec3(0.0f));
}

TEST_F(AnimatorTest, BehavioursHearEnterAndExitOfTheStatesThatNameThem) {
    animator->RaiseTrigger("Run");
    engine.RunFrame();
    animator->RaiseTrigger("Jump");
    engine.RunFrame();
    // Longer than the 0.5 s of Jump, to leave room for the frame that takes the exit.
    engine.RunSeconds(0.6);  // Jump plays out and returns
    EXPECT_EQ(behaviour->calls, (std::vector<std::string>{"enter Locomotion", "exit Locomotion",
                                                          "enter Locomotion"}));
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersChangeNothingAndAreLoggedOnce) {
    animator->RaiseTrigger("Dance");
    animator->RaiseTrigger("Dance");
    animator->SetFloat("Run", 3.0f);  // a trigger, not a float
    EXPECT_EQ(animator->GetFloat("Run"), 0.0f);
    EXPECT_FALSE(animator->GetTrigger("Run"));
    // Repeating the same mistake adds no line: Dance is raised twice, and Run is both set and read
    // as a float.
    EXPECT_EQ(engine.log.Lines(), (std::vector<std::string>{
                                      "Animator Hero: no trigger parameter \"Dance\"",
                                      "Animator Hero: no float parameter \"Run\"",
                                  }));
}

TEST(AnimatorSystemTest, AnAnimatorActiveBeforeTheSystemWasAddedJoinsIt) {
    Engine engine;
    // There is no AnimatorSystem yet, so the object becomes active with nothing to join; AddSystem
    // has to pick it up later.
    auto& animator = engine.scene.CreateObject("early").AttachComponent<Animator>();
    animator.controller = CharacterController();
    engine.RunFrame();
    auto& system = engine.AddSystem<AnimatorSystem>();
    animator.RaiseTrigger("Run");
    engine.RunFrames(2);
    EXPECT_EQ(animator.currentStateName(), "Locomotion");
    EXPECT_EQ(system.animatorCount(), 1u);
    // Deactivating takes the animator out of the system immediately, without a frame in between.
    animator.sceneObject().SetActiveFlag(false);
    EXPECT_EQ(system.animatorCount(), 0u);
}

TEST(AnimatorConditionTest, FloatAndBoolConditionsChooseTheWay) {
    Engine engine;
    engine.AddSystem<AnimatorSystem>();
    auto c = std::make_shared<AnimationGraph>();
    c->parameters = {{"speed", "float"}, {"grounded", "bool", 0.0f, true}};
    c->states = {{.name = "Stand"}, {.name = "Walk"}, {.name = "Fall"}};
    c->transitions = {
        {.from = "Any", .to = "Fall", .conditions = {{"grounded", "false"}}},
        {.from = "Stand", .to = "Walk", .conditions = {{"speed", "greater", 0.1f}}},
        {.from = "Walk", .to = "Stand", .conditions = {{"speed", "less", 0.1f}}},
        {.from = "Fall", .to = "Stand", .conditions = {{"grounded", "true"}}},
    };
    SceneObject& object = engine.scene.CreateObject("o");
    auto& animator = object.AttachComponent<Animator>();
    animator.controller = c;
    struct Step {
        float speed;
        bool grounded;
        const char* state;
    };
    // The steps continue from one another in one animator. A speed of 0.1 is not greater than 0.1,
    // so it stays in Stand; 0.5 leads to Walk; losing the ground leads to Fall from any state;
    // regaining it leads back to Stand.
    for (const Step& step : {Step{0.1f, true, "Stand"}, Step{0.5f, true, "Walk"},
                             Step{0.5f, false, "Fall"}, Step{0.0f, true, "Stand"}}) {
        animator.SetFloat("speed", step.speed);
        animator.SetBool("grounded", step.grounded);
        engine.RunFrame();
        EXPECT_EQ(animator.currentStateName(), step.state) << step.speed << " " << step.grounded;
    }
}

TEST(AnimatorControllerTest, ValidateNamesEveryBrokenReference) {
    auto c = CharacterController();
    c->parameters.push_back({"yDir", "vector"});
    c->states[1].blendParameter = "Run";
    c->transitions.push_back({.from = "Swim", .to = "Fly", .trigger = "yDir"});
    c->transitions.push_back({.from = "Idle", .to = "Jump", .conditions = {{"yDir", "true"}}});
    c->defaultState = "Sleep";
    // The order follows the graph, not the edits above: parameters, states, defaultState, then
    // transitions. One entry can give several lines, as transitions[4] does for its from, to and
    // trigger.
    EXPECT_EQ(c->Validate(), (std::vector<std::string>{
                                 "parameters[4].type: unknown type \"vector\" (expected trigger, "
                                 "float, bool or int)",
                                 "parameters[4].name: \"yDir\" is declared twice",
                                 "states[1].blendParameter: parameter \"Run\" is not a float",
                                 "defaultState: no state \"Sleep\"",
                                 "transitions[4].from: no state \"Swim\"",
                                 "transitions[4].to: no state \"Fly\"",
                                 "transitions[4].trigger: no trigger parameter \"yDir\"",
                                 "transitions[5].conditions[0].mode: \"true\" does not fit the "
                                 "float parameter \"yDir\"",
                             }));
    EXPECT_TRUE(CharacterController()->Validate().empty());

    // An animator reports its controller's problems as its own.
    Animator animator;
    animator.controller = c;
    // Naming the graph after it was assigned still shows in the message, because the animator
    // refers to the same graph as c.
    c->name = "Runner";
    AuthoredCheck check;
    animator.CheckAuthored(check);
    ASSERT_EQ(check.errors().size(), 8u);
    EXPECT_EQ(check.errors()[3], "controller \"Runner\": defaultState: no state \"Sleep\"");
}

}  // namespace
}  // namespace stackyard
