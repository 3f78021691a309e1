#pragma once

#include <vector>

#include "game/view/GameView.h"

namespace stackyard {

class LevelManager;

namespace view {

// The level's props a carrier could take now (shown, not being taken), only
// those `only` lets in when given.
void ReadProps(const LevelManager* levels, const GameView::PropFilter* only,
               std::vector<GameView::Prop>& seen);
// The level's supply zones, with only the parts asked for.
void ReadZones(const LevelManager* levels, unsigned parts, std::vector<GameView::Zone>& seen);

}  // namespace view
}  // namespace stackyard
