// Feeds .glb files to the model reader. Whatever loads is posed by every clip at
// a few times, so the key sampling and the part tree are exercised as well as
// the reader's checks.
//
// Random bytes rarely get past the JSON chunk, so the mutator knows the format:
// it splits a .glb into its JSON and binary chunks and changes what the reader
// trusts (counts, offsets, strides, lengths, component types, references,
// nesting), with the values that break unchecked arithmetic: sizes that wrap
// past 2^64 when multiplied by a stride, offsets just below 2^64, values past
// 2^31 and 2^63. Now and then it mutates the bytes as libFuzzer would.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/JsonReader.h"
#include "platform/render/Model.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using nlohmann::json;

struct Glb {
    std::string json;
    std::vector<uint8_t> bin;
    bool hasBin = false;
};

uint32_t Get32(const uint8_t* at) {
    uint32_t v = 0;
    std::memcpy(&v, at, 4);
    return v;
}

bool SplitGlb(const uint8_t* data, size_t size, Glb& out) {
    if (size < 20 || std::memcmp(data, "glTF", 4) != 0 || std::memcmp(data + 16, "JSON", 4) != 0) {
        return false;
    }
    const uint32_t jsonLength = Get32(data + 12);
    if (jsonLength > size - 20) {
        return false;
    }
    out.json.assign(reinterpret_cast<const char*>(data) + 20, jsonLength);
    const size_t at = 20 + static_cast<size_t>(jsonLength);
    if (size - at >= 8 && std::memcmp(data + at + 4, "BIN\0", 4) == 0) {
        const uint32_t binLength = Get32(data + at);
        if (binLength <= size - at - 8) {
            out.bin.assign(data + at + 8, data + at + 8 + binLength);
            out.hasBin = true;
        }
    }
    return true;
}

std::vector<uint8_t> JoinGlb(std::string text, std::vector<uint8_t> bin, bool hasBin) {
    while (text.size() % 4 != 0) {
        text += ' ';
    }
    while (bin.size() % 4 != 0) {
        bin.push_back(0);
    }
    std::vector<uint8_t> out(20 + text.size() + (hasBin ? 8 + bin.size() : 0));
    const auto put32 = [&](size_t at, size_t v) {
        const auto v32 = static_cast<uint32_t>(v);
        std::memcpy(out.data() + at, &v32, 4);
    };
    std::memcpy(out.data(), "glTF", 4);
    put32(4, 2);
    put32(8, out.size());
    put32(12, text.size());
    std::memcpy(out.data() + 16, "JSON", 4);
    std::memcpy(out.data() + 20, text.data(), text.size());
    if (hasBin) {
        const size_t at = 20 + text.size();
        put32(at, bin.size());
        std::memcpy(out.data() + at + 4, "BIN\0", 4);
        std::memcpy(out.data() + at + 8, bin.data(), bin.size());
    }
    return out;
}

struct Places {
    std::vector<json*> sizes;  // counts, offsets, strides and lengths
    std::vector<json*> numbers;
    std::vector<json*> integers;
    std::vector<json*> objects;
    std::vector<json*> arrays;
    std::vector<json*> accessors;
};

void Collect(json& node, Places& places, std::string_view key = {}) {
    if (node.is_number()) {
        if (key == "count" || key == "byteOffset" || key == "byteStride" || key == "byteLength") {
            places.sizes.push_back(&node);
        }
        places.numbers.push_back(&node);
        if (node.is_number_integer()) {
            places.integers.push_back(&node);
        }
    } else if (node.is_object()) {
        places.objects.push_back(&node);
        if (node.contains("componentType")) {
            places.accessors.push_back(&node);
        }
        for (auto& [name, value] : node.items()) {
            Collect(value, places, name);
        }
    } else if (node.is_array()) {
        places.arrays.push_back(&node);
        for (json& value : node) {
            Collect(value, places);
        }
    }
}

// A value that breaks unchecked size arithmetic, or one near `old`.
json Interesting(std::mt19937_64& rng, const json& old) {
    static constexpr uint64_t kPlain[] = {
        0,   1,   2,     3,     4,          7,          8,          12,         16,
        255, 256, 65535, 65536, 0x7fffffff, 0x80000000, 0xffffffff, 0x100000000};
    const uint64_t was = old.is_number_unsigned()  ? old.get<uint64_t>()
                         : old.is_number_integer() ? static_cast<uint64_t>(old.get<int64_t>())
                                                   : 0;
    switch (rng() % 9) {
        case 0:
            return kPlain[rng() % std::size(kPlain)];
        case 1:
        case 2: {  // count * s wraps to a few bytes past 2^64 (s: a width or an element size)
            static constexpr uint64_t kSizes[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32};
            const uint64_t s = rng() % 4 != 0 ? kSizes[rng() % std::size(kSizes)] : 1 + rng() % 64;
            return UINT64_MAX / s + 1 + rng() % 2;
        }
        case 3:
            return UINT64_MAX - rng() % 17;  // an offset just below 2^64
        case 4:
            return (uint64_t{1} << (rng() % 64)) + rng() % 3 - 1;
        case 5:
            return was + rng() % 5 - 2;
        case 6:
            return was * (2 + rng() % 3);
        case 7:
            return -static_cast<int64_t>(1 + rng() % 3);
        default:
            return rng() % 1024;
    }
}

constexpr std::string_view kNest = "\"@nest@\"";

// Returns the mutated JSON text, empty when nothing could be changed.
std::string MutateJson(json& doc, std::mt19937_64& rng) {
    Places places;
    Collect(doc, places);
    const auto pick = [&](std::vector<json*>& from) -> json* {
        return from.empty() ? nullptr : from[rng() % from.size()];
    };
    size_t nest = 0;
    // Mostly sizes and numbers; deep nesting seldom, as one case of it is enough.
    static constexpr int kWhat[40] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                      4, 4, 4, 4, 4, 4, 5, 6, 6, 6, 6, 7, 7, 7, 7, 8, 8, 8, 8, 8};
    switch (kWhat[rng() % 40]) {
        case 0:
            if (json* at = pick(rng() % 2 == 0   ? places.sizes
                                : rng() % 3 != 0 ? places.integers
                                                 : places.numbers)) {
                *at = Interesting(rng, *at);
            }
            break;
        case 4:
            if (json* a = pick(places.accessors)) {
                static constexpr const char* kTypes[] = {"SCALAR", "VEC2", "VEC3", "VEC4",
                                                         "MAT2",   "MAT3", "MAT4", "VEC5"};
                switch (rng() % 3) {
                    case 0:
                        (*a)["type"] = kTypes[rng() % std::size(kTypes)];
                        break;
                    case 1:
                        (*a)["componentType"] = 5120 + rng() % 8;
                        break;
                    default:
                        (*a)["normalized"] = rng() % 2 == 0;
                }
            }
            break;
        case 5:
            if (json* at = pick(places.objects)) {
                static constexpr size_t kDepths[] = {63, 64, 65, 200, 5000, 20000};
                nest = kDepths[rng() % std::size(kDepths)];
                (*at)["extras"] = std::string(kNest.substr(1, kNest.size() - 2));
            }
            break;
        case 6:  // one number copied onto another: a reference to the wrong thing
            if (json* from = pick(places.numbers)) {
                if (json* to = pick(places.numbers)) {
                    *to = *from;
                }
            }
            break;
        case 7:
            if (json* at = pick(places.objects); at && !at->empty()) {
                auto it = at->begin();
                std::advance(it, static_cast<long>(rng() % at->size()));
                at->erase(it);
            }
            break;
        default:
            if (json* at = pick(places.arrays); at && !at->empty()) {
                const size_t i = rng() % at->size();
                if (rng() % 2 == 0) {
                    at->erase(i);
                } else {
                    at->push_back((*at)[i]);
                }
            }
    }
    std::string text = doc.dump();
    if (nest > 0) {
        if (const size_t at = text.find(kNest); at != std::string::npos) {
            text.replace(at, kNest.size(), std::string(nest, '[') + std::string(nest, ']'));
        }
    }
    return text;
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    std::mt19937_64 rng(seed);
    Glb glb;
    // JSON nested deeper than the reader takes is left to byte mutation: the
    // structured mutator parses it by recursion.
    if (rng() % 8 == 0 || !SplitGlb(data, size, glb) ||
        stackyard::FindNestingPast(glb.json, stackyard::kMaxJsonDepth) != std::string_view::npos) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    if (glb.hasBin && rng() % 6 == 0) {
        glb.bin.resize(glb.bin.size() + 16);
        glb.bin.resize(LLVMFuzzerMutate(glb.bin.data(), glb.bin.size() - 16, glb.bin.size()));
    } else {
        json doc = json::parse(glb.json, nullptr, false);
        if (doc.is_discarded()) {
            return LLVMFuzzerMutate(data, size, maxSize);
        }
        glb.json = MutateJson(doc, rng);
    }
    const std::vector<uint8_t> out = JoinGlb(std::move(glb.json), std::move(glb.bin), glb.hasBin);
    if (out.size() > maxSize) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    std::memcpy(data, out.data(), out.size());
    return out.size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace stackyard;
    Model model;
    if (!model.LoadFromMemory(std::span<const uint8_t>(data, size), "fuzz.glb").empty()) {
        return 0;
    }
    ModelPose pose;
    std::vector<glm::mat4> parts;
    for (const ModelClip& clip : model.clips) {
        for (float t : {0.0f, 0.37f, clip.length, clip.length * 1.5f}) {
            pose.Rest(model);
            pose.Blend(clip, t, 0.6f);
            pose.PartMatrices(model, parts);
        }
    }
    return 0;
}
