// Feeds arbitrary content trees to the loader. An input is one or more files:
//   === scene.json
//   {...}
//   === templates/crate.json
//   {...}
// (without a first header the whole input is scene.json). Whatever loads is
// instantiated and run for a frame, so the copies of loaded trees are exercised
// as well as the error paths. Every file the quick JSON reader takes must read
// to the very document nlohmann's parser makes of it.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
    nlohmann::json quick;
    if (!ReadPlainJson(text, quick)) {
        return;
    }
    ContentErrors errors;
    const auto full = ReadAnyJson("fuzz.json", text, errors);
    if (!full || !SameJson(quick, *full)) {
        __builtin_trap();
    }
}

}  // namespace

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
    return 0;
}
