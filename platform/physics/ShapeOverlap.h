#pragma once

// Yes/no overlap of two of the physics layer's Bullet objects, for trigger
// pairs: nobody reads a trigger's contact points, so none are computed.

class btCollisionObject;

namespace stackyard {

enum class Overlap { No, Yes, Unknown };

// Spheres, capsules and boxes are measured directly, each as Bullet's own
// contact sees it: against a sphere or capsule a box is its core rounded by
// its margin, against another box it is whole. The objects' shapes may be one-child compounds (an
// off-centre body shape). Unknown for any other pair: the caller then asks Bullet for a full
// contact.
Overlap ObjectsOverlap(const btCollisionObject& a, const btCollisionObject& b);

}  // namespace stackyard
