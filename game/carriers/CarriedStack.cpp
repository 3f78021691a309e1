/*
 * Answers questions about a load purely from the lists passed in, holding no state of its own.
 * Both slot searches give HeightOrder a count, a test for eligible entries and a height function;
 * the index that comes back is turned into an object or nullptr by SlotAt. Paints are ranked by
 * colour index instead of height.
 */
#include "game/carriers/CarriedStack.h"

#include <algorithm>

#include "game/materials/PropDisplay.h"
#include "game/order/HeightOrder.h"
#include "game/order/WorldHeights.h"

namespace stackyard {

namespace {

// This flag is the whole test: whatever switches a slot object on or off also fills or frees it
// here.
bool Occupied(const SceneObject& slot) {
    return slot.activeFlag();
}

// kNoEntry means that no entry qualified and must be caught before it is used as an index.
SceneObject* SlotAt(const std::vector<Ref<SceneObject>>& slots, size_t i) {
    return i == HeightOrder::kNoEntry ? nullptr : slots[i].Get();
}

}  // namespace

SceneObject* CarriedStack::LowestFreeSlot(const std::vector<Ref<SceneObject>>& slots) {
    return SlotAt(slots, HeightOrder::Lowest(
                             slots.size(),
                             [&](size_t i) {
                                 const SceneObject* slot = slots[i].Get();
                                 // Empty references are turned down here. The height function
                                 // below dereferences without a test, so it may only be asked
                                 // about entries that passed.
                                 return slot && !Occupied(*slot);
                             },
                             [&, heights = WorldHeights()](size_t i) mutable {
                                 return heights(*slots[i].Get());
                             }));
}

// With slots at heights 1, 2 and 3 and the lower two active, this returns the one at 2, while
// LowestFreeSlot returns the one at 3.
SceneObject* CarriedStack::TopOccupiedSlot(const std::vector<Ref<SceneObject>>& slots) {
    return SlotAt(slots, HeightOrder::Highest(
                             slots.size(),
                             [&](size_t i) {
                                 const SceneObject* slot = slots[i].Get();
                                 return slot && Occupied(*slot);
                             },
                             [&, heights = WorldHeights()](size_t i) mutable {
                                 return heights(*slots[i].Get());
                             }));
}

int CarriedStack::OccupiedCount(const std::vector<Ref<SceneObject>>& slots) {
    int count = 0;
    for (const Ref<SceneObject>& entry : slots) {
        const SceneObject* slot = entry.Get();
        count += slot && Occupied(*slot) ? 1 : 0;
    }
    return count;
}

bool CarriedStack::AnyOccupied(const std::vector<Ref<SceneObject>>& slots) {
    return std::any_of(slots.begin(), slots.end(), [](const Ref<SceneObject>& entry) {
        const SceneObject* slot = entry.Get();
        return slot && Occupied(*slot);
    });
}

PropTyper* CarriedStack::TopPaint(const std::vector<Ref<PropTyper>>& paints) {
    PropTyper* top = nullptr;
    for (const Ref<PropTyper>& entry : paints) {
        PropTyper* paint = entry.Get();
        // The strict comparison keeps the earlier of two equals: for indices 2, 5, 5 the first 5
        // wins.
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
