/*
 * Describes the volume as a sphere made of the inherited centre and its own radius, and checks
 * that radius.
 */
#include "platform/physics/SphereVolume.h"

namespace stackyard {

ColliderShape SphereVolume::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

void SphereVolume::CheckAuthored(AuthoredCheck& check) const {
    CheckExtent(check, "radius", radius);
}

}  // namespace stackyard
