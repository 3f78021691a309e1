#pragma once

// Internal to platform/content: the only header that brings in nlohmann-json.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/content/ContentError.h"
#include "platform/content/JsonDocument.h"

namespace stackyard {

// Deeper JSON than this is refused before anything recurses over it: an object
// tree of about 30 levels with its components' fields fits well inside.
inline constexpr size_t kMaxJsonDepth = 64;

// Where `text` first opens an array or object deeper than `limit` levels
// (strings skipped), or npos: a scan that nests nothing, for text that a
// recursive parser must not be handed unchecked.
size_t FindNestingPast(std::string_view text, size_t limit);

// Parses one content file. Comments (// and /* */) are allowed. Syntax errors
// (with line and column), duplicate keys in an object and nesting deeper than
// kMaxJsonDepth are added to `errors`; the document is returned only when there
// were none. It may point into `text`, which must outlive it.
std::optional<JsonDocument> ReadJson(const std::string& file, std::string_view text,
                                     ContentErrors& errors);

// The two ways ReadJson goes. The quick one reads plain documents (ASCII
// strings without \u escapes, numbers a double or a 64-bit integer holds,
// comments, no duplicate keys, no deep nesting) straight into `out`, and
// returns false at anything else, leaving `out` unspecified: the full one
// (nlohmann's parser) then reads the text again and says what is wrong. For
// every text the quick one takes, both give the same document.
bool ReadPlainJson(std::string_view text, JsonDocument& out);
std::optional<nlohmann::json> ReadAnyJson(const std::string& file, std::string_view text,
                                          ContentErrors& errors);

// The same values in the other form (the full parser's documents, and tests
// comparing the two readers).
JsonDocument ToJsonDocument(const nlohmann::json& value);
nlohmann::json ToNlohmannJson(const JsonValue& value);

}  // namespace stackyard
