#pragma once

#include <functional>
#include <vector>

#include "platform/scene/ComponentType.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/UiBox.h"

namespace stackyard {

// A value between `minValue` and `maxValue`, dragged left to right across the
// slider's rectangle. Layout stretches `fillRect` (a child) from the left edge
// to the value and places `handleRect` at it.
class Slider final : public Pressable {
    STACKYARD_COMPONENT(Slider)
public:
    float value = 0.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Ref<UiBox> fillRect;
    Ref<UiBox> handleRect;

    // Clamped (and rounded with wholeNumbers); listeners hear real changes.
    void SetValue(float newValue);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void AddListener(std::function<void(float)> listener) {
        listeners_.push_back(std::move(listener));
    }

    void PointerPressed(glm::vec2 position) override;
    void PointerDragged(glm::vec2 position) override;

    void BeforeLayout() override;

    static void Describe(Describer<Slider>& d) {
        DescribePressable(d);
        d.Field("value", &Slider::value)
            .Field("minValue", &Slider::minValue)
            .Field("maxValue", &Slider::maxValue)
            .Field("wholeNumbers", &Slider::wholeNumbers)
            .Field("fillRect", &Slider::fillRect)
            .Field("handleRect", &Slider::handleRect);
    }

private:
    void SetFromPointer(glm::vec2 position);
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace stackyard
