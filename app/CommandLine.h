#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/commands/ExitStatus.h"

namespace stackyard::app {

// `stackyard COMMAND ARGS...`: dispatches to the command named first. `args`
// excludes the program name.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// "usage: stackyard check [DIR | --content DIR] | ...", one line covering every
// command.
std::string UsageLine();

}  // namespace stackyard::app
