#pragma once

#include "platform/scene/ComponentType.h"
#include "platform/ui/UiComponent.h"

namespace stackyard {

// Makes its widget's rectangle the screen's safe area (Input::safeInsets):
// whatever its parent, its anchors, added size and offset are ignored and the
// widget covers the part of the screen that no notch, rounded corner or system
// bar hides. Content goes under it; full-screen backdrops stay beside it. On a
// world canvas it does nothing.
class SafeArea final : public UiComponent {
    STACKYARD_COMPONENT(SafeArea)
public:
    static void Describe(Describer<SafeArea>& /*d*/) {}
};

}  // namespace stackyard
