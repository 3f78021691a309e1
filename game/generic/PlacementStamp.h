#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/scene/Transform.h"

namespace stackyard {

// The newest change stamp of `transform` and of every transform up its parent
// chain. A world placement read when Transform::lastStamp() was S is still
// the same while this stays at or below S: a component that keeps something
// worked out from world placements checks this instead of reading them again.
inline uint64_t NewestStampUpChain(const Transform& transform) {
    uint64_t newest = 0;
    for (const Transform* at = &transform; at; at = at->parent()) {
        newest = std::max(newest, at->changeStamp());
    }
    return newest;
}

// NewestStampUpChain for transforms read one after another that mostly share
// a parent (the pieces of a gate, the slots of a stack): the chain above the
// last parent seen is walked once, not again for each of its children. For
// one pass over them only: it keeps the parent's stamp.
class ChainStamps {
public:
    uint64_t Of(const Transform& transform) {
        const Transform* parent = transform.parent();
        if (!parent) {
            return transform.changeStamp();
        }
        if (parent != parent_) {
            parent_ = parent;
            parentNewest_ = NewestStampUpChain(*parent);
        }
        return std::max(transform.changeStamp(), parentNewest_);
    }

private:
    const Transform* parent_ = nullptr;
    uint64_t parentNewest_ = 0;
};

}  // namespace stackyard
