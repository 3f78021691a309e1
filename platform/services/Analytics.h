#pragma once

#include <string>
#include <vector>

namespace stackyard {

enum class ProgressionStatus { Start, Complete, Fail };

// "start", "complete" or "fail": the words that go into the event stream.
const char* ToString(ProgressionStatus status);

// Where the game reports how far players get; the sink decides what happens to the events.
class Analytics {
public:
    virtual ~Analytics();
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& name) = 0;
};

// Sends nothing anywhere: for a session whose events are only watched as they
// pass (the simulator's outcomes and trace), so nothing piles up with play.
class NoAnalytics : public Analytics {
public:
    void ProgressionEvent(ProgressionStatus, const std::string&) override {}
};

// Keeps every event, in order, for tests to inspect.
class MemoryAnalytics : public Analytics {
public:
    struct Event {
        ProgressionStatus status;
        std::string name;
        bool operator==(const Event&) const = default;
    };

    void ProgressionEvent(ProgressionStatus status, const std::string& name) override;

    std::vector<Event> events;
};

}  // namespace stackyard
