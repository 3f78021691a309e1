// Saves that fail (a lock held elsewhere, a WAL that can't be written, a full disk): one warning,
// the value kept in memory, and written with the next save that works.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <functional>
#include <string>

#include "platform/store/SqliteStore.h"
#include "tests/platform/store/FaultyVfs.h"
#include "tests/platform/store/StoreTestFiles.h"

namespace stackyard {
namespace {

namespace fs = std::filesystem;
using test::SqlValue;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

// Another program's connection that takes the store's write lock and keeps it until released.
class LockHolder {
public:
    explicit LockHolder(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the
        // first write. EXPECT is used because ASSERT returns from the function, which a
        // constructor doesn't allow.
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~LockHolder() { Release(); }
    // May be called twice, by the test and again by the destructor: the null pointer marks the
    // connection as already closed.
    void Release() {
        if (db_ != nullptr) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }

private:
    sqlite3* db_ = nullptr;
};

struct SaveFault {
    const char* name;
    // Starts the fault; the returned function ends it.
    std::function<std::function<void()>(test::FaultyVfs&, const fs::path& file)> start;
    const char* reason;
};

void PrintTo(const SaveFault& fault, std::ostream* out) {
    *out << fault.name;
}

class SqliteStoreSaveFailureTest : public test::StoreFixture,
                                   public ::testing::WithParamInterface<SaveFault> {
protected:
    // Reads the file through a connection of its own, so it shows what was saved and not what the
    // store remembers. The key is pasted into the SQL, so it must not contain a quote.
    std::string Stored(const std::string& key) {
        return SqlValue(file, "SELECT value FROM kv WHERE key = '" + key + "'");
    }
    // As a fixture member this is in place before the test body opens a store, and it outlives the
    // stores held in local variables there.
    test::FaultyVfs vfs;
};

TEST_P(SqliteStoreSaveFailureTest, IsOneWarningAndTheValueIsSavedWithTheNextSave) {
    auto store = Open();
    // Saved before the fault starts, so the file holds old values that can be told from the
    // unsaved ones.
    store->SetInt("Level", 1);
    store->SetInt("Money", 10);
    ASSERT_THAT(warnings, IsEmpty());

    std::function<void()> end = GetParam().start(vfs, file);
    store->SetInt("Level", 2);
    store->SetInt("Money", 20);
    // Three saves fail, but only the first one warns, which is why the warning names 'Level'.
    store->SetInt("Money", 30);
    ASSERT_THAT(warnings, SizeIs(1));
    EXPECT_THAT(warnings[0], AllOf(HasSubstr("could not save 'Level'"), HasSubstr(file.string()),
                                   HasSubstr(GetParam().reason)));
    // Play goes on with the values in memory.
    EXPECT_EQ(store->GetInt("Level"), 2);
    EXPECT_EQ(store->GetInt("Money"), 30);
    // Counts keys, not calls: Money was set twice and waits once, with its last value.
    EXPECT_EQ(store->UnsavedCount(), 2u);
    end();
    // Ending the fault writes nothing by itself. The old value stays on disk until another save is
    // made.
    EXPECT_EQ(Stored("Level"), "1");

    // A save of an unrelated key carries the two waiting values with it.
    store->SetInt("SoundMuted", 1);
    EXPECT_EQ(store->UnsavedCount(), 0u);
    EXPECT_EQ(Stored("Level"), "2");
    EXPECT_EQ(Stored("Money"), "30");
    EXPECT_EQ(Stored("SoundMuted"), "1");
    // The second warning reports the recovery, and is again a single one.
    ASSERT_THAT(warnings, SizeIs(2));
    EXPECT_THAT(warnings[1], HasSubstr("works again"));

    store.reset();
    // Cleared so that the check below sees only what the second opening says.
    warnings.clear();
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("Level"), 2);
    EXPECT_EQ(reopened->GetInt("Money"), 30);
    EXPECT_THAT(warnings, IsEmpty());
    EXPECT_THAT(AsideFiles(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SqliteStoreSaveFailureTest,
    ::testing::Values(SaveFault{"LockHeldElsewhere",
                                [](test::FaultyVfs&,
                                   const fs::path& file) -> std::function<void()> {
                                    // std::function needs a callable that can be copied, so the
                                    // lock holder is shared. It also keeps the lock alive after
                                    // this lambda returns.
                                    auto holder = std::make_shared<LockHolder>(file);
                                    return [holder] { holder->Release(); };
                                },
                                "locked"},
                      SaveFault{"WalWriteFails",
                                [](test::FaultyVfs& vfs, const fs::path&) -> std::function<void()> {
                                    // In WAL mode a commit is written to the -wal file first, so
                                    // failing that file alone is enough to fail the save.
                                    vfs.FailWrites("-wal", SQLITE_IOERR_WRITE);
                                    return [&vfs] { vfs.Heal(); };
                                },
                                "disk I/O error"},
                      SaveFault{"DiskFull",
                                [](test::FaultyVfs& vfs, const fs::path&) -> std::function<void()> {
                                    // The same write fails with a different code, and the warning
                                    // has to give a different reason for it.
                                    vfs.FailWrites("-wal", SQLITE_FULL);
                                    return [&vfs] { vfs.Heal(); };
                                },
                                "the disk is full"}),
    [](const ::testing::TestParamInfo<SaveFault>& info) { return std::string(info.param.name); });

class SqliteStoreFullDiskTest : public test::StoreFixture {
protected:
    test::FaultyVfs vfs;
};

TEST_F(SqliteStoreFullDiskTest, ValuesThatWaitedAreSavedWhenTheStoreCloses) {
    auto store = Open();
    vfs.FailWrites("-wal", SQLITE_FULL);
    store->SetInt("Level", 5);
    // The disk has room again, but no further save follows, so closing the store is the last
    // chance to write the value.
    vfs.Heal();
    store.reset();
    EXPECT_EQ(SqlValue(file, "SELECT value FROM kv WHERE key = 'Level'"), "5");
}

TEST_F(SqliteStoreFullDiskTest, ValuesLostAtCloseAreSaidToBeLost) {
    auto store = Open();
    vfs.FailWrites("", SQLITE_FULL);
    store->SetInt("Level", 5);
    // Closed while the fault is still on, so the final attempt fails too. The first warning came
    // from the save, the second from closing.
    store.reset();
    vfs.Heal();
    ASSERT_THAT(warnings, SizeIs(2));
    EXPECT_THAT(warnings[1], AllOf(HasSubstr("'Level'"), HasSubstr("lost")));
}

TEST_F(SqliteStoreFullDiskTest, OpeningAnExistingStoreSaysTheDiskIsFull) {
    // On a full disk SQLite fails to grow the -shm index of a WAL store and says only "disk I/O
    // error"; the error behind it is the one that tells the player what to do.
    MakeGoodStore();
    vfs.FailShmMaps(SQLITE_IOERR_SHMSIZE);
    vfs.SetSystemError(ENOSPC);
    auto store = Open();
    ASSERT_THAT(warnings, SizeIs(1));
    EXPECT_THAT(warnings[0], AllOf(HasSubstr(file.string()), HasSubstr("the disk is full")));
    EXPECT_FALSE(store->IsDurable());
    // Healed before the file is read back, so that reading it doesn't run into the same fault.
    vfs.Heal();
    EXPECT_THAT(AsideFiles(), IsEmpty());
    EXPECT_EQ(SqlValue(file, "SELECT value FROM kv WHERE key = 'Level'"), "4");
}

TEST_F(SqliteStoreFullDiskTest, AnIoErrorWithRoomOnTheDiskIsNotCalledFull) {
    MakeGoodStore();
    // The same failure as in the test above, but with no system error set, so the wrapper reports
    // the real layer's own. The result code alone must not be read as a full disk.
    vfs.FailShmMaps(SQLITE_IOERR_SHMSIZE);
    auto store = Open();
    ASSERT_THAT(warnings, SizeIs(1));
    EXPECT_THAT(warnings[0], AllOf(HasSubstr("disk I/O error"), Not(HasSubstr("full"))));
    EXPECT_THAT(AsideFiles(), IsEmpty());
}

}  // namespace
}  // namespace stackyard
