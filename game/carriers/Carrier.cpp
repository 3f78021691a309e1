/*
 * Moves units on and off a carrier's load and ties the carrier to its gate. GateChanger finds the
 * gate and sets the paint mode; CollectEffect then adds props, and Apply answers delivery steps by
 * sending events and taking units off through CloseMyBricks. Materials are counted by which slot
 * objects are active. Paint is kept twice, as a level behind tankLevel() and as the props in
 * paintTypeList, and the two need not run down together. The player and the opponent supply their
 * differences through the virtual steps called in between.
 */
#include "game/carriers/Carrier.h"

#include <algorithm>

#include "game/carriers/CarriedStack.h"
#include "game/carriers/PaintTank.h"
#include "game/events/GameEvents.h"
#include "game/gates/GateDisplay.h"
#include "game/materials/LevelRegistry.h"
#include "platform/render/ColorTween.h"
#include "platform/scene/Engine.h"

namespace stackyard {

namespace {

constexpr float kSlotGrowSeconds = 0.2f;
constexpr float kTankColourSeconds = 1.0f;

void SetShown(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* target = object.Get()) {
        target->SetActiveFlag(shown);
    }
}

// Without a gate this gives an empty reference, which SetShown passes over.
Ref<SceneObject> GateArrow(const Ref<GateDisplay>& gate) {
    GateDisplay* held = gate.Get();
    return held ? held->arrow : Ref<SceneObject>();
}

// Dresses the lowest free slot in the taken material and grows it in.
void FillSlot(Engine& engine, SceneObject& slot, const AssetRef<Material>& material,
              const Ref<PropTyper>& taken) {
    // The slot's present scale is the goal of the growth tween, so it has to be read before the
    // scale is zeroed below.
    const glm::vec3 scale = slot.transform.localScale();
    if (Renderer* renderer = slot.FindComponent<Renderer>()) {
        renderer->SetMaterial(material);
    }
    // The slot takes over the prop's kind because NextUnit later hands over the slot's own
    // PropTyper. If either typing is absent, the slot keeps the kind it had.
    PropTyper* typing = slot.FindComponent<PropTyper>();
    if (const PropTyper* prop = taken.Get(); typing && prop) {
        typing->SetKind(prop->myIndex);
    }
    // Shrunk before it is activated, so the slot does not show at full size ahead of the tween.
    slot.transform.SetLocalScale(glm::vec3(0.0f));
    slot.SetActiveFlag(true);
    engine.tweens.LocalScale(slot, scale, kSlotGrowSeconds);
}

void TweenTankToTopPaint(Engine& engine, const Ref<MorphRenderer>& fill,
                         const std::vector<Ref<PropTyper>>& paints) {
    // With no paint carried there is no top paint, and the tank keeps its colour.
    if (const PropTyper* top = CarriedStack::TopPaint(paints)) {
        if (MorphRenderer* tank = fill.Get()) {
            TweenColor(engine.tweens, tank->material(), CarriedStack::PaintColour(*top),
                       kTankColourSeconds);
        }
    }
}

void SetFillWeight(const Ref<MorphRenderer>& fill, float weight) {
    if (MorphRenderer* tank = fill.Get()) {
        tank->SetBlendShapeWeight(0, weight);
    }
}

void ShowFillBody(const Ref<MorphRenderer>& fill, bool shown) {
    if (MorphRenderer* tank = fill.Get()) {
        tank->sceneObject().SetActiveFlag(shown);
    }
}

// Erases a single entry even if the prop is listed twice, and does nothing if it is not listed.
void RemoveFirst(std::vector<Ref<PropTyper>>& paints, const Ref<PropTyper>& prop) {
    auto found = std::find(paints.begin(), paints.end(), prop);
    if (found != paints.end()) {
        paints.erase(found);
    }
}

}  // namespace

void Carrier::CollectEffect(AssetRef<Material> targetMaterial, Ref<PropTyper> takeProp, bool paint,
                            Color paintColour) {
    // The hook runs before the load changes. From here on `paint` is the argument, which hides the
    // carrier's own field of that name.
    BeforeCollect(takeProp);
    if (!paint) {
        SceneObject* slot = CarriedStack::LowestFreeSlot(myCollectPos);
        if (slot) {
            BeforeSlotFilled();
            FillSlot(engine(), *slot, targetMaterial, takeProp);
            AfterSlotFilled(*slot, takeProp);
        }
        // Also called when no slot was free; the argument tells the two cases apart.
        AfterMaterialCollect(slot != nullptr);
        return;
    }
    if (!PaintTank::Full(tankLevel())) {
        ShowFillBody(paintFill, true);
        // Fullness is tested before the portion is added, and the fill weight is set from the
        // level that AddPaintPortion returns.
        const float level = AddPaintPortion();
        AfterPaintPortionAdded(paintColour);
        SetFillWeight(paintFill, level);
    } else {
        // A full tank gains no level: the gate's arrow is shown and the fill is held at its full
        // weight.
        SetShown(GateArrow(myGate), true);
        SetFillWeight(paintFill, PaintTank::kFullWeight);
    }
    AfterPaintCollected(takeProp);
    // Runs for a full tank too, so the list can hold props that added nothing to the level. The
    // prop goes in before the tween so that it can be chosen as the top paint.
    paintTypeList.push_back(takeProp);
    TweenTankToTopPaint(engine(), paintFill, paintTypeList);
}

void Carrier::CloseMyBricks(bool paint, Ref<PropTyper> prop) {
    if (!paint) {
        if (SceneObject* slot = CarriedStack::TopOccupiedSlot(myCollectPos)) {
            // The hook sees the slot still active; the slot is freed two lines further down. An
            // empty stack skips all of this.
            AfterMaterialTaken();
            myProp = slot;
            slot->SetActiveFlag(false);
        }
        return;
    }
    // The level may go one step below zero before the tank body is hidden.
    if (tankLevel() >= 0.0f) {
        // With steps of 1, a level of 0 still passes the test and becomes -1. The next call hides
        // the tank body and takes nothing off.
        SetShown(GateArrow(myGate), false);
        SetFillWeight(paintFill, TakePaintStep());
    } else {
        ShowFillBody(paintFill, false);
        SetFillWeight(paintFill, 0.0f);
    }
    if (!paintTypeList.empty()) {
        // Chosen while the delivered paint is still carried.
        TweenTankToTopPaint(engine(), paintFill, paintTypeList);
        // A prop may be worth several steps but is listed once per pick-up, so later steps for it
        // can find nothing left to remove.
        RemoveFirst(paintTypeList, prop);
    }
}

std::optional<Ref<PropTyper>> Carrier::NextUnit(bool paint) const {
    if (paint) {
        if (paintTypeList.empty()) {
            return std::nullopt;
        }
        // Hands over the paint collected last, while the tank shows the one with the greatest
        // colour index, so the two may differ. Nothing is removed here; CloseMyBricks does that.
        return paintTypeList.back();
    }
    if (SceneObject* top = CarriedStack::TopOccupiedSlot(myCollectPos)) {
        // The reference may be null if the slot has no PropTyper. That still counts as a unit,
        // unlike the empty optional for an empty stack.
        return Ref<PropTyper>(top->FindComponent<PropTyper>());
    }
    return std::nullopt;
}

void Carrier::Apply(const DeliveryStep& step) {
    using Outcome = DeliveryStep::Outcome;
    // Only paint needs its unit named, to find it in paintTypeList; for materials CloseMyBricks
    // picks the top slot itself.
    const Ref<PropTyper> unit = step.paint ? step.unit : nullptr;
    switch (step.outcome) {
        case Outcome::Completed:
            GateCompleted();
            break;
        case Outcome::Filled:
            // The event goes out while the unit is still on the load.
            GameEvents::Send(engine(), {.kind = GameEvent::Kind::PieceDelivered,
                                        .carrier = &sceneObject(),
                                        .byPlayer = byPlayer(),
                                        .paint = step.paint,
                                        .where = step.where,
                                        .progress = step.progress});
            CloseMyBricks(step.paint, unit);
            break;
        case Outcome::Misfit: {
            // A step past the load reuses the last unit: nothing is lost then.
            const bool fromLoad = step.paint ? tankLevel() > 0.0f : NextUnit(false).has_value();
            // Taken from the step because `unit` is null for materials, whose kind is reported
            // below as well.
            const PropTyper* used = step.unit.Get();
            CloseMyBricks(step.paint, unit);
            GameEvents::Send(engine(), {.kind = GameEvent::Kind::Misfit,
                                        .carrier = &sceneObject(),
                                        .byPlayer = byPlayer(),
                                        .paint = step.paint,
                                        .where = transform().position(),
                                        .carried = fromLoad ? 1 : 0,
                                        .unitKind = !used        ? -1
                                                    : step.paint ? used->colorIndex
                                                                 : used->myIndex});
            break;
        }
    }
}

void Carrier::ShowPickUp(glm::vec3 where) {
    GameEvents::Send(engine(), {.kind = GameEvent::Kind::PickedUp,
                                .carrier = &sceneObject(),
                                .byPlayer = byPlayer(),
                                .where = where});
}

glm::vec3 Carrier::PickUpPoint(const Ref<PropTyper>& taken, const SceneObject& fallback) {
    const PropTyper* prop = taken.Get();
    return prop ? prop->transform().position() : fallback.transform.position();
}

void Carrier::GateChanger() {
    BeforeGateChoice();
    const LevelRegistry* levels = LevelRegistry::Of(engine());
    // A gate once held stays, whatever floor the carrier reaches later.
    if (!myGate && levels) {
        // The first active gate in list order that matches both floor and index wins.
        for (const Ref<SceneObject>& entry : levels->gateList) {
            SceneObject* object = entry.Get();
            if (!object || !object->activeInTree()) {
                continue;
            }
            GateDisplay* gate = object->FindComponent<GateDisplay>();
            if (gate && gate->myFloor == myFloor && gate->myIndex == myIndex) {
                myGate = gate;
                break;
            }
        }
    }
    GateDisplay* gate = myGate.Get();
    // Without a gate the colour, tank and paint mode stay as they were, and a later call searches
    // again.
    if (!gate) {
        return;
    }
    HoldGate(*gate);
    if (Renderer* body = myMesh.Get()) {
        // Without a body renderer, myMaterial keeps its earlier value and that colour is used.
        myMaterial = BodyMaterial(*body);
    }
    if (myMaterial) {
        for (const AssetRef<Material>& material : gate->myMaterialsList) {
            if (material) {
                // The colour is written into the gate's listed materials themselves, so whatever
                // draws with them changes too.
                material->color = myMaterial->color;
            }
        }
    }
    SceneObject* tank = myTank.Get();
    if (gate->paint) {
        if (MorphRenderer* fill = paintFill.Get()) {
            // The fill stays hidden until CollectEffect shows it with the first portion; the tank
            // itself is shown at once.
            fill->sceneObject().SetActiveFlag(false);
        }
        if (tank) {
            tank->SetActiveFlag(true);
        }
        paint = true;
    } else {
        if (tank) {
            tank->SetActiveFlag(false);
        }
        paint = false;
    }
}

}  // namespace stackyard
