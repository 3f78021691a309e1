#pragma once

#include <glm/glm.hpp>

#include "platform/scene/SceneObject.h"

namespace stackyard {

// World heights of objects read one after another, the parent's world matrix
// worked out once for a run of siblings (the pieces of a gate, the slots of a
// stack) instead of the whole parent chain again for each: the same product
// as Transform::position(), so the same bits. For one look at the objects
// only: it keeps the last parent's matrix.
class WorldHeights {
public:
    float operator()(const SceneObject& object) {
        const Transform* parent = object.transform.parent();
        if (!parent) {
            return object.transform.localPosition().y;
        }
        if (parent != parent_) {
            parent_ = parent;
            toWorld_ = parent->localToWorld();
        }
        return (toWorld_ * glm::vec4(object.transform.localPosition(), 1.0f)).y;
    }

private:
    const Transform* parent_ = nullptr;
    glm::mat4 toWorld_{1.0f};
};

}  // namespace stackyard
