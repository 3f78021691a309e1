#include "platform/content/ContentError.h"

namespace stackyard {

std::string ContentError::ToString() const {
    std::string text = file;
    text += ": ";
    if (!path.empty()) {
        text += path;
        text += ": ";
    }
    text += message;
    return text;
}

}  // namespace stackyard
