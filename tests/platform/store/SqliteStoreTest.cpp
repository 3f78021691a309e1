/*
 * Opens SqliteStore on files in good, damaged, locked and unreachable states and checks what
 * survives, what is moved aside and what is warned about. The fixture's Open() builds a store on
 * `file` and appends its messages to `warnings`, so a test that expects a warning from its first
 * open clears the list before the second. Sql and SqlValue use connections of their own to prepare
 * the file or to look at it from outside. The path tests at the end open no store; they change
 * environment variables and put them back after each case.
 */
#include "platform/store/SqliteStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/platform/TempDir.h"
#include "tests/platform/store/StoreTestFiles.h"

namespace stackyard {
namespace {

namespace fs = std::filesystem;
using test::kGoodSchema;
using test::Occurrences;
using test::ReadFile;
using test::Sql;
using test::SqlValue;
using test::WriteFile;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class SqliteStoreTest : public test::StoreFixture {};

TEST_F(SqliteStoreTest, ValuesSurviveClosingAndReopening) {
    {
        auto store = Open();
        store->SetInt("level", 7);
        store->SetInt("coins", -3);
        store->SetInt("coins", 250);
        // The quote and semicolon would end the statement early if the key were pasted into SQL,
        // so reading 9 back shows that it is handled as data.
        store->SetInt("it's'; DROP TABLE kv; --", 9);
        store->SetInt("sound", 0);
    }
    auto reopened = Open();
    EXPECT_TRUE(reopened->IsDurable());
    EXPECT_EQ(reopened->GetInt("level"), 7);
    EXPECT_EQ(reopened->GetInt("coins"), 250);
    EXPECT_EQ(reopened->GetInt("it's'; DROP TABLE kv; --"), 9);
    // GetInt gives 0 both for a stored 0 and for a missing key, so HasKey has to tell "sound" from
    // "never-set".
    EXPECT_TRUE(reopened->HasKey("sound"));
    EXPECT_EQ(reopened->GetInt("never-set"), 0);
    EXPECT_FALSE(reopened->HasKey("never-set"));
    EXPECT_THAT(warnings, IsEmpty());
}

TEST_F(SqliteStoreTest, EachWriteIsCommittedToTheFileBeforeItReturns) {
    auto store = Open();
    store->SetInt("level", 12);
    // Another connection sees the value while the store is still open: nothing waits in a
    // pending transaction or in memory only.
    EXPECT_EQ(SqlValue(file, "SELECT value FROM kv WHERE key = 'level'"), "12");
    // Write-ahead logging is recorded in the database file itself, so a separate connection can
    // read the mode.
    EXPECT_EQ(SqlValue(file, "PRAGMA journal_mode"), "wal");
    EXPECT_THAT(warnings, IsEmpty());
}

// One way to spoil a store file: `make` writes it at the given path, and `reason` is text the
// warning must contain.
struct BadFile {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
};

// GoogleTest picks up this overload and prints the name in failure messages instead of the
// struct's raw bytes.
void PrintTo(const BadFile& badFile, std::ostream* out) {
    *out << badFile.name;
}

class SqliteStoreBadFileTest : public SqliteStoreTest,
                               public ::testing::WithParamInterface<BadFile> {};

TEST_P(SqliteStoreBadFileTest, IsMovedAsideWithOneWarningAndAFreshStoreWorks) {
    fs::create_directories(file.parent_path());
    GetParam().make(file);
    const bool wasRegularFile = fs::is_regular_file(file);
    const std::string originalBytes = wasRegularFile ? ReadFile(file) : "";

    {
        auto store = Open();
        ASSERT_THAT(warnings, SizeIs(1));
        const std::string& line = warnings[0];
        EXPECT_THAT(line, HasSubstr(Aside(1).string()));
        // The aside path is the file path plus ".corrupt-1", so it already holds one occurrence; a
        // count of 2 needs the file named on its own as well.
        EXPECT_GE(Occurrences(line, file.string()), 2u) << line;  // the file, and the aside path
        EXPECT_THAT(line, HasSubstr(GetParam().reason));
        EXPECT_EQ(line.find('\n'), std::string::npos);

        ASSERT_TRUE(fs::exists(Aside(1)));
        if (wasRegularFile) {
            // Comparing down to a bool keeps a failure from printing both files' binary contents.
            EXPECT_TRUE(ReadFile(Aside(1)) == originalBytes) << "the bad file was changed";
        }
        EXPECT_TRUE(store->IsDurable());
        EXPECT_EQ(store->GetInt("coins"), 0);
        EXPECT_FALSE(store->HasKey("coins"));
        store->SetInt("coins", 5);
    }
    warnings.clear();
    // The first store is closed by now, so the 5 must come from the fresh file on disk.
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("coins"), 5);
    EXPECT_THAT(warnings, IsEmpty());
}

void Garbage(const fs::path& file) {
    std::string bytes;
    for (int i = 0; i < 300; ++i) {
        bytes += "not a database ";
        // Each round adds 16 bytes, 4800 in all. The counter wraps after 255, so zero bytes occur
        // at i = 0 and i = 256; std::string carries them where a C string would stop.
        bytes += static_cast<char>(i);
    }
    WriteFile(file, bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SqliteStoreBadFileTest,
    ::testing::Values(
        BadFile{"GarbageBytes", Garbage, "not a database"},
        BadFile{"OtherTable",
                [](const fs::path& file) { Sql(file, "CREATE TABLE scores(id INTEGER);"); },
                "wrong schema"},
        BadFile{"KvWithOtherColumns",
                [](const fs::path& file) {
                    // Table name and version match kGoodSchema, so the columns have to give this
                    // file away: `value` is TEXT and `key` is no primary key.
                    Sql(file, "CREATE TABLE kv(key TEXT, value TEXT); PRAGMA user_version = 1;");
                },
                "wrong schema"},
        BadFile{"DamagedPage",
                [](const fs::path& file) {
                    // The recursive query counts from 1 to 2000, which gives enough rows to spread
                    // the table over several pages.
                    Sql(file, std::string(kGoodSchema) +
                                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                  "WHERE i < 2000) INSERT INTO kv SELECT 'key' || i, i FROM n;");
                    // Scribble over the middle of the file, leaving the header intact.
                    std::string bytes = ReadFile(file);
                    // The loop below writes up to index 8191, so a smaller file would be overrun.
                    // ASSERT_GT returns from the enclosing function, which works here because the
                    // lambda returns void.
                    ASSERT_GT(bytes.size(), 8192u);
                    // With 4096-byte pages this is exactly page 2, while page 1 keeps the header
                    // and the schema. The file still looks like a store, and the damage shows when
                    // its rows are read.
                    for (size_t i = 4096; i < 8192; ++i) {
                        bytes[i] = static_cast<char>(i * 7);
                    }
                    WriteFile(file, bytes);
                },
                "malformed"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, SiblingsTravelWithTheBadFileAndEarlierBadFilesAreKept) {
    fs::create_directories(file.parent_path());
    Garbage(file);
    WriteFile(file.string() + "-wal", "old wal");
    WriteFile(file.string() + "-shm", "old shm");
    // The returned store is a temporary, destroyed at the end of this statement, so the file is
    // closed before it is overwritten below.
    Open();
    ASSERT_THAT(warnings, SizeIs(1));
    EXPECT_EQ(ReadFile(Aside(1).string() + "-wal"), "old wal");
    EXPECT_EQ(ReadFile(Aside(1).string() + "-shm"), "old shm");

    WriteFile(file, "second bad file");
    // Clears any siblings the fresh store left, so the second bad file has none of its own. A file
    // that is already missing is no error for remove().
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
    warnings.clear();
    auto store = Open();
    ASSERT_THAT(warnings, SizeIs(1));
    EXPECT_THAT(warnings[0], HasSubstr(Aside(2).string()));
    EXPECT_EQ(ReadFile(Aside(2)), "second bad file");
    EXPECT_EQ(ReadFile(Aside(1).string() + "-wal"), "old wal");
    EXPECT_TRUE(store->IsDurable());
}

TEST_F(SqliteStoreTest, UnusablePlaceFallsBackToMemoryWithOneWarning) {
    // A regular file where the directory should be: no store file can exist below it.
    WriteFile(dir.Path() / "saves", "not a directory");
    auto store = Open();
    ASSERT_THAT(warnings, SizeIs(1));
    EXPECT_THAT(warnings[0], HasSubstr(file.string()));
    EXPECT_THAT(warnings[0], HasSubstr("memory"));
    EXPECT_FALSE(store->IsDurable());

    store->SetInt("level", 3);
    EXPECT_EQ(store->GetInt("level"), 3);
    EXPECT_THAT(warnings, SizeIs(1));
    EXPECT_EQ(ReadFile(dir.Path() / "saves"), "not a directory");
}

TEST_F(SqliteStoreTest, ALockedFileIsLeftAloneNotTakenForCorrupt) {
    fs::create_directories(file.parent_path());
    Sql(file, std::string(kGoodSchema) + "INSERT INTO kv VALUES('level', 4);");
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    // The holder keeps its lock, with an uncommitted 5, throughout the Open() below. The file is
    // not in write-ahead mode, so an exclusive lock shuts out readers too.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE; UPDATE kv SET value = 5;", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);

    auto store = Open();
    // Rolling back ahead of the assertions frees the file even if one of them ends the test early,
    // and lets SqlValue read it. The level found must be the committed 4, not 5.
    sqlite3_exec(holder, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    ASSERT_THAT(warnings, SizeIs(1));
    EXPECT_THAT(warnings[0], HasSubstr(file.string()));
    EXPECT_FALSE(store->IsDurable());
    EXPECT_FALSE(fs::exists(Aside(1)));
    EXPECT_EQ(SqlValue(file, "SELECT value FROM kv WHERE key = 'level'"), "4");
}

// An empty optional means the variable is unset, which is a different input from an empty string;
// likewise `overridePath` may be null or "".
struct PathCase {
    const char* name;
    const char* overridePath;
    std::optional<std::string> dataHome;
    std::optional<std::string> home;
    std::string expected;
};

void PrintTo(const PathCase& pathCase, std::ostream* out) {
    *out << pathCase.name;
}

class DefaultPathTest : public ::testing::TestWithParam<PathCase> {
protected:
    void SetUp() override {
        Set("XDG_DATA_HOME", GetParam().dataHome);
        Set("HOME", GetParam().home);
    }
    void TearDown() override {
        Set("XDG_DATA_HOME", savedDataHome);
        Set("HOME", savedHome);
    }

    // Returns a copy, because a later setenv may change the storage that getenv points to.
    static std::optional<std::string> Get(const char* name) {
        const char* value = getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    // Both saved values are read while the fixture is constructed, before SetUp replaces them;
    // TearDown depends on that order.
    std::optional<std::string> savedDataHome = Get("XDG_DATA_HOME");
    std::optional<std::string> savedHome = Get("HOME");
};

TEST_P(DefaultPathTest, PicksTheFirstUsablePlace) {
    EXPECT_EQ(SqliteStore::DefaultPath(GetParam().overridePath), fs::path(GetParam().expected));
}

// An override is used exactly as given, while the two variables name a base folder: "/xdg" becomes
// "/xdg/stackyard/store.db". A data home that is unset, empty or relative falls through to
// ".local/share" under HOME.
INSTANTIATE_TEST_SUITE_P(
    Places, DefaultPathTest,
    ::testing::Values(
        PathCase{"OverrideWins", "/games/mine.db", "/xdg", "/home/p", "/games/mine.db"},
        PathCase{"EmptyOverrideIsNone", "", "/xdg", "/home/p", "/xdg/stackyard/store.db"},
        PathCase{"DataHome", nullptr, "/xdg", "/home/p", "/xdg/stackyard/store.db"},
        PathCase{"EmptyDataHome", nullptr, "", "/home/p",
                 "/home/p/.local/share/stackyard/store.db"},
        PathCase{"RelativeDataHomeIgnored", nullptr, "rel/data", "/home/p",
                 "/home/p/.local/share/stackyard/store.db"},
        PathCase{"HomeOnly", nullptr, std::nullopt, "/home/p",
                 "/home/p/.local/share/stackyard/store.db"}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace stackyard
