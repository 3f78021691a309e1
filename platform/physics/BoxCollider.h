#pragma once

#include "platform/physics/Collider.h"

namespace stackyard {

// A box of `size` (full extents) about `center`.
class BoxCollider : public Collider {
    STACKYARD_COMPONENT(BoxCollider)
public:
    glm::vec3 size{1.0f};

    ColliderShape shape() const override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<BoxCollider>& d) {
        DescribeCollider(d);
        d.Field("size", &BoxCollider::size);
    }
};

}  // namespace stackyard
