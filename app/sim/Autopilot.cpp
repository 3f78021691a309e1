#include "app/sim/Autopilot.h"

#include <cmath>
#include <limits>

#include "game/carriers/CarriedStack.h"
#include "game/carriers/PlayerDisplay.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/gates/GateDisplay.h"
#include "game/materials/PropDisplay.h"
#include "game/ui/CanvasManager.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace stackyard::app {

namespace {

constexpr double kTapInterval = 0.5;  // between two button taps
constexpr double kStuckAfter = 1.5;   // seconds without moving while dragging
constexpr double kDetourFor = 0.8;    // seconds of sideways drag to get round it
constexpr float kArrived = 0.3f;      // metres: close enough to a target
constexpr float kFullTank = 100.0f;

// The button of a widget object if a tap at its centre would press it now
// (shown, on top, interactable).
bool Pressable(const Engine& engine, const GameObject* object, glm::vec2& centre) {
    if (!object || !object->activeInHierarchy()) {
        return false;
    }
    const auto* rect = object->GetComponent<RectTransform>();
    const auto* button = object->GetComponent<Button>();
    const UiSystem* ui = engine.FindSystem<UiSystem>();
    if (!rect || !button || !ui || !rect->laidOut()) {
        return false;
    }
    centre = rect->screenRect().center();
    return ui->HitTest(centre) == button;
}

int KindOf(const GameObject& object, bool paint) {
    const PropTyper* typing = object.GetComponent<PropTyper>();
    if (!typing) {
        return -1;
    }
    return paint ? typing->colorIndex : typing->myIndex;
}

}  // namespace

float Autopilot::Wobble() {
    wobble_ ^= wobble_ << 13;
    wobble_ ^= wobble_ >> 7;
    wobble_ ^= wobble_ << 17;
    return static_cast<float>(wobble_ % 1000) / 1000.0f;
}

void Autopilot::BeforeFrame(Engine& engine) {
    if (tapPending_) {
        engine.input.ReleasePointer(tapAt_);
        tapPending_ = false;
        return;
    }
    const GameManager* game = GameManager::instance.Get();
    const LevelManager* levels = LevelManager::instance.Get();
    if (!game || !levels) {
        return;
    }
    const PlayerDisplay* player = levels->_player.Get();
    if (!game->isGameRunning || !player || player->waitInput) {
        if (holding_) {
            Release(engine);
            return;
        }
        TapButtons(engine);
        return;
    }
    Steer(engine, *player);
}

bool Autopilot::TapButtons(Engine& engine) {
    if (engine.time.time < nextTap_) {
        return false;
    }
    const CanvasManager* canvas = CanvasManager::instance.Get();
    if (!canvas) {
        return false;
    }
    for (const Ref<GameObject>& button :
         {canvas->nextLevelButton, canvas->retryLevelButton, canvas->tapToPlayButton}) {
        glm::vec2 centre;
        if (Pressable(engine, button.Get(), centre)) {
            engine.input.PressPointer(centre);
            tapPending_ = true;
            tapAt_ = centre;
            nextTap_ = engine.time.time + kTapInterval;
            return true;
        }
    }
    return false;
}

std::optional<glm::vec3> Autopilot::ChooseTarget(Engine& engine, const PlayerDisplay& player) {
    (void)engine;
    const LevelManager* levels = LevelManager::instance.Get();
    const GateDisplay* gate = player.myGate.Get();
    if (!levels || !gate) {
        return std::nullopt;
    }
    const glm::vec3 here = player.transform().position();
    const bool paint = player.paint;
    const int carried = paint ? static_cast<int>(player.paintTypeList.size())
                              : CarriedStack::OccupiedCount(player.myCollectPos);
    const bool full =
        paint ? player.paintFillValue >= kFullTank : carried >= player.maxCollectCount;

    const GameObject* next = gate->paint ? gate->NextPaintPiece() : gate->NextPiece();
    if (!next) {
        // This floor's gate is done: on toward the next floor, if there is one.
        if (const GameObject* onward = gate->goNextFloorPosition.Get()) {
            return onward->transform.position();
        }
        return std::nullopt;
    }
    if (player.inside && carried > 0) {
        return std::nullopt;  // delivering: stand still until the load is used
    }
    const int needed = KindOf(*next, gate->paint);
    // How many unfilled pieces of that kind are left: no use carrying more.
    int wanted = 0;
    for (const Ref<GameObject>& piece : gate->pieceList) {
        const GameObject* p = piece.Get();
        if (!p || KindOf(*p, gate->paint) != needed) {
            continue;
        }
        const PropTyper* typing = p->GetComponent<PropTyper>();
        const bool filled =
            gate->paint ? (p->activeSelf() && typing && typing->painted) : p->activeSelf();
        wanted += filled ? 0 : 1;
    }
    const glm::vec3 gatePosition = gate->transform().position();
    if (full || (carried > 0 && carried >= wanted)) {
        return gatePosition;
    }

    const GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Ref<GameObject>& entry : levels->propList) {
        const GameObject* prop = entry.Get();
        if (!prop || !prop->activeInHierarchy() || !prop->CompareTag("Collect")) {
            continue;
        }
        const PropDisplay* display = prop->GetComponent<PropDisplay>();
        if (!display || display->collected || display->myFloor != player.myFloor ||
            display->paint != paint || KindOf(*prop, paint) != needed) {
            continue;
        }
        const glm::vec3 delta = prop->transform.position() - here;
        const float distance = delta.x * delta.x + delta.z * delta.z;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = prop;
        }
    }
    if (best) {
        return best->transform.position();
    }
    // Nothing of the kind in reach: deliver what there is, or wait by the gate.
    return gatePosition;
}

void Autopilot::Steer(Engine& engine, const PlayerDisplay& player) {
    const std::optional<glm::vec3> target = ChooseTarget(engine, player);
    const glm::vec3 here = player.transform().position();
    glm::vec2 toward{0.0f};
    if (target) {
        toward = {target->x - here.x, target->z - here.z};
    }
    if (!target || glm::length(toward) < kArrived) {
        if (holding_) {
            Release(engine);
        }
        return;
    }
    // Screen directions turn with the camera's heading; undo it.
    float yaw = 0.0f;
    if (const Camera* camera = Camera::Main(engine.scene)) {
        yaw = camera->transform().eulerAngles().y;
    }
    const float radians = glm::radians(yaw);
    const float c = std::cos(radians), s = std::sin(radians);
    // heading * (x, 0, y) = world (x c + y s, 0, -x s + y c); invert it.
    glm::vec2 drag{toward.x * c - toward.y * s, toward.x * s + toward.y * c};
    drag = glm::normalize(drag);

    const double now = engine.time.time;
    if (glm::distance(here, lastPosition_) > 0.05f) {
        lastPosition_ = here;
        stillSince_ = now;
    } else if (holding_ && now - stillSince_ > kStuckAfter && now > detourUntil_) {
        detourUntil_ = now + kDetourFor;
        detourSign_ = Wobble() < 0.5f ? -1.0f : 1.0f;
        stillSince_ = now;
    }
    if (now < detourUntil_) {
        drag = glm::normalize(glm::vec2(-drag.y, drag.x) * detourSign_ + drag * 0.3f);
    }
    Hold(engine, drag);
}

void Autopilot::Hold(Engine& engine, glm::vec2 direction) {
    if (!holding_) {
        // The finger lands first and drags from the next frame on: the game
        // takes where it landed as the centre of its virtual stick.
        anchor_ = engine.input.ScreenSize() * glm::vec2(0.5f, 0.35f);
        engine.input.PressPointer(anchor_);
        holding_ = true;
        stillSince_ = engine.time.time;
        return;
    }
    engine.input.MovePointer(anchor_ + direction * kDragPixels);
}

void Autopilot::Release(Engine& engine) {
    engine.input.ReleasePointer(engine.input.PointerPosition());
    holding_ = false;
}

}  // namespace stackyard::app
