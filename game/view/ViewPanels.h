#pragma once

#include <vector>

#include "game/view/GameView.h"

namespace stackyard {

class Engine;
class Scene;

namespace view {

// The phase the canvases show while the level is not being played.
GameView::Phase ReadPhase(const Scene& scene);
// The game's own buttons: next level, retry, the shop's, tap to play.
void ReadButtons(const Engine& engine, std::vector<GameView::Button>& seen);
// Every button a tap would press now, in scene order, with its role.
std::vector<GameView::Button> PressableButtons(const Engine& engine);

}  // namespace view
}  // namespace stackyard
