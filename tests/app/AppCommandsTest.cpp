/*
 * Runs the command line inside the test process and checks what a caller of the program would see:
 * the exit status, the text on standard output and the text on standard error. Calls pass through
 * one helper that collects those three, except in the last test, which reads a command's help text
 * directly. The tables pair an argument list with the error line it must give, in full or by its
 * start. The tests cover malformed options, help and version output, content that does not load,
 * and failures met before a run begins. They also hold the usage line and the option list of each
 * help text to the same set of options.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"
#include "app/commands/HelpText.h"
#include "tests/platform/TempDir.h"

namespace stackyard::app {
namespace {

// What one run of the command line left behind. The two streams are kept apart because the tests
// check that errors go to one and leave the other empty.
struct Result {
    int status;
    std::string out;
    std::string err;
};

// Takes the arguments without the program's own name, so the first entry is the command or a
// global flag. The streams are new for each call, so no text from an earlier case can satisfy or
// spoil a later one.
Result Stackyard(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunCommandLine(args, out, err);
    return {status, out.str(), err.str()};
}

// Most rows give only the start of the message, because the real line goes on with the rejected
// value or the usage. A row that does end in the rejected value, such as "0", pins how it is
// quoted as well.
TEST(AppCommands, BadArgumentsGiveOneLineAndExitTwo) {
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
        // Exactly one newline means the message neither spills over several lines nor lacks its
        // line end.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST(AppCommands, HelpNamesEveryCommandAndVersionIsOneLine) {
    const Result help = Stackyard({"--help"});
    EXPECT_EQ(help.status, kExitOk);
    // The two spaces before the name and the one after it match an entry in the command list. A
    // mention inside a sentence, or a longer word that begins with the name, would not do.
    for (const char* command : {"play", "sim", "shot", "check"}) {
        EXPECT_THAT(help.out, ::testing::HasSubstr(std::string("  ") + command + " "));
        EXPECT_THAT(UsageLine(), ::testing::HasSubstr(std::string("stackyard ") + command));
    }
    const Result version = Stackyard({"--version"});
    EXPECT_EQ(version.status, kExitOk);
    // The pattern has to match the whole output, so anything before the name or after the single
    // newline fails.
    EXPECT_THAT(version.out, ::testing::MatchesRegex("stackyard [0-9]+\\.[0-9]+\n"));
}

// Both spellings of the help flag must succeed for each of the four commands, with the help on
// standard output. The space after the command name in the expected start rules out the help of
// another command whose name merely begins the same.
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
    // Help asked for after another valid option still wins, so no simulation has to run for this
    // to succeed.
    EXPECT_EQ(Stackyard({"sim", "--levels", "3", "--help"}).status, kExitOk);
}

// The status separates content that fails its checks from a mistake in the arguments: kExitFailed
// here, kExitUsage there.
TEST(AppCommands, BadContentIsReportedNotPlayed) {
    const Result run = Stackyard({"sim", "--content", STACKYARD_FIXTURES "/content/bad"});
    EXPECT_EQ(run.status, kExitFailed);
    EXPECT_THAT(run.err, ::testing::HasSubstr("stackyard sim: scene.json: "));
    // Every line of it names the command.
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_THAT(line, ::testing::StartsWith("stackyard sim: "));
    }
}

// Each failure the command line can meet before playing: exactly one line on
// stderr, prefixed with the command, nothing on stdout, and its exit status.
TEST(AppCommands, FailuresAreOneLineNamingTheCommand) {
    // The folder supplies paths that exist but are of the wrong kind. It has to outlive the table
    // and the loops below, which use paths inside it.
    test::TempDir dir;
    const std::string file = (dir.Path() / "a-file").string();
    // The unnamed stream closes at the end of this statement, so the file is complete before any
    // command looks at it.
    std::ofstream(file) << "not a folder\n";
    const std::filesystem::path linked = dir.Path() / "linked";
    std::filesystem::create_directories(linked / "store.db");  // a folder where the store goes
    // Only the start of the sim usage is spelled out. Rows that append it also append "...", so
    // options added after the seed do not break them.
    const std::string usage = std::string("; usage: stackyard sim ") + "[--seed N]";
    // A content tree that loads, used where the failure under test must come from something else,
    // such as the data folder or the output name.
    const std::string solo = STACKYARD_FIXTURES "/../app/fixtures/solo";
    const std::string notContent = STACKYARD_FIXTURES "/content";
    const struct {
        std::vector<std::string> args;
        int status;
        std::string line;  // the whole line, or its start when it ends in "..."
    } cases[] = {
        {{"sim", "--content", "/nonexistent"},
         kExitFailed,
         "stackyard sim: /nonexistent: no such content folder"},
        {{"shot", "--out", (dir.Path() / "a.png").string(), "--content", "/nonexistent"},
         kExitFailed,
         "stackyard shot: /nonexistent: no such content folder"},
        {{"play", "--content", "/nonexistent"},
         kExitFailed,
         "stackyard play: /nonexistent: no such content folder"},
        {{"sim", "--content", file},
         kExitFailed,
         "stackyard sim: " + file + ": not a content folder (not a folder at all)"},
        {{"sim", "--content", notContent},
         kExitFailed,
         "stackyard sim: " + notContent + ": not a content folder (it has no scene.json)"},
        {{"sim", "--content", solo, "--data-dir", file},
         kExitFailed,
         "stackyard sim: " + file + ": can't create the data folder: ..."},
        {{"sim", "--content", solo, "--data-dir", linked.string()},
         kExitFailed,
         "stackyard sim: cannot use " + (linked / "store.db").string() + ": " +
             (linked / "store.db").string() + " is a directory, not a file; nothing was changed"},
        {{"sim", "--max-seconds", "0"},
         kExitUsage,
         "stackyard sim: --max-seconds needs a number of seconds above 0, at most 86400, got "
         "\"0\"" +
             usage + "..."},
        {{"sim", "--max-seconds", "-3"},
         kExitUsage,
         "stackyard sim: --max-seconds needs a number of seconds above 0, at most 86400, got "
         "\"-3\"" +
             usage + "..."},
        {{"shot", "--at", "-1", "--out", "a.png"},
         kExitUsage,
         "stackyard shot: --at needs a number of seconds from 0 to 36000, got \"-1\"; usage: "
         "stackyard shot --out FILE ..."},
        {{"shot", "--out", "x.jpg", "--content", solo},
         kExitUsage,
         "stackyard shot: --out writes a PNG, so FILE ends in .png (or has no extension), got "
         "\"x.jpg\"; usage: stackyard shot --out FILE ..."},
        {{"sim", "-v"}, kExitUsage, "stackyard sim: unknown option \"-v\"" + usage + "..."},
    };
    for (const auto& c : cases) {
        const Result run = Stackyard(c.args);
        // The expected line alone would not tell which arguments produced a mismatch, so the
        // argument list labels the failures.
        const std::string label = ::testing::PrintToString(c.args);
        EXPECT_EQ(run.status, c.status) << label << ": " << run.err;
        EXPECT_EQ(run.out, "") << label;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << label << ": " << run.err;
        // The three dots are a marker of the table and not part of the output. A row ending in
        // "data folder: ..." is compared up to and including "data folder: ", which leaves out the
        // reason that follows, as its wording can depend on the system.
        if (c.line.ends_with("...")) {
            EXPECT_THAT(run.err, ::testing::StartsWith(c.line.substr(0, c.line.size() - 3)))
                << label;
        } else {
            // A row without the marker is the complete line, so the newline the command adds is
            // supplied here.
            EXPECT_EQ(run.err, c.line + "\n") << label;
        }
    }
    // FILE.PNG, or no extension at all, passes on to the run (which stops at
    // the missing script).
    for (const char* name : {"frame.PNG", "frame"}) {
        // The script that does not exist stops the run after the output name has been accepted, so
        // the test needs no picture to be drawn.
        const Result run = Stackyard({"shot", "--out", (dir.Path() / name).string(), "--content",
                                      solo, "--script", "/nonexistent/script"});
        // A refused name would give kExitUsage, as the "x.jpg" row above does. This status shows
        // that the run got past the name.
        EXPECT_EQ(run.status, kExitFailed) << name << ": " << run.err;
        EXPECT_THAT(run.err, ::testing::StartsWith("stackyard shot: /nonexistent/script: "));
    }
}

// What a command's usage line offers, its --help explains.
TEST(AppCommands, HelpExplainsEveryOptionOfTheUsageLine) {
    for (const char* command : {"play", "sim", "shot", "check"}) {
        const std::string help = CommandHelp(command);
        // The first line of the help is the usage line. The options are looked for from the
        // "options:" heading onwards, so an option cannot count as explained just because the
        // usage mentions it. Without that heading substr throws, and the test fails.
        const std::string usage = help.substr(0, help.find('\n'));
        const std::string options = help.substr(help.find("\noptions:\n"));
        int seen = 0;
        // Each "--name" of the usage line (std::regex trips GCC 12's -O2 warnings).
        for (size_t at = usage.find("--"); at != std::string::npos; at = usage.find("--", at)) {
            // Starts past the two dashes and takes lower-case letters and hyphens, so
            // "--max-seconds N" yields "--max-seconds" and stops at the space.
            size_t end = at + 2;
            // The cast matters because islower is undefined for a negative char.
            while (end < usage.size() &&
                   (std::islower(static_cast<unsigned char>(usage[end])) || usage[end] == '-')) {
                ++end;
            }
            ++seen;
            // Built with append: GCC 12 at -O2 warns falsely (-Wrestrict) on " " + str + " ".
            std::string spaced(" ");
            // The space on each side makes the match a whole option name: "--max" would not be
            // satisfied by "--max-seconds".
            spaced.append(usage, at, end - at).append(" ");
            EXPECT_THAT(options, ::testing::HasSubstr(spaced)) << command;
            // The next search begins after this name, so the same option is not found again and
            // the loop moves forward.
            at = end;
        }
        // Without this a usage line holding no options would pass with nothing compared.
        EXPECT_GT(seen, 0) << command;
    }
}

}  // namespace
}  // namespace stackyard::app
