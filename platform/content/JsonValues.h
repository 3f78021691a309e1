#pragma once

// Internal to platform/content: JSON values converted to field values.

#include <cstddef>
#include <string>

#include "platform/content/JsonDocument.h"
#include "platform/scene/Color.h"

namespace stackyard {

// "a string", "an integer", "true"... for "expected X, got Y" messages.
std::string DescribeJson(const JsonValue& value);

// Any JSON number a float can hold; false (and `out` untouched) otherwise.
bool JsonToFloat(const JsonValue& value, float& out);
// An array of exactly `count` such numbers.
bool JsonToFloats(const JsonValue& value, size_t count, float* out);
// "#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a] with channels from 0 to 1.
bool JsonToColor(const JsonValue& value, Color& out);

}  // namespace stackyard
