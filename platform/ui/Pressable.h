#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Color.h"
#include "platform/scene/Fields.h"
#include "platform/ui/UiComponent.h"

namespace stackyard {

class UiBox;

// A widget the pointer can work (button, slider, dropdown, input field). Its
// own rectangle takes presses, as do press-target graphics beneath it. Not
// `interactable`, it still takes the press (nothing behind it is pressed) but
// does nothing, and draws its graphic tinted by `disabledColor`.
class Pressable : public UiComponent {
public:
    static constexpr std::string_view kTypeName = "Pressable";

    bool interactable = true;
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Pointer calls from the UiSystem, in screen pixels: a press went down on
    // this widget, moved while held, and came up (`inside`: still over it).
    virtual void PointerPressed(glm::vec2 /*position*/) {}
    virtual void PointerDragged(glm::vec2 /*position*/) {}
    virtual void PointerReleased(glm::vec2 /*position*/, bool /*inside*/) {}
    // Layout calls this before laying out the widget's subtree, so it can drive
    // its parts (a slider's fill, a dropdown's caption).
    virtual void BeforeLayout() {}

    // Interactable here and under every canvas group above it.
    bool IsInteractable() const;

    // The fields every pressable shares, for the derived classes' Describe.
    template <class C>
    static void DescribePressable(Describer<C>& d) {
        d.template Field<bool>("interactable", &Pressable::interactable)
            .template Field<Color>("disabledColor", &Pressable::disabledColor);
    }
};

}  // namespace stackyard
