/*
 * Runs the `sim` command inside the test process and checks what its user sees: the exit status,
 * the standard output and the error text. All but one of the tests pass their arguments through
 * Stackyard(), which gives each run its own pair of streams. The save-failure test opens a
 * Simulator itself, because it has to hold a lock on the store while the run goes on and question
 * the store afterwards. Where a run could write into a content tree, the tree is first copied into
 * a temporary folder, so the fixture stays as it is.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"
#include "app/sim/Simulator.h"
#include "platform/store/SqliteStore.h"
#include "tests/platform/TempDir.h"

namespace stackyard::app {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const fs::path kSolo = fs::path(STACKYARD_FIXTURES) / "../app/fixtures/solo";
const fs::path kShipped = fs::path(STACKYARD_FIXTURES) / "../../content";

struct Result {
    int status;
    std::string out;
    std::string err;
};

// Both streams start empty for each call, so a line count on `err` covers this one run and nothing
// printed earlier.
Result Stackyard(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunCommandLine(args, out, err);
    return {status, out.str(), err.str()};
}

// Reads in binary so that two readings compare byte for byte. A file that can't be opened gives an
// empty string rather than an error, so a caller that relies on the contents must check for that
// first.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts newline characters, not lines as read: "a\nb" gives 1. A count of 1 together with a match
// on the text therefore means one message, ended by its newline.
size_t Lines(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// A player who taps TAP TO PLAY and then does nothing loses to the rivals: the
// run goes on past the end of the script until the level is decided.
TEST(SimCommand, AnIdlePlayerIsPlayedToTheLossAndOnlyAnUndecidedLevelTimesOut) {
    test::TempDir dir;
    const fs::path script = dir.Path() / "idle.txt";
    std::ofstream(script) << "0.5 tap-button TapToPlay\n";
    const Result idle =
        Stackyard({"sim", "--content", kShipped.string(), "--script", script.string()});
    // A lost level is still a decided one, so the command succeeds; the undecided level further
    // down is what turns the status into kExitFailed.
    EXPECT_EQ(idle.status, kExitOk) << idle.err;
    EXPECT_THAT(idle.out, HasSubstr("): fail in "));
    EXPECT_THAT(idle.out, HasSubstr("summary: 1 level: 0 complete, 1 fail, 0 timeout"));

    // Alone on the level, nobody ever wins it: a timeout once the limit is reached.
    const Result alone = Stackyard({"sim", "--content", kSolo.string(), "--script", script.string(),
                                    "--max-seconds", "20", "--json"});
    EXPECT_EQ(alone.status, kExitFailed);
    EXPECT_THAT(alone.out, HasSubstr(R"("outcome":"timeout","seconds":20.0)"));
    EXPECT_THAT(Stackyard({"sim", "--max-seconds", "0"}).err,
                HasSubstr("--max-seconds needs a number of seconds above 0"));
}

TEST(SimCommand, AnOutputThatIsAnInputIsRefusedBeforeAnythingIsRead) {
    test::TempDir dir;
    const fs::path content = dir.Path() / "content";
    fs::copy(kSolo, content, fs::copy_options::recursive);
    const fs::path script = dir.Path() / "script.txt";
    const std::string scriptText = "0.5 tap-button TapToPlay\n";
    std::ofstream(script) << scriptText;
    const fs::path data = dir.Path() / "data";
    // A real two-level run fills the data folder, so that store.db exists as an input by the time
    // the cases below aim at it.
    ASSERT_EQ(Stackyard({"sim", "--content", content.string(), "--data-dir", data.string(),
                         "--levels", "2"})
                  .status,
              kExitOk);
    const std::string store = Read(data / "store.db");
    // Read() also gives an empty string for a missing file; without this check the comparison at
    // the end could pass on two empty strings.
    ASSERT_FALSE(store.empty());
    // A second name for the store, outside the data folder. Comparing paths as text would not find
    // that it is the same file.
    fs::create_symlink(data / "store.db", dir.Path() / "progress.db");
    const std::string scene = Read(content / "scene.json");
    const std::vector<std::string> run = {"sim",        "--content",     content.string(),
                                          "--script",   script.string(), "--data-dir",
                                          data.string()};
    // The outputs cover the script, a file in the content folder, a file that would be new there,
    // and the store reached directly, through "..", and through the link.
    const struct {
        std::string option;
        fs::path output;
    } cases[] = {
        {"--trace", script},
        {"--trace", content / "scene.json"},
        {"--trace", content / "new.jsonl"},
        {"--trace", data / "store.db"},
        {"--trace", data / ".." / "data" / "store.db"},
        {"--trace", dir.Path() / "progress.db"},
        {"--out", script},
        {"--out", data / "store.db"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = run;
        // `--out` is tried with `shot` and `--trace` with `sim`; the other arguments serve both.
        // Only the copy is changed, so the next case starts from the same `run`.
        args[0] = c.option == "--out" ? "shot" : "sim";
        args.push_back(c.option);
        args.push_back(c.output.string());
        const Result refused = Stackyard(args);
        EXPECT_EQ(refused.status, kExitFailed) << c.output;
        EXPECT_THAT(refused.err, HasSubstr("refusing to overwrite an input")) << c.output;
        EXPECT_EQ(Lines(refused.err), 1u) << refused.err;
    }
    // Compared once after all the cases, so damage done by any one of them shows here.
    EXPECT_EQ(Read(script), scriptText);
    EXPECT_EQ(Read(content / "scene.json"), scene);
    EXPECT_EQ(Read(data / "store.db"), store);
    // The refusal has to come before the output is opened, since opening it for writing would
    // already have created this file.
    EXPECT_FALSE(fs::exists(content / "new.jsonl"));
}

TEST(SimCommand, AFailedWriteIsOneLineAndExitOne) {
    // /dev/full is a Linux device that can be opened but fails each write with "no space left",
    // which gives a write error without filling a disk.
    if (access("/dev/full", W_OK) != 0) {
        GTEST_SKIP() << "no /dev/full";
    }
    const Result sim = Stackyard({"sim", "--content", kSolo.string(), "--trace", "/dev/full"});
    EXPECT_EQ(sim.status, kExitFailed);
    EXPECT_EQ(sim.err, "stackyard sim: /dev/full: can't write: No space left on device\n");

    test::TempDir dir;
    // The parent folder does not exist, so this one fails when the file is opened, whereas
    // /dev/full fails only once something is written.
    const fs::path missing = dir.Path() / "gone" / "trace.jsonl";
    const Result nowhere =
        Stackyard({"sim", "--content", kSolo.string(), "--trace", missing.string()});
    EXPECT_EQ(nowhere.status, kExitFailed);
    EXPECT_THAT(nowhere.err, HasSubstr("trace.jsonl: can't write: No such file or directory\n"));
    EXPECT_EQ(Lines(nowhere.err), 1u) << nowhere.err;
}

TEST(SimCommand, AScriptThatIsAFolderOrNamesNoWidgetIsOneLineNamingFileAndLine) {
    test::TempDir dir;
    const Result folder =
        Stackyard({"sim", "--content", kSolo.string(), "--script", dir.Path().string()});
    EXPECT_EQ(folder.status, kExitFailed);
    EXPECT_THAT(folder.err,
                HasSubstr(dir.Path().string() + ": can't read the script: it is a folder\n"));

    const fs::path script = dir.Path() / "typo.txt";
    std::ofstream(script) << "# a typo on the second event\n0.5 tap-button TapToPlay\n"
                             "2.0 tap-button TapToPaly\n";
    const Result typo =
        Stackyard({"sim", "--content", kSolo.string(), "--script", script.string()});
    EXPECT_EQ(typo.status, kExitFailed);
    EXPECT_THAT(typo.err, ::testing::StartsWith("stackyard sim: " + script.string() +
                                                ":3: tap-button: no widget named \"TapToPaly\""));
    // The bad name is on an event at 2.0 s, yet no output about a run may appear before the error.
    EXPECT_EQ(typo.out, "");
}

// The store's warnings come after Simulator::Open returned: a save that fails
// (another connection holds the lock) is one line each and the run goes on.
TEST(SimCommand, ASaveThatFailsIsAWarningNotACrash) {
    test::TempDir dir;
    SimOptions options;
    options.contentDir = kSolo;
    options.dataDir = dir.Path();
    options.levels = 2;
    std::vector<std::string> warnings;
    options.warn = [&warnings](const std::string& line) { warnings.push_back(line); };
    std::vector<std::string> errors;
    // Opened before the lock is taken, so that opening the store succeeds and only the saves made
    // during the run meet the lock.
    auto sim = Simulator::Open(options, nullptr, errors);
    ASSERT_NE(sim, nullptr) << errors.front();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir.Path() / "store.db").c_str(), &other), SQLITE_OK);
    // An exclusive transaction takes the lock at once, without waiting for a first write, and
    // keeps it until the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    sim->RunToEnd();
    // The cast is there to reach SaveWaiting and UnsavedCount on the SQLite store; the check after
    // it fails the test if the engine holds some other kind.
    auto* store = dynamic_cast<SqliteStore*>(sim->engine().store.get());
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->SaveWaiting()) << "still locked: the command must not call this a success";
    EXPECT_GT(store->UnsavedCount(), 0u);
    // The lock must be gone before SaveWaiting is tried again, or the second call would fail like
    // the first.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store->SaveWaiting()) << "the lock gone, what waited is written";
    EXPECT_EQ(store->UnsavedCount(), 0u);
    ASSERT_EQ(sim->results().size(), 2u);
    EXPECT_EQ(sim->results()[1].levelNumber, 1) << "the value lives on in memory";
    ASSERT_FALSE(warnings.empty());
    EXPECT_THAT(warnings.front(), HasSubstr("store: could not save"));
}

TEST(SimCommand, AStoreInsideTheContentFolderIsRefused) {
    test::TempDir dir;
    const fs::path content = dir.Path() / "content";
    fs::copy(kSolo, content, fs::copy_options::recursive);
    // The content folder itself, a folder inside it, and one inside it that does not exist yet:
    // the last shows that the check can't depend on the folder being there.
    for (const fs::path& data : {content, content / "levels", content / "new"}) {
        SCOPED_TRACE(data.string());
        const Result run =
            Stackyard({"sim", "--content", content.string(), "--data-dir", data.string()});
        EXPECT_EQ(run.status, kExitFailed);
        EXPECT_THAT(run.err, HasSubstr("the store would be written into the content"));
        EXPECT_FALSE(fs::exists(data / "store.db"));
    }
}

TEST(SimCommand, ADamagedStoreMovedAsideIsOneLine) {
    test::TempDir dir;
    // An SQLite file begins with a fixed header, so 4096 times 'x' is a file of some size that
    // can't be taken for a database.
    std::ofstream(dir.Path() / "store.db") << std::string(4096, 'x');
    const Result run =
        Stackyard({"sim", "--content", kSolo.string(), "--data-dir", dir.Path().string()});
    // Losing the old store is only a warning: the level is still played and the command succeeds.
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_THAT(run.err, ::testing::StartsWith("stackyard sim: store: "));
    EXPECT_THAT(run.err, HasSubstr("started a new empty store"));
    EXPECT_EQ(Lines(run.err), 1u) << run.err;
}

}  // namespace
}  // namespace stackyard::app
