/*
 * Turns touch input into steering, collisions into pick-ups and deliveries, and a full gate or a
 * reached finish into a won level. Each running frame reads the finger, turns the character
 * relative to the camera and then checks for a fall. Movement here is only rotation plus a speed
 * handed to the animation; the position is written just for recovery. The paint flag selects
 * between a tank level and occupied slots as the measure of the load, both for picking up and for
 * the count handed to the gate. The remaining overrides supply the player's amounts, events and
 * gate arrow to the carrying logic of the base class.
 */
#include "game/carriers/PlayerDisplay.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "game/carriers/CarriedStack.h"
#include "game/carriers/PaintTank.h"
#include "game/events/GameManager.h"
#include "game/gates/GateDisplay.h"
#include "game/generic/Heading.h"
#include "game/materials/LevelRegistry.h"
#include "game/materials/PropDisplay.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"

namespace stackyard {

namespace {
constexpr float kFallDepth = 10.0f;   // below the gate's height: fallen off
constexpr float kRespawnBack = 7.5f;  // put back this far before the floor checkpoint
constexpr int kRespawnPoint = 1;      // the player's spawn point
constexpr double kFinishRunOn = 1.0;
constexpr double kFinishPause = 0.3;
constexpr int kPaintPerProp = 5;
}  // namespace

void PlayerDisplay::Describe(Describer<PlayerDisplay>& d) {
    d.Field("movementSpeed", &PlayerDisplay::movementSpeed)
        .Field("sensivity", &PlayerDisplay::sensivity)
        .Field("myIndex", &PlayerDisplay::myIndex)
        .Field("myGate", &PlayerDisplay::myGate)
        .Field("isDead", &PlayerDisplay::isDead)
        .Field("myTank", &PlayerDisplay::myTank)
        .Field("paintFill", &PlayerDisplay::paintFill)
        .Field("myMaterial", &PlayerDisplay::myMaterial)
        .Field("myMesh", &PlayerDisplay::myMesh)
        .Field("myFillValue", &PlayerDisplay::myFillValue)
        .Field("player", &PlayerDisplay::player)
        .Field("myFloor", &PlayerDisplay::myFloor)
        .Field("nextFloor", &PlayerDisplay::nextFloor)
        .Field("_animatorDisplay", &PlayerDisplay::_animatorDisplay)
        .Field("myFloorObject", &PlayerDisplay::myFloorObject)
        .Field("paintTypeList", &PlayerDisplay::paintTypeList)
        .Field("myMoneyText", &PlayerDisplay::myMoneyText)
        .Field("paint", &PlayerDisplay::paint)
        .Field("moneyTextFollowOffset", &PlayerDisplay::moneyTextFollowOffset)
        .Field("firstMousePosition", &PlayerDisplay::firstMousePosition)
        .Field("lastMousePosition", &PlayerDisplay::lastMousePosition)
        .Field("deltaMousePosition", &PlayerDisplay::deltaMousePosition)
        .Field("movementVector", &PlayerDisplay::movementVector)
        .Field("waitInput", &PlayerDisplay::waitInput)
        .Field("openingValue", &PlayerDisplay::openingValue)
        .Field("fillExponent", &PlayerDisplay::fillExponent)
        // A paint prop adds 5 / fillExponent (integer division) to the tank: below 1
        // nothing is delivered, above 5 nothing is ever added.
        .Range(1, kMaxFillExponent)
        .Field("myCollectPos", &PlayerDisplay::myCollectPos)
        .Field("maxCollectCount", &PlayerDisplay::maxCollectCount)
        .Range(1, kMaxCollectLimit)
        .Field("paintFillValue", &PlayerDisplay::paintFillValue)
        .Field("inside", &PlayerDisplay::inside)
        .Field("myProp", &PlayerDisplay::myProp)
        .Field("confettiVfx", &PlayerDisplay::confettiVfx)
        .Operation("FingerUp", &PlayerDisplay::FingerUp)
        .Operation("GateChanger", &PlayerDisplay::GateChanger);
}

void PlayerDisplay::OnCreate() {
    _animatorDisplay = FindComponent<AnimatorDisplay>();
    player = this;
    GameEvents::Of(engine()).Listen(*this);
}

void PlayerDisplay::OnFirstFrame() {
    GameEvents::Send(
        engine(),
        {.kind = GameEvent::Kind::PlayerJoined, .carrier = &sceneObject(), .byPlayer = true});
    GateChanger();
}

void PlayerDisplay::OnGameEvent(const GameEvent& event) {
    if (event.kind == GameEvent::Kind::LevelDecided && event.won) {
        if (SceneObject* confetti = confettiVfx.Get()) {
            confetti->SetActiveFlag(true);
        }
    }
}

void PlayerDisplay::OnFrame() {
    const GameManager* game = scene().TheOne<GameManager>();
    if (!game || !game->isGameRunning || waitInput) {
        // Forgetting the touch makes a finger still held when play resumes count as newly landed,
        // so the stick is centred again at its current position.
        touching_ = false;
        return;
    }
    const Input& input = engine().input;
    const bool held = input.PointerHeld() || input.PointerDown();
    // A finger already down when play begins (players press during the
    // countdown) runs and steers from where it is, as if it landed there.
    if (input.PointerDown() || (held && !touching_)) {
        FingerDown();
    }
    // Updated after the landing test above, which needs the value from the previous frame.
    touching_ = held && !input.PointerUp();
    if (held) {
        FingerDrag();
    }
    if (input.PointerUp()) {
        FingerUp();
    }
    RecoverFromFall();
}

void PlayerDisplay::FingerDown() {
    firstMousePosition = engine().input.PointerPosition();
    // Only the animation gets the speed. It keeps running until FingerUp sets it to zero, however
    // the finger moves meanwhile.
    if (AnimatorDisplay* animation = _animatorDisplay.Get()) {
        animation->ForwardMovement(movementSpeed);
    }
}

void PlayerDisplay::FingerDrag() {
    // A virtual stick centred where the finger went down, seen from the camera's heading.
    lastMousePosition = engine().input.PointerPosition();
    deltaMousePosition = lastMousePosition - firstMousePosition;
    // Normalising below discards the drag's length, so short and long drags steer alike: a drag of
    // (30, 40) at sensitivity 0.01 becomes (0.3, 0.4), then (0.6, 0.8). A finger that has not
    // moved gives a zero vector instead of a division by zero.
    movementVector = sensivity * deltaMousePosition;
    const float length = glm::length(movementVector);
    movementVector = length > 0.0f ? movementVector / length : glm::vec2(0.0f);

    // Without a primary camera the yaw stays 0, and dragging up the screen faces the world's +z.
    float yaw = 0.0f;
    if (const Camera* camera = Camera::Primary(scene())) {
        yaw = cameraYaw_.Of(camera->transform().rotation());
    }
    const glm::quat heading = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
    // The size of the reach does not affect the heading, because the offset is normalised before
    // use. A zero frame time does matter: it makes the offset zero, and the character keeps its
    // rotation.
    const float reach = sensivity * static_cast<float>(engine().time.frameTime);
    const glm::vec3 offset =
        heading * glm::vec3(movementVector.x * reach, 0.0f, movementVector.y * reach);
    // Looking at position + offset, taken as a direction so a far-off position
    // cannot round the tiny offset away.
    if (glm::dot(offset, offset) > 0.0f) {
        transform().SetRotation(glm::quatLookAtLH(glm::normalize(offset), glm::vec3(0, 1, 0)));
    }
}

void PlayerDisplay::FingerUp() {
    if (AnimatorDisplay* animation = _animatorDisplay.Get()) {
        animation->ForwardMovement(0.0f);
    }
}

void PlayerDisplay::RecoverFromFall() {
    const GateDisplay* gate = myGate.Get();
    const SceneObject* floor = myFloorObject.Get();
    // Recovery needs a gate to measure the fall against and a floor checkpoint already touched,
    // and it is suspended while nextFloor is set.
    if (!gate || nextFloor || !floor) {
        return;
    }
    // With the gate at height 12, recovery starts once the character is below 2.
    if (transform().position().y >= gate->transform().position().y - kFallDepth) {
        return;
    }
    const LevelRegistry* levels = LevelRegistry::Of(engine());
    const SceneObject* spawns = levels ? levels->personSpawnPositions.Get() : nullptr;
    const SceneObject* spawn = spawns ? spawns->GetChild(kRespawnPoint) : nullptr;
    // Without a spawn point the character is left where it is, and the test repeats next frame.
    if (!spawn) {
        return;
    }
    // The new place is pieced together: sideways from the spawn point, height and depth from the
    // last checkpoint. A checkpoint at z 40 puts the character at z 32.5.
    const glm::vec3 back = floor->transform.position();
    transform().SetPosition({spawn->transform.position().x, back.y, back.z - kRespawnBack});
}

void PlayerDisplay::OnOverlapBegin(Collider& other) {
    SceneObject& touched = other.sceneObject();
    if (touched.HasTag("Collect")) {
        PropDisplay* prop = touched.FindComponent<PropDisplay>();
        if (!prop) {
            return;
        }
        // The mode decides which limit applies, not the prop's own kind.
        const bool room = paint ? paintFillValue < PaintTank::kPlayerPicksBelow
                                : CarriedStack::OccupiedCount(myCollectPos) < maxCollectCount;
        // Without room the prop's collection is never started. In slot mode a limit of 0 therefore
        // refuses every prop.
        if (room) {
            StartRoutine(prop->Collected(this));
        }
        return;
    }
    if (touched.HasTag("Gate")) {
        GateDisplay* gate = myGate.Get();
        // Only the gate currently assigned to the player takes a delivery; touching any other does
        // nothing.
        if (!gate || &gate->sceneObject() != &touched) {
            return;
        }
        inside = true;
        int count = 0;
        if (paint) {
            engine().log.Debug("Start Paint");
            // The count is in steps, not tank units: a level of 12 at resolution 2 gives 24 steps,
            // each taking 0.5 in TakePaintStep. The level's fraction is dropped before
            // multiplying.
            count = paintResolution() * static_cast<int>(std::trunc(paintFillValue));
        } else {
            count = CarriedStack::OccupiedCount(myCollectPos);
        }
        // Started even with a count of zero, so the gate's routine has to cope with an empty load.
        StartRoutine(gate->OpenRoad(count, this));
    }
}

void PlayerDisplay::OnOverlapEnd(Collider& other) {
    SceneObject& touched = other.sceneObject();
    const GateDisplay* gate = myGate.Get();
    if (touched.HasTag("Gate") && gate && &gate->sceneObject() == &touched) {
        inside = false;
    }
}

void PlayerDisplay::HoldGate(GateDisplay& gate) {
    gate._playerDisplay = this;
}

void PlayerDisplay::BeforeSlotFilled() {
    GameEvents::Send(engine(), {.kind = GameEvent::Kind::CollectStarted,
                                .carrier = &sceneObject(),
                                .byPlayer = true,
                                .carried = CarriedStack::OccupiedCount(myCollectPos)});
}

void PlayerDisplay::AfterSlotFilled(SceneObject& slot, const Ref<PropTyper>& taken) {
    ShowPickUp(PickUpPoint(taken, slot));
}

// Paint fills no slot, so the character itself stands in as the place for the pick-up effect.
void PlayerDisplay::AfterPaintCollected(const Ref<PropTyper>& taken) {
    ShowPickUp(PickUpPoint(taken, sceneObject()));
}

void PlayerDisplay::AfterMaterialCollect(bool slotFilled) {
    // A prop that found no slot was used up for nothing: time to deliver, even
    // when the body has fewer slots than the limit allows.
    if (!slotFilled || CarriedStack::OccupiedCount(myCollectPos) >= maxCollectCount) {
        ShowGateArrow(true);
    }
}

void PlayerDisplay::AfterMaterialTaken() {
    ShowGateArrow(false);
}

float PlayerDisplay::AddPaintPortion() {
    // The division is done on integers before the cast: resolution 1 adds 5, 2 adds 2 rather than
    // 2.5, and 3 to 5 add 1.
    paintFillValue += static_cast<float>(kPaintPerProp / paintResolution());  // whole units only
    return paintFillValue;
}

float PlayerDisplay::TakePaintStep() {
    // One tank unit lasts for as many steps as the resolution. At 2, a prop that added 2 units
    // pays for four steps.
    paintFillValue += -1.0f / static_cast<float>(paintResolution());
    return paintFillValue;
}

void PlayerDisplay::GateCompleted() {
    // A full bar, the run stopped, the level won.
    GameEvents::Send(
        engine(),
        {.kind = GameEvent::Kind::GateFilled, .carrier = &sceneObject(), .byPlayer = true});
    FingerUp();
    if (GameManager* game = scene().TheOne<GameManager>()) {
        game->LevelComplete();
    }
}

void PlayerDisplay::ShowGateArrow(bool shown) {
    GateDisplay* gate = myGate.Get();
    // A missing gate or a gate without an arrow is passed over silently.
    if (SceneObject* arrow = gate ? gate->arrow.Get() : nullptr) {
        arrow->SetActiveFlag(shown);
    }
}

Routine PlayerDisplay::Finish() {
    if (waitInput) {
        co_return;  // the finish runs once
    }
    // Set before the first wait, so a second call during it ends at once. It also makes OnFrame
    // return early, which stops steering and fall recovery while the run animation carries on.
    waitInput = true;
    co_await WaitSeconds{kFinishRunOn};  // running on past the line
    // Called explicitly because OnFrame no longer reacts to the finger being lifted.
    FingerUp();
    co_await WaitSeconds{kFinishPause};
    if (GameManager* game = scene().TheOne<GameManager>()) {
        game->LevelComplete();
    }
}

}  // namespace stackyard
