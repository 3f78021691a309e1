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

}  // namespace stackyard
