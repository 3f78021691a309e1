#include "game/generic/Heading.h"

#include <cmath>

namespace stackyard {

float YawOf(const glm::quat& rotation) {
    // The same steps EulerFromQuat takes for its y: the rotation matrix's
    // third column, one atan2, wrapped into [0, 360) the same way.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    float wrapped = std::fmod(glm::degrees(std::atan2(m[2][0], m[2][2])), 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    if (wrapped >= 360.0f - 1e-4f) {
        wrapped = 0.0f;
    }
    return wrapped;
}

}  // namespace stackyard
