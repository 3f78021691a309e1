#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace stackyard {
class AssetRegistry;
class ComponentRegistry;
}  // namespace stackyard

namespace stackyard::app {

// `stackyard check [DIR | --content DIR]`: validates the content tree in DIR
// (found as the other commands find theirs when left out) with every
// registered type. Exit 0 when valid, 1 with every error
// printed one a line, 2 for bad arguments.
int CheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

inline constexpr const char* kCheckArguments = "[DIR | --content DIR]";

// The check itself, with the types given; with `playLevels` (the game's own
// types) each level is also played headless to prove it can be decided.
int CheckContent(const std::filesystem::path& dir, const ComponentRegistry& components,
                 const AssetRegistry& assets, std::ostream& out, std::ostream& err,
                 bool playLevels = false);

}  // namespace stackyard::app
