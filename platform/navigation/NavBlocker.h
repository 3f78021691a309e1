#pragma once

#include "platform/scene/ComponentType.h"

namespace stackyard {

// Marks the solid colliders of its object and everything below it as
// obstacles: the navigation mesh goes around them and never over them.
// Turning one on or off (or its object) rebuilds the mesh it stands in, before
// agents move next.
class NavBlocker : public Component {
    STACKYARD_COMPONENT(NavBlocker)
public:
    void OnActivate() override;
    void OnDeactivate() override;

    static void Describe(Describer<NavBlocker>&) {}
};

}  // namespace stackyard
