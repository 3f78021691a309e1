/*
 * Formats a float with printf's %g, which keeps up to six significant digits.
 */
#include "platform/scene/AuthoredCheck.h"

#include <cstdio>

namespace stackyard {

std::string AuthoredCheck::Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace stackyard
