#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/UiBox.h"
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
    if (!LayoutIsCurrent()) {
        Layout();
    }
    HandlePointer();
}

const std::vector<UiDrawItem>& UiSystem::drawList() const {
    if (stale_) {
        const_cast<UiSystem*>(this)->Layout();
    }
    RefreshDrawColors();
    return drawList_;
}

void UiSystem::RefreshDrawColors() const {
    for (size_t i = 0; i < drawList_.size(); ++i) {
        UiDrawItem& item = drawList_[i];
        item.color = item.graphic->color;
        item.color.a *= item.alpha;
        if (const Pressable* tint = drawTints_[i]) {
            item.color = Color::FromVec4(item.color.ToVec4() * tint->disabledColor.ToVec4());
        }
        item.fill = item.graphic->fill();
    }
}

UiSystem::CanvasInputs UiSystem::InputsOf(Canvas& canvas) {
    return {&canvas,
            canvas.receivesCalls(),
            canvas.worldSpace,
            canvas.fitsInside,
            canvas.sortingOrder,
            canvas.referenceResolution,
            canvas.matchWidthOrHeight};
}

bool UiSystem::LayoutIsCurrent() {
    if (!laidOut_ || stale_ || engine_.scene.watchedChanges() != laidOutWatchedChanges_ ||
        engine_.input.ScreenSize() != laidOutScreen_ ||
        !(engine_.input.safeInsets() == laidOutInsets_) ||
        canvases_.size() != canvasInputs_.size()) {
        return false;
    }
    // Nothing watched has been destroyed since the layout, so every widget
    // and part it noted is still there to be read.
    size_t chain = 0;
    for (size_t i = 0; i < canvases_.size(); ++i) {
        Canvas* canvas = canvases_[i].Get();
        const CanvasInputs& was = canvasInputs_[i];
        if (!canvas || canvas != was.canvas) {
            return false;
        }
        const CanvasInputs now = InputsOf(*canvas);
        if (now.receivesCalls != was.receivesCalls || now.worldSpace != was.worldSpace ||
            now.fitsInside != was.fitsInside || now.sortingOrder != was.sortingOrder ||
            now.referenceResolution != was.referenceResolution ||
            now.matchWidthOrHeight != was.matchWidthOrHeight) {
            return false;
        }
        // Whether it is nested follows its parent chain; a screen canvas's
        // placement also follows every placement up that chain.
        for (const SceneObject* node = canvas->sceneObject().parent();; node = node->parent()) {
            if (chain == canvasChains_.size() || canvasChains_[chain++] != node) {
                return false;
            }
            if (!node) {
                break;
            }
            if (!canvas->worldSpace && node->transform.changeStamp() > laidOutStamp_) {
                return false;
            }
        }
    }
    for (Pressable* pressable : pressables_) {
        pressable->BeforeLayout();
    }
    for (const WidgetInputs& was : widgetInputs_) {
        UiBox& rect = *was.rect;
        if (rect.partsDirty_ || rect.transform().changeStamp() > laidOutStamp_) {
            return false;
        }
        const WidgetInputs now = InputsOf(rect);
        if (now.anchorLow != was.anchorLow || now.anchorHigh != was.anchorHigh ||
            now.pivot != was.pivot || now.addedSize != was.addedSize || now.offset != was.offset ||
            now.alpha != was.alpha || now.partFlags != was.partFlags) {
            return false;
        }
    }
    return true;
}

void UiSystem::Layout() {
    stale_ = false;
    drawList_.clear();
    drawTints_.clear();
    targets_.clear();
    widgetInputs_.clear();
    canvasInputs_.clear();
    pressables_.clear();
    std::erase_if(canvases_, [](const Ref<Canvas>& canvas) { return !canvas.Get(); });
    canvasChains_.clear();
    for (const auto& canvas : canvases_) {
        canvasInputs_.push_back(InputsOf(*canvas));
        for (const SceneObject* node = canvas->sceneObject().parent();; node = node->parent()) {
            canvasChains_.push_back(node);
            if (!node) {
                break;
            }
        }
    }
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
    laidOutScreen_ = engine_.input.ScreenSize();
    laidOutInsets_ = engine_.input.safeInsets();
    UiLayout layout(*this, laidOutScreen_, engine_.input.SafeMin(), engine_.input.SafeSize());
    for (Canvas* canvas : order) {
        layout.LayOutCanvas(*canvas);
    }
    laidOutStamp_ = Transform::lastStamp();
    laidOutWatchedChanges_ = engine_.scene.watchedChanges();
    laidOut_ = true;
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
