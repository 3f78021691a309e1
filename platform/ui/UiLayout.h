#pragma once

#include <cstdint>
#include <cstring>

#include <glm/glm.hpp>

#include "platform/scene/Transform.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/UiBox.h"
#include "platform/ui/UiSystem.h"

namespace stackyard {

class Canvas;
class UiBox;
class Pressable;

// One layout pass: resolves the rectangles of a canvas's widget tree top-down,
// writes each widget's local position, and appends what to draw and what can
// be pressed to the lists it fills. World placement is tracked as an offset
// and a scale per level, so each widget costs the same however deep it sits.
// A widget's own turn about z (an arrow pointing somewhere) turns only its
// drawing about its pivot: its rectangle, its children and what a press hits
// stay unturned.
class UiLayout {
public:
    using Context = UiSystem::Context;
    // `safeMin` and `safeSize`: the screen's safe area (Input::SafeMin, SafeSize).
    UiLayout(UiSystem::Lists& out, glm::vec2 screenSize, glm::vec2 safeMin, glm::vec2 safeSize)
        : out_(out), screen_(screenSize), safeMin_(safeMin), safeSize_(safeSize) {}

    void LayOutCanvas(Canvas& canvas);
    // One widget and everything beneath it, inside its laid-out `parent`
    // whose children get `context`.
    void LayOutChild(UiBox& child, const UiBox& parent, const Context& context);

private:
    void Visit(UiBox& rect, Context context, const UiBox* parent, const Context& handed);

    UiSystem::Lists& out_;
    glm::vec2 screen_;
    glm::vec2 safeMin_;
    glm::vec2 safeSize_;
};

// The fade and the part settings of a widget, as a layout reads them.
inline void UiSystem::PartsOf(const UiBox& rect, float& alpha, uint16_t& flags) {
    alpha = 1.0f;
    flags = 0;
    if (const FadeGroup* group = rect.group_) {
        alpha = group->alpha;
        flags |= (group->enabled() ? 1 : 0) | (group->interactable ? 2 : 0) |
                 (group->catchesPresses ? 4 : 0) | (group->standsAlone ? 8 : 0);
    }
    if (const Pressable* pressable = rect.pressable_) {
        flags |= (pressable->enabled() ? 16 : 0) | (pressable->interactable ? 32 : 0);
    }
    if (const Graphic* graphic = rect.graphic_) {
        flags |= (graphic->enabled() ? 64 : 0) | (graphic->pressTarget ? 128 : 0);
    }
    if (const SafeArea* safe = rect.safeArea_) {
        flags |= safe->enabled() ? 256 : 0;
    }
}

inline UiSystem::WidgetInputs UiSystem::InputsOf(UiBox& rect) {
    WidgetInputs inputs{&rect,
                        &rect.sceneObject().transform,
                        rect.anchorLow,
                        rect.anchorHigh,
                        rect.pivot,
                        rect.addedSize,
                        rect.offset,
                        1.0f,
                        0};
    PartsOf(rect, inputs.alpha, inputs.partFlags);
    return inputs;
}

// Compared bit for bit, in one test: a frame asks this of every laid-out widget.
inline bool UiSystem::Unchanged(const WidgetInputs& was, uint64_t laidOutStamp) {
    const UiBox& rect = *was.rect;
    if (rect.partsDirty_ || was.transform->changeStamp() > laidOutStamp) {
        return false;
    }
    // (memcpy, not std::bit_cast: the browser build's library lacks it)
    const auto bits = [](const auto& value) {
        static_assert(sizeof value <= sizeof(uint64_t));
        uint64_t word = 0;
        std::memcpy(&word, &value, sizeof value);
        return word;
    };
    float alpha;
    uint16_t flags;
    PartsOf(rect, alpha, flags);
    return ((bits(rect.anchorLow) ^ bits(was.anchorLow)) |
            (bits(rect.anchorHigh) ^ bits(was.anchorHigh)) | (bits(rect.pivot) ^ bits(was.pivot)) |
            (bits(rect.addedSize) ^ bits(was.addedSize)) | (bits(rect.offset) ^ bits(was.offset)) |
            (bits(alpha) ^ bits(was.alpha)) | static_cast<uint64_t>(flags ^ was.partFlags)) == 0;
}

}  // namespace stackyard
