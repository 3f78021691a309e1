#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/FloatText.h"

namespace stackyard {

// Collects the problems a component finds in its own authored values. The
// content loader supplies where the component came from (file and JSON path)
// and prefixes every message with it.
class AuthoredCheck {
public:
    void Error(std::string message) { errors_.push_back(std::move(message)); }
    // Reports a reference the component cannot do without: "FIELD must name WHAT".
    void Require(std::string_view field, bool set, std::string_view what) {
        if (!set) {
            Error(std::string(field) + " must name " + std::string(what));
        }
    }
    // A number as an error shows it: the shortest form that reads back the same
    // ("1.05", "1e+30").
    static std::string Number(float value) { return ShortestFloatText(value); }
    const std::vector<std::string>& errors() const { return errors_; }
    bool ok() const { return errors_.empty(); }

private:
    std::vector<std::string> errors_;
};

}  // namespace stackyard
