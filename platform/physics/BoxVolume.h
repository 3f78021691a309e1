/*
 * Defines a box collider that can also tell whether a shape applied earlier still matches its
 * fields.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace stackyard {

// A box of `size` (full extents) about `center`.
class BoxVolume : public Collider {
    STACKYARD_COMPONENT(BoxVolume)
public:
    glm::vec3 size{1.0f};

    ColliderShape shape() const override;
    // Must compare every field that shape() fills in, or a change to one left out would go
    // unnoticed.
    bool HasShape(const ColliderShape& applied) const override {
        return applied.kind == ColliderShape::Kind::Box && SameBits(applied.center, center) &&
               SameBits(applied.size, size);
    }
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<BoxVolume>& d) {
        DescribeCollider(d);
        d.Field("size", &BoxVolume::size);
    }
};

}  // namespace stackyard
