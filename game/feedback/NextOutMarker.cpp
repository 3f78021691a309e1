#include "game/feedback/NextOutMarker.h"

#include <algorithm>

#include "game/carriers/CarriedStack.h"
#include "game/carriers/PlayerDisplay.h"
#include "platform/render/Camera.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Scene.h"

namespace stackyard {

void NextOutMarker::CheckAuthored(AuthoredCheck& check) const {
    if (!(nearer >= 0.0f)) {
        check.Error("nearer must not be negative");
    }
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
    glm::vec3 at = top->transform.position() + glm::vec3(0.0f, lift, 0.0f);
    if (const Camera* camera = Camera::Primary(scene())) {
        const glm::vec3 sight = camera->transform().position() - at;
        const float distance = glm::length(sight);
        if (distance > 1e-3f) {
            at += sight * (std::min(nearer, distance * 0.5f) / distance);
        }
        if (const glm::quat facing = camera->transform().rotation();
            shown->transform.rotation() != facing) {
            shown->transform.SetRotation(facing);
        }
    }
    if (shown->transform.position() != at) {
        shown->transform.SetPosition(at);
    }
    if (!shown->activeFlag()) {
        shown->SetActiveFlag(true);
    }
}

}  // namespace stackyard
