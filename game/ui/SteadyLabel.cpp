/*
 * LabelView converts between world points and screen pixels, and SteadyLabel uses it to hold a
 * label at a fixed apparent size. OnFirstFrame records the authored place; each OnFrame projects
 * that place, clamps it if asked, and hands the pixel position and depth to PlaceAt, which writes
 * the transform. After PlacedBy, OnFrame does nothing and the label moves only when PlaceAt is
 * called from elsewhere.
 */
#include "game/ui/SteadyLabel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/ui/HouseLabels.h"
#include "platform/core/SameMath.h"
#include "platform/render/Camera.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBox.h"

namespace stackyard {

namespace {

constexpr glm::vec2 kReference{540.0f, 960.0f};

}  // namespace

std::optional<LabelView> LabelView::Of(const Scene& scene, const Engine& engine) {
    const Camera* camera = Camera::Primary(scene);
    const glm::vec2 screen = engine.input.ScreenSize();
    // Later steps divide by the screen size, so a zero size gives no view at all.
    if (!camera || !(screen.x > 0.0f) || !(screen.y > 0.0f)) {
        return std::nullopt;
    }
    return LabelView{camera, screen};
}

glm::vec3 LabelView::Seen(const glm::vec3& world) const {
    return camera->WorldToScreenPoint(world, screen);
}

glm::vec3 LabelView::WorldAt(glm::vec2 pixels, float depth) const {
    // Half the height of the view at depth 1: a 90 degree field of view gives 1. Pixels are mapped
    // to -1..1, so the centre of the screen lies straight ahead. Depth is measured along the
    // camera's forward axis, not as the distance to the point.
    const float tall = SameTan(glm::radians(camera->fieldOfView) * 0.5f);
    const glm::vec2 ndc = pixels / screen * 2.0f - 1.0f;
    const Transform& eye = camera->transform();
    return eye.position() + eye.right() * (ndc.x * tall * (screen.x / screen.y) * depth) +
           eye.up() * (ndc.y * tall * depth) + eye.forward() * depth;
}

float LabelView::PixelsPerMetre(float depth) const {
    const float tall = SameTan(glm::radians(camera->fieldOfView) * 0.5f);
    // The view is 2 * tall * depth metres high. With 960 pixels, a 90 degree field of view and
    // depth 10, that is 960 / 20 = 48 pixels a metre. The lower bound on depth avoids dividing by
    // zero.
    return screen.y / (2.0f * tall * std::max(depth, 1e-3f));
}

float LabelView::UiScale() const {
    // The smaller ratio wins: a 1080 x 960 screen gives min(2, 1) = 1.
    return std::min(screen.x / kReference.x, screen.y / kReference.y);
}

std::optional<UiRect> LabelView::RectAround(const glm::vec3& low, const glm::vec3& high) const {
    glm::vec2 min(std::numeric_limits<float>::max());
    glm::vec2 max(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the corner number pick low or high for x, y and z; corner 5 is high x,
        // low y, high z.
        const glm::vec3 at((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
                           (corner & 4) ? high.z : low.z);
        const glm::vec3 seen = Seen(at);
        if (seen.z <= camera->nearClip) {
            return std::nullopt;
        }
        min = glm::min(min, glm::vec2(seen));
        max = glm::max(max, glm::vec2(seen));
    }
    return UiRect{min, max - min};
}

void SteadyLabel::CheckAuthored(AuthoredCheck& check) const {
    if (!(pixels > 0.0f)) {
        check.Error("pixels must be greater than 0");
    }
    if (!(margin >= 0.0f)) {
        check.Error("margin must not be negative");
    }
    if (!FindComponent<UiBox>()) {
        check.Error("SteadyLabel belongs on a world canvas (it needs a UiBox)");
    }
}

float SteadyLabel::FontSize() const {
    // A Text takes precedence over a RichText. Zero means neither was found, and callers then
    // neither size nor place the label.
    if (const Text* text = sceneObject().FindInTree<Text>(true)) {
        return text->fontSize;
    }
    if (const RichText* rich = sceneObject().FindInTree<RichText>(true)) {
        return rich->fontSize;
    }
    return 0.0f;
}

glm::vec2 SteadyLabel::SizeOnScreen(const LabelView& view) const {
    const UiBox* box = FindComponent<UiBox>();
    const float font = FontSize();
    if (!box || !(font > 0.0f)) {
        return glm::vec2(0.0f);
    }
    // Scales the box by wanted text height over font size: with pixels 20, font 40 and UI scale 1,
    // a 200 x 60 box covers 100 x 30 pixels.
    return box->addedSize * (pixels * view.UiScale() / font);
}

glm::vec2 SteadyLabel::KeptOnScreen(const LabelView& view, glm::vec2 at) const {
    const glm::vec2 half = SizeOnScreen(view) * 0.5f;
    // Limits for the label's centre: on a 540 pixel wide screen at UI scale 1, a 100 pixel wide
    // label with margin 8 stays between 58 and 482.
    const glm::vec2 low = half + margin * view.UiScale();
    const glm::vec2 high = view.screen - low;
    // A label wider than the screen stays centred on it.
    return {low.x <= high.x ? std::clamp(at.x, low.x, high.x) : view.screen.x * 0.5f,
            low.y <= high.y ? std::clamp(at.y, low.y, high.y) : view.screen.y * 0.5f};
}

void SteadyLabel::PlaceAt(const LabelView& view, glm::vec2 at, float depth) {
    const UiBox* box = FindComponent<UiBox>();
    const float font = FontSize();
    if (!box || !(font > 0.0f) || !(depth > 0.0f)) {
        return;
    }
    Transform& placement = transform();
    // The text `pixels` tall at this depth, in the parent's units.
    const float worldScale = pixels * view.UiScale() / (font * view.PixelsPerMetre(depth));
    const Transform* parent = placement.parent();
    const float parentScale = parent ? parent->worldScale().y : 1.0f;
    // The parent's scale is divided out so the text keeps its size under a scaled parent. Only its
    // y scale is used, and one near zero is ignored.
    const float scale = parentScale > 1e-6f ? worldScale / parentScale : worldScale;
    // The pivot need not be the centre.
    const glm::vec2 fromCentre = (box->pivot - 0.5f) * SizeOnScreen(view);
    const glm::vec3 world = view.WorldAt(at + fromCentre, depth);
    const glm::quat facing = view.camera->transform().rotation();
    // Written only when they change: the UI lays out again when a widget moves.
    if (placement.localScale() != glm::vec3(scale)) {
        placement.SetLocalScale(glm::vec3(scale));
    }
    if (placement.rotation() != facing) {
        placement.SetRotation(facing);
    }
    if (placement.position() != world) {
        placement.SetPosition(world);
    }
}

void SteadyLabel::PlacedBy(HouseLabels* column) {
    column_ = column;
    // Kept apart from column_, so even a null column stops the label from placing itself.
    placedByOther_ = true;
}

const HouseLabels* SteadyLabel::column() const {
    return static_cast<const HouseLabels*>(column_.Get());
}

void SteadyLabel::OnFirstFrame() {
    // Must be taken before PlaceAt first moves the label. OnFrame starts from this value each
    // time, so a clamped position never becomes the next frame's anchor.
    home_ = transform().localPosition();
}

void SteadyLabel::OnFrame() {
    // Placed also when no frame is drawn: where a label stands decides what
    // it hides under, and a run plays the same drawn or not.
    if (placedByOther_) {
        return;
    }
    const std::optional<LabelView> view = LabelView::Of(scene(), engine());
    if (!view) {
        return;
    }
    const Transform* parent = transform().parent();
    const glm::vec3 anchor = parent ? parent->PointToWorld(home_) : home_;
    const glm::vec3 seen = view->Seen(anchor);
    // At or behind the near plane the label keeps its last placement.
    if (seen.z <= view->camera->nearClip) {
        return;
    }
    glm::vec2 at(seen);
    if (keepOnScreen) {
        at = KeptOnScreen(*view, at);
    }
    PlaceAt(*view, at, seen.z);
}

}  // namespace stackyard
