#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Color.h"
#include "platform/scene/Fields.h"

namespace stackyard {

// How a label stands off what lies behind it: an outline around every glyph
// and a drop shadow under it, both in canvas units (0 draws neither, the
// plain look). Shared by Text and RichText.
struct TextLook {
    float outlineWidth = 0.0f;
    Color outlineColor = Color::Black();
    glm::vec2 shadowOffset{0.0f, 0.0f};  // y up: (0, -3) puts it 3 units below
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.5f};

    bool outlined() const { return outlineWidth > 0.0f && outlineColor.a > 0.0f; }
    bool shadowed() const {
        return (shadowOffset.x != 0.0f || shadowOffset.y != 0.0f) && shadowColor.a > 0.0f;
    }

    template <class C>
    static void DescribeTextLook(Describer<C>& d) {
        d.template Field<float>("outlineWidth", &TextLook::outlineWidth)
            .template Field<Color>("outlineColor", &TextLook::outlineColor)
            .template Field<glm::vec2>("shadowOffset", &TextLook::shadowOffset)
            .template Field<Color>("shadowColor", &TextLook::shadowColor);
    }
};

}  // namespace stackyard
