/*
 * Flags the UiBox beside a widget part when the part is created or disposed, so the next layout
 * looks its parts up again.
 */
#include "platform/ui/UiComponent.h"

#include "platform/scene/Engine.h"
#include "platform/ui/UiBox.h"
#include "platform/ui/UiSystem.h"

namespace stackyard {

void UiComponent::MarkPartsDirty() {
    if (auto* rect = FindComponent<UiBox>()) {
        rect->partsDirty_ = true;
    }
}

void UiComponent::OnCreate() {
    MarkPartsDirty();
}

void UiComponent::OnDispose() {
    MarkPartsDirty();
    // The layout's lists hold plain pointers to parts, so they must be rebuilt before they are
    // read again.
    if (auto* system = engine().FindSystem<UiSystem>()) {
        system->MarkStale();
    }
}

}  // namespace stackyard
