#include "app/runtime/DataFolder.h"

#include <string_view>
#include "app/output/OutputFile.h"

namespace stackyard::app {

namespace {

// Holds the store's warnings while it opens (the first explains a store that
// can't be used), then passes them on. Shared with the store's callback, which
// is called again on every failed save, long after the opening.
struct OpeningWarnings {
    std::function<void(const std::string&)> forward;
    bool opening = true;
    std::vector<std::string> held;

    void operator()(const std::string& line) {
        if (opening) {
            held.push_back(line);
        } else {
            forward(line);
        }
    }
};

}  // namespace

DataStore OpenDataStore(const std::filesystem::path& folder, bool required,
                        std::function<void(const std::string&)> warn) {
    DataStore data;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error && required) {
        data.error = folder.string() + ": can't create the data folder: " + error.message();
        return data;
    }
    auto warnings = std::make_shared<OpeningWarnings>();
    warnings->forward = std::move(warn);
    auto store = std::make_unique<SqliteStore>(
        folder / "store.db", [warnings](const std::string& line) { (*warnings)(line); });
    if (required && !store->IsDurable()) {
        // The store's own words, less what a default folder would do (play on in
        // memory): a folder the user named that can't be used stops the command.
        std::string why =
            warnings->held.empty() ? folder.string() + ": no usable store" : warnings->held.front();
        for (const std::string_view fallback :
             {"; keeping progress in memory this session",
              ", so progress this session is kept in memory only"}) {
            if (why.size() > fallback.size() &&
                why.compare(why.size() - fallback.size(), fallback.size(), fallback) == 0) {
                why.resize(why.size() - fallback.size());
            }
        }
        if (why.rfind("store: ", 0) == 0) {
            why.erase(0, 7);
        }
        data.error = why;
        return data;
    }
    warnings->opening = false;
    for (const std::string& line : warnings->held) {
        warnings->forward(line);
    }
    data.openWarnings = std::move(warnings->held);
    data.store = std::move(store);
    return data;
}

std::string DataFolderProblem(const std::filesystem::path& folder,
                              const std::filesystem::path& contentDir) {
    RunInputs content;
    content.folders.push_back(contentDir);
    const std::string inside = OutputOverlap(folder / "store.db", content);
    return inside.empty() ? std::string()
                          : folder.string() + ": the store would be written into the content (" +
                                inside + "); keep progress in a folder of its own";
}

}  // namespace stackyard::app
