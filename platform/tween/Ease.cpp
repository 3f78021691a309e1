/*
 * Turns linear progress into eased progress with one formula per curve, after pinning anything at
 * or beyond the ends to exactly 0 or 1.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace stackyard {

float Evaluate(Ease ease, float t) {
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InOutSine:
            return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t);
        // Overshoots before settling: t = 0.5 gives u = -0.5 and about 1.088, so callers must
        // accept results above 1.
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f;
            constexpr float c3 = c1 + 1.0f;
            const float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

}  // namespace stackyard
