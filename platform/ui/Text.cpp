/*
 * Maps authored alignment names to the enum by exact, case-sensitive match. An unknown name such
 * as "left" is an error in the authored check, but textAlignment still falls back to Center for
 * it.
 */
#include "platform/ui/Text.h"

#include "platform/scene/AuthoredCheck.h"

namespace stackyard {

std::optional<TextAlignment> Text::ParseAlignment(std::string_view name) {
    if (name == "Left")
        return TextAlignment::Left;
    if (name == "Center")
        return TextAlignment::Center;
    if (name == "Right")
        return TextAlignment::Right;
    return std::nullopt;
}

TextAlignment Text::textAlignment() const {
    return ParseAlignment(alignment).value_or(TextAlignment::Center);
}

void Text::CheckAuthored(AuthoredCheck& check) const {
    if (!ParseAlignment(alignment)) {
        check.Error("alignment: unknown \"" + alignment + "\" (expected Left, Center or Right)");
    }
}

}  // namespace stackyard
