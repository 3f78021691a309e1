/*
 * Checks a level's authored title and finds the name and the template that belong to a level.
 */
#include "game/flow/LevelTitle.h"

#include "game/flow/LevelManager.h"
#include "platform/scene/AuthoredCheck.h"

namespace stackyard {

namespace {

// Characters, not bytes: a UTF-8 continuation byte starts no character.
size_t CharacterCount(const std::string& text) {
    size_t count = 0;
    for (const char c : text) {
        // The top two bits of a continuation byte are 10, so a two-byte character such as C3 A9
        // counts once: C3 & C0 is C0, A9 & C0 is 80.
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

}  // namespace

void LevelTitle::CheckAuthored(AuthoredCheck& check) const {
    if (title.empty()) {
        check.Error("title is empty: the menu would show no name for the level");
    } else if (CharacterCount(title) > kMaxLength) {
        check.Error("title \"" + title + "\" is longer than " + std::to_string(kMaxLength) +
                    " characters and would not fit the menu");
    }
}

std::string TitleOfLevel(const SceneObject* level) {
    if (!level) {
        return std::string();
    }
    const LevelTitle* title = level->FindComponent<LevelTitle>();
    // An empty title falls back to the object's name just as a missing component does.
    return title && !title->title.empty() ? title->title : level->name;
}

const SceneObject* LevelTemplateFor(const LevelManager& levels, int level) {
    if (levels.levelPrefabsList.empty()) {
        return nullptr;
    }
    const int count = static_cast<int>(levels.levelPrefabsList.size());
    // The same wrap as in LevelSpawner::Build; if one changes alone, the template found here is no
    // longer the one spawned.
    const int index = ((level % count) + count) % count;
    return levels.levelPrefabsList[static_cast<size_t>(index)].Get();
}

}  // namespace stackyard
