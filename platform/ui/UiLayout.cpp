/*
 * Walks a canvas's widget tree depth first, turning anchors and offsets into rectangles and
 * filling the output lists in that order. LayOutCanvas places the root and LayOutChild resolves a
 * child against its parent; both end in Visit, which records the widget and goes on to its
 * children. Context is copied at each level, so fade, scale and pressable pass down but not to
 * siblings. Each subtree fills one unbroken range of each list, and UiSystem needs that to replace
 * a single subtree.
 */
#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/UiBox.h"

namespace stackyard {

namespace {

// Fits the reference resolution to the screen: 0 matches width, 1 height, and
// in between a log-scale mix, so halving one side and doubling the other
// cancel out at 0.5.
// With `fitsInside` the reference area fits whole in the screen's safe part.
float ScaleFactor(const Canvas& canvas, glm::vec2 screen, glm::vec2 safe) {
    const glm::vec2 reference = canvas.referenceResolution;
    // The negated tests catch NaN as well as zero and negative sizes, none of which can be divided
    // by or given to log2 below.
    if (!(reference.x > 0.0f) || !(reference.y > 0.0f)) {
        return 1.0f;
    }
    if (canvas.fitsInside) {
        // The smaller ratio lets both sides fit: a safe part of 1000 x 500 for a reference of 500
        // x 500 gives min(2, 1) = 1.
        return std::min(safe.x / reference.x, safe.y / reference.y);
    }
    const float match = std::clamp(canvas.matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // A 1600 x 400 screen with an 800 x 800 reference has logs 1 and -1; a match of 0.5 gives 0,
    // so the scale is 1.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

// `origin` is where the pivot sits. Origin 50, pivot 0.5, size 100 and scale 0.5 give a corner at
// 25 and a size of 50.
UiRect RectAround(glm::vec2 origin, glm::vec2 scale, glm::vec2 pivot, glm::vec2 size) {
    return {origin - pivot * size * scale, size * scale};
}

}  // namespace

void UiLayout::LayOutCanvas(Canvas& canvas) {
    auto* rect = canvas.FindComponent<UiBox>();
    if (!rect) {
        return;
    }
    Context context;
    context.canvas = &canvas;
    // A world canvas takes its size from addedSize and keeps its own transform; a screen canvas
    // has both set from the screen.
    if (canvas.worldSpace) {
        rect->size_ = rect->addedSize;
        canvas.scaleFactor_ = 1.0f;
    } else {
        const float scale = ScaleFactor(canvas, screen_, safeSize_);
        canvas.scaleFactor_ = scale;
        // Canvas units times scale cover the screen: 1920 pixels at scale 1.5 are 1280 units.
        rect->size_ = screen_ / scale;
        context.origin = screen_ * rect->pivot;
        context.scale = glm::vec2(scale);
        Transform& placement = canvas.sceneObject().transform;
        if (placement.position() != glm::vec3(context.origin, 0.0f)) {
            placement.SetPosition({context.origin, 0.0f});
        }
        if (placement.localScale() != glm::vec3(scale, scale, 1.0f)) {
            placement.SetLocalScale({scale, scale, 1.0f});
        }
    }
    rect->anchorReference_ = glm::vec2(canvas.sceneObject().transform.localPosition());
    rect->writtenPosition_ = canvas.sceneObject().transform.localPosition();
    rect->screenRect_ = RectAround(context.origin, context.scale, rect->pivot, rect->size_);
    rect->laidOut_ = true;
    canvas.sceneObject().Watch();
    // The null parent marks a canvas root, which LayOutAgain must send back through LayOutCanvas.
    Visit(*rect, context, nullptr, context);
}

void UiLayout::LayOutChild(UiBox& child, const UiBox& parent, const Context& context) {
    if (child.partsDirty_) {
        child.RefreshParts();  // a SafeArea added since the last layout counts now
    }
    const glm::vec2 parentSize = parent.size_;
    const glm::vec2 parentMin = -parent.pivot * parentSize;
    glm::vec2 anchorLow = parentMin + child.anchorLow * parentSize;
    glm::vec2 anchorHigh = parentMin + child.anchorHigh * parentSize;
    // In a parent 400 wide, anchors 0.25 and 0.75 with 20 added give 220. Equal anchors leave
    // addedSize alone.
    child.size_ = (child.anchorHigh - child.anchorLow) * parentSize + child.addedSize;
    // The safe area replaces the anchors, the size and the offset. The scale must be above zero
    // because pixels are divided by it.
    if (child.safeArea_ && child.safeArea_->enabled() && !context.canvas->worldSpace &&
        context.scale.x > 0.0f && context.scale.y > 0.0f) {
        // The safe area in pixels, brought into the parent's own units.
        anchorLow = (safeMin_ - context.origin) / context.scale;
        anchorHigh = (safeMin_ + safeSize_ - context.origin) / context.scale;
        child.size_ = anchorHigh - anchorLow;
        child.offset = glm::vec2(0.0f);
    }
    // With anchors at -200 and 200, a pivot of 0.25 gives -100.
    child.anchorReference_ = anchorLow + (anchorHigh - anchorLow) * child.pivot;

    Transform& transform = child.sceneObject().transform;
    const glm::vec3 local = transform.localPosition();
    // If layout wrote x = 30 and a tween set 45, the offset grows by 15. Before the first layout
    // writtenPosition_ means nothing, hence the laidOut_ test.
    if (child.laidOut_ &&
        (local.x != child.writtenPosition_.x || local.y != child.writtenPosition_.y)) {
        // Something moved the transform itself (a tween, SetPosition): keep it.
        child.offset += glm::vec2(local) - glm::vec2(child.writtenPosition_);
    }
    const glm::vec2 placed = child.anchorReference_ + child.offset;
    child.writtenPosition_ = {placed, local.z};
    if (child.writtenPosition_ != local) {
        transform.SetLocalPosition(child.writtenPosition_);  // unmoved widgets keep their stamp
    }
    child.laidOut_ = true;

    Context inner = context;
    inner.origin = context.origin + context.scale * placed;
    inner.scale = context.scale * glm::vec2(transform.localScale());
    child.screenRect_ = RectAround(inner.origin, inner.scale, child.pivot, child.size_);
    // `inner` is for the children; `context`, which this widget itself was given, is stored so it
    // can be laid out again alone.
    Visit(child, inner, &parent, context);
}

void UiLayout::Visit(UiBox& rect, Context context, const UiBox* parent, const Context& handed) {
    if (rect.partsDirty_) {
        rect.RefreshParts();
    }
    // An index, not a reference: visiting the children can grow the list and move its storage. The
    // zeros pushed here are range ends, filled in after the children.
    const auto index = static_cast<uint32_t>(out_.places.size());
    out_.places.push_back({0, static_cast<uint32_t>(out_.drawList.size()), 0,
                           static_cast<uint32_t>(out_.targets.size()), 0,
                           static_cast<uint32_t>(out_.pressables.size()), 0, parent, handed});
    if (const FadeGroup* group = rect.group_; group && group->enabled()) {
        // Standing alone drops the inherited values before the group's own apply: under an alpha
        // of 0.5, its 0.8 stays 0.8 and does not become 0.4.
        if (group->standsAlone) {
            context.alpha = 1.0f;
            context.interactable = true;
            context.blocks = true;
        }
        context.alpha *= group->alpha;
        context.interactable = context.interactable && group->interactable;
        context.blocks = context.blocks && group->catchesPresses;
    }
    Pressable* own = rect.pressable_ && rect.pressable_->enabled() ? rect.pressable_ : nullptr;
    if (own) {
        // Runs before the inputs are noted and the children are laid out, so what it changes there
        // counts in this pass.
        own->BeforeLayout();
        out_.pressables.push_back(own);
        context.pressable = own;
        context.pressableInteractable = own->interactable && context.interactable;
    }

    // One entry per visit, as with places, so one index names the same widget in both lists.
    out_.widgets.push_back(UiSystem::InputsOf(rect));
    const bool visible = context.alpha > 0.0f;
    const Graphic* graphic = rect.graphic_ && rect.graphic_->enabled() ? rect.graphic_ : nullptr;
    if (graphic && visible) {
        UiDrawItem item;
        item.graphic = graphic;
        item.rect = &rect;
        item.canvas = context.canvas;
        item.screenRect = rect.screenRect_;
        item.alpha = context.alpha;
        item.scale = context.scale.x;
        // Colour and fill are read when the draw list is.
        if (const glm::quat& turn = rect.sceneObject().transform.localRotation();
            turn.x != 0.0f || turn.y != 0.0f || turn.z != 0.0f) {
            item.turn = rect.TurnOf(turn);
        }
        out_.drawList.push_back(item);
        // Pushed with each draw item, null included, so both lists keep the same indices.
        out_.drawTints.push_back(own && !context.pressableInteractable ? own : nullptr);
    }
    // A target that is not interactable is still listed, so it stops a press from reaching what
    // lies behind it.
    if (!context.canvas->worldSpace && visible && context.blocks &&
        (own || (graphic && graphic->pressTarget))) {
        out_.targets.push_back({&rect, context.pressable,
                                context.pressable && context.pressableInteractable,
                                rect.screenRect_});
    }

    for (const auto& child : rect.sceneObject().children()) {
        child->Watch();  // a change to it may bring a widget in or take one out
        if (!child->activeFlag()) {
            continue;
        }
        if (auto* childRect = child->FindComponent<UiBox>()) {
            LayOutChild(*childRect, rect, context);
        }
    }
    // Ends are exclusive: a widget at index 5 without children ends at 6.
    UiSystem::WidgetPlace& place = out_.places[index];
    place.end = static_cast<uint32_t>(out_.places.size());
    place.drawEnd = static_cast<uint32_t>(out_.drawList.size());
    place.targetEnd = static_cast<uint32_t>(out_.targets.size());
    place.pressableEnd = static_cast<uint32_t>(out_.pressables.size());
}

}  // namespace stackyard
