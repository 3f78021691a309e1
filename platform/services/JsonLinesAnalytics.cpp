#include "platform/services/JsonLinesAnalytics.h"

#include <cerrno>
#include <iostream>
#include <system_error>
#include <utility>

#include "platform/services/JsonText.h"

namespace stackyard {

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file, Warn warn)
    : file_(std::move(file)), warn_(std::move(warn)) {
    if (file_.has_parent_path()) {
        std::error_code ignored;  // A failure here shows up as the open failing just below.
        std::filesystem::create_directories(file_.parent_path(), ignored);
    }
    // Append: the stream from earlier runs is history, not something to overwrite.
    errno = 0;
    out_.open(file_, std::ios::out | std::ios::app | std::ios::binary);
    writing_ = out_.is_open();
    if (!writing_) {
        // The stream keeps no reason; on POSIX the failed open(2) leaves it in errno.
        const std::string reason =
            errno != 0 ? " (" + std::generic_category().message(errno) + ")" : "";
        Report("analytics: cannot open " + file_.string() + " for appending" + reason +
               "; progression events will be dropped");
    }
}

void JsonLinesAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& name) {
    if (!writing_) {
        return;
    }
    out_ << "{\"event\":\"progression\",\"status\":" << JsonString(ToString(status))
         << ",\"name\":" << JsonString(name) << "}\n";
    out_.flush();
    if (!out_) {
        writing_ = false;
        Report("analytics: writing to " + file_.string() +
               " failed; this and later progression events are dropped");
    }
}

void JsonLinesAnalytics::Report(const std::string& line) const {
    if (warn_) {
        warn_(line);
    } else {
        std::cerr << line << '\n';
    }
}

}  // namespace stackyard
