#pragma once

#include "platform/scene/ComponentType.h"

namespace stackyard {

// A soft round shadow on the ground under its object: darkest in the middle,
// fading to nothing at `radius`. It lies flat at the object's world height
// plus `lift` (so an object whose pivot is its centre sets a negative lift to
// reach its base), and grows fainter as the object's world scale shrinks,
// so a prop that shrinks away takes its shadow with it.
class BlobShadow : public Component {
    STACKYARD_COMPONENT(BlobShadow)
public:
    float radius = 0.5f;
    float strength = 0.35f;  // darkness at the centre, 0 to 1
    float lift = 0.0f;
    bool followScale = true;  // the radius follows the object's world scale

    static void Describe(Describer<BlobShadow>& d) {
        d.Field("radius", &BlobShadow::radius)
            .Above(0)
            .Field("strength", &BlobShadow::strength)
            .Range(0, 1)
            .Field("lift", &BlobShadow::lift)
            .Field("followScale", &BlobShadow::followScale);
    }
};

}  // namespace stackyard
