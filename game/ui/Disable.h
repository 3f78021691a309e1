#pragma once

#include "platform/routines/Routine.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

// Hides its own object 2 s after every activation: for things that only flash up.
class Disable : public Component {
    STACKYARD_COMPONENT(Disable)
public:
    void OnActivate() override;

    static void Describe(Describer<Disable>&) {}

private:
    Routine HideLater();
};

}  // namespace stackyard
