/*
 * Prints a number for JSON with a set count of decimals, and null for NaN or infinity, which JSON
 * can't express.
 */
#include "app/sim/Json.h"

#include <cmath>
#include <cstdio>

namespace stackyard::app {

std::string JsonFixed(double value, int decimals) {
    if (!std::isfinite(value)) {
        return "null";
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    // -0.0004 at three decimals becomes 0.000; -0.012 has a digit other than 0 and keeps its sign.
    if (text == "-0" || text.rfind("-0.", 0) == 0) {
        // -0.000 and 0.000 are one value; print it one way.
        bool zero = true;
        for (char c : text.substr(1)) {
            zero = zero && (c == '0' || c == '.');
        }
        if (zero) {
            text.erase(0, 1);
        }
    }
    return text;
}

}  // namespace stackyard::app
