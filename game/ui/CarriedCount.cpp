/*
 * Each frame this shows or hides the count widget with play, words the load if it has changed,
 * then moves the widget over the player's stack. The words come before the place, so they stay
 * current even when there is no camera, canvas or drawn frame to place them by. The load is read
 * afresh from the player LevelManager holds.
 */
#include "game/ui/CarriedCount.h"

#include <algorithm>
#include <cmath>

#include "game/carriers/CarriedStack.h"
#include "game/carriers/PaintTank.h"
#include "game/carriers/PlayerDisplay.h"
#include "game/events/GameManager.h"
#include "game/flow/LevelManager.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"

namespace stackyard {

namespace {

constexpr float kBodyHeight = 1.6f;  // where an empty stack's count stands, over the feet

}  // namespace

void CarriedCount::OnFrame() {
    UiBox* widget = box.Get();
    Text* words = label.Get();
    if (!widget || !words) {
        return;
    }
    const GameManager* game = scene().TheOne<GameManager>();
    const LevelManager* levels = scene().TheOne<LevelManager>();
    const PlayerDisplay* player = levels ? levels->_player.Get() : nullptr;
    SceneObject& shown = widget->sceneObject();
    const bool playing = game && game->isGameRunning && player;
    if (shown.activeFlag() != playing) {
        shown.SetActiveFlag(playing);
    }
    if (!playing) {
        return;
    }
    bool full = false;
    int count = 0;
    int room = 0;
    if (player->paint) {
        // Rounded down, so a level of 99.6 reads 99%; fullness is judged from the raw value
        // instead.
        count = std::clamp(static_cast<int>(std::floor(player->paintFillValue)), 0, 100);
        full = PaintTank::Full(player->paintFillValue);
    } else {
        count = CarriedStack::OccupiedCount(player->myCollectPos);
        // The smaller of the limit and the slots there are: a limit of 10 with 8 slots reads out
        // of 8.
        room = std::min(player->maxCollectCount, static_cast<int>(player->myCollectPos.size()));
        full = count >= room;
    }
    // The remembered count starts at -1, so the first frame in play writes the label.
    if (count != shownCount_ || room != shownRoom_ || player->paint != shownPaint_) {
        shownCount_ = count;
        shownRoom_ = room;
        shownPaint_ = player->paint;
        std::string text = std::to_string(count);
        if (player->paint) {
            text += '%';
        } else {
            text += '/';
            text += std::to_string(room);
        }
        words->text = text;
        words->color = full ? fullColor : color;
    }
    const Camera* camera = Camera::Primary(scene());
    const Canvas* canvas = shown.FindInAncestors<Canvas>();
    if (!camera || !canvas || !engine().framesDrawn) {
        return;  // only a picture needs the place
    }
    glm::vec3 over = player->transform().position() + glm::vec3(0.0f, kBodyHeight, 0.0f);
    if (const SceneObject* top =
            player->paint ? nullptr : CarriedStack::TopOccupiedSlot(player->myCollectPos)) {
        over = top->transform.position();
    }
    const glm::vec2 screen = engine().input.ScreenSize();
    const glm::vec3 seen = camera->WorldToScreenPoint(over + glm::vec3(0.0f, lift, 0.0f), screen);
    // Behind the camera the projected point means nothing, so the widget keeps its last place.
    if (seen.z <= 0.0f) {
        return;
    }
    const float scale = canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
    // Clamped in pixels, then turned into canvas units: x 1200 on a screen 1080 wide at scale 2
    // becomes 540.
    const glm::vec2 at = glm::clamp(glm::vec2(seen), glm::vec2(0.0f), screen) / scale;
    if (widget->offset != at) {
        widget->SetOffset(at);
    }
}

}  // namespace stackyard
