/*
 * Converts parsed JSON values to floats, float arrays and colours, returning false when the type,
 * length or range does not fit. The array reader runs the single-float one on each element, and
 * the colour reader uses the array one for its list forms.
 */
#include "platform/content/JsonValues.h"

#include <cfloat>
#include <cmath>

namespace stackyard {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::string DescribeJson(const JsonValue& value) {
    switch (value.type()) {
        case JsonType::Null:
            return "null";
        case JsonType::Bool:
            return value.Bool() ? "true" : "false";
        case JsonType::Integer:
        case JsonType::Unsigned:
            return "an integer";
        case JsonType::Float:
            return "a number";
        case JsonType::String:
            return "a string";
        case JsonType::Array:
            return "an array";
        case JsonType::Object:
            return "an object";
    }
    return "a value";
}

// A float field accepts any JSON number a float can hold.
bool JsonToFloat(const JsonValue& value, float& out) {
    if (!value.IsNumber()) {
        return false;
    }
    const double number = value.Number();
    // Checked before the cast, since converting a double outside float's range is undefined; NaN
    // needs isfinite because it passes the comparison.
    if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) {
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

bool JsonToFloats(const JsonValue& value, size_t count, float* out) {
    if (!value.IsArray() || value.size() != count) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        // A failure here leaves the earlier elements already written to `out`.
        if (!JsonToFloat(value[i], out[i])) {
            return false;
        }
    }
    return true;
}

// "#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a] with channels from 0 to 1.
bool JsonToColor(const JsonValue& value, Color& out) {
    // Alpha starts at 1, so the three-channel forms come out opaque.
    float channels[4] = {1, 1, 1, 1};
    if (value.IsString()) {
        const std::string_view text = value.String();
        // Both lengths are odd, so the digits after '#' pair up and text[i + 1] stays in range.
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
            return false;
        }
        for (size_t i = 1; i < text.size(); i += 2) {
            const int high = HexDigit(text[i]);
            const int low = HexDigit(text[i + 1]);
            if (high < 0 || low < 0) {
                return false;
            }
            // i runs 1, 3, 5, 7, giving channels 0 to 3; "80" becomes 128 / 255, about 0.502.
            channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
        }
    } else {
        // The size test must come first: `channels` has room for only four.
        if (!value.IsArray() || (value.size() != 3 && value.size() != 4) ||
            !JsonToFloats(value, value.size(), channels)) {
            return false;
        }
        for (float channel : channels) {
            if (channel < 0.0f || channel > 1.0f) {
                return false;
            }
        }
    }
    out = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

}  // namespace stackyard
