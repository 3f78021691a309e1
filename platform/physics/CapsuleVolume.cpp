#include "platform/physics/CapsuleVolume.h"

namespace stackyard {

ColliderShape CapsuleVolume::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    return s;
}

bool CapsuleVolume::HasShape(const ColliderShape& applied) const {
    return applied.kind == ColliderShape::Kind::Capsule && applied.center == center &&
           applied.radius == radius && applied.height == height;
}

void CapsuleVolume::CheckAuthored(AuthoredCheck& check) const {
    CheckExtent(check, "radius", radius);
    CheckExtent(check, "height", height);
}

}  // namespace stackyard
