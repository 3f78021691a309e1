#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/content/JsonReader.h"

namespace stackyard {
namespace {

using nlohmann::json;

// Equal in type as well as value: 1, 1u and 1.0 differ, and so do 0.0 and -0.0.
::testing::AssertionResult SameDocument(const json& a, const json& b, const std::string& at = "") {
    if (a.type() != b.type()) {
        return ::testing::AssertionFailure()
               << "at '" << at << "': " << a.type_name() << " " << a.dump() << " against "
               << b.type_name() << " " << b.dump();
    }
    switch (a.type()) {
        case json::value_t::object: {
            if (a.size() != b.size()) {
                return ::testing::AssertionFailure() << "at '" << at << "': sizes differ";
            }
            for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
                if (i.key() != j.key()) {
                    return ::testing::AssertionFailure()
                           << "at '" << at << "': key " << i.key() << " against " << j.key();
                }
                if (auto same = SameDocument(i.value(), j.value(), at + "/" + i.key()); !same) {
                    return same;
                }
            }
            return ::testing::AssertionSuccess();
        }
        case json::value_t::array: {
            if (a.size() != b.size()) {
                return ::testing::AssertionFailure() << "at '" << at << "': sizes differ";
            }
            for (size_t i = 0; i < a.size(); ++i) {
                if (auto same = SameDocument(a[i], b[i], at + "/" + std::to_string(i)); !same) {
                    return same;
                }
            }
            return ::testing::AssertionSuccess();
        }
        case json::value_t::number_float:
            if (std::bit_cast<uint64_t>(a.get<double>()) !=
                std::bit_cast<uint64_t>(b.get<double>())) {
                return ::testing::AssertionFailure()
                       << "at '" << at << "': " << a.dump() << " against " << b.dump();
            }
            return ::testing::AssertionSuccess();
        default:
            if (a != b) {
                return ::testing::AssertionFailure()
                       << "at '" << at << "': " << a.dump() << " against " << b.dump();
            }
            return ::testing::AssertionSuccess();
    }
}

// Every object's members in byte order of their keys, as the loader visits them.
bool KeysInOrder(const JsonValue& value) {
    const auto members = value.Members();
    for (size_t i = 0; i < members.size(); ++i) {
        if ((i > 0 && !(members[i - 1].key < members[i].key)) || !KeysInOrder(members[i].value) ||
            value.Find(members[i].key) != &members[i].value) {
            return false;
        }
    }
    for (const JsonValue& item : value.Items()) {
        if (!KeysInOrder(item)) {
            return false;
        }
    }
    return true;
}

struct ReadCase {
    const char* text;
    bool plain;  // the quick reader takes it
};

class PlainJsonTest : public ::testing::TestWithParam<ReadCase> {};

// Whatever the quick reader takes, nlohmann's parser reads to the very same
// document; what it leaves, the full parser reads (or refuses) as before.
TEST_P(PlainJsonTest, ReadsWhatItTakesAsTheFullParserDoes) {
    const std::string text = GetParam().text;
    JsonDocument quick;
    const bool taken = ReadPlainJson(text, quick);
    EXPECT_EQ(taken, GetParam().plain);
    ContentErrors errors;
    const auto full = ReadAnyJson("t.json", text, errors);
    if (taken) {
        ASSERT_TRUE(full.has_value()) << (errors.empty() ? "" : errors.front().message);
        EXPECT_TRUE(SameDocument(ToNlohmannJson(quick.root()), *full));
        EXPECT_TRUE(KeysInOrder(quick.root()));
    }
    // Through ReadJson a text gives the full parser's document or its errors.
    ContentErrors through;
    const auto read = ReadJson("t.json", text, through);
    ASSERT_EQ(read.has_value(), full.has_value());
    if (read) {
        EXPECT_TRUE(SameDocument(ToNlohmannJson(read->root()), *full));
        EXPECT_TRUE(KeysInOrder(read->root()));
    }
    ASSERT_EQ(through.size(), errors.size());
    for (size_t i = 0; i < errors.size(); ++i) {
        EXPECT_EQ(through[i].ToString(), errors[i].ToString());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlainJsonTest,
    ::testing::Values(
        // Values, nesting and key order (objects keep nlohmann's sorted order).
        ReadCase{R"({"b": [1, -2, 3.5, true, false, null], "a": {"x": "y"}, "": {}})", true},
        ReadCase{"[[], {}, [[[]]], \"\"]", true}, ReadCase{" \t\r\n 7 \n", true},
        // Indentation of every length, spaces mixed with tabs and comments.
        ReadCase{"{\n   \"a\": [1,\n          \t  2,\n\t                 3],\n"
                 "        /* x */     \"b\"\n                : {}}",
                 true},
        // Comments wherever space may be.
        ReadCase{"// first\n{/* a */\"k\" /**/ : // b\r1 /* c * / */}// end", true},
        ReadCase{"{\"k\": 1} /* never closed", false}, ReadCase{"{\"k\": 1} / 2", false},
        // Integers: unsigned when not negative, signed otherwise, by their range.
        ReadCase{"[0, -0, 9999999999999999999, 9223372036854775807, -9223372036854775808]", true},
        ReadCase{"18446744073709551615", false},
        ReadCase{"[1234567890123456789, -1234567890123456789]", true},
        ReadCase{"18446744073709551616", false}, ReadCase{"-9223372036854775809", false},
        ReadCase{"00012", false}, ReadCase{"-", false},
        // Doubles, rounded as strtod rounds them, the sign of zero kept.
        ReadCase{"[0.1, 0.3, 1.25e-3, -0.0, 0e5, -0E-2, 1E+2, 123456789.125, 2.5e22, 7e-22]", true},
        ReadCase{"[0.30000000000000004, 1.7976931348623157e308, 4.9406564584124654e-300]", true},
        ReadCase{"[3.14159265358979323846264338327950288, 123456789012345678901234.5]", true},
        ReadCase{"[9007199254740993.0, 1e23, 8.98846567431158e307]", true},
        ReadCase{"1e999", false}, ReadCase{"1e-400", false}, ReadCase{"1.", false},
        ReadCase{".5", false}, ReadCase{"1e", false},
        // Strings: short escapes are read, \u and bytes beyond ASCII left.
        ReadCase{R"(["a\"b\\c\/d\be\ff\ng\rh\ti", "~/path", "\u007f"])", false},
        ReadCase{R"(["a\"b\\c\/d\be\ff\ng\rh\ti", "~/path", "#ff00aa"])", true},
        ReadCase{R"({"z\n": "a\tb", "z": ["\"", ""], "a\"": {"\\": "x"}})", true},
        ReadCase{"\"caf\xc3\xa9\"", false}, ReadCase{"\"del\x7f and space\"", true},
        ReadCase{"\"tab\there\"", false}, ReadCase{R"("\x")", false}, ReadCase{"\"open", false},
        // Duplicates, trailing commas, a second value, nothing at all.
        ReadCase{R"({"a": 1, "a": 2})", false}, ReadCase{R"({"a": 1,})", false},
        ReadCase{"[1,]", false}, ReadCase{"[1 2]", false}, ReadCase{"{} {}", false},
        ReadCase{"truex", false}, ReadCase{"nul", false}, ReadCase{"", false},
        ReadCase{"\xef\xbb\xbf{}", false}));

// As deep as the limit allows is for the full parser to accept or refuse.
TEST(PlainJson, LeavesDeepNestingToTheFullParser) {
    for (size_t depth : {kMaxJsonDepth - 2, kMaxJsonDepth, kMaxJsonDepth + 1}) {
        const std::string text = std::string(depth, '[') + std::string(depth, ']');
        JsonDocument quick;
        const bool taken = ReadPlainJson(text, quick);
        ContentErrors errors;
        const auto full = ReadAnyJson("t.json", text, errors);
        EXPECT_EQ(taken, depth < kMaxJsonDepth - 1) << depth;
        EXPECT_EQ(full.has_value(), depth <= kMaxJsonDepth) << depth;
        if (taken) {
            EXPECT_TRUE(SameDocument(ToNlohmannJson(quick.root()), *full));
        }
    }
}

// The shipped content is read by the quick reader, file for file as the full
// parser reads it.
TEST(PlainJson, ReadsTheShippedContentAsTheFullParserDoes) {
    const std::filesystem::path root = std::filesystem::path(STACKYARD_FIXTURES) / "../../content";
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string body = text.str();  // the document points into it
        JsonDocument quick;
        ASSERT_TRUE(ReadPlainJson(body, quick)) << entry.path();
        ContentErrors errors;
        const auto full = ReadAnyJson(entry.path().string(), body, errors);
        ASSERT_TRUE(full.has_value()) << entry.path();
        EXPECT_TRUE(SameDocument(ToNlohmannJson(quick.root()), *full)) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 10);
}

}  // namespace
}  // namespace stackyard
