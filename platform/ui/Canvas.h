#pragma once

#include <glm/glm.hpp>

#include "platform/scene/ComponentType.h"
#include "platform/ui/UiComponent.h"

namespace stackyard {

// The root of a widget tree. A screen canvas covers the screen: it is laid out
// at `referenceResolution` scaled to fit the screen (matching width at
// `matchWidthOrHeight` 0, height at 1, in between on a log scale), so one layout
// serves every screen size; with `fitsInside` it is scaled by the smaller of the
// two screen-to-reference ratios instead, so the reference area fits whole in a
// window of any shape (the canvas grows along the other side); its widgets'
// world positions are screen pixels. A
// world canvas (`worldSpace`) lies in the scene at its object's transform, its
// rectangle `addedSize` of its UiBox in world units; it is drawn but not
// pressed. Canvases draw in `sortingOrder`, later ones on top.
class Canvas final : public UiComponent {
    STACKYARD_COMPONENT(Canvas)
public:
    bool worldSpace = false;
    int sortingOrder = 0;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    bool fitsInside = false;

    // Resolved by the last layout: screen pixels per canvas unit.
    float scaleFactor() const { return scaleFactor_; }

    void CheckAuthored(AuthoredCheck& check) const override;
    void OnActivate() override;
    // Joins a UiSystem added after this canvas became active.
    void OnFrame() override;
    void OnDeactivate() override;

    static void Describe(Describer<Canvas>& d) {
        d.Field("worldSpace", &Canvas::worldSpace)
            .Field("sortingOrder", &Canvas::sortingOrder)
            .Field("referenceResolution", &Canvas::referenceResolution)
            .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
            .Field("fitsInside", &Canvas::fitsInside);
    }

private:
    friend class UiLayout;
    float scaleFactor_ = 1.0f;
    bool registered_ = false;
};

}  // namespace stackyard
