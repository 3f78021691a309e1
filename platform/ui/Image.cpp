#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace stackyard {

float Image::fill() const {
    if (!filled || std::isnan(fillAmount)) {
        return filled ? 0.0f : 1.0f;
    }
    return std::clamp(fillAmount, 0.0f, 1.0f);
}

}  // namespace stackyard
