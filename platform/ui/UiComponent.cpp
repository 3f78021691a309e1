#include "platform/ui/UiComponent.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace stackyard {

void UiComponent::MarkPartsDirty() {
    if (auto* rect = GetComponent<RectTransform>()) {
        rect->partsDirty_ = true;
    }
}

void UiComponent::OnCreate() {
    MarkPartsDirty();
}

void UiComponent::OnDestroy() {
    MarkPartsDirty();
}

}  // namespace stackyard
