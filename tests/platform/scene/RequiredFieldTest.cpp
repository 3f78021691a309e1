#include <gmock/gmock.h>

#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Engine.h"

namespace stackyard {

// Two references it cannot do without and one it can.
class NeedsTwo : public Component {
    STACKYARD_COMPONENT(NeedsTwo)
public:
    Ref<SceneObject> first;
    Ref<SceneObject> optional;
    Ref<Component> second;

    static void Describe(Describer<NeedsTwo>& d) {
        d.Field("first", &NeedsTwo::first)
            .Required("the first thing")
            .Field("optional", &NeedsTwo::optional)
            .Field("second", &NeedsTwo::second)
            .Required("a component");
    }
};

namespace {

using ::testing::ElementsAre;

TEST(RequiredField, EachUnsetRequiredReferenceIsReportedOnceInDescribedOrder) {
    Engine engine;
    SceneObject& object = engine.scene.CreateObject("Holder");
    auto& holder = object.AttachComponent<NeedsTwo>();

    AuthoredCheck empty;
    holder.type().CheckRequired(holder, empty);
    EXPECT_THAT(empty.errors(),
                ElementsAre("first must name the first thing", "second must name a component"));

    holder.first = object;
    AuthoredCheck half;
    holder.type().CheckRequired(holder, half);
    EXPECT_THAT(half.errors(), ElementsAre("second must name a component"));

    // A reference whose target is gone names nothing again.
    SceneObject& other = engine.scene.CreateObject("Other");
    holder.second = Ref<Component>(other.AttachComponent<NeedsTwo>());
    AuthoredCheck full;
    holder.type().CheckRequired(holder, full);
    EXPECT_TRUE(full.ok());
    engine.scene.Destroy(other);
    engine.RunFrame();
    AuthoredCheck gone;
    holder.type().CheckRequired(holder, gone);
    EXPECT_THAT(gone.errors(), ElementsAre("second must name a component"));
}

}  // namespace
}  // namespace stackyard
