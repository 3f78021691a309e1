#pragma once

// Internal to platform/content: a JSON document as content is read from,
// compact and read-only. Values are 16 bytes, arrays and objects contiguous,
// strings without escapes point into the text read, so a document must not
// outlive that text. Object members are kept sorted by key (as bytes), the
// order the loader has always visited them in.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace stackyard {

enum class JsonType : uint8_t { Null, Bool, Unsigned, Integer, Float, String, Array, Object };

struct JsonMember;

class JsonValue {
public:
    JsonValue() = default;  // null
    static JsonValue OfBool(bool value);
    static JsonValue OfUnsigned(uint64_t value);
    static JsonValue OfInteger(int64_t value);
    static JsonValue OfFloat(double value);
    static JsonValue OfString(std::string_view text);
    static JsonValue OfArray(const JsonValue* items, size_t count);
    static JsonValue OfObject(const JsonMember* members, size_t count);

    JsonType type() const { return type_; }
    bool IsNull() const { return type_ == JsonType::Null; }
    bool IsBool() const { return type_ == JsonType::Bool; }
    bool IsString() const { return type_ == JsonType::String; }
    bool IsArray() const { return type_ == JsonType::Array; }
    bool IsObject() const { return type_ == JsonType::Object; }
    // Unsigned and Integer: a number written without fraction or exponent.
    bool IsWhole() const { return type_ == JsonType::Unsigned || type_ == JsonType::Integer; }
    bool IsNumber() const { return IsWhole() || type_ == JsonType::Float; }

    bool Bool() const { return bool_; }
    uint64_t Unsigned() const { return unsigned_; }
    // A whole number as a signed one (an Unsigned beyond INT64_MAX wraps).
    int64_t Integer() const;
    // Any number as a double.
    double Number() const;
    std::string_view String() const { return {text_, count_}; }

    // The elements of an array, the members of an object; empty for anything else.
    std::span<const JsonValue> Items() const;
    std::span<const JsonMember> Members() const;
    size_t size() const { return IsArray() || IsObject() ? count_ : 0; }
    const JsonValue& operator[](size_t index) const { return items_[index]; }
    // An object's member of that key, or nullptr.
    const JsonValue* Find(std::string_view key) const;

private:
    JsonType type_ = JsonType::Null;
    uint32_t count_ = 0;  // string bytes, array elements, object members
    union {
        bool bool_;
        uint64_t unsigned_ = 0;
        int64_t integer_;
        double float_;
        const char* text_;
        const JsonValue* items_;
        const JsonMember* members_;
    };
};

struct JsonMember {
    std::string_view key;
    JsonValue value;
};

// Owns what a document's values point to (beyond the text): the arrays, the
// objects and the strings that had escapes.
class JsonDocument {
public:
    JsonDocument() = default;
    JsonDocument(JsonDocument&&) = default;
    JsonDocument& operator=(JsonDocument&&) = default;

    const JsonValue& root() const { return root_; }
    void SetRoot(JsonValue root) { root_ = root; }

    // Room for `count` values or members, or a copy of `text`, kept with the document.
    JsonValue* NewItems(std::span<const JsonValue> items);
    JsonMember* NewMembers(std::span<const JsonMember> members);
    std::string_view Keep(std::string_view text);

private:
    void* Allocate(size_t bytes);

    JsonValue root_;
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* free_ = nullptr;
    size_t left_ = 0;
};

}  // namespace stackyard
