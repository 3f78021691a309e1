/*
 * Keeps integers in a map that Load fills once from the storage's JSON text; SetInt updates the
 * map and hands all of it back as new text. Reads come from the map alone, so a refused write
 * loses nothing while the page is open. A write can fail at once, which SetInt passes on, or
 * later, when the page calls WriteFinished; both end in writeFailed_.
 */
#include "app/web/BrowserStore.h"

#include <limits>

#include <nlohmann/json.hpp>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace stackyard::app {

#ifdef __EMSCRIPTEN__
namespace {

// The page read the saved text before the game started (Module.savedStore,
// null when there is none) and commits each new text (Module.saveStore, 1
// when the write has started).
// clang-format off
EM_JS(char*, ReadPageStorage, (), {
    const text = Module.savedStore;
    if (typeof text !== "string") {
        return 0;
    }
    const size = lengthBytesUTF8(text) + 1;
    const buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
});

EM_JS(int, WritePageStorage, (const char* text), {
    try {
        return Module.saveStore ? Module.saveStore(UTF8ToString(text)) : 0;
    } catch (error) {
        return 0;
    }
});
// clang-format on

}  // namespace

BrowserStore::Storage BrowserStore::PageStorage() {
    Storage storage;
    storage.read = [](std::string& text) {
        char* found = ReadPageStorage();
        if (!found) {
            return false;
        }
        // ReadPageStorage allocated this buffer with _malloc, so the text is copied out and the
        // buffer freed here.
        text = found;
        free(found);
        return true;
    };
    storage.write = [](const std::string& text) { return WritePageStorage(text.c_str()) != 0; };
    return storage;
}
#endif

BrowserStore::BrowserStore(Storage storage, Warn warn)
    : storage_(std::move(storage)), warn_(std::move(warn)) {
    Load();
}

void BrowserStore::Load() {
    std::string text;
    if (!storage_.read || !storage_.read(text)) {
        return;
    }
    // With exceptions off, malformed text parses to a discarded value, which is not an object
    // either, so one check covers both cases.
    const nlohmann::json values = nlohmann::json::parse(text, nullptr, false);
    if (!values.is_object()) {
        warn_(std::string("saved progress in ") + kStorageKey +
              " is not a JSON object; starting afresh");
        return;
    }
    for (const auto& [key, value] : values.items()) {
        // Compared as 64-bit before narrowing, so 2147483648 is left out with a warning instead of
        // wrapping to a negative int.
        if (value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int>::min() &&
            value.get<int64_t>() <= std::numeric_limits<int>::max()) {
            values_[key] = static_cast<int>(value.get<int64_t>());
        } else {
            std::string shown = value.dump();
            // Longer text is cut to 37 bytes plus three dots, 40 in all.
            if (shown.size() > 40) {
                shown = shown.substr(0, 37) + "...";
            }
            warn_(std::string("saved value ") + nlohmann::json(key).dump() + " in " + kStorageKey +
                  " is " + shown + ", not a whole number; ignored");
        }
    }
}

int BrowserStore::GetInt(const std::string& key) const {
    const auto found = values_.find(key);
    return found != values_.end() ? found->second : 0;
}

void BrowserStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
    if (!storage_.write) {
        return;
    }
    if (!storage_.write(Text())) {
        WriteFinished(false);
    }
}

void BrowserStore::WriteFinished(bool ok) {
    // Warns only when writes go from working to failing; a success clears the flag, so a later
    // failure warns again.
    if (!ok && !writeFailed_) {
        warn_(std::string("the browser refused to save progress (") + kStorageKey +
              "); it lasts until the page closes");
    }
    writeFailed_ = !ok;
}

std::string BrowserStore::Text() const {
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        values[key] = value;
    }
    return values.dump();
}

}  // namespace stackyard::app
