#include "platform/ui/UiBox.h"

#include <cstring>

#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/UiSystem.h"

namespace stackyard {

void UiBox::SetOffset(glm::vec2 position) {
    offset = position;
    if (laidOut_) {
        const glm::vec3 local = transform().localPosition();
        writtenPosition_ = {anchorReference_ + position, local.z};
        transform().SetLocalPosition(writtenPosition_);
    }
}

void UiBox::Stretch() {
    anchorLow = {0.0f, 0.0f};
    anchorHigh = {1.0f, 1.0f};
    addedSize = {0.0f, 0.0f};
    offset = {0.0f, 0.0f};
}

void UiBox::CheckAuthored(AuthoredCheck& check) const {
    // Roots are fine: a template's root is placed under a canvas when it is made.
    const SceneObject* parent = sceneObject().parent();
    if (parent && !FindComponent<Canvas>() && !parent->FindComponent<UiBox>()) {
        check.Error("a widget's parent \"" + parent->name +
                    "\" has no UiBox, so the widget is never laid out");
    }
}

void UiBox::OnCreate() {
    partsDirty_ = true;
}

void UiBox::OnDispose() {
    // The layout's lists may point at this widget: read them again first.
    if (auto* system = engine().FindSystem<UiSystem>()) {
        system->MarkStale();
    }
}

float UiBox::TurnOf(const glm::quat& rotation) {
    // Compared bit for bit: a zero's sign can change the angle (atan2).
    if (std::memcmp(&rotation, &turnFrom_, sizeof rotation) != 0) {
        turnFrom_ = rotation;
        turn_ = EulerFromQuat(rotation).z;
    }
    return turn_;
}

void UiBox::RefreshParts() {
    canvas_ = FindComponent<Canvas>();
    group_ = FindComponent<FadeGroup>();
    graphic_ = FindComponent<Graphic>();
    pressable_ = FindComponent<Pressable>();
    safeArea_ = FindComponent<SafeArea>();
    partsDirty_ = false;
}

}  // namespace stackyard
