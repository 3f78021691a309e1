#pragma once

#include <vector>

#include "platform/scene/ComponentType.h"

namespace stackyard {

// One instruction on the screen at a time: of the `hints` that want to show
// (active in the tree), only the first, the most important, is seen; the
// others wait faded out (through their own FadeGroup, alpha 0) and come back
// once it has gone, still active, so what shows and hides them (a tutorial,
// a timer) goes on as before.
class OneHint : public Component {
    STACKYARD_COMPONENT(OneHint)
public:
    std::vector<Ref<SceneObject>> hints;

    // The hint seen now; nullptr when none wants to show.
    const SceneObject* shown() const { return shown_.Get(); }

    void OnFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<OneHint>& d) { d.Field("hints", &OneHint::hints); }

private:
    std::vector<bool> held_;  // faded out by this component, by hint
    Ref<SceneObject> shown_;
};

}  // namespace stackyard
