/*
 * Builds the tagged values of a JSON document and reads them back, and hands out the memory their
 * arrays, members and copied strings live in. A value only points at that memory, so copying one
 * is cheap, and it stays usable only while the document's blocks do. The makers check nothing they
 * are given: Find relies on the members having arrived already sorted.
 */
#include "platform/content/JsonDocument.h"

#include <algorithm>
#include <cstring>

namespace stackyard {

// A one-byte tag, a 32-bit count aligned to four and an eight-byte union; the uint64_t keeps the
// union at eight bytes even where pointers take four.
static_assert(sizeof(JsonValue) == 16, "values stay two words");

JsonValue JsonValue::OfBool(bool value) {
    JsonValue v;
    v.type_ = JsonType::Bool;
    v.bool_ = value;
    return v;
}

JsonValue JsonValue::OfUnsigned(uint64_t value) {
    JsonValue v;
    v.type_ = JsonType::Unsigned;
    v.unsigned_ = value;
    return v;
}

JsonValue JsonValue::OfInteger(int64_t value) {
    JsonValue v;
    v.type_ = JsonType::Integer;
    v.integer_ = value;
    return v;
}

JsonValue JsonValue::OfFloat(double value) {
    JsonValue v;
    v.type_ = JsonType::Float;
    v.float_ = value;
    return v;
}

JsonValue JsonValue::OfString(std::string_view text) {
    JsonValue v;
    v.type_ = JsonType::String;
    v.text_ = text.data();
    v.count_ = static_cast<uint32_t>(text.size());
    return v;
}

JsonValue JsonValue::OfArray(const JsonValue* items, size_t count) {
    JsonValue v;
    v.type_ = JsonType::Array;
    v.items_ = items;
    v.count_ = static_cast<uint32_t>(count);
    return v;
}

JsonValue JsonValue::OfObject(const JsonMember* members, size_t count) {
    JsonValue v;
    v.type_ = JsonType::Object;
    v.members_ = members;
    v.count_ = static_cast<uint32_t>(count);
    return v;
}

int64_t JsonValue::Integer() const {
    return type_ == JsonType::Unsigned ? static_cast<int64_t>(unsigned_) : integer_;
}

// Whole numbers beyond 2^53 may round on the way to a double; a value that is no number gives 0.0.
double JsonValue::Number() const {
    switch (type_) {
        case JsonType::Unsigned:
            return static_cast<double>(unsigned_);
        case JsonType::Integer:
            return static_cast<double>(integer_);
        case JsonType::Float:
            return float_;
        default:
            return 0.0;
    }
}

std::span<const JsonValue> JsonValue::Items() const {
    return IsArray() ? std::span<const JsonValue>(items_, count_) : std::span<const JsonValue>();
}

std::span<const JsonMember> JsonValue::Members() const {
    return IsObject() ? std::span<const JsonMember>(members_, count_)
                      : std::span<const JsonMember>();
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    const std::span<const JsonMember> members = Members();
    // The first key not less than the wanted one may be a different key, so equality is tested
    // after: among "id" and "name", looking for "key" lands on "name" and gives nullptr.
    const auto it = std::lower_bound(
        members.begin(), members.end(), key,
        [](const JsonMember& member, std::string_view wanted) { return member.key < wanted; });
    return it != members.end() && it->key == key ? &it->value : nullptr;
}

void* JsonDocument::Allocate(size_t bytes) {
    // Rounded up to a multiple of 16, 24 becoming 32, so each piece starts at a multiple of 16
    // from its block's start.
    bytes = (bytes + 15) & ~size_t{15};
    if (bytes > left_) {
        // Blocks grow with the document: a level is a few hundred kilobytes.
        const size_t size = std::max(bytes, size_t{64} << 10);
        // Left uninitialised: every byte is written before it is read (the
        // browser build's library has no make_unique_for_overwrite).
        blocks_.push_back(std::unique_ptr<std::byte[]>(new std::byte[size]));
        // What was left of the previous block is given up. Its pieces stay where they are, as
        // growing blocks_ moves only the pointers to the blocks.
        free_ = blocks_.back().get();
        left_ = size;
    }
    void* at = free_;
    free_ += bytes;
    left_ -= bytes;
    return at;
}

JsonValue* JsonDocument::NewItems(std::span<const JsonValue> items) {
    if (items.empty()) {
        return nullptr;
    }
    auto* into = static_cast<JsonValue*>(Allocate(items.size_bytes()));
    std::memcpy(static_cast<void*>(into), items.data(), items.size_bytes());
    return into;
}

JsonMember* JsonDocument::NewMembers(std::span<const JsonMember> members) {
    if (members.empty()) {
        return nullptr;
    }
    auto* into = static_cast<JsonMember*>(Allocate(members.size_bytes()));
    std::uninitialized_copy(members.begin(), members.end(), into);
    return into;
}

std::string_view JsonDocument::Keep(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    auto* into = static_cast<char*>(Allocate(text.size()));
    std::memcpy(into, text.data(), text.size());
    return {into, text.size()};
}

}  // namespace stackyard
