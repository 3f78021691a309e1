#pragma once

#include "game/view/GameView.h"
#include "game/view/ViewOrder.h"

namespace stackyard {

class PlayerDisplay;

namespace view {

// The player's character as GameView shows it: where it is, its gate's index
// and floor, and with kLoad what it carries in the order it would go in.
void ReadCarrier(const PlayerDisplay& player, unsigned parts, HeightKinds& order,
                 GameView::Carrier& seen);

}  // namespace view
}  // namespace stackyard
