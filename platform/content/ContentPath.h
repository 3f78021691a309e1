#pragma once

#include <string>
#include <string_view>

#include "platform/scene/Fields.h"

namespace stackyard {

// A field naming a file of the content tree (an audio clip, a font, a sprite
// image). Content writes it as a plain string relative to the content folder,
// "audio/collect.wav"; the loader accepts only files it found inside the tree
// (no absolute paths, no "..", no symbolic links leading out) and fills in where
// the file is on disk.
struct ContentPath {
    static constexpr std::string_view kStructName = "ContentPath";

    std::string path;  // as written, relative to the content folder
    std::string file;  // the file on disk, ready to open; empty when unset

    bool empty() const { return path.empty(); }
    bool operator==(const ContentPath&) const = default;

    static void Describe(Describer<ContentPath>& d) {
        d.Field("path", &ContentPath::path).Field("file", &ContentPath::file);
    }
};

}  // namespace stackyard
