/*
 * Drives the command line in-process and checks what a user would get back: exit status, standard
 * output and standard error. Each test goes through one helper that hands RunCommandLine two
 * separate string streams, so text written to the wrong one shows up. The cases run from refused
 * arguments through help and version text to a content tree that cannot be played.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/CommandLine.h"

namespace stackyard::app {
namespace {

struct Result {
    int status;
    std::string out;
    std::string err;
};

// The arguments start at the command name; there is no program name in front. Fresh streams per
// call keep one run's text out of the next.
Result Stackyard(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunCommandLine(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(AppCommands, BadArgumentsGiveOneLineAndExitTwo) {
    // A row may give just the start of the message: the --seed row stops at "0 or more" and leaves
    // the rest of the line open.
    const struct {
        std::vector<std::string> args;
        std::string starts;
    } cases[] = {
        {{"sim", "--levels", "0"},
         "stackyard sim: --levels needs a whole number from 1 to 10000, got \"0\""},
        {{"sim", "--levels"}, "stackyard sim: --levels needs a whole number from 1 to 10000"},
        {{"sim", "--seed", "-3"}, "stackyard sim: --seed needs a whole number 0 or more"},
        {{"sim", "--fast"}, "stackyard sim: unknown option \"--fast\""},
        {{"sim", "extra"}, "stackyard sim: unexpected argument \"extra\""},
        {{"shot", "--at", "2"}, "stackyard shot: --out FILE is required"},
        {{"shot", "--out", "a.png", "--size", "540by960"},
         "stackyard shot: --size needs a size WIDTHxHEIGHT from 16x16 to 8192x8192"},
        {{"shot", "--out", "a.png", "--at", "soon"},
         "stackyard shot: --at needs a number of seconds"},
        {{"play", "--size", "10x10"}, "stackyard play: --size needs a size WIDTHxHEIGHT"},
        {{"sim", "--safe-area", "0,47,0"},
         "stackyard sim: --safe-area needs four whole numbers of pixels LEFT,TOP,RIGHT,BOTTOM "
         "from 0 to 4096, got \"0,47,0\""},
        {{"shot", "--out", "a.png", "--safe-area", "0,-4,0,34"},
         "stackyard shot: --safe-area needs four whole numbers"},
        {{"sim", "--safe-area", "0,47,0,34,9"},
         "stackyard sim: --safe-area needs four whole numbers"},
        {{"fly"}, "stackyard: unknown command \"fly\""},
    };
    for (const auto& c : cases) {
        const Result run = Stackyard(c.args);
        EXPECT_EQ(run.status, kExitUsage) << c.starts;
        EXPECT_THAT(run.err, ::testing::StartsWith(c.starts));
        // The prefix match says nothing about the end of the text, so counting newlines is what
        // catches a second line or a missing line end.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST(AppCommands, HelpNamesEveryCommandAndVersionIsOneLine) {
    const Result help = Stackyard({"--help"});
    EXPECT_EQ(help.status, kExitOk);
    for (const char* command : {"play", "sim", "shot", "check"}) {
        // The two spaces before and the one after tie the match to an indented entry, so the word
        // "play" inside a sentence does not count.
        EXPECT_THAT(help.out, ::testing::HasSubstr(std::string("  ") + command + " "));
        EXPECT_THAT(UsageLine(), ::testing::HasSubstr(std::string("stackyard ") + command));
    }
    const Result version = Stackyard({"--version"});
    EXPECT_EQ(version.status, kExitOk);
    // MatchesRegex has to match the whole string: "stackyard 1.2\n" passes, "stackyard 1.2.3\n" or
    // an extra line does not.
    EXPECT_THAT(version.out, ::testing::MatchesRegex("stackyard [0-9]+\\.[0-9]+\n"));
}

TEST(AppCommands, EachCommandHasItsOwnHelp) {
    for (const char* command : {"play", "sim", "shot", "check"}) {
        for (const char* flag : {"--help", "-h"}) {
            const Result help = Stackyard({command, flag});
            EXPECT_EQ(help.status, kExitOk) << command << " " << help.err;
            EXPECT_THAT(help.out,
                        ::testing::StartsWith(std::string("usage: stackyard ") + command + " "));
            EXPECT_EQ(help.err, "");
        }
    }
    EXPECT_THAT(Stackyard({"sim", "--help"}).out, ::testing::HasSubstr("--max-seconds N"));
    // Options in front of --help must not turn the request into a usage error.
    EXPECT_EQ(Stackyard({"sim", "--levels", "3", "--help"}).status, kExitOk);
}

TEST(AppCommands, BadContentIsReportedNotPlayed) {
    const Result run = Stackyard({"sim", "--content", STACKYARD_FIXTURES "/content/bad"});
    // The arguments are well formed and the content is not, hence kExitFailed and not kExitUsage.
    EXPECT_EQ(run.status, kExitFailed);
    EXPECT_THAT(run.err, ::testing::HasSubstr("stackyard sim: can't start the game"));
    EXPECT_THAT(run.err, ::testing::HasSubstr("scene.json"));
}

}  // namespace
}  // namespace stackyard::app
