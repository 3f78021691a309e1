/*
 * Builds the capsule's ColliderShape from its current fields; HasShape compares the same ones, so
 * a field added here belongs there too.
 */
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

void CapsuleVolume::CheckAuthored(AuthoredCheck& check) const {
    CheckExtent(check, "radius", radius);
    CheckExtent(check, "height", height);
}

}  // namespace stackyard
