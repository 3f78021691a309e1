#include "app/output/OutputFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace stackyard::app {

namespace fs = std::filesystem;

namespace {

// `path` with every symlink and "..", "." resolved as far as it exists.
fs::path Resolved(const fs::path& path) {
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? fs::absolute(path, error).lexically_normal() : resolved;
}

bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    if (Resolved(a) == Resolved(b)) {
        return true;
    }
    return fs::exists(a, error) && fs::exists(b, error) && fs::equivalent(a, b, error) && !error;
}

bool Inside(const fs::path& path, const fs::path& folder) {
    const fs::path relative = Resolved(path).lexically_relative(Resolved(folder));
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

OutputFile::OutputFile(fs::path path) : path_(std::move(path)) {}

OutputFile::~OutputFile() {
    if (stream_.is_open()) {
        stream_.close();
    }
    if (!committed_ && !inPlace_ && !writing_.empty()) {
        std::error_code ignored;
        fs::remove(writing_, ignored);
    }
}

std::string OutputFile::Failure(const char* what) const {
    const int code = errno;
    return path_.string() + ": can't " + what + ": " +
           (code != 0 ? std::strerror(code) : "the write failed");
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
    writing_ = inPlace_ ? target_
                        : target_.parent_path() / ("." + target_.filename().string() + ".tmp-" +
                                                   std::to_string(::getpid()));
    errno = 0;
    stream_.open(writing_, std::ios::binary | std::ios::trunc);
    if (!stream_) {
        error = Failure("write");
        if (!inPlace_) {
            writing_.clear();  // nothing was created
        }
        return false;
    }
    return true;
}

bool OutputFile::Commit(std::string& error) {
    errno = 0;
    stream_.flush();
    if (!stream_) {
        error = Failure("write");
        stream_.close();
        return false;
    }
    stream_.close();
    if (stream_.fail()) {
        error = Failure("write");
        return false;
    }
    if (!inPlace_) {
        std::error_code ignored;
        if (fs::exists(target_, ignored)) {
            fs::permissions(writing_, fs::status(target_, ignored).permissions(), ignored);
        }
        if (std::rename(writing_.c_str(), target_.c_str()) != 0) {
            error = Failure("write");
            return false;
        }
    }
    committed_ = true;
    return true;
}

bool OutputFile::WriteAll(const std::string& bytes, std::string& error) {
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
        if (!fs::exists(output, error)) {
            continue;
        }
        for (auto it = fs::recursive_directory_iterator(folder, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (it->is_regular_file(error) && fs::equivalent(output, it->path(), error)) {
                return output.string() + " is " + it->path().string() +
                       " of the content folder";
            }
        }
    }
    return {};
}

}  // namespace stackyard::app
