/*
 * Turns a text of timed events into pointer, key and axis input. Load reads the file and hands its
 * text to Parse, which checks each line and stops at the first bad one, so a parsed script holds
 * its events in time order with known actions and keys. BeforeFrame relies on this: it walks the
 * list once with next_, never going back, and does not check key names again. A tap spans two
 * calls, the press in one and the release, through releasePending_, at the start of the next.
 */
#include "app/sim/InputScript.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "app/sim/Json.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiBox.h"

namespace stackyard::app {

namespace {

// BeforeFrame dereferences this result unchecked, so Parse must go on refusing the names that give
// nullopt. The key names are also spelled out in Parse's error text.
std::optional<Key> ParseKey(const std::string& name) {
    if (name == "space") {
        return Key::Space;
    }
    if (name == "up") {
        return Key::ArrowUp;
    }
    if (name == "down") {
        return Key::ArrowDown;
    }
    if (name == "escape") {
        return Key::Escape;
    }
    return std::nullopt;
}

bool Finite(float value) {
    return std::isfinite(value);
}

}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& source,
                                              std::string& error) {
    InputScript script;
    script.source_ = source;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    double last = 0;
    std::string lastWord = "0";
    while (std::getline(lines, line)) {
        // Blank and comment-only lines are skipped but still counted, so the line numbers in
        // messages match the file.
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream words(line);
        std::string timeWord;
        if (!(words >> timeWord)) {
            continue;
        }
        const auto fail = [&](const std::string& what) {
            error = source + ":" + std::to_string(number) + ": " + what;
            return std::nullopt;
        };
        Event event;
        event.line = number;
        try {
            size_t used = 0;
            event.time = std::stod(timeWord, &used);
            // stod stops at the first character it can't use, so "1.5s" would pass as 1.5 without
            // this test; the throw joins the failures stod itself reports.
            if (used != timeWord.size()) {
                throw std::invalid_argument(timeWord);
            }
        } catch (const std::exception&) {
            return fail("expected a time in seconds, got \"" + timeWord + "\"");
        }
        // stod also accepts "nan" and "inf". A NaN would slip through the order test below, as a
        // less-than comparison with it is false.
        if (!std::isfinite(event.time) || event.time < 0) {
            return fail("the time must be a number of seconds, 0 or more");
        }
        // Equal times are allowed, and such events run in the order written.
        if (event.time < last) {
            return fail("times must not decrease (" + timeWord + " after " + lastWord + ")");
        }
        last = event.time;
        lastWord = timeWord;
        if (!(words >> event.action)) {
            return fail("expected an action after the time");
        }
        const std::string& action = event.action;
        if (action == "down" || action == "move" || action == "up" || action == "tap") {
            if (!(words >> event.position.x >> event.position.y) || !Finite(event.position.x) ||
                !Finite(event.position.y)) {
                return fail(action + " needs a pixel position: X Y");
            }
        } else if (action == "tap-button") {
            if (!(words >> event.name)) {
                return fail("tap-button needs a widget name");
            }
        } else if (action == "key") {
            std::string state;
            if (!(words >> event.name >> state) || !ParseKey(event.name) ||
                (state != "down" && state != "up")) {
                return fail("key needs a key (space, up, down, escape) and down or up");
            }
            event.pressed = state == "down";
        } else if (action == "axis") {
            if (!(words >> event.name >> event.value) || !Finite(event.value)) {
                return fail("axis needs a name and a value");
            }
        } else {
            return fail("unknown action \"" + action +
                        "\" (expected down, move, up, tap, tap-button, key or axis)");
        }
        std::string extra;
        if (words >> extra) {
            return fail("unexpected \"" + extra + "\" after the " + action + " event");
        }
        script.events_.push_back(std::move(event));
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file,
                                             std::string& error) {
    std::error_code statError;
    // Some platforms let a folder be opened like a file, so it is ruled out first. This overload
    // reports trouble through statError instead of throwing; a missing path gives false and fails
    // at the open below.
    if (std::filesystem::is_directory(file, statError)) {
        error = file.string() + ": can't read the script: it is a folder";
        return std::nullopt;
    }
    // Binary mode leaves line endings as they are; a carriage return at the end of a line is white
    // space to the word reading in Parse.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": can't read the script";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = file.string() + ": can't read the script";
        return std::nullopt;
    }
    return Parse(text.str(), file.string(), error);
}

void InputScript::BeforeFrame(Engine& engine) {
    Input& input = engine.input;
    // The release goes first, so that a press due in this same frame comes after it.
    if (releasePending_) {
        input.ReleasePointer(releaseAt_);
        releasePending_ = false;
    }
    // Half a frame of slack, so an event written at a frame's time is not late
    // by a rounding error.
    const double now = engine.time.time + 0.5 * engine.fixedFrameTime();
    // With frames of 0.02 s, the frame at 1.00 takes events up to 1.01. next_ moves on before the
    // event is handled, so a skipped one is not tried again.
    while (next_ < events_.size() && events_[next_].time <= now) {
        const Event& event = events_[next_++];
        if (event.action == "down") {
            input.PressPointer(event.position);
        } else if (event.action == "move") {
            input.MovePointer(event.position);
        } else if (event.action == "up") {
            input.ReleasePointer(event.position);
        } else if (event.action == "tap" || event.action == "tap-button") {
            glm::vec2 at = event.position;
            if (event.action == "tap-button") {
                // The widget is looked up when the tap is due, not when the script is parsed, so
                // it is tapped where it is now.
                SceneObject* widget = engine.scene.Find(event.name);
                const UiBox* rect = widget ? widget->FindComponent<UiBox>() : nullptr;
                if (!rect) {
                    // Not on screen now: a person would find nothing to tap.
                    if (warn) {
                        warn(source_ + ":" + std::to_string(event.line) + ": tap-button " +
                             event.name + ": not on screen at " + JsonFixed(engine.time.time, 2) +
                             " s; skipped");
                    }
                    continue;
                }
                at = rect->screenRect().center();
            }
            input.PressPointer(at);
            releasePending_ = true;
            releaseAt_ = at;
        } else if (event.action == "key") {
            const Key key = *ParseKey(event.name);
            if (event.pressed) {
                input.PressKey(key);
            } else {
                input.ReleaseKey(key);
            }
        } else if (event.action == "axis") {
            input.SetAxis(event.name, event.value);
        }
    }
}

}  // namespace stackyard::app
