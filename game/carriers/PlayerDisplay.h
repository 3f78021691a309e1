#pragma once

#include "game/carriers/AnimatorDisplay.h"
#include "game/materials/PropTyper.h"
#include "platform/render/MorphRenderer.h"
#include "platform/routines/Routine.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

class GateDisplay;

// The player's character: steering, pick-ups, delivery, fall recovery, finish.
class PlayerDisplay : public Component {
    STACKYARD_COMPONENT(PlayerDisplay)
public:
    // Bounds of the authored load values (content/README.md, "Limits").
    static constexpr int kMaxFillExponent = 5;
    static constexpr int kMaxCollectLimit = 1000;

    float movementSpeed = 0.0f;
    float sensivity = 0.01f;
    int myIndex = 0;
    Ref<GateDisplay> myGate;
    bool isDead = false;
    Ref<SceneObject> myTank;
    Ref<MorphRenderer> paintFill;
    AssetRef<Material> myMaterial;
    Ref<Renderer> myMesh;
    float myFillValue = 0.0f;
    Ref<PlayerDisplay> player;
    int myFloor = 0;
    bool nextFloor = false;
    Ref<AnimatorDisplay> _animatorDisplay;
    Ref<SceneObject> myFloorObject;
    std::vector<Ref<PropTyper>> paintTypeList;
    Ref<SceneObject> myMoneyText;
    bool paint = false;
    glm::vec3 moneyTextFollowOffset{0.0f};
    glm::vec2 firstMousePosition{0.0f};
    glm::vec2 lastMousePosition{0.0f};
    glm::vec2 deltaMousePosition{0.0f};
    glm::vec2 movementVector{0.0f};
    bool waitInput = false;
    float openingValue = 0.0f;
    int fillExponent = 1;
    // fillExponent as every use reads it: at least 1, whatever was authored.
    int paintResolution() const { return fillExponent < 1 ? 1 : fillExponent; }
    std::vector<Ref<SceneObject>> myCollectPos;
    int maxCollectCount = 0;
    float paintFillValue = 0.0f;
    bool inside = false;
    Ref<SceneObject> myProp;
    Ref<SceneObject> confettiVfx;

    // The carried load (stack slots and paint tank); only these two change it.
    void CollectEffect(AssetRef<Material> targetMaterial, Ref<PropTyper> takeProp, bool paint,
                       Color targetColorForPaint);
    void CloseMyBricks(bool paint, Ref<PropTyper> prop);

    // The finger was lifted (or the gate is full): the run stops.
    void FingerUp();
    // Chooses the gate once (floor and index), then takes on its colour and paint mode.
    void GateChanger();
    // The finish sequence, started by the finish checkpoint: input stops for good,
    // the run ends a second later and the level is won 0.3 s after that.
    Routine Finish();

    void CheckAuthored(AuthoredCheck& check) const override;
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnOverlapBegin(Collider& other) override;
    void OnOverlapEnd(Collider& other) override;

    static void Describe(Describer<PlayerDisplay>& d);

private:
    void FingerDown();
    void FingerDrag();
    void RecoverFromFall();
};

}  // namespace stackyard
