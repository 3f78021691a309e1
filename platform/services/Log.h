#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace stackyard {

// The diagnostic log. Every line is kept so tests and the trace writer can read what happened;
// there are no levels because everything here is for developers.
class Log {
public:
    void Debug(const std::string& line);

    const std::vector<std::string>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

    // When set, each line is also written here, followed by a newline.
    std::ostream* echo = nullptr;
    // When set, called with each line after it is kept.
    std::function<void(const std::string&)> listener;
    // Off for a session that runs for hours: its lines then only pass to echo
    // and listener, and Lines() stays empty, so the log does not grow with play.
    bool keepLines = true;

private:
    std::vector<std::string> lines_;
};

}  // namespace stackyard
