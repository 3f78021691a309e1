/*
 * Tests the content check at two levels. Some tests call the check function directly on small
 * fixture trees, with component and asset types registered for testing, and compare the lines it
 * prints. The others go through the command line, to test how arguments are read and how a folder
 * that is missing or is not content gets reported. In both, findings about the content are
 * expected on standard output, while the error summary and usage errors belong on standard error.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/CommandLine.h"
#include "app/commands/CheckCommand.h"
#include "tests/platform/content/TestTypes.h"

namespace stackyard::app {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Empty text gives an empty list, and a final newline adds no empty entry, so the size of the
// result is the number of lines printed.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// One run of the check, with its output already split so that tests can count and match single
// lines.
struct CheckRun {
    int status;
    std::vector<std::string> out;
    std::vector<std::string> err;
};

// Takes the name of a tree in the content fixtures. The registries are filled anew for each run,
// so the trees may use only the types registered here and nothing carries over between runs.
CheckRun Check(const std::string& tree) {
    ComponentRegistry components;
    AssetRegistry assets;
    contenttest::RegisterTestTypes(components, assets);
    std::ostringstream out;
    std::ostringstream err;
    const int status = CheckContent(std::string(STACKYARD_FIXTURES) + "/content/" + tree,
                                    components, assets, out, err);
    return {status, SplitLines(out.str()), SplitLines(err.str())};
}

TEST(CheckCommand, AValidTreePassesWithASummary) {
    const CheckRun run = Check("good");
    EXPECT_EQ(run.status, kExitOk);
    ASSERT_EQ(run.out.size(), 1u);
    // Only the end is compared, because the line begins with the fixture path, which differs
    // between machines.
    EXPECT_THAT(run.out[0], ::testing::EndsWith(
                                "content/good: valid (3 scene objects, 2 templates, 3 assets)"));
    EXPECT_THAT(run.err, IsEmpty());
}

TEST(CheckCommand, ABadTreePrintsEveryErrorOneALine) {
    const CheckRun run = Check("bad");
    EXPECT_EQ(run.status, kExitFailed);
    // The match is exact and ordered: a missing, extra or moved line fails. One broken file must
    // not hide the errors in the others, so the syntax error in levels/broken.json stands among
    // findings from files that do parse.
    EXPECT_THAT(
        run.out,
        ElementsAre(
            "assets/paints.json: /assets/1/name: duplicate asset name \"Red\" (first in "
            "assets/paints.json at /assets/0)",
            "levels/broken.json: line 4, column 5: syntax error while parsing object key - "
            "unexpected '}'; expected string literal",
            "scene.json: /objects/0/components/0/type: unknown component type \"Nonsense\"",
            "scene.json: /objects/0/components/1/fields/count: expected an integer, got a string",
            "scene.json: /objects/0/components/1/fields/gauge: no object or component with id "
            "\"nowhere\" in this file",
            "scene.json: /objects/1/components/0: Gauge: capacity must be at least 1",
            "templates/escape.json: /root/components/0/fields/objects/0/template: template path "
            "\"../outside.json\" climbs out with \"..\"; expected a path inside the content "
            "folder",
            "templates/escape.json: /root/components/0/fields/sound: path \"/etc/passwd\" is "
            "absolute; expected a path relative to the content folder"));
    // The summary goes to the other stream and its count has to agree with the eight lines listed
    // above.
    ASSERT_EQ(run.err.size(), 1u);
    EXPECT_THAT(run.err[0], ::testing::StartsWith("stackyard check: 8 errors in "));
}

// These rows hold the whole line, usage included, so a change to the usage of the check command
// has to be made here too.
TEST(CommandLine, BadArgumentsGiveAOneLineUsageError) {
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{}, "stackyard: no command given; " + UsageLine()},
        {{"chek"}, "stackyard: unknown command \"chek\"; " + UsageLine()},
        {{"check", "a", "b"},
         "stackyard check: give the content folder once (DIR or --content DIR); usage: "
         "stackyard check [DIR | --content DIR]"},
        {{"check", "--content", "a", "b"},
         "stackyard check: give the content folder once (DIR or --content DIR); usage: "
         "stackyard check [DIR | --content DIR]"},
        {{"check", "--strict"},
         "stackyard check: unknown option \"--strict\"; usage: stackyard check [DIR | --content "
         "DIR]"},
        {{"check", "-s"},
         "stackyard check: unknown option \"-s\"; usage: stackyard check [DIR | --content DIR]"},
        {{"check", "--content"},
         "stackyard check: --content needs a value; usage: stackyard check [DIR | --content DIR]"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunCommandLine(c.args, out, err), kExitUsage) << c.err;
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), c.err + "\n");
    }
}

// The folder may be given bare or after --content, and both forms must end in the same message.
TEST(CommandLine, CheckOfAMissingFolderFails) {
    for (const char* flag : {"", "--content"}) {
        std::vector<std::string> args = {"check", "/nonexistent/content"};
        // An empty flag stands for the bare form. Otherwise the flag goes in at index 1, between
        // "check" and the folder, giving "check --content /nonexistent/content".
        if (*flag) {
            args.insert(args.begin() + 1, flag);
        }
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunCommandLine(args, out, err), kExitFailed);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), "stackyard check: /nonexistent/content: no such content folder\n");
    }
}

// A folder that is not content (a whole system tree, say) is said in one line,
// never walked.
TEST(CommandLine, CheckOfAFolderThatIsNotContentSaysSoInOneLine) {
    // The folder exists and has content trees beneath it, but no scene.json of its own, and that
    // is what the message names.
    const std::string notContent = STACKYARD_FIXTURES "/content";  // folders of trees
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCommandLine({"check", "--content", notContent}, out, err), kExitFailed);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(),
              "stackyard check: " + notContent + ": not a content folder (it has no scene.json)\n");
}

}  // namespace
}  // namespace stackyard::app
