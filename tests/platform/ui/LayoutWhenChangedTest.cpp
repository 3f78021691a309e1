/*
 * Checks that layout which reworks only what changed ends in the same state as a layout of
 * everything. Both tests build a ChangingScreen, let it settle for two frames, change something,
 * run a frame and compare the text from Results() with the text after a forced ui.Layout(). The
 * first test takes a fresh screen for each change, so the changes are tried alone. The second
 * carries two screens through one sequence, so its steps build on each other and their order
 * matters.
 */
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "tests/platform/ui/UiTestScene.h"

namespace stackyard {
namespace {

// A screen of a faded panel holding a button, a label under it, a slider with
// its fill, and a second canvas with a badge.
struct ChangingScreen : UiTestScene {
    // The panel's centre is 300 above the middle of a 1080 x 1920 screen, at (540, 1260). That
    // puts the button's centre at (540, 1360) and the track's at (540, 1110), which are points
    // Results() probes. Moving these widgets means moving the probes too.
    ChangingScreen() {
        panel = &Widget("panel", nullptr, {0, 300}, {800, 600});
        panel->AttachComponent<Image>();
        group = &panel->AttachComponent<FadeGroup>();
        button = &Widget("button", panel, {0, 100}, {300, 120});
        button->AttachComponent<Image>();
        pressable = &button->AttachComponent<Button>();
        label = &Widget("label", button, {0, 0}, {200, 60});
        label->AttachComponent<Image>().color = Color{0.2f, 0.4f, 0.6f, 1.0f};
        SceneObject& track = Widget("track", panel, {0, -150}, {600, 40});
        slider = &track.AttachComponent<Slider>();
        SceneObject& fill = Widget("fill", &track);
        fill.AttachComponent<Image>();
        auto& fillRect = *fill.FindComponent<UiBox>();
        // With no added size the fill covers just the span between its anchors: the left half of
        // the 600 x 40 track, 300 x 40. That matches the slider value of 0.5 set below.
        fillRect.anchorLow = {0, 0};
        fillRect.anchorHigh = {0.5f, 1};
        fillRect.addedSize = {0, 0};
        slider->fillRect = fillRect;
        slider->value = 0.5f;

        SceneObject& other = engine.scene.CreateObject("Other");
        other.AttachComponent<UiBox>();
        otherCanvas = &other.AttachComponent<Canvas>();
        // Puts the badge's canvas above the first one. The row that sets the order to -1 later
        // drops it below.
        otherCanvas->sortingOrder = 1;
        badge = &engine.scene.CreateObject("badge", &other);
        badge->AttachComponent<UiBox>().addedSize = {100, 100};
        badge->AttachComponent<Image>();
    }

    // Everything layout produces, as text: every rectangle and local position,
    // the draw list and what presses at a few points would reach.
    std::string Results() {
        // The stream keeps its default precision of six significant digits, so two results are
        // equal when they agree to that many digits, not bit for bit.
        std::ostringstream out;
        for (const auto& root : engine.scene.roots()) {
            for (const UiBox* rect : root->FindAllInTree<UiBox>(true)) {
                const UiRect& r = rect->screenRect();
                const glm::vec3 p = rect->transform().localPosition();
                out << rect->sceneObject().name << " " << r.min.x << "," << r.min.y << " "
                    << r.size.x << "x" << r.size.y << " at " << p.x << "," << p.y << "\n";
            }
        }
        // Items are written in list order, so a change that only reorders drawing, such as a
        // canvas's sorting order, alters the text even when the rectangles stay as they were.
        for (const UiDrawItem& item : ui.drawList()) {
            out << "draw " << item.rect->sceneObject().name << " " << item.color.r << ","
                << item.color.g << "," << item.color.b << "," << item.color.a << " fill "
                << item.fill << " at " << item.screenRect.min.x << "," << item.screenRect.min.y
                << " scale " << item.scale << " turn " << item.turn << "\n";
        }
        // The centres of the button, of the screen (where the badge lies) and of the slider's
        // track, as the constructor places them.
        for (glm::vec2 at : {glm::vec2(540, 1360), glm::vec2(540, 960), glm::vec2(540, 1110)}) {
            // The topmost box and the pressable hit are asked for separately, because a box can be
            // on top and still not accept a press. A point with nothing under it prints "-".
            const UiBox* top = ui.TopmostAt(at);
            out << "press " << (top ? top->sceneObject().name : "-") << " "
                << (ui.HitTest(at) ? "pressable" : "") << "\n";
        }
        return out.str();
    }

    // These point into the scene held by the base class's engine and own nothing. The changes
    // below reach the widgets through them.
    SceneObject* panel = nullptr;
    SceneObject* button = nullptr;
    SceneObject* label = nullptr;
    SceneObject* badge = nullptr;
    FadeGroup* group = nullptr;
    Button* pressable = nullptr;
    Slider* slider = nullptr;
    Canvas* otherCanvas = nullptr;
};

// A frame lays out again only when something layout reads has changed, and
// then what it gives is what a full layout gives. Each row changes one thing
// between frames; the frame's results must equal a forced layout's, and
// differ from before the change (so the change mattered).
TEST(LayoutWhenChangedTest, EachChangeShowsInTheNextFrameAsAFullLayoutWouldShowIt) {
    // One change, with the name that a failure is traced by.
    struct Row {
        const char* change;
        std::function<void(ChangingScreen&)> make;
    };
    const std::vector<Row> rows{
        {"a widget's offset",
         [](ChangingScreen& s) {
             s.button->FindComponent<UiBox>()->offset = {50, 100};
         }},
        {"a widget's anchors",
         [](ChangingScreen& s) {
             // Only the lower anchor moves, so the anchors no longer keep their distance from each
             // other and the label's size comes to depend on the button's.
             s.label->FindComponent<UiBox>()->anchorLow = {0, 0};
         }},
        {"a widget's added size",
         [](ChangingScreen& s) {
             s.panel->FindComponent<UiBox>()->addedSize = {900, 700};
         }},
        {"a widget moved by its transform",
         [](ChangingScreen& s) {
             // Layout produces local positions itself, yet this direct write has to leave a mark.
             // If the frame merely put the old position back, the comparison with `before` would
             // fail.
             s.button->transform.SetLocalPosition({-80, 20, 0});
         }},
        {"a widget scaled",
         [](ChangingScreen& s) {
             // The button, label and track hang under the panel, so the change must reach the
             // whole subtree and not just the object written to.
             s.panel->transform.SetLocalScale({0.5f, 0.5f, 1});
         }},
        {"a fade to nothing", [](ChangingScreen& s) { s.group->alpha = 0.0f; }},
        {"a fade group made not interactable",
         [](ChangingScreen& s) { s.group->interactable = false; }},
        {"a button made not interactable",
         [](ChangingScreen& s) { s.pressable->interactable = false; }},
        {"a graphic disabled",
         [](ChangingScreen& s) { s.label->FindComponent<Image>()->SetEnabled(false); }},
        {"a widget switched off", [](ChangingScreen& s) { s.button->SetActiveFlag(false); }},
        {"a widget added",
         [](ChangingScreen& s) {
             // No existing component is written here. The change has to be noticed from the new
             // object alone.
             s.Widget("new", s.panel, {300, 0}).AttachComponent<Image>();
         }},
        {"a widget moved to the other canvas",
         [](ChangingScreen& s) { s.button->SetParent(&s.otherCanvas->sceneObject(), false); }},
        {"a canvas's order", [](ChangingScreen& s) { s.otherCanvas->sortingOrder = -1; }},
        {"a canvas's reference size",
         [](ChangingScreen& s) {
             // The canvas is fitted by width, so halving the reference width doubles its scale:
             // 1080 / 540 = 2.
             s.canvas->referenceResolution = {540, 960};
         }},
        {"the screen size",
         [](ChangingScreen& s) {
             // The first canvas, fitted by width, goes from scale 1 to 720 / 1080, about 0.67.
             s.engine.input.SetScreenSize({720, 1600});
         }},
        {"a slider's value written directly", [](ChangingScreen& s) { s.slider->value = 0.9f; }},
        {"a widget turned",
         [](ChangingScreen& s) {
             // A turn about z reaches the draw list as the item's `turn`, which Results() prints.
             s.label->transform.SetLocalEuler({0, 0, 30});
         }},
        {"a colour (read when drawing)",
         [](ChangingScreen& s) {
             s.label->FindComponent<Image>()->color = Color{1, 0, 0, 1};
         }},
        {"a fill (read when drawing)",
         [](ChangingScreen& s) {
             s.badge->FindComponent<Image>()->fillFraction = 0.25f;
             s.badge->FindComponent<Image>()->filled = true;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        // A new screen for each row, so that no row sees the changes of an earlier one.
        ChangingScreen screen;
        screen.engine.RunFrames(2);
        // After two frames with no change between them layout must count as current. Otherwise a
        // frame would have no ground for skipping the work.
        EXPECT_TRUE(screen.ui.LayoutIsCurrent()) << "nothing changed";
        const std::string before = screen.Results();
        row.make(screen);
        screen.engine.RunFrame();
        // Must be read before the forced layout below, which overwrites what the frame produced.
        const std::string afterFrame = screen.Results();
        screen.ui.Layout();
        EXPECT_EQ(afterFrame, screen.Results());
        EXPECT_NE(afterFrame, before);
        EXPECT_TRUE(screen.ui.LayoutIsCurrent());
    }
}

// A frame lays out only the subtrees that changed and puts them in place in
// the lists, which then hold other subtrees at other places. Two screens take
// the same changes frame after frame, one laid out in full each time; they
// must agree at every step, also after steps that shrink or grow a subtree's
// share of the lists ahead of others, and several changes in one frame.
TEST(LayoutWhenChangedTest, SubtreesLaidOutInPlaceAgreeWithAFullLayoutFrameAfterFrame) {
    // A change applied to both screens. Its effects stay for the steps after it.
    struct Step {
        const char* change;
        std::function<void(ChangingScreen&)> make;
        float labelTurn = 0.0f;  // the label's drawn turn after it
    };
    // The steps capture this helper by reference, so it has to be declared before them and outlive
    // them.
    const auto box = [](SceneObject* object) { return object->FindComponent<UiBox>(); };
    const std::vector<Step> steps{
        {"a widget in each canvas moved",
         [&](ChangingScreen& s) {
             box(s.button)->offset = {50, 100};
             box(s.badge)->offset = {-200, 0};
         }},
        {"the button faded out (its share of the lists empties) and the track moved",
         [&](ChangingScreen& s) {
             // This fade group is not part of ChangingScreen. The test attaches it to both buttons
             // before the first frame, and this lookup relies on that.
             s.button->FindComponent<FadeGroup>()->alpha = 0.0f;
             box(&s.slider->sceneObject())->offset = {0, -120};
         }},
        {"the panel around it moved, and the badge",
         [&](ChangingScreen& s) {
             // The button is still faded out here, so its parent is laid out again while the
             // button's subtree has no share of the lists.
             box(s.panel)->offset = {10, 280};
             box(s.badge)->offset = {-220, 10};
         }},
        {"the button back, the label turned",
         [](ChangingScreen& s) {
             // The subtree's items return among those of its neighbours, so what follows them in
             // the lists has to make room.
             s.button->FindComponent<FadeGroup>()->alpha = 1.0f;
             s.label->transform.SetLocalEuler({0, 0, 30});
         },
         30.0f},
        {"the slider's value written", [](ChangingScreen& s) { s.slider->value = 0.2f; }, 30.0f},
        {"the second canvas's own widget given another pivot",
         [](ChangingScreen& s) {
             // The change is on the canvas's own box, the root of its tree, and not on a widget
             // inside it.
             s.otherCanvas->FindComponent<UiBox>()->pivot = {0.25f, 0.5f};
         },
         30.0f},
        {"the badge moved alone",
         [&](ChangingScreen& s) {
             box(s.badge)->offset = {0, -300};
         },
         30.0f},
        {"a parent and its child changed in one frame, the label turned on",
         [&](ChangingScreen& s) {
             // The button's subtree contains the label's, so both a subtree and a part of it are
             // changed at once. The label must be placed from the button's new scale, not the old
             // one.
             s.button->transform.SetLocalScale({1.5f, 1.5f, 1});
             box(s.label)->offset = {20, -10};
             // The angle is set, not added: the label goes from 30 to 60 degrees, and 60 is what
             // the step expects.
             s.label->transform.SetLocalEuler({0, 0, 60});
         },
         60.0f},
        {"the button made not interactable and the track resized",
         [&](ChangingScreen& s) {
             s.pressable->interactable = false;
             box(&s.slider->sceneObject())->addedSize = {500, 60};
         },
         60.0f},
        {"the whole panel faded and the badge given a fade of its own",
         [](ChangingScreen& s) {
             s.group->alpha = 0.5f;
             // Adds a component to a widget that has already been laid out, where the next step
             // only writes to it.
             s.badge->AttachComponent<FadeGroup>().alpha = 0.5f;
         },
         60.0f},
        {"the badge's fade changed",
         [](ChangingScreen& s) { s.badge->FindComponent<FadeGroup>()->alpha = 0.25f; }, 60.0f},
    };
    ChangingScreen inPlace;
    ChangingScreen full;
    // Attached before the settling frames, so the later fade step changes nothing but an alpha.
    inPlace.button->AttachComponent<FadeGroup>();
    full.button->AttachComponent<FadeGroup>();
    inPlace.engine.RunFrames(2);
    full.engine.RunFrames(2);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        const std::string before = inPlace.Results();
        step.make(inPlace);
        step.make(full);
        inPlace.engine.RunFrame();
        full.engine.RunFrame();
        // Only this screen is ever forced. The other has to get by on what its frames do.
        full.ui.Layout();
        const std::string laidOut = inPlace.Results();
        EXPECT_EQ(laidOut, full.Results());
        EXPECT_NE(laidOut, before);
        // Agreement between the screens would not show an error they share, so the label's turn is
        // also held against a fixed angle. While the button is faded out the label has no draw
        // item and there is nothing to compare.
        for (const UiDrawItem& item : inPlace.ui.drawList()) {
            if (item.rect == box(inPlace.label)) {
                EXPECT_NEAR(item.turn, step.labelTurn, 1e-3f);
            }
        }
        // No forced layout came before this on `inPlace`, so the frame alone must have brought it
        // up to date.
        EXPECT_TRUE(inPlace.ui.LayoutIsCurrent());
    }
}

}  // namespace
}  // namespace stackyard
