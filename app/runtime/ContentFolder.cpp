/*
 * Returns a given folder unchecked, otherwise the first candidate that is an existing directory,
 * with the running program's own path supplying the install locations.
 */
#include "app/runtime/ContentFolder.h"

#include <vector>

namespace stackyard::app {

namespace fs = std::filesystem;

fs::path FindContentFolder(const std::optional<fs::path>& given, const fs::path& executable) {
    if (given) {
        return *given;
    }
    std::vector<fs::path> candidates;
    // An empty path skips both install candidates; /opt/bin/game yields /opt/bin/content, then
    // /opt/share/stackyard/content.
    if (!executable.empty()) {
        const fs::path bin = executable.parent_path();
        candidates.push_back(bin / "content");
        candidates.push_back(bin.parent_path() / "share" / "stackyard" / "content");
    }
    candidates.push_back("content");
    for (const fs::path& candidate : candidates) {
        // The error_code overload reports failure without throwing, so an unreadable candidate
        // just falls through to the next.
        std::error_code error;
        if (fs::is_directory(candidate, error)) {
            return candidate;
        }
    }
    return "content";
}

fs::path FindContentFolder(const std::optional<fs::path>& given) {
    return FindContentFolder(given, ExecutablePath());
}

fs::path ExecutablePath() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self;
}

}  // namespace stackyard::app
