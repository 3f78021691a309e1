/*
 * Builds the help, version and count texts that commands print. One table holds a row for each
 * command: HelpText() walks all the rows for the summary, and CommandHelp() picks one row and adds
 * its options and exit statuses. Nothing is wrapped or aligned by measuring, so the layout rests
 * on the line breaks and indents typed into the table.
 */
#include "app/commands/HelpText.h"

#include "app/commands/CheckCommand.h"
#include "app/commands/PlayCommand.h"
#include "app/commands/ShotCommand.h"
#include "app/commands/SimCommand.h"

#ifndef STACKYARD_VERSION
// Used when the build defines no version; a build that does must give a quoted string, since
// VersionText() joins it to text.
#define STACKYARD_VERSION "unknown"
#endif

namespace stackyard::app {

namespace {

// Every line of what, the last included, must end in a newline, because HelpText() finds the lines
// by it. exits stands last so that a row can leave it out and get the usual three statuses; only
// play, which has a fourth, gives its own.
struct CommandText {
    std::string_view name;
    std::string_view arguments;
    std::string_view what;     // indented, a line or a few
    std::string_view options;  // indented, one a line
    std::string_view exits = "0 ok, 1 the command failed, 2 bad command line";
};

// Rows appear in the help in this order. This table is separate from the one that dispatches
// commands, so a new command needs a row in both, or its help comes out empty.
const CommandText kCommandTexts[] = {
    {"play", kPlayArguments,
     "  the game in a window: drag to steer, tap the buttons; F3 shows the\n"
     "  frame rate, M turns the sound on or off (as the menu's settings do),\n  Escape quits\n",
     "  --content DIR   the content tree (default: see below)\n"
     "  --data-dir DIR  where progress is saved (default: $XDG_DATA_HOME/stackyard,\n"
     "                  else ~/.local/share/stackyard); a given folder that can't\n"
     "                  be used is an error\n"
     "  --size WxH      the window's size in pixels (default 540x960)\n"
     "  --seed N        the random source's seed (default: from the clock)\n",
     "0 ok, 1 the command failed, 2 bad command line, 3 no window could be opened\n"
     "             (no display: stackyard sim plays without one)"},
    {"sim", kSimArguments,
     "  the game headless and deterministic at 1/60 s a frame, played by the\n"
     "  autopilot (or by a script of timed input events); a line per level and\n"
     "  a summary\n",
     "  --seed N         the random source's seed (default 1)\n"
     "  --levels N       levels to play (default 1)\n"
     "  --script FILE    timed input events instead of the autopilot\n"
     "  --autopilot NAME who plays: expert (plans every load, the default) or a\n"
     "                   person from the screen: novice (0.4 s late, the sign's\n"
     "                   run), casual, attentive, hurried, learner, distracted,\n"
     "                   steady, quick (fills its loads in the house's order)\n"
     "  --control stdio  a bot plays through stdin and stdout (see README)\n"
     "  --max-seconds N  a level left undecided this long is a timeout (default 600)\n"
     "  --json           one JSON document instead of lines\n"
     "  --trace FILE     JSON lines of what a player would see\n"
     "  --content DIR    the content tree (default: see below)\n"
     "  --data-dir DIR   keep the store in DIR/store.db (default: in memory)\n"
     "  --safe-area L,T,R,B  the screen's safe insets in pixels, as a phone with a\n"
     "                   notch reports them (default: none)\n"},
    {"shot", kShotArguments, "  one frame of a simulated run rendered to PNG, no display needed\n",
     "  --out FILE      the PNG to write (FILE.png, or a name with no extension)\n"
     "  --at SECONDS    the game time of the frame (default 0)\n"
     "  --size WxH      the picture's size in pixels (default 540x960)\n"
     "  --seed N        the random source's seed (default 1)\n"
     "  --script FILE   timed input events instead of the autopilot\n"
     "  --content DIR   the content tree (default: see below)\n"
     "  --data-dir DIR  keep the store in DIR/store.db (default: in memory)\n"
     "  --safe-area L,T,R,B  the screen's safe insets in pixels, as a phone with a\n"
     "                  notch reports them (default: none)\n"},
    {"check", kCheckArguments, "  validates a content tree (default: see below)\n",
     "  DIR, --content DIR  the content tree (default: see below)\n"},
};

// Both help texts append this paragraph; it is what "see below" in the option lines points to.
constexpr std::string_view kContentSearch =
    "The content tree is --content DIR when given, else the one beside the\n"
    "executable (the build's), else ../share/stackyard/content from the\n"
    "executable's folder (installed), else ./content.\n";

}  // namespace

std::string HelpText() {
    std::string text =
        "Stackyard: race your rivals to fill your building site with bricks, metal, wood and "
        "paint.\n\nusage: stackyard COMMAND [OPTIONS]   (stackyard COMMAND --help for one)\n\n"
        "commands:\n";
    for (const CommandText& command : kCommandTexts) {
        text += "  ";
        text += command.name;
        // Pads the name to seven columns: "sim" gets four spaces, "check" two. A name must stay
        // under seven letters: at seven it would touch its arguments, and beyond that the unsigned
        // subtraction would wrap to an enormous length.
        text += std::string(7 - command.name.size(), ' ');
        text += command.arguments;
        text += "\n";
        // Copies what line by line, newline included, putting seven spaces before each. With the
        // two already in the text that makes nine, the column where the arguments start above (two
        // spaces plus the seven of the padded name). Without a final newline, end would be npos
        // and end + 1 would be 0, so the loop would start over and never finish.
        for (size_t start = 0; start < command.what.size();) {
            const size_t end = command.what.find('\n', start);
            text += "       ";
            text += command.what.substr(start, end + 1 - start);
            start = end + 1;
        }
    }
    text += "\n";
    text += kContentSearch;
    // The statuses are typed out here and in the table's exits, so a change to the constants in
    // ExitStatus.h has to be repeated in both places.
    text +=
        "\n  --help, --version\n\nexit status: 0 ok, 1 the command failed, 2 bad command line "
        "(3: play found no display)\n";
    return text;
}

std::string CommandHelp(std::string_view name) {
    for (const CommandText& command : kCommandTexts) {
        if (command.name != name) {
            continue;
        }
        std::string text = "usage: stackyard ";
        text += command.name;
        text += " ";
        text += command.arguments;
        text += "\n";
        text += command.what;
        // A row with no options gets no heading, instead of a heading with nothing under it.
        if (!command.options.empty()) {
            text += "\noptions:\n";
            text += command.options;
        }
        text += "\n";
        text += kContentSearch;
        text += "\nexit status: ";
        text += command.exits;
        text += "\n";
        return text;
    }
    // No row has this name; the caller gets an empty text and no error.
    return {};
}

std::string VersionText() {
    // The first part is made a std::string because two string literals can't be joined with +.
    return std::string("stackyard ") + STACKYARD_VERSION;
}

// The plural only adds an "s", so the noun must be one that forms it that way. Zero counts as
// plural: "0 levels".
std::string Counted(size_t count, std::string_view noun) {
    std::string text = std::to_string(count) + " ";
    text += noun;
    if (count != 1) {
        text += "s";
    }
    return text;
}

}  // namespace stackyard::app
