/*
 * Checks how content paths are normalised, how a content folder is sorted into scene, templates,
 * assets and data files, and how refusals are worded. The path cases form a plain table that
 * touches no disk. The other tests build throwaway trees, read them back and compare the errors as
 * text, so a change of wording fails here. The last test goes through the whole loader, because
 * one bad file must be reported both by the folder scan and by the field that names it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "platform/content/ContentFiles.h"
#include "platform/content/ContentLoader.h"
#include "tests/platform/TempDir.h"
#include "tests/platform/content/TestTypes.h"

namespace stackyard {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// In the table a row fills either normal or problem, never both, so an accepted path must also
// leave the problem text empty.
struct PathCase {
    std::string written;
    std::string normal;  // empty: refused
    std::string problem;
};

TEST(ContentPaths, AreRelativeAndStayInsideTheFolder) {
    // Only a whole ".." segment counts as climbing, so "fonts/a..b.ttf" passes. "audio/../../x"
    // enters one folder and leaves two, which ends above the root. The NUL row gives its length,
    // 3, because a string built from the bare literal would stop at "a" and be accepted.
    const PathCase cases[] = {
        {"audio/hit.wav", "audio/hit.wav", ""},
        {"./audio//hit.wav", "audio/hit.wav", ""},
        {"fonts/a..b.ttf", "fonts/a..b.ttf", ""},
        {"", "", "is empty"},
        {"/etc/passwd", "", "is absolute; expected a path relative to the content folder"},
        {"C:/x.wav", "", "is absolute; expected a path relative to the content folder"},
        {"..", "", "climbs out with \"..\"; expected a path inside the content folder"},
        {"audio/../../x", "", "climbs out with \"..\"; expected a path inside the content folder"},
        {"audio\\hit.wav", "", "uses '\\'; separate folders with '/'"},
        {std::string("a\0b", 3), "", "contains a NUL character"},
        {"./", "", "names no file"},
    };
    for (const PathCase& c : cases) {
        std::string problem;
        const auto normal = NormalContentPath(c.written, problem);
        // A refusal returns no value, and value_or turns that into the empty string the table uses
        // for refused paths.
        EXPECT_EQ(normal.value_or(""), c.normal) << c.written;
        EXPECT_EQ(problem, c.problem) << c.written;
    }
}

// Parent folders come first because ofstream creates none. The temporary stream closes at the end
// of its statement, so the text is on disk before the caller goes on.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Copies the texts out, so callers may pass the errors of a temporary result. The order is kept,
// which matters where ElementsAre is used.
std::vector<std::string> Lines(const ContentErrors& errors) {
    std::vector<std::string> lines;
    for (const ContentError& error : errors) {
        lines.push_back(error.ToString());
    }
    return lines;
}

TEST(ContentFilesRead, SortsFilesByKindAndFollowsNoLinkOutOfTheFolder) {
    test::TempDir outside;
    Write(outside.Path() / "secret.wav", "secret");
    test::TempDir dir;
    const fs::path root = dir.Path() / "content";
    Write(root / "scene.json", R"({"objects": []})");
    Write(root / "levels/one.json", "{}");
    Write(root / "templates/props/crate.json", "{}");
    Write(root / "assets/paints.json", "{}");
    Write(root / "audio/hit.wav", "RIFF");
    // Lies at the top but is not scene.json, so despite its extension it must end up among the
    // data files.
    Write(root / "notes.json", "not content");
    fs::create_directories(root / "linked");
    fs::create_symlink(root / "audio/hit.wav", root / "linked/hit.wav");
    fs::create_symlink(outside.Path() / "secret.wav", root / "linked/secret.wav");
    // A relative link resolves from its own folder: from content/linked, three steps up pass
    // content and the temporary folder and end above both.
    fs::create_symlink("../../../", root / "linked/up");
    // The target is inside the root, yet a link to a folder is refused, so the sound must not
    // appear again as linked/audio/hit.wav.
    fs::create_symlink(root / "audio", root / "linked/audio");
    fs::create_symlink(root / "missing.wav", root / "linked/dangling.wav");

    const ContentFiles files = ContentFiles::Read(root);
    ASSERT_TRUE(files.scene);
    EXPECT_EQ(files.scene->text, R"({"objects": []})");
    std::vector<std::string> templates;
    for (const ContentFile& file : files.templates) {
        templates.push_back(file.path);
    }
    EXPECT_THAT(templates, ElementsAre("levels/one.json", "templates/props/crate.json"));
    ASSERT_EQ(files.assets.size(), 1u);
    EXPECT_EQ(files.assets[0].path, "assets/paints.json");

    std::vector<std::string> data;
    for (const auto& [path, file] : files.dataFiles) {
        data.push_back(path);
        // Compares the file on disk rather than the spelling, so linked/hit.wav passes whether the
        // link or its target was stored.
        EXPECT_TRUE(fs::equivalent(file, root / path)) << path;
        EXPECT_TRUE(fs::path(file).is_absolute()) << path;
    }
    EXPECT_THAT(data, ElementsAre("audio/hit.wav", "linked/hit.wav", "notes.json"));
    EXPECT_THAT(Lines(files.errors),
                UnorderedElementsAre(
                    "linked/secret.wav: is a symbolic link leading outside the content folder",
                    "linked/up: is a symbolic link leading outside the content folder",
                    "linked/audio: is a symbolic link to a folder; such links are not followed",
                    "linked/dangling.wav: is a symbolic link to nothing"));
}

TEST(ContentFilesRead, ReportsAMissingFolderOrScene) {
    test::TempDir dir;
    EXPECT_THAT(Lines(ContentFiles::Read(dir.Path() / "nowhere").errors),
                ElementsAre((dir.Path() / "nowhere").string() + ": no such content folder"));
    // The folder now exists and holds a level, so the absent scene is the one error left.
    Write(dir.Path() / "levels/one.json", "{}");
    EXPECT_THAT(Lines(ContentFiles::Read(dir.Path()).errors),
                ElementsAre("scene.json: missing: the content tree has no scene"));
}

// A file path naming something that stands in for a sound file is told what
// that is, both where the folder holds it and where content names it.
TEST(ContentFilesRead, AFilePathNamingNoRegularFileSaysWhatItIs) {
    // The make function puts something other than a plain file at wav, and the text in "is" must
    // then end both expected errors.
    struct Case {
        const char* what;
        std::function<void(const fs::path& wav, const fs::path& outside)> make;
        std::string is;
    };
    const Case cases[] = {
        {"a link leading out",
         [](const fs::path& wav, const fs::path& outside) {
             Write(outside / "secret.wav", "x");
             fs::create_symlink(outside / "secret.wav", wav);
         },
         "is a symbolic link leading outside the content folder"},
        {"a link to /dev/zero",
         [](const fs::path& wav, const fs::path&) { fs::create_symlink("/dev/zero", wav); },
         "is a symbolic link leading outside the content folder, to a character device"},
        {"a named pipe",
         [](const fs::path& wav, const fs::path&) { ASSERT_EQ(::mkfifo(wav.c_str(), 0600), 0); },
         "is a named pipe (FIFO), not a regular file"},
        {"a link to a named pipe inside",
         [](const fs::path& wav, const fs::path&) {
             ASSERT_EQ(::mkfifo((wav.parent_path() / "pipe").c_str(), 0600), 0);
             // The target "pipe" is resolved from the link's own folder, audio, where the pipe was
             // just made.
             fs::create_symlink("pipe", wav);
         },
         "is a symbolic link to a named pipe (FIFO), not to a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh folders for each case, since neither a link nor a pipe can be made where a file
        // already exists.
        test::TempDir outside;
        test::TempDir dir;
        Write(dir.Path() / "scene.json", R"({"objects": [{"components": [
            {"type": "Holder", "fields": {"sound": "audio/hit.wav"}}]}]})");
        // Must come before make, as neither mkfifo nor create_symlink creates parent folders.
        fs::create_directories(dir.Path() / "audio");
        c.make(dir.Path() / "audio/hit.wav", outside.Path());
        ComponentRegistry components;
        AssetRegistry assets;
        contenttest::RegisterTestTypes(components, assets);
        const ContentLoadResult result = ContentLoader(components, assets).Load(dir.Path());
        EXPECT_FALSE(result.ok());
        // Both lines must be present, while further errors are allowed. The second starts with the
        // place in the scene: first object, first component, field "sound".
        EXPECT_THAT(
            Lines(result.errors),
            ::testing::IsSupersetOf({"audio/hit.wav: " + c.is,
                                     "scene.json: /objects/0/components/0/fields/sound: path "
                                     "\"audio/hit.wav\" cannot be used: it " +
                                         c.is}));
    }
}

}  // namespace
}  // namespace stackyard
