#include "app/output/OutputFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace stackyard::app {

namespace fs = std::filesystem;

namespace {

// `path` with every symlink and "..", "." resolved as far as it exists.
fs::path Resolved(const fs::path& path) {
    // weakly_canonical accepts a path whose last parts don't exist yet, as with a new output. On
    // an error the path is only tidied as text, with its symlinks unresolved.
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? fs::absolute(path, error).lexically_normal() : resolved;
}

bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    if (Resolved(a) == Resolved(b)) {
        return true;
    }
    // Hard links have different resolved paths, so files that exist are also compared by identity.
    return fs::exists(a, error) && fs::exists(b, error) && fs::equivalent(a, b, error) && !error;
}

bool Inside(const fs::path& path, const fs::path& folder) {
    // Compares whole path components: from /a/content, /a/content/x.json is "x.json" and so
    // inside, while /a/content2 is "../content2" and outside. The folder itself gives "." and
    // counts as inside.
    const fs::path relative = Resolved(path).lexically_relative(Resolved(folder));
    return !relative.empty() && *relative.begin() != "..";
}

// Removes the temporaries of `target` that killed runs left beside it
// (".NAME.tmp-PID" whose process is gone): each run only ever names its own.
void RemoveStaleTemporaries(const fs::path& target) {
    // Piece by piece, as in Open: GCC 12 at -O2 warns falsely (-Wrestrict) on the chain.
    std::string prefix = ".";
    prefix += target.filename().string();
    prefix += ".tmp-";
    std::error_code error;
    for (fs::directory_iterator
             it(target.parent_path().empty() ? "." : target.parent_path(), error),
         end;
         !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix) || name.size() == prefix.size() ||
            name.size() > prefix.size() + 9 ||
            name.find_first_not_of("0123456789", prefix.size()) != std::string::npos) {
            continue;
        }
        const auto pid = static_cast<pid_t>(std::stol(name.substr(prefix.size())));
        std::error_code ignored;
        if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH &&
            fs::is_regular_file(fs::symlink_status(it->path(), ignored))) {
            fs::remove(it->path(), ignored);
        }
    }
}

}  // namespace

// Writes to a file descriptor and keeps the first error (errno) it met, so the
// reason reaches the message however long after the failure it is asked for.
class OutputFile::Buffer : public std::streambuf {
public:
    explicit Buffer(int fd) : fd_(fd) { setp(bytes_, bytes_ + sizeof bytes_); }
    ~Buffer() override { Close(); }

    int error() const { return error_; }
    // Writes what is buffered and closes; the first error, or 0.
    int Close() {
        // Commit closes first and the destructors call this again; fd_ at -1 makes the later calls
        // only return the stored error.
        if (fd_ >= 0) {
            sync();
            if (::close(fd_) != 0 && error_ == 0) {
                error_ = errno;
            }
            fd_ = -1;
        }
        return error_;
    }
    int Sync() {
        sync();
        if (error_ == 0 && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) {
            error_ = errno;  // EINVAL, EROFS: a device or pipe, which has nothing to sync
        }
        return error_;
    }

protected:
    // Called when the buffer is full. A successful Drain leaves it empty, so the pending character
    // has room.
    int_type overflow(int_type c) override {
        if (!Drain()) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Drain() ? 0 : -1; }

private:
    bool Drain() {
        const char* at = pbase();
        // write may take only part of the bytes: if 4096 of 65536 go out, the loop goes on with
        // the other 61440. An interrupted call is simply repeated.
        while (error_ == 0 && at < pptr()) {
            const ssize_t written = ::write(fd_, at, static_cast<size_t>(pptr() - at));
            if (written < 0 && errno != EINTR) {
                error_ = errno;
            } else if (written > 0) {
                at += written;
            }
        }
        // The buffer is emptied after a failure too; error_ stays set, so every later Drain fails
        // without writing.
        setp(bytes_, bytes_ + sizeof bytes_);
        return error_ == 0;
    }

    int fd_;
    int error_ = 0;
    char bytes_[1 << 16];
};

OutputFile::OutputFile(fs::path path) : path_(std::move(path)), stream_(nullptr) {}

OutputFile::~OutputFile() {
    if (buffer_) {
        buffer_->Close();
    }
    // In place, writing_ is the target itself and must not be deleted; it is empty when Open
    // failed or never ran.
    if (!committed_ && !inPlace_ && !writing_.empty()) {
        std::error_code ignored;
        fs::remove(writing_, ignored);
    }
}

std::string OutputFile::Failure(int code) const {
    return path_.string() +
           ": can't write: " + (code != 0 ? std::strerror(code) : "the write failed");
}

bool OutputFile::Open(std::string& error) {
    target_ = Resolved(path_);
    std::error_code statError;
    const fs::file_status status = fs::status(target_, statError);
    inPlace_ = fs::exists(status) && !fs::is_regular_file(status);
    if (fs::is_directory(status)) {
        error = path_.string() + ": is a folder, not a file";
        return false;
    }
    // Appended piece by piece: GCC 12 at -O2 warns falsely (-Wrestrict) on a
    // chain of string additions.
    std::string temporary = ".";
    temporary += target_.filename().string();
    temporary += ".tmp-";
    temporary += std::to_string(::getpid());
    writing_ = inPlace_ ? target_ : target_.parent_path() / temporary;
    if (!inPlace_) {
        std::error_code ignored;
        fs::remove(writing_, ignored);  // left by an earlier run of this process id
        RemoveStaleTemporaries(target_);
    }
    const int fd = ::open(writing_.c_str(),
                          O_WRONLY | O_CLOEXEC | (inPlace_ ? 0 : O_CREAT | O_TRUNC | O_EXCL), 0666);
    if (fd < 0) {
        error = Failure(errno);
        writing_.clear();  // nothing was created
        return false;
    }
    buffer_ = std::make_unique<Buffer>(fd);
    stream_.rdbuf(buffer_.get());
    return true;
}

bool OutputFile::Commit(std::string& error) {
    if (!buffer_) {
        error = Failure(EBADF);
        return false;
    }
    if (!inPlace_) {
        buffer_->Sync();  // the bytes on disk before the name points at them
    }
    // bad() also catches a failure that left no errno; the message then falls back to its general
    // wording.
    if (const int code = buffer_->Close(); code != 0 || stream_.bad()) {
        error = Failure(code);
        return false;
    }
    if (!inPlace_) {
        std::error_code ignored;
        // The rename brings the new file's mode with it, so an existing target's permissions are
        // copied over first. Failing to copy them doesn't stop the commit.
        if (fs::exists(target_, ignored)) {
            fs::permissions(writing_, fs::status(target_, ignored).permissions(), ignored);
        }
        if (std::rename(writing_.c_str(), target_.c_str()) != 0) {
            error = Failure(errno);
            return false;
        }
    }
    committed_ = true;
    return true;
}

bool OutputFile::WriteAll(const std::string& bytes, std::string& error) {
    // No check is needed here: a failed write marks the stream bad, and Commit reports it.
    stream_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return Commit(error);
}

std::string OutputOverlap(const fs::path& output, const RunInputs& inputs) {
    for (const fs::path& file : inputs.files) {
        if (SameFile(output, file)) {
            return output.string() + " is " + file.string() + ", which the run reads";
        }
    }
    for (const fs::path& folder : inputs.folders) {
        if (Inside(output, folder)) {
            return output.string() + " is inside the content folder " + folder.string();
        }
        // A hard link elsewhere to one of its files.
        std::error_code error;
        // An output that doesn't exist yet can't be a hard link to anything, so the folder need
        // not be walked.
        if (!fs::exists(output, error)) {
            continue;
        }
        for (auto it = fs::recursive_directory_iterator(folder, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (it->is_regular_file(error) && fs::equivalent(output, it->path(), error)) {
                return output.string() + " is " + it->path().string() + " of the content folder";
            }
        }
    }
    return {};
}

}  // namespace stackyard::app
