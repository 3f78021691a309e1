#pragma once

#include <string>
#include <string_view>

namespace stackyard {

// A JSON string literal for `text`, quotes included: control characters escaped,
// well-formed UTF-8 passed through, malformed bytes as U+FFFD, so every line
// written with it stays valid JSON for whatever reads it.
std::string JsonString(std::string_view text);

}  // namespace stackyard
