// Content that would hang or break the game once played is refused by the
// check, with the file and JSON path named: each case is a complete tree (the
// solo fixture, or the shipped tree where opponents or paint levels are needed)
// with one small change.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/commands/CheckCommand.h"
#include "app/runtime/ContentTypes.h"
#include "app/runtime/GameSession.h"
#include "game/flow/LevelTitle.h"
#include "platform/scene/AssetType.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/ComponentType.h"
#include "tests/platform/TempDir.h"

namespace stackyard::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The smaller tree, used by most cases. Both trees are only read from, as each case works on a
// copy.
const fs::path kSolo = fs::path(STACKYARD_FIXTURES) / "../app/fixtures/solo";
const fs::path kShipped = fs::path(STACKYARD_FIXTURES) / "../../content";

// Accepts comments in the file, and throws on malformed JSON. Comments are dropped in parsing, so
// a document written back no longer has them, which is harmless in a temporary copy.
json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, true, /*ignore_comments=*/true);
}

// Binary mode keeps every byte as given, which the sound and picture cases rely on. The unnamed
// stream closes at once, so the file is complete when the call returns.
void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// The JSON path and value of the `nth` component of `type` whose fields hold
// every value of `match`, objects before their children, in file order.
struct Found {
    // Written the way the check prints it, for example "/root/children/0/components/1".
    std::string path;
    // Points into the document that was searched. It holds only while that document lives and its
    // arrays are not resized.
    json* component = nullptr;
};

// Walks the object tree depth first and adds each hit to `found`, with `path` growing by one step
// per level. An object's own components come before those of its children, so the first entry is
// the one nearest the top of the file on that path. The object is not const because callers write
// through the pointers collected.
void FindComponents(json& object, const std::string& path, const std::string& type,
                    const json& match, std::vector<Found>& found) {
    // Asks with contains before indexing, since indexing a missing key of a non-const object would
    // insert a null and so change the file that is written back.
    if (json* components = object.contains("components") ? &object["components"] : nullptr) {
        for (size_t i = 0; i < components->size(); ++i) {
            json& component = (*components)[i];
            bool fits = component.value("type", "") == type;
            // Each key in `match` must be present and equal. An empty `match` skips the loop, so
            // the type alone decides.
            for (auto it = match.begin(); fits && it != match.end(); ++it) {
                fits = component.contains("fields") && component["fields"].contains(it.key()) &&
                       component["fields"][it.key()] == it.value();
            }
            if (fits) {
                found.push_back({path + "/components/" + std::to_string(i), &component});
            }
        }
    }
    if (object.contains("children")) {
        for (size_t i = 0; i < object["children"].size(); ++i) {
            FindComponents(object["children"][i], path + "/children/" + std::to_string(i), type,
                           match, found);
        }
    }
}

// Sets fields of one component of a content file.
struct Edit {
    // Relative to the root of the content tree, with forward slashes, as it also becomes the start
    // of the expected error line.
    std::string file;
    std::string type;
    // Fields not named here keep their authored values. An empty object changes nothing and serves
    // only to locate the component.
    json fields;                  // the values written over the authored ones
    json match = json::object();  // which component of the type: the first holding these
};

// Applies the edit and answers "FILE: PATH" of the component edited.
std::string Apply(const fs::path& root, const Edit& edit) {
    // Reads the file, changes the first component that fits and writes the whole document back.
    // The returned text has the form "levels/level01.json: /root/components/0", the same start an
    // error line has.
    json document = ReadJson(root / edit.file);
    std::vector<Found> found;
    // A scene has a list of objects, while a level or template has a single root, so the search
    // starts from different paths.
    if (document.contains("objects")) {
        for (size_t i = 0; i < document["objects"].size(); ++i) {
            FindComponents(document["objects"][i], "/objects/" + std::to_string(i), edit.type,
                           edit.match, found);
        }
    } else {
        FindComponents(document["root"], "/root", edit.type, edit.match, found);
    }
    // Reports an edit that no longer fits the fixture as a failure of its own. Otherwise the case
    // would run on content that was never changed, and the mismatch would be hard to explain.
    if (found.empty()) {
        ADD_FAILURE() << "no " << edit.type << " with " << edit.match << " in " << edit.file;
        return {};
    }
    // Only the first match is written to, even when several components fit. Use `match` to reach a
    // later one.
    for (auto it = edit.fields.begin(); it != edit.fields.end(); ++it) {
        (*found.front().component)["fields"][it.key()] = it.value();
    }
    WriteText(root / edit.file, document.dump(1));
    return edit.file + ": " + found.front().path;
}

// Splits the output so that it can be compared line by line. The newline at the end adds no empty
// entry.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The checksum a PNG chunk carries, worked out bit by bit without a table. It starts from all ones
// and is inverted at the end, as the PNG format requires.
uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            // The subtraction makes a mask out of the lowest bit: 1 gives all ones, so the
            // polynomial is mixed in, and 0 gives zero, so the step is only a shift.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Most significant byte first, the order PNG uses for its numbers. 100000 is 0x000186A0 and gives
// the bytes 00 01 86 A0. The braces build a string of exactly four chars, zero bytes included.
std::string Big32(uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

// The length counts the body alone, while the checksum covers the type and the body. Both have to
// be right, or a reader could refuse the chunk before it reaches the fault a case is about.
std::string PngChunk(const std::string& type, const std::string& body) {
    return Big32(static_cast<uint32_t>(body.size())) + type + body + Big32(Crc32(type + body));
}

// A PNG of the given size whose image data is `data` (not compressed pixels).
std::string Png(uint32_t width, uint32_t height, const std::string& data) {
    // The explicit length of 5 keeps the zero bytes, at which a plain literal would end. With the
    // two 4-byte sizes it makes the 13 bytes an IHDR body must have.
    const std::string header = Big32(width) + Big32(height) + std::string("\x08\x06\0\0\0", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + PngChunk("IDAT", data) +
           PngChunk("IEND", "");
}

// One row of the table: a tree to copy, what to alter in the copy, and the exact lines the check
// must then print. The members are filled in by position, so their order matters to every row.
struct Case {
    // Says what is wrong with the content. It also becomes the test's name, so it has to stay
    // unique once its punctuation is replaced.
    const char* what;
    fs::path base;
    std::vector<Edit> edits;
    // Lines expected; "@" stands for "FILE: PATH" of the first edit.
    std::vector<std::string> errors;
    // Runs before the edits, so it can create files or ids that they refer to. Rows that leave it
    // out get an empty function, which is skipped.
    std::function<void(const fs::path& root)> change = nullptr;  // besides the edits
};

// Found by gtest when it prints a parameter. Without it gtest would fall back to dumping the bytes
// of the struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

class AuthoredLimitsTest : public ::testing::TestWithParam<Case> {};

// Copies the base tree, applies the changes, runs the check with the game's real types and
// compares the printed lines with the row's. Everything happens inside a temporary folder, so the
// fixtures and the shipped content stay as they are.
TEST_P(AuthoredLimitsTest, TheCheckRefusesItNamingFileAndPath) {
    const Case& c = GetParam();
    test::TempDir dir;
    const fs::path root = dir.Path() / "content";
    fs::copy(c.base, root, fs::copy_options::recursive);
    // Has to come before the edits: the case of two levels spawning each other copies level01.json
    // to level02.json here, and its second edit then opens that copy.
    if (c.change) {
        c.change(root);
    }
    std::string at;
    for (const Edit& edit : c.edits) {
        const std::string where = Apply(root, edit);
        // Keeps the place of the first edit. The later edits are applied too, but "@" does not
        // refer to them.
        at = at.empty() ? where : at;
    }
    std::vector<std::string> expected;
    for (std::string line : c.errors) {
        // Only the "@" is replaced, and the rest of the line follows directly. So "@: ZoneDisplay:
        // ..." names the component, while "@/fields/propPrefab: ..." carries the path on to one of
        // its fields.
        if (line.starts_with("@")) {
            line = at + line.substr(1);
        }
        expected.push_back(line);
    }
    ComponentRegistry components;
    AssetRegistry assets;
    RegisterAllTypes(components, assets);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(CheckContent(root, components, assets, out, err, true), kExitFailed);
    // Matches the number of lines and their order as well, so one fault that sets off a second,
    // unexpected complaint fails the case.
    EXPECT_THAT(Lines(out.str()), ::testing::ElementsAreArray(expected));
}

// With nothing to match, this finds the first ZoneDisplay of the level, the one nearest the start
// in search order.
const Edit kFirstZone = {"levels/level01.json", "ZoneDisplay", json::object()};

// Works on a copy, so the shared constant keeps its empty fields for the other rows.
Edit FirstZone(json fields) {
    Edit edit = kFirstZone;
    edit.fields = std::move(fields);
    return edit;
}

// Leaves `match` at its default, so the edit goes to the first LevelManager in the scene.
Edit Manager(json fields) {
    return {"scene.json", "LevelManager", std::move(fields)};
}

// Edits the player's template and not an object in the scene, so error lines for these rows name
// templates/player.json.
Edit Player(json fields) {
    return {"templates/player.json", "PlayerDisplay", std::move(fields)};
}

// Swaps the whole file for the given bytes. The content is passed as a string that is already
// complete, so it may have been read from the very file being replaced.
void Replace(const fs::path& file, const std::string& bytes) {
    fs::remove(file);
    WriteText(file, bytes);
}

// Returns exactly `bytes` bytes. If the file were shorter, the rest would stay zero, so callers
// ask for no more than its size.
std::string Head(const fs::path& file, size_t bytes) {
    std::ifstream in(file, std::ios::binary);
    std::string text(bytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(bytes));
    return text;
}

// The common start of the errors for one asset. The index and the name both come from the
// fixture's list, so reordering sounds.json or sprites.json means changing these two as well.
const std::string kSounds = "assets/sounds.json: /assets/0: SoundClip \"Collect\": ";
const std::string kSprites = "assets/sprites.json: /assets/2: Sprite \"CoinIcon\": ";

// Most rows break one thing, so the expected list is a single line. Rows with no edits spell out
// the file themselves, as there is no "@" to stand for it.
INSTANTIATE_TEST_SUITE_P(
    Table, AuthoredLimitsTest,
    ::testing::Values(
        Case{"a zone pool of two thousand million props",
             kSolo,
             {FirstZone({{"spawnPropCount", 2000000000}})},
             {"@: ZoneDisplay: spawnPropCount 2000000000 is above the limit of 1000 props a "
              "zone"}},
        Case{"a zone whose prop template is its own level",
             kSolo,
             {FirstZone({{"propPrefab", {{"template", "levels/level01.json"}}}})},
             {"@/fields/propPrefab/template: instantiates template \"levels/level01.json\", "
              "which holds this component: it would copy itself without end"}},
        Case{"a zone whose prop is the level's own root by id",
             kSolo,
             {FirstZone({{"propPrefab", "levelRoot"}})},
             {"@/fields/propPrefab: instantiates template \"levels/level01.json\", which holds "
              "this component: it would copy itself without end"},
             [](const fs::path& root) {
                 // Gives the level's root an id, so that the edit can point the zone's prop at it
                 // by name and not through a template path.
                 json level = ReadJson(root / "levels/level01.json");
                 level["root"]["id"] = "levelRoot";
                 WriteText(root / "levels/level01.json", level.dump(1));
             }},
        Case{"two levels whose zones spawn each other",
             kSolo,
             {FirstZone({{"propPrefab", {{"template", "levels/level02.json"}}}}),
              {"levels/level02.json",
               "ZoneDisplay",
               {{"propPrefab", {{"template", "levels/level01.json"}}}}}},
             {"@/fields/propPrefab/template: instantiates template \"levels/level02.json\" -> "
              "template \"levels/level01.json\", which instantiates this again: they would copy "
              "each other without end"},
             [](const fs::path& root) {
                 // The second level begins as a copy of the first. The edits then point each at
                 // the other, which makes a cycle of two files.
                 fs::copy(root / "levels/level01.json", root / "levels/level02.json");
             }},
        Case{"a delivery budget of 1e30",
             kSolo,
             {Manager({{"wallOpenCount", 1e30}})},
             {"@: LevelManager: wallOpenCount 1e+30 is outside 0 (excluded) to 100"}},
        Case{"a delivery budget of a million",
             kSolo,
             {Manager({{"wallOpenCount", 1e6}})},
             {"@: LevelManager: wallOpenCount 1e+06 is outside 0 (excluded) to 100"}},
        Case{"no delivery budget",
             kSolo,
             {Manager({{"wallOpenCount", 0}})},
             {"@: LevelManager: wallOpenCount 0 is outside 0 (excluded) to 100"}},
        Case{"an empty scene",
             kSolo,
             {},
             {"scene.json: the scene has no GameManager; the game needs one: it holds the "
              "running flag and decides each level",
              "scene.json: the scene has no LevelManager; the game needs one: it spawns every "
              "level and keeps its registries",
              "scene.json: the scene has no CanvasManager; the game needs one: the main canvas "
              "shows the menu, the labels and the finish panel"},
             [](const fs::path& root) { WriteText(root / "scene.json", R"({"objects": []})"); }},
        Case{"a game manager that never starts",
             kSolo,
             {{"scene.json", "GameManager", json::object()}},
             {"@: GameManager is on an inactive object, so it never starts; the game needs an "
              "active GameManager: it holds the running flag and decides each level"},
             [](const fs::path& root) {
                 // Switches off the object and leaves the component in place, to tell a manager
                 // that is present but never starts from one that is absent. The edit of this row
                 // has no fields and only supplies the path for "@".
                 json scene = ReadJson(root / "scene.json");
                 scene["objects"][0]["active"] = false;
                 WriteText(root / "scene.json", scene.dump(1));
             }},
        Case{"a negative shop price",
             kSolo,
             {{"scene.json", "ButtonDisplay", {{"myPrice", -100}}}},
             {"@: ButtonDisplay: myPrice -100 is below 0"}},
        Case{"a level name too long for the menu's line",
             kShipped,
             {{"levels/level01.json", "LevelTitle", {{"title", "The Very First Little Hut"}}}},
             {"@: LevelTitle: title \"The Very First Little Hut\" is longer than 24 characters "
              "and would not fit the menu"}},
        Case{"a scene with no player",
             kSolo,
             {Manager({{"personPrefabList", json::array()}})},
             {"level 1 (Level 01 First Hut) cannot be decided: it has no player (personPrefabList "
              "names no "
              "carrier the player steers)"}},
        Case{"a level whose every box is of size 0",
             kSolo,
             {},
             {"level 1 (Level 01 First Hut) cannot be decided: it has no navigation mesh (no "
              "walkable ground "
              "under the level)"},
             [](const fs::path& root) {
                 // An edit reaches only the first match, and one remaining box could still give
                 // ground to walk on. So this collects all the boxes under the root and flattens
                 // each one. Replacing a field's value does not resize the component arrays, so
                 // the collected pointers hold through the loop.
                 json level = ReadJson(root / "levels/level01.json");
                 std::vector<Found> boxes;
                 FindComponents(level["root"], "/root", "BoxVolume", json::object(), boxes);
                 for (const Found& box : boxes) {
                     (*box.component)["fields"]["size"] = {0, 0, 0};
                 }
                 WriteText(root / "levels/level01.json", level.dump(1));
             }},
        Case{"a box wider than any level",
             kSolo,
             {{"levels/level01.json", "BoxVolume", {{"size", {1e30, 1, 1e30}}}}},
             {"@: BoxVolume: size.x: 1e+30 is longer than the 1000 m a collider may be",
              "@: BoxVolume: size.z: 1e+30 is longer than the 1000 m a collider may be"}},
        Case{"a player who may carry nothing",
             kSolo,
             {Player({{"maxCollectCount", 0}})},
             {"@: PlayerDisplay: maxCollectCount 0 is outside 1 to 1000"}},
        Case{"a player who may carry less than nothing",
             kSolo,
             {Player({{"maxCollectCount", -3}})},
             {"@: PlayerDisplay: maxCollectCount -3 is outside 1 to 1000"}},
        Case{"a paint resolution below 1",
             kSolo,
             {Player({{"fillExponent", 0}})},
             {"@: PlayerDisplay: fillExponent 0 is outside 1 to 5"}},
        Case{"a hand hint moving against the drag",
             kSolo,
             {{"scene.json", "TapTutorail", {{"offset", -90.0}}}},
             {"@: TapTutorail: offset -90 is negative: the hand would move against the drag"}},
        Case{"a paint zone whose prop has no paint mesh",
             kSolo,
             {FirstZone({{"brick", false}, {"myIndex", 3}}),
              {"templates/paint_prop.json", "PropDisplay", {{"myPaintMesh", nullptr}}}},
             {"@: ZoneDisplay: paintPropPrefab (PaintProp) needs a PropDisplay whose "
              "myPaintMesh names the paint mesh"}},
        Case{"a material level whose colour list is shorter than the labels need",
             kSolo,
             {Manager({{"materialMode", true}, {"houseColorList", json::array()}}),
              {"levels/level01.json", "GateDisplay", {{"paint", true}}}},
             {"@: LevelManager: levelPrefabsList[0] (Level 01 First Hut) labels its gates with "
              "colour index 0 but houseColorList has 0 entries"}},
        Case{"an opponent's gate without a stand point",
             kShipped,
             {{"levels/level01.json", "GateDisplay", {{"myPersonPos", nullptr}}, {{"myIndex", 2}}}},
             {"scene.json: /objects/1/components/1: LevelManager: levelPrefabsList[0] (Level 01 "
              "First Hut): gate \"Site2\" of personPrefabList[0] (Rosa) has no "
              "myPersonPos, the point its opponent stands on to deliver"}},
        Case{"a 0-byte sound",
             kSolo,
             {},
             {kSounds + "audio/collect.wav: not a WAV file (no RIFF/WAVE header)"},
             [](const fs::path& root) { Replace(root / "audio/collect.wav", ""); }},
        Case{"a sound of garbage",
             kSolo,
             {},
             {kSounds + "audio/collect.wav: not a WAV file (no RIFF/WAVE header)"},
             [](const fs::path& root) {
                 // Long enough to hold a full header, so it is refused for what it contains and
                 // not for being too short, unlike the empty file above.
                 Replace(root / "audio/collect.wav", std::string(4096, '\x5a'));
             }},
        Case{"a sound cut short",
             kSolo,
             {},
             {kSounds + "audio/collect.wav: cut short: its data chunk lacks 3000 of its bytes"},
             [](const fs::path& root) {
                 const fs::path wav = root / "audio/collect.wav";
                 // The size and the remaining bytes are read while the arguments are worked out,
                 // before Replace removes the file. Cutting 3000 bytes off the end leaves the
                 // header's length as it was, and the message reports exactly that difference.
                 Replace(wav, Head(wav, fs::file_size(wav) - 3000));
             }},
        Case{"a sound cut inside its header",
             kSolo,
             {},
             {kSounds + "audio/collect.wav: broken fmt chunk"},
             [](const fs::path& root) {
                 const fs::path wav = root / "audio/collect.wav";
                 // The RIFF/WAVE header takes 12 bytes and a chunk's own header 8, so 30 bytes
                 // leave 10 for the format chunk that follows, fewer than the 16 it needs.
                 Replace(wav, Head(wav, 30));
             }},
        Case{"a picture of garbage",
             kSolo,
             {},
             {kSprites + "sprites/coin.png: not a PNG file (no PNG signature)"},
             [](const fs::path& root) {
                 // The first byte already differs from the PNG signature, so the check stops
                 // before it looks for any size.
                 Replace(root / "sprites/coin.png", std::string(512, '\x17'));
             }},
        Case{"a picture of 100000 x 100000 pixels",
             kSolo,
             {},
             {kSprites + "sprites/coin.png: 100000 x 100000 pixels; a sprite is 1 to 2048 pixels "
                         "on a side"},
             [](const fs::path& root) {
                 // The chunks and their checksums are well formed, so the size in the header can
                 // be read. The expected message is about that size and not the unusable pixel
                 // data, so no picture this large has to be unpacked.
                 Replace(root / "sprites/coin.png", Png(100000, 100000, "garbage"));
             }},
        Case{"a picture whose pixels are garbage",
             kSolo,
             {},
             {kSprites + "sprites/coin.png: cannot be decoded (bad zlib header)"},
             [](const fs::path& root) {
                 // A size of 16 x 16 lies within the 1 to 2048 allowed, so the check goes on to
                 // the pixel data. Its first byte, 0x17, has 7 in the low four bits where zlib
                 // needs method 8, hence the complaint about the header.
                 Replace(root / "sprites/coin.png", Png(16, 16, std::string(64, '\x17')));
             }}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // gtest accepts only letters, digits and underscores here, so "no delivery budget" becomes
        // "no_delivery_budget". Two descriptions that differ only in punctuation would end up with
        // the same name, which gtest refuses.
        std::string name;
        for (char ch : std::string(info.param.what)) {
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

// Session start refuses the same scene the check does, naming the manager.
TEST(AuthoredLimitsTest, ATitlesLengthIsCountedInCharacters) {
    // Fills the limit exactly: 24 characters that take 48 bytes in UTF-8. A count of bytes would
    // reject this title, so passing shows that characters are counted.
    std::string accented;
    for (int i = 0; i < 24; ++i) {
        accented += "\u00e9";  // two bytes each
    }
    LevelTitle title;
    title.title = accented;
    AuthoredCheck fits;
    title.CheckAuthored(fits);
    EXPECT_TRUE(fits.ok()) << ::testing::PrintToString(fits.errors());
    // One more character makes 25, the first length over the limit.
    title.title += "e";
    // A new collector, so that its verdict is about the longer title alone.
    AuthoredCheck tooLong;
    title.CheckAuthored(tooLong);
    EXPECT_FALSE(tooLong.ok());
}

// Opening a session must refuse such a scene by itself, because a game can be started without the
// check having been run first.
TEST(AuthoredLimitsTest, ASessionDoesNotStartWithoutARequiredManager) {
    test::TempDir dir;
    const fs::path root = dir.Path() / "content";
    fs::copy(kSolo, root, fs::copy_options::recursive);
    json scene = ReadJson(root / "scene.json");
    // The component stays in the file, so the expected message is about an inactive object and not
    // a missing manager. The index is the one that appears in the path "/objects/1" below.
    scene["objects"][1]["active"] = false;  // the level manager's object
    WriteText(root / "scene.json", scene.dump(1));
    SessionOptions options;
    options.contentDir = root;
    std::vector<std::string> errors;
    // Failure shows in two ways: no session is returned, and `errors` holds the reason. The
    // options are moved from and must not be used after this call.
    EXPECT_EQ(GameSession::Open(std::move(options), errors), nullptr);
    // Exactly one entry is expected, so the other managers, which are still active, must not be
    // reported along with this one.
    EXPECT_THAT(errors, ::testing::ElementsAre(
                            "scene.json: /objects/1/components/1: LevelManager is on an inactive "
                            "object, so it never starts; the game needs an active LevelManager: "
                            "it spawns every level and keeps its registries"));
}

}  // namespace
}  // namespace stackyard::app
