#include "game/carriers/CarriedStack.h"

#include <algorithm>

#include "game/materials/PropDisplay.h"

namespace stackyard {

namespace {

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

}  // namespace stackyard
