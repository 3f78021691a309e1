#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/UiLayout.h"

namespace stackyard {

namespace {

// A canvas inside another canvas is laid out as part of the outer one.
bool IsNested(const Canvas& canvas) {
    for (const SceneObject* node = canvas.sceneObject().parent(); node; node = node->parent()) {
        if (const auto* outer = node->FindComponent<Canvas>(); outer && outer->receivesCalls()) {
            return true;
        }
    }
    return false;
}

}  // namespace

void UiSystem::AddCanvas(Canvas& canvas) {
    for (const auto& known : canvases_) {
        if (known == &canvas) {
            return;
        }
    }
    canvases_.emplace_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& known) { return known == &canvas; });
}

void UiSystem::AfterRoutines(double) {
    Layout();
    HandlePointer();
}

const std::vector<UiDrawItem>& UiSystem::drawList() const {
    if (stale_) {
        const_cast<UiSystem*>(this)->Layout();
    }
    return drawList_;
}

void UiSystem::Layout() {
    stale_ = false;
    drawList_.clear();
    targets_.clear();
    std::erase_if(canvases_, [](const Ref<Canvas>& canvas) { return !canvas.Get(); });
    std::vector<Canvas*> order;
    order.reserve(canvases_.size());
    for (const auto& canvas : canvases_) {
        if (canvas->receivesCalls() && !IsNested(*canvas)) {
            order.push_back(canvas.Get());
        }
    }
    std::stable_sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    UiLayout layout(*this, engine_.input.ScreenSize(), engine_.input.SafeMin(),
                    engine_.input.SafeSize());
    for (Canvas* canvas : order) {
        layout.LayOutCanvas(*canvas);
    }
}

const UiSystem::Target* UiSystem::TargetAt(glm::vec2 position) const {
    if (stale_) {
        const_cast<UiSystem*>(this)->Layout();
    }
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
        if (it->screenRect.Contains(position)) {
            return &*it;
        }
    }
    return nullptr;
}

Pressable* UiSystem::HitTest(glm::vec2 position) const {
    const Target* target = TargetAt(position);
    return target && target->interactable ? target->pressable : nullptr;
}

const UiBox* UiSystem::TopmostAt(glm::vec2 position) const {
    const Target* target = TargetAt(position);
    return target ? target->rect : nullptr;
}

void UiSystem::HandlePointer() {
    const Input& input = engine_.input;
    const glm::vec2 position = input.PointerPosition();
    if (input.PointerDown()) {
        Pressable* hit = HitTest(position);
        if (InputField* field = focused_.Get(); field && field != hit) {
            field->SetFocused(false);
        }
        focused_ = dynamic_cast<InputField*>(hit);
        pressed_ = hit;
        if (hit) {
            hit->PointerPressed(position);
        }
    } else if (input.PointerHeld()) {
        if (Pressable* held = pressed_.Get(); held && held->receivesCalls()) {
            held->PointerDragged(position);
        }
    }
    if (input.PointerUp()) {
        Pressable* released = pressed_.Get();
        pressed_ = nullptr;
        if (released && released->receivesCalls()) {
            released->PointerReleased(position, HitTest(position) == released);
        }
    }
}

UiSystem::ClickListenerId UiSystem::AddClickListener(std::function<void(const Button&)> listener) {
    clickListeners_.emplace_back(nextClickListener_, std::move(listener));
    return nextClickListener_++;
}

void UiSystem::RemoveClickListener(ClickListenerId id) {
    std::erase_if(clickListeners_, [id](const auto& entry) { return entry.first == id; });
}

void UiSystem::TellClicked(const Button& button) {
    const auto listeners = clickListeners_;  // a listener may remove itself
    for (const auto& [id, listener] : listeners) {
        listener(button);
    }
}

}  // namespace stackyard
