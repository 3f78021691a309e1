#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/ComponentType.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/Text.h"

namespace stackyard {

// A choice among `options`; `value` is the chosen index. Layout writes the
// chosen option into `captionText`. A click steps to the next option (wrapping),
// which is what a small phone menu of a few entries needs.
class Dropdown final : public Pressable {
    STACKYARD_COMPONENT(Dropdown)
public:
    std::vector<std::string> options;
    int value = 0;
    Ref<Text> captionText;

    // Clamped into the options; listeners hear real changes.
    void SetValue(int index);
    // The chosen option's text; empty without options.
    std::string selectedText() const;
    void AddListener(std::function<void(int)> listener) {
        listeners_.push_back(std::move(listener));
    }

    void PointerReleased(glm::vec2 position, bool inside) override;

    void BeforeLayout() override;

    static void Describe(Describer<Dropdown>& d) {
        DescribePressable(d);
        d.Field("options", &Dropdown::options)
            .Field("value", &Dropdown::value)
            .Field("captionText", &Dropdown::captionText);
    }

private:
    std::vector<std::function<void(int)>> listeners_;
};

}  // namespace stackyard
