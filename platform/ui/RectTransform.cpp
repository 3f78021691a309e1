/*
 * Moves and stretches a widget's rectangle, checks its authored parent, and caches the sibling
 * components found on the same object.
 */
#include "platform/ui/RectTransform.h"

#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace stackyard {

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    anchoredPosition = position;
    // Until laidOut_ is set only the field changes; afterwards the transform is moved at once as
    // well, relative to anchorReference_.
    if (laidOut_) {
        const glm::vec3 local = transform().localPosition();
        // Depth isn't part of the anchored position, so the current local z is carried over.
        writtenPosition_ = {anchorReference_ + position, local.z};
        transform().SetLocalPosition(writtenPosition_);
    }
}

void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    sizeDelta = {0.0f, 0.0f};
    anchoredPosition = {0.0f, 0.0f};
}

void RectTransform::CheckAuthored(AuthoredCheck& check) const {
    // Roots are fine: a template's root is placed under a canvas when it is made.
    const GameObject* parent = gameObject().parent();
    // An object with its own Canvas is exempt, as it needs no RectTransform above it.
    if (parent && !GetComponent<Canvas>() && !parent->GetComponent<RectTransform>()) {
        check.Error("a widget's parent \"" + parent->name +
                    "\" has no RectTransform, so the widget is never laid out");
    }
}

void RectTransform::OnCreate() {
    partsDirty_ = true;
}

void RectTransform::RefreshParts() {
    // A missing part is cached as null. Setting partsDirty_ is what marks these pointers as
    // needing another lookup.
    canvas_ = GetComponent<Canvas>();
    group_ = GetComponent<CanvasGroup>();
    graphic_ = GetComponent<Graphic>();
    selectable_ = GetComponent<Selectable>();
    partsDirty_ = false;
}

}  // namespace stackyard
