#include "app/commands/HelpText.h"

#ifndef STACKYARD_VERSION
#define STACKYARD_VERSION "unknown"
#endif

namespace stackyard::app {

std::string HelpText() {
    return R"(Stackyard: race your rivals to fill your building site with bricks, metal, wood and paint.

usage: stackyard COMMAND [OPTIONS]

commands:
  play   [--content DIR] [--data-dir DIR] [--size WxH] [--seed N]
         the game in a window: drag to steer, tap the buttons; F3 shows the
         frame rate, M turns the sound on or off, Escape quits
  sim    [--seed N] [--levels N] [--script FILE] [--autopilot novice|expert]
         [--control stdio] [--json] [--trace FILE] [--content DIR] [--data-dir DIR]
         the game headless and deterministic at 1/60 s a frame, played by the
         autopilot (expert by default; novice plays as a first-time player),
         a script of timed input events, or a bot on standard input and output
         (--control stdio, see the README); a line per level and a summary;
         --trace writes JSON lines of what a player would see
  shot   --out FILE [--at SECONDS] [--size WxH] [--seed N] [--script FILE]
         [--content DIR] [--data-dir DIR]
         one frame of a simulated run rendered to PNG, no display needed
  check  [DIR]
         validates a content tree

  --content DIR   the content tree (default: content)
  --data-dir DIR  where the saved progress lives (sim and shot: in memory unless given)
  --help, --version

exit status: 0 ok, 1 the command failed, 2 bad command line
)";
}

std::string VersionText() {
    return std::string("stackyard ") + STACKYARD_VERSION;
}

}  // namespace stackyard::app
