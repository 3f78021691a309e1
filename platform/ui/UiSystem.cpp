/*
 * Keeps the last layout as flat lists and decides how much of it to redo: nothing, the changed
 * subtrees or everything. LayoutChanges first tests the structure, then compares each widget with
 * its noted inputs and splices new subtrees into the lists; if the structure differs, it runs the
 * full Layout. The lists hold plain pointers, so once they are marked stale a full layout must
 * come before they are read, which drawList and TargetAt see to themselves. AfterRoutines lays out
 * before it handles the pointer, so presses meet this frame's rectangles.
 */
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
    // The search goes all the way up and skips outer canvases that receive no calls; a canvas
    // beneath only such ones is laid out on its own.
    for (const SceneObject* node = canvas.sceneObject().parent(); node; node = node->parent()) {
        if (const auto* outer = node->FindComponent<Canvas>(); outer && outer->receivesCalls()) {
            return true;
        }
    }
    return false;
}

}  // namespace

// A canvas added twice keeps one entry, or it would be laid out twice. A new entry changes the
// count that StructureIsCurrent compares, which leads to a full layout.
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
    LayoutChanges();
    HandlePointer();
}

const std::vector<UiDrawItem>& UiSystem::drawList() const {
    if (stale_) {
        const_cast<UiSystem*>(this)->Layout();
    }
    RefreshDrawColors();
    return lists_.drawList;
}

// Colour and fill are read from the graphic on each call, so changing them needs no layout.
// drawTints[i] belongs to drawList[i]; null means no disabled tint.
void UiSystem::RefreshDrawColors() const {
    for (size_t i = 0; i < lists_.drawList.size(); ++i) {
        UiDrawItem& item = lists_.drawList[i];
        item.color = item.graphic->color;
        item.color.a *= item.alpha;
        if (const Pressable* tint = lists_.drawTints[i]) {
            item.color = Color::FromVec4(item.color.ToVec4() * tint->disabledColor.ToVec4());
        }
        item.fill = item.graphic->fill();
    }
}

void UiSystem::Lists::Clear() {
    drawList.clear();
    drawTints.clear();
    targets.clear();
    widgets.clear();
    places.clear();
    pressables.clear();
}

// Holds the canvas settings that a layout depends on. A new setting must be added here and to the
// comparison in StructureIsCurrent, or changing it would go unnoticed.
UiSystem::CanvasInputs UiSystem::InputsOf(Canvas& canvas) {
    return {&canvas,
            canvas.receivesCalls(),
            canvas.worldSpace,
            canvas.fitsInside,
            canvas.sortingOrder,
            canvas.referenceResolution,
            canvas.matchWidthOrHeight};
}

bool UiSystem::StructureIsCurrent() const {
    // The equal counts tested here also let the loop below use one index for both lists.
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
            // canvasChains_ holds the parent chains end to end, each closed by a null: parents A
            // and B are stored as A, B, null. The null is compared too, so a chain that grew or
            // shrank is a mismatch. The size test comes first to keep the read in range.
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
    return true;
}

// Must run before FindChanged, because a BeforeLayout may change a widget's fields and those
// changes belong to this frame.
void UiSystem::RunBeforeLayouts() {
    for (Pressable* pressable : lists_.pressables) {
        pressable->BeforeLayout();
    }
}

void UiSystem::FindChanged(std::vector<uint32_t>& changed) const {
    changed.clear();
    const auto count = static_cast<uint32_t>(lists_.widgets.size());
    for (uint32_t i = 0; i < count;) {
        if (!Unchanged(lists_.widgets[i], laidOutStamp_)) {
            changed.push_back(i);
            // If widget 2 changed and its range ends at 6, the next one tested is 6. The noted
            // subtrees are therefore in rising order and never overlap.
            i = lists_.places[i].end;  // laid out again with it
        } else {
            ++i;
        }
    }
}

// Lays nothing out, but is not const because the BeforeLayout calls may change widgets.
bool UiSystem::LayoutIsCurrent() {
    if (!StructureIsCurrent()) {
        return false;
    }
    RunBeforeLayouts();
    FindChanged(changed_);
    return changed_.empty();
}

void UiSystem::LayoutChanges() {
    if (!StructureIsCurrent()) {
        Layout();
        return;
    }
    RunBeforeLayouts();
    FindChanged(changed_);
    if (changed_.empty()) {
        return;
    }
    // From the last: putting a subtree in place moves only what follows it.
    for (auto it = changed_.rbegin(); it != changed_.rend(); ++it) {
        if (!LayOutAgain(*it)) {
            // The full layout clears the lists first, so subtrees already spliced in need no
            // undoing.
            Layout();
            return;
        }
    }
    NoteLaidOut();
}

bool UiSystem::LayOutAgain(uint32_t at) {
    // The new pass fills fresh_ and not lists_, so this reference stays valid until Splice. The
    // stored context still holds: had a widget above changed, FindChanged would have noted that
    // one instead.
    const WidgetPlace& place = lists_.places[at];
    UiBox& rect = *lists_.widgets[at].rect;
    fresh_.Clear();
    UiLayout layout(fresh_, laidOutScreen_, engine_.input.SafeMin(), engine_.input.SafeSize());
    // No parent means a canvas root. A canvas nested in another has a parent here and is laid out
    // as a child.
    if (place.parent) {
        layout.LayOutChild(rect, *place.parent, place.context);
    } else if (Canvas* canvas = rect.FindComponent<Canvas>()) {
        layout.LayOutCanvas(*canvas);
    } else {
        return false;
    }
    Splice(at, fresh_);
    return true;
}

void UiSystem::Splice(uint32_t at, Lists& fresh) {
    // A copy, because the old ranges are still needed after the places list is edited.
    const WidgetPlace old = lists_.places[at];
    const auto grown = [](size_t now, uint32_t begin, uint32_t end) {
        // Adding a wrapped difference subtracts. A range of 5 to 10 replaced by 2 entries gives 2
        // - 5, which wraps, and an end of 20 then becomes 17.
        return static_cast<uint32_t>(now) - (end - begin);  // wraps when it shrank
    };
    const uint32_t widgets = grown(fresh.places.size(), at, old.end);
    const uint32_t draws = grown(fresh.drawList.size(), old.drawBegin, old.drawEnd);
    const uint32_t targets = grown(fresh.targets.size(), old.targetBegin, old.targetEnd);
    const uint32_t pressables =
        grown(fresh.pressables.size(), old.pressableBegin, old.pressableEnd);
    // The subtree's share of the lists mostly keeps its size; when it does
    // not, the widgets around it point at shifted shares.
    if ((widgets | draws | targets | pressables) != 0) {
        for (uint32_t i = 0; i < at; ++i) {
            // Of the widgets before `at`, only its ancestors reach old.end; earlier siblings end
            // at `at` or sooner. An ancestor's begins lie before the replaced part, so only its
            // ends move.
            if (WidgetPlace& above = lists_.places[i]; above.end >= old.end) {
                above.end += widgets;
                above.drawEnd += draws;
                above.targetEnd += targets;
                above.pressableEnd += pressables;
            }
        }
        // Widgets after the subtree move as a whole, begins and ends alike.
        for (size_t i = old.end; i < lists_.places.size(); ++i) {
            WidgetPlace& after = lists_.places[i];
            after.end += widgets;
            after.drawBegin += draws;
            after.drawEnd += draws;
            after.targetBegin += targets;
            after.targetEnd += targets;
            after.pressableBegin += pressables;
            after.pressableEnd += pressables;
        }
    }
    // Fresh ranges count from zero. With `at` 7, a fresh end of 3 becomes 10. This must happen
    // before the entries are copied into the full lists.
    for (WidgetPlace& place : fresh.places) {
        place.end += at;
        place.drawBegin += old.drawBegin;
        place.drawEnd += old.drawBegin;
        place.targetBegin += old.targetBegin;
        place.targetEnd += old.targetBegin;
        place.pressableBegin += old.pressableBegin;
        place.pressableEnd += old.pressableBegin;
    }
    const auto replace = [](auto& list, uint32_t begin, uint32_t end, auto& with) {
        // Equal sizes are overwritten in place, which leaves the rest of the list unmoved.
        // Otherwise the old range goes first, and `begin` is still the right place to insert.
        if (with.size() == end - begin) {
            std::copy(with.begin(), with.end(), list.begin() + begin);
        } else {
            list.erase(list.begin() + begin, list.begin() + end);
            list.insert(list.begin() + begin, with.begin(), with.end());
        }
    };
    // places and widgets share one range, and drawList and drawTints another, because each pair is
    // filled one for one.
    replace(lists_.places, at, old.end, fresh.places);
    replace(lists_.widgets, at, old.end, fresh.widgets);
    replace(lists_.drawList, old.drawBegin, old.drawEnd, fresh.drawList);
    replace(lists_.drawTints, old.drawBegin, old.drawEnd, fresh.drawTints);
    replace(lists_.targets, old.targetBegin, old.targetEnd, fresh.targets);
    replace(lists_.pressables, old.pressableBegin, old.pressableEnd, fresh.pressables);
}

void UiSystem::NoteLaidOut() {
    // Read after the pass, so the stamps that layout itself gave to moved transforms are not newer
    // than this one. Read earlier, those widgets would look changed in the next frame.
    laidOutStamp_ = Transform::lastStamp();
    laidOutWatchedChanges_ = engine_.scene.watchedChanges();
    laidOut_ = true;
}

void UiSystem::Layout() {
    // Cleared at the start, so a mark set during the pass is not lost.
    stale_ = false;
    lists_.Clear();
    canvasInputs_.clear();
    // Dead canvases go first, because the loops below use each entry without a test.
    std::erase_if(canvases_, [](const Ref<Canvas>& canvas) { return !canvas.Get(); });
    canvasChains_.clear();
    for (const auto& canvas : canvases_) {
        // Noted for canvases that are not laid out as well, so one that starts to receive calls is
        // noticed.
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
    // Stable, so canvases with equal sortingOrder keep the order they were added in. Higher ones
    // come later and are hit first.
    std::stable_sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    laidOutScreen_ = engine_.input.ScreenSize();
    laidOutInsets_ = engine_.input.safeInsets();
    UiLayout layout(lists_, laidOutScreen_, engine_.input.SafeMin(), engine_.input.SafeSize());
    for (Canvas* canvas : order) {
        layout.LayOutCanvas(*canvas);
    }
    NoteLaidOut();
}

const UiSystem::Target* UiSystem::TargetAt(glm::vec2 position) const {
    if (stale_) {
        const_cast<UiSystem*>(this)->Layout();
    }
    // Searched from the end, since later targets lie in front. The returned pointer holds only
    // until the lists change.
    for (auto it = lists_.targets.rbegin(); it != lists_.targets.rend(); ++it) {
        if (it->screenRect.Contains(position)) {
            return &*it;
        }
    }
    return nullptr;
}

Pressable* UiSystem::HitTest(glm::vec2 position) const {
    const Target* target = TargetAt(position);
    // If the front target is not interactable the answer is null and not the widget behind it.
    // TopmostAt returns that target's widget all the same.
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
        // Pressing the focused field again leaves its focus alone; pressing anything else, or
        // nothing, takes it away.
        if (InputField* field = focused_.Get(); field && field != hit) {
            field->SetFocused(false);
        }
        // The cast gives null for no hit and for other kinds of pressable, so focused_ is then
        // cleared.
        focused_ = dynamic_cast<InputField*>(hit);
        pressed_ = hit;
        if (hit) {
            hit->PointerPressed(position);
        }
    } else if (input.PointerHeld()) {
        // Asked again each frame, since the widget may have gone or stopped receiving calls since
        // it was pressed.
        if (Pressable* held = pressed_.Get(); held && held->receivesCalls()) {
            held->PointerDragged(position);
        }
    }
    // Not an else branch, so a press and a release in the same frame are both handled.
    if (input.PointerUp()) {
        Pressable* released = pressed_.Get();
        // Cleared before the call, so a handler that runs on release finds nothing held.
        pressed_ = nullptr;
        if (released && released->receivesCalls()) {
            // The flag is true only if the pointer is still over the pressable where the press
            // began.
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
    // Because of the copy, a listener removed by another during this loop is still called this
    // once, and one added waits for the next click.
    const auto listeners = clickListeners_;  // a listener may remove itself
    for (const auto& [id, listener] : listeners) {
        listener(button);
    }
}

}  // namespace stackyard
