#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace stackyard::app {

// A long run of the game in the simulator, played by the autopilot, with the
// process's resident memory read after every level and the player watched
// for standing still while a level runs.
struct SoakOptions {
    std::filesystem::path contentDir = "content";
    uint64_t seed = 1;
    int levels = 1000;
    // Standing still longer than this while the level runs is a stall.
    double stillSeconds = 30.0;
    double levelTimeLimit = 600.0;
    // Played by this input script instead of the autopilot.
    std::optional<std::filesystem::path> script;
};

struct SoakReport {
    int complete = 0;
    int fail = 0;     // lost: retried
    int timeout = 0;  // neither won nor lost within the limit: the run ends there
    // One line for each level in which the player stood still too long.
    std::vector<std::string> stalls;
    // Resident kilobytes after each level, the first level at index 0.
    std::vector<long> residentKb;

    int played() const { return complete + fail + timeout; }
    // How far resident memory rose above its reading after `level` (1-based)
    // at any later level; 0 when the run was shorter.
    long GrowthAfterLevel(int level) const;
};

// The process's resident set in kilobytes (/proc/self/statm); 0 where unknown.
long ResidentKilobytes();

// Runs the soak; `progress`, when given, gets a line every `every` levels.
// Errors opening the content go into `errors` and give an empty report.
SoakReport RunSoak(const SoakOptions& options, std::vector<std::string>& errors,
                   std::ostream* progress = nullptr, int every = 100);

}  // namespace stackyard::app
