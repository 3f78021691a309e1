/*
 * Steers the pointer through engine.input: the first Hold presses, and later ones move it around
 * that anchor until Release.
 */
#include "app/sim/VirtualFinger.h"

#include "platform/scene/Engine.h"

namespace stackyard::app {

bool VirtualFinger::Hold(Engine& engine, glm::vec2 direction) {
    if (!holding_) {
        anchor_ = engine.input.ScreenSize() * glm::vec2(0.5f, 0.35f) + landingOffset_;
        engine.input.PressPointer(anchor_);
        holding_ = true;
        return true;
    }
    // Measured from the anchor, not the last position, so repeated calls don't add up.
    engine.input.MovePointer(anchor_ + direction * dragPixels_);
    return false;
}

void VirtualFinger::Release(Engine& engine) {
    engine.input.ReleasePointer(engine.input.PointerPosition());
    holding_ = false;
}

}  // namespace stackyard::app
