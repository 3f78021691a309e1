#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/services/Analytics.h"

namespace stackyard {

// Appends one JSON object per line, e.g.
// {"event":"progression","status":"start","name":"Start The Game"}
// flushed per event so a crash loses nothing already reported.
class JsonLinesAnalytics : public Analytics {
public:
    using Warn = std::function<void(const std::string&)>;

    // A file that can't be opened costs one line to `warn` (stderr when empty); events are then
    // dropped.
    explicit JsonLinesAnalytics(std::filesystem::path file, Warn warn = {});

    void ProgressionEvent(ProgressionStatus status, const std::string& name) override;

    // False once the file couldn't be opened or written.
    bool IsWriting() const { return writing_; }

private:
    void Report(const std::string& line) const;

    std::filesystem::path file_;
    Warn warn_;
    std::ofstream out_;
    bool writing_ = false;
};

}  // namespace stackyard
