#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/ComponentType.h"
#include "platform/ui/UiRect.h"

namespace stackyard {

class Canvas;
class FadeGroup;
class Graphic;
class Pressable;
class SafeArea;

// The rectangle of a widget inside its parent's rectangle. Anchors (0..1 of the
// parent) give a reference area; the size is that area plus `addedSize`; the
// pivot (0..1 of the widget) sits `offset` away from the anchors'
// reference point. Layout (UiSystem) writes the object's local position from
// these each frame, so the widget's transform is its place: for a screen canvas
// the world position is in screen pixels (origin bottom-left). Moving the
// transform directly (a tween, SetPosition) moves offset with it.
class UiBox final : public Component {
    STACKYARD_COMPONENT(UiBox)
public:
    glm::vec2 anchorLow{0.5f, 0.5f};
    glm::vec2 anchorHigh{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 addedSize{100.0f, 100.0f};
    glm::vec2 offset{0.0f, 0.0f};

    // Also moves the transform at once (keeps both in step within a frame).
    void SetOffset(glm::vec2 position);
    // Stretch to the parent's whole rectangle.
    void Stretch();

    // Resolved by the last layout.
    // The rectangle in the widget's own units, relative to its pivot.
    UiRect localRect() const { return {-pivot * size_, size_}; }
    glm::vec2 size() const { return size_; }
    // On screen in pixels (screen canvases), or in the canvas's plane units
    // (world canvases): scale included, rotation ignored.
    const UiRect& screenRect() const { return screenRect_; }
    bool laidOut() const { return laidOut_; }

    // A widget below a non-widget object is never laid out; say so.
    void CheckAuthored(AuthoredCheck& check) const override;
    void OnCreate() override;
    void OnDispose() override;

    static void Describe(Describer<UiBox>& d) {
        d.Field("anchorLow", &UiBox::anchorLow)
            .Field("anchorHigh", &UiBox::anchorHigh)
            .Field("pivot", &UiBox::pivot)
            .Field("addedSize", &UiBox::addedSize)
            .Field("offset", &UiBox::offset);
    }

private:
    friend class UiLayout;
    friend class UiSystem;
    friend class UiComponent;

    // Components of this object the layout needs, found again when one of them
    // is created or destroyed.
    void RefreshParts();
    bool partsDirty_ = true;
    Canvas* canvas_ = nullptr;
    FadeGroup* group_ = nullptr;
    Graphic* graphic_ = nullptr;
    Pressable* pressable_ = nullptr;
    SafeArea* safeArea_ = nullptr;

    // The z turn of `rotation` in degrees, worked out again only when the
    // rotation changed since the last call.
    float TurnOf(const glm::quat& rotation);
    glm::quat turnFrom_{1.0f, 0.0f, 0.0f, 0.0f};
    float turn_ = 0.0f;

    glm::vec2 size_{0.0f};
    glm::vec2 anchorReference_{0.0f};  // in the parent's local units
    glm::vec3 writtenPosition_{0.0f};  // local position the last layout wrote
    UiRect screenRect_;
    bool laidOut_ = false;
};

}  // namespace stackyard
