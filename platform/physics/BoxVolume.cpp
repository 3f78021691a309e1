/*
 * Builds the box's ColliderShape afresh from its fields, and checks each axis apart so that an
 * error can name it.
 */
#include "platform/physics/BoxVolume.h"

namespace stackyard {

ColliderShape BoxVolume::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

void BoxVolume::CheckAuthored(AuthoredCheck& check) const {
    CheckExtent(check, "size.x", size.x);
    CheckExtent(check, "size.y", size.y);
    CheckExtent(check, "size.z", size.z);
}

}  // namespace stackyard
