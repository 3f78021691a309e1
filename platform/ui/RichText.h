#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/ComponentType.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLook.h"

namespace stackyard {

// A text label with inline markup: <color=#RRGGBB> or <color=#RRGGBBAA> or a
// colour name (white, black, red, green, blue, yellow, orange, grey) ... </color>,
// <b>...</b> and <i>...</i>, nesting allowed. Anything else in angle brackets is
// shown as written.
class RichText final : public Graphic, public TextLook {
    STACKYARD_COMPONENT(RichText)
public:
    RichText() { pressTarget = false; }

    std::string text;
    AssetRef<Font> font;
    float fontSize = 36.0f;
    std::string alignment = "Center";

    // One stretch of text in one style; `color` is the tag colour times the
    // label's own colour.
    struct Run {
        std::string text;
        Color color;
        bool bold = false;
        bool italic = false;
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> Runs() const;
    // The text with the markup taken out.
    std::string PlainText() const;
    TextAlignment textAlignment() const;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<RichText>& d) {
        DescribeGraphic(d);
        d.Field("text", &RichText::text)
            .Field("font", &RichText::font)
            .Field("fontSize", &RichText::fontSize)
            .Above(0)
            .Field("alignment", &RichText::alignment);
        DescribeTextLook(d);
    }
};

}  // namespace stackyard
