#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace stackyard::app {

// The content folder a command plays, looked for the way installed games do:
//   1. the folder given (--content DIR, or check's DIR), as it is;
//   2. "content" beside the executable (where the build links it);
//   3. "../share/stackyard/content" from the executable's folder (where
//      `cmake --install` and the Debian package put it);
//   4. "content" in the current folder.
// When none of 2-4 is a folder, "content", so the error names what was missing.
std::filesystem::path FindContentFolder(const std::optional<std::filesystem::path>& given,
                                        const std::filesystem::path& executable);
// The same, from the running program's own path (/proc/self/exe).
std::filesystem::path FindContentFolder(const std::optional<std::filesystem::path>& given);

// Why the content a command would play can't be played, in one line naming
// the folder (or, with none given and none found, every place looked in);
// empty when it is a folder holding a scene.json. Cheap: nothing is walked.
std::string ContentFolderProblem(const std::optional<std::filesystem::path>& given,
                                 const std::filesystem::path& executable);
std::string ContentFolderProblem(const std::optional<std::filesystem::path>& given);

// The running program's path; empty when the system does not say.
std::filesystem::path ExecutablePath();

}  // namespace stackyard::app
