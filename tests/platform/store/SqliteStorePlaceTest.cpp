// Something other than the store's own files at its place: named, never blamed on the store,
// never followed, and nothing moved, replaced or written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "platform/store/SqliteStore.h"
#include "tests/platform/store/StoreTestFiles.h"

namespace stackyard {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::SqlValue;
using test::WriteFile;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// One obstacle and how the warning should describe it. The test runs once for each.
struct InTheWay {
    const char* name;
    // Makes the obstacle; `file` is the store, `elsewhere` a folder outside the store's.
    std::function<void(const fs::path& file, const fs::path& elsewhere)> make;
    // For "-wal" the warning must contain the store's path followed by "-wal is", so it names the
    // exact file in the way.
    const char* offender;  // appended to the store's path
    const char* what;
};

// Lets the test framework print the case by name instead of dumping the struct's bytes.
void PrintTo(const InTheWay& inTheWay, std::ostream* out) {
    *out << inTheWay.name;
}

class SqliteStorePlaceTest : public test::StoreFixture,
                             public ::testing::WithParamInterface<InTheWay> {
protected:
    // Only a path at this point; the test creates the folder after the good store has been made.
    fs::path elsewhere = dir.Path() / "elsewhere";
};

// A good store left in WAL mode, so SQLite needs its -wal and -shm to open it.
TEST_P(SqliteStorePlaceTest, IsNamedAndNothingIsTouched) {
    MakeGoodStore();
    fs::create_directories(elsewhere);
    const std::string storeBytes = ReadFile(file);
    // Moving the store away and copying it back gives two separate files with equal contents. A
    // link case can then point at a real store, and a write through the link would show in
    // other.db.
    fs::rename(file, elsewhere / "other.db");
    fs::copy_file(elsewhere / "other.db", file);
    const std::string otherBytes = ReadFile(elsewhere / "other.db");
    // The obstacle comes after both snapshots, since several of them remove the store file.
    GetParam().make(file, elsewhere);

    auto store = Open();
    // Opening still gives a usable store, with exactly one warning; a later save must not add to
    // what is on disk.
    ASSERT_THAT(warnings, SizeIs(1));
    EXPECT_THAT(warnings[0], AllOf(HasSubstr(file.string() + GetParam().offender + " is"),
                                   HasSubstr(GetParam().what), HasSubstr("nothing was changed")));
    EXPECT_FALSE(store->IsDurable());
    store->SetInt("Level", 99);
    // Closes the store before the files are compared, so anything written at closing time is
    // caught too.
    store.reset();

    EXPECT_THAT(AsideFiles(), IsEmpty());
    // The bytes are compared before SqlValue opens the same file, so the check can't be affected
    // by that connection.
    EXPECT_TRUE(ReadFile(elsewhere / "other.db") == otherBytes) << "written through a link";
    EXPECT_EQ(SqlValue(elsewhere / "other.db", "SELECT value FROM kv WHERE key = 'Level'"), "4");
    // symlink_status looks at the link itself. The contents are compared only where the store is
    // still a regular file, which leaves out the directory, pipe and link cases.
    if (fs::is_regular_file(fs::symlink_status(file))) {
        EXPECT_TRUE(ReadFile(file) == storeBytes) << "the good store was changed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, SqliteStorePlaceTest,
    ::testing::Values(InTheWay{"DirectoryAsWal",
                               [](const fs::path& file, const fs::path&) {
                                   fs::create_directory(file.string() + "-wal");
                               },
                               "-wal", "a directory"},
                      InTheWay{"DirectoryAsShm",
                               [](const fs::path& file, const fs::path&) {
                                   fs::create_directory(file.string() + "-shm");
                               },
                               "-shm", "a directory"},
                      InTheWay{"DirectoryAsStore",
                               [](const fs::path& file, const fs::path&) {
                                   fs::remove(file);
                                   // The inner folder makes the directory non-empty, so a plain
                                   // remove of the store's path would fail.
                                   fs::create_directories(file / "inside");
                               },
                               "", "a directory"},
                      InTheWay{"PipeAsStore",
                               [](const fs::path& file, const fs::path&) {
                                   fs::remove(file);
                                   // Opening a pipe for reading can block until a writer appears,
                                   // so the store has to recognise it without a plain open. A
                                   // failed assertion here leaves only this lambda; the test body
                                   // goes on.
                                   ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
                               },
                               "", "a named pipe"},
                      InTheWay{"LinkToAnotherStore",
                               [](const fs::path& file, const fs::path& elsewhere) {
                                   fs::remove(file);
                                   // The target is a valid store, so following the link would
                                   // succeed and the save of 99 would land in the wrong file.
                                   fs::create_symlink(elsewhere / "other.db", file);
                               },
                               "", "a symbolic link"},
                      InTheWay{"LinkToAnEmptyFile",
                               [](const fs::path& file, const fs::path& elsewhere) {
                                   fs::remove(file);
                                   // SQLite accepts an empty file as a new database, so a followed
                                   // link would be filled in without any error.
                                   WriteFile(elsewhere / "empty", "");
                                   fs::create_symlink(elsewhere / "empty", file);
                               },
                               "", "a symbolic link"},
                      InTheWay{"DanglingLink",
                               [](const fs::path& file, const fs::path& elsewhere) {
                                   fs::remove(file);
                                   // The target doesn't exist, so a check that follows links would
                                   // report nothing there, and creating the store would make the
                                   // target instead.
                                   fs::create_symlink(elsewhere / "not-yet", file);
                               },
                               "", "a symbolic link"},
                      InTheWay{"LinkAsWal",
                               [](const fs::path& file, const fs::path& elsewhere) {
                                   WriteFile(elsewhere / "wal", "");
                                   // Here the store itself is a good regular file, and only its
                                   // companion is a link.
                                   fs::create_symlink(elsewhere / "wal", file.string() + "-wal");
                               },
                               "-wal", "a symbolic link"}),
    [](const ::testing::TestParamInfo<InTheWay>& info) { return std::string(info.param.name); });

class SqliteStoreFolderTest : public test::StoreFixture {};

TEST_F(SqliteStoreFolderTest, StoreInALinkedFolderWorks) {
    // Links above the store are the user's arrangement (a data folder on another disk).
    const fs::path real = dir.Path() / "real";
    fs::create_directories(real);
    fs::create_symlink(real, dir.Path() / "linked");
    const fs::path linked = dir.Path() / "linked" / "store.db";
    // The temporary store closes at the end of this statement, so the read two lines down comes
    // from a newly opened store and not from memory.
    Open(linked)->SetInt("Level", 6);
    EXPECT_THAT(warnings, IsEmpty());
    EXPECT_EQ(Open(linked)->GetInt("Level"), 6);
    // Read through the real folder, which shows the file was written there and that the link was
    // merely a way to it.
    EXPECT_EQ(SqlValue(real / "store.db", "SELECT value FROM kv"), "6");
    EXPECT_THAT(warnings, IsEmpty());
}

}  // namespace
}  // namespace stackyard
