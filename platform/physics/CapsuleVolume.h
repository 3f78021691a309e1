#pragma once

#include "platform/physics/Collider.h"

namespace stackyard {

// An upright capsule about `center`: `height` along the local y axis with the
// caps included (never less than the diameter), `radius` across.
class CapsuleVolume : public Collider {
    STACKYARD_COMPONENT(CapsuleVolume)
public:
    float radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        FieldsChanged();
    }
    float height() const { return height_; }
    void SetHeight(float height) {
        height_ = height;
        FieldsChanged();
    }

    ColliderShape shape() const override;
    bool HasShape(const ColliderShape& applied) const override {
        return applied.kind == ColliderShape::Kind::Capsule && SameBits(applied.center, center_) &&
               SameBits(applied.radius, radius_) && SameBits(applied.height, height_);
    }
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<CapsuleVolume>& d) {
        DescribeCollider(d);
        d.Field("radius", &CapsuleVolume::radius_).Field("height", &CapsuleVolume::height_);
    }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

}  // namespace stackyard
