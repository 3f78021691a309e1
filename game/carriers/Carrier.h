#pragma once

#include <vector>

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
class Carrier : public Component {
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
                       Color paintColour);
    // Takes one unit off the load: the top occupied slot, or one step of paint.
    void CloseMyBricks(bool paint, Ref<PropTyper> prop);
    // Chooses the gate once (floor and index), then takes on its colour and paint mode.
    void GateChanger();

    // The gate's delivery, at the points where it differs by carrier.
    // A unit about to leave the load fits the next piece, at `where`: the
    // delivery's feedback.
    virtual void UnitFits(bool paint, glm::vec3 where);
    // A unit filled (or painted) the gate's next piece `gate`, `pieceShare` of the whole.
    virtual void DeliveredToPiece(GateDisplay& /*gate*/, bool /*paint*/, float /*pieceShare*/) {}
    // A unit did not fit and was used up.
    virtual void DeliveredMisfit() {}
    // This carrier's gate has nothing left to fill: the level is decided.
    virtual void GateCompleted() = 0;
    // The prop's take has ended and its load was added.
    virtual void TookProp(SceneObject& /*prop*/) {}

    // The paint level, whatever the kind keeps it as.
    virtual float tankLevel() const = 0;
    // The player's own character (the feedback tells the two apart).
    virtual bool byPlayer() const = 0;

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

    // Tells the scene's feedback (if any) of a pick-up shown at `where`.
    void ShowPickUp(glm::vec3 where);
    // Where a pick-up shows: at the prop taken, else at `fallback`.
    static glm::vec3 PickUpPoint(const Ref<PropTyper>& taken, const SceneObject& fallback);
};

}  // namespace stackyard
