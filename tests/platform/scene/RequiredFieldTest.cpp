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

// A check of its own that says nothing of its required reference.
class ChecksItsOwn : public Component {
    STACKYARD_COMPONENT(ChecksItsOwn)
public:
    Ref<SceneObject> target;
    float seconds = -1.0f;

    void CheckAuthored(AuthoredCheck& check) const override {
        if (!(seconds > 0.0f)) {
            check.Error("seconds must be greater than 0");
        }
    }
    static void Describe(Describer<ChecksItsOwn>& d) {
        d.Field("target", &ChecksItsOwn::target)
            .Required("what it follows")
            .Field("seconds", &ChecksItsOwn::seconds);
    }
};

namespace {

using ::testing::ElementsAre;

// The loader's check covers the required references without the component's
// own check asking for them: one forgotten call can't let a missing one through.
TEST(RequiredField, TheWholeCheckReportsRequiredReferencesThenTheComponentsOwn) {
    Engine engine;
    auto& component = engine.scene.CreateObject("Holder").AttachComponent<ChecksItsOwn>();
    AuthoredCheck check;
    component.Check(check);
    EXPECT_THAT(check.errors(),
                ElementsAre("target must name what it follows", "seconds must be greater than 0"));
}

TEST(RequiredField, EachUnsetRequiredReferenceIsReportedOnceInDescribedOrder) {
    Engine engine;
    SceneObject& object = engine.scene.CreateObject("Holder");
    auto& holder = object.AttachComponent<NeedsTwo>();

    AuthoredCheck empty;
    holder.type().CheckDescribed(holder, empty);
    EXPECT_THAT(empty.errors(),
                ElementsAre("first must name the first thing", "second must name a component"));

    holder.first = object;
    AuthoredCheck half;
    holder.type().CheckDescribed(holder, half);
    EXPECT_THAT(half.errors(), ElementsAre("second must name a component"));

    // A reference whose target is gone names nothing again.
    SceneObject& other = engine.scene.CreateObject("Other");
    holder.second = Ref<Component>(other.AttachComponent<NeedsTwo>());
    AuthoredCheck full;
    holder.type().CheckDescribed(holder, full);
    EXPECT_TRUE(full.ok());
    engine.scene.Destroy(other);
    engine.RunFrame();
    AuthoredCheck gone;
    holder.type().CheckDescribed(holder, gone);
    EXPECT_THAT(gone.errors(), ElementsAre("second must name a component"));
}

}  // namespace
}  // namespace stackyard
