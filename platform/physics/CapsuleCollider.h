#pragma once

#include "platform/physics/Collider.h"

namespace stackyard {

// An upright capsule about `center`: `height` along the local y axis with the
// caps included (never less than the diameter), `radius` across.
class CapsuleCollider : public Collider {
    STACKYARD_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2.0f;

    ColliderShape shape() const override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<CapsuleCollider>& d) {
        DescribeCollider(d);
        d.Field("radius", &CapsuleCollider::radius).Field("height", &CapsuleCollider::height);
    }
};

}  // namespace stackyard
