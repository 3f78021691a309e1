#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"

namespace stackyard {

// The durable store: one SQLite file, every SetInt committed and synced before it returns, so a
// phone killed mid-game keeps what was saved. A file that can't be trusted is moved aside with a
// warning and replaced by a new empty one; if no file can be used at all, values live in memory.
class SqliteStore : public KeyValueStore {
public:
    using Warn = std::function<void(const std::string&)>;

    // Never throws: every problem becomes one line to `warn` (stderr when empty).
    SqliteStore(std::filesystem::path file, Warn warn);
    ~SqliteStore() override;

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) const override;

    // False once the store has fallen back to memory.
    bool IsDurable() const { return connection_ != nullptr; }
    const std::filesystem::path& File() const { return file_; }

    // `overridePath` when non-empty, else $XDG_DATA_HOME/stackyard/store.db, else
    // $HOME/.local/share/stackyard/store.db.
    static std::filesystem::path DefaultPath(const char* overridePath);

private:
    struct Connection;

    void Report(const std::string& line) const;

    std::filesystem::path file_;
    Warn warn_;
    std::unique_ptr<Connection> connection_;
    // Every value in the file, read once at open; reads never touch the disk.
    MemoryStore values_;
};

}  // namespace stackyard
