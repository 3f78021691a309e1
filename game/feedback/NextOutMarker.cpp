#include "game/feedback/NextOutMarker.h"

#include "game/carriers/CarriedStack.h"
#include "game/carriers/PlayerDisplay.h"
#include "platform/render/Camera.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Scene.h"

namespace stackyard {

void NextOutMarker::CheckAuthored(AuthoredCheck& check) const {
    check.Require("player", static_cast<bool>(player), "the player whose stack it marks");
    check.Require("marker", static_cast<bool>(marker), "the object put over the top piece");
}

void NextOutMarker::OnFrame() {
    SceneObject* shown = marker.Get();
    const PlayerDisplay* load = player.Get();
    if (!shown) {
        return;
    }
    SceneObject* top = load ? CarriedStack::TopOccupiedSlot(load->myCollectPos) : nullptr;
    marked_ = top;
    if (!top) {
        if (shown->activeFlag()) {
            shown->SetActiveFlag(false);
        }
        return;
    }
    shown->transform.SetPosition(top->transform.position() + glm::vec3(0.0f, lift, 0.0f));
    if (const Camera* camera = Camera::Primary(scene())) {
        shown->transform.SetRotation(camera->transform().rotation());
    }
    if (!shown->activeFlag()) {
        shown->SetActiveFlag(true);
    }
}

}  // namespace stackyard
