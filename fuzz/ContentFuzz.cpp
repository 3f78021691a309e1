// Feeds arbitrary content trees to the loader. An input is one or more files:
//   === scene.json
//   {...}
//   === templates/crate.json
//   {...}
// (without a first header the whole input is scene.json). Whatever loads is
// instantiated and run for a frame, so the copies of loaded trees are exercised
// as well as the error paths. Every file the quick JSON reader takes must read
// to the very document nlohmann's parser makes of it.
//
// The same files are loaded again with the game's own types, which runs every
// check `stackyard check` makes before play. The mutator knows the format: it
// changes numbers in place (above all the fields the content's limits bound:
// pool sizes, budgets, carry limits, prices, collider sizes) to the values that
// hang or overflow a game that trusts them, and nests values deeply, so the
// game's seed tree keeps loading far enough to reach those checks.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runtime/ContentTypes.h"

#include "platform/content/ContentLoader.h"
#include "platform/content/JsonReader.h"
#include "platform/scene/Engine.h"
#include "tests/platform/content/TestTypes.h"

namespace {

using namespace stackyard;

void AddFiles(std::string_view input, ContentFiles& files) {
    constexpr std::string_view kHeader = "=== ";
    if (!input.starts_with(kHeader)) {
        files.Add("scene.json", std::string(input));
        return;
    }
    while (input.starts_with(kHeader)) {
        input.remove_prefix(kHeader.size());
        const size_t lineEnd = input.find('\n');
        const std::string_view path = input.substr(0, lineEnd);
        input = lineEnd == std::string_view::npos ? std::string_view{} : input.substr(lineEnd + 1);
        size_t next = input.find("\n=== ");
        const std::string_view text = input.substr(0, next);
        files.Add(std::string(path), std::string(text));
        input = next == std::string_view::npos ? std::string_view{} : input.substr(next + 1);
    }
}

// Equal in type and value, floats bit for bit.
bool SameJson(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.type() != b.type() || a.size() != b.size()) {
        return false;
    }
    if (a.is_object()) {
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
            if (i.key() != j.key() || !SameJson(i.value(), j.value())) {
                return false;
            }
        }
        return true;
    }
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i) {
            if (!SameJson(a[i], b[i])) {
                return false;
            }
        }
        return true;
    }
    if (a.is_number_float()) {
        return std::bit_cast<uint64_t>(a.get<double>()) == std::bit_cast<uint64_t>(b.get<double>());
    }
    return a == b;
}

void CheckPlainJson(const std::string& text) {
    JsonDocument quick;
    if (!ReadPlainJson(text, quick)) {
        return;
    }
    ContentErrors errors;
    const auto full = ReadAnyJson("fuzz.json", text, errors);
    if (!full || !SameJson(ToNlohmannJson(quick.root()), *full)) {
        __builtin_trap();
    }
}

// The input split as AddFiles reads it: (path, text) in order; a first file
// without a header is scene.json.
std::vector<std::pair<std::string, std::string>> SplitFiles(std::string_view input) {
    std::vector<std::pair<std::string, std::string>> out;
    constexpr std::string_view kHeader = "=== ";
    if (!input.starts_with(kHeader)) {
        out.emplace_back("scene.json", std::string(input));
        return out;
    }
    while (input.starts_with(kHeader)) {
        input.remove_prefix(kHeader.size());
        const size_t lineEnd = input.find('\n');
        const std::string path(input.substr(0, lineEnd));
        input = lineEnd == std::string_view::npos ? std::string_view{} : input.substr(lineEnd + 1);
        const size_t next = input.find("\n=== ");
        out.emplace_back(path, std::string(input.substr(0, next)));
        input = next == std::string_view::npos ? std::string_view{} : input.substr(next + 1);
    }
    return out;
}

bool Bounded(std::string_view key) {
    static constexpr std::string_view kKeys[] = {
        "spawnPropCount", "wallOpenCount", "maxCollectCount", "fillExponent", "myPrice", "offset",
        "vertexCount",    "size",          "radius",          "height",       "center",  "position",
        "scale"};
    for (std::string_view bounded : kKeys) {
        if (key == bounded) {
            return true;
        }
    }
    return false;
}

void CollectNumbers(nlohmann::json& node, std::vector<nlohmann::json*>& bounded,
                    std::vector<nlohmann::json*>& all, std::vector<nlohmann::json*>& objects,
                    bool underBounded = false) {
    if (node.is_number()) {
        (underBounded ? bounded : all).push_back(&node);
    } else if (node.is_object()) {
        objects.push_back(&node);
        for (auto& [key, value] : node.items()) {
            CollectNumbers(value, bounded, all, objects, Bounded(key));
        }
    } else if (node.is_array()) {
        for (nlohmann::json& value : node) {
            CollectNumbers(value, bounded, all, objects, underBounded);
        }
    }
}

nlohmann::json InterestingNumber(std::mt19937_64& rng) {
    static const nlohmann::json kValues[] = {
        0,    -1,    1,     2,          100,           101,
        1000, 1001,  1e6,   2147483647, -2147483648LL, 4294967296LL,
        1e30, -1e30, 1e-30, 1e300,      0.5,           9007199254740993LL};
    return kValues[rng() % std::size(kValues)];
}

}  // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    std::mt19937_64 rng(seed);
    if (rng() % 3 == 0) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    auto files = SplitFiles(std::string_view(reinterpret_cast<const char*>(data), size));
    auto& [path, text] = files[rng() % files.size()];
    std::string plain;  // the generated files start with a comment line
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        if (!std::string_view(text).substr(at, end - at).starts_with("//")) {
            plain.append(text, at, end - at).push_back('\n');
        }
        at = end + 1;
    }
    nlohmann::json doc = nlohmann::json::parse(plain, nullptr, false);
    if (doc.is_discarded() || !doc.is_structured()) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    std::vector<nlohmann::json*> bounded, all, objects;
    CollectNumbers(doc, bounded, all, objects);
    size_t nest = 0;
    if (rng() % 10 == 0 && !objects.empty()) {
        nest = rng() % 2 == 0 ? 65 : 5000;
        (*objects[rng() % objects.size()])["extras"] = "@nest@";
    } else if (std::vector<nlohmann::json*>& from =
                   !bounded.empty() && rng() % 4 != 0 ? bounded : all;
               !from.empty()) {
        *from[rng() % from.size()] = InterestingNumber(rng);
    }
    text = doc.dump();
    if (nest > 0) {
        if (const size_t at = text.find("\"@nest@\""); at != std::string::npos) {
            text.replace(at, 8, std::string(nest, '[') + std::string(nest, ']'));
        }
    }
    std::string joined;
    for (const auto& [name, body] : files) {
        joined += "=== " + name + "\n" + body + "\n";
    }
    if (joined.size() > maxSize) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    std::memcpy(data, joined.data(), joined.size());
    return joined.size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ComponentRegistry components;
    static AssetRegistry assets;
    static const bool registered = [] {
        contenttest::RegisterTestTypes(components, assets);
        return true;
    }();
    (void)registered;

    ContentFiles files;
    AddFiles(std::string_view(reinterpret_cast<const char*>(data), size), files);
    if (files.scene) {
        CheckPlainJson(files.scene->text);
    }
    for (const ContentFile& file : files.templates) {
        CheckPlainJson(file.text);
    }
    for (const ContentFile& file : files.assets) {
        CheckPlainJson(file.text);
    }
    files.Add("audio/hit.wav", "/nonexistent/audio/hit.wav");
    ContentLoadResult result = ContentLoader(components, assets).Load(files);
    if (result.ok() == !result.errors.empty()) {
        __builtin_trap();  // content exactly when there is no error
    }
    for (const ContentError& error : result.errors) {
        if (error.file.empty() || error.message.empty()) {
            __builtin_trap();
        }
    }
    if (result.ok()) {
        Engine engine;
        result.content->InstantiateScene(engine.scene);
        for (const auto& [path, loaded] : result.content->templates()) {
            engine.scene.Instantiate(loaded->root());
        }
        for (auto* holder : engine.scene.FindComponents<contenttest::Holder>(true)) {
            holder->press.Invoke();
        }
        engine.RunFrame();
    }
    contenttest::Journal().clear();

    static ComponentRegistry gameComponents;
    static AssetRegistry gameAssets;
    static const bool gameRegistered = [] {
        app::RegisterAllTypes(gameComponents, gameAssets);
        return true;
    }();
    (void)gameRegistered;
    const ContentLoadResult game = ContentLoader(gameComponents, gameAssets).Load(files);
    if (game.ok() == !game.errors.empty()) {
        __builtin_trap();
    }
    for (const ContentError& error : game.errors) {
        if (error.file.empty() || error.message.empty()) {
            __builtin_trap();
        }
    }
    return 0;
}
