#include "game/gates/GateDisplay.h"

#include "game/carriers/EnemyDisplay.h"
#include "game/carriers/PlayerDisplay.h"

namespace stackyard {

void GateDisplay::Describe(Describer<GateDisplay>& d) {
    d.Field("myIndex", &GateDisplay::myIndex)
        .Field("paint", &GateDisplay::paint)
        .Field("pieceList", &GateDisplay::pieceList)
        .Field("boingDuration", &GateDisplay::boingDuration)
        .Field("startScale", &GateDisplay::startScale)
        .Field("myFloor", &GateDisplay::myFloor)
        .Field("myMaterialsList", &GateDisplay::myMaterialsList)
        .Field("_playerDisplay", &GateDisplay::_playerDisplay)
        .Field("_enemyDisplay", &GateDisplay::_enemyDisplay)
        .Field("myBlocksList", &GateDisplay::myBlocksList)
        .Field("goNextFloorPosition", &GateDisplay::goNextFloorPosition)
        .Field("playerBlocker", &GateDisplay::playerBlocker)
        .Field("arrow", &GateDisplay::arrow)
        .Field("myPersonPos", &GateDisplay::myPersonPos)
        .Field("myBrickText", &GateDisplay::myBrickText)
        .Field("myMetalText", &GateDisplay::myMetalText)
        .Field("myWoodText", &GateDisplay::myWoodText)
        .Field("myBrickList", &GateDisplay::myBrickList)
        .Field("myMetalList", &GateDisplay::myMetalList)
        .Field("myWoodList", &GateDisplay::myWoodList)
        .Field("brick", &GateDisplay::brick)
        .Field("metal", &GateDisplay::metal)
        .Field("wood", &GateDisplay::wood)
        .Field("arrowList", &GateDisplay::arrowList)
        .Field("prop", &GateDisplay::prop)
        .Field("opening", &GateDisplay::opening)
        .Field("openingValue", &GateDisplay::openingValue);
}

}  // namespace stackyard
