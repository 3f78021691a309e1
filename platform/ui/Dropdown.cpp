/*
 * Holds the chosen index within the options, and on a real change updates the caption first and
 * then calls the listeners.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

namespace stackyard {

void Dropdown::SetValue(int index) {
    // Without options the index is 0, which also keeps std::clamp from getting an upper bound of
    // -1.
    index = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    if (index == value) {
        return;
    }
    value = index;
    BeforeLayout();  // the caption shows the change at once, not a frame late
    // Iterates a copy so that a listener may add another without invalidating the loop.
    const auto listeners = listeners_;
    for (const auto& listener : listeners) {
        listener(value);
    }
}

std::string Dropdown::selectedText() const {
    if (value < 0 || static_cast<size_t>(value) >= options.size()) {
        return {};
    }
    return options[static_cast<size_t>(value)];
}

void Dropdown::PointerReleased(glm::vec2, bool inside) {
    if (inside && !options.empty()) {
        // With three options, a click at index 2 gives 3 % 3 = 0, back to the first.
        SetValue((value + 1) % static_cast<int>(options.size()));
    }
}

void Dropdown::BeforeLayout() {
    if (Text* caption = captionText.Get()) {
        caption->text = selectedText();
    }
}

}  // namespace stackyard
