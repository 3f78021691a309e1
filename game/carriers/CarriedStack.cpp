#include "game/carriers/CarriedStack.h"

#include <algorithm>

#include "game/materials/PropDisplay.h"
#include "game/order/HeightOrder.h"

namespace stackyard {

namespace {

bool Occupied(const SceneObject& slot) {
    return slot.activeFlag();
}

// World heights of slots, the parent's world matrix worked out once for all
// the slots under it (a stack's slots share their parent) instead of walking
// the parent chain again for each: the same product as Transform::position(),
// so the same bits. Only for one look at the slots (it keeps the matrix).
class SlotHeights {
public:
    explicit SlotHeights(const std::vector<Ref<SceneObject>>& slots) : slots_(slots) {}

    float operator()(size_t i) {
        const Transform& slot = slots_[i]->transform;
        const Transform* parent = slot.parent();
        if (!parent) {
            return slot.localPosition().y;
        }
        if (parent != parent_) {
            parent_ = parent;
            parentWorld_ = parent->localToWorld();
        }
        return glm::vec3(parentWorld_ * glm::vec4(slot.localPosition(), 1.0f)).y;
    }

private:
    const std::vector<Ref<SceneObject>>& slots_;
    const Transform* parent_ = nullptr;
    glm::mat4 parentWorld_{1.0f};
};

SceneObject* SlotAt(const std::vector<Ref<SceneObject>>& slots, size_t i) {
    return i == HeightOrder::kNoEntry ? nullptr : slots[i].Get();
}

}  // namespace

SceneObject* CarriedStack::LowestFreeSlot(const std::vector<Ref<SceneObject>>& slots) {
    return SlotAt(slots, HeightOrder::Lowest(
                             slots.size(),
                             [&](size_t i) {
                                 const SceneObject* slot = slots[i].Get();
                                 return slot && !Occupied(*slot);
                             },
                             SlotHeights(slots)));
}

SceneObject* CarriedStack::TopOccupiedSlot(const std::vector<Ref<SceneObject>>& slots) {
    return SlotAt(slots, HeightOrder::Highest(
                             slots.size(),
                             [&](size_t i) {
                                 const SceneObject* slot = slots[i].Get();
                                 return slot && Occupied(*slot);
                             },
                             SlotHeights(slots)));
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
