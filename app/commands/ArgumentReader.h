#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/Input.h"

namespace stackyard::app {

// Reads "--name value" options of one command. The first problem becomes a
// one-line error naming the command, the option and what was expected.
class ArgumentReader {
public:
    ArgumentReader(std::string command, const std::vector<std::string>& args)
        : command_(std::move(command)), args_(args) {}

    // Steps to the next option; false at the end, after an error, or at
    // --help (or -h), which helpAsked() then tells.
    bool Next();
    // Lets arguments that are not options through (check's DIR): Next() then
    // returns each with positional() true and option() the argument.
    void AllowPositional() { positionalAllowed_ = true; }
    bool positional() const { return positional_; }
    bool helpAsked() const { return helpAsked_; }
    const std::string& option() const { return option_; }
    bool Is(const char* name) const { return option_ == name; }

    bool Text(std::string& value);
    bool Int(int& value, int min, int max);
    bool Seed(uint64_t& value);
    // From 0 to `max`, or above 0 when `zeroAllowed` is false.
    bool Seconds(double& value, double max, bool zeroAllowed = true);
    bool Size(glm::ivec2& value);    // "WxH"
    bool Insets(SafeInsets& value);  // "LEFT,TOP,RIGHT,BOTTOM" pixels
    void Unknown();
    void Fail(const std::string& what);

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

private:
    bool Take(std::string& raw, const char* expected);

    std::string command_;
    const std::vector<std::string>& args_;
    size_t next_ = 0;
    std::string option_;
    std::string error_;
    bool helpAsked_ = false;
    bool positionalAllowed_ = false;
    bool positional_ = false;
};

// What stopped a command from starting (the content, the store, the script),
// one line each, prefixed with the command.
void ReportStartErrors(const std::string& command, const std::vector<std::string>& errors,
                       std::ostream& err);

struct SimOptions;
// The options sim and shot share (--seed, --script, --content, --data-dir,
// --safe-area):
// reads the current one into `options` and returns true if it was one of them.
bool ReadRunOption(ArgumentReader& reader, SimOptions& options);

// What a run of `options` reads (its content folder found, when not given): an
// output path must be none of it. Empty when `output` is fine, else the
// command's one-line error.
std::string RefuseOutputOverInputs(const std::string& command, const char* option,
                                   const std::string& output, SimOptions& options);

}  // namespace stackyard::app
