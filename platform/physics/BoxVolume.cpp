/*
 * Builds a box shape afresh from the current fields on each call, and checks each extent under its
 * own name.
 */
#include "platform/physics/BoxVolume.h"

namespace stackyard {

ColliderShape BoxVolume::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}

void BoxVolume::CheckAuthored(AuthoredCheck& check) const {
    CheckExtent(check, "size.x", size_.x);
    CheckExtent(check, "size.y", size_.y);
    CheckExtent(check, "size.z", size_.z);
}

}  // namespace stackyard
