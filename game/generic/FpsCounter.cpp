/*
 * Counts frames and real time together and, once enough time has gathered, writes their quotient
 * to the label and starts again from zero.
 */
#include "game/generic/FpsCounter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/scene/Engine.h"

namespace stackyard {

void FpsCounter::OnCreate() {
    if (!label) {
        label = FindComponent<Text>();
    }
}

void FpsCounter::OnFrame() {
    elapsed_ += engine().time.realFrameTime;
    ++frames_;
    // The floor holds even for a zero or negative interval.
    if (elapsed_ < std::max(0.05f, updateInterval)) {
        return;
    }
    fps_ = static_cast<float>(frames_ / elapsed_);
    elapsed_ = 0.0;
    frames_ = 0;
    if (Text* text = label.Get()) {
        text->text = "FPS " + std::to_string(static_cast<int>(std::lround(fps_)));
    }
}

}  // namespace stackyard
