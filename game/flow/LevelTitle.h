#pragma once

#include <string>

#include "platform/scene/ComponentType.h"

namespace stackyard {

class LevelManager;

// A level's name for the player ("First Hut"), on the root of its template.
// The menu and the finish panel show it.
class LevelTitle : public Component {
    STACKYARD_COMPONENT(LevelTitle)
public:
    // Longer titles would not fit the menu's and the finish panel's lines.
    static constexpr size_t kMaxLength = 24;

    std::string title;

    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<LevelTitle>& d) { d.Field("title", &LevelTitle::title); }
};

// The title a level template or spawned level carries; its object's name when
// it has none; empty for no level.
std::string TitleOfLevel(const SceneObject* level);

// The template LevelManager spawns for level number `level` (they cycle).
const SceneObject* LevelTemplateFor(const LevelManager& levels, int level);

}  // namespace stackyard
