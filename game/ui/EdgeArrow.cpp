/*
 * Points an arrow at the edge of the screen towards what the player needs next: the house while
 * something is carried, otherwise the nearest zone serving the next piece. OnFrame takes the goal
 * from CurrentGoal, gets a border point and an angle from AimAt, and asks PlaceInView whether
 * enough of the goal already shows. Only then does it write the widgets; a failed step hides the
 * arrow. Aiming is done in screen pixels and divided by the canvas scale when written.
 */
#include "game/ui/EdgeArrow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/carriers/CarriedStack.h"
#include "game/carriers/PlayerDisplay.h"
#include "game/events/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/gates/GateDisplay.h"
#include "game/materials/ZoneDisplay.h"
#include "game/ui/HouseLabels.h"
#include "game/ui/SteadyLabel.h"
#include "platform/render/Camera.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiBox.h"

namespace stackyard {

namespace {

// Matched against a zone's myIndex, and also the index into kindColors and kindNames, so paint
// takes their fourth entry.
constexpr int kPaintKind = 3;
// Half sizes: the box around a zone is 3 by 0.6 by 2.4.
constexpr glm::vec3 kZoneHalf{1.5f, 0.3f, 1.2f};

}  // namespace

void EdgeArrow::CheckAuthored(AuthoredCheck& check) const {
    if (const SceneObject* shown = arrow.Get(); shown && !shown->FindComponent<UiBox>()) {
        check.Error("arrow needs a UiBox: it is a widget of a screen canvas");
    }
    if (!(inset >= 0.0f) || !(topInset >= 0.0f) || !(bottomInset >= 0.0f)) {
        check.Error("inset, topInset and bottomInset must not be negative");
    }
    // An empty kindColors is allowed: the arrow then falls back to houseColor.
    if (!kindColors.empty() && kindColors.size() != kindNames.size()) {
        check.Error("kindColors needs one colour for each of kindNames");
    }
}

// Gives nothing when the target point already shows within `inside`. The turn is in degrees
// anticlockwise from pointing right, so 90 points up.
std::optional<EdgeArrow::Aim> EdgeArrow::AimAt(const Camera& camera, glm::vec3 target,
                                               glm::vec2 screen, const UiRect& inside) {
    // The screen point's z is the target's depth in view space.
    const glm::vec3 onScreen = camera.WorldToScreenPoint(target, screen);
    const glm::vec2 centre = inside.center();
    glm::vec2 toward;
    if (onScreen.z > camera.nearClip) {
        const glm::vec2 seen(onScreen);
        if (inside.Contains(seen)) {
            return std::nullopt;
        }
        toward = seen - centre;
    } else {
        // Behind the camera a projection mirrors; across the view plane the
        // point still lies this way (pixels are square, so view units serve).
        const glm::vec4 view = camera.ViewMatrix() * glm::vec4(target, 1.0f);
        toward = glm::vec2(view.x, view.y);
    }
    const float length = glm::length(toward);
    // A target dead in line with the view has no direction to normalise; down is used, which
    // avoids dividing by zero.
    const glm::vec2 direction = length > 1e-4f ? toward / length : glm::vec2(0.0f, -1.0f);
    // Out from the centre along the direction to the rectangle's border.
    const glm::vec2 half = glm::max(inside.size * 0.5f, glm::vec2(0.0f));
    // The nearer of the two borders wins. With half sizes 400 by 700 and direction (0.8, 0.6), the
    // sides are met at 500 and the top at about 1167, so the arrow lands 400 right and 300 up from
    // the centre. The direction has unit length, so at least one of the two tests passes and reach
    // gets a real value.
    float reach = std::numeric_limits<float>::max();
    if (std::abs(direction.x) > 1e-6f) {
        reach = std::min(reach, half.x / std::abs(direction.x));
    }
    if (std::abs(direction.y) > 1e-6f) {
        reach = std::min(reach, half.y / std::abs(direction.y));
    }
    Aim aim;
    aim.position = centre + direction * reach;
    aim.turn = glm::degrees(std::atan2(direction.y, direction.x));
    return aim;
}

// True when at least a quarter of the rectangle's area is on the screen. A house 200 by 100 with
// only 50 of its width showing has 5000 of 20000, which just counts.
bool EdgeArrow::PlaceInView(const UiRect& house, glm::vec2 screen) {
    const glm::vec2 low = glm::max(house.min, glm::vec2(0.0f));
    const glm::vec2 high = glm::min(house.max(), screen);
    // Off the screen the difference is negative; without the floor at zero, two negative sides
    // would multiply into a positive area.
    const glm::vec2 seen = glm::max(high - low, glm::vec2(0.0f));
    const float whole = house.size.x * house.size.y;
    return whole > 0.0f && seen.x * seen.y >= whole * 0.25f;
}

std::optional<EdgeArrow::Goal> EdgeArrow::CurrentGoal() const {
    const GameManager* game = scene().TheOne<GameManager>();
    const LevelManager* levels = scene().TheOne<LevelManager>();
    const PlayerDisplay* player = levels ? levels->_player.Get() : nullptr;
    const GateDisplay* gate = player ? player->myGate.Get() : nullptr;
    if (!game || !game->isGameRunning || !gate) {
        return std::nullopt;
    }
    // On a paint house a non-empty paintTypeList counts as a load too, since paint need not fill
    // any slot.
    const bool carrying = CarriedStack::OccupiedCount(player->myCollectPos) > 0 ||
                          (gate->paint && !player->paintTypeList.empty());
    Goal goal;
    if (carrying) {
        goal.house = true;
        goal.position = gate->transform().position();
        glm::vec3 low, high;
        // The box starts as the single point of the house's position, so it is valid even when
        // HouseBounds finds nothing.
        goal.low = goal.high = goal.position;
        if (HouseLabels::HouseBounds(*gate, low, high)) {
            goal.low = glm::min(goal.low, low);
            goal.high = glm::max(goal.high, high);
        }
        return goal;
    }
    const SceneObject* piece = gate->paint ? gate->NextPaintPiece() : gate->NextPiece();
    const PropTyper* typing = piece ? piece->FindComponent<PropTyper>() : nullptr;
    if (!typing) {
        return std::nullopt;  // the house is built
    }
    goal.kind = gate->paint ? kPaintKind : typing->myIndex;
    goal.colour = typing->colorIndex;
    const glm::vec3 from = player->transform().position();
    float nearest = std::numeric_limits<float>::max();
    bool found = false;
    for (const Ref<ZoneDisplay>& entry : levels->zoneList) {
        const ZoneDisplay* zone = entry.Get();
        // A zone that receives no calls is passed over, and in painting the colour must match as
        // well as the kind.
        if (!zone || !zone->receivesCalls() || zone->myIndex != goal.kind ||
            (gate->paint && zone->colorIndex != goal.colour)) {
            continue;
        }
        const glm::vec3 at = zone->transform().position();
        const float distance = glm::length(at - from);
        if (distance < nearest) {
            nearest = distance;
            goal.position = at;
            found = true;
        }
    }
    // With no zone to fetch from there is nothing to point at, and OnFrame hides the arrow.
    if (!found) {
        return std::nullopt;
    }
    // About a zone's pad, for telling when enough of it is in view.
    goal.low = goal.position - kZoneHalf;
    goal.high = goal.position + kZoneHalf;
    return goal;
}

void EdgeArrow::Hide() {
    if (SceneObject* shown = arrow.Get(); shown && shown->activeFlag()) {
        shown->SetActiveFlag(false);
    }
}

void EdgeArrow::OnFrame() {
    SceneObject* shown = arrow.Get();
    UiBox* box = shown ? shown->FindComponent<UiBox>() : nullptr;
    const Canvas* canvas = shown ? shown->FindInAncestors<Canvas>() : nullptr;
    const Camera* camera = Camera::Primary(scene());
    const std::optional<Goal> goal = CurrentGoal();
    if (!box || !canvas || !camera || !goal) {
        Hide();
        return;
    }
    const glm::vec2 screen = engine().input.ScreenSize();
    const float scale = canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
    // Kept inside the screen whatever its shape: on a screen too small for the
    // insets the arrow stays at the middle.
    glm::vec2 low(inset * scale, bottomInset * scale);
    glm::vec2 high(screen.x - inset * scale, screen.y - topInset * scale);
    // On a screen 100 wide with insets of 80, low becomes 50 and high, first 20, is raised to 50:
    // a rectangle of no width at the middle, never an inverted one.
    low = glm::min(low, screen * 0.5f);
    high = glm::max(high, low);
    const std::optional<Aim> aim = AimAt(*camera, goal->position + glm::vec3(0, aimHeight, 0),
                                         screen, UiRect{low, high - low});
    std::optional<UiRect> place;
    if (aim) {
        place = LabelView{camera, screen}.RectAround(goal->low, goal->high);
    }
    // The aim point can lie outside the insets while much of the goal is in sight, so its box is
    // tested too. When no box can be made, the arrow stays.
    if (!aim || (place && PlaceInView(*place, screen))) {
        Hide();
        return;
    }
    // Written only when they change: the UI lays out again when a widget moves.
    if (const glm::vec2 offset = aim->position / scale; box->offset != offset) {
        box->SetOffset(offset);
    }
    if (Image* turned = pointer.Get()) {
        if (const glm::quat turn = QuatFromEuler({0.0f, 0.0f, aim->turn});
            turned->transform().localRotation() != turn) {
            turned->transform().SetLocalRotation(turn);
        }
        // A negative kind would turn into a huge index in the cast, so it is raised to 0 first.
        const size_t index = static_cast<size_t>(std::max(goal->kind, 0));
        Color tint = houseColor;
        if (!goal->house) {
            const LevelManager* levels = scene().TheOne<LevelManager>();
            // Paint takes the level's own colour for the piece. A colour index outside that list
            // falls back to the kind's colour, then to houseColor.
            if (goal->kind == kPaintKind && levels && goal->colour >= 0 &&
                static_cast<size_t>(goal->colour) < levels->houseColorList.size()) {
                tint = levels->houseColorList[static_cast<size_t>(goal->colour)];
            } else if (index < kindColors.size()) {
                tint = kindColors[index];
            }
        }
        // Only the hue follows the goal; the picture keeps whatever alpha it has.
        tint.a = turned->color.a;
        turned->color = tint;
    }
    if (Text* name = caption.Get()) {
        const size_t index = static_cast<size_t>(std::max(goal->kind, 0));
        // Every branch names a stored string, so the reference binds without a copy. A kind with
        // no name reads as houseName.
        const std::string& words =
            goal->house ? houseName : (index < kindNames.size() ? kindNames[index] : houseName);
        if (name->text != words) {
            name->text = words;
        }
    }
    // Switched on last, so the arrow appears with its place, turn, tint and words already set.
    if (!shown->activeFlag()) {
        shown->SetActiveFlag(true);
    }
}

}  // namespace stackyard
