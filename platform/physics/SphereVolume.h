/*
 * A spherical collider that can also tell whether a shape applied earlier still matches its
 * present values.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace stackyard {

// A sphere about `center`; a non-uniform scale takes its largest axis.
class SphereVolume : public Collider {
    STACKYARD_COMPONENT(SphereVolume)
public:
    float radius = 0.5f;

    ColliderShape shape() const override;
    // Compares the same three fields that shape() fills; a field added there belongs here too, or
    // changes to it go unnoticed.
    bool HasShape(const ColliderShape& applied) const override {
        return applied.kind == ColliderShape::Kind::Sphere && SameBits(applied.center, center) &&
               SameBits(applied.radius, radius);
    }
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<SphereVolume>& d) {
        DescribeCollider(d);
        d.Field("radius", &SphereVolume::radius);
    }
};

}  // namespace stackyard
