/*
 * Compares the front entry of the level list with the last one shown each frame, and rewrites the
 * label only when it is a different object.
 */
#include "game/ui/LevelNameLabel.h"

#include "game/flow/LevelManager.h"
#include "game/flow/LevelTitle.h"
#include "platform/scene/Scene.h"

namespace stackyard {

void LevelNameLabel::OnFrame() {
    const LevelManager* levels = scene().TheOne<LevelManager>();
    Text* line = label.Get();
    if (!levels || !line || levels->levelList.empty()) {
        return;
    }
    const Ref<SceneObject>& current = levels->levelList.front();
    if (!current || current == shownLevel_) {
        return;
    }
    shownLevel_ = current;
    // The stored level counts from zero: 0 reads "Level 1".
    line->text = "Level " + std::to_string(levels->level + 1) + ": " + TitleOfLevel(current.Get());
}

}  // namespace stackyard
