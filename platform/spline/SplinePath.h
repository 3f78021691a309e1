#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/ComponentType.h"

namespace stackyard {

// A smooth path through `points` (in its object's space): a centripetal
// Catmull-Rom curve, which passes through every point without loops or cusps.
// Measured along its length in world units; an open path's ends are straight
// on, a closed one joins its last point back to the first.
class SplinePath : public Component {
    STACKYARD_COMPONENT(SplinePath)
public:
    std::vector<glm::vec3> points;
    bool closed = false;

    float length() const;
    // World position and unit direction at a distance along the path: clamped
    // to the ends of an open path, wrapped round a closed one.
    glm::vec3 PositionAt(float distance) const;
    glm::vec3 DirectionAt(float distance) const;

    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<SplinePath>& d) {
        d.Field("points", &SplinePath::points).Field("closed", &SplinePath::closed);
    }

private:
    // The curve sampled in world space, rebuilt when the points or the
    // object's placement change.
    void Refresh() const;
    float Wrap(float distance) const;
    size_t PieceAt(float distance) const;

    mutable std::vector<glm::vec3> samples_;
    mutable std::vector<glm::vec3> tangents_;  // unit, at each sample
    mutable std::vector<float> distances_;     // along the path, at each sample
    mutable std::vector<glm::vec3> sampledPoints_;
    mutable bool sampledClosed_ = false;
    mutable uint64_t sampledStamp_ = 0;
    mutable bool sampled_ = false;
};

}  // namespace stackyard
