/*
 * Checks that a prop's model shows the part that belongs to its kind. The PropTyper holds the
 * kind, the KindLook turns it into a name from its list of parts, and the ModelRenderer receives
 * that name. The tests give the kind in different ways, with the object shown or hidden, and then
 * read the renderer's part.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/materials/KindLook.h"
#include "game/materials/PropTyper.h"
#include "platform/render/ModelRenderer.h"
#include "tests/game/GameWorld.h"
#include "tests/platform/scene/FieldAccess.h"

namespace stackyard {
namespace {

using testing::GameWorld;

// The look follows the kind the moment it is given, and on each activation,
// though it has no call of its own on other frames.
TEST(KindLookTest, ShowsThePartOfTheKindWheneverTheKindIsGiven) {
    // The parts are indexed by kind. Setting myIndex directly while hidden tells the look nothing,
    // so that case passes only because activation reads the kind afresh. Paint has no entry in the
    // three parts, so Metal stays.
    const struct {
        const char* name;
        std::function<void(SceneObject&, PropTyper&)> change;
        const char* part;
    } cases[] = {
        {"as it starts", [](SceneObject&, PropTyper&) {}, "Metal"},
        {"given while shown", [](SceneObject&, PropTyper& typing) { typing.SetKind(kWood); },
         "Wood"},
        {"given while hidden",
         [](SceneObject& object, PropTyper& typing) {
             object.SetActiveFlag(false);
             typing.SetKind(kBrick);
             object.SetActiveFlag(true);
         },
         "Brick"},
        {"written while hidden, shown again",
         [](SceneObject& object, PropTyper& typing) {
             object.SetActiveFlag(false);
             typing.myIndex = kWood;
             object.SetActiveFlag(true);
         },
         "Wood"},
        {"a kind with no part keeps the last",
         [](SceneObject&, PropTyper& typing) { typing.SetKind(kPaint); }, "Metal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld w;
        w.Start();
        SceneObject& object = w.engine.scene.CreateObject("Prop");
        // Kept off until the look has its parts and the typing its kind, since the activation at
        // the end is what first shows the part.
        object.SetActiveFlag(false);
        auto& model = object.AttachComponent<ModelRenderer>();
        SetField<std::vector<std::string>>(object.AttachComponent<KindLook>(), "parts",
                                           {"Brick", "Metal", "Wood"});
        auto& typing = object.AttachComponent<PropTyper>();
        typing.myIndex = kMetal;
        object.SetActiveFlag(true);
        // A whole frame passes before the change, so the case meets a prop that is already
        // running.
        w.engine.RunFrame();
        c.change(object, typing);
        w.engine.RunFrame();
        EXPECT_EQ(model.part, c.part);
    }
}

// A kind authored as a flag becomes the kind on the first frame, after the
// look was first shown on activation.
TEST(KindLookTest, ShowsTheKindTheFirstFrameGivesFromTheFlags) {
    GameWorld w;
    w.Start();
    SceneObject& object = w.engine.scene.CreateObject("Prop");
    object.SetActiveFlag(false);
    auto& model = object.AttachComponent<ModelRenderer>();
    SetField<std::vector<std::string>>(object.AttachComponent<KindLook>(), "parts",
                                       {"Brick", "Metal", "Wood"});
    object.AttachComponent<PropTyper>().wood = true;
    object.SetActiveFlag(true);
    // Before a frame has run the flag has not been turned into a kind yet. The index is still 0,
    // so the first part shows; the frame then makes it wood.
    EXPECT_EQ(model.part, "Brick");
    w.engine.RunFrame();
    EXPECT_EQ(model.part, "Wood");
}

}  // namespace
}  // namespace stackyard
