/*
 * Keeps the canvas listed with the UiSystem while it is active, retrying each frame until a system
 * exists.
 */
#include "platform/ui/Canvas.h"

#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiBox.h"
#include "platform/ui/UiSystem.h"

namespace stackyard {

void Canvas::CheckAuthored(AuthoredCheck& check) const {
    if (!FindComponent<UiBox>()) {
        check.Error("a canvas needs a UiBox on its object");
    }
}

void Canvas::OnActivate() {
    if (auto* system = engine().FindSystem<UiSystem>()) {
        system->AddCanvas(*this);
        registered_ = true;
    }
    // Without a system yet, each frame looks for one.
    SetWantsFrameCalls(!registered_);
}

void Canvas::OnFrame() {
    // The retry goes through OnActivate, which also turns the frame calls off once it has
    // registered.
    if (!registered_) {
        OnActivate();
    }
}

void Canvas::OnDeactivate() {
    if (auto* system = engine().FindSystem<UiSystem>()) {
        system->RemoveCanvas(*this);
    }
    // Cleared with or without a system, so the next activation registers again.
    registered_ = false;
}

}  // namespace stackyard
