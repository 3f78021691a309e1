#pragma once

#include <vector>

#include "game/materials/PropTyper.h"
#include "platform/scene/Color.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace stackyard {

// The orderings a carrier's load is read in. A stack slot is occupied while its
// object is active; the column goes by HeightOrder (world height, then list
// order), so a flat row of slots still fills and empties predictably.
class CarriedStack {
public:
    // The inactive slot lowest in the world; nullptr when every slot is taken.
    static SceneObject* LowestFreeSlot(const std::vector<Ref<SceneObject>>& slots);
    // The active slot highest in the world; nullptr when the stack is empty.
    static SceneObject* TopOccupiedSlot(const std::vector<Ref<SceneObject>>& slots);
    static int OccupiedCount(const std::vector<Ref<SceneObject>>& slots);
    // Whether any slot is occupied (OccupiedCount > 0, without counting them all).
    static bool AnyOccupied(const std::vector<Ref<SceneObject>>& slots);

    // The carried paint with the greatest colour index, the earliest collected
    // among equals; nullptr when none is carried.
    static PropTyper* TopPaint(const std::vector<Ref<PropTyper>>& paints);
    // What a carried paint looks like: its prop's paint-mesh colour (white for a
    // prop without one).
    static Color PaintColour(const PropTyper& paint);
};

}  // namespace stackyard
