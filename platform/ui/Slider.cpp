/*
 * Converts between a value in the slider's range, a 0..1 share and a pointer position. Pointer
 * input goes through SetValue, which updates the parts before it tells the listeners.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace stackyard {

void Slider::SetValue(float newValue) {
    // The ends may be authored in reverse, and std::clamp needs them in order.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    // NaN has to be replaced first, as std::clamp would return it unchanged.
    newValue = std::clamp(std::isnan(newValue) ? low : newValue, low, high);
    if (wholeNumbers) {
        newValue = std::round(newValue);
    }
    if (newValue == value) {
        return;
    }
    value = newValue;
    BeforeLayout();  // the parts show the change at once, not a frame late
    const auto listeners = listeners_;
    for (const auto& listener : listeners) {
        listener(value);
    }
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) {
        return 0.0f;
    }
    // Reversed ranges work too: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetFromPointer(glm::vec2 position) {
    const auto* rect = FindComponent<UiBox>();
    if (!rect || rect->screenRect().size.x == 0.0f) {
        return;
    }
    const UiRect& area = rect->screenRect();
    // On a rectangle starting at x 100 and 200 wide, a pointer at 150 gives 0.25, which is 2 in a
    // range of 0 to 8.
    const float t = std::clamp((position.x - area.min.x) / area.size.x, 0.0f, 1.0f);
    SetValue(minValue + t * (maxValue - minValue));
}

void Slider::PointerPressed(glm::vec2 position) {
    SetFromPointer(position);
}

void Slider::PointerDragged(glm::vec2 position) {
    SetFromPointer(position);
}

void Slider::BeforeLayout() {
    const float t = normalizedValue();
    if (UiBox* fill = fillRect.Get()) {
        fill->anchorHigh.x = t;
    }
    if (UiBox* handle = handleRect.Get()) {
        // Both anchors get the same x, so the handle sits at that point instead of stretching.
        handle->anchorLow.x = t;
        handle->anchorHigh.x = t;
    }
}

}  // namespace stackyard
