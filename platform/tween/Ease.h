#pragma once

namespace stackyard {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,  // the default of every tween
    InOutQuad,
    InOutSine,
    OutBack,
};

// Maps linear progress 0..1 to eased progress; 0 maps to 0 and 1 to 1.
float Evaluate(Ease ease, float t);

}  // namespace stackyard
