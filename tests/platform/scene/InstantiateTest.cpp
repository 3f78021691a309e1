/*
 * Checks copying an object tree into a scene, and the field descriptions that components give of
 * themselves. The copy tests fill a Template, instantiate its root and compare the result, above
 * all where references point afterwards. Describe lists fields and operations by name; the same
 * names serve for lookup through the type and for calls through an ActionBinding. The last test
 * uses such bindings to drive ActiveSwitch.
 */
#include <gtest/gtest.h>

#include "platform/scene/ActiveSwitch.h"
#include "platform/scene/AssetType.h"
#include "platform/scene/Template.h"
#include "tests/platform/scene/Probe.h"

namespace stackyard {
namespace {

using testing::Probe;

struct Paint : Asset {
    STACKYARD_ASSET(Paint)
    Color color;
    static void Describe(Describer<Paint>& d) { d.Field("color", &Paint::color); }
};

// A plain struct, not a component, with a reference inside. It shows that remapping reaches
// through a list into the fields of its elements.
struct Step {
    static constexpr std::string_view kStructName = "Step";
    std::string name;
    float after = 1.0f;
    Ref<SceneObject> target;
    static void Describe(Describer<Step>& d) {
        d.Field("name", &Step::name).Field("after", &Step::after).Field("target", &Step::target);
    }
};

// Holds one field of every kind the engine copies.
class Holder : public Component {
    STACKYARD_COMPONENT(Holder)
public:
    // These initial values are also what the type's defaults report: 7 for count and "default" for
    // text.
    int count = 7;
    float speed = 2.5f;
    bool flag = false;
    std::string text = "default";
    glm::vec3 offset{1, 2, 3};
    Color tint = Color::White();
    Ref<SceneObject> object;
    Ref<Probe> probe;
    std::vector<Ref<SceneObject>> list;
    AssetRef<Paint> paint;
    std::vector<int> numbers;
    ActionBinding press;
    std::vector<Step> steps;

    static void Describe(Describer<Holder>& d) {
        // The strings are the lookup keys, so renaming one breaks FindField, FindOperation and
        // bindings that use the old name, without a compile error.
        d.Field("count", &Holder::count)
            .Field("speed", &Holder::speed)
            .Field("flag", &Holder::flag)
            .Field("text", &Holder::text)
            .Field("offset", &Holder::offset)
            .Field("tint", &Holder::tint)
            .Field("object", &Holder::object)
            .Field("probe", &Holder::probe)
            .Field("list", &Holder::list)
            .Field("paint", &Holder::paint)
            .Field("numbers", &Holder::numbers)
            .Field("press", &Holder::press)
            .Field("steps", &Holder::steps)
            .Operation("Bump", &Holder::Bump);
    }
    // Changes count so that a test can tell which instance a binding called.
    void Bump() { ++count; }
};

class InstantiateTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(InstantiateTest, ReferencesInsideTheTreePointAtTheCopyAndOutsideStayPut) {
    // Lives in the engine's scene, not in the template, so references to it must come through the
    // copy unchanged.
    SceneObject& outside = engine.scene.CreateObject("outside");
    Template tree("tree");
    SceneObject& child = tree.root().AddChild("child");
    Probe& childProbe = child.AttachComponent<Probe>();
    Holder& holder = tree.root().AttachComponent<Holder>();
    holder.object = child;
    holder.probe = childProbe;
    // One entry of each sort: an object inside the tree, one outside it, and an empty one. In the
    // copy they must become the copied root, the same outside object, and still empty.
    holder.list = {Ref<SceneObject>(tree.root()), Ref<SceneObject>(outside), {}};
    holder.press = {Ref<Component>(holder), "Bump"};
    holder.paint = std::make_shared<Paint>();
    // The values set here differ from Holder's initial ones, so a copy that merely kept its
    // defaults would fail the comparisons.
    holder.count = 42;
    holder.tint = Color{0.1f, 0.2f, 0.3f, 0.4f};
    holder.numbers = {3, 1};
    holder.steps = {Step{"grow", 0.5f, Ref<SceneObject>(child)}};

    SceneObject& copy = engine.scene.Instantiate(tree.root());
    auto* copied = copy.FindComponent<Holder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->object.Get(), copy.GetChild(0));
    EXPECT_EQ(copied->probe.Get(), copy.GetChild(0)->FindComponent<Probe>());
    EXPECT_EQ(copied->list[0].Get(), &copy);
    EXPECT_EQ(copied->list[1].Get(), &outside);
    EXPECT_FALSE(copied->list[2]);
    EXPECT_EQ(copied->paint, holder.paint) << "assets are shared, not copied";
    EXPECT_EQ(copied->count, 42);
    EXPECT_EQ(copied->tint, holder.tint);
    EXPECT_EQ(copied->numbers, holder.numbers);
    ASSERT_EQ(copied->steps.size(), 1u);
    EXPECT_EQ(copied->steps[0].name, "grow");
    EXPECT_EQ(copied->steps[0].after, 0.5f);
    EXPECT_EQ(copied->steps[0].target.Get(), copy.GetChild(0)) << "structs remap too";

    // The binding was authored against the template's holder. Invoked on the copy, it must raise
    // the copy's count from 42 to 43 and leave the template's at 42.
    EXPECT_TRUE(copied->press.Invoke());
    EXPECT_EQ(copied->count, 43) << "the binding targets the copy";
    EXPECT_EQ(holder.count, 42);
}

TEST_F(InstantiateTest, CopyKeepsPlacementTagsAndAuthoredActiveFlags) {
    Template tree("tree");
    tree.root().tag = "Gate";
    tree.root().transform.SetLocalPosition({1, 2, 3});
    tree.root().transform.SetLocalEuler({0, 90, 0});
    SceneObject& hidden = tree.root().AddChild("hidden");
    // The root stays active, so the child is hidden by its own flag alone, and that flag has to
    // survive the copy.
    hidden.SetActiveFlag(false);
    hidden.AttachComponent<Probe>();

    SceneObject& copy = engine.scene.Instantiate(tree.root());
    EXPECT_EQ(copy.tag, "Gate");
    // The copy is instantiated without a parent, so its world position equals the local one set on
    // the template root.
    EXPECT_FLOAT_EQ(copy.transform.position().x, 1.0f);
    EXPECT_NEAR(copy.transform.worldEuler().y, 90.0f, 1e-3f);
    SceneObject* hiddenCopy = copy.GetChild(0);
    EXPECT_FALSE(hiddenCopy->activeFlag());
    EXPECT_FALSE(hiddenCopy->FindComponent<Probe>()->receivesCalls());
}

TEST_F(InstantiateTest, DescriptionCarriesNamesTypesAndDefaults) {
    const ComponentType& type = TypeOf<Holder>();
    EXPECT_EQ(type.name, "Holder");
    const FieldInfo* list = type.FindField("list");
    ASSERT_NE(list, nullptr);
    // Type names are built from the inside out, with the element type nested in the list's name.
    EXPECT_EQ(list->type->name, "list<ref<SceneObject>>");
    EXPECT_EQ(type.FindField("probe")->type->name, "ref<Probe>");
    EXPECT_EQ(type.FindField("paint")->type->name, "asset<Paint>");
    const FieldType* steps = type.FindField("steps")->type;
    // The list's own type says nothing of Step; that is found on its element type, whose three
    // fields are name, after and target.
    ASSERT_EQ(steps->element->kind, FieldKind::Struct);
    EXPECT_EQ(steps->element->fields->size(), 3u);
    // The defaults come back as a base reference. The downcast holds because this type describes
    // Holder.
    const auto& defaults = static_cast<const Holder&>(type.defaults());
    EXPECT_EQ(defaults.count, 7);
    EXPECT_EQ(defaults.text, "default");
    // An unknown name gives null instead of an error, so callers have to check the result.
    EXPECT_EQ(type.FindField("missing"), nullptr);
    EXPECT_NE(type.FindOperation("Bump"), nullptr);

    // Reference fields refuse entities of the wrong type.
    SceneObject& object = engine.scene.CreateObject("o");
    EXPECT_FALSE(type.FindField("probe")->type->acceptsEntity(&object));
    EXPECT_TRUE(type.FindField("object")->type->acceptsEntity(&object));
}

}  // namespace
}  // namespace stackyard

namespace stackyard {
namespace {

TEST(ActiveSwitchTest, BoundPressesShowHideAndToggleTheTargetOrItsOwnObject) {
    Engine engine;
    SceneObject& panel = engine.scene.CreateObject("panel");
    SceneObject& button = engine.scene.CreateObject("button");
    auto& remote = button.AttachComponent<ActiveSwitch>();
    // The switch sits on the button but acts on the panel, as a set target takes the place of the
    // switch's own object.
    remote.target = panel;
    ActionBinding hide{Ref<Component>(remote), "Deactivate"};
    ActionBinding toggle{Ref<Component>(remote), "Toggle"};
    EXPECT_TRUE(hide.Invoke());
    EXPECT_FALSE(panel.activeFlag());
    // Toggle starts from the hidden state left by the binding above, so it has to show the panel
    // again.
    EXPECT_TRUE(toggle.Invoke());
    EXPECT_TRUE(panel.activeFlag());

    // No target is set on this one, so it acts on the object it is attached to; the button must
    // stay as it was.
    auto& self = panel.AttachComponent<ActiveSwitch>();
    ActionBinding{Ref<Component>(self), "Deactivate"}.Invoke();
    EXPECT_FALSE(panel.activeFlag());
    EXPECT_TRUE(button.activeFlag());
}

}  // namespace
}  // namespace stackyard
