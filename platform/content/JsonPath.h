#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace stackyard {

// JSON Pointer paths ("/objects/3/name") for content error messages.
// The same, added to `path` in place: a loop over members or elements keeps
// one buffer and cuts it back to the parent's length for each.
inline void AppendJsonPathKey(std::string& path, std::string_view key) {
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
}

inline void AppendJsonPathIndex(std::string& path, size_t index) {
    path += '/';
    path += std::to_string(index);
}

inline std::string JsonPathKey(std::string_view parent, std::string_view key) {
    std::string path;
    path.reserve(parent.size() + key.size() + 1);
    path = parent;
    AppendJsonPathKey(path, key);
    return path;
}

inline std::string JsonPathIndex(std::string_view parent, size_t index) {
    std::string path(parent);
    AppendJsonPathIndex(path, index);
    return path;
}

}  // namespace stackyard
