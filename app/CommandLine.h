#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace stackyard::app {

// Exit statuses shared by every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;    // the command ran and found a problem
inline constexpr int kExitUsage = 2;     // bad command line
inline constexpr int kExitNoWindow = 3;  // play only: no window could be opened here

// `stackyard COMMAND ARGS...`: dispatches to the command named first. `args`
// excludes the program name.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// "usage: stackyard check [DIR | --content DIR] | ...", one line covering every
// command.
std::string UsageLine();

}  // namespace stackyard::app
