/*
 * Turns a few authored points into a curve that can be read by distance. Public queries first call
 * Refresh, which resamples in world space only when something changed, filling parallel arrays of
 * positions, running distances and tangents. A query then wraps or clamps its distance, finds the
 * pair of samples around it by binary search and blends between them. Wrap and PieceAt read those
 * arrays as they are, so they must run after Refresh.
 */
#include "platform/spline/SplinePath.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/SceneObject.h"

namespace stackyard {

namespace {

constexpr int kSamplesPerSegment = 16;
constexpr float kMinKnotStep = 1e-4f;  // repeated points must not divide by zero

// Takes the newest stamp among the object and its ancestors, because moving a parent also moves
// the world points.
uint64_t ChainStamp(const SceneObject& object) {
    uint64_t stamp = 0;
    for (const SceneObject* node = &object; node; node = node->parent()) {
        stamp = std::max(stamp, node->transform.changeStamp());
    }
    return stamp;
}

// The point at `u` (0..1) of the centripetal Catmull-Rom piece from p1 to p2.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                     const glm::vec3& p3, float u) {
    // The square root is what makes the curve centripetal: points 4 units apart get a knot step of
    // 2.
    auto step = [](const glm::vec3& a, const glm::vec3& b) {
        return std::max(std::sqrt(glm::distance(a, b)), kMinKnotStep);
    };
    const float t0 = 0.0f;
    const float t1 = t0 + step(p0, p1);
    const float t2 = t1 + step(p1, p2);
    const float t3 = t2 + step(p2, p3);
    const float t = t1 + (t2 - t1) * u;
    // Blends four points into three, three into two, then two into one. At u = 0, t equals t1 and
    // the result is p1; at u = 1 it is p2.
    const glm::vec3 a1 = ((t1 - t) * p0 + (t - t0) * p1) / (t1 - t0);
    const glm::vec3 a2 = ((t2 - t) * p1 + (t - t1) * p2) / (t2 - t1);
    const glm::vec3 a3 = ((t3 - t) * p2 + (t - t2) * p3) / (t3 - t2);
    const glm::vec3 b1 = ((t2 - t) * a1 + (t - t0) * a2) / (t2 - t0);
    const glm::vec3 b2 = ((t3 - t) * a2 + (t - t1) * a3) / (t3 - t1);
    return ((t2 - t) * b1 + (t - t1) * b2) / (t2 - t1);
}

}  // namespace

void SplinePath::Refresh() const {
    const uint64_t stamp = ChainStamp(sceneObject());
    // The points are compared by value because they are a public field that can be edited without
    // touching a transform.
    if (sampled_ && stamp <= sampledStamp_ && sampledClosed_ == closed &&
        sampledPoints_ == points) {
        return;
    }
    sampled_ = true;
    sampledStamp_ = Transform::lastStamp();
    sampledClosed_ = closed;
    sampledPoints_ = points;
    samples_.clear();
    distances_.clear();
    std::vector<glm::vec3> world;
    world.reserve(points.size());
    for (const glm::vec3& point : points) {
        world.push_back(transform().PointToWorld(point));
    }
    const int count = static_cast<int>(world.size());
    // No curve can be drawn, so tangents_ is left alone; DirectionAt returns before reading it
    // when there are fewer than two samples.
    if (count < 2) {
        samples_ = world;
        distances_.assign(world.size(), 0.0f);
        return;
    }
    // Open ends continue straight on past the first and last points.
    auto at = [&](int i) -> glm::vec3 {
        if (closed) {
            // Adding count handles negative indices: with 4 points, -1 gives 3.
            return world[static_cast<size_t>(((i % count) + count) % count)];
        }
        if (i < 0) {
            return 2.0f * world[0] - world[1];
        }
        if (i >= count) {
            return 2.0f * world[count - 1] - world[count - 2];
        }
        return world[static_cast<size_t>(i)];
    };
    // A closed path has one more segment, back to the start: 4 points give 4 segments and 65
    // samples, against 3 and 49 when open.
    const int segments = closed ? count : count - 1;
    samples_.push_back(world[0]);
    distances_.push_back(0.0f);
    for (int s = 0; s < segments; ++s) {
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            const float u = static_cast<float>(k) / kSamplesPerSegment;
            // Each segment ends on the point itself, so rounding can't pull the curve off it.
            const glm::vec3 p = k == kSamplesPerSegment
                                    ? at(s + 1)
                                    : CatmullRom(at(s - 1), at(s), at(s + 1), at(s + 2), u);
            distances_.push_back(distances_.back() + glm::distance(samples_.back(), p));
            samples_.push_back(p);
        }
    }
    // Tangents from each sample's neighbours, so the way turns smoothly
    // between samples instead of in steps.
    const size_t last = samples_.size() - 1;
    tangents_.resize(samples_.size());
    for (size_t i = 0; i <= last; ++i) {
        // On a closed path the first and last samples are the same point, so the neighbours are
        // taken one further in to skip the duplicate.
        glm::vec3 before = samples_[i > 0 ? i - 1 : (closed ? last - 1 : 0)];
        glm::vec3 after = samples_[i < last ? i + 1 : (closed ? 1 : last)];
        const glm::vec3 along = after - before;
        const float size = glm::length(along);
        tangents_[i] = size > 0.0f ? along / size : glm::vec3(0.0f);
    }
}

float SplinePath::length() const {
    Refresh();
    return distances_.empty() ? 0.0f : distances_.back();
}

float SplinePath::Wrap(float distance) const {
    const float total = distances_.empty() ? 0.0f : distances_.back();
    if (total <= 0.0f) {
        return 0.0f;
    }
    if (closed) {
        distance = std::fmod(distance, total);
        // With a length of 10, -1 becomes 9.
        return distance < 0.0f ? distance + total : distance;
    }
    return std::clamp(distance, 0.0f, total);
}

size_t SplinePath::PieceAt(float distance) const {
    // The piece [i, i + 1] holding the distance.
    auto it = std::upper_bound(distances_.begin(), distances_.end(), distance);
    // For distances 0, 2, 5, a query of 2 gives piece 1. A query of 5 would give 2, which the next
    // line cuts back to 1, the last piece. There must be at least two samples, or the subtraction
    // there wraps round.
    size_t i = static_cast<size_t>(std::max<std::ptrdiff_t>(it - distances_.begin() - 1, 0));
    return std::min(i, distances_.size() - 2);
}

glm::vec3 SplinePath::PositionAt(float distance) const {
    Refresh();
    if (samples_.size() < 2) {
        return samples_.empty() ? transform().position() : samples_[0];
    }
    distance = Wrap(distance);
    const size_t i = PieceAt(distance);
    const float span = distances_[i + 1] - distances_[i];
    // Repeated points make pieces of no length; those use their first sample instead of dividing
    // by zero.
    const float f = span > 0.0f ? (distance - distances_[i]) / span : 0.0f;
    return glm::mix(samples_[i], samples_[i + 1], f);
}

glm::vec3 SplinePath::DirectionAt(float distance) const {
    Refresh();
    if (samples_.size() < 2) {
        return transform().forward();
    }
    distance = Wrap(distance);
    const size_t i = PieceAt(distance);
    const float span = distances_[i + 1] - distances_[i];
    const float f = span > 0.0f ? (distance - distances_[i]) / span : 0.0f;
    const glm::vec3 along = glm::mix(tangents_[i], tangents_[i + 1], f);
    const float size = glm::length(along);
    // Opposite tangents can cancel out in the blend, and repeated points can leave both at zero;
    // the object's own forward stands in then.
    return size > 1e-6f ? along / size : transform().forward();
}

void SplinePath::CheckAuthored(AuthoredCheck& check) const {
    if (points.size() < 2) {
        check.Error("points: expected at least 2");
    }
}

}  // namespace stackyard
