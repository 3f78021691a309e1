#pragma once

#include "game/gates/Delivery.h"
#include "game/materials/PropTyper.h"
#include "platform/routines/Routine.h"
#include "platform/scene/ComponentType.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"

namespace stackyard {

// A building site: the pieces a carrier fills bottom-up, its requirement labels
// and markers. Work always goes to the lowest unfilled piece; equal heights go
// by pieceList order.
class GateDisplay : public Component {
    STACKYARD_COMPONENT(GateDisplay)
public:
    int myIndex = 0;
    bool paint = false;
    std::vector<Ref<SceneObject>> pieceList;
    float boingDuration = 0.0f;
    int myFloor = 0;
    std::vector<AssetRef<Material>> myMaterialsList;
    // The carriers holding the gate: the player's, an opponent's.
    Ref<Deliverer> _playerDisplay;
    Ref<Deliverer> _enemyDisplay;
    Ref<SceneObject> goNextFloorPosition;
    Ref<SceneObject> arrow;
    Ref<SceneObject> myPersonPos;
    Ref<RichText> myBrickText;
    Ref<RichText> myMetalText;
    Ref<RichText> myWoodText;
    Ref<Image> brick;
    Ref<Image> metal;
    Ref<Image> wood;
    std::vector<Ref<SceneObject>> arrowList;
    Ref<PropTyper> prop;
    bool opening = false;
    // Its material pieces are hidden, to be filled (until then they stand shown).
    bool piecesSet = false;
    float openingValue = 0.0f;

    // Registers with the level, sorts the pieces by kind and hides them shortly after.
    void OnFirstFrame() override;
    void CheckAuthored(AuthoredCheck& check) const override;

    // Refreshes labels, images, markers and (gate 1 only) the zone arrows from
    // the pieces as they are now.
    void WriteText();
    // The delivery of one carrier, one unit every 0.05 s; the carrier starts it
    // on its own component.
    Routine OpenRoad(int Count, Ref<Deliverer> carrier);
    // Releases myBlocksList into the level and hides the gate.
    void OpenBlocks();

    // One step of a delivery by `carrier`: compares the unit on top of its load
    // with the next piece, fills it or uses the unit up, and has the carrier
    // apply what happened. What OpenRoad does next depends on the outcome.
    enum class Step { Wait, Completed, CarrierLeft };
    Step DeliverOne(Deliverer& carrier);

    // The material gate's next piece: the lowest inactive one; nullptr when complete.
    SceneObject* NextPiece() const;
    // The paint gate's next piece: the lowest active unpainted one; nullptr when done.
    SceneObject* NextPaintPiece() const;

    static void Describe(Describer<GateDisplay>& d);

private:
    Routine SetPiece();
    // A paint gate is found complete after the wait of each step; whether it was.
    bool AfterPaintStep(Deliverer* carrier);
    // The gate's side of one step; the carrier applies the rest.
    DeliveryStep TakeStep(const Deliverer& carrier);
    size_t NextPieceIndex() const;
    size_t NextPaintPieceIndex() const;
    bool Unpainted(size_t index) const;
    // The typing of pieceList[index]. Kept per piece because a component
    // lookup costs a chain of casts and a step reads every piece's typing;
    // looked up again whenever the entry is another object or the typing died.
    PropTyper* TypingOf(size_t index) const;
    mutable std::vector<std::pair<Ref<SceneObject>, Ref<PropTyper>>> typings_;
    // The local scale of pieceList[index] as authored: read the first time the
    // piece is placed, before its grow tween changes it.
    glm::vec3 AuthoredScaleOf(size_t index);
    std::vector<std::pair<Ref<SceneObject>, glm::vec3>> authoredScales_;
    // Deliveries started: a delivery taken over by a later entry ends.
    unsigned deliveries_ = 0;

    // Described (saved with the scene) but read only here: the placed piece's
    // scale, the authored blocks and blocker, the pieces sorted by kind.
    glm::vec3 startScale{0.0f};
    std::vector<Ref<SceneObject>> myBlocksList;
    Ref<SceneObject> playerBlocker;
    std::vector<Ref<SceneObject>> myBrickList;
    std::vector<Ref<SceneObject>> myMetalList;
    std::vector<Ref<SceneObject>> myWoodList;
};

}  // namespace stackyard
