#pragma once

// Files and connections the store tests share: other programs' views of a store file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/SqliteStore.h"
#include "tests/platform/TempDir.h"

namespace stackyard::test {

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs SQL on `file` through a connection of the test's own, as another program would.
inline void Sql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message != nullptr ? message : "") << " in " << sql;
    sqlite3_free(message);
    sqlite3_close(db);
}

// The first column of the first row, "<no row>" when there is none or the file can't be read.
inline std::string SqlValue(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    std::string value = "<no row>";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        value = text != nullptr ? text : "NULL";
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

inline const char* const kGoodSchema =
    "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL); PRAGMA user_version = 1;";

inline size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// A store file in a fresh folder, opened with its warnings collected.
class StoreFixture : public ::testing::Test {
protected:
    std::unique_ptr<SqliteStore> Open(const std::filesystem::path& path) {
        return std::make_unique<SqliteStore>(
            path, [this](const std::string& line) { warnings.push_back(line); });
    }
    std::unique_ptr<SqliteStore> Open() { return Open(file); }

    std::filesystem::path Aside(int n) const {
        return std::filesystem::path(file.string() + ".corrupt-" + std::to_string(n));
    }
    // Everything in the store's folder whose name says it was moved aside.
    std::vector<std::string> AsideFiles() const {
        std::vector<std::string> found;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
                found.push_back(entry.path().filename().string());
            }
        }
        return found;
    }
    // A store of the game's own with three readable keys, closed again.
    void MakeGoodStore() {
        auto store = Open();
        store->SetInt("Level", 4);
        store->SetInt("Money", 30);
        store->SetInt("SoundMuted", 1);
    }

    TempDir dir;
    std::filesystem::path file = dir.Path() / "saves" / "store.db";
    std::vector<std::string> warnings;
};

}  // namespace stackyard::test
