#include "platform/ui/UiComponent.h"

#include "platform/scene/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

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
    if (auto* system = engine().FindSystem<UiSystem>()) {
        system->MarkStale();
    }
}

}  // namespace stackyard
