/*
 * Tests writing an output file by way of a temporary beside it, and the check that keeps an output
 * from overwriting a run's inputs. An output is opened, written through its stream and committed,
 * or written in one go with WriteAll; until then the asked name keeps its old content. Real
 * folders, links, a device and a dead process id stand in for the situations a run can meet. The
 * last test feeds a table of paths to OutputOverlap.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/output/OutputFile.h"
#include "tests/platform/TempDir.h"

namespace stackyard::app {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A file that can't be opened reads as an empty string.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so the names are sorted to compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(OutputFile, ReplacesTheFileOnlyOnceWholeAndLeavesNothingElseBeside) {
    test::TempDir dir;
    const fs::path file = dir.Path() / "trace.jsonl";
    std::ofstream(file) << "the previous run\n";
    OutputFile out(file);
    std::string error;
    ASSERT_TRUE(out.Open(error)) << error;
    out.stream() << "line 1\n";
    // Flushed so that the bytes have left the stream; had they gone straight to the asked name,
    // the next check would see them.
    out.stream().flush();
    EXPECT_EQ(Read(file), "the previous run\n") << "untouched while the new one is written";
    ASSERT_TRUE(out.Commit(error)) << error;
    EXPECT_EQ(Read(file), "line 1\n");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"trace.jsonl"});
}

TEST(OutputFile, AnUnfinishedFileLeavesTheAskedNameAsItWas) {
    test::TempDir dir;
    const fs::path file = dir.Path() / "shot.png";
    {
        // The inner scope destroys the output before the folder is listed, and that must remove
        // the temporary.
        OutputFile out(file);
        std::string error;
        ASSERT_TRUE(out.Open(error)) << error;
        out.stream() << "half a picture";
    }  // never committed: a failure on the way
    EXPECT_TRUE(Names(dir.Path()).empty());
}

TEST(OutputFile, TemporariesOfKilledRunsAreRemovedAndOthersKept) {
    test::TempDir dir;
    // A child that exits at once supplies a process id known to be gone. It uses _exit so that it
    // doesn't run the test program's exit handlers or flush its copied buffers.
    const pid_t gone = fork();
    if (gone == 0) {
        _exit(0);
    }
    ASSERT_GT(gone, 0);
    // Until it is waited for, the ended child remains as a zombie and its id still counts as
    // existing.
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const fs::path file = dir.Path() / "trace.jsonl";
    const std::string stale = ".trace.jsonl.tmp-" + std::to_string(gone);
    // Only the first may go. The second belongs to process 1, which is running, the third to
    // another output, and the last is no temporary at all.
    for (const std::string& name :
         {stale, std::string(".trace.jsonl.tmp-1"), ".other.jsonl.tmp-" + std::to_string(gone),
          std::string("notes")}) {
        std::ofstream(dir.Path() / name) << "x";
    }
    OutputFile out(file);
    std::string error;
    ASSERT_TRUE(out.Open(error)) << error;
    ASSERT_TRUE(out.WriteAll("line\n", error)) << error;
    EXPECT_EQ(Names(dir.Path()),
              (std::vector<std::string>{".other.jsonl.tmp-" + std::to_string(gone),
                                        ".trace.jsonl.tmp-1", "notes", "trace.jsonl"}))
        << "only this output's temporary of a process that is gone";
}

TEST(OutputFile, ASymlinkIsFollowedAndKept) {
    test::TempDir dir;
    fs::create_directories(dir.Path() / "real");
    const fs::path target = dir.Path() / "real" / "trace.jsonl";
    std::ofstream(target) << "old\n";
    const fs::path link = dir.Path() / "link.jsonl";
    fs::create_symlink(target, link);
    // The output is opened by the link's name; replacing that name itself would turn the link into
    // a plain file and leave the target old.
    OutputFile out(link);
    std::string error;
    ASSERT_TRUE(out.Open(error) && out.WriteAll("new\n", error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(target), "new\n");
}

TEST(OutputFile, AFailedWriteIsAnErrorNamingThePathAndReason) {
    if (access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "no /dev/full";
    }
    OutputFile out("/dev/full");
    std::string error;
    // Opening the device succeeds; the error comes only with the write.
    ASSERT_TRUE(out.Open(error)) << error;
    EXPECT_FALSE(out.WriteAll(std::string(100000, 'x'), error));
    EXPECT_EQ(error, "/dev/full: can't write: No space left on device");
    EXPECT_TRUE(fs::is_character_file("/dev/full"))
        << "a device is written in place, never replaced";

    test::TempDir dir;
    // The parent folders don't exist, so this already fails on opening.
    OutputFile missing(dir.Path() / "no" / "such" / "folder.png");
    EXPECT_FALSE(missing.Open(error));
    EXPECT_THAT(error, HasSubstr("folder.png: can't write: No such file or directory"));
    OutputFile folder(dir.Path());
    EXPECT_FALSE(folder.Open(error));
    EXPECT_THAT(error, HasSubstr(": is a folder, not a file"));
}

TEST(OutputOverlap, AnOutputThatIsAnInputUnderAnySpellingIsRefused) {
    test::TempDir dir;
    const fs::path content = dir.Path() / "content";
    fs::create_directories(content / "levels");
    std::ofstream(content / "scene.json") << "{}";
    const fs::path script = dir.Path() / "script.txt";
    std::ofstream(script) << "0.5 tap-button TapToPlay\n";
    const fs::path data = dir.Path() / "data";
    fs::create_directories(data);
    std::ofstream(data / "store.db") << "";
    fs::create_symlink(data / "store.db", dir.Path() / "store-link.db");
    // A hard link has a path of its own outside the content folder, so only the identity of the
    // file gives it away.
    fs::create_hard_link(content / "scene.json", dir.Path() / "scene-copy.json");
    fs::create_directories(dir.Path() / "out");
    RunInputs inputs;
    inputs.files = {script, data / "store.db", data / "store.db-wal"};
    inputs.folders = {content};
    // Among the allowed outputs, content-2.png shares the start of its name with the content
    // folder without being in it, and data/trace.jsonl lies next to an input but is not one.
    const struct {
        fs::path output;
        const char* says;  // empty: allowed
    } cases[] = {
        {script, "script.txt, which the run reads"},
        {dir.Path() / "out" / ".." / "script.txt", "script.txt, which the run reads"},
        {data / "store.db", "store.db, which the run reads"},
        {data / "store.db-wal", "store.db-wal, which the run reads"},  // not there yet
        {dir.Path() / "store-link.db", "store.db, which the run reads"},
        {content / "scene.json", "is inside the content folder"},
        {content / "levels" / "new.json", "is inside the content folder"},
        {content, "is inside the content folder"},
        {dir.Path() / "scene-copy.json", "scene.json of the content folder"},
        {dir.Path() / "out" / "trace.jsonl", ""},
        {dir.Path() / "content-2.png", ""},
        {data / "trace.jsonl", ""},
    };
    for (const auto& c : cases) {
        const std::string overlap = OutputOverlap(c.output, inputs);
        // An empty text marks an allowed output, for which the answer must be empty as well.
        if (*c.says) {
            EXPECT_THAT(overlap, HasSubstr(c.says)) << c.output;
        } else {
            EXPECT_EQ(overlap, "") << c.output;
        }
    }
}

}  // namespace
}  // namespace stackyard::app
