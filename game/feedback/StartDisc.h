#pragma once

#include <glm/glm.hpp>

#include "platform/scene/ComponentType.h"

namespace stackyard {

// A disc on the ground where a carrier starts. It marks the start places while
// the menu and the countdown are up; once play starts it shrinks away over
// `seconds` and stays hidden for the rest of the level (a new level brings
// its own discs).
class StartDisc : public Component {
    STACKYARD_COMPONENT(StartDisc)
public:
    float seconds = 0.4f;

    void OnFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<StartDisc>& d) { d.Field("seconds", &StartDisc::seconds); }

private:
    void Hide();

    glm::vec3 scale_{1.0f};
    float age_ = -1.0f;  // seconds since play started; below 0 before
    bool gone_ = false;
};

}  // namespace stackyard
