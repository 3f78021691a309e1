#include "platform/physics/ShapeOverlap.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace stackyard {

namespace {

// A convex shape where it stands in the world.
struct Placed {
    const btCollisionShape* shape = nullptr;
    btTransform transform;
};

// The shape itself, or the one child of a one-child compound placed as Bullet
// places it (the compound's transform times the child's).
bool Unwrap(const btCollisionObject& object, Placed& placed) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (compound->getNumChildShapes() != 1) {
            return false;
        }
        placed.shape = compound->getChildShape(0);
        placed.transform = object.getWorldTransform() * compound->getChildTransform(0);
        return true;
    }
    placed.shape = shape;
    placed.transform = object.getWorldTransform();
    return true;
}

// A sphere or capsule as a segment (a point for a sphere) and a radius.
struct Rounded {
    btVector3 from;
    btVector3 to;
    btScalar radius;
};

bool AsRounded(const Placed& placed, Rounded& rounded) {
    const btVector3& origin = placed.transform.getOrigin();
    switch (placed.shape->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            rounded = {origin, origin,
                       static_cast<const btSphereShape*>(placed.shape)->getRadius()};
            return true;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* capsule = static_cast<const btCapsuleShape*>(placed.shape);
            const btVector3 axis = placed.transform.getBasis().getColumn(capsule->getUpAxis()) *
                                   capsule->getHalfHeight();
            rounded = {origin - axis, origin + axis, capsule->getRadius()};
            return true;
        }
        default:
            return false;
    }
}

// Squared distance between segments p0-p1 and q0-q1 (either may be a point).
btScalar SegmentDistance2(const btVector3& p0, const btVector3& p1, const btVector3& q0,
                          const btVector3& q1) {
    const btVector3 d1 = p1 - p0;
    const btVector3 d2 = q1 - q0;
    const btVector3 r = p0 - q0;
    const btScalar a = d1.length2();
    const btScalar e = d2.length2();
    const btScalar f = d2.dot(r);
    constexpr btScalar kTiny = SIMD_EPSILON;
    btScalar s = 0;
    btScalar t = 0;
    if (a <= kTiny && e <= kTiny) {
        return r.length2();
    }
    if (a <= kTiny) {
        t = btClamped(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= kTiny) {
            s = btClamped(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2);
            const btScalar denominator = a * e - b * b;
            s = denominator > kTiny * a * e
                    ? btClamped((b * f - c * e) / denominator, btScalar(0), btScalar(1))
                    : btScalar(0);
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = btClamped(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = btClamped((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p0 + d1 * s) - (q0 + d2 * t)).length2();
}

// Squared distance between segment from-to and the box of half extents
// `half` about the origin, in the box's frame. Along the segment the squared
// distance is a quadratic between the points where the segment crosses a
// face's plane; the least of each piece's minimum is the answer.
btScalar SegmentBoxDistance2(const btVector3& from, const btVector3& to, const btVector3& half) {
    const btVector3 d = to - from;
    btScalar cuts[8];
    int count = 0;
    cuts[count++] = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (d[axis] == 0) {
            continue;
        }
        for (const btScalar plane : {-half[axis], half[axis]}) {
            const btScalar t = (plane - from[axis]) / d[axis];
            if (t > 0 && t < 1) {
                int at = count++;  // kept in order as they come
                for (; cuts[at - 1] > t; --at) {
                    cuts[at] = cuts[at - 1];
                }
                cuts[at] = t;
            }
        }
    }
    cuts[count++] = 1;
    btScalar best = BT_LARGE_FLOAT;
    for (int i = 0; i + 1 < count; ++i) {
        const btScalar t0 = cuts[i];
        const btScalar t1 = cuts[i + 1];
        const btScalar middle = (t0 + t1) * btScalar(0.5);
        // a t^2 + b t + c over this piece: the axes outside the box add their gap squared.
        btScalar a = 0;
        btScalar b = 0;
        btScalar c = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const btScalar at = from[axis] + d[axis] * middle;
            btScalar offset;
            if (at > half[axis]) {
                offset = from[axis] - half[axis];
            } else if (at < -half[axis]) {
                offset = from[axis] + half[axis];
            } else {
                continue;
            }
            a += d[axis] * d[axis];
            b += 2 * d[axis] * offset;
            c += offset * offset;
        }
        btScalar t = t0;
        if (a > 0) {
            t = btClamped(-b / (2 * a), t0, t1);
        } else if (b > 0) {
            t = t0;
        } else {
            t = t1;
        }
        best = std::min(best, std::max((a * t + b) * t + c, btScalar(0)));
    }
    return best;
}

// A sphere or capsule against a box. Bullet's box keeps its margin inside:
// it is its core box rounded by the margin.
Overlap RoundedAgainstBox(const Rounded& rounded, const Placed& box) {
    const auto* shape = static_cast<const btBoxShape*>(box.shape);
    const btTransform toBox = box.transform.inverse();
    const btScalar reach = rounded.radius + shape->getMargin();
    const btScalar distance2 = SegmentBoxDistance2(toBox(rounded.from), toBox(rounded.to),
                                                   shape->getHalfExtentsWithoutMargin());
    return distance2 <= reach * reach ? Overlap::Yes : Overlap::No;
}

// Two boxes, whole (Bullet meets boxes by their full extents): apart exactly
// when one of the 15 axes of the separating-axis test parts them.
Overlap BoxAgainstBox(const Placed& first, const Placed& second) {
    const btVector3 a = static_cast<const btBoxShape*>(first.shape)->getHalfExtentsWithMargin();
    const btVector3 b = static_cast<const btBoxShape*>(second.shape)->getHalfExtentsWithMargin();
    const btMatrix3x3& axesA = first.transform.getBasis();
    const btMatrix3x3& axesB = second.transform.getBasis();
    // B's axes and the offset in A's frame.
    const btMatrix3x3 r = axesA.transposeTimes(axesB);
    const btVector3 t = (second.transform.getOrigin() - first.transform.getOrigin()) * axesA;
    btMatrix3x3 absR;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            absR[i][j] = btFabs(r[i][j]) + btScalar(1e-6);  // parallel edges stay decidable
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (btFabs(t[i]) > a[i] + b.dot(absR[i])) {
            return Overlap::No;
        }
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar reach = a[0] * absR[0][j] + a[1] * absR[1][j] + a[2] * absR[2][j] + b[j];
        if (btFabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > reach) {
            return Overlap::No;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const btScalar reach = a[i1] * absR[i2][j] + a[i2] * absR[i1][j] + b[j1] * absR[i][j2] +
                                   b[j2] * absR[i][j1];
            if (btFabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > reach) {
                return Overlap::No;
            }
        }
    }
    return Overlap::Yes;
}

bool IsBox(const btCollisionShape* shape) {
    return shape->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

}  // namespace

Overlap ObjectsOverlap(const btCollisionObject& a, const btCollisionObject& b) {
    Placed first;
    Placed second;
    if (!Unwrap(a, first) || !Unwrap(b, second)) {
        return Overlap::Unknown;
    }
    Rounded p;
    Rounded q;
    const bool firstRounded = AsRounded(first, p);
    const bool secondRounded = AsRounded(second, q);
    if (firstRounded && secondRounded) {
        const btScalar reach = p.radius + q.radius;
        return SegmentDistance2(p.from, p.to, q.from, q.to) <= reach * reach ? Overlap::Yes
                                                                             : Overlap::No;
    }
    if (firstRounded && IsBox(second.shape)) {
        return RoundedAgainstBox(p, second);
    }
    if (secondRounded && IsBox(first.shape)) {
        return RoundedAgainstBox(q, first);
    }
    if (IsBox(first.shape) && IsBox(second.shape)) {
        return BoxAgainstBox(first, second);
    }
    return Overlap::Unknown;
}

}  // namespace stackyard
