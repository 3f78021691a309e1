#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/sim/InputDriver.h"

namespace stackyard::app {

// Timed input events, one a line ('#' starts a comment):
//   TIME down X Y          press the pointer at pixel X, Y (origin bottom-left)
//   TIME move X Y          move it (held or not)
//   TIME up X Y            release it
//   TIME tap X Y           press, and release a frame later
//   TIME tap-button NAME   tap the centre of the first active widget named NAME
//   TIME key KEY down|up   space, up, down or escape
//   TIME axis NAME VALUE   set a named axis (-1 to 1)
// TIME is in game seconds, never decreasing; an event runs before the first
// frame that starts at or after it.
class InputScript : public InputDriver {
public:
    struct Event {
        double time = 0;
        std::string action;
        glm::vec2 position{0.0f};
        std::string name;
        float value = 0;
        bool pressed = false;
        int line = 0;
    };

    // nullopt with `error` set to "FILE:LINE: what is wrong".
    static std::optional<InputScript> Parse(const std::string& text, const std::string& source,
                                            std::string& error);
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);

    void BeforeFrame(Engine& engine) override;
    // Told of a tap-button whose widget is not on screen when its time comes
    // (the tap is skipped, as a person would find nothing to tap).
    std::function<void(const std::string&)> warn;
    bool finished() const override { return next_ >= events_.size() && !releasePending_; }
    const std::vector<Event>& events() const { return events_; }

private:
    std::vector<Event> events_;
    std::string source_;
    size_t next_ = 0;
    bool releasePending_ = false;
    glm::vec2 releaseAt_{0.0f};
};

}  // namespace stackyard::app
