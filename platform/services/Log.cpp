#include "platform/services/Log.h"

namespace stackyard {

void Log::Debug(const std::string& line) {
    if (keepLines) {
        lines_.push_back(line);
    }
    if (echo != nullptr) {
        // Flushed so the echo is current when the process dies right after.
        *echo << line << std::endl;
    }
    if (listener) {
        listener(line);
    }
}

}  // namespace stackyard
