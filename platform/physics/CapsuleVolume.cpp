/*
 * Builds a capsule shape afresh from the current fields on each call, and checks radius and height
 * separately, not against each other.
 */
#include "platform/physics/CapsuleVolume.h"

namespace stackyard {

ColliderShape CapsuleVolume::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    return s;
}

void CapsuleVolume::CheckAuthored(AuthoredCheck& check) const {
    CheckExtent(check, "radius", radius_);
    CheckExtent(check, "height", height_);
}

}  // namespace stackyard
