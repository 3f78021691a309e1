/*
 * Each frame decides through Helps whether the label is useful, then places it over the top
 * occupied slot, turns it to the camera and shows it, or hides it. Position, rotation and active
 * flag are written only when they differ, so a marker at rest causes no transform or activation
 * changes.
 */
#include "game/feedback/NextOutMarker.h"

#include <algorithm>

#include "game/carriers/CarriedStack.h"
#include "game/carriers/PlayerDisplay.h"
#include "game/events/GameManager.h"
#include "game/gates/GateDisplay.h"
#include "game/materials/PropTyper.h"
#include "platform/render/Camera.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Scene.h"

namespace stackyard {

void NextOutMarker::CheckAuthored(AuthoredCheck& check) const {
    // Written as a negated test so that NaN, which fails every comparison, is reported too.
    if (!(nearer >= 0.0f)) {
        check.Error("nearer must not be negative");
    }
}

bool NextOutMarker::Helps(const PlayerDisplay& player, bool playing) {
    if (!playing || player.inside) {
        return false;
    }
    const SceneObject* top = CarriedStack::TopOccupiedSlot(player.myCollectPos);
    const PropTyper* topKind = top ? top->FindComponent<PropTyper>() : nullptr;
    if (!topKind) {
        return false;
    }
    for (const Ref<SceneObject>& entry : player.myCollectPos) {
        const SceneObject* slot = entry.Get();
        const PropTyper* kind =
            slot && slot->activeFlag() ? slot->FindComponent<PropTyper>() : nullptr;
        if (kind && kind->myIndex != topKind->myIndex) {
            return true;  // mixed: which one goes first matters
        }
    }
    const GateDisplay* gate = player.myGate.Get();
    // From here the load is all one kind, so its order cannot matter; the marker helps only if the
    // house wants another kind next. A paint gate, no gate or no next piece leaves `wanted` null
    // and the answer false.
    const SceneObject* next = gate && !gate->paint ? gate->NextPiece() : nullptr;
    const PropTyper* wanted = next ? next->FindComponent<PropTyper>() : nullptr;
    return wanted && wanted->myIndex != topKind->myIndex;
}

void NextOutMarker::OnFrame() {
    SceneObject* shown = marker.Get();
    const PlayerDisplay* load = player.Get();
    if (!shown) {
        return;
    }
    const GameManager* game = scene().TheOne<GameManager>();
    const bool helps = load && Helps(*load, game && game->isGameRunning);
    SceneObject* top = helps ? CarriedStack::TopOccupiedSlot(load->myCollectPos) : nullptr;
    // Set before the early return, so markedSlot gives nullptr whenever there is nothing to mark.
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
            // Dividing by the distance makes `sight` a unit direction. With nearer 0.9, a camera
            // 10 away pulls the marker 0.9 closer; at 1 away the cap of half the distance gives
            // 0.5, so it never reaches or passes the camera.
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
