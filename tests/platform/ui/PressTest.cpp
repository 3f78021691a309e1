/*
 * Checks which widget takes a pointer press, when that press becomes a click, and what the click
 * then runs. PressScene lays out two overlapping buttons whose listeners append a name to
 * `clicked`, so one string shows who was clicked, how often and in what order. The tests tap the
 * shared centre point, or feed the input by hand and run frames, and compare that string. Where
 * drawing matters, they run a frame first and then read the draw list.
 */
#include <functional>

#include <gtest/gtest.h>

#include "platform/scene/AuthoredCheck.h"
#include "platform/ui/Button.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiTestScene.h"

namespace stackyard {
namespace {

// Bindings find an operation by the string registered in Describe, so renaming "Bump" there breaks
// any binding that still uses the old name.
class Counter : public Component {
    STACKYARD_COMPONENT(Counter)
public:
    int bumps = 0;
    void Bump() { ++bumps; }
    static void Describe(Describer<Counter>& d) { d.Operation("Bump", &Counter::Bump); }
};

// Two buttons overlapping at the screen centre: `back` first, `front` drawn over it.
struct PressScene {
    PressScene() {
        back = &Button("back", nullptr);
        frontObject = &scene.Widget("front");
        frontObject->AttachComponent<Image>();
        front = &frontObject->AttachComponent<stackyard::Button>();
        // The listeners capture `this`, so a PressScene has to stay where it was built.
        front->AddListener([this] { clicked += "front "; });
    }
    // Inside this struct the helper's name hides the component type, which is why the type is
    // written `stackyard::Button` here.
    stackyard::Button& Button(const std::string& name, SceneObject* parent) {
        SceneObject& object = scene.Widget(name, parent, {0, 0}, {300, 300});
        object.AttachComponent<Image>();
        auto& button = object.AttachComponent<stackyard::Button>();
        button.AddListener([this, name] { clicked += name + " "; });
        return button;
    }

    UiTestScene scene;
    stackyard::Button* back = nullptr;
    stackyard::Button* front = nullptr;
    SceneObject* frontObject = nullptr;
    std::string clicked;
    const glm::vec2 centre{540, 960};
};

class PressTest : public ::testing::Test, public PressScene {};

TEST_F(PressTest, TheTopMostThingUnderThePointerTakesThePress) {
    struct Case {
        const char* name;
        // Changes a newly built scene before the tap. An expected "" means that something took the
        // press without any button being clicked.
        std::function<void(PressScene&)> arrange;
        std::string clicked;
    };
    // A button or group that is not interactable still blocks what lies beneath it, giving "". One
    // that is hidden, fully transparent or not catching presses lets the press fall through to
    // `back`. An alpha of 0.1 is still enough to block.
    const Case cases[] = {
        {"front on top", [](PressScene&) {}, "front "},
        {"front not interactable swallows it", [](PressScene& t) { t.front->interactable = false; },
         ""},
        {"front hidden", [](PressScene& t) { t.frontObject->SetActiveFlag(false); }, "back "},
        {"front under an invisible group",
         [](PressScene& t) { t.frontObject->AttachComponent<FadeGroup>().alpha = 0.0f; }, "back "},
        {"front under a faint group",
         [](PressScene& t) { t.frontObject->AttachComponent<FadeGroup>().alpha = 0.1f; }, "front "},
        {"front under a locked group swallows it",
         [](PressScene& t) { t.frontObject->AttachComponent<FadeGroup>().interactable = false; },
         ""},
        {"front under a see-through group",
         [](PressScene& t) { t.frontObject->AttachComponent<FadeGroup>().catchesPresses = false; },
         "back "},
        {"a panel over both",
         [](PressScene& t) {
             // The panel has an Image but no Button, so it takes the press and nothing is clicked.
             t.scene.Widget("panel", nullptr, {0, 0}, {1080, 1920}).AttachComponent<Image>();
         },
         ""},
        {"a label over both",
         [](PressScene& t) {
             t.scene.Widget("label", nullptr).AttachComponent<Text>().text = "Play";
         },
         "front "},
        {"the front button's own label, a press target",
         [](PressScene& t) {
             // The label sits on top and takes the press itself, but as a child of `front` it
             // passes the click up to that button.
             auto& label = t.scene.Widget("label", t.frontObject).AttachComponent<Text>();
             label.pressTarget = true;
         },
         "front "},
        {"the pointer off the front button's edge",
         [](PressScene& t) {
             // `back` reaches 150 to each side of the centre, so it is still under the pointer
             // once `front` has moved 250 aside.
             t.frontObject->FindComponent<UiBox>()->offset = {250, 0};
         },
         "back "},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps one case's changes, and its `clicked` text, out of the
        // next.
        PressScene fresh;
        c.arrange(fresh);
        fresh.scene.Tap(fresh.centre);
        EXPECT_EQ(fresh.clicked, c.clicked) << c.name;
    }
}

TEST_F(PressTest, AClickNeedsThePressToEndOnTheSameButton) {
    scene.engine.input.PressPointer(centre);
    scene.engine.RunFrame();
    // The pointer ends 460 across from the centre, well outside `back` too, so neither button may
    // report a click.
    scene.engine.input.MovePointer({1000, 100});
    scene.engine.RunFrame();
    scene.engine.input.ReleasePointer({1000, 100});
    scene.engine.RunFrame();
    EXPECT_EQ(clicked, "");

    // Pressed and released between two frames: still one click.
    scene.engine.input.PressPointer(centre);
    scene.engine.input.ReleasePointer(centre);
    scene.engine.RunFrame();
    EXPECT_EQ(clicked, "front ");
}

TEST_F(PressTest, AClickRunsTheAuthoredBindingsThenTheListeners) {
    auto& counter = scene.engine.scene.CreateObject("manager").AttachComponent<Counter>();
    front->onPress = {{Ref<Component>(counter), "Bump"}, {Ref<Component>(counter), "Bump"}};
    // Runs after the listener added in the constructor. Both bindings have already run by then, so
    // it reads 2 and the text becomes "front 2".
    front->AddListener([&] { clicked += std::to_string(counter.bumps); });
    scene.Tap(centre);
    EXPECT_EQ(counter.bumps, 2);
    EXPECT_EQ(clicked, "front 2");

    AuthoredCheck check;
    // The two good bindings hold indices 0 and 1, so the errors name 2 and 3.
    front->onPress.push_back({Ref<Component>(counter), "Explode"});
    front->onPress.push_back({});
    front->CheckAuthored(check);
    EXPECT_EQ(check.errors(), (std::vector<std::string>{
                                  "onPress[2].operation: Counter has no operation \"Explode\"",
                                  "onPress[3].target: no component to call",
                              }));
}

TEST_F(PressTest, AHigherSortingOrderCanvasIsOnTopWhateverItsAge) {
    SceneObject& overlay = scene.engine.scene.CreateObject("overlay");
    overlay.AttachComponent<UiBox>();
    // The cover is newer and fills the screen, so only the lower sorting order keeps it from
    // taking this tap.
    overlay.AttachComponent<Canvas>().sortingOrder = -1;
    scene.Widget("cover", &overlay, {0, 0}, {1080, 1920}).AttachComponent<Image>();
    scene.Tap(centre);
    EXPECT_EQ(clicked, "front ");

    overlay.FindComponent<Canvas>()->sortingOrder = 1;
    scene.Tap(centre);
    // Still the text of the first tap: the second one added nothing because the cover took it.
    EXPECT_EQ(clicked, "front ");
    EXPECT_EQ(scene.ui.TopmostAt(centre)->sceneObject().name, "cover");
}

TEST_F(PressTest, AWorldCanvasIsDrawnInItsPlaneButNeverPressed) {
    // A gate's requirement label: a canvas lying in the level, in world units.
    SceneObject& gate = scene.engine.scene.CreateObject("gate");
    gate.AttachComponent<UiBox>().addedSize = {4, 2};
    gate.AttachComponent<Canvas>().worldSpace = true;
    // The x and y equal the tap point's numbers, so a label wrongly tested in screen units would
    // be hit.
    gate.transform.SetPosition({540, 960, 5});
    SceneObject& label = scene.Widget("label", &gate, {1, 0}, {2, 1});
    label.AttachComponent<Image>();
    label.AttachComponent<stackyard::Button>().AddListener([this] { clicked += "label "; });
    scene.engine.RunFrame();
    const UiDrawItem& item = scene.ui.drawList().back();
    EXPECT_TRUE(item.canvas->worldSpace);
    // Offset (1, 0) less half the size (2, 1) gives the corner (0, -0.5), followed by the size.
    EXPECT_EQ(item.screenRect, (UiRect{{0, -0.5f}, {2, 1}}));  // canvas plane units
    // The gate's x of 540 plus the label's offset of 1 gives 541.
    EXPECT_EQ(label.transform.position(), glm::vec3(541, 960, 5));

    scene.Tap(centre);
    EXPECT_EQ(clicked, "front ");
}

TEST_F(PressTest, ANonInteractableButtonDrawsInItsDisabledTint) {
    front->interactable = false;
    front->disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    scene.engine.RunFrame();
    // Stops the test here on a wrong count, since the next lines index both items: `back` at 0,
    // `front` at 1.
    ASSERT_EQ(scene.ui.drawList().size(), 2u);
    EXPECT_EQ(scene.ui.drawList()[1].color, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(scene.ui.drawList()[0].color, Color::White());
}

}  // namespace
}  // namespace stackyard
