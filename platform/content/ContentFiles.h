#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentError.h"

namespace stackyard {

// One JSON file of a content tree, named by its path relative to the content folder.
struct ContentFile {
    std::string path;
    std::string text;
};

// A content tree read into memory, sorted by what each file is:
//   scene.json              the game scene
//   levels/**/*.json        level templates
//   templates/**/*.json     object templates (carriers, props, coins...)
//   assets/**/*.json        assets (materials, clips, sprites, controllers, fonts...)
//   anything else           data files that content names by path (WAV, TTF, PNG)
// Only files found inside the folder ever become reachable from content.
class ContentFiles {
public:
    static constexpr std::string_view kSceneFile = "scene.json";
    static constexpr size_t kMaxFileBytes = 16u << 20;

    // Reads every file below `root`. Symbolic links are followed only to files
    // inside the folder; problems with the tree itself are collected in `errors`.
    static ContentFiles Read(const std::filesystem::path& root);

    // Adds a file by hand (tests, fuzzing), sorted into place by its path. For a
    // data file, `text` is where it is on disk.
    void Add(std::string path, std::string text);

    std::optional<ContentFile> scene;
    std::vector<ContentFile> templates;
    std::vector<ContentFile> assets;
    std::map<std::string, std::string, std::less<>> dataFiles;  // path -> file on disk
    // Entries of the folder that are not usable files (a named pipe, a device, a
    // link leading out), by path, with what they are: content naming one is told
    // that rather than "no file".
    std::map<std::string, std::string, std::less<>> refused;
    ContentErrors errors;
};

// The bytes of a data file the content names (ContentPath::file), for checking
// or decoding it; nullopt with `problem` set when it cannot be read or is larger
// than ContentFiles::kMaxFileBytes.
std::optional<std::vector<uint8_t>> ReadDataFile(const std::string& file, std::string& problem);

// The normal form of a path written in content ("audio/./hit.wav" ->
// "audio/hit.wav"), or nullopt with `problem` set when it is empty, absolute,
// climbs out with "..", or uses '\' separators.
std::optional<std::string> NormalContentPath(std::string_view written, std::string& problem);

}  // namespace stackyard
