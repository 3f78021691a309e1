#pragma once

#include <cstdint>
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
class Transform;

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
// when it comes up over the same one. A frame lays out again only what
// layout reads has changed since the last layout: a widget whose rectangle
// fields, transform, fade or press settings changed is laid out again with
// everything beneath it, in place in the lists; a change to the screen size,
// the canvases and their settings, or to any widget's active flag, children or
// parts lays out everything. Colours and fills are read when the draw list is
// read.
class UiSystem : public EngineSystem {
public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}

    void AfterRoutines(double frameTime) override;

    // Resolves every rectangle (and rebuilds the draw list) now.
    void Layout();
    // Whether the last layout still holds (nothing it read has changed).
    // Runs the pressables' BeforeLayout first, as a layout would.
    bool LayoutIsCurrent();
    // Lays out again what changed since the last layout (everything when the
    // screen, the canvases or the widget tree changed); what a frame does.
    void LayoutChanges();
    // The pressable a press at `position` (pixels) would go to, after the last
    // layout; nullptr when the press lands on nothing or on a non-pressable
    // press target (a panel), or on a pressable that is not interactable.
    Pressable* HitTest(glm::vec2 position) const;
    // The rectangle of the top-most press target under `position` (a pressable
    // or a press-target graphic); nullptr over empty screen.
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
    // What a widget's layout inherits from the widgets above it.
    struct Context {
        const Canvas* canvas = nullptr;
        glm::vec2 origin{0.0f};  // the widget's pivot, in pixels (or plane units)
        glm::vec2 scale{1.0f};
        float alpha = 1.0f;
        bool interactable = true;
        bool blocks = true;
        Pressable* pressable = nullptr;
        bool pressableInteractable = false;
    };
    // What one widget's layout read, to tell whether it changed since.
    struct WidgetInputs {
        UiBox* rect;
        const Transform* transform;
        glm::vec2 anchorLow, anchorHigh, pivot, addedSize, offset;
        float alpha;         // its fade group's, when it has one
        uint16_t partFlags;  // enabled and press settings of its parts
    };
    // Where one widget's layout went: its subtree's share of each list (the
    // widgets from it to `end`), and what its parent handed it, so that the
    // subtree can be laid out again on its own.
    struct WidgetPlace {
        uint32_t end, drawBegin, drawEnd, targetBegin, targetEnd, pressableBegin, pressableEnd;
        const UiBox* parent;  // nullptr for a canvas's own widget
        Context context;      // the parent's, as its children get it
    };
    // Everything a layout produces, widgets in layout order (each before the
    // widgets beneath it, a subtree's entries side by side in every list).
    struct Lists {
        std::vector<UiDrawItem> drawList;
        std::vector<const Pressable*> drawTints;  // by draw item: the disabled tint's pressable
        std::vector<Target> targets;              // press targets in draw order
        std::vector<WidgetInputs> widgets;
        std::vector<WidgetPlace> places;
        std::vector<Pressable*> pressables;  // whose BeforeLayout ran
        void Clear();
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
    static void PartsOf(const UiBox& rect, float& alpha, uint16_t& flags);
    // Nothing `was` noted has changed since the layout that ended at `laidOutStamp`.
    static bool Unchanged(const WidgetInputs& was, uint64_t laidOutStamp);
    static CanvasInputs InputsOf(Canvas& canvas);
    // Whether nothing a layout reads outside the widgets' own inputs changed.
    bool StructureIsCurrent() const;
    void RunBeforeLayouts();
    // The widgets whose inputs changed, each the top-most of its subtree.
    void FindChanged(std::vector<uint32_t>& changed) const;
    // Lays out the subtree of entry `at` again and puts it in its place;
    // false when it cannot be laid out on its own.
    bool LayOutAgain(uint32_t at);
    void Splice(uint32_t at, Lists& fresh);
    void NoteLaidOut();
    const Target* TargetAt(glm::vec2 position) const;
    void HandlePointer();
    void RefreshDrawColors() const;

    Engine& engine_;
    std::vector<Ref<Canvas>> canvases_;  // in activation order
    mutable Lists lists_;                // the last layout's (colours refreshed when read)
    Lists fresh_;                        // a subtree laid out again, before it is put in place
    std::vector<uint32_t> changed_;
    // What the last layout read besides the widgets.
    std::vector<CanvasInputs> canvasInputs_;
    std::vector<const SceneObject*> canvasChains_;  // each canvas's ancestors, then nullptr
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
