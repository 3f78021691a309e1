#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"

namespace stackyard {

// The durable store: one SQLite file, every SetInt committed and synced before it returns, so a
// phone killed mid-game keeps what was saved. A damaged file is moved aside with a warning and
// replaced by a new empty one; a value that can't be read costs only its own key. A store written
// by a newer version is read but never written. When the place can't be used (a link, a directory
// in the way, locked, a full disk) nothing is touched and values live in memory this session.
// A save that fails is one warning; the value stays in memory and is written with the next save.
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

    // False when values live in memory only: no usable file, or a newer version's file.
    bool IsDurable() const { return connection_ != nullptr; }
    // Keys whose latest value is in memory but not yet in the file (saves are failing).
    size_t UnsavedCount() const { return unsaved_.size(); }
    // Tries once more to write what is waiting; true when nothing is left unsaved.
    bool SaveWaiting();
    const std::filesystem::path& File() const { return file_; }

    // `overridePath` when non-empty, else $XDG_DATA_HOME/stackyard/store.db, else
    // $HOME/.local/share/stackyard/store.db.
    static std::filesystem::path DefaultPath(const char* overridePath);

private:
    struct Connection;

    void Report(const std::string& line) const;
    void OpenFile();
    // Writes every unsaved key in one transaction; false (reported once a streak) when it fails.
    bool SaveUnsaved();

    std::filesystem::path file_;
    Warn warn_;
    std::unique_ptr<Connection> connection_;
    // Every value in the file, read once at open; reads never touch the disk.
    MemoryStore values_;
    std::set<std::string> unsaved_;
    bool savingFailed_ = false;
};

}  // namespace stackyard
