// Content figures: loading and validating a whole content tree the size of the
// game's (a scene, eight level templates of about 100 objects, carrier and prop
// templates, materials and clips), from disk and from memory; and the game's
// own content: loading it, and starting a session to its first frame.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/runtime/ContentTypes.h"
#include "app/runtime/GameSession.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/ContentPath.h"
#include "platform/content/JsonReader.h"
#include "platform/scene/AssetType.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/ComponentType.h"

// GCC 12 reports a false -Wrestrict overlap in std::string concatenation at -O2.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace stackyard {
namespace {

namespace fs = std::filesystem;

// Types shaped like the game's: kinds and indices, lists of references, assets.
struct Mat : Asset {
    STACKYARD_ASSET(Mat)
    Color color;
    // Assets() writes this color as three numbers, while RendererJson() gives a renderer's own as
    // a hex string, so a load meets both spellings.
    static void Describe(Describer<Mat>& d) { d.Field("color", &Mat::color); }
};

struct Clip : Asset {
    STACKYARD_ASSET(Clip)
    ContentPath file;
    float volume = 1.0f;
    static void Describe(Describer<Clip>& d) {
        d.Field("file", &Clip::file).Field("volume", &Clip::volume);
    }
};

// The material is written as an asset's name, such as "Mat3", not as an object id, and has to
// match a name from Assets().
class Renderer : public Component {
    STACKYARD_COMPONENT(Renderer)
public:
    std::string mesh = "cube";
    AssetRef<Mat> material;
    Color color;
    glm::vec3 offset{0.0f};
    static void Describe(Describer<Renderer>& d) {
        d.Field("mesh", &Renderer::mesh)
            .Field("material", &Renderer::material)
            .Field("color", &Renderer::color)
            .Field("offset", &Renderer::offset);
    }
};

class Box : public Component {
    STACKYARD_COMPONENT(Box)
public:
    glm::vec3 size{1.0f};
    glm::vec3 center{0.0f};
    bool trigger = false;
    static void Describe(Describer<Box>& d) {
        d.Field("size", &Box::size).Field("center", &Box::center).Field("trigger", &Box::trigger);
    }
};

// Level() gives these an id of their own, so that a gate can list the component itself rather than
// the object it sits on.
class Piece : public Component {
    STACKYARD_COMPONENT(Piece)
public:
    bool brick = false;
    bool metal = false;
    bool wood = false;
    int colorIndex = 0;
    static void Describe(Describer<Piece>& d) {
        d.Field("brick", &Piece::brick)
            .Field("metal", &Piece::metal)
            .Field("wood", &Piece::wood)
            .Field("colorIndex", &Piece::colorIndex);
    }
};

// Mixes three kinds of reference, filled in by Level(): components by component id, one object by
// object id, and assets by name.
class Gate : public Component {
    STACKYARD_COMPONENT(Gate)
public:
    int myIndex = 0;
    int myFloor = 0;
    bool paint = false;
    float boingDuration = 0.2f;
    std::vector<Ref<Piece>> pieceList;
    Ref<SceneObject> arrow;
    std::vector<AssetRef<Mat>> materials;
    static void Describe(Describer<Gate>& d) {
        d.Field("myIndex", &Gate::myIndex)
            .Field("myFloor", &Gate::myFloor)
            .Field("paint", &Gate::paint)
            .Field("boingDuration", &Gate::boingDuration)
            .Field("pieceList", &Gate::pieceList)
            .Field("arrow", &Gate::arrow)
            .Field("materials", &Gate::materials);
    }
    // The piece loop in Level() supplies twelve, so the generated gates pass this test.
    void CheckAuthored(AuthoredCheck& check) const override {
        if (pieceList.empty()) {
            check.Error("pieceList is empty");
        }
    }
};

class Zone : public Component {
    STACKYARD_COMPONENT(Zone)
public:
    int kind = 0;
    int spawnPropCount = 0;
    std::string label;
    std::vector<Ref<SceneObject>> spawnPoints;
    Ref<SceneObject> propPrefab;
    static void Describe(Describer<Zone>& d) {
        d.Field("kind", &Zone::kind)
            .Field("spawnPropCount", &Zone::spawnPropCount)
            .Field("label", &Zone::label)
            .Field("spawnPoints", &Zone::spawnPoints)
            .Field("propPrefab", &Zone::propPrefab);
    }
    // A count above the number of points is allowed, one below is not: Level() writes 8 for 6
    // points, which passes, while 5 would be an error. The cast keeps the comparison signed, so a
    // negative count is too low instead of becoming a huge unsigned number.
    void CheckAuthored(AuthoredCheck& check) const override {
        if (spawnPropCount < static_cast<int>(spawnPoints.size())) {
            check.Error("spawnPropCount is below the number of spawn points");
        }
    }
};

class Button : public Component {
    STACKYARD_COMPONENT(Button)
public:
    bool interactable = true;
    int price = 0;
    ActionBinding onPress;
    Ref<SceneObject> label;
    static void Describe(Describer<Button>& d) {
        d.Field("interactable", &Button::interactable)
            .Field("price", &Button::price)
            .Field("onPress", &Button::onPress)
            .Field("label", &Button::label)
            .Operation("Press", &Button::Press);
    }
    // Needed for its registered name: the onPress bindings in Scene() refer to the operation
    // "Press", so it must exist even with nothing to do.
    void Press() {}
};

// One object holds this and reaches out to the other files: levels and people by template path,
// materials and sounds by asset name. Within the scene it names spawn positions by object id and
// buttons by component id.
class Manager : public Component {
    STACKYARD_COMPONENT(Manager)
public:
    std::vector<Ref<SceneObject>> levelPrefabsList;
    std::vector<Ref<SceneObject>> personPrefabList;
    Ref<SceneObject> personSpawnPositions;
    std::vector<AssetRef<Mat>> materialList;
    std::vector<Color> houseColorList;
    std::vector<Ref<Button>> buttonList;
    AssetRef<Clip> sound01;
    AssetRef<Clip> sound02;
    float wallOpenCount = 1.5f;
    static void Describe(Describer<Manager>& d) {
        d.Field("levelPrefabsList", &Manager::levelPrefabsList)
            .Field("personPrefabList", &Manager::personPrefabList)
            .Field("personSpawnPositions", &Manager::personSpawnPositions)
            .Field("materialList", &Manager::materialList)
            .Field("houseColorList", &Manager::houseColorList)
            .Field("buttonList", &Manager::buttonList)
            .Field("sound01", &Manager::sound01)
            .Field("sound02", &Manager::sound02)
            .Field("wallOpenCount", &Manager::wallOpenCount);
    }
};

// --- a generated tree ---------------------------------------------------------

std::mt19937 rng(7);

// Three significant digits keep the text short: 12.3456 becomes 12.3. A tiny value can come out
// with an exponent, such as 1e-05, which is still a valid JSON number.
std::string Num(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", static_cast<double>(value));
    return text;
}
std::string Vec(float x, float y, float z) {
    return "[" + Num(x) + ", " + Num(y) + ", " + Num(z) + "]";
}
// Draws on the one generator seeded with 7, so a build writes the same tree on each run; an extra
// call shifts the numbers in everything generated after it. x and z lie between -20 and 20, y
// between -2 and 2.
std::string RandomVec() {
    std::uniform_real_distribution<float> d(-20.0f, 20.0f);
    return Vec(d(rng), d(rng) * 0.1f, d(rng));
}
// Returns a bare key and value without braces, to go among an object's other keys; the caller
// supplies the commas.
std::string Transform() {
    return R"("transform": {"position": )" + RandomVec() + R"(, "rotation": [0, 90, 0]})";
}
// The remainder keeps the index within the twelve materials of Assets(), Mat0 to Mat11: the last
// block of a level asks for 33 and gets Mat9.
std::string RendererJson(int material) {
    return R"({"type": "Renderer", "fields": {"mesh": "cube", "material": "Mat)" +
           std::to_string(material % 12) + R"(", "color": "#c08040", "offset": [0, 0.5, 0]}})";
}

// Builds a template of 105 objects: the root, three gates with twelve pieces and an arrow each
// (42), four zones with six slots each (28), and 34 blocks. The index goes only into the root's
// name, so the same ids recur from one level to the next.
std::string Level(int index) {
    std::string objects;
    auto add = [&](const std::string& object) {
        if (!objects.empty()) {
            objects += ",\n";
        }
        objects += object;
    };
    for (int gate = 0; gate < 3; ++gate) {
        std::string pieces;
        std::string pieceIds;
        for (int piece = 0; piece < 12; ++piece) {
            const std::string id = "g" + std::to_string(gate) + "p" + std::to_string(piece);
            pieces += std::string(piece ? ",\n" : "") + R"({"id": ")" + id +
                      R"(", "name": "Piece", )" + Transform() + R"(, "components": [)" +
                      RendererJson(piece) + R"(, {"id": ")" + id +
                      R"(c", "type": "Piece", "fields": {"brick": true, "colorIndex": )" +
                      std::to_string(piece % 4) + "}}]}";
            // Collects the component's id, not the object's: piece 2 of gate 1 is the object
            // "g1p2" and its Piece is "g1p2c", which is what pieceList refers to.
            pieceIds += std::string(piece ? ", " : "") + "\"" + id + "c\"";
        }
        // The gate's fields come ahead of its children in the text, so the loader meets the ids of
        // the pieces and the arrow before the objects that carry them.
        add(R"({"id": "gate)" + std::to_string(gate) + R"(", "name": "Gate", "tag": "Gate", )" +
            Transform() +
            R"(, "components": [{"type": "Box", "fields": {"size": [4, 3, 4], "trigger": true}},
             {"type": "Gate", "fields": {"myIndex": )" +
            std::to_string(gate) + R"(, "myFloor": 0, "boingDuration": 0.25, "pieceList": [)" +
            pieceIds + R"(], "arrow": "arrow)" + std::to_string(gate) +
            R"(", "materials": ["Mat0", "Mat1", "Mat2"]}}], "children": [)" + pieces +
            R"(, {"id": "arrow)" + std::to_string(gate) + R"(", "name": "Arrow", "components": [)" +
            RendererJson(3) + "]}]}");
    }
    for (int zone = 0; zone < 4; ++zone) {
        std::string points;
        std::string pointIds;
        for (int point = 0; point < 6; ++point) {
            const std::string id = "z" + std::to_string(zone) + "s" + std::to_string(point);
            points += std::string(point ? ", " : "") + R"({"id": ")" + id +
                      R"(", "name": "Slot", )" + Transform() + "}";
            pointIds += std::string(point ? ", " : "") + "\"" + id + "\"";
        }
        // The kinds run 0, 1, 2 and back to 0 for the fourth zone. The prop is named by its
        // template's path, the slots by ids from this file.
        add(R"({"name": "Zone", )" + Transform() + R"(, "components": [)" + RendererJson(zone) +
            R"(, {"type": "Zone", "fields": {"kind": )" + std::to_string(zone % 3) +
            R"(, "spawnPropCount": 8, "label": "<color=#ffcc00>BRICK</color>", "spawnPoints": [)" +
            pointIds + R"(], "propPrefab": {"template": "templates/prop.json"}}}], "children": [)" +
            points + "]}");
    }
    // Filler that brings the level to its size; nothing refers to a block, so none has an id.
    for (int i = 0; i < 34; ++i) {
        add(R"({"name": "Block", )" + Transform() + R"(, "components": [)" + RendererJson(i) +
            R"(, {"type": "Box", "fields": {"size": )" + RandomVec() + "}}]}");
    }
    return R"({"root": {"name": "Level )" + std::to_string(index) + R"(", "children": [)" +
           objects + "]}}";
}

// Makes fourteen objects: the root, a Stack and twelve slots that start inactive. The enemies are
// built here as well, so they carry the tag "Player" too.
std::string Carrier(const std::string& name) {
    std::string slots;
    for (int slot = 0; slot < 12; ++slot) {
        slots += std::string(slot ? ", " : "") + R"({"name": "Slot", "active": false, )" +
                 Transform() + R"(, "components": [)" + RendererJson(slot) + "]}";
    }
    return R"({"root": {"name": ")" + name + R"(", "tag": "Player", "components": [)" +
           RendererJson(1) + R"(, {"type": "Box", "fields": {"size": [1, 2, 1], "trigger": true}}],
             "children": [{"name": "Stack", "children": [)" +
           slots + "]}]}}";
}

// Joins the other files by path and name: the template paths must match those the Tree constructor
// writes, and the asset names those in Assets(), or the references point at nothing.
std::string Scene() {
    std::string levels;
    for (int i = 0; i < 8; ++i) {
        levels += std::string(i ? ", " : "") + R"({"template": "levels/level)" + std::to_string(i) +
                  R"(.json"})";
    }
    std::string widgets;
    std::string buttons;
    for (int i = 0; i < 40; ++i) {
        const std::string id = "w" + std::to_string(i);
        // Widget 2 is the object "w2" with a filled-in Button "w2b" and a second Button with
        // neither id nor fields, left at its defaults. The binding's target, "manager", is the id
        // of the Button next to the Manager, not of the Manager, because Press is an operation of
        // Button.
        widgets +=
            std::string(i ? ",\n" : "") + R"({"id": ")" + id +
            R"(", "name": "Widget", "components": [{"id": ")" + id +
            R"(b", "type": "Button", "fields": {"price": 100, "onPress": {"component": "manager", "operation": "Press"}, "label": ")" +
            id + R"("}}, {"type": "Button"}]})";
        // The Manager lists only the first four of the forty, "w0b" to "w3b".
        if (i < 4) {
            buttons += std::string(i ? ", " : "") + "\"" + id + "b\"";
        }
    }
    return R"({"objects": [
        {"name": "Manager", "components": [{"type": "Manager", "fields": {
            "levelPrefabsList": [)" +
           levels + R"(],
            "personPrefabList": [{"template": "templates/player.json"}, {"template": "templates/enemy1.json"}, {"template": "templates/enemy2.json"}],
            "personSpawnPositions": "spawns",
            "materialList": ["Mat0", "Mat1", "Mat2"],
            "houseColorList": ["#ff0000", "#00ff00", "#0000ff", [1, 1, 0]],
            "buttonList": [)" +
           buttons + R"(],
            "sound01": "Collect", "sound02": "Drop", "wallOpenCount": 1.2}},
            {"id": "manager", "type": "Button"}]},
        {"id": "spawns", "name": "Spawns", "children": [{"name": "0"}, {"name": "1"}, {"name": "2"}]},
        {"name": "Canvas", "children": [)" +
           widgets + "]}]}";
}

std::string Assets() {
    std::string assets;
    // The count has to agree with the remainder in RendererJson(). The comma after each material
    // needs no condition, since the two clips follow.
    for (int i = 0; i < 12; ++i) {
        assets += R"({"name": "Mat)" + std::to_string(i) +
                  R"(", "type": "Mat", "fields": {"color": [0.5, 0.25, 0.125]}},)";
    }
    assets += R"({"name": "Collect", "type": "Clip", "fields": {"file": "audio/collect.wav"}},
                 {"name": "Drop", "type": "Clip", "fields": {"file": "audio/drop.wav", "volume": 0.7}})";
    return R"({"assets": [)" + assets + "]}";
}

// Owns the generated folder and the registries its types are in: the constructor writes the files
// and reads them back, and the destructor deletes the folder.
struct Tree {
    Tree() {
        components.Add<Renderer>();
        components.Add<Box>();
        components.Add<Piece>();
        components.Add<Gate>();
        components.Add<Zone>();
        components.Add<Button>();
        components.Add<Manager>();
        assets.Add<Mat>();
        assets.Add<Clip>();
        // The process id keeps the folders of two runs at the same time apart, so neither deletes
        // the other's files.
        root = fs::temp_directory_path() / ("stackyard-bench-content-" + std::to_string(getpid()));
        Write("scene.json", Scene());
        for (int i = 0; i < 8; ++i) {
            Write("levels/level" + std::to_string(i) + ".json", Level(i));
        }
        Write("templates/player.json", Carrier("Player"));
        Write("templates/enemy1.json", Carrier("Enemy"));
        Write("templates/enemy2.json", Carrier("Enemy"));
        Write("templates/prop.json",
              R"({"root": {"name": "Prop", "tag": "Collect", "components": [)" + RendererJson(0) +
                  R"(, {"type": "Piece", "fields": {"wood": true}}]}})");
        Write("templates/coin.json",
              R"({"root": {"name": "Coin", "components": [)" + RendererJson(5) + "]}}");
        Write("assets/assets.json", Assets());
        // The file holds just these four letters and no sound, under the path the Collect clip
        // names.
        Write("audio/collect.wav", "RIFF");
        Write("audio/drop.wav", "RIFF");
        // Has to follow the last Write: this copy is what the in-memory benchmark loads, and a
        // file written later would be missing from it.
        files = ContentFiles::Read(root);
    }
    ~Tree() { fs::remove_all(root); }
    // Folders are made first because an output stream does not create them. The stream is a
    // temporary that closes at the end of its statement, so the text is written out before the
    // constructor reads the folder back.
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
        bytes += text.size();
    }

    ComponentRegistry components;
    AssetRegistry assets;
    fs::path root;
    ContentFiles files;
    size_t bytes = 0;
};

// Built on the first call and shared afterwards. The benchmarks call it ahead of their timed
// loops, which keeps generating the files out of the figures.
Tree& TheTree() {
    static Tree tree;
    return tree;
}

// Called after the timed loop, so counting adds nothing to the figure. A failed load is reported
// by its first error, with no counters.
void Report(benchmark::State& state, const ContentLoadResult& result) {
    if (!result.ok()) {
        state.SkipWithError(result.errors.front().ToString().c_str());
        return;
    }
    size_t objects = 0;
    std::vector<const SceneObject*> stack{&result.content->scene().root()};
    for (const auto& [path, loaded] : result.content->templates()) {
        stack.push_back(&loaded->root());
    }
    // Walks down from the scene's root and each template's root without recursion. The roots are
    // counted too, and inactive objects like any others.
    while (!stack.empty()) {
        const SceneObject* node = stack.back();
        stack.pop_back();
        ++objects;
        for (const auto& child : node->children()) {
            stack.push_back(child.get());
        }
    }
    state.counters["objects"] = static_cast<double>(objects);
    // This is the size of the generated text, whatever result was passed in, so Report() suits
    // only loads of that tree.
    state.counters["kB"] = static_cast<double>(TheTree().bytes) / 1024.0;
}

// Reading the folder, parsing, building and validating everything.
void BM_LoadContentTreeFromDisk(benchmark::State& state) {
    Tree& tree = TheTree();
    const ContentLoader loader(tree.components, tree.assets);
    ContentLoadResult last;
    for (auto _ : state) {
        // Assigning over the previous result releases it here, so from the second pass on the time
        // includes tearing down a loaded tree.
        last = loader.Load(tree.root);
        benchmark::DoNotOptimize(last.content.get());
    }
    Report(state, last);
}
BENCHMARK(BM_LoadContentTreeFromDisk)->Unit(benchmark::kMillisecond);

// The same without the file system: parsing, building and validating.
void BM_LoadContentTreeFromMemory(benchmark::State& state) {
    Tree& tree = TheTree();
    const ContentLoader loader(tree.components, tree.assets);
    ContentLoadResult last;
    for (auto _ : state) {
        // The files were read once by the Tree constructor, so the gap to the figure from disk is
        // roughly the cost of reading the folder.
        last = loader.Load(tree.files);
        benchmark::DoNotOptimize(last.content.get());
    }
    Report(state, last);
}
BENCHMARK(BM_LoadContentTreeFromMemory)->Unit(benchmark::kMillisecond);

// The shipped content tree, read, built and checked with the game's types.
void BM_LoadShippedContent(benchmark::State& state) {
    ComponentRegistry components;
    AssetRegistry assets;
    // Types are registered once, outside the loop, so the figure covers loading alone.
    app::RegisterAllTypes(components, assets);
    const ContentLoader loader(components, assets);
    const fs::path root = fs::path(STACKYARD_SOURCE_DIR) / "content";
    ContentLoadResult last;
    for (auto _ : state) {
        last = loader.Load(root);
        benchmark::DoNotOptimize(last.content.get());
    }
    if (!last.ok()) {
        state.SkipWithError(last.errors.front().ToString().c_str());
    }
}
BENCHMARK(BM_LoadShippedContent)->Unit(benchmark::kMillisecond);

// The JSON reader alone on the shipped content's files (bytes a second).
void BM_ReadShippedJson(benchmark::State& state) {
    const ContentFiles files = ContentFiles::Read(fs::path(STACKYARD_SOURCE_DIR) / "content");
    // These point into files, which must stay alive and unchanged while the loop runs.
    std::vector<const ContentFile*> all;
    if (files.scene) {
        all.push_back(&*files.scene);
    }
    for (const auto* list : {&files.templates, &files.assets}) {
        for (const ContentFile& file : *list) {
            all.push_back(&file);
        }
    }
    size_t bytes = 0;
    for (auto _ : state) {
        for (const ContentFile* file : all) {
            ContentErrors errors;
            auto document = ReadJson(file->path, file->text, errors);
            if (!document) {
                state.SkipWithError((file->path + " would not read").c_str());
                return;
            }
            benchmark::DoNotOptimize(document->root().size());
            // Grows on each pass, because SetBytesProcessed takes the total over the whole run:
            // ten passes over 100 kB make 1000 kB.
            bytes += file->text.size();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ReadShippedJson)->Unit(benchmark::kMillisecond);

// What `sim` pays before play: the session opened on the shipped content and
// its first frame run.
void BM_StartShippedSession(benchmark::State& state) {
    // The session is destroyed at the end of each pass, so closing it is timed along with opening
    // it. The options are rebuilt each time because Open is handed them by move.
    for (auto _ : state) {
        app::SessionOptions options;
        options.contentDir = fs::path(STACKYARD_SOURCE_DIR) / "content";
        std::vector<std::string> errors;
        std::unique_ptr<app::GameSession> session =
            app::GameSession::Open(std::move(options), errors);
        if (!session) {
            // The fixed text covers a failure that left no message, as front() on an empty vector
            // is undefined.
            state.SkipWithError(errors.empty() ? "no session" : errors.front().c_str());
            return;
        }
        session->engine().RunFrame(1.0 / 60.0);
        benchmark::DoNotOptimize(session.get());
    }
}
BENCHMARK(BM_StartShippedSession)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace stackyard
