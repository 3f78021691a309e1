#pragma once

#include <string>
#include <vector>

namespace stackyard {

// One problem found in a content tree: the file (relative to the content
// folder), the JSON path inside it ("/objects/3/components/1/fields/speed", empty
// for the file as a whole) and what was expected.
struct ContentError {
    std::string file;
    std::string path;
    std::string message;

    // "levels/one.json: /root/children/2/name: expected a string, got a number"
    std::string ToString() const;
    bool operator==(const ContentError&) const = default;
};

using ContentErrors = std::vector<ContentError>;

}  // namespace stackyard
