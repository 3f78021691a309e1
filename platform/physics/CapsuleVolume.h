#pragma once

#include "platform/physics/Collider.h"

namespace stackyard {

// An upright capsule about `center`: `height` along the local y axis with the
// caps included (never less than the diameter), `radius` across.
class CapsuleVolume : public Collider {
    STACKYARD_COMPONENT(CapsuleVolume)
public:
    float radius = 0.5f;
    float height = 2.0f;

    ColliderShape shape() const override;
    bool HasShape(const ColliderShape& applied) const override {
        return applied.kind == ColliderShape::Kind::Capsule && SameBits(applied.center, center) &&
               SameBits(applied.radius, radius) && SameBits(applied.height, height);
    }
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<CapsuleVolume>& d) {
        DescribeCollider(d);
        d.Field("radius", &CapsuleVolume::radius).Field("height", &CapsuleVolume::height);
    }
};

}  // namespace stackyard
