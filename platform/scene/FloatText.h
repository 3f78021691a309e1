#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace stackyard {

// The shortest text that reads back as the same float ("0.3", "1.05", "1e+30").
inline std::string ShortestFloatText(float value) {
    char text[32];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
#else
    // Standard libraries without float to_chars (emscripten's libc++): the
    // fewest significant digits that read back the same, in printf's %g form
    // (which writes a few very small or large values longer than to_chars).
    for (int digits = 1; digits < 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) {
            return text;
        }
    }
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
#endif
}

}  // namespace stackyard
