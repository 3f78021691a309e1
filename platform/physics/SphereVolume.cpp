#include "platform/physics/SphereVolume.h"

namespace stackyard {

ColliderShape SphereVolume::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

bool SphereVolume::HasShape(const ColliderShape& applied) const {
    return applied.kind == ColliderShape::Kind::Sphere && applied.center == center &&
           applied.radius == radius;
}

void SphereVolume::CheckAuthored(AuthoredCheck& check) const {
    CheckExtent(check, "radius", radius);
}

}  // namespace stackyard
