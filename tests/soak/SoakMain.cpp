// The long soak, run by hand through scripts/soak: many levels in the
// simulator with the resident memory sampled after each. It fails when memory
// grows by more than the allowed amount after the tenth level, when a level is
// neither won nor lost in time, or when the player stands still too long
// while a level runs.
#include <algorithm>
#include <charconv>
#include <iostream>
#include <string>
#include <vector>

#include "tests/soak/Soak.h"

namespace {

constexpr int kSettleLevels = 10;

bool ReadNumber(const std::string& text, long& value) {
    const char* end = text.data() + text.size();
    auto [rest, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && rest == end;
}

}  // namespace

int main(int argc, char** argv) {
    stackyard::app::SoakOptions options;
    long mostGrowthKb = 256;
    const std::string usage =
        "usage: stackyard_soak [--levels N] [--seed N] [--content DIR] [--max-growth-kb N]";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        long number = 0;
        if (arg == "--content" && i + 1 < argc) {
            options.contentDir = argv[++i];
        } else if ((arg == "--levels" || arg == "--seed" || arg == "--max-growth-kb") &&
                   i + 1 < argc && ReadNumber(argv[i + 1], number) && number >= 0) {
            ++i;
            if (arg == "--levels") {
                options.levels = static_cast<int>(std::min(number, 100000L));
            } else if (arg == "--seed") {
                options.seed = static_cast<uint64_t>(number);
            } else {
                mostGrowthKb = number;
            }
        } else {
            std::cerr << "stackyard_soak: bad argument \"" << arg << "\"; " << usage << "\n";
            return 2;
        }
    }
    std::vector<std::string> errors;
    const auto report = stackyard::app::RunSoak(options, errors, &std::cout);
    for (const std::string& error : errors) {
        std::cerr << error << "\n";
    }
    if (!errors.empty()) {
        return 1;
    }
    for (const std::string& stall : report.stalls) {
        std::cout << "stall: " << stall << "\n";
    }
    const long growth = report.GrowthAfterLevel(kSettleLevels);
    const long settled =
        report.residentKb.size() >= kSettleLevels ? report.residentKb[kSettleLevels - 1] : 0;
    std::cout << "soak: " << report.played() << " levels (" << report.complete << " complete, "
              << report.fail << " fail, " << report.timeout << " timeout), " << report.stalls.size()
              << " stalls; resident " << settled << " kB after level " << kSettleLevels << ", "
              << (report.residentKb.empty() ? 0 : report.residentKb.back())
              << " kB at the end, at most " << growth << " kB above level " << kSettleLevels
              << "\n";
    const bool ok = report.played() == options.levels && report.timeout == 0 &&
                    report.stalls.empty() && growth <= mostGrowthKb;
    std::cout << (ok ? "soak passed" : "soak FAILED") << "\n";
    return ok ? 0 : 1;
}
