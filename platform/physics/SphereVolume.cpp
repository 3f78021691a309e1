/*
 * Hands the collider code the sphere's kind, centre and radius as stored, and checks the authored
 * radius through CheckExtent.
 */
#include "platform/physics/SphereVolume.h"

namespace stackyard {

ColliderShape SphereVolume::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}

void SphereVolume::CheckAuthored(AuthoredCheck& check) const {
    CheckExtent(check, "radius", radius_);
}

}  // namespace stackyard
