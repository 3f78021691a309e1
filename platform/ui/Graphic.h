#pragma once

#include "platform/scene/Color.h"
#include "platform/scene/Fields.h"
#include "platform/ui/UiComponent.h"

namespace stackyard {

// Something a widget draws (image, label). `pressTarget` graphics take
// presses: the press goes to the nearest button at or above them.
class Graphic : public UiComponent {
public:
    static constexpr std::string_view kTypeName = "Graphic";

    Color color = Color::White();
    bool pressTarget = true;

    // The share of the width drawn, from the left (images override it).
    virtual float fill() const { return 1.0f; }

    // The fields every graphic shares, for the derived classes' Describe.
    template <class C>
    static void DescribeGraphic(Describer<C>& d) {
        d.template Field<Color>("color", &Graphic::color)
            .template Field<bool>("pressTarget", &Graphic::pressTarget);
    }
};

}  // namespace stackyard
