#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/scene/Ref.h"

namespace stackyard {
class Component;
class FadeGroup;
class Engine;
class SceneObject;
class Graphic;
}  // namespace stackyard

namespace stackyard::app {

// Writes what a person or a peer would see of a run as JSON lines, each
// stamped with the frame and the game time:
//   {"frame":12,"t":0.200,"type":"log","line":"Start Game"}
//   "analytics" (status, name), "store" (key, value), "panel" (object, shown),
//   "label" (object, text), and whatever the simulator adds ("outcome").
// Log lines, analytics events and store writes are written as they happen (a
// store write once the store returns, flushed to the file at once);
// panels and labels are compared once a frame (Poll) in scene order. Nothing
// in it depends on the wall clock or on addresses, so a seed and a script give
// the same bytes.
class TraceWriter {
public:
    explicit TraceWriter(std::ostream& out) : out_(out) {}

    // Hooks the engine's log, and wraps its analytics and store so their calls
    // are written too (and still reach the originals).
    void Attach(Engine& engine);
    // Compares panels and labels with the last frame's.
    void Poll();
    // One line of the given type; `fields` is the JSON members after it
    // (",\"key\":value..."), or empty.
    void Write(const std::string& type, const std::string& fields);
    // Hands what was written to the file, so a killed process leaves it behind.
    void Flush();

    // Object names from the root down, "Canvas/Finish/Next".
    static std::string PathOf(const SceneObject& object);

private:
    struct Panel {
        Ref<SceneObject> object;
        Ref<FadeGroup> group;
        std::string path;
        bool shown = false;
    };
    struct Label {
        Ref<Graphic> graphic;  // a Text, or a RichText
        bool rich = false;
        std::string path;
        std::string text;
    };
    void Refresh();
    // What a component may be to the walk, as bits.
    enum Role : uint8_t { kCanvas = 1, kFadeGroup = 2, kText = 4, kRichText = 8 };
    uint8_t RolesOf(Component* component);

    std::ostream& out_;
    Engine* engine_ = nullptr;
    std::vector<Panel> panels_;
    std::vector<Label> labels_;
    // The lists of the walk before, while a walk takes them over (kept for
    // their capacity).
    std::vector<Panel> previousPanels_;
    std::vector<Label> previousLabels_;
    std::unordered_map<const std::type_info*, uint8_t> rolesByClass_;
    size_t seenComponents_ = static_cast<size_t>(-1);
    int framesSinceRefresh_ = 0;
};

}  // namespace stackyard::app
