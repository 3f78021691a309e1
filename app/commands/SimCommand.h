#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace stackyard::app {

// `stackyard sim [--seed N] [--levels N] [--script FILE] [--autopilot NAME]
// [--control stdio] [--max-seconds N] [--json] [--trace FILE] [--content DIR]
// [--data-dir DIR]`: plays the game headless and prints a line per level and a
// summary (or one JSON document with --json). With --control stdio a bot plays
// through `in` and `out` (BotControl), and the summary is its last line. Exit 0
// when every level was decided, 1 when one was left undecided past
// --max-seconds, the content is bad, an output could not be written or the bot
// sent a malformed line, 2 for bad arguments.
int SimCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               std::istream& in);
// The same with standard input.
int SimCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

inline constexpr const char* kSimArguments =
    "[--seed N] [--levels N] [--script FILE] [--autopilot NAME] [--control stdio] "
    "[--max-seconds N] [--json] [--trace FILE] [--content DIR] [--data-dir DIR] "
    "[--safe-area L,T,R,B]";

}  // namespace stackyard::app
