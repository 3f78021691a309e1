#pragma once

#include <istream>
#include <ostream>
#include <string>

#include <glm/glm.hpp>

#include "app/sim/InputDriver.h"

namespace stackyard::app {

// Plays by the lines of a program on the other end of two streams (the bot
// protocol of `sim --control stdio`). At each step it writes one JSON line of
// what the screen shows (ScreenJson, plus "frame" and "over": false) and reads
// one JSON line of input:
//   {"pointer": "down", "at": [X, Y]}    press at pixel X, Y (origin bottom-left)
//   {"pointer": "move", "at": [X, Y]}    move it
//   {"pointer": "up"}                    lift it
//   {"tap": "NAME"}                      press a shown button, release next frame
//   {"frames": N}                        frames to run before the next step (1 to 600)
// "frames" may come with any one action; {} runs one frame. A tap on a
// button that is not shown does nothing and the next line says so in
// "notice". End of input ends the run; a line that is not such an object
// ends it with an error naming the line.
class BotControl : public InputDriver {
public:
    BotControl(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

    void BeforeFrame(Engine& engine) override;
    bool endsRun() const override { return hungUp_ || !error_.empty(); }
    std::string error() const override { return error_; }

    static constexpr int kMaxFrames = 600;

private:
    // Applies one input line; false with error_ set when it is malformed.
    bool Apply(Engine& engine, const std::string& line);

    std::istream& in_;
    std::ostream& out_;
    int framesLeft_ = 0;
    int lineNumber_ = 0;
    bool releasePending_ = false;
    glm::vec2 releaseAt_{0.0f};
    bool hungUp_ = false;
    std::string error_;
    std::string notice_;
};

}  // namespace stackyard::app
