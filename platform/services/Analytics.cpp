#include "platform/services/Analytics.h"

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <system_error>
#include <utility>

namespace stackyard {

namespace {

// Length of the well-formed UTF-8 sequence starting at `at`, or 0 when it is malformed
// (overlong, surrogate, beyond U+10FFFF or cut short).
size_t Utf8SequenceLength(const std::string& text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// A JSON string literal for `text`. Malformed UTF-8 becomes U+FFFD so every line stays valid
// JSON for whatever reads the file.
std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const size_t length = Utf8SequenceLength(text, i);
            if (length == 0) {
                out += "\\ufffd";
                ++i;
            } else {
                out.append(text, i, length);
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
    return out;
}

}  // namespace

const char* ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "unknown";
}

Analytics::~Analytics() = default;

void MemoryAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& name) {
    events.push_back({status, name});
}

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
