#pragma once

#include <glm/glm.hpp>

#include "platform/ui/UiSystem.h"

namespace stackyard {

class Canvas;
class UiBox;
class Pressable;

// One layout pass: resolves the rectangles of a canvas's widget tree top-down,
// writes each widget's local position, and appends what to draw and what can
// be pressed to the UiSystem's lists. World placement is tracked as an offset
// and a scale per level, so each widget costs the same however deep it sits.
// A widget's own turn about z (an arrow pointing somewhere) turns only its
// drawing about its pivot: its rectangle, its children and what a press hits
// stay unturned.
class UiLayout {
public:
    UiLayout(UiSystem& system, glm::vec2 screenSize) : system_(system), screen_(screenSize) {}

    void LayOutCanvas(Canvas& canvas);

private:
    struct Context {
        const Canvas* canvas = nullptr;
        glm::vec2 origin{0.0f};  // the widget's pivot, in pixels (or plane units)
        glm::vec2 scale{1.0f};
        float alpha = 1.0f;
        bool interactable = true;
        bool blocks = true;
        Pressable* pressable = nullptr;
        bool pressableInteractable = false;
    };
    void Visit(UiBox& rect, Context context);
    void LayOutChild(UiBox& child, const UiBox& parent, const Context& context);

    UiSystem& system_;
    glm::vec2 screen_;
};

}  // namespace stackyard
