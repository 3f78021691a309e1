#pragma once

#include "platform/scene/ComponentType.h"

namespace stackyard {

// Lets a button's press show or hide an object: bind the press to this
// component's Activate, Deactivate or Toggle. With no target it switches its
// own object.
class ActiveSwitch : public Component {
    STACKYARD_COMPONENT(ActiveSwitch)
public:
    Ref<SceneObject> target;

    void Activate() { Set(true); }
    void Deactivate() { Set(false); }
    void Toggle();

    static void Describe(Describer<ActiveSwitch>& d) {
        d.Field("target", &ActiveSwitch::target)
            .Operation("Activate", &ActiveSwitch::Activate)
            .Operation("Deactivate", &ActiveSwitch::Deactivate)
            .Operation("Toggle", &ActiveSwitch::Toggle);
    }

private:
    SceneObject& Target() const;
    void Set(bool active) { Target().SetActiveFlag(active); }
};

}  // namespace stackyard
