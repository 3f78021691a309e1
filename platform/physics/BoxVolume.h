/*
 * Keeps the box's size private so that a change through SetSize also calls FieldsChanged. HasShape
 * compares the same kind, centre and size that shape() fills in, so a field added to one must be
 * added to the other.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace stackyard {

// A box of `size` (full extents) about `center`.
class BoxVolume : public Collider {
    STACKYARD_COMPONENT(BoxVolume)
public:
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& size) {
        size_ = size;
        FieldsChanged();
    }

    ColliderShape shape() const override;
    bool HasShape(const ColliderShape& applied) const override {
        return applied.kind == ColliderShape::Kind::Box && SameBits(applied.center, center_) &&
               SameBits(applied.size, size_);
    }
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<BoxVolume>& d) {
        DescribeCollider(d);
        d.Field("size", &BoxVolume::size_);
    }

private:
    glm::vec3 size_{1.0f};
};

}  // namespace stackyard
