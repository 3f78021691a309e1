#pragma once

#include <vector>

#include "game/gates/Delivery.h"
#include "game/materials/PropTyper.h"
#include "platform/render/MorphRenderer.h"
#include "platform/scene/Color.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

class GateDisplay;

// What the player's character and an AI opponent have in common: a gate of
// their own, a stack of slots and a paint tank on the body, and the two
// operations that alone change that load. Where the two kinds differ, the
// step is a virtual function the player or the opponent fills in; the fields
// are described by each kind under the names its content uses.
class Carrier : public Deliverer {
public:
    float movementSpeed = 0.0f;
    int myIndex = 0;
    Ref<GateDisplay> myGate;
    bool isDead = false;
    Ref<SceneObject> myTank;
    Ref<MorphRenderer> paintFill;
    AssetRef<Material> myMaterial;
    Ref<Renderer> myMesh;
    float myFillValue = 0.0f;
    int myFloor = 0;
    bool nextFloor = false;
    Ref<SceneObject> myFloorObject;
    std::vector<Ref<PropTyper>> paintTypeList;
    bool paint = false;
    float openingValue = 0.0f;
    std::vector<Ref<SceneObject>> myCollectPos;
    bool inside = false;
    Ref<SceneObject> myProp;

    // Adds one collected prop to the load: a material fills the lowest free
    // slot, a paint goes into the tank.
    void CollectEffect(AssetRef<Material> targetMaterial, Ref<PropTyper> takeProp, bool paint,
                       Color paintColour) override;
    // Takes one unit off the load: the top occupied slot, or one step of paint.
    void CloseMyBricks(bool paint, Ref<PropTyper> prop);
    // Chooses the gate once (floor and index), then takes on its colour and paint mode.
    void GateChanger();

    // The gate's delivery: what the load hands over next, and what each step
    // did applied to the load (the unit taken off; the news of a filled piece
    // or a misfit; the level decided when the gate is full).
    std::optional<Ref<PropTyper>> NextUnit(bool paint) const override;
    bool stillInside() const override { return inside; }
    void Apply(const DeliveryStep& step) override;
    // This carrier's gate has nothing left to fill: the level is decided.
    virtual void GateCompleted() = 0;

    // The paint level, whatever the kind keeps it as.
    virtual float tankLevel() const = 0;

protected:
    // The load's steps that differ between the player and an opponent.
    virtual void BeforeCollect(const Ref<PropTyper>& /*taken*/) {}
    virtual void BeforeSlotFilled() {}
    virtual void AfterSlotFilled(SceneObject& /*slot*/, const Ref<PropTyper>& /*taken*/) {}
    virtual void AfterMaterialCollect(bool /*slotFilled*/) {}
    virtual void AfterMaterialTaken() {}
    // Adds one prop's portion of paint to the level; the new level.
    virtual float AddPaintPortion() = 0;
    virtual void AfterPaintPortionAdded(const Color& /*paintColour*/) {}
    virtual void AfterPaintCollected(const Ref<PropTyper>& /*taken*/) {}
    // Takes one delivery step of paint off the level; the new level.
    virtual float TakePaintStep() = 0;
    // The gate choice's steps.
    virtual void BeforeGateChoice() {}
    virtual void HoldGate(GateDisplay& gate) = 0;
    // The body's material that the gate's pieces take the colour of.
    virtual AssetRef<Material> BodyMaterial(Renderer& body) const = 0;

    // Tells the game of a pick-up shown at `where`.
    void ShowPickUp(glm::vec3 where);
    // Where a pick-up shows: at the prop taken, else at `fallback`.
    static glm::vec3 PickUpPoint(const Ref<PropTyper>& taken, const SceneObject& fallback);
};

}  // namespace stackyard
