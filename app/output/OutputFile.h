#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace stackyard::app {

// A file a command writes (a trace, a picture). The bytes go to a temporary
// file beside the asked path, which replaces it only once everything has been
// written and the file closed without error, so a failed write never leaves a
// partial file under the asked name. A path that exists and is not a regular
// file (a device such as /dev/full, a FIFO) is written in place. A symlink is
// followed: the file it points at is the one replaced.
class OutputFile {
public:
    explicit OutputFile(std::filesystem::path path);
    ~OutputFile();  // removes the temporary file unless committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False with `error` ("PATH: can't write: reason") when it can't be created.
    bool Open(std::string& error);
    std::ostream& stream() { return stream_; }
    // Flushes and closes the file and puts it in place; false with `error`
    // when any write, the close or the rename failed.
    bool Commit(std::string& error);
    // Writes all of `bytes` and commits.
    bool WriteAll(const std::string& bytes, std::string& error);

    const std::filesystem::path& path() const { return path_; }

private:
    class Buffer;
    std::string Failure(int code) const;

    std::filesystem::path path_;     // as asked
    std::filesystem::path target_;   // the file finally written: path_ with symlinks followed
    std::filesystem::path writing_;  // target_ itself, or the temporary file beside it
    std::unique_ptr<Buffer> buffer_;
    std::ostream stream_;
    bool inPlace_ = false;
    bool committed_ = false;
};

// The files and folders a run reads, which none of its outputs may be.
struct RunInputs {
    std::vector<std::filesystem::path> files;    // the script, the store and its journals
    std::vector<std::filesystem::path> folders;  // the content folder: nothing inside it
};

// Empty when `output` is none of the inputs, else one line saying which it is
// ("content/scene.json is inside the content folder content"). Other spellings
// of a path, symlinks and hard links count as the same file.
std::string OutputOverlap(const std::filesystem::path& output, const RunInputs& inputs);

}  // namespace stackyard::app
