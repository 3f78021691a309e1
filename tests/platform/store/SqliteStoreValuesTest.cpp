// What a store file with values the game can't use costs: one key, or nothing at all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/store/SqliteStore.h"
#include "tests/platform/store/StoreTestFiles.h"

namespace stackyard {
namespace {

namespace fs = std::filesystem;
using test::kGoodSchema;
using test::ReadFile;
using test::Sql;
using test::SqlValue;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class SqliteStoreValueTest : public test::StoreFixture {
protected:
    // The game's keys with `money` as Money's stored value, written as raw SQL.
    void MakeStoreWithMoney(const std::string& money) {
        // SQLite creates a missing file but not a missing folder.
        fs::create_directories(file.parent_path());
        // `money` is pasted in as a SQL literal, so text must bring its own quotes. The INTEGER
        // column converts what it can without loss: '30' would become a number, while 'ten', 2.5
        // and a blob keep their own types.
        Sql(file, std::string(kGoodSchema) +
                      "INSERT INTO kv VALUES('Level', 3), ('SoundMuted', 1), ('Money', " + money +
                      ");");
    }
};

// `sql` is the literal stored for Money, and `reason` is how the warning must describe it.
struct BadValue {
    const char* name;
    const char* sql;
    const char* reason;
};

void PrintTo(const BadValue& value, std::ostream* out) {
    *out << value.name;
}

class SqliteStoreBadValueTest : public SqliteStoreValueTest,
                                public ::testing::WithParamInterface<BadValue> {};

TEST_P(SqliteStoreBadValueTest, CostsThatKeyOnlyWithOneLineNamingIt) {
    MakeStoreWithMoney(GetParam().sql);
    {
        auto store = Open();
        ASSERT_THAT(warnings, SizeIs(1));
        EXPECT_THAT(warnings[0], AllOf(HasSubstr(file.string()), HasSubstr("'Money'"),
                                       HasSubstr(GetParam().reason)));
        EXPECT_TRUE(store->IsDurable());
        EXPECT_EQ(store->GetInt("Level"), 3);
        EXPECT_EQ(store->GetInt("SoundMuted"), 1);
        EXPECT_EQ(store->GetInt("Money"), 0);
        // A skipped value counts as absent, not as a stored 0.
        EXPECT_FALSE(store->HasKey("Money"));
        EXPECT_THAT(AsideFiles(), IsEmpty());
        // Saving the key again mends it.
        store->SetInt("Money", 20);
    }
    warnings.clear();
    auto reopened = Open();
    // A silent second open shows that the 20 replaced the bad row instead of sitting beside it.
    EXPECT_THAT(warnings, IsEmpty());
    EXPECT_EQ(reopened->GetInt("Money"), 20);
    EXPECT_EQ(reopened->GetInt("Level"), 3);
}

// SQLite integers have 64 bits, so the last two are stored exactly and are too big just for an
// int: 5000000000 is above 2147483647, and -2147483649 is one below the lowest int.
INSTANTIATE_TEST_SUITE_P(
    Values, SqliteStoreBadValueTest,
    ::testing::Values(BadValue{"Text", "'ten'", "text value"},
                      BadValue{"Real", "2.5", "real value"},
                      BadValue{"Blob", "x'00ff'", "blob value"},
                      BadValue{"AboveInt", "5000000000", "5000000000, outside the int range"},
                      BadValue{"BelowInt", "-2147483649", "-2147483649, outside the int range"}),
    [](const ::testing::TestParamInfo<BadValue>& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreValueTest, AKeyThatIsNotTextIsSkippedAlone) {
    MakeStoreWithMoney("30");
    // The bytes 0x41 0x42 spell "AB", but a TEXT column does not convert blobs, so the key stays a
    // blob. The warning shows it as 'AB', yet looking up the text "AB" must find nothing.
    Sql(file, "INSERT INTO kv VALUES(x'4142', 7);");
    auto store = Open();
    ASSERT_THAT(warnings, SizeIs(1));
    EXPECT_THAT(warnings[0], AllOf(HasSubstr("blob"), HasSubstr("'AB'")));
    EXPECT_EQ(store->GetInt("Money"), 30);
    EXPECT_FALSE(store->HasKey("AB"));
    EXPECT_THAT(AsideFiles(), IsEmpty());
}

// A change that makes a good store look like a later version's: a higher version number, or
// something extra beside an intact `kv` table.
struct NewerStore {
    const char* name;
    const char* sql;  // run after the game's schema and values
};

void PrintTo(const NewerStore& store, std::ostream* out) {
    *out << store.name;
}

class SqliteStoreNewerTest : public SqliteStoreValueTest,
                             public ::testing::WithParamInterface<NewerStore> {};

TEST_P(SqliteStoreNewerTest, IsReadButNeverWrittenMovedOrReplaced) {
    MakeStoreWithMoney("30");
    Sql(file, GetParam().sql);
    // Taken after Sql has closed its connection, so the bytes are those the store will find.
    const std::string bytes = ReadFile(file);
    // The second round shows that the first left no trace: Level must read 3 again although the
    // first round set it to 9.
    for (int launch = 0; launch < 2; ++launch) {
        warnings.clear();
        auto store = Open();
        ASSERT_THAT(warnings, SizeIs(1));
        EXPECT_THAT(warnings[0], AllOf(HasSubstr(file.string()), HasSubstr("newer version")));
        EXPECT_FALSE(store->IsDurable());
        EXPECT_EQ(store->GetInt("Level"), 3);
        EXPECT_EQ(store->GetInt("Money"), 30);
        // The new value is held in memory for this store's lifetime, with no further warning.
        store->SetInt("Level", 9);
        EXPECT_EQ(store->GetInt("Level"), 9);
        EXPECT_THAT(warnings, SizeIs(1));
    }
    EXPECT_TRUE(ReadFile(file) == bytes) << "the newer store was changed";
    EXPECT_THAT(AsideFiles(), IsEmpty());
    // A -wal file here would be a sign of writing, even with the main file's bytes unchanged.
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, SqliteStoreNewerTest,
    ::testing::Values(NewerStore{"HigherVersion", "PRAGMA user_version = 2;"},
                      NewerStore{"ExtraTable", "CREATE TABLE rewards(day INTEGER);"},
                      NewerStore{"ExtraIndex", "CREATE INDEX by_value ON kv(value);"}),
    [](const ::testing::TestParamInfo<NewerStore>& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreValueTest, ANewerStoreIsNamedFirstThenItsUnreadableKeys) {
    // The first line is the one a command that needs a durable store shows as its error.
    MakeStoreWithMoney("'lots'");
    Sql(file, "PRAGMA user_version = 2;");
    auto store = Open();
    // Two separate conditions, two lines: the version is reported before the text value in Money.
    // Level is still read.
    ASSERT_THAT(warnings, SizeIs(2));
    EXPECT_THAT(warnings[0], HasSubstr("newer version"));
    EXPECT_THAT(warnings[1], HasSubstr("'Money'"));
    EXPECT_EQ(store->GetInt("Level"), 3);
}

TEST_F(SqliteStoreValueTest, ANewerStoreWithAnotherLayoutIsRefusedAndLeftAlone) {
    fs::create_directories(file.parent_path());
    // Version 1 with other columns counts as a bad file and is moved aside; the higher version is
    // what keeps this one in place. Its columns can't be read as keys and values, so Level is
    // reported as absent.
    Sql(file,
        "CREATE TABLE kv(name TEXT PRIMARY KEY, amount INTEGER, kind TEXT);"
        "INSERT INTO kv VALUES('Level', 3, 'int'); PRAGMA user_version = 2;");
    const std::string bytes = ReadFile(file);
    auto store = Open();
    ASSERT_THAT(warnings, SizeIs(1));
    EXPECT_THAT(warnings[0], AllOf(HasSubstr("newer version"), HasSubstr("can't be read")));
    EXPECT_FALSE(store->IsDurable());
    EXPECT_FALSE(store->HasKey("Level"));
    store->SetInt("Level", 1);
    // Closes the store first, so that anything written on closing would show in the comparison.
    store.reset();
    EXPECT_TRUE(ReadFile(file) == bytes);
    EXPECT_THAT(AsideFiles(), IsEmpty());
}

}  // namespace
}  // namespace stackyard
