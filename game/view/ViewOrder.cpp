#include "game/view/ViewOrder.h"

#include "game/materials/PropTyper.h"
#include "platform/scene/SceneObject.h"

namespace stackyard::view {

int KindOf(const SceneObject& object, bool paint) {
    const PropTyper* typing = object.FindComponent<PropTyper>();
    if (!typing) {
        return -1;
    }
    return paint ? typing->colorIndex : typing->myIndex;
}

// An insertion sort in place: the lists are short, and unlike std::stable_sort
// it needs no buffer of its own.
void SortByHeight(HeightKinds& entries, bool highestFirst) {
    for (size_t k = 1; k < entries.size(); ++k) {
        const std::pair<float, int> entry = entries[k];
        size_t at = k;
        while (at > 0 && (highestFirst ? entries[at - 1].first < entry.first
                                       : entry.first < entries[at - 1].first)) {
            entries[at] = entries[at - 1];
            --at;
        }
        entries[at] = entry;
    }
}

}  // namespace stackyard::view
