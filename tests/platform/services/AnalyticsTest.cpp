/*
 * Runs the JSON-lines analytics writer against real files and reads back what it wrote. A fixture
 * supplies a temporary directory, a path inside a subfolder that doesn't exist yet, and a callback
 * that collects warnings. The tests cover flushing, appending, string escaping, and the two ways a
 * file can fail, at opening and at writing.
 */
#include "platform/services/Analytics.h"
#include "platform/services/JsonLinesAnalytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/platform/TempDir.h"

namespace stackyard {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Binary mode keeps line endings as written, so a stray carriage return would show up in a
// comparison. A file that can't be opened gives an empty list, not an error.
std::vector<std::string> ReadLines(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class JsonLinesAnalyticsTest : public ::testing::Test {
protected:
    // The callback holds a pointer to the fixture, so a writer that uses it must not outlive the
    // test.
    JsonLinesAnalytics::Warn Collect() {
        return [this](const std::string& line) { warnings.push_back(line); };
    }

    test::TempDir dir;
    // Built from `dir`, so it has to be declared after it: members are initialised in declaration
    // order.
    fs::path file = dir.Path() / "logs" / "analytics.jsonl";
    std::vector<std::string> warnings;
};

TEST_F(JsonLinesAnalyticsTest, WritesOneObjectPerEventAndEachIsOnDiskAtOnce) {
    JsonLinesAnalytics analytics(file, Collect());
    analytics.ProgressionEvent(ProgressionStatus::Start, "Start The Game");
    EXPECT_THAT(ReadLines(file), SizeIs(1));  // read while still open: flushed, not buffered
    analytics.ProgressionEvent(ProgressionStatus::Complete, "Level 1");
    analytics.ProgressionEvent(ProgressionStatus::Fail, "Level 2");

    EXPECT_THAT(ReadLines(file),
                ElementsAre(R"({"event":"progression","status":"start","name":"Start The Game"})",
                            R"({"event":"progression","status":"complete","name":"Level 1"})",
                            R"({"event":"progression","status":"fail","name":"Level 2"})"));
    EXPECT_THAT(warnings, IsEmpty());
}

TEST_F(JsonLinesAnalyticsTest, AppendsToWhatEarlierRunsWrote) {
    // The writer is a temporary that is destroyed at the end of the statement, so the second one
    // opens the file anew, as a later run would.
    JsonLinesAnalytics(file, Collect()).ProgressionEvent(ProgressionStatus::Start, "first run");
    JsonLinesAnalytics(file, Collect()).ProgressionEvent(ProgressionStatus::Start, "second run");
    EXPECT_THAT(ReadLines(file), SizeIs(2));
}

struct Escape {
    const char* name;
    std::string raw;
    // The expected string includes its surrounding quotes, because the test pastes it straight
    // into the line.
    std::string json;
};

class JsonLinesEscapeTest : public JsonLinesAnalyticsTest,
                            public ::testing::WithParamInterface<Escape> {};

TEST_P(JsonLinesEscapeTest, NameBecomesOneValidJsonString) {
    JsonLinesAnalytics(file, Collect()).ProgressionEvent(ProgressionStatus::Start, GetParam().raw);
    EXPECT_THAT(ReadLines(file), ElementsAre(R"({"event":"progression","status":"start","name":)" +
                                             GetParam().json + "}"));
}

INSTANTIATE_TEST_SUITE_P(
    Names, JsonLinesEscapeTest,
    ::testing::Values(Escape{"Quotes", R"(say "go")", R"("say \"go\"")"},
                      Escape{"Backslash", R"(C:\yard)", R"("C:\\yard")"},
                      Escape{"NamedControls", "a\nb\rc\td\be\ff", R"("a\nb\rc\td\be\ff")"},
                      Escape{"OtherControls", std::string("\x01|\x1f|\0", 5),
                             R"("\u0001|\u001f|\u0000")"},
                      Escape{"PlainPunctuation", "/ ' \x7f", "\"/ ' \x7f\""},
                      Escape{"Utf8KeptAsIs", "Café ⛏ 🏗", "\"Café ⛏ 🏗\""},
                      Escape{"StrayByte", "bad \xff byte", R"("bad \ufffd byte")"},
                      Escape{"CutSequence", "cut \xe2\x82", R"("cut \ufffd\ufffd")"},
                      Escape{"Overlong", "\xc0\xaf", R"("\ufffd\ufffd")"},
                      Escape{"Surrogate", "\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"}),
    [](const ::testing::TestParamInfo<Escape>& info) { return std::string(info.param.name); });

TEST_F(JsonLinesAnalyticsTest, UnopenableFileWarnsOnceAndDropsEvents) {
    // A regular file named logs takes the place of the directory, so the path below it can't be
    // opened.
    std::ofstream(dir.Path() / "logs") << "a file where the directory should be";
    JsonLinesAnalytics analytics(file, Collect());
    analytics.ProgressionEvent(ProgressionStatus::Start, "Start The Game");
    analytics.ProgressionEvent(ProgressionStatus::Fail, "Level 1");

    ASSERT_THAT(warnings, SizeIs(1));
    EXPECT_THAT(warnings[0], HasSubstr(file.string()));
    EXPECT_FALSE(analytics.IsWriting());
}

TEST_F(JsonLinesAnalyticsTest, FailedWriteWarnsOnceAndStopsWriting) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "needs /dev/full, which refuses every write";
    }
    // Opening this device succeeds and only writing fails, so the warning must come from the first
    // event and not from the constructor.
    JsonLinesAnalytics analytics("/dev/full", Collect());
    ASSERT_THAT(warnings, IsEmpty());
    analytics.ProgressionEvent(ProgressionStatus::Start, "Start The Game");
    analytics.ProgressionEvent(ProgressionStatus::Start, "Start The Game");

    ASSERT_THAT(warnings, SizeIs(1));
    EXPECT_THAT(warnings[0], HasSubstr("/dev/full"));
    EXPECT_FALSE(analytics.IsWriting());
}

}  // namespace
}  // namespace stackyard
