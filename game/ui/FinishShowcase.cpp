/*
 * Bridges the time between a decided level and its finish panel with two things that run side by
 * side: the Hold routine waits and then opens the panel, while OnFrame eases the camera to the
 * house. LevelDecided starts Hold, which picks the house and has TakeCamera work out the start and
 * end views. If there is no camera or no house to frame, the panel still opens, just without the
 * move. LevelSpawned ends both and gives back what was switched off. Frame calls are on only while
 * the camera moves.
 */
#include "game/ui/FinishShowcase.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "game/carriers/PlayerDisplay.h"
#include "game/feedback/CameraPunch.h"
#include "game/flow/LevelManager.h"
#include "game/gates/GateDisplay.h"
#include "game/gates/HouseShape.h"
#include "game/generic/SmoothFollow.h"
#include "game/ui/CanvasManager.h"
#include "game/ui/HouseTally.h"
#include "platform/core/SameMath.h"
#include "platform/render/Camera.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"

namespace stackyard {

namespace {

// Quick to leave, gentle to settle.
float EaseInOut(float t) {
    // The clamp lets callers pass a time beyond the end and still get exactly 1. Both halves are
    // cubic and meet at 0.5: 0.25 gives 0.0625, 0.75 gives 0.9375.
    t = std::clamp(t, 0.0f, 1.0f);
    return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
}

void Include(glm::vec3& low, glm::vec3& high, glm::vec3 centre, glm::vec3 half) {
    low = glm::min(low, centre - half);
    high = glm::max(high, centre + half);
}

}  // namespace

void FinishShowcase::OnCreate() {
    // A showcase that does not get the scene's claim removes its object and never listens, so one
    // decision does not open the panel twice.
    if (!scene().ClaimTheOne(*this)) {
        scene().Destroy(sceneObject());
    } else {
        GameEvents::Of(engine()).Listen(*this);
    }
    SetWantsFrameCalls(false);
}

const GateDisplay* FinishShowcase::house() const {
    return house_.Get();
}

void FinishShowcase::CheckAuthored(AuthoredCheck& check) const {
    // moveSeconds must be above 0 because OnFrame divides by it.
    if (!(panelDelay >= 0.0f) || !(moveSeconds > 0.0f)) {
        check.Error("panelDelay must not be negative and moveSeconds must be greater than 0");
    }
    // A houseShare of 0 would give Framing a zero angle and a division by its sine.
    if (!(houseShare > 0.0f && houseShare <= 1.0f) ||
        !(houseHeight >= 0.0f && houseHeight <= 1.0f)) {
        check.Error("houseShare must be in (0, 1] and houseHeight in [0, 1]");
    }
    if (!(viewPitch > 0.0f && viewPitch < 90.0f)) {
        check.Error("viewPitch must lie between 0 and 90 degrees");
    }
}

void FinishShowcase::OnGameEvent(const GameEvent& event) {
    if (event.kind == GameEvent::Kind::LevelSpawned) {
        // The camera rides in the player's template: the new level brings its own.
        // One that stays is given back.
        StopAllRoutines();
        // A Hold stopped in its wait never reaches its own reset, so the flag is cleared here.
        holding_ = false;
        moving_ = false;
        house_ = nullptr;
        camera_ = nullptr;
        // TakeCamera stores only the parts it switched off itself, so one that was already
        // disabled stays disabled.
        for (Ref<Component>* part : {&follow_, &punch_}) {
            if (Component* taken = part->Get()) {
                taken->SetEnabled(true);
            }
            *part = nullptr;
        }
        SetWantsFrameCalls(false);
    } else if (event.kind == GameEvent::Kind::LevelDecided) {
        StartRoutine(Hold(event.won));
    }
}

Routine FinishShowcase::Hold(bool won) {
    holding_ = true;
    won_ = won;
    // Chosen before TakeCamera, which reads house_ to know what to frame.
    house_ = DecidingHouse(won);
    TakeCamera();
    co_await WaitSeconds{panelDelay};
    // Cleared before the canvas is called, so that anything asking during that call finds the hold
    // over.
    holding_ = false;
    if (CanvasManager* canvas = scene().TheOne<CanvasManager>()) {
        canvas->OpenFinishRect(won);
    }
}

GateDisplay* FinishShowcase::DecidingHouse(bool won) const {
    const LevelManager* levels = scene().TheOne<LevelManager>();
    if (!levels) {
        return nullptr;
    }
    if (won) {
        const PlayerDisplay* player = levels->_player.Get();
        return player ? player->myGate.Get() : nullptr;
    }
    GateDisplay* best = nullptr;
    // Below any share, so a rival that has placed nothing can still be chosen.
    float bestShare = -1.0f;
    for (const Ref<SceneObject>& entry : levels->gateList) {
        SceneObject* object = entry.Get();
        GateDisplay* gate = object ? object->FindComponent<GateDisplay>() : nullptr;
        if (!gate || gate->_playerDisplay || !gate->_enemyDisplay) {
            continue;
        }
        // A finished house outranks any share; among equals the first listed.
        const HouseTally tally = HouseTally::Of(*gate);
        // 2 lies above any unfinished share: 19 of 19 scores 2, 18 of 19 about 0.95.
        const float share = tally.total > 0 && tally.placed >= tally.total ? 2.0f : tally.share();
        if (share > bestShare) {
            best = gate;
            bestShare = share;
        }
    }
    return best;
}

bool FinishShowcase::BoundsOf(const GateDisplay& gate, glm::vec3& low, glm::vec3& high) {
    // Starts inside out, so the first Include sets both corners. When the result is false they are
    // still inside out and must not be used.
    low = glm::vec3(std::numeric_limits<float>::max());
    high = -low;
    bool any = false;
    for (const Ref<SceneObject>& entry : gate.pieceList) {
        if (const SceneObject* piece = entry.Get()) {
            // A piece counts as a box centred on its position, with its world scale as its full
            // size; its rotation is not considered.
            Include(low, high, piece->transform.position(), piece->transform.worldScale() * 0.5f);
            any = true;
        }
    }
    // The roof and the chimney stand above the last course: their base sits
    // at their origin.
    if (const HouseShape* shape = gate.FindComponent<HouseShape>()) {
        for (const HousePart& part : shape->parts) {
            if (const SceneObject* object = part.object.Get()) {
                const glm::vec3 size = object->transform.worldScale();
                const glm::vec3 base = object->transform.position();
                // The centre is raised by half the height: a part with its base at y = 3 and a
                // height of 2 reaches from 3 to 5.
                Include(low, high, base + glm::vec3(0.0f, size.y * 0.5f, 0.0f),
                        glm::vec3(0.0f, size.y * 0.5f, 0.0f));
                any = true;
            }
        }
    }
    return any;
}

// Fits a sphere around the bounds, so the distance is the same from whichever side the house is
// seen. The narrower half angle decides, and houseShare scales its tangent. With a 60 degree
// field, an aspect of 0.5 and a share of 0.58, the half angles are 30 and 16.1 degrees, the sphere
// gets 9.5, and a radius of 3 puts the camera about 18.2 away.
FinishShowcase::View FinishShowcase::Framing(glm::vec3 low, glm::vec3 high, float yaw,
                                             float verticalFov, float aspect) const {
    const glm::vec3 centre = (low + high) * 0.5f;
    // The floor of 0.5 keeps the camera off the centre of a tiny house.
    const float radius = std::max(glm::length(high - low) * 0.5f, 0.5f);
    const float halfV = glm::radians(std::clamp(verticalFov, 1.0f, 170.0f)) * 0.5f;
    const float halfH = SameAtan(SameTan(halfV) * std::max(aspect, 0.01f));
    const float narrow = std::min(halfV, halfH);
    const float seen = SameAtan(houseShare * SameTan(narrow));
    const float distance = radius / SameSin(seen);
    const glm::vec3 forward = QuatFromEuler({viewPitch, yaw, 0.0f}) * glm::vec3(0.0f, 0.0f, 1.0f);
    // Looking a little over the house puts it lower on the screen.
    const float lift = glm::degrees(SameAtan((0.5f - houseHeight) * 2.0f * SameTan(halfV)));
    // Only the rotation takes the lift, so the house shifts on the screen while the camera's place
    // stays the same. With a 60 degree field, a houseHeight of 0.38 tilts the view up by about 7.9
    // degrees; 0.5 tilts it by none.
    return {centre - forward * distance, QuatFromEuler({viewPitch - lift, yaw, 0.0f})};
}

void FinishShowcase::TakeCamera() {
    Camera* camera = Camera::Primary(scene());
    const GateDisplay* house = house_.Get();
    glm::vec3 low;
    glm::vec3 high;
    // Checked before anything is changed, so giving up here leaves the follow and the zoom
    // running.
    if (!camera || !house || !BoundsOf(*house, low, high)) {
        return;
    }
    SceneObject& object = camera->sceneObject();
    // Nothing else moves the camera now: the follow would pull it back to the
    // player, the zoom would fight the framing.
    if (SmoothFollow* follow = object.FindComponent<SmoothFollow>(); follow && follow->enabled()) {
        follow->SetEnabled(false);
        follow_ = follow;
    }
    if (CameraPunch* punch = object.FindComponent<CameraPunch>(); punch && punch->enabled()) {
        punch->SetEnabled(false);
        punch_ = punch;
    }
    camera_ = &object;
    from_ = {object.transform.position(), object.transform.rotation()};
    const glm::vec3 facing = object.transform.forward();
    // The heading about the vertical, 0 along +z: a camera facing +x has 90, and a viewTurn of 30
    // makes it 120.
    const float yaw = glm::degrees(SameAtan2(facing.x, facing.z)) + viewTurn;
    const glm::vec2 screen = engine().input.ScreenSize();
    // A screen without height counts as square, which avoids dividing by 0.
    const float aspect = screen.y > 0.0f ? screen.x / screen.y : 1.0f;
    to_ = Framing(low, high, yaw, camera->fieldOfView, aspect);
    age_ = 0.0f;
    moving_ = true;
    SetWantsFrameCalls(true);
}

void FinishShowcase::OnFrame() {
    SceneObject* camera = camera_.Get();
    // The camera can disappear in mid-move; the move then simply ends.
    if (!moving_ || !camera) {
        moving_ = false;
        SetWantsFrameCalls(false);
        return;
    }
    age_ += static_cast<float>(engine().time.frameTime);
    const float t = EaseInOut(age_ / moveSeconds);
    camera->transform.SetPosition(glm::mix(from_.position, to_.position, t));
    camera->transform.SetRotation(glm::slerp(from_.rotation, to_.rotation, t));
    // By now the eased time has reached 1 and the camera stands exactly on the end view. The
    // follow and the zoom stay off, so it rests there until the next level spawns.
    if (age_ >= moveSeconds) {
        moving_ = false;
        SetWantsFrameCalls(false);
    }
}

}  // namespace stackyard
