#include "game/carriers/CarriedStack.h"

#include <algorithm>

#include "game/carriers/EnemyDisplay.h"
#include "game/carriers/PlayerDisplay.h"
#include "game/feedback/FeedbackManager.h"
#include "game/flow/LevelManager.h"
#include "game/gates/GateDisplay.h"
#include "game/materials/PropDisplay.h"
#include "platform/render/ColorTween.h"
#include "platform/scene/Engine.h"

namespace stackyard {

namespace {

constexpr float kSlotGrowSeconds = 0.2f;
constexpr float kTankColourSeconds = 1.0f;
constexpr float kFullWeight = 100.0f;
constexpr int kPaintPerProp = 5;

bool Occupied(const SceneObject& slot) {
    return slot.activeFlag();
}

// Walks the slots and keeps the one `better` prefers; a strict comparison keeps
// the earlier slot among equal heights.
template <class Better>
SceneObject* PickSlot(const std::vector<Ref<SceneObject>>& slots, bool occupied, Better better) {
    SceneObject* chosen = nullptr;
    float chosenHeight = 0.0f;
    for (const Ref<SceneObject>& entry : slots) {
        SceneObject* slot = entry.Get();
        if (!slot || Occupied(*slot) != occupied) {
            continue;
        }
        const float height = slot->transform.position().y;
        if (!chosen || better(height, chosenHeight)) {
            chosen = slot;
            chosenHeight = height;
        }
    }
    return chosen;
}

void SetShown(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* target = object.Get()) {
        target->SetActiveFlag(shown);
    }
}

Ref<SceneObject> GateArrow(const Ref<GateDisplay>& gate) {
    GateDisplay* held = gate.Get();
    return held ? held->arrow : Ref<SceneObject>();
}

// Dresses the lowest free slot in the taken material and grows it in.
void FillSlot(Engine& engine, SceneObject& slot, const AssetRef<Material>& material,
              const Ref<PropTyper>& taken) {
    const glm::vec3 scale = slot.transform.localScale();
    if (Renderer* renderer = slot.FindComponent<Renderer>()) {
        renderer->SetMaterial(material);
    }
    PropTyper* typing = slot.FindComponent<PropTyper>();
    if (const PropTyper* prop = taken.Get(); typing && prop) {
        typing->myIndex = prop->myIndex;
    }
    slot.transform.SetLocalScale(glm::vec3(0.0f));
    slot.SetActiveFlag(true);
    engine.tweens.LocalScale(slot, scale, kSlotGrowSeconds);
}

// The tank's own material, so one carrier's paint never tints another's.
void TweenTank(Engine& engine, const Ref<MorphRenderer>& fill, const Color& to) {
    if (MorphRenderer* tank = fill.Get()) {
        TweenColor(engine.tweens, tank->material(), to, kTankColourSeconds);
    }
}

void TweenTankToTopPaint(Engine& engine, const Ref<MorphRenderer>& fill,
                         const std::vector<Ref<PropTyper>>& paints) {
    if (const PropTyper* top = CarriedStack::TopPaint(paints)) {
        TweenTank(engine, fill, CarriedStack::PaintColour(*top));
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

void RemoveFirst(std::vector<Ref<PropTyper>>& paints, const Ref<PropTyper>& prop) {
    auto found = std::find(paints.begin(), paints.end(), prop);
    if (found != paints.end()) {
        paints.erase(found);
    }
}

// Where a pick-up shows: at the prop taken, else at the slot it lands in.
glm::vec3 PickUpPoint(const Ref<PropTyper>& taken, const SceneObject& fallback) {
    const PropTyper* prop = taken.Get();
    return prop ? prop->transform().position() : fallback.transform.position();
}

}  // namespace

SceneObject* CarriedStack::LowestFreeSlot(const std::vector<Ref<SceneObject>>& slots) {
    return PickSlot(slots, false, [](float height, float best) { return height < best; });
}

SceneObject* CarriedStack::TopOccupiedSlot(const std::vector<Ref<SceneObject>>& slots) {
    return PickSlot(slots, true, [](float height, float best) { return height > best; });
}

int CarriedStack::OccupiedCount(const std::vector<Ref<SceneObject>>& slots) {
    int count = 0;
    for (const Ref<SceneObject>& entry : slots) {
        const SceneObject* slot = entry.Get();
        count += slot && Occupied(*slot) ? 1 : 0;
    }
    return count;
}

PropTyper* CarriedStack::TopPaint(const std::vector<Ref<PropTyper>>& paints) {
    PropTyper* top = nullptr;
    for (const Ref<PropTyper>& entry : paints) {
        PropTyper* paint = entry.Get();
        if (paint && (!top || paint->colorIndex > top->colorIndex)) {
            top = paint;
        }
    }
    return top;
}

Color CarriedStack::PaintColour(const PropTyper& paint) {
    const PropDisplay* prop = paint.FindComponent<PropDisplay>();
    const MorphRenderer* mesh = prop ? prop->myPaintMesh.Get() : nullptr;
    return mesh ? mesh->color() : Color::White();
}

void PlayerDisplay::CollectEffect(AssetRef<Material> targetMaterial, Ref<PropTyper> takeProp,
                                  bool paint, Color /*targetColorForPaint*/) {
    // A zero resolution would divide by zero; the authored minimum is 1.
    const int exponent = paintResolution();
    if (!paint) {
        SceneObject* slot = CarriedStack::LowestFreeSlot(myCollectPos);
        if (slot) {
            if (LevelManager* levels = LevelManager::instance.Get()) {
                levels->PlayCollect();
            }
            FillSlot(engine(), *slot, targetMaterial, takeProp);
            if (FeedbackManager* feedback = FeedbackManager::instance.Get()) {
                feedback->PickedUp(sceneObject(), PickUpPoint(takeProp, *slot), true);
            }
        }
        // A prop that found no slot was used up for nothing: time to deliver, even
        // when the body has fewer slots than the limit allows.
        if (!slot || CarriedStack::OccupiedCount(myCollectPos) >= maxCollectCount) {
            SetShown(GateArrow(myGate), true);
        }
        return;
    }
    if (paintFillValue <= 95.0f) {
        ShowFillBody(paintFill, true);
        paintFillValue += static_cast<float>(kPaintPerProp / exponent);  // whole units only
        SetFillWeight(paintFill, paintFillValue);
    } else {
        SetShown(GateArrow(myGate), true);
        SetFillWeight(paintFill, kFullWeight);
    }
    if (FeedbackManager* feedback = FeedbackManager::instance.Get()) {
        feedback->PickedUp(sceneObject(), PickUpPoint(takeProp, sceneObject()), true);
    }
    paintTypeList.push_back(takeProp);
    TweenTankToTopPaint(engine(), paintFill, paintTypeList);
}

void PlayerDisplay::CloseMyBricks(bool paint, Ref<PropTyper> prop) {
    const int exponent = paintResolution();
    if (!paint) {
        if (SceneObject* slot = CarriedStack::TopOccupiedSlot(myCollectPos)) {
            SetShown(GateArrow(myGate), false);
            myProp = slot;
            slot->SetActiveFlag(false);
        }
        return;
    }
    // The level may go one step below zero before the tank body is hidden.
    if (paintFillValue >= 0.0f) {
        SetShown(GateArrow(myGate), false);
        paintFillValue += -1.0f / static_cast<float>(exponent);
        SetFillWeight(paintFill, paintFillValue);
    } else {
        ShowFillBody(paintFill, false);
        SetFillWeight(paintFill, 0.0f);
    }
    if (!paintTypeList.empty()) {
        // Chosen while the delivered paint is still carried.
        TweenTankToTopPaint(engine(), paintFill, paintTypeList);
        RemoveFirst(paintTypeList, prop);
    }
}

void EnemyDisplay::CollectEffect(AssetRef<Material> targetMaterial, Ref<PropTyper> takeProp,
                                 bool paint, Color targetColor) {
    if (FeedbackManager* feedback = FeedbackManager::instance.Get()) {
        feedback->PickedUp(sceneObject(), PickUpPoint(takeProp, sceneObject()), false);
    }
    if (!paint) {
        if (SceneObject* slot = CarriedStack::LowestFreeSlot(myCollectPos)) {
            FillSlot(engine(), *slot, targetMaterial, takeProp);
        }
        return;
    }
    if (paintFillValue <= 95) {
        ShowFillBody(paintFill, true);
        paintFillValue += kPaintPerProp;
        TweenTank(engine(), paintFill, targetColor);
        SetFillWeight(paintFill, static_cast<float>(paintFillValue));
    } else {
        SetShown(GateArrow(myGate), true);
        SetFillWeight(paintFill, kFullWeight);
    }
    paintTypeList.push_back(takeProp);
    TweenTankToTopPaint(engine(), paintFill, paintTypeList);
}

void EnemyDisplay::CloseMyBricks(bool paint, Ref<PropTyper> prop) {
    if (!paint) {
        if (SceneObject* slot = CarriedStack::TopOccupiedSlot(myCollectPos)) {
            myProp = slot;
            slot->SetActiveFlag(false);
        }
        return;
    }
    if (paintFillValue >= 0) {
        SetShown(GateArrow(myGate), false);
        paintFillValue -= 1;
        SetFillWeight(paintFill, static_cast<float>(paintFillValue));
    } else {
        ShowFillBody(paintFill, false);
        SetFillWeight(paintFill, 0.0f);
    }
    if (!paintTypeList.empty()) {
        TweenTankToTopPaint(engine(), paintFill, paintTypeList);
        RemoveFirst(paintTypeList, prop);
    }
}

}  // namespace stackyard
