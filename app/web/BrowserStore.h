#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/store/KeyValueStore.h"

namespace stackyard::app {

// The store in a browser: every value in one JSON object under one key of the
// page's storage (localStorage), read once at start and written whole on every
// SetInt, so progress survives a reload and a closed tab. Text that is not a
// JSON object is ignored whole, and a value that is not a 32-bit integer is
// ignored alone, each with one line to `warn`; the next write replaces them.
// A write the browser refuses (storage full or switched off) is reported once
// and the values live on in memory.
class BrowserStore : public KeyValueStore {
public:
    using Warn = std::function<void(const std::string&)>;
    // Where the values are kept: read the text (false when there is none) and
    // write it (false when the browser refuses). The page's storage by default.
    struct Storage {
        std::function<bool(std::string&)> read;
        std::function<bool(const std::string&)> write;
    };

    static constexpr const char* kStorageKey = "stackyard.store";

    BrowserStore(Storage storage, Warn warn);
    // The page's localStorage under kStorageKey.
    static Storage PageStorage();

    int GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }

    bool writeFailed() const { return writeFailed_; }

private:
    void Load();
    std::string Text() const;

    Storage storage_;
    Warn warn_;
    std::map<std::string, int> values_;  // sorted, so the text is stable
    bool writeFailed_ = false;
};

}  // namespace stackyard::app
