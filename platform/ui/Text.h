#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/ComponentType.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLook.h"

namespace stackyard {

enum class TextAlignment { Left, Center, Right };

// A plain text label, drawn inside its rectangle at `fontSize` (canvas units).
// `alignment` is "Left", "Center" or "Right" (vertically centred). Not a press
// target unless asked: labels sit on buttons and over the game.
class Text final : public Graphic, public TextLook {
    STACKYARD_COMPONENT(Text)
public:
    Text() { pressTarget = false; }

    std::string text;
    AssetRef<Font> font;
    float fontSize = 36.0f;
    std::string alignment = "Center";

    TextAlignment textAlignment() const;
    static std::optional<TextAlignment> ParseAlignment(std::string_view name);
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<Text>& d) {
        DescribeGraphic(d);
        d.Field("text", &Text::text)
            .Field("font", &Text::font)
            .Field("fontSize", &Text::fontSize)
            .Above(0)
            .Field("alignment", &Text::alignment);
        DescribeTextLook(d);
    }
};

}  // namespace stackyard
