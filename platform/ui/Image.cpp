/*
 * Works out the drawn share of the width, counting a NaN fraction as 0 because std::clamp would
 * let it through.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace stackyard {

float Image::fill() const {
    if (!filled || std::isnan(fillFraction)) {
        return filled ? 0.0f : 1.0f;
    }
    return std::clamp(fillFraction, 0.0f, 1.0f);
}

}  // namespace stackyard
