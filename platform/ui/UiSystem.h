#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/Input.h"
#include "platform/scene/Color.h"
#include "platform/scene/EngineSystem.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UiRect.h"

namespace stackyard {

class Canvas;
class Engine;
class SceneObject;
class Graphic;
class Button;
class InputField;
class UiBox;
class Pressable;

// One widget to draw, in draw order (later on top).
struct UiDrawItem {
    const Graphic* graphic = nullptr;  // Image, Text or RichText
    const UiBox* rect = nullptr;
    const Canvas* canvas = nullptr;
    UiRect screenRect;   // pixels for screen canvases, plane units for world ones
    Color color;         // graphic colour times canvas-group alpha (and disabled tint)
    float scale = 1.0f;  // pixels (or plane units) per widget unit, for font sizes
    float alpha = 1.0f;  // the canvas groups' alpha alone (rich text runs need it)
    float fill = 1.0f;   // share of the width shown from the left (filled images)
    float turn = 0.0f;   // degrees counter-clockwise about the widget's pivot (its own z turn)
};

// Lays out every canvas for the current screen size, presses buttons from the
// engine's pointer, and lists what to draw. It runs after routines and tweens
// each frame (add it with engine.AddSystem<UiSystem>(engine)); a press goes down
// on the top-most widget under the pointer (screen canvases only) and clicks
// when it comes up over the same one. A frame lays out again only when
// something layout reads has changed since the last layout: the screen size,
// the canvases and their settings, a widget's rectangle fields, transform,
// active flag, children or parts, and the parts' fade, press and enabled
// settings. Colours and fills are read when the draw list is read.
class UiSystem : public EngineSystem {
public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}

    void AfterRoutines(double frameTime) override;

    // Resolves every rectangle (and rebuilds the draw list) now.
    void Layout();
    // Whether the last layout still holds (nothing it read has changed).
    // Runs the pressables' BeforeLayout first, as a layout would.
    bool LayoutIsCurrent();
    // The pressable a press at `position` (pixels) would go to, after the last
    // layout; nullptr when the press lands on nothing or on a non-pressable
    // raycast target (a panel), or on a pressable that is not interactable.
    Pressable* HitTest(glm::vec2 position) const;
    // The rectangle of the top-most press target under `position` (a pressable
    // or a raycast-target graphic); nullptr over empty screen.
    const UiBox* TopmostAt(glm::vec2 position) const;

    // The draw list of the last layout. Destroying a widget part marks it stale,
    // and then reading it (or hit-testing) lays out again first, so what the
    // app reads after a frame never points at a widget destroyed in that frame.
    const std::vector<UiDrawItem>& drawList() const;
    void MarkStale() { stale_ = true; }

    // Told after every button click, whatever the button (a click sound, for one).
    using ClickListenerId = int;
    ClickListenerId AddClickListener(std::function<void(const Button&)> listener);
    void RemoveClickListener(ClickListenerId id);
    void TellClicked(const Button& button);

    // Canvases join while active (Canvas does this itself).
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

private:
    friend class UiLayout;
    struct Target {
        const UiBox* rect;
        Pressable* pressable;  // nearest at or above; nullptr for a bare panel
        bool interactable;     // the pressable, under its canvas groups
        UiRect screenRect;
    };
    // What one widget's layout read, to tell whether it changed since.
    struct WidgetInputs {
        UiBox* rect;
        glm::vec2 anchorLow, anchorHigh, pivot, addedSize, offset;
        float alpha;         // its fade group's, when it has one
        uint16_t partFlags;  // enabled and press settings of its parts
    };
    struct CanvasInputs {
        Canvas* canvas;
        bool receivesCalls;
        bool worldSpace;
        bool fitsInside;
        int sortingOrder;
        glm::vec2 referenceResolution;
        float matchWidthOrHeight;
    };
    static WidgetInputs InputsOf(UiBox& rect);
    static CanvasInputs InputsOf(Canvas& canvas);
    bool ListsAreCurrent() const;
    const Target* TargetAt(glm::vec2 position) const;
    void HandlePointer();
    void RefreshDrawColors() const;

    Engine& engine_;
    std::vector<Ref<Canvas>> canvases_;  // in activation order
    mutable std::vector<UiDrawItem> drawList_;
    std::vector<const Pressable*> drawTints_;  // by draw item: the disabled tint's pressable
    std::vector<Target> targets_;              // press targets in draw order
    // What the last layout read.
    std::vector<WidgetInputs> widgetInputs_;
    std::vector<CanvasInputs> canvasInputs_;
    std::vector<const SceneObject*> canvasChains_;  // each canvas's ancestors, then nullptr
    std::vector<Pressable*> pressables_;            // whose BeforeLayout ran, in layout order
    glm::vec2 laidOutScreen_{0.0f};
    SafeInsets laidOutInsets_;
    uint64_t laidOutStamp_ = 0;           // the last transform stamp when it ended
    uint64_t laidOutWatchedChanges_ = 0;  // the scene's watched changes then
    bool laidOut_ = false;
    Ref<Pressable> pressed_;
    Ref<InputField> focused_;
    bool stale_ = false;
    std::vector<std::pair<ClickListenerId, std::function<void(const Button&)>>> clickListeners_;
    ClickListenerId nextClickListener_ = 1;
};

}  // namespace stackyard
