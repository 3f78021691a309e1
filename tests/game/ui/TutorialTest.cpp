/*
 * Drives the tutorial steps, the hand hint and the timed hide through a real Engine, a frame or a
 * span of seconds at a time. The Tutorial and Hand fixtures build a small scene, switch it on and
 * keep a pointer to the live component, which the tests then call and read. Tutorial progress
 * passes from one fixture to the next only through the key-value store, under "TutorialStep". The
 * hint is fed by simulated pointer input, and each input needs a frame run after it before its
 * effect can be read.
 */
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ui/Disable.h"
#include "game/ui/TapTutorail.h"
#include "game/ui/TutorialManager.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/UiBox.h"

namespace stackyard {
namespace {

// A tutorial manager with `steps` hidden step panels, in an engine using `store`.
struct Tutorial {
    Tutorial(std::unique_ptr<KeyValueStore> store, int steps) {
        // With a null `store` the engine keeps the one it was built with.
        if (store) {
            engine.store = std::move(store);
        }
        SceneObject& root = original.root();
        auto& manager = root.AttachComponent<TutorialManager>();
        // A negative count leaves `tutorialSteps` unset, which is a different case from 0, where
        // the "Steps" object exists but has no children.
        if (steps >= 0) {
            SceneObject& panels = root.AddChild("Steps");
            for (int i = 0; i < steps; ++i) {
                panels.AddChild("Step" + std::to_string(i)).SetActiveFlag(false);
            }
            manager.tutorialSteps = panels;
        }
        // `manager` belongs to the template. The tests need the component of the instantiated
        // scene, so the pointer is looked up there once the first frame has run.
        engine.scene.Instantiate(root);
        engine.RunFrame();
        tutorial = engine.scene.TheOne<TutorialManager>();
    }
    // Which step panels show.
    std::vector<int> Shown() const {
        std::vector<int> shown;
        for (size_t i = 0; i < tutorial->tutorialStepList.size(); ++i) {
            if (tutorial->tutorialStepList[i]->activeFlag()) {
                shown.push_back(static_cast<int>(i));
            }
        }
        return shown;
    }

    Engine engine;
    Template original{"tutorial"};
    // Points into the engine's scene, so it is good only while this fixture lives.
    TutorialManager* tutorial = nullptr;
};

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(TutorialManagerTest, StepsSurviveARestartAndCountOnPastTheLast) {
    auto first = std::make_unique<Tutorial>(nullptr, 5);
    EXPECT_EQ(first->tutorial->totalTutorialStep, 5);
    first->tutorial->OpenTutorialAction();
    EXPECT_THAT(first->Shown(), ElementsAre(0));
    // Completing only advances the stored count, here from 0 to 3. Showing a panel is left to
    // OpenTutorialAction, which is why panel 0 is still the one on show.
    for (int i = 0; i < 3; ++i) {
        first->tutorial->ComplateTutorialAction();
    }
    EXPECT_THAT(first->Shown(), ElementsAre(0)) << "a completed panel is left as it is";
    EXPECT_EQ(first->engine.store->GetInt("TutorialStep"), 3);

    // A restart of the game: a new scene reading the same store.
    std::unique_ptr<KeyValueStore> kept = std::move(first->engine.store);
    // The store has just been moved out, so the engine gets an empty one in its place and nothing
    // that runs while it is torn down meets a null store.
    first->engine.store = std::make_unique<MemoryStore>();
    first.reset();
    Tutorial second(std::move(kept), 5);
    second.tutorial->OpenTutorialAction();
    EXPECT_THAT(second.Shown(), ElementsAre(3));

    // Counts on from the stored 3 to 6, past the last index 4 of five steps. The count is not
    // clamped, and the open that follows adds no panel: 3 is still on from the earlier open.
    for (int i = 0; i < 3; ++i) {
        second.tutorial->ComplateTutorialAction();
    }
    EXPECT_EQ(second.tutorial->currentTutorialStep, 6);
    EXPECT_EQ(second.engine.store->GetInt("TutorialStep"), 6);
    second.tutorial->OpenTutorialAction();
    EXPECT_THAT(second.Shown(), ElementsAre(3)) << "past the last step nothing more shows";
}

TEST(TutorialManagerTest, NoStepsOrADamagedStepShowNothing) {
    Tutorial none(nullptr, -1);
    EXPECT_THAT(none.tutorial->tutorialStepList, IsEmpty());
    EXPECT_EQ(none.tutorial->totalTutorialStep, 0);
    none.tutorial->OpenTutorialAction();

    auto store = std::make_unique<MemoryStore>();
    // Must be in the store before the fixture is built, because its constructor already runs the
    // first frame. A step of -2 is no index into the list, so opening must show nothing.
    store->SetInt("TutorialStep", -2);
    Tutorial damaged(std::move(store), 3);
    damaged.tutorial->OpenTutorialAction();
    EXPECT_THAT(damaged.Shown(), IsEmpty());
}

TEST(TutorialManagerTest, SecondManagerRemovesItsOwnObject) {
    Tutorial w(nullptr, 2);
    SceneObject& extra = w.engine.scene.CreateObject("Extra");
    // The object is off while the component is attached and goes on afterwards, so the second
    // manager comes alive on a complete object and finds the first one already in the scene.
    extra.SetActiveFlag(false);
    extra.AttachComponent<TutorialManager>();
    extra.SetActiveFlag(true);
    w.engine.RunFrame();
    EXPECT_EQ(w.engine.scene.Find("Extra"), nullptr);
    EXPECT_EQ(w.engine.scene.TheOne<TutorialManager>(), w.tutorial);
}

// The hand hint: two hand images (with rectangles) and a resting place.
struct Hand {
    explicit Hand(bool alwaysFollow, bool resetMouse) {
        SceneObject& object = engine.scene.CreateObject("Hint");
        object.SetActiveFlag(false);
        hint = &object.AttachComponent<TapTutorail>();
        // The longest distance the hands move from rest. Longer drags are shortened to it and
        // shorter ones pass unchanged.
        hint->offset = 100.0f;
        hint->alwaysFollow = alwaysFollow;
        hint->resetMouse = resetMouse;
        SceneObject& click = object.AddChild("Click");
        click.AttachComponent<UiBox>();
        click.SetActiveFlag(false);
        SceneObject& basic = object.AddChild("Basic");
        basic.AttachComponent<UiBox>();
        SceneObject& rest = object.AddChild("Origin");
        rest.transform.SetPosition({-40, -70, 0});
        hint->clickHandImage = click;
        hint->basicHandImage = basic;
        hint->origin = rest;
        // Switched on last, so that the hint never runs with a hand or the resting place still
        // unset.
        object.SetActiveFlag(true);
    }
    // Reads the rectangle's offset, which is where a drag shows up. The return to the resting
    // place is checked on the transform's position instead.
    glm::vec2 Anchored(const Ref<SceneObject>& hand) const {
        return hand->FindComponent<UiBox>()->offset;
    }
    // A press swaps the two images, so both flags must agree. A false result does not say which
    // image shows, so the test checks the basic hand separately after a release.
    bool Pressing() const {
        return hint->clickHandImage->activeFlag() && !hint->basicHandImage->activeFlag();
    }

    Engine engine;
    TapTutorail* hint = nullptr;
};

TEST(TapTutorailTest, HandsFollowTheDragWithinOffsetThenEachReleaseMode) {
    struct Case {
        const char* name;
        bool alwaysFollow;
        bool resetMouse;
        glm::vec2 drag;
        bool toOrigin;  // after release; otherwise the last drag offset stays
        glm::vec2 held;
    };
    // A drag of (300, 400) is 500 long and is scaled by 100/500 to (60, 80), keeping its
    // direction, while (-30, 40) is only 50 long and stays as it is. On release the hands go to
    // the origin with `resetMouse` alone; when `alwaysFollow` is set too, it wins and they stay on
    // the last drag.
    const Case cases[] = {
        {"neither, long drag", false, false, {300, 400}, false, {60, 80}},
        {"reset, long drag", false, true, {300, 400}, true, {60, 80}},
        {"follow and reset, long drag", true, true, {300, 400}, false, {60, 80}},
        {"follow, short drag", true, false, {-30, 40}, false, {-30, 40}},
        {"neither, still press", false, false, {0, 0}, false, {0, 0}},
        {"reset, still press", false, true, {0, 0}, true, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hand h(c.alwaysFollow, c.resetMouse);
        const glm::vec2 from{200, 500};
        h.engine.input.PressPointer(from);
        h.engine.RunFrame();
        EXPECT_TRUE(h.Pressing());
        EXPECT_EQ(h.hint->firstMousePos, from);
        h.engine.input.MovePointer(from + c.drag);
        h.engine.RunFrame();
        for (const Ref<SceneObject>* hand : {&h.hint->clickHandImage, &h.hint->basicHandImage}) {
            EXPECT_NEAR(h.Anchored(*hand).x, c.held.x, 1e-3f);
            EXPECT_NEAR(h.Anchored(*hand).y, c.held.y, 1e-3f);
        }
        h.engine.input.ReleasePointer(from + c.drag);
        // The second frame shows that the state after the release holds and is not a passing one.
        h.engine.RunFrame();
        h.engine.RunFrame();
        EXPECT_FALSE(h.Pressing());
        EXPECT_TRUE(h.hint->basicHandImage->activeFlag());
        for (const Ref<SceneObject>* hand : {&h.hint->clickHandImage, &h.hint->basicHandImage}) {
            if (c.toOrigin) {
                EXPECT_EQ((*hand)->transform.position(), glm::vec3(-40, -70, 0));
            } else {
                EXPECT_NEAR(h.Anchored(*hand).x, c.held.x, 1e-3f);
                EXPECT_NEAR(h.Anchored(*hand).y, c.held.y, 1e-3f);
            }
        }
    }
}

TEST(TapTutorailTest, AlwaysFollowPutsHandsBackOnTheLastDragEveryFrame) {
    Hand h(true, false);
    h.engine.input.PressPointer({0, 0});
    h.engine.RunFrame();
    h.engine.input.MovePointer({0, -500});
    h.engine.RunFrame();
    h.engine.input.ReleasePointer({0, -500});
    h.engine.RunFrame();
    // Pushes the hand away after the release. One frame later it must be back at (0, -100), the
    // drag of (0, -500) cut to the offset of 100, which shows the position is written again
    // without new input.
    h.hint->basicHandImage->FindComponent<UiBox>()->SetOffset({7, 7});
    h.engine.RunFrame();
    EXPECT_EQ(h.Anchored(h.hint->basicHandImage), glm::vec2(0, -100));
}

TEST(TapTutorailTest, AuthoredCheckWantsBothHandsWithRectanglesAndAnOrigin) {
    Template hint("hint");
    auto& tap = hint.root().AttachComponent<TapTutorail>();
    // The click hand is named but has no rectangle, and the other two references stay unset, so
    // each of the three rules reports once, in this order. The check runs on the template itself,
    // with no engine or frame.
    tap.clickHandImage = hint.root().AddChild("Click");
    AuthoredCheck check;
    tap.CheckAuthored(check);
    EXPECT_THAT(check.errors(), ElementsAre("clickHandImage needs a UiBox to be moved",
                                            "basicHandImage must name a hand image",
                                            "origin must name the hands' resting place"));
}

TEST(DisableTest, HidesTwoSecondsAfterEachActivation) {
    Engine engine;
    SceneObject& flash = engine.scene.CreateObject("Flash");
    flash.SetActiveFlag(false);
    flash.AttachComponent<Disable>();
    flash.SetActiveFlag(true);
    // One second of the first count passes before the object is hidden and shown again. The next
    // 1.9 seconds reach 2.9 from the first activation, so a count that had carried on would
    // already have hidden it. The last 0.15 brings the new count to 2.05, just past its end.
    engine.RunSeconds(1.0);
    EXPECT_TRUE(flash.activeFlag());
    flash.SetActiveFlag(false);
    flash.SetActiveFlag(true);  // re-armed: a full two seconds from here
    engine.RunSeconds(1.9);
    EXPECT_TRUE(flash.activeFlag());
    engine.RunSeconds(0.15);
    EXPECT_FALSE(flash.activeFlag());

    // Re-shown while still counting (component disabled and enabled again).
    flash.SetActiveFlag(true);
    // The object stays active here and only the component is switched off and on. That must
    // restart the count as well: 1.5 + 1.9 = 3.4 seconds would be far too long for the old one.
    engine.RunSeconds(1.5);
    auto* timer = flash.FindComponent<Disable>();
    timer->SetEnabled(false);
    timer->SetEnabled(true);
    engine.RunSeconds(1.9);
    EXPECT_TRUE(flash.activeFlag());
    engine.RunSeconds(0.15);
    EXPECT_FALSE(flash.activeFlag());
}

}  // namespace
}  // namespace stackyard
