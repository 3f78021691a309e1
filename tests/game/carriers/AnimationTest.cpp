/*
 * Tests the animation components at two levels. Character has no animator system, so triggers stay
 * raised and a test can read what AnimatorDisplay set: one trigger, one blend value and at most
 * one of nine flags. KeyboardCharacter adds AnimatorSystem, the key driver and a TriggerCleaner,
 * so that state changes really happen; entering "Act" opens the driver's canDoAction window and
 * leaving it closes the window again. Enter() moves between the states and Hold() records which
 * action triggers the keys raise frame by frame.
 */
#include <gmock/gmock.h>

#include "game/carriers/AnimationSystem.h"
#include "game/carriers/AnimatorDisplay.h"
#include "game/carriers/TriggerCleaner.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/scene/Engine.h"

namespace stackyard {
namespace {

// Every parameter the animation components touch, plus two states to move
// between: "Act" carries the TriggerCleaner, "Rest" does not.
std::shared_ptr<AnimationGraph> ActionController() {
    auto c = std::make_shared<AnimationGraph>();
    // RaisedTriggers() reports names in this order, so the expected lists in the tests depend on
    // it.
    for (const char* trigger :
         {"Run", "Jump", "Attack", "Slide", "Dodge", "Block", "Fly", "Go", "Back"}) {
        c->parameters.push_back({trigger, "trigger"});
    }
    for (const char* value : {"yDir", "JumpFloat", "AttackFloat", "SlideFloat", "DodgeFloat",
                              "BlockFloat", "FlyFloat"}) {
        c->parameters.push_back({value, "float"});
    }
    c->states = {{.name = "Rest"}, {.name = "Act", .behaviours = {"TriggerCleaner"}}};
    // "Go" and "Back" are there for Enter() to switch states; no key or display call tested here
    // raises them.
    c->transitions = {{.from = "Rest", .to = "Act", .trigger = "Go"},
                      {.from = "Act", .to = "Rest", .trigger = "Back"}};
    return c;
}

struct Character {
    Character() {
        // Off until the animator has its graph, so that neither component is switched on with an
        // animator that has no parameters.
        object.SetActiveFlag(false);
        animator = &object.AttachComponent<Animator>();
        animator->controller = ActionController();
        display = &object.AttachComponent<AnimatorDisplay>();
        object.SetActiveFlag(true);
    }
    // Triggers set and not yet consumed (no animator system runs here).
    std::vector<std::string> RaisedTriggers() const {
        std::vector<std::string> set;
        for (const AnimatorParameter& p : animator->controller->parameters) {
            if (p.type == "trigger" && animator->GetTrigger(p.name)) {
                set.push_back(p.name);
            }
        }
        return set;
    }
    // The position in this list is the flag number used by Only() and the case tables: 0 is idle,
    // 3 is jump, 8 is fly.
    std::vector<bool> Flags() const {
        const AnimatorDisplay& d = *display;
        return {d.isIdle,  d.isWalk,  d.isRun,   d.isJump, d.isAttack,
                d.isSlide, d.isDodge, d.isBlock, d.isFly};
    }
    Engine engine;
    // Initialised from `engine`, which therefore has to stay declared above it.
    SceneObject& object = engine.scene.CreateObject("Character");
    Animator* animator = nullptr;
    AnimatorDisplay* display = nullptr;
};

using ::testing::ElementsAre;
using F = std::vector<bool>;
// Nine entries, one for each flag that Flags() returns; the two must keep the same length for the
// comparisons to work.
const F kNoFlag(9, false);
F Only(int index) {
    F flags = kNoFlag;
    flags[static_cast<size_t>(index)] = true;
    return flags;
}

TEST(AnimatorDisplayTest, ForwardMovementFiresRunSetsSpeedAndOneFlagBySpeed) {
    struct Case {
        float speed;
        F flags;
    };
    // Standing still is idle, 1.5 and -1 walk, 2 runs, and 2.5 matches no flag although the
    // trigger and the speed are still set.
    const Case cases[] = {
        {0.0f, Only(0)}, {1.5f, Only(1)}, {-1.0f, Only(1)}, {2.0f, Only(2)}, {2.5f, kNoFlag}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Character ch;
        ch.display->StartFly(1.0f);  // an earlier flag is always cleared
        // Clears the trigger but leaves the fly flag up, so that "Run" is the sole trigger
        // expected below while the flag still has to be cleared by ForwardMovement().
        ch.animator->ClearTrigger("Fly");
        ch.display->ForwardMovement(c.speed);
        EXPECT_THAT(ch.RaisedTriggers(), ElementsAre("Run"));
        EXPECT_EQ(ch.animator->GetFloat("yDir"), c.speed);
        EXPECT_EQ(ch.Flags(), c.flags);
    }
}

TEST(AnimatorDisplayTest, EachActionSetsItsOwnFlagTriggerAndBlendButStartStateSetsNoFlag) {
    struct Case {
        void (AnimatorDisplay::*start)(float);
        const char* trigger;
        const char* blend;
        int flag;
    };
    const Case cases[] = {
        {&AnimatorDisplay::StartJump, "Jump", "JumpFloat", 3},
        {&AnimatorDisplay::StartAttack, "Attack", "AttackFloat", 4},
        {&AnimatorDisplay::StartSlide, "Slide", "SlideFloat", 5},
        {&AnimatorDisplay::StartDodge, "Dodge", "DodgeFloat", 6},
        {&AnimatorDisplay::StartBlock, "Block", "BlockFloat", 7},
        {&AnimatorDisplay::StartFly, "Fly", "FlyFloat", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        Character ch;
        // Raises the idle flag first, so the check for a single flag also proves that starting an
        // action clears the one before it.
        ch.display->ForwardMovement(0.0f);
        ch.animator->ClearTrigger("Run");
        (ch.display->*c.start)(0.3f);
        EXPECT_THAT(ch.RaisedTriggers(), ElementsAre(c.trigger));
        EXPECT_FLOAT_EQ(ch.animator->GetFloat(c.blend), 0.3f);
        EXPECT_EQ(ch.Flags(), Only(c.flag));
        // Flag 6 is the dodge, which also writes its blend value to the log; the other actions log
        // nothing.
        EXPECT_EQ(ch.engine.log.Lines(),
                  c.flag == 6 ? std::vector<std::string>{"0.3"} : std::vector<std::string>{});

        ch.animator->ClearTrigger(c.trigger);
        // The same trigger and blend are reached by name here. The flag raised by the call above
        // has to be gone afterwards, with none set in its place.
        ch.display->StartState(c.trigger, 0.7f);
        EXPECT_THAT(ch.RaisedTriggers(), ElementsAre(c.trigger));
        EXPECT_FLOAT_EQ(ch.animator->GetFloat(c.blend), 0.7f);
        EXPECT_EQ(ch.Flags(), kNoFlag);
    }
}

struct KeyboardCharacter : Character {
    KeyboardCharacter() {
        engine.AddSystem<AnimatorSystem>();
        // The base constructor has already switched the object on, so it goes off again while the
        // driver and the cleaner are attached and linked.
        object.SetActiveFlag(false);
        driver = &object.AttachComponent<AnimationSystem>();
        cleaner = &object.AttachComponent<TriggerCleaner>();
        cleaner->_AnimationSystem = driver;
        object.SetActiveFlag(true);
        engine.RunFrame();  // the driver takes its animator
    }
    // Presses `key` before a frame and keeps it held for `frames` frames;
    // returns the action triggers seen set after each one (then clears them).
    std::vector<std::vector<std::string>> Hold(Key key, int frames) {
        // Clearing the three action triggers after each frame means that a name seen later was
        // raised anew, not left over. The key is released at the end without running another
        // frame.
        std::vector<std::vector<std::string>> seen;
        engine.input.PressKey(key);
        for (int i = 0; i < frames; ++i) {
            engine.RunFrame();
            seen.push_back(RaisedTriggers());
            for (const char* t : {"Attack", "Jump", "Slide"}) {
                animator->ClearTrigger(t);
            }
        }
        engine.input.ReleaseKey(key);
        return seen;
    }
    // The trigger is consumed within the frame, so the state has changed on return, and the
    // cleaner's enter or leave step has run.
    void Enter(const char* trigger, const char* state) {
        animator->RaiseTrigger(trigger);
        engine.RunFrame();
        ASSERT_TRUE(animator->IsInState(state));
    }
    AnimationSystem* driver = nullptr;
    TriggerCleaner* cleaner = nullptr;
};

using Seen = std::vector<std::vector<std::string>>;

TEST(AnimationSystemTest, KeysActOnlyInsideACleanerStateAndOnlyOnTheFrameTheyGoDown) {
    KeyboardCharacter ch;
    EXPECT_EQ(ch.driver->_animator.Get(), ch.animator);
    // Still in "Rest", where the window is closed, so the key raises nothing.
    EXPECT_EQ(ch.Hold(Key::Space, 1), (Seen{{}}));

    // A second generator with the same seed predicts the draws. Entering "Act" must take exactly
    // one value for each blend, in the order attack, jump, slide, or the comparison fails.
    Random expected(1);
    ch.engine.random.Seed(1);
    ch.Enter("Go", "Act");
    EXPECT_TRUE(ch.driver->canDoAction);
    for (const char* blend : {"AttackFloat", "JumpFloat", "SlideFloat"}) {
        EXPECT_EQ(ch.animator->GetFloat(blend), expected.Value()) << blend;
    }
    EXPECT_EQ(ch.Hold(Key::Space, 3), (Seen{{"Attack"}, {}, {}}));
    EXPECT_EQ(ch.Hold(Key::ArrowUp, 1), (Seen{{"Jump"}}));
    EXPECT_EQ(ch.Hold(Key::ArrowDown, 1), (Seen{{"Slide"}}));
    // These two keys are pressed without a frame in between, so together with the one pressed by
    // Hold() all three go down in the same frame. The result is listed in parameter order, not in
    // order of pressing.
    ch.engine.input.PressKey(Key::Space);
    ch.engine.input.PressKey(Key::ArrowDown);
    EXPECT_EQ(ch.Hold(Key::ArrowUp, 1), (Seen{{"Jump", "Attack", "Slide"}}));

    ch.Enter("Back", "Rest");
    EXPECT_FALSE(ch.driver->canDoAction);
    // Space is still down from the combined press. Releasing it lets Hold() press it afresh, so
    // the empty result comes from the closed window.
    ch.engine.input.ReleaseKey(Key::Space);
    EXPECT_EQ(ch.Hold(Key::Space, 1), (Seen{{}}));
}

TEST(AnimationSystemTest, ACharacterBeyondFiftyAlongZGoesBackToTheOriginWhileActing) {
    KeyboardCharacter ch;
    ch.object.transform.SetPosition({3, 1, 50.5f});
    ch.engine.RunFrame();
    EXPECT_EQ(ch.object.transform.position(), glm::vec3(3, 1, 50.5f));  // window closed
    ch.Enter("Go", "Act");  // opens the window after this frame's calls
    ch.engine.RunFrame();
    EXPECT_EQ(ch.object.transform.position(), glm::vec3(0.0f));
    // Exactly 50 is not beyond the limit, so the character stays.
    ch.object.transform.SetPosition({0, 0, 50.0f});
    ch.engine.RunFrame();
    EXPECT_EQ(ch.object.transform.position(), glm::vec3(0, 0, 50.0f));
}

TEST(TriggerCleanerTest, WithNoDriverLinkedEnteringAndLeavingChangeNothing) {
    KeyboardCharacter ch;
    ch.cleaner->_AnimationSystem = nullptr;
    // Seeded so that any draw made on entering would shift the sequence; the comparison with a
    // fresh generator below would then fail.
    ch.engine.random.Seed(7);
    ch.Enter("Go", "Act");
    EXPECT_FALSE(ch.driver->canDoAction);
    EXPECT_EQ(ch.animator->GetFloat("AttackFloat"), 0.0f);
    Random untouched(7);
    EXPECT_EQ(ch.engine.random.Value(), untouched.Value());
    // Opened by hand, because the window never opened by itself here and leaving the state could
    // otherwise not be seen to keep it.
    ch.driver->canDoAction = true;
    ch.Enter("Back", "Rest");
    EXPECT_TRUE(ch.driver->canDoAction);
}

}  // namespace
}  // namespace stackyard
