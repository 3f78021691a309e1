#include "game/carriers/CarriedStack.h"

#include <algorithm>

#include "game/materials/PropDisplay.h"
#include "game/order/HeightOrder.h"

namespace stackyard {

namespace {

bool Occupied(const SceneObject& slot) {
    return slot.activeFlag();
}

float HeightOf(const std::vector<Ref<SceneObject>>& slots, size_t i) {
    return slots[i]->transform.position().y;
}

SceneObject* SlotAt(const std::vector<Ref<SceneObject>>& slots, size_t i) {
    return i == HeightOrder::kNoEntry ? nullptr : slots[i].Get();
}

}  // namespace

SceneObject* CarriedStack::LowestFreeSlot(const std::vector<Ref<SceneObject>>& slots) {
    return SlotAt(
        slots, HeightOrder::Lowest(
                   slots.size(), [&](size_t i) { return slots[i] && !Occupied(*slots[i].Get()); },
                   [&](size_t i) { return HeightOf(slots, i); }));
}

SceneObject* CarriedStack::TopOccupiedSlot(const std::vector<Ref<SceneObject>>& slots) {
    return SlotAt(slots,
                  HeightOrder::Highest(
                      slots.size(), [&](size_t i) { return slots[i] && Occupied(*slots[i].Get()); },
                      [&](size_t i) { return HeightOf(slots, i); }));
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
