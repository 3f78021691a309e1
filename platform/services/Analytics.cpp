/*
 * Turns progression statuses into words and stores reported events in memory in call order.
 */
#include "platform/services/Analytics.h"

namespace stackyard {

const char* ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value outside the three enumerators.
    return "unknown";
}

Analytics::~Analytics() = default;

void MemoryAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& name) {
    events.push_back({status, name});
}

}  // namespace stackyard
