#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/SqliteStore.h"

namespace stackyard::app {

// The saved progress of a command: DIR/store.db, the folder made if missing.
struct DataStore {
    std::unique_ptr<SqliteStore> store;  // null when `error` is set
    std::string error;                   // one line: why the folder can't be used
    // What the store said while it opened (a damaged file moved aside, or why
    // it keeps progress in memory); each also went to `warn`.
    std::vector<std::string> openWarnings;
};

// A folder the user named (`required`) that can't hold a durable store is an
// error. Only a default folder may fall back on keeping progress in memory.
// Every warning the store gives, then and later (a failed save), goes to `warn`,
// which must outlive the store.
DataStore OpenDataStore(const std::filesystem::path& folder, bool required,
                        std::function<void(const std::string&)> warn);

// Empty when the store may live in `folder`; else one line saying why not: a
// store inside the content folder would write into what the game reads and
// what an install or a package ships.
std::string DataFolderProblem(const std::filesystem::path& folder,
                              const std::filesystem::path& contentDir);

}  // namespace stackyard::app
