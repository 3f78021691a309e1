#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace stackyard {

// What the store looks at on disk before and after SQLite does: the store file and the siblings
// SQLite keeps beside it, seen as themselves (links are never followed).
namespace store_files {

// Siblings SQLite keeps beside the file; they belong to it and travel with it.
inline constexpr std::array<const char*, 3> kSiblingSuffixes = {"-wal", "-shm", "-journal"};

std::filesystem::path WithSuffix(std::filesystem::path path, const std::string& suffix);

// True when something (of any kind, a dangling link included) stands at `path`.
bool Exists(const std::filesystem::path& path);

// Why the store can't use what stands at the file's place or at a sibling's ("... is a directory,
// not a file"), or nothing when every one is a regular file or absent. Links are reported, not
// followed, so the store never reads or writes through one.
std::optional<std::string> CheckKinds(const std::filesystem::path& file);

// The header check on a regular file, opened without following links: nothing when it is empty
// (how SQLite starts a new database) or starts with SQLite's header.
enum class Header { Fine, NotADatabase, Unreadable };
Header CheckHeader(const std::filesystem::path& file, std::string& reason);

// The first <file>.corrupt-N not yet taken, so an earlier bad file is never overwritten.
std::filesystem::path FreeAsidePath(const std::filesystem::path& file);

// True when the file system holding `file` has no room left for an ordinary user.
bool DiskFull(const std::filesystem::path& file);

}  // namespace store_files
}  // namespace stackyard
