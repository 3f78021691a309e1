/*
 * Lays out a house's labels afresh in OnFrame: the house's pieces become a world box, the box a
 * screen rectangle, and the sizes of the shown labels one column that ColumnPlace fits round that
 * rectangle and the player's. Screen y grows upward here, so a rectangle's max().y is its top. The
 * result is kept in placed_, which Outranks reads to decide whether a label elsewhere gives way;
 * placed_ is therefore emptied when there is no house or no shown label.
 */
#include "game/ui/HouseLabels.h"

#include <algorithm>
#include <limits>

#include "game/carriers/PlayerDisplay.h"
#include "game/flow/LevelManager.h"
#include "game/gates/GateDisplay.h"
#include "platform/render/Camera.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

namespace stackyard {

namespace {

// The player's body with its stack and the count over it.
constexpr float kPlayerHalfWidth = 0.45f;
constexpr float kPlayerHeight = 2.9f;

bool Overlap(const UiRect& a, const UiRect& b) {
    // The comparisons are strict, so rectangles that merely share an edge do not overlap: with a
    // gap of 0 a column touching the house still passes.
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

}  // namespace

void HouseLabels::CheckAuthored(AuthoredCheck& check) const {
    // Written as !(x >= 0) so that a NaN, which fails the comparison, is reported too.
    if (!(gap >= 0.0f) || !(topInset >= 0.0f) || !(roof >= 0.0f)) {
        check.Error("gap, topInset and roof must not be negative");
    }
    if (!(drawnAt > 0.0f)) {
        check.Error("drawnAt must be greater than 0");
    }
}

UiRect HouseLabels::ColumnPlace(const UiRect& house, const std::optional<UiRect>& player,
                                glm::vec2 column, glm::vec2 screen, float gap, float topInset,
                                float margin) {
    const float w = column.x;
    const float h = column.y;
    const float lowX = margin + w * 0.5f;
    const float highX = screen.x - margin - w * 0.5f;
    // On a screen 540 wide with a margin of 10, a column 200 wide may be centred from 110 to 430,
    // so a house centred at 50 gets 110. A column too wide for the screen would hand std::clamp a
    // low bound above the high one, which is undefined, so it is centred instead.
    const float centreX =
        lowX <= highX ? std::clamp(house.center().x, lowX, highX) : screen.x * 0.5f;
    float bottom = house.max().y + gap;
    UiRect above{{centreX - w * 0.5f, bottom}, column};
    // The player counts only where it covers the chosen spot; the column then rises over the
    // player's top, which may take it past the limit tested next.
    if (player && Overlap(above, *player)) {
        bottom = std::max(bottom, player->max().y + gap);
        above.min.y = bottom;
    }
    const float limit = screen.y - topInset;
    if (above.max().y <= limit) {
        return above;
    }
    // No room over it: beside it, first on the side away from the middle.
    const bool rightFirst = house.center().x >= screen.x * 0.5f;
    const float lowY = margin + h * 0.5f;
    const float highY = limit - h * 0.5f;
    const float centreY =
        lowY <= highY ? std::clamp(house.center().y, lowY, highY) : screen.y * 0.5f;
    for (const bool right : {rightFirst, !rightFirst}) {
        // Kept inside the screen, it may come up to the house but not over it.
        const float x = std::clamp(right ? house.max().x + gap : house.min.x - gap - w, margin,
                                   std::max(margin, screen.x - margin - w));
        const UiRect beside{{x, centreY - h * 0.5f}, column};
        // The clamp may have pushed the column back over the house, and a column wider than the
        // screen still sticks out on the right, so the final place is tested rather than the
        // wished one.
        if (beside.max().x <= screen.x - margin && !Overlap(beside, house) &&
            !(player && Overlap(beside, *player))) {
            return beside;
        }
    }
    // Nowhere else: over it all the same (the HUD's panels fade it out).
    return above;
}

float HouseLabels::LabelCentreX(const UiRect& column, const UiRect& house, float width) {
    // In a column from x 100 to 300, a label 80 wide may be centred from 140 to 260; for a house
    // centred at 50 it gets 140 and stands flush with the column's left edge.
    const float low = column.min.x + width * 0.5f;
    const float high = column.max().x - width * 0.5f;
    return low <= high ? std::clamp(house.center().x, low, high) : column.center().x;
}

bool HouseLabels::Outranks(const HouseLabels* column, const UiRect& area) const {
    // Between two columns only a leading one wins, and only over one that does not lead. A lone
    // label (nullptr) yields to this column whether it leads or not.
    if (column == this || !placed_ || (column && (!leads || column->leads))) {
        return false;
    }
    return Overlap(*placed_, area);
}

bool HouseLabels::HouseBounds(const GateDisplay& site, glm::vec3& low, glm::vec3& high) {
    // The box starts inside out so that the first piece sets both corners. With no live piece it
    // stays that way, so callers must check the result before using it.
    low = glm::vec3(std::numeric_limits<float>::max());
    high = glm::vec3(std::numeric_limits<float>::lowest());
    bool any = false;
    // Every piece, built or not: the whole house.
    for (const Ref<SceneObject>& entry : site.pieceList) {
        const SceneObject* piece = entry.Get();
        if (!piece) {
            continue;
        }
        const glm::vec3 at = piece->transform.position();
        // Half the world scale is taken as the piece's reach on each axis, so a piece counts as a
        // unit cube scaled up, and its rotation is not considered.
        const glm::vec3 half = glm::abs(piece->transform.worldScale()) * 0.5f;
        low = glm::min(low, at - half);
        high = glm::max(high, at + half);
        any = true;
    }
    return any;
}

std::optional<UiRect> HouseLabels::HouseRect(const LabelView& view) const {
    glm::vec3 low, high;
    if (!gate || !HouseBounds(*gate, low, high)) {
        return std::nullopt;
    }
    high.y += roof;
    return view.RectAround(low, high);
}

void HouseLabels::OnFirstFrame() {
    for (const Ref<SteadyLabel>& entry : labels) {
        if (SteadyLabel* label = entry.Get()) {
            label->PlacedBy(this);
        }
    }
}

void HouseLabels::OnFrame() {
    // Placed also when no frame is drawn: where the labels stand decides what
    // hides under what, and a run plays the same drawn or not.
    const std::optional<LabelView> view = LabelView::Of(scene(), engine());
    // Without a view placed_ keeps its last value, unlike the two cases below that empty it.
    if (!view) {
        return;
    }
    const std::optional<UiRect> house = HouseRect(*view);
    if (!house) {
        placed_.reset();
        return;
    }
    // Sizes are gathered before anything is placed, because the column's place depends on the
    // widest label and the summed heights.
    std::vector<std::pair<SteadyLabel*, glm::vec2>> shown;
    glm::vec2 column(0.0f);
    float margin = 0.0f;
    for (const Ref<SteadyLabel>& entry : labels) {
        SteadyLabel* label = entry.Get();
        if (!label || !label->sceneObject().activeInTree()) {
            continue;
        }
        const glm::vec2 size = label->SizeOnScreen(*view);
        shown.emplace_back(label, size);
        column.x = std::max(column.x, size.x);
        column.y += size.y;
        margin = std::max(margin, label->margin);
    }
    if (shown.empty()) {
        placed_.reset();
        return;
    }
    const float scale = view->UiScale();
    std::optional<UiRect> player;
    const LevelManager* levels = scene().TheOne<LevelManager>();
    if (const PlayerDisplay* body = levels ? levels->_player.Get() : nullptr) {
        const glm::vec3 feet = body->transform().position();
        player =
            view->RectAround(feet - glm::vec3(kPlayerHalfWidth, 0.0f, kPlayerHalfWidth),
                             feet + glm::vec3(kPlayerHalfWidth, kPlayerHeight, kPlayerHalfWidth));
    }
    // The authored distances are in reference units and everything else here is in pixels, so they
    // are scaled on the way in: at a scale of 2 a gap of 10 becomes 20.
    const UiRect place = ColumnPlace(*house, player, column, view->screen, gap * scale,
                                     topInset * scale, margin * scale);
    placed_ = place;
    // Twice the near clip distance is the least depth, or a small drawnAt would put the labels in
    // front of the near plane, where they would be cut away.
    const float depth = std::max(drawnAt, view->camera->nearClip * 2.0f);
    // Labels stack upward from the column's bottom and are placed by their centres: from 500,
    // heights of 30 and 20 give centres at 515 and 540.
    float y = place.min.y;
    for (const auto& [label, size] : shown) {
        label->PlaceAt(*view, {LabelCentreX(place, *house, size.x), y + size.y * 0.5f}, depth);
        y += size.y;
    }
}

}  // namespace stackyard
