/*
 * Reports authored values the simulation can't use as written: mass must be finite and above zero,
 * both drags finite and not negative.
 */
#include "platform/physics/DynamicBody.h"

#include <cmath>

#include "platform/scene/AuthoredCheck.h"

namespace stackyard {

void DynamicBody::CheckAuthored(AuthoredCheck& check) const {
    if (!std::isfinite(mass) || mass <= 0.0f) {
        check.Error("mass: expected more than 0");
    }
    if (!std::isfinite(drag) || drag < 0.0f) {
        check.Error("drag: expected at least 0");
    }
    if (!std::isfinite(angularDrag) || angularDrag < 0.0f) {
        check.Error("angularDrag: expected at least 0");
    }
}

}  // namespace stackyard
