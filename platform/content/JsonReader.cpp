/*
 * Turns JSON text into a JsonDocument in up to two tries. ReadJson first runs PlainJsonReader, a
 * single pass that writes values into the document and gives up silently on whatever it does not
 * handle. ReadAnyJson then parses the same text from the start with nlohmann's parser, where
 * DocumentBuilder records errors by path or by line and column, and CopyValue turns the result
 * into the compact form. Both ways have to agree on number types, skipped comments and member
 * order, since the caller is not told which one ran.
 */
#include "platform/content/JsonReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
    // Keeps references to the file name and the error list and a view of the text, so all three
    // must outlive the builder.
    DocumentBuilder(const std::string& file, std::string_view text, ContentErrors& errors)
        : file_(file), text_(text), errors_(errors) {}

    json& document() { return document_; }
    bool failed() const { return failed_; }

    // The parser calls these as it meets each token. Returning true lets it go on, returning false
    // ends the parse.
    bool null() { return Value(nullptr); }
    bool boolean(bool value) { return Value(value); }
    bool number_integer(json::number_integer_t value) { return Value(value); }
    bool number_unsigned(json::number_unsigned_t value) { return Value(value); }
    bool number_float(json::number_float_t value, const json::string_t&) { return Value(value); }
    bool string(json::string_t& value) { return Value(std::move(value)); }
    bool binary(json::binary_t& value) { return Value(std::move(value)); }

    bool start_object(std::size_t) { return Open(json::value_t::object); }
    // Stores the key before testing it, so that PathOf can name whatever goes wrong inside its
    // value. A duplicate is recorded but does not stop the parse, so later errors in the file are
    // found too: {"a":1,"a":2} reports "/a" and puts the 2 in a discarded slot. The parse may then
    // end well, which is why failed_ is kept apart from its result.
    bool key(json::string_t& key) {
        Frame& frame = stack_.back();
        frame.key = key;
        if (frame.node->contains(key)) {
            Fail(JsonPathKey(PathOf(stack_.size() - 1), key), "duplicate key \"" + key + "\"");
            frame.slot = &discarded_.emplace_back();
            return true;
        }
        // Inserts a null to be overwritten by Place. The object is a std::map underneath, so the
        // slot's address holds while other keys are added.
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
    // One open array or object. Its node pointer holds while it is open: an enclosing array could
    // move its elements only by growing, and it grows only when it is the innermost frame again.
    struct Frame {
        json* node = nullptr;
        json* slot = nullptr;  // objects: where the value of the last key goes
        std::string key;
        size_t index = 0;  // arrays: the number of elements so far
    };

    // Puts a value where the innermost open container expects it, or makes it the document when
    // none is open, and returns its final address for Open to keep as the new frame's node.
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
        // Placed before the depth test so that the parent's index or key already leads to this
        // container, and PathOf over the whole stack names it. With kMaxJsonDepth frames open, one
        // more ends the parse.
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
            // The index counts elements already begun, so the current one is index - 1: an object
            // at key "objects", an array with index 4 and an object at key "name" spell
            // "/objects/3/name".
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
        // The position is taken as the end of the token, so its length is taken off, stopping at
        // 0: position 10 and a token of 3 bytes give offset 7. Lines and columns count from 1,
        // columns in bytes.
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

    // Setting failed_ here makes ReadAnyJson refuse the document even where the parser itself was
    // content.
    void Fail(std::string path, std::string message) {
        failed_ = true;
        errors_.push_back(ContentError{file_, std::move(path), std::move(message)});
    }

    const std::string& file_;
    std::string_view text_;
    ContentErrors& errors_;
    json document_;
    // Open containers, the outermost first; empty before the root value and again once it has
    // closed.
    std::vector<Frame> stack_;
    std::deque<json> discarded_;  // values of duplicate keys; addresses stay put
    bool failed_ = false;
};

// Reads the documents content is made of, without a tokenizer's copies and
// callbacks: values go straight into place, keys into their object once.
// Anything unusual (a byte outside printable ASCII in a string, \u, a number
// a double cannot hold exactly as strtod reads it, a duplicate key, nesting
// as deep as kMaxJsonDepth, any syntax error) stops it, and the full parser
// takes the text instead: the quick reader never has to word an error.
class PlainJsonReader {
public:
    PlainJsonReader(std::string_view text, JsonDocument& document)
        : at_(text.data()), end_(text.data() + text.size()), document_(document) {}

    // False means only that this reader gives up, not that the text is wrong. The document may by
    // then hold blocks or even a root, so a caller must drop it.
    bool Read() {
        JsonValue root;
        if (!SkipSpace() || !Value(root, 0) || !SkipSpace()) {
            return false;
        }
        document_.SetRoot(root);
        return at_ == end_;  // one value, then only space and comments
    }

private:
    // Space, tabs, line ends and comments, as nlohmann skips them between tokens.
    // Most calls find a token at once: that test stays inline.
    bool SkipSpace() {
        // True does not promise a token, as the end of the text also gives true; callers test at_
        // against end_ themselves. False comes only from a comment this reader will not take.
        if (at_ != end_ && !kSpaceOrSlash[static_cast<unsigned char>(*at_)]) {
            return true;
        }
        return SkipSpaceFrom();
    }

    // Looked up by unsigned char, as a plain char may be negative for bytes from 0x80 up.
    static constexpr auto kSpaceOrSlash = [] {
        std::array<bool, 256> table{};
        for (const char c : {' ', '\t', '\n', '\r', '/'}) {
            table[static_cast<unsigned char>(c)] = true;
        }
        return table;
    }();

    // Kept out of line so that only the short test in SkipSpace is copied into its many callers.
    [[gnu::noinline]] bool SkipSpaceFrom() {
        while (at_ != end_) {
            const char c = *at_;
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++at_;
                // Pretty-printed content is half indentation: runs of spaces
                // go a word at a time, the last few by where the word stops
                // being spaces.
                while (end_ - at_ >= 8) {
                    uint64_t word;
                    std::memcpy(&word, at_, sizeof word);
                    // A byte of this word is zero exactly where the text holds a space.
                    const uint64_t other = word ^ 0x2020202020202020u;
                    if (other != 0) {
                        // On a little-endian machine the first byte in memory is the lowest, so
                        // the zero bits below the first difference count the spaces: three spaces
                        // and a quote differ first at bit 25, and 25 / 8 skips 3. Elsewhere at_
                        // stays put and the byte loop below does the work.
                        if constexpr (std::endian::native == std::endian::little) {
                            at_ += std::countr_zero(other) / 8;
                        }
                        break;
                    }
                    at_ += 8;
                }
                while (at_ != end_ && *at_ == ' ') {
                    ++at_;
                }
                continue;
            }
            if (c != '/') {
                return true;
            }
            if (end_ - at_ < 2) {
                return false;
            }
            if (at_[1] == '/') {
                at_ += 2;
                // Stops at the line end without taking it, leaving it to the outer loop as space.
                // The end of the text closes such a comment too.
                while (at_ != end_ && *at_ != '\n' && *at_ != '\r') {
                    if (*at_ == '\0') {
                        return false;
                    }
                    ++at_;
                }
                continue;
            }
            if (at_[1] != '*') {
                return false;
            }
            at_ += 2;
            for (;;) {
                if (end_ - at_ < 2) {
                    return false;  // unclosed
                }
                if (*at_ == '\0') {
                    return false;
                }
                if (at_[0] == '*' && at_[1] == '/') {
                    at_ += 2;
                    break;
                }
                ++at_;
            }
        }
        return true;
    }

    // Expects space to be skipped already and leaves at_ just past the value. The depth is the
    // number of containers around it. After a false, neither out nor the position means anything,
    // as the whole read is abandoned.
    bool Value(JsonValue& out, size_t depth) {
        if (at_ == end_) {
            return false;
        }
        switch (*at_) {
            case '{':
                return Object(out, depth);
            case '[':
                return Array(out, depth);
            case '"': {
                std::string_view text;
                if (!String(text)) {
                    return false;
                }
                out = JsonValue::OfString(text);
                return true;
            }
            case 't':
                return Literal("true", out, JsonValue::OfBool(true));
            case 'f':
                return Literal("false", out, JsonValue::OfBool(false));
            case 'n':
                return Literal("null", out, JsonValue());
            default:
                return Number(out);
        }
    }

    // Does not look at what follows the word: "truex" is taken as true, and the caller then
    // refuses the x, where it wants a comma, a closing bracket or the end.
    bool Literal(std::string_view word, JsonValue& out, JsonValue value) {
        if (static_cast<size_t>(end_ - at_) < word.size() ||
            std::string_view(at_, word.size()) != word) {
            return false;
        }
        at_ += word.size();
        out = value;
        return true;
    }

    // Members gather on one stack shared by every open object, and move into
    // the document, sorted, when their object closes.
    bool Object(JsonValue& out, size_t depth) {
        // Bounds the recursion through Value, one level earlier than DocumentBuilder does. Were
        // the limit 3, a third nested container would be refused here but still accepted by the
        // full parser.
        if (depth + 1 >= kMaxJsonDepth) {
            return false;
        }
        ++at_;
        if (!SkipSpace()) {
            return false;
        }
        // Members from base on belong to this object. In {"a":1,"b":{"c":2}} the inner object
        // starts at base 1 with "a" below it, moves "c" into the document and cuts back to 1, and
        // only then is "b" pushed.
        const size_t base = members_.size();
        if (at_ != end_ && *at_ == '}') {
            ++at_;
            out = JsonValue::OfObject(nullptr, 0);
            return true;
        }
        for (;;) {
            std::string_view key;
            // Also refuses a closing brace straight after a comma, since a key has to start with a
            // quote.
            if (at_ == end_ || *at_ != '"' || !String(key) || !SkipSpace() || at_ == end_ ||
                *at_ != ':') {
                return false;
            }
            ++at_;
            JsonValue value;
            if (!SkipSpace() || !Value(value, depth + 1) || !SkipSpace() || at_ == end_) {
                return false;
            }
            members_.push_back({key, value});
            if (*at_ == '}') {
                ++at_;
                break;
            }
            if (*at_ != ',') {
                return false;
            }
            ++at_;
            if (!SkipSpace()) {
                return false;
            }
        }
        // Taken only now, as pushing members may have moved the vector's storage.
        const auto first = members_.begin() + static_cast<std::ptrdiff_t>(base);
        // Keys mostly differ in their first byte: look there before comparing whole.
        std::sort(first, members_.end(), [](const JsonMember& a, const JsonMember& b) {
            // Compared as unsigned bytes, the way string_view compares whole keys. The shortcut
            // must give the same order, because JsonValue::Find searches by it. Empty keys have no
            // first byte and go to the full comparison.
            if (!a.key.empty() && !b.key.empty() && a.key[0] != b.key[0]) {
                return static_cast<unsigned char>(a.key[0]) < static_cast<unsigned char>(b.key[0]);
            }
            return a.key < b.key;
        });
        if (std::adjacent_find(first, members_.end(), [](const JsonMember& a, const JsonMember& b) {
                return a.key == b.key;
            }) != members_.end()) {
            return false;  // a duplicate: the full parser names it
        }
        const std::span<const JsonMember> members(members_.data() + base, members_.size() - base);
        out = JsonValue::OfObject(document_.NewMembers(members), members.size());
        // Cuts back to the enclosing object's members but keeps the capacity, so later objects
        // seldom allocate.
        members_.resize(base);
        return true;
    }

    bool Array(JsonValue& out, size_t depth) {
        if (depth + 1 >= kMaxJsonDepth) {
            return false;
        }
        ++at_;
        if (!SkipSpace()) {
            return false;
        }
        // Works as in Object: elements from base on are this array's, and nested arrays cut back
        // to their own base before their value is pushed here.
        const size_t base = items_.size();
        if (at_ != end_ && *at_ == ']') {
            ++at_;
            out = JsonValue::OfArray(nullptr, 0);
            return true;
        }
        for (;;) {
            JsonValue item;
            // Space before the element is already skipped, above for the first and after the comma
            // for the others. In "[1,]" the bracket reaches Number, which refuses it.
            if (!Value(item, depth + 1) || !SkipSpace() || at_ == end_) {
                return false;
            }
            items_.push_back(item);
            if (*at_ == ']') {
                ++at_;
                break;
            }
            if (*at_ != ',') {
                return false;
            }
            ++at_;
            if (!SkipSpace()) {
                return false;
            }
        }
        const std::span<const JsonValue> items(items_.data() + base, items_.size() - base);
        out = JsonValue::OfArray(document_.NewItems(items), items.size());
        items_.resize(base);
        return true;
    }

    // Bytes a string holds as they are: printable ASCII but the quote and the
    // backslash. One look-up a byte, as strings are a good part of content.
    static constexpr auto kPlainByte = [] {
        std::array<bool, 256> plain{};
        for (int c = 0x20; c < 0x80; ++c) {
            plain[static_cast<size_t>(c)] = c != '"' && c != '\\';
        }
        return plain;
    }();

    // From the opening quote; printable ASCII and the short escapes only. A
    // string without escapes is a view of the text; one with them is copied
    // into the document.
    bool String(std::string_view& out) {
        // The callers have checked that at_ is on the quote.
        ++at_;
        const char* start = at_;
        while (at_ != end_ && kPlainByte[static_cast<unsigned char>(*at_)]) {
            ++at_;
        }
        if (at_ != end_ && *at_ == '"') {
            out = std::string_view(start, static_cast<size_t>(at_ - start));
            ++at_;
            return true;
        }
        // A scratch buffer shared by all strings: the text must go through Keep before the next
        // escaped string overwrites it.
        escaped_.assign(start, at_);
        if (!Escaped(escaped_)) {
            return false;
        }
        out = document_.Keep(escaped_);
        return true;
    }

    // Goes on from the first byte that is not plain, adding runs and escapes by turns. For a\nb,
    // String has put "a" in the buffer; the first run here is empty, the escape adds a line feed,
    // and the next run adds "b".
    bool Escaped(std::string& out) {
        for (;;) {
            const char* run = at_;
            while (at_ != end_ && kPlainByte[static_cast<unsigned char>(*at_)]) {
                ++at_;
            }
            out.append(run, at_);
            if (at_ == end_) {
                return false;
            }
            if (*at_ == '"') {
                ++at_;
                return true;
            }
            if (*at_ != '\\' || end_ - at_ < 2) {
                return false;  // a control character or a byte beyond ASCII
            }
            char escaped;
            switch (at_[1]) {
                case '"':
                case '\\':
                case '/':
                    escaped = at_[1];
                    break;
                case 'b':
                    escaped = '\b';
                    break;
                case 'f':
                    escaped = '\f';
                    break;
                case 'n':
                    escaped = '\n';
                    break;
                case 'r':
                    escaped = '\r';
                    break;
                case 't':
                    escaped = '\t';
                    break;
                default:
                    return false;  // \u, or no escape at all
            }
            out += escaped;
            at_ += 2;
        }
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)? as nlohmann stores it: an
    // integer without fraction or exponent (unsigned when not negative), else
    // the double strtod reads.
    bool Number(JsonValue& out) {
        const char* start = at_;
        // Readable without a test against end_, since Value has made it.
        const bool negative = *at_ == '-';
        if (negative) {
            ++at_;
        }
        if (at_ == end_ || !Digit(*at_)) {
            return false;
        }
        uint64_t digits = 0;  // the significant digits, while there are at most 19
        int significant = 0;
        int exponent = 0;  // of ten, on `digits`
        // Gathers the number as digits times a power of ten. Leading zeros do not count as
        // significant, yet after the point they still lower the exponent: 0.025 ends as digits 25
        // and exponent -3.
        auto take = [&](char c, bool fraction) {
            if (significant == 0 && c == '0') {
                exponent -= fraction ? 1 : 0;
                return;
            }
            if (significant < 19) {
                digits = digits * 10 + static_cast<uint64_t>(c - '0');
                ++significant;
                exponent -= fraction ? 1 : 0;
            } else {
                // From here digits and exponent no longer describe the number, so both uses below
                // test for at most 19 first.
                significant = 20;  // too many to hold: leave it to strtod
            }
        };
        bool integer = true;
        // A leading zero stands alone. For "012" the number ends after the 0, and the caller
        // refuses the 1 that follows.
        if (*at_ == '0') {
            ++at_;
        } else {
            while (at_ != end_ && Digit(*at_)) {
                take(*at_++, false);
            }
        }
        if (at_ != end_ && *at_ == '.') {
            integer = false;
            ++at_;
            if (at_ == end_ || !Digit(*at_)) {
                return false;
            }
            while (at_ != end_ && Digit(*at_)) {
                take(*at_++, true);
            }
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            integer = false;
            ++at_;
            bool below = false;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) {
                below = *at_ == '-';
                ++at_;
            }
            if (at_ == end_ || !Digit(*at_)) {
                return false;
            }
            int written = 0;
            while (at_ != end_ && Digit(*at_)) {
                // The cap keeps a very long exponent from overflowing the int.
                written = std::min(written * 10 + (*at_++ - '0'), 100000);
            }
            exponent += below ? -written : written;
        }
        if (integer) {
            // 20 digits and more, and negatives below INT64_MIN, are rare enough
            // to leave to the full parser.
            if (significant > 19) {
                return false;
            }
            // Nineteen digits come to less than 10^19, which fits in a uint64_t, so digits cannot
            // have wrapped.
            if (!negative) {
                out = JsonValue::OfUnsigned(digits);
                return true;
            }
            // Lets 2^63 itself through, the size of INT64_MIN.
            if (digits > static_cast<uint64_t>(INT64_MAX) + 1) {
                return false;
            }
            // Negated while unsigned, where wrapping is defined: 5 becomes 2^64 - 5, which
            // converts to -5, and 2^63 converts to INT64_MIN without a signed overflow.
            out = JsonValue::OfInteger(static_cast<int64_t>(0 - digits));
            return true;
        }
        // Exact digits and an exact power of ten: one rounding, as strtod's.
        static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        // A double holds every integer up to 2^53 and every power of ten up to 10^22 exactly, so
        // the single multiplication or division is the only rounding. For 1.5e3, digits are 15 and
        // the exponent is -1 + 3 = 2, giving 15 * 100 = 1500.
        if (significant <= 19 && digits <= (uint64_t{1} << 53) && exponent >= -22 &&
            exponent <= 22) {
            double value = static_cast<double>(digits);
            value = exponent < 0 ? value / kTens[-exponent] : value * kTens[exponent];
            out = JsonValue::OfFloat(negative ? -value : value);
            return true;
        }
        // A long or far number: strtod itself, on a copy
        // that ends where the number does.
        const std::string token(start, at_);
        char* stop = nullptr;
        // strtod sets errno on a range error but does not clear it on success, so an older value
        // would look like a failure.
        errno = 0;
        const double value = std::strtod(token.c_str(), &stop);
        // Turns down overflow such as 1e400, nonzero digits that came out as zero, and a token
        // strtod did not read to its end, as happens under a locale with another decimal point.
        if (errno != 0 || stop != token.c_str() + token.size() || !std::isfinite(value) ||
            (value == 0.0 && significant != 0)) {
            return false;
        }
        out = JsonValue::OfFloat(value);
        return true;
    }

    const char* at_;
    const char* end_;
    JsonDocument& document_;
    // Members and elements of the containers still open, innermost last. Both are copied into the
    // document on closing, so the reader may go away afterwards.
    std::vector<JsonMember> members_;
    std::vector<JsonValue> items_;
    std::string escaped_;
};

// Copies keys and strings with Keep, so the result does not depend on the nlohmann value, which
// may be freed right after. Children are copied before NewItems or NewMembers stores their parent,
// as those take finished values.
JsonValue CopyValue(const json& value, JsonDocument& into) {
    switch (value.type()) {
        case json::value_t::boolean:
            return JsonValue::OfBool(value.get<bool>());
        case json::value_t::number_unsigned:
            return JsonValue::OfUnsigned(value.get<uint64_t>());
        case json::value_t::number_integer:
            return JsonValue::OfInteger(value.get<int64_t>());
        case json::value_t::number_float:
            return JsonValue::OfFloat(value.get<double>());
        case json::value_t::string:
            return JsonValue::OfString(into.Keep(value.get_ref<const std::string&>()));
        case json::value_t::array: {
            std::vector<JsonValue> items;
            items.reserve(value.size());
            for (const json& item : value) {
                items.push_back(CopyValue(item, into));
            }
            return JsonValue::OfArray(into.NewItems(items), items.size());
        }
        case json::value_t::object: {
            // nlohmann's objects iterate sorted by key already.
            std::vector<JsonMember> members;
            members.reserve(value.size());
            for (auto it = value.begin(); it != value.end(); ++it) {
                members.push_back({into.Keep(it.key()), CopyValue(it.value(), into)});
            }
            return JsonValue::OfObject(into.NewMembers(members), members.size());
        }
        // Null, and the kinds JSON text does not produce, such as binary, all become null.
        default:
            return {};
    }
}
}  // namespace

// On success, strings without escapes are views of the text. On false, out may be partly filled
// and must not be used.
bool ReadPlainJson(std::string_view text, JsonDocument& out) {
    return PlainJsonReader(text, out).Read();
}

std::optional<JsonDocument> ReadJson(const std::string& file, std::string_view text,
                                     ContentErrors& errors) {
    {
        // The inner scope frees a half-filled document before the full parser starts. The quick
        // try adds no errors, so nothing has to be undone.
        JsonDocument document;
        if (ReadPlainJson(text, document)) {
            return document;
        }
    }
    if (auto full = ReadAnyJson(file, text, errors)) {
        return ToJsonDocument(*full);
    }
    return std::nullopt;
}

// The values point into heap blocks owned by the document, so returning or moving it leaves them
// valid.
JsonDocument ToJsonDocument(const nlohmann::json& value) {
    JsonDocument document;
    document.SetRoot(CopyValue(value, document));
    return document;
}

// The way back from CopyValue: number types are kept, and strings and keys are copied, so the
// result may outlive both the document and its text.
nlohmann::json ToNlohmannJson(const JsonValue& value) {
    switch (value.type()) {
        case JsonType::Null:
            return nullptr;
        case JsonType::Bool:
            return value.Bool();
        case JsonType::Unsigned:
            return value.Unsigned();
        case JsonType::Integer:
            return value.Integer();
        case JsonType::Float:
            return value.Number();
        case JsonType::String:
            return std::string(value.String());
        case JsonType::Array: {
            // Starts as an explicit array, since a default json is null and an empty array would
            // otherwise come back as null.
            json array = json::array();
            for (const JsonValue& item : value.Items()) {
                array.push_back(ToNlohmannJson(item));
            }
            return array;
        }
        case JsonType::Object: {
            json object = json::object();
            for (const JsonMember& member : value.Members()) {
                object[std::string(member.key)] = ToNlohmannJson(member.value);
            }
            return object;
        }
    }
    return nullptr;
}

std::optional<nlohmann::json> ReadAnyJson(const std::string& file, std::string_view text,
                                          ContentErrors& errors) {
    DocumentBuilder builder(file, text, errors);
    // The last two flags make the parser refuse anything after the one value and skip comments, as
    // PlainJsonReader does.
    const bool parsed =
        json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, true, true);
    // Both tests are needed: a syntax error or too deep nesting makes the parse false, while a
    // duplicate key only sets failed().
    if (!parsed || builder.failed()) {
        return std::nullopt;
    }
    return std::move(builder.document());
}

// Gives the offset of the first bracket that opens more than limit levels, or npos. It only counts
// and does not check the JSON: with limit 2, "[[[" gives 2.
size_t FindNestingPast(std::string_view text, size_t limit) {
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Passes over the escaped byte, so that an escaped quote does not end the string
                // and let brackets inside it count.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return i;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace stackyard
