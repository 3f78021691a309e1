#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const int status = stackyard::app::RunCommandLine(args, std::cout, std::cerr);
    // What a command printed is its result: output that could not be written
    // (stdout on a full disk or a closed pipe) is a failure, never exit 0.
    if (!std::cout.flush()) {
        std::cerr << "stackyard: can't write the output to stdout\n";
        return status == stackyard::app::kExitOk ? stackyard::app::kExitFailed : status;
    }
    return status;
}
