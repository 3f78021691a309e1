#pragma once

#include <glm/glm.hpp>

namespace stackyard {
class Engine;
}

namespace stackyard::app {

// The one finger an autopilot steers with, as a person does: it lands at a
// fixed point and drags from there, so the game takes the landing point as the
// centre of its virtual stick and the drag as the direction.
class VirtualFinger {
public:
    explicit VirtualFinger(float dragPixels) : dragPixels_(dragPixels) {}

    // Lands the finger if it is up (true on that frame: the drag starts from the
    // next one), else drags it `direction` (unit length) away from where it landed.
    bool Hold(Engine& engine, glm::vec2 direction);
    void Release(Engine& engine);
    bool holding() const { return holding_; }
    // Where the next touch lands, in pixels from the usual place.
    void LandOffBy(glm::vec2 offset) { landingOffset_ = offset; }

private:
    float dragPixels_;
    bool holding_ = false;
    glm::vec2 anchor_{0.0f};
    glm::vec2 landingOffset_{0.0f};
};

}  // namespace stackyard::app
