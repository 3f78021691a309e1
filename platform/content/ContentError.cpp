#include "platform/content/ContentError.h"

namespace stackyard {

namespace {

// Keys, ids and paths come from the files themselves; control characters in
// them must not break the one-error-a-line output.
void AppendPrintable(std::string& text, const std::string& part) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (char c : part) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            text += "\\n";
        } else if (c == '\t') {
            text += "\\t";
        } else if (c == '\r') {
            text += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            text += "\\x";
            text += kHex[byte >> 4];
            text += kHex[byte & 0xf];
        } else {
            text += c;
        }
    }
}

}  // namespace

std::string ContentError::ToString() const {
    std::string text;
    AppendPrintable(text, file);
    text += ": ";
    if (!path.empty()) {
        AppendPrintable(text, path);
        text += ": ";
    }
    AppendPrintable(text, message);
    return text;
}

}  // namespace stackyard
