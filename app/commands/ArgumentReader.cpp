/*
 * Walks a command's arguments and turns option values into checked text, numbers, sizes and
 * insets. A command loops on Next(), compares the option with Is() and calls one value method,
 * which fetches the following argument through Take(). Value methods write to the caller's
 * variable only on success, so a default set beforehand survives a bad value. A failure is kept in
 * error_ and makes the following Next() return false, so callers can test helpAsked() and failed()
 * once, after the loop. The free functions at the end read shared run options, report start errors
 * and keep an output path off a run's inputs.
 */
#include "app/commands/ArgumentReader.h"

#include "app/output/OutputFile.h"
#include "app/runtime/ContentFolder.h"
#include "app/sim/Simulator.h"

#include <charconv>
#include <cmath>

namespace stackyard::app {

namespace {

// The whole text must be the number: from_chars stops at the first character it can't use, so
// "12x" parses 12 but fails on at == end. It also refuses leading spaces and a plus sign, and
// reports a number too large for T as a problem.
template <class T>
bool ParseWhole(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    auto [at, problem] = std::from_chars(text.data(), end, value);
    return problem == std::errc() && at == end && !text.empty();
}

}  // namespace

// The order of the tests matters: help is recognised before anything can be refused, and
// positional arguments before the checks that would call them unexpected. Then "-x" is reported as
// an unknown option, while "-", "--", an empty argument or a bare word is an unexpected argument.
// Only names of the form "--" plus at least one character reach the caller as options.
bool ArgumentReader::Next() {
    if (failed() || next_ >= args_.size()) {
        return false;
    }
    option_ = args_[next_++];
    positional_ = false;
    if (option_ == "--help" || option_ == "-h") {
        helpAsked_ = true;
        return false;
    }
    if (positionalAllowed_ && !option_.empty() && option_[0] != '-') {
        positional_ = true;
        return true;
    }
    if (option_.rfind("--", 0) != 0 && option_.size() > 1 && option_[0] == '-') {
        Fail("unknown option \"" + option_ + "\"");
        return false;
    }
    if (option_.size() < 3 || option_.rfind("--", 0) != 0) {
        Fail("unexpected argument \"" + option_ + "\"");
        return false;
    }
    return true;
}

void ArgumentReader::Fail(const std::string& what) {
    // Later problems are dropped, so the message names the one met first.
    if (error_.empty()) {
        error_ = "stackyard " + command_ + ": " + what;
    }
}

void ArgumentReader::Unknown() {
    Fail("unknown option \"" + option_ + "\"");
}

// Takes the next argument whatever it looks like, so in "--script --seed" the second word becomes
// the script's value. Moving next_ past it keeps Next() from reading the value as an option.
bool ArgumentReader::Take(std::string& raw, const char* expected) {
    if (next_ >= args_.size()) {
        Fail(option_ + " needs " + expected);
        return false;
    }
    raw = args_[next_++];
    return true;
}

bool ArgumentReader::Text(std::string& value) {
    std::string raw;
    if (!Take(raw, "a value")) {
        return false;
    }
    if (raw.empty()) {
        Fail(option_ + " needs a value, got an empty one");
        return false;
    }
    value = raw;
    return true;
}

bool ArgumentReader::Int(int& value, int min, int max) {
    // Built before the value is read because both messages use it, the one for a missing value and
    // the one for a bad value. Both bounds are allowed values.
    const std::string expected =
        "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    std::string raw;
    if (!Take(raw, expected.c_str())) {
        return false;
    }
    int parsed = 0;
    if (!ParseWhole(raw, parsed) || parsed < min || parsed > max) {
        Fail(option_ + " needs " + expected + ", got \"" + raw + "\"");
        return false;
    }
    value = parsed;
    return true;
}

bool ArgumentReader::Seed(uint64_t& value) {
    std::string raw;
    if (!Take(raw, "a whole number 0 or more")) {
        return false;
    }
    uint64_t parsed = 0;
    // With an unsigned type from_chars accepts no minus sign, so "-1" is refused instead of
    // wrapping to a huge seed.
    if (!ParseWhole(raw, parsed)) {
        Fail(option_ + " needs a whole number 0 or more, got \"" + raw + "\"");
        return false;
    }
    value = parsed;
    return true;
}

bool ArgumentReader::Seconds(double& value, double max, bool zeroAllowed) {
    const std::string expected = std::string("a number of seconds ") +
                                 (zeroAllowed ? "from 0 to " : "above 0, at most ") +
                                 std::to_string(int(max));
    std::string raw;
    if (!Take(raw, expected.c_str())) {
        return false;
    }
    double parsed = 0;
    size_t used = 0;
    // stod throws when there is no number or it is out of range; used = 0 then fails the length
    // test below, and raw.empty() covers the one text whose length is 0. stod also reads "inf" and
    // "nan", which is why isfinite is tested.
    try {
        parsed = std::stod(raw, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != raw.size() || raw.empty() || !std::isfinite(parsed) || parsed < 0 ||
        (parsed == 0 && !zeroAllowed) || parsed > max) {
        Fail(option_ + " needs " + expected + ", got \"" + raw + "\"");
        return false;
    }
    value = parsed;
    return true;
}

bool ArgumentReader::Size(glm::ivec2& value) {
    std::string raw;
    if (!Take(raw, "a size WIDTHxHEIGHT")) {
        return false;
    }
    const size_t x = raw.find('x');
    int width = 0, height = 0;
    // The npos test comes first, so the substr calls run only when there is an x. The split is at
    // the first x, so "540x960x2" leaves "960x2" as the height, which ParseWhole refuses.
    if (x == std::string::npos || !ParseWhole(raw.substr(0, x), width) ||
        !ParseWhole(raw.substr(x + 1), height) || width < 16 || height < 16 || width > 8192 ||
        height > 8192) {
        Fail(option_ + " needs a size WIDTHxHEIGHT from 16x16 to 8192x8192, got \"" + raw + "\"");
        return false;
    }
    value = {width, height};
    return true;
}

bool ArgumentReader::Insets(SafeInsets& value) {
    const char* expected = "four whole numbers of pixels LEFT,TOP,RIGHT,BOTTOM from 0 to 4096";
    std::string raw;
    if (!Take(raw, expected)) {
        return false;
    }
    int parsed[4] = {0, 0, 0, 0};
    size_t start = 0;
    bool good = true;
    // The first three numbers end at a comma and the fourth at the end of the text. For
    // "0,40,0,20", nine characters long, start goes 0, 2, 5, 7 and ends at 10, which is the size +
    // 1 tested below. A fifth number would stay in the last piece, "20,5", and fail to parse; a
    // missing comma clears good and ends the loop.
    for (int i = 0; i < 4 && good; ++i) {
        const size_t comma = i < 3 ? raw.find(',', start) : raw.size();
        good = comma != std::string::npos &&
               ParseWhole(raw.substr(start, comma - start), parsed[i]) && parsed[i] >= 0 &&
               parsed[i] <= 4096;
        start = comma + 1;
    }
    if (!good || start != raw.size() + 1) {
        Fail(option_ + " needs " + expected + ", got \"" + raw + "\"");
        return false;
    }
    value = {float(parsed[0]), float(parsed[1]), float(parsed[2]), float(parsed[3])};
    return true;
}

void ReportStartErrors(const std::string& command, const std::vector<std::string>& errors,
                       std::ostream& err) {
    for (const std::string& error : errors) {
        err << "stackyard " << command << ": " << error << "\n";
    }
    // A failed start with no reason given still prints one line, so the user is not left with a
    // bare exit status.
    if (errors.empty()) {
        err << "stackyard " << command << ": can't start the game\n";
    }
}

// True means the option's name was one of these, even if its value was bad; that failure stays in
// the reader. False consumes nothing, so the caller can still try its own options.
bool ReadRunOption(ArgumentReader& reader, SimOptions& options) {
    std::string text;
    if (reader.Is("--safe-area")) {
        reader.Insets(options.safeInsets);
    } else if (reader.Is("--seed")) {
        reader.Seed(options.seed);
    } else if (reader.Is("--script")) {
        if (reader.Text(text)) {
            options.script = text;
        }
    } else if (reader.Is("--content")) {
        if (reader.Text(text)) {
            options.contentDir = text;
        }
    } else if (reader.Is("--data-dir")) {
        if (reader.Text(text)) {
            options.dataDir = text;
        }
    } else {
        return false;
    }
    return true;
}

std::string RefuseOutputOverInputs(const std::string& command, const char* option,
                                   const std::string& output, SimOptions& options) {
    // Stored back into options, so the folder compared with the output is the one the options name
    // from here on.
    options.contentDir = FindContentFolder(options.contentDir);
    RunInputs inputs;
    inputs.folders.push_back(*options.contentDir);
    if (options.script) {
        inputs.files.push_back(*options.script);
    }
    if (options.dataDir) {
        // SQLite keeps its write-ahead log, shared memory and rollback journal beside the database
        // under these suffixes, so overwriting one of them could damage the store too.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            inputs.files.push_back(*options.dataDir / (std::string("store.db") + suffix));
        }
    }
    const std::string overlap = OutputOverlap(output, inputs);
    if (overlap.empty()) {
        return {};
    }
    return "stackyard " + command + ": " + option + " " + overlap +
           "; refusing to overwrite an input";
}

}  // namespace stackyard::app
