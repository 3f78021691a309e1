#pragma once

#include <cstddef>
#include <deque>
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

// A place in a document: a member's key or an element's index under its
// parent's place (nullptr: the document itself). Reading content notes the
// place of everything it may have to name, and spells one out as a path only
// for an error: most loads report none.
struct JsonPlace {
    const JsonPlace* parent = nullptr;
    std::string_view key;  // a member's key; empty for an element
    size_t index = 0;      // an element's index
    bool element = false;

    // "/root/children/2/name"; empty for the document.
    static std::string Spell(const JsonPlace* place) {
        if (!place) {
            return {};
        }
        std::string path = Spell(place->parent);
        if (place->element) {
            AppendJsonPathIndex(path, place->index);
        } else {
            AppendJsonPathKey(path, place->key);
        }
        return path;
    }
};

// Keeps places for as long as the errors may name them; addresses stay put.
class JsonPlaces {
public:
    const JsonPlace* Key(const JsonPlace* parent, std::string_view key) {
        return &places_.emplace_back(JsonPlace{parent, key, 0, false});
    }
    const JsonPlace* Index(const JsonPlace* parent, size_t index) {
        return &places_.emplace_back(JsonPlace{parent, {}, index, true});
    }
    // A copy of a key that would not outlive its places.
    std::string_view Keep(std::string_view key) { return keys_.emplace_back(key); }

private:
    std::deque<JsonPlace> places_;
    std::deque<std::string> keys_;
};

}  // namespace stackyard
