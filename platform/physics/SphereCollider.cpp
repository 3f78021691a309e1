/*
 * Hands the base class's centre and its own radius to the physics layer as a sphere, and checks
 * that radius.
 */
#include "platform/physics/SphereCollider.h"

namespace stackyard {

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

void SphereCollider::CheckAuthored(AuthoredCheck& check) const {
    CheckExtent(check, "radius", radius);
}

}  // namespace stackyard
