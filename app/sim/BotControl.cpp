/*
 * Runs a lock-step exchange over two text streams: the game waits while the other side answers.
 * BeforeFrame lifts a pending tap, counts down the frames already granted, then writes one JSON
 * line of the screen and blocks for one line back, which Apply checks and turns into pointer
 * input. A malformed line sets error_ and end of input sets hungUp_; either one makes endsRun()
 * true, so no further step is written.
 */
#include "app/sim/BotControl.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "app/sim/Json.h"
#include "app/sim/ScreenJson.h"
#include "game/view/GameView.h"
#include "platform/scene/Engine.h"

namespace stackyard::app {

namespace {

// Takes exactly two numbers. The finite check turns away a number too large for a float, so the
// caller must not use `out` when this returns false.
bool ReadPoint(const nlohmann::json& value, glm::vec2& out) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        return false;
    }
    out = {value[0].get<float>(), value[1].get<float>()};
    return std::isfinite(out.x) && std::isfinite(out.y);
}

}  // namespace

void BotControl::BeforeFrame(Engine& engine) {
    // Comes before the frame countdown so that a tap lasts one frame even when its line asked for
    // many.
    if (releasePending_) {
        engine.input.ReleasePointer(releaseAt_);
        releasePending_ = false;
    }
    if (framesLeft_ > 0) {
        --framesLeft_;
        return;
    }
    if (endsRun() || engine.time.frameNumber == 0) {
        return;  // the first frame lays the screen out before the bot sees it
    }
    std::string shown = ScreenJson(engine);
    shown.pop_back();  // the closing brace: the step's own members follow
    shown += ",\"frame\":" + std::to_string(engine.time.frameNumber);
    if (!notice_.empty()) {
        shown += ",\"notice\":" + JsonString(notice_);
        notice_.clear();
    }
    // The flush matters: the other side answers after reading this line, so text left in the
    // buffer would have both ends waiting on each other.
    out_ << shown << ",\"over\":false}\n" << std::flush;
    std::string line;
    if (!std::getline(in_, line)) {
        hungUp_ = true;
        return;
    }
    ++lineNumber_;
    Apply(engine, line);
}

// A line that fails has sent no input: each check that can reject it comes before the pointer call
// it guards.
bool BotControl::Apply(Engine& engine, const std::string& line) {
    const auto fail = [&](const std::string& what) {
        error_ = "control line " + std::to_string(lineNumber_) + ": " + what;
        return false;
    };
    // With exceptions turned off, bad JSON comes back as a discarded value and becomes an ordinary
    // error.
    nlohmann::json input = nlohmann::json::parse(line, nullptr, false);
    if (input.is_discarded() || !input.is_object()) {
        return fail("expected one JSON object");
    }
    int actions = 0;
    for (const auto& [key, value] : input.items()) {
        if (key == "frames") {
            // Compared as 64-bit first, so a huge count is refused here and the later conversion
            // to int cannot overflow. 3.0 is refused too, being no integer.
            if (!value.is_number_integer() || value.get<int64_t>() < 1 ||
                value.get<int64_t>() > kMaxFrames) {
                return fail("\"frames\" must be an integer from 1 to " +
                            std::to_string(kMaxFrames));
            }
        } else if (key == "pointer" || key == "tap") {
            ++actions;
        } else if (key != "at") {
            return fail("unknown key \"" + key + "\" (expected pointer, at, tap or frames)");
        }
    }
    if (actions > 1) {
        return fail("one action a line: pointer or tap");
    }
    if (input.contains("at") && !input.contains("pointer")) {
        return fail("\"at\" belongs to a pointer action");
    }
    if (input.contains("pointer")) {
        const nlohmann::json& action = input["pointer"];
        const std::string kind = action.is_string() ? action.get<std::string>() : "";
        // The default is where the pointer is now, which lets "up" come without "at".
        glm::vec2 at = engine.input.PointerPosition();
        if (kind != "down" && kind != "move" && kind != "up") {
            return fail("\"pointer\" must be \"down\", \"move\" or \"up\"");
        }
        if (input.contains("at") && !ReadPoint(input["at"], at)) {
            return fail("\"at\" must be [x, y] in pixels");
        }
        // A finger never leaves the screen: far-off points would overflow the drag's length.
        at = glm::clamp(at, glm::vec2(0.0f), engine.input.ScreenSize());
        if (kind != "up" && !input.contains("at")) {
            return fail("pointer " + kind + " needs \"at\": [x, y]");
        }
        if (kind == "down") {
            engine.input.PressPointer(at);
        } else if (kind == "move") {
            engine.input.MovePointer(at);
        } else {
            engine.input.ReleasePointer(at);
        }
    }
    if (input.contains("tap")) {
        if (!input["tap"].is_string()) {
            return fail("\"tap\" must be a button's name");
        }
        const std::string name = input["tap"].get<std::string>();
        bool tapped = false;
        for (const GameView::Button& button : GameView(engine).pressableButtons()) {
            if (button.name == name) {
                engine.input.PressPointer(button.centre);
                // The press goes in now; the next BeforeFrame releases it at the same point.
                releasePending_ = true;
                releaseAt_ = button.centre;
                tapped = true;
                break;
            }
        }
        // A missing button is not an error, since the screen may have changed: the line's frames
        // still run, and the next step carries the notice.
        if (!tapped) {
            notice_ = "no button " + name + " on screen";
        }
    }
    // The frame about to run counts as the first: "frames": 3 leaves 2 calls to skip, and {}
    // leaves 0.
    framesLeft_ = input.contains("frames") ? input["frames"].get<int>() - 1 : 0;
    return true;
}

}  // namespace stackyard::app
