#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace stackyard::app {

// `stackyard sim [--seed N] [--levels N] [--script FILE] [--max-seconds N]
// [--json] [--trace FILE] [--content DIR] [--data-dir DIR]`: plays the game
// headless and prints a line per level and a summary (or one JSON document with
// --json). Exit 0 when every level was decided, 1 when one was left undecided
// past --max-seconds, the content is bad or an output could not be written, 2
// for bad arguments.
int SimCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

inline constexpr const char* kSimArguments =
    "[--seed N] [--levels N] [--script FILE] [--max-seconds N] [--json] [--trace FILE] "
    "[--content DIR] [--data-dir DIR]";

}  // namespace stackyard::app
