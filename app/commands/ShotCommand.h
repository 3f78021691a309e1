#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace stackyard::app {

// `stackyard shot --out FILE [--at SECONDS] [--size WxH] [--seed N]
// [--script FILE] [--content DIR] [--data-dir DIR] [--safe-area L,T,R,B]`: runs the simulator (the
// autopilot unless a script is given) to the given game time and renders that
// frame to a PNG with no display, through SDL's offscreen driver on EGL.
int ShotCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

inline constexpr const char* kShotArguments =
    "--out FILE [--at SECONDS] [--size WxH] [--seed N] [--script FILE] [--content DIR] "
    "[--data-dir DIR] [--safe-area L,T,R,B]";

}  // namespace stackyard::app
