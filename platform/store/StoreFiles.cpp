/*
 * Inspects the store's place on disk and changes nothing there. CheckKinds judges the file and its
 * siblings by path; CheckHeader then opens the file and judges its first 16 bytes, without relying
 * on that earlier look still being true. No state is kept between calls.
 */
#include "platform/store/StoreFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace stackyard::store_files {

namespace fs = std::filesystem;

namespace {

// Closes a descriptor on every path out.
class Descriptor {
public:
    // Takes ownership of fd. A failed open's -1 is accepted and not closed; copying is deleted
    // because two owners would close the same number twice.
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int Get() const { return fd_; }

private:
    int fd_;
};

const char* KindName(mode_t mode) {
    if (S_ISLNK(mode)) {
        return "a symbolic link (the store does not follow links)";
    }
    if (S_ISDIR(mode)) {
        return "a directory, not a file";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe, not a file";
    }
    if (S_ISSOCK(mode)) {
        return "a socket, not a file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device, not a file";
    }
    return "not a regular file";
}

}  // namespace

fs::path WithSuffix(fs::path path, const std::string& suffix) {
    path += suffix;
    return path;
}

bool Exists(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::optional<std::string> CheckKinds(const fs::path& file) {
    std::string problems;
    const auto check = [&problems](const fs::path& path) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            // A missing path is fine, since a new store has no files yet; after other errors the
            // kind stays unknown, so they are reported.
            if (errno != ENOENT) {
                problems += (problems.empty() ? "" : "; ") + path.string() +
                            " can't be looked at (" + std::strerror(errno) + ")";
            }
            return;
        }
        if (!S_ISREG(info.st_mode)) {
            problems +=
                (problems.empty() ? "" : "; ") + path.string() + " is " + KindName(info.st_mode);
        }
    };
    check(file);
    for (const char* suffix : kSiblingSuffixes) {
        check(WithSuffix(file, suffix));
    }
    if (problems.empty()) {
        return std::nullopt;
    }
    return problems;
}

Header CheckHeader(const fs::path& file, std::string& reason) {
    // O_NOFOLLOW: a link swapped in since CheckKinds is refused, not read through. O_NONBLOCK: a
    // pipe swapped in can't hang the open.
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT) {
            return Header::Fine;
        }
        reason = file.string() + " can't be read (" + std::strerror(errno) + ")";
        return Header::Unreadable;
    }
    struct stat info {};
    // Asks the open descriptor, not the path, so the answer is about the very file read below.
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        reason = file.string() + " is not a regular file";
        return Header::Unreadable;
    }
    static constexpr char kHeader[] = "SQLite format 3";  // 16 bytes with its terminating NUL
    char header[sizeof kHeader] = {};
    size_t got = 0;
    // A read may return fewer bytes than asked or be interrupted by a signal, so it repeats until
    // 16 are in or the file ends.
    while (got < sizeof header) {
        const ssize_t n = ::read(fd.Get(), header + got, sizeof header - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            reason = file.string() + " can't be read (" + std::strerror(errno) + ")";
            return Header::Unreadable;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    // An empty file is how SQLite itself starts a new database.
    if (got == 0) {
        return Header::Fine;
    }
    // A file cut short fails too: 10 bytes leave got at 10, which gives NotADatabase.
    if (got != sizeof header || std::memcmp(header, kHeader, sizeof header) != 0) {
        reason = "file is not a database: no SQLite header";
        return Header::NotADatabase;
    }
    return Header::Fine;
}

// A number is free only when the candidate and its would-be siblings are all absent: a leftover
// store.db.corrupt-1-wal rules out N = 1, so moved siblings can't land on older ones.
fs::path FreeAsidePath(const fs::path& file) {
    for (int n = 1;; ++n) {
        const fs::path candidate = WithSuffix(file, ".corrupt-" + std::to_string(n));
        bool taken = Exists(candidate);
        for (const char* suffix : kSiblingSuffixes) {
            taken = taken || Exists(WithSuffix(candidate, suffix));
        }
        if (!taken) {
            return candidate;
        }
    }
}

// A bare file name has no parent, so the current directory is asked. A failed statvfs, or a file
// system reporting zero blocks in total, does not count as full.
bool DiskFull(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    struct statvfs info {};
    return ::statvfs(folder.c_str(), &info) == 0 && info.f_blocks > 0 && info.f_bavail == 0;
}

}  // namespace stackyard::store_files
