#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace stackyard::app {

// Proves each level of a content tree that loads can be decided: its player
// starts on the navigation mesh and can walk to its own gate, and the expert
// autopilot, playing it headless from a fresh store, decides it (wins or
// loses) within `secondsPerLevel` of game time. Returns one line for each
// level that cannot be decided, saying which and why; none when all can.
std::vector<std::string> UndecidableLevels(const std::filesystem::path& contentDir,
                                           double secondsPerLevel);

// Game seconds the check gives a level: several times the longest the expert
// takes on any shipped level, so only a level that cannot end runs out.
inline constexpr double kCheckSecondsPerLevel = 240.0;

}  // namespace stackyard::app
