#include "game/aux/PlayerController.h"

#include "platform/physics/DynamicBody.h"
#include "platform/scene/Engine.h"

namespace stackyard {

void PlayerController::OnFrame() {
    DynamicBody* body = FindComponent<DynamicBody>();
    if (!body) {
        return;
    }
    const Engine& e = engine();
    const float scale = Speed * static_cast<float>(e.time.frameTime);
    // Horizontal turns about world x, vertical about world z; none about y.
    body->ApplyTorque({e.input.Axis("Horizontal") * scale, 0.0f, e.input.Axis("Vertical") * scale});
}

}  // namespace stackyard
