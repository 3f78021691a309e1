#pragma once

#include "platform/physics/Collider.h"

namespace stackyard {

// A sphere about `center`; a non-uniform scale takes its largest axis.
class SphereCollider : public Collider {
    STACKYARD_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;

    ColliderShape shape() const override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<SphereCollider>& d) {
        DescribeCollider(d);
        d.Field("radius", &SphereCollider::radius);
    }
};

}  // namespace stackyard
