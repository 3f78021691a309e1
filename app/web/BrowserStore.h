#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/store/KeyValueStore.h"

namespace stackyard::app {

// The store in a browser: every value in one JSON object, read once at start
// and written whole on every SetInt. The page keeps the text in IndexedDB
// with strict durability (so a save outlives a killed browser; see
// site/loader.js), read before the game starts. Text that is not a JSON
// object is ignored whole, and a value that is not a 32-bit integer is
// ignored alone, each with one line to `warn`; the next write replaces them.
// A write the browser refuses (storage full or switched off), at once or when
// it comes to commit, is reported once and the values live on in memory.
class BrowserStore : public KeyValueStore {
public:
    using Warn = std::function<void(const std::string&)>;
    // Where the values are kept: read the text (false when there is none) and
    // start writing it (false when the browser refuses at once; a write that
    // fails later is reported through WriteFinished).
    struct Storage {
        std::function<bool(std::string&)> read;
        std::function<bool(const std::string&)> write;
    };

    static constexpr const char* kStorageKey = "stackyard.store";

    BrowserStore(Storage storage, Warn warn);
    // The page's saves (Module.savedStore, Module.saveStore in loader.js).
    static Storage PageStorage();

    int GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }

    // How a started write ended (the page calls this once it is committed or refused).
    void WriteFinished(bool ok);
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
