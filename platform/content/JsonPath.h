#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace stackyard {

// JSON Pointer paths ("/objects/3/name") for content error messages.
inline std::string JsonPathKey(std::string_view parent, std::string_view key) {
    std::string path(parent);
    path.reserve(parent.size() + key.size() + 1);
    path += '/';
    for (char c : key) {
        if (c == '~') {
            path += "~0";
        } else if (c == '/') {
            path += "~1";
        } else {
            path += c;
        }
    }
    return path;
}

inline std::string JsonPathIndex(std::string_view parent, size_t index) {
    std::string path(parent);
    path += '/';
    path += std::to_string(index);
    return path;
}

}  // namespace stackyard
