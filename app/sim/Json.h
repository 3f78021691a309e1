#pragma once

#include <string>
#include <string_view>

namespace stackyard::app {

// A JSON string literal, quotes included; control characters escaped, other
// bytes passed through (the game's texts are UTF-8).
std::string JsonString(std::string_view text);
// A number with a fixed count of decimals: the same value always prints the
// same bytes, which the byte-identical trace relies on.
std::string JsonFixed(double value, int decimals);

}  // namespace stackyard::app
