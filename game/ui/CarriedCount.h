#pragma once

#include <string>

#include "platform/scene/Color.h"
#include "platform/scene/ComponentType.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBox.h"

namespace stackyard {

// Over the player's stack on the screen, how much it carries of what it can
// take: "3/10" (the tank's level on a paint house, "40%"). `box` is a widget
// anchored at the bottom-left of one covering the screen; it stands `lift`
// metres over the top of the stack (over the body while the stack is empty)
// and shows while the level is played. A full load reads in `fullColor`.
class CarriedCount : public Component {
    STACKYARD_COMPONENT(CarriedCount)
public:
    Ref<UiBox> box;
    Ref<Text> label;
    float lift = 1.2f;
    Color color = Color::White();
    Color fullColor = Color::White();

    void OnFrame() override;

    static void Describe(Describer<CarriedCount>& d) {
        d.Field("box", &CarriedCount::box)
            .Required("the widget over the stack")
            .Field("label", &CarriedCount::label)
            .Required("the label the count is written in")
            .Field("lift", &CarriedCount::lift)
            .Field("color", &CarriedCount::color)
            .Field("fullColor", &CarriedCount::fullColor);
    }

private:
    // What the label says now, so it is written only when that changes.
    int shownCount_ = -1;
    int shownRoom_ = -1;
    bool shownPaint_ = false;
};

}  // namespace stackyard
