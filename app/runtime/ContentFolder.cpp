/*
 * Picks the content folder to play and, separately, words the reason it can't be played. Both walk
 * the same Candidates list, so the message names the places the search tries, in order. The
 * one-argument overloads supply ExecutablePath's result.
 */
#include "app/runtime/ContentFolder.h"

#include <vector>

namespace stackyard::app {

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> Candidates(const fs::path& executable) {
    std::vector<fs::path> candidates;
    // Without a known executable only the current folder's "content" is left to try.
    if (!executable.empty()) {
        const fs::path bin = executable.parent_path();
        candidates.push_back(bin / "content");
        // For /usr/bin/game this is /usr/share/stackyard/content.
        candidates.push_back(bin.parent_path() / "share" / "stackyard" / "content");
    }
    candidates.push_back("content");
    return candidates;
}

}  // namespace

fs::path FindContentFolder(const std::optional<fs::path>& given, const fs::path& executable) {
    if (given) {
        return *given;
    }
    for (const fs::path& candidate : Candidates(executable)) {
        // Taking an error code keeps an unreadable candidate from throwing; it counts as no folder
        // and the search goes on.
        std::error_code error;
        if (fs::is_directory(candidate, error)) {
            return candidate;
        }
    }
    return "content";
}

std::string ContentFolderProblem(const std::optional<fs::path>& given, const fs::path& executable) {
    std::error_code error;
    // Checked before FindContentFolder, whose fallback to "content" would hide the other places
    // looked in.
    if (!given) {
        const std::vector<fs::path> candidates = Candidates(executable);
        bool found = false;
        for (const fs::path& candidate : candidates) {
            found = found || fs::is_directory(candidate, error);
        }
        if (!found) {
            std::string looked;
            for (size_t i = 0; i < candidates.size(); ++i) {
                // Three places read "a, b and c", two read "a and b".
                looked += i == 0 ? "" : i + 1 == candidates.size() ? " and " : ", ";
                looked += (candidates[i].is_relative() ? "./" : "") + candidates[i].string();
            }
            return "no content folder: looked for " + looked + "; give one with --content DIR";
        }
    }
    const fs::path dir = FindContentFolder(given, executable);
    // Follows symlinks, so a linked folder passes. If the status can't be read, exists() is false
    // and the folder is reported as missing.
    const fs::file_status status = fs::status(dir, error);
    if (!fs::exists(status)) {
        return dir.string() + ": no such content folder";
    }
    if (!fs::is_directory(status)) {
        return dir.string() + ": not a content folder (not a folder at all)";
    }
    if (!fs::is_regular_file(dir / "scene.json", error)) {
        return dir.string() + ": not a content folder (it has no scene.json)";
    }
    return {};
}

std::string ContentFolderProblem(const std::optional<fs::path>& given) {
    return ContentFolderProblem(given, ExecutablePath());
}

fs::path FindContentFolder(const std::optional<fs::path>& given) {
    return FindContentFolder(given, ExecutablePath());
}

fs::path ExecutablePath() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    // A failed read gives the empty path that Candidates checks for.
    return error ? fs::path() : self;
}

}  // namespace stackyard::app
