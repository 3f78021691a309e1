#include "game/aux/PlayerController.h"

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"

namespace stackyard {

void PlayerController::OnFrame() {
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!body) {
        return;
    }
    const Engine& e = engine();
    const float scale = Speed * static_cast<float>(e.time.deltaTime);
    // Horizontal turns about world x, vertical about world z; none about y.
    body->AddTorque({e.input.Axis("Horizontal") * scale, 0.0f, e.input.Axis("Vertical") * scale});
}

}  // namespace stackyard
