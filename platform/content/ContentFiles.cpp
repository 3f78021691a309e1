/*
 * Reads a content folder into memory and sorts its files by their path. Read walks the tree,
 * settles what each entry really is, and only then reads the JSON files and passes them to Add,
 * while data files are noted by location. Problems are collected and the walk goes on where it
 * can. ReadDataFile later fetches the bytes of one data file, and NormalContentPath brings written
 * paths into the form used as keys here.
 */
#include "platform/content/ContentFiles.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

namespace stackyard {

namespace fs = std::filesystem;

namespace {

enum class FileKind { Scene, Template, Asset, Data };

// The order of the tests matters: "assets/hit.wav" is data because the extension is looked at
// before the folder, and a JSON file outside the three known folders is data too. Only the exact
// path of the scene file counts as the scene.
FileKind KindOf(std::string_view path) {
    if (path == ContentFiles::kSceneFile) {
        return FileKind::Scene;
    }
    if (!path.ends_with(".json")) {
        return FileKind::Data;
    }
    if (path.starts_with("levels/") || path.starts_with("templates/")) {
        return FileKind::Template;
    }
    if (path.starts_with("assets/")) {
        return FileKind::Asset;
    }
    return FileKind::Data;
}

// Compares path text only, so both paths must already have their links resolved. From base
// "/a/content", "/a/other" becomes "../other" and is refused; an empty result means that no
// relative path exists.
bool Inside(const fs::path& base, const fs::path& path) {
    const fs::path relative = path.lexically_relative(base);
    return !relative.empty() && *relative.begin() != "..";
}

// What a folder entry that is not a regular file is, for errors.
std::string NotRegular(const fs::file_status& status) {
    switch (status.type()) {
        case fs::file_type::fifo:
            return "a named pipe (FIFO)";
        case fs::file_type::character:
            return "a character device";
        case fs::file_type::block:
            return "a block device";
        case fs::file_type::socket:
            return "a socket";
        default:
            return "not a regular file";
    }
}

bool ReadText(const fs::path& file, std::string& text, std::string& problem) {
    std::error_code ec;
    // The size is checked before memory is taken for the text. A file of exactly kMaxFileBytes
    // still passes, and the shift by 20 turns bytes into MiB for the message.
    const auto size = fs::file_size(file, ec);
    if (ec) {
        problem = "cannot be read: " + ec.message();
        return false;
    }
    if (size > ContentFiles::kMaxFileBytes) {
        problem = "is larger than " + std::to_string(ContentFiles::kMaxFileBytes >> 20) + " MiB";
        return false;
    }
    // Binary mode keeps the byte count equal to the file size; with newline translation the read
    // could come up short and fail.
    std::ifstream in(file, std::ios::binary);
    text.resize(static_cast<size_t>(size));
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(size))) {
        problem = "cannot be read";
        return false;
    }
    return true;
}

}  // namespace

void ContentFiles::Add(std::string path, std::string text) {
    auto byPath = [](const ContentFile& a, const ContentFile& b) { return a.path < b.path; };
    auto insert = [&](std::vector<ContentFile>& into) {
        ContentFile file{std::move(path), std::move(text)};
        into.insert(std::upper_bound(into.begin(), into.end(), file, byPath), std::move(file));
    };
    // The kind is worked out before any branch moves the path away, and a single branch runs, so
    // path and text are moved once. A second scene or a data file with a known path replaces the
    // earlier one, while templates and assets of equal path are both kept.
    switch (KindOf(path)) {
        case FileKind::Scene:
            scene = ContentFile{std::move(path), std::move(text)};
            break;
        case FileKind::Template:
            insert(templates);
            break;
        case FileKind::Asset:
            insert(assets);
            break;
        case FileKind::Data:
            dataFiles[std::move(path)] = std::move(text);
            break;
    }
}

ContentFiles ContentFiles::Read(const fs::path& root) {
    ContentFiles files;
    std::error_code ec;
    const std::string rootName = root.string();
    if (!fs::is_directory(root, ec)) {
        files.errors.push_back({rootName, {}, "no such content folder"});
        return files;
    }
    // Link targets are compared with this path, so it must be free of links itself.
    const fs::path base = fs::canonical(root, ec);
    if (ec) {
        files.errors.push_back({rootName, {}, "cannot be opened: " + ec.message()});
        return files;
    }

    std::vector<std::pair<std::string, fs::path>> found;  // relative path, file to read
    fs::recursive_directory_iterator it(base, fs::directory_options::none, ec);
    const fs::recursive_directory_iterator end;
    if (ec) {
        files.errors.push_back({rootName, {}, "cannot be listed: " + ec.message()});
    }
    // A failure on one entry is reported and passed over; only a failing step to the next entry
    // ends the walk.
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        const std::string relative = path.lexically_relative(base).generic_string();
        // Looks at the entry without following it, otherwise a link could not be told from its
        // target.
        fs::file_status status = it->symlink_status(ec);
        if (ec) {
            files.errors.push_back({relative, {}, "cannot be read: " + ec.message()});
            ec.clear();
            continue;
        }
        // Records the problem twice: as an error of the tree, and by path so that content naming
        // this entry can be told why it is unusable.
        auto refuse = [&](std::string what) {
            files.errors.push_back({relative, {}, what});
            files.refused.emplace(relative, std::move(what));
        };
        fs::path target = path;
        if (fs::is_symlink(status)) {
            // Content may name only what lies inside the folder.
            const fs::path resolved = fs::weakly_canonical(path, ec);
            if (ec || !Inside(base, resolved)) {
                std::error_code ignored;
                const fs::file_status outside = fs::status(resolved, ignored);
                refuse("is a symbolic link leading outside the content folder" +
                       (fs::exists(outside) && !fs::is_regular_file(outside) &&
                                !fs::is_directory(outside)
                            ? ", to " + NotRegular(outside)
                            : std::string()));
                ec.clear();
                continue;
            }
            status = fs::status(resolved, ec);
            if (ec || !fs::exists(status)) {
                refuse("is a symbolic link to nothing");
                ec.clear();
                continue;
            }
            if (fs::is_directory(status)) {
                refuse("is a symbolic link to a folder; such links are not followed");
                continue;
            }
            if (!fs::is_regular_file(status)) {
                refuse("is a symbolic link to " + NotRegular(status) + ", not to a regular file");
                continue;
            }
            // The file is read from the resolved place but stays known by the path of the link.
            target = resolved;
        }
        if (fs::is_directory(status)) {
            continue;
        }
        if (!fs::is_regular_file(status)) {
            const std::string what = NotRegular(status);
            // The fallback text already says "not a regular file", so it is not appended a second
            // time.
            refuse(what == "not a regular file" ? "is not a regular file"
                                                : "is " + what + ", not a regular file");
            continue;
        }
        found.emplace_back(relative, target);
    }
    if (ec) {
        files.errors.push_back({rootName, {}, "cannot be listed: " + ec.message()});
    }

    // Directory iteration has no fixed order; sorting makes the load order and the order of errors
    // the same on each run.
    std::sort(found.begin(), found.end());
    for (auto& [relative, target] : found) {
        // Only the location is kept, so the size limit is not applied until ReadDataFile is
        // called.
        if (KindOf(relative) == FileKind::Data) {
            files.dataFiles[relative] = target.string();
            continue;
        }
        std::string text;
        std::string problem;
        if (!ReadText(target, text, problem)) {
            files.errors.push_back({relative, {}, problem});
            continue;
        }
        files.Add(relative, std::move(text));
    }
    if (!files.scene) {
        files.errors.push_back(
            {std::string(kSceneFile), {}, "missing: the content tree has no scene"});
    }
    return files;
}

std::optional<std::vector<uint8_t>> ReadDataFile(const std::string& file, std::string& problem) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (ec || !fs::exists(status)) {
        problem = "cannot be read: " + (ec ? ec.message() : std::string("no such file"));
        return std::nullopt;
    }
    // Tested before opening, since opening a named pipe for reading can block until something
    // writes to it.
    if (!fs::is_regular_file(status)) {
        problem = "cannot be read: " + NotRegular(status);
        return std::nullopt;
    }
    std::string text;
    if (!ReadText(file, text, problem)) {
        return std::nullopt;
    }
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::optional<std::string> NormalContentPath(std::string_view written, std::string& problem) {
    if (written.empty()) {
        problem = "is empty";
        return std::nullopt;
    }
    if (written.find('\0') != std::string_view::npos) {
        problem = "contains a NUL character";
        return std::nullopt;
    }
    if (written.find('\\') != std::string_view::npos) {
        problem = "uses '\\'; separate folders with '/'";
        return std::nullopt;
    }
    // Also refuses a drive prefix, such as "C:" at the start of "C:hit.wav".
    if (written.front() == '/' ||
        (written.size() >= 2 && std::isalpha(static_cast<unsigned char>(written[0])) &&
         written[1] == ':')) {
        problem = "is absolute; expected a path relative to the content folder";
        return std::nullopt;
    }
    std::string normal;
    size_t start = 0;
    // Splits at each '/': "audio//./hit.wav" gives "audio", "", "." and "hit.wav", of which the
    // first and last are kept. With a trailing slash start equals the size once, which yields one
    // more empty part.
    while (start <= written.size()) {
        size_t slash = written.find('/', start);
        if (slash == std::string_view::npos) {
            slash = written.size();
        }
        const std::string_view part = written.substr(start, slash - start);
        // Refused even where the path would stay inside, as in "a/../b.wav".
        if (part == "..") {
            problem = "climbs out with \"..\"; expected a path inside the content folder";
            return std::nullopt;
        }
        if (!part.empty() && part != ".") {
            if (!normal.empty()) {
                normal += '/';
            }
            normal += part;
        }
        start = slash + 1;
    }
    if (normal.empty()) {
        problem = "names no file";
        return std::nullopt;
    }
    return normal;
}

}  // namespace stackyard
