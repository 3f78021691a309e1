#pragma once

#include <string>
#include <vector>

#include "platform/scene/Ref.h"

namespace stackyard {
class Engine;
class SceneObject;
class Text;
}  // namespace stackyard

namespace stackyard::app {

// The window's own widgets over the game, on a canvas of their own drawn last
// and kept across scenes: the frame-rate counter (hidden until F3) and a
// notice line. The sound and haptics switches are the game's own, on its
// settings panel.
class AppOverlay {
public:
    explicit AppOverlay(Engine& engine);

    // A line across the top of the window (why progress is not being saved),
    // shown until the window closes.
    void ShowNotice(const std::string& line);
    // The notice's text; empty when none is shown.
    std::string notice() const;
    void ToggleFps();
    bool fpsShown() const;

private:
    Ref<SceneObject> fps_;
    Ref<Text> notice_;
};

// The notice for how the store opened: progress kept in memory, or a damaged
// file moved aside (named, so the player can find it); empty when the store
// opened as it should. `openWarnings` are what the store said while opening.
std::string StoreNotice(bool inMemory, const std::vector<std::string>& openWarnings);

}  // namespace stackyard::app
