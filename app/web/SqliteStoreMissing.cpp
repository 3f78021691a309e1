// The wasm builds have no SQLite: the browser keeps the store in its own
// storage (BrowserStore), and the node simulator keeps it in memory. A
// SqliteStore asked for there (sim --data-dir) says so and is not durable, so
// the caller stops with that line instead of losing what it writes.
#include "platform/store/SqliteStore.h"

#include <iostream>

namespace stackyard {

struct SqliteStore::Connection {};

SqliteStore::SqliteStore(std::filesystem::path file, Warn warn)
    : file_(std::move(file)), warn_(std::move(warn)) {
    Report(file_.string() +
           ": this build has no SQLite store (use the native build for a data folder)");
}

SqliteStore::~SqliteStore() = default;

int SqliteStore::GetInt(const std::string& key) const {
    return values_.GetInt(key);
}

void SqliteStore::SetInt(const std::string& key, int value) {
    values_.SetInt(key, value);
}

bool SqliteStore::HasKey(const std::string& key) const {
    return values_.HasKey(key);
}

void SqliteStore::Report(const std::string& line) const {
    if (warn_) {
        warn_(line);
    } else {
        std::cerr << line << "\n";
    }
}

}  // namespace stackyard
