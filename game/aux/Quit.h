#pragma once

#include "platform/scene/ComponentType.h"

namespace stackyard {

// Quits the game on the back key (escape on a desktop).
class Quit : public Component {
    STACKYARD_COMPONENT(Quit)
public:
    void OnFrame() override;

    static void Describe(Describer<Quit>&) {}
};

}  // namespace stackyard
