// The simulator built for wasm, run under node with the host's files
// (NODERAWFS): `node stackyard-sim.js sim [OPTIONS]` or `check [DIR]`, with
// the same options, output and trace as the native commands.
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/commands/CheckCommand.h"
#include "app/commands/SimCommand.h"

namespace stackyard::app {

std::string UsageLine() {
    return "usage: stackyard-sim sim [OPTIONS] | stackyard-sim check [DIR]";
}

}  // namespace stackyard::app

int main(int argc, char** argv) {
    using namespace stackyard::app;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || (args[0] != "sim" && args[0] != "check")) {
        std::cerr << "stackyard-sim: no command given; " << UsageLine() << "\n";
        return kExitUsage;
    }
    const std::string command = args[0];
    args.erase(args.begin());
    return command == "sim" ? SimCommand(args, std::cout, std::cerr)
                            : CheckCommand(args, std::cout, std::cerr);
}
