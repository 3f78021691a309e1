/*
 * Picks the subcommand named by the first argument, hands it the remaining arguments and passes
 * its exit status back unchanged. One table drives both the dispatch and the usage line, so the
 * two list the same commands. Help and version requests are answered before the table is searched
 * and go to out, while a missing or unknown command goes to err with the usage line.
 */
#include "app/CommandLine.h"

#include <string_view>

#include "app/commands/CheckCommand.h"
#include "app/commands/HelpText.h"
#include "app/commands/PlayCommand.h"
#include "app/commands/ShotCommand.h"
#include "app/commands/SimCommand.h"

namespace stackyard::app {

namespace {

struct Command {
    std::string_view name;
    std::string_view arguments;  // for the usage line
    int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

// Every subcommand, in the order the usage line lists them.
const Command kCommands[] = {
    {"check", kCheckArguments, &CheckCommand},
    {"play", "[OPTIONS]", &PlayCommand},
    {"sim", "[OPTIONS]", &SimCommand},
    {"shot", "--out FILE [OPTIONS]", &ShotCommand},
};

}  // namespace

std::string UsageLine() {
    std::string line = "usage:";
    bool first = true;
    for (const Command& command : kCommands) {
        // The separator goes before each entry, so the line never ends in a stray bar.
        line += first ? " " : " | ";
        first = false;
        line += "stackyard ";
        line += command.name;
        if (!command.arguments.empty()) {
            line += ' ';
            line += command.arguments;
        }
    }
    return line;
}

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << "stackyard: no command given; " << UsageLine() << "\n";
        return kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out << HelpText();
        return kExitOk;
    }
    if (args[0] == "--version") {
        out << VersionText() << "\n";
        return kExitOk;
    }
    for (const Command& command : kCommands) {
        if (args[0] == command.name) {
            // Drops the command's own name; begin() + 1 is valid because an empty args returned
            // above.
            return command.run(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
        }
    }
    err << "stackyard: unknown command \"" << args[0] << "\"; " << UsageLine() << "\n";
    return kExitUsage;
}

}  // namespace stackyard::app
