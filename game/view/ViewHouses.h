#pragma once

#include "game/view/GameView.h"
#include "game/view/ViewOrder.h"

namespace stackyard {

class GateDisplay;
class PlayerDisplay;

namespace view {

// A gate (a house being built) as GameView shows it: its pieces filled so
// far and what it needs next in the order it fills, and with kPieces where its
// pieces and trigger volumes are.
void ReadHouse(const GateDisplay& gate, const PlayerDisplay* player, unsigned parts,
               HeightKinds& order, GameView::Gate& seen);

}  // namespace view
}  // namespace stackyard
