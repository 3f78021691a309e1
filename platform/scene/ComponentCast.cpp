/*
 * Fills the table behind CastComponent: Remember stores what a dynamic_cast found for a class, and
 * Grow doubles the table and places its entries anew.
 */
#include "platform/scene/ComponentCast.h"

namespace stackyard::detail {

void CastAnswers::Remember(const std::type_info* exact, bool isTarget, std::ptrdiff_t offset) {
    // Staying at most half full leaves empty slots, which end every probe: 16 slots take 8 entries
    // and the ninth doubles them. With no table yet, 2 > 1 allocates the first.
    if ((used_ + 1) * 2 > mask_ + 1) {
        Grow();
    }
    for (size_t i = SlotOf(exact);; i = (i + 1) & mask_) {
        Slot& slot = slots_[i];
        if (slot.exact == exact) {
            return;
        }
        if (!slot.exact) {
            slot = {exact, offset, isTarget};
            ++used_;
            return;
        }
    }
}

void CastAnswers::Grow() {
    const size_t capacity = slots_ ? (mask_ + 1) * 2 : 16;
    std::unique_ptr<Slot[]> old = std::move(slots_);
    const size_t oldCapacity = old ? mask_ + 1 : 0;
    slots_ = std::make_unique<Slot[]>(capacity);
    mask_ = capacity - 1;
    for (size_t i = 0; i < oldCapacity; ++i) {
        if (old[i].exact) {
            for (size_t j = SlotOf(old[i].exact);; j = (j + 1) & mask_) {
                if (!slots_[j].exact) {
                    slots_[j] = old[i];
                    break;
                }
            }
        }
    }
}

}  // namespace stackyard::detail
