#pragma once

#include "game/carriers/AnimatorDisplay.h"
#include "game/carriers/Carrier.h"
#include "game/events/GameEvents.h"
#include "game/generic/Heading.h"
#include "platform/routines/Routine.h"

namespace stackyard {

class GateDisplay;

// The player's character: steering, pick-ups, delivery, fall recovery, finish.
class PlayerDisplay : public Carrier, public GameEventListener {
    STACKYARD_COMPONENT(PlayerDisplay)
public:
    // Bounds of the authored load values (content/README.md, "Limits").
    static constexpr int kMaxFillExponent = 5;
    static constexpr int kMaxCollectLimit = 1000;

    float sensivity = 0.01f;
    Ref<SceneObject> myMoneyText;
    bool waitInput = false;
    int fillExponent = 1;
    // fillExponent as every use reads it: at least 1, whatever was authored.
    int paintResolution() const { return fillExponent < 1 ? 1 : fillExponent; }
    int maxCollectCount = 0;
    float paintFillValue = 0.0f;
    Ref<SceneObject> confettiVfx;

    // The finger was lifted (or the gate is full): the run stops.
    void FingerUp();
    // The finish sequence, started by the finish checkpoint: input stops for good,
    // the run ends a second later and the level is won 0.3 s after that.
    Routine Finish();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnOverlapBegin(Collider& other) override;
    void OnOverlapEnd(Collider& other) override;
    // A level won shows the confetti.
    void OnGameEvent(const GameEvent& event) override;

    // A full gate fills the bar and wins the level.
    void GateCompleted() override;
    float tankLevel() const override { return paintFillValue; }
    bool byPlayer() const override { return true; }

    static void Describe(Describer<PlayerDisplay>& d);

protected:
    // The player's load plays the collect sound and shows the gate's arrow when
    // it is full; paint comes 5 / fillExponent a prop and goes 1 / fillExponent a step.
    void BeforeSlotFilled() override;
    void AfterSlotFilled(SceneObject& slot, const Ref<PropTyper>& taken) override;
    void AfterPaintCollected(const Ref<PropTyper>& taken) override;
    void AfterMaterialCollect(bool slotFilled) override;
    void AfterMaterialTaken() override;
    float AddPaintPortion() override;
    float TakePaintStep() override;
    void HoldGate(GateDisplay& gate) override;
    AssetRef<Material> BodyMaterial(Renderer& body) const override { return body.material(); }

private:
    void ShowGateArrow(bool shown);
    void FingerDown();
    void FingerDrag();
    void RecoverFromFall();

    // Described (saved with the scene) but read only here.
    Ref<PlayerDisplay> player;
    Ref<AnimatorDisplay> _animatorDisplay;
    glm::vec3 moneyTextFollowOffset{0.0f};
    glm::vec2 firstMousePosition{0.0f};
    glm::vec2 lastMousePosition{0.0f};
    glm::vec2 deltaMousePosition{0.0f};
    glm::vec2 movementVector{0.0f};
    bool touching_ = false;  // a touch began while the level ran and is still down
    YawReader cameraYaw_;    // the steering reads the camera's heading every frame
};

}  // namespace stackyard
