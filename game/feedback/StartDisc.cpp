/*
 * Shrinks the disc away once play begins. OnFrame polls the GameManager until its running flag is
 * set, then runs a clock over `seconds` and ends in Hide, after which it returns at once.
 */
#include "game/feedback/StartDisc.h"

#include <algorithm>

#include "game/events/GameManager.h"
#include "platform/render/Renderer.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace stackyard {

void StartDisc::OnFrame() {
    if (gone_) {
        return;
    }
    if (age_ < 0.0f) {
        const GameManager* game = scene().TheOne<GameManager>();
        if (!game || !game->isGameRunning) {
            return;
        }
        age_ = 0.0f;
        // Taken once as play starts, so each frame scales this fixed size and not the already
        // shrunken one.
        scale_ = transform().localScale();
    }
    age_ += static_cast<float>(engine().time.frameTime);
    // Zero seconds counts as finished, which avoids the division and hides the disc at once.
    const float t = seconds > 0.0f ? std::min(age_ / seconds, 1.0f) : 1.0f;
    if (t >= 1.0f) {
        Hide();
        return;
    }
    // Slowly at first, then quickly: the disc is seen to go.
    const float left = 1.0f - t * t * (3.0f - 2.0f * t);
    // A quarter of the way through, `left` is about 0.84; halfway it is 0.5. The height is left
    // alone.
    transform().SetLocalScale({scale_.x * left, scale_.y, scale_.z * left});
}

void StartDisc::Hide() {
    gone_ = true;
    transform().SetLocalScale({0.0f, scale_.y, 0.0f});
    for (Renderer* look : sceneObject().FindAllInTree<Renderer>(true)) {
        look->visible = false;
    }
}

void StartDisc::CheckAuthored(AuthoredCheck& check) const {
    if (!(seconds >= 0.0f)) {
        check.Error("seconds: expected 0 or more");
    }
}

}  // namespace stackyard
