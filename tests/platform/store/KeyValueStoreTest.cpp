// Behaviour every KeyValueStore must share, run against each implementation.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "tests/platform/TempDir.h"

namespace stackyard {
namespace {

struct StoreKind {
    const char* name;
    // Builds the store for one test; dir is that test's own temporary folder, which the memory
    // store ignores.
    std::function<std::unique_ptr<KeyValueStore>(const std::filesystem::path& dir)> make;
};

class KeyValueStoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    test::TempDir dir;
    // Declared after dir on purpose: members are built in order and destroyed in reverse, so the
    // folder exists before the store opens and the store is closed before the folder goes.
    std::unique_ptr<KeyValueStore> store = GetParam().make(dir.Path());
};

TEST_P(KeyValueStoreTest, AbsentKeyReadsZeroAndIsTellableFromAStoredZero) {
    EXPECT_EQ(store->GetInt("level"), 0);
    EXPECT_FALSE(store->HasKey("level"));

    store->SetInt("level", 0);
    EXPECT_TRUE(store->HasKey("level"));
    EXPECT_EQ(store->GetInt("level"), 0);
    // Keys are compared by case, so "Level" is still absent after "level" was stored.
    EXPECT_FALSE(store->HasKey("Level"));
}

TEST_P(KeyValueStoreTest, KeepsTheLastValueAcrossTheWholeIntRange) {
    // Each value overwrites the one before, including both ends of int, where a narrower type or a
    // sign mistake would show.
    for (const int value : {INT_MIN, -1, 0, 1, 42, INT_MAX}) {
        store->SetInt("coins", value);
        EXPECT_EQ(store->GetInt("coins"), value);
    }
}

TEST_P(KeyValueStoreTest, KeysAreDataNotSyntax) {
    // The length 3 is given because a plain literal would stop at the zero byte and become "a",
    // which is a separate key in this list.
    const std::string keys[] = {"",           "it's",        "'); DROP TABLE kv; --",
                                "\"quoted\"", "ключ уровня", std::string("a\0b", 3),
                                "a",          "%_*?"};
    int value = 100;
    // All keys are written before any is read, each with its own number from 100 up. If two keys
    // were treated as one, the later write would show when the earlier key is read.
    for (const auto& key : keys) {
        store->SetInt(key, value++);
    }
    value = 100;
    for (const auto& key : keys) {
        EXPECT_EQ(store->GetInt(key), value++) << "key " << ::testing::PrintToString(key);
    }
    // This key is four characters, with a backslash and the digit 0. It must not be taken for the
    // three-byte key that holds a real zero byte.
    EXPECT_FALSE(store->HasKey("a\\0b"));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, KeyValueStoreTest,
    ::testing::Values(StoreKind{"Memory",
                                [](const std::filesystem::path&) -> std::unique_ptr<KeyValueStore> {
                                    return std::make_unique<MemoryStore>();
                                }},
                      StoreKind{
                          "Sqlite",
                          [](const std::filesystem::path& dir) -> std::unique_ptr<KeyValueStore> {
                              return std::make_unique<SqliteStore>(
                                  dir / "store.db", [](const std::string& line) {
                                      // Any warning fails the test, so the SQLite store has to
                                      // pass these cases without complaint.
                                      ADD_FAILURE() << "warned: " << line;
                                  });
                          }}),
    [](const ::testing::TestParamInfo<StoreKind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace stackyard
