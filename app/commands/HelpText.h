#pragma once

#include <string>
#include <string_view>

namespace stackyard::app {

// `stackyard --help`: every command with its options, a few lines each.
std::string HelpText();
// `stackyard COMMAND --help`: that command's usage line, what it does and its
// options.
std::string CommandHelp(std::string_view command);
// "stackyard 0.1"
std::string VersionText();
// "1 level", "2 levels".
std::string Counted(size_t count, std::string_view noun);

}  // namespace stackyard::app
