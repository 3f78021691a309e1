#pragma once

#include <cstring>

#include <glm/gtc/quaternion.hpp>

namespace stackyard {

// The turn of `rotation` about the world's up axis in degrees, in [0, 360):
// the y of EulerFromQuat(rotation) to the bit, for a third of the work (the
// other two angles are never worked out).
float YawOf(const glm::quat& rotation);

// YawOf for a rotation that mostly stays as it was: worked out again only when
// the rotation differs from the last one in any bit (so a -0 is not taken for
// a 0, which would give the other zero angle).
class YawReader {
public:
    float Of(const glm::quat& rotation) {
        if (!read_ || std::memcmp(&rotation, &last_, sizeof last_) != 0) {
            last_ = rotation;
            yaw_ = YawOf(rotation);
            read_ = true;
        }
        return yaw_;
    }

private:
    bool read_ = false;
    glm::quat last_{1.0f, 0.0f, 0.0f, 0.0f};
    float yaw_ = 0.0f;
};

}  // namespace stackyard
