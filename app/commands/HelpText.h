#pragma once

#include <string>

namespace stackyard::app {

// `stackyard --help`: every command with its options, a few lines each.
std::string HelpText();
// "stackyard 0.1"
std::string VersionText();

}  // namespace stackyard::app
