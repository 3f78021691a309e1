#include "platform/content/JsonReader.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/content/JsonPath.h"

namespace stackyard {

namespace {

using nlohmann::json;

// Builds the document like nlohmann's own DOM parser, and in addition refuses
// duplicate keys (which would silently drop a value) and runaway nesting.
class DocumentBuilder {
public:
    DocumentBuilder(const std::string& file, std::string_view text, ContentErrors& errors)
        : file_(file), text_(text), errors_(errors) {}

    json& document() { return document_; }
    bool failed() const { return failed_; }

    bool null() { return Value(nullptr); }
    bool boolean(bool value) { return Value(value); }
    bool number_integer(json::number_integer_t value) { return Value(value); }
    bool number_unsigned(json::number_unsigned_t value) { return Value(value); }
    bool number_float(json::number_float_t value, const json::string_t&) { return Value(value); }
    bool string(json::string_t& value) { return Value(std::move(value)); }
    bool binary(json::binary_t& value) { return Value(std::move(value)); }

    bool start_object(std::size_t) { return Open(json::value_t::object); }
    bool key(json::string_t& key) {
        Frame& frame = stack_.back();
        frame.key = key;
        if (frame.node->contains(key)) {
            Fail(JsonPathKey(PathOf(stack_.size() - 1), key), "duplicate key \"" + key + "\"");
            frame.slot = &discarded_.emplace_back();
            return true;
        }
        frame.slot = &(*frame.node)[key];
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(json::value_t::array); }
    bool end_array() { return Close(); }

    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) {
        Fail({}, Located(position, token, error.what()));
        return false;
    }

private:
    struct Frame {
        json* node = nullptr;
        json* slot = nullptr;  // objects: where the value of the last key goes
        std::string key;
        size_t index = 0;  // arrays: the number of elements so far
    };

    json* Place(json&& value) {
        if (stack_.empty()) {
            document_ = std::move(value);
            return &document_;
        }
        Frame& frame = stack_.back();
        if (frame.node->is_array()) {
            ++frame.index;
            frame.node->push_back(std::move(value));
            return &frame.node->back();
        }
        *frame.slot = std::move(value);
        return frame.slot;
    }
    bool Value(json&& value) {
        Place(std::move(value));
        return true;
    }
    bool Open(json::value_t type) {
        json* node = Place(json(type));
        if (stack_.size() >= kMaxJsonDepth) {
            Fail(PathOf(stack_.size()),
                 "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
            return false;
        }
        stack_.push_back(Frame{node, nullptr, {}, 0});
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }

    // The path of the value the first `depth` frames lead to.
    std::string PathOf(size_t depth) const {
        std::string path;
        for (size_t i = 0; i < depth && i < stack_.size(); ++i) {
            const Frame& frame = stack_[i];
            path = frame.node->is_array() ? JsonPathIndex(path, frame.index - 1)
                                          : JsonPathKey(path, frame.key);
        }
        return path;
    }

    // nlohmann's messages start "[json.exception.parse_error.101] parse error at
    // line 3, column 2: "; keep its line and column where it gives them, and
    // otherwise point at the start of the offending token.
    std::string Located(size_t position, const std::string& token, std::string_view message) const {
        if (auto bracket = message.find("] "); bracket != std::string_view::npos) {
            message.remove_prefix(bracket + 2);
        }
        constexpr std::string_view kAt = "parse error at ";
        if (message.starts_with(kAt)) {
            message.remove_prefix(kAt.size());
            return std::string(message);  // "line 3, column 2: syntax error ..."
        }
        if (message.starts_with("parse error: ")) {
            message.remove_prefix(13);
        }
        size_t start = std::min(position, text_.size());
        start = start >= token.size() ? start - token.size() : 0;
        size_t line = 1;
        size_t lineStart = 0;
        for (size_t i = 0; i < start; ++i) {
            if (text_[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        }
        return "line " + std::to_string(line) + ", column " +
               std::to_string(start - lineStart + 1) + ": " + std::string(message);
    }

    void Fail(std::string path, std::string message) {
        failed_ = true;
        errors_.push_back(ContentError{file_, std::move(path), std::move(message)});
    }

    const std::string& file_;
    std::string_view text_;
    ContentErrors& errors_;
    json document_;
    std::vector<Frame> stack_;
    std::deque<json> discarded_;  // values of duplicate keys; addresses stay put
    bool failed_ = false;
};

}  // namespace

std::optional<nlohmann::json> ReadJson(const std::string& file, std::string_view text,
                                       ContentErrors& errors) {
    DocumentBuilder builder(file, text, errors);
    const bool parsed =
        json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, true, true);
    if (!parsed || builder.failed()) {
        return std::nullopt;
    }
    return std::move(builder.document());
}

}  // namespace stackyard
