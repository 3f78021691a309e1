/*
 * Builds the capsule's ColliderShape afresh from its current fields, and checks radius and height
 * separately, each under its own name.
 */
#include "platform/physics/CapsuleCollider.h"

namespace stackyard {

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    return s;
}

void CapsuleCollider::CheckAuthored(AuthoredCheck& check) const {
    CheckExtent(check, "radius", radius);
    CheckExtent(check, "height", height);
}

}  // namespace stackyard
