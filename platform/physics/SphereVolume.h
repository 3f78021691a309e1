/*
 * A sphere collider whose radius is private, so outside code changes it through SetRadius, which
 * calls FieldsChanged after the write.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace stackyard {

// A sphere about `center`; a non-uniform scale takes its largest axis.
class SphereVolume : public Collider {
    STACKYARD_COMPONENT(SphereVolume)
public:
    float radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        FieldsChanged();
    }

    ColliderShape shape() const override;
    // Compares the fields that shape() fills in; one added there must be compared here too, or a
    // change to it goes unseen.
    bool HasShape(const ColliderShape& applied) const override {
        return applied.kind == ColliderShape::Kind::Sphere && SameBits(applied.center, center_) &&
               SameBits(applied.radius, radius_);
    }
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<SphereVolume>& d) {
        DescribeCollider(d);
        d.Field("radius", &SphereVolume::radius_);
    }

private:
    float radius_ = 0.5f;
};

}  // namespace stackyard
