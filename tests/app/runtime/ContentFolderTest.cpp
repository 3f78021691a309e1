/*
 * Checks which content folder is chosen and how a bad choice is reported, against real directories
 * in a temporary folder, since the answers depend on the disk and on the current directory. Each
 * test builds its tree, enters a folder through InFolder and runs a table of cases. InFolder is
 * declared after TempDir, so it is destroyed first and the process has left the temporary folder
 * before that goes.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/runtime/ContentFolder.h"
#include "tests/platform/TempDir.h"

namespace stackyard::app {
namespace {

namespace fs = std::filesystem;

// Runs in a folder of its own and goes back to where it was.
class InFolder {
public:
    // The old folder is saved in the initializer, before the change; a folder that does not exist
    // makes current_path throw.
    explicit InFolder(const fs::path& folder) : was_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~InFolder() { fs::current_path(was_); }

private:
    fs::path was_;
};

TEST(ContentFolder, GivenThenBesideTheProgramThenInstalledThenHere) {
    test::TempDir dir;
    const fs::path build = dir.Path() / "build" / "app";
    const fs::path prefix = dir.Path() / "usr";
    const fs::path here = dir.Path() / "here";
    // The bare tree gets a bin folder with no content near it, so its case has to fall through to
    // the current directory.
    for (const fs::path& folder :
         {build / "content", prefix / "bin", prefix / "share" / "stackyard" / "content",
          here / "content", dir.Path() / "bare" / "bin"}) {
        fs::create_directories(folder);
    }
    InFolder cwd(here);
    // here/content exists for every row, so the build and usr rows also show that a folder found
    // from the executable wins over the current directory.
    const struct {
        std::optional<fs::path> given;
        fs::path executable;
        fs::path found;
    } cases[] = {
        {fs::path("mine"), build / "stackyard", "mine"},  // as given, even if missing
        {std::nullopt, build / "stackyard", build / "content"},
        {std::nullopt, prefix / "bin" / "stackyard", prefix / "share" / "stackyard" / "content"},
        {std::nullopt, dir.Path() / "bare" / "bin" / "stackyard", "content"},
        {std::nullopt, fs::path(), "content"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindContentFolder(c.given, c.executable), c.found) << c.executable;
    }
    fs::remove(here / "content");
    EXPECT_EQ(FindContentFolder(std::nullopt, dir.Path() / "bare" / "bin" / "stackyard"), "content")
        << "nothing anywhere: the error names ./content";
    // Tied to the name of the test binary: renaming that target breaks this line.
    EXPECT_EQ(ExecutablePath().filename(), "app_tests");
}

// What a command says before it reads a byte of content: one line naming the
// folder, or every place looked in when none was given and none is there.
TEST(ContentFolder, AProblemNamesTheFolderOrWhereItLooked) {
    test::TempDir dir;
    // Never created on disk: the path just gives the lookup places to name, bare/bin/content and,
    // one level up, bare/share/stackyard/content.
    const fs::path bare = dir.Path() / "bare" / "bin" / "stackyard";
    const fs::path good = dir.Path() / "good";
    fs::create_directories(good);
    std::ofstream(good / "scene.json") << "{}";
    std::ofstream(dir.Path() / "file") << "";
    InFolder cwd(dir.Path());
    const std::string root = dir.Path().string();
    const struct {
        std::optional<fs::path> given;
        std::string problem;
    } cases[] = {
        {std::nullopt, "no content folder: looked for " + root + "/bare/bin/content, " + root +
                           "/bare/share/stackyard/content and ./content; give one with "
                           "--content DIR"},
        {good, ""},
        {dir.Path() / "nowhere", root + "/nowhere: no such content folder"},
        {dir.Path() / "file", root + "/file: not a content folder (not a folder at all)"},
        {dir.Path(), root + ": not a content folder (it has no scene.json)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ContentFolderProblem(c.given, bare), c.problem);
    }
    // The rename carries scene.json along, so the lookup that failed in the first row now
    // succeeds.
    fs::rename(good, dir.Path() / "content");  // ./content is found, and fine
    EXPECT_EQ(ContentFolderProblem(std::nullopt, bare), "");
}

}  // namespace
}  // namespace stackyard::app
