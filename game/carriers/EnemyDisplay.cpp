#include "game/carriers/EnemyDisplay.h"

#include "game/gates/GateDisplay.h"

namespace stackyard {

void EnemyDisplay::Describe(Describer<EnemyDisplay>& d) {
    d.Field("movementSpeed", &EnemyDisplay::movementSpeed)
        .Field("myIndex", &EnemyDisplay::myIndex)
        .Field("isDead", &EnemyDisplay::isDead)
        .Field("_animator", &EnemyDisplay::_animator)
        .Field("myGate", &EnemyDisplay::myGate)
        .Field("myMaterial", &EnemyDisplay::myMaterial)
        .Field("enemyDisplay", &EnemyDisplay::enemyDisplay)
        .Field("myMesh", &EnemyDisplay::myMesh)
        .Field("myFillValue", &EnemyDisplay::myFillValue)
        .Field("myFloor", &EnemyDisplay::myFloor)
        .Field("myFloorObject", &EnemyDisplay::myFloorObject)
        .Field("paintFillValue", &EnemyDisplay::paintFillValue)
        .Field("paint", &EnemyDisplay::paint)
        .Field("paintTypeList", &EnemyDisplay::paintTypeList)
        .Field("target", &EnemyDisplay::target)
        .Field("chooseTarget", &EnemyDisplay::chooseTarget)
        .Field("run", &EnemyDisplay::run)
        .Field("onGate", &EnemyDisplay::onGate)
        .Field("openingValue", &EnemyDisplay::openingValue)
        .Field("nextFloor", &EnemyDisplay::nextFloor)
        .Field("myCollectPos", &EnemyDisplay::myCollectPos)
        .Field("inside", &EnemyDisplay::inside)
        .Field("myProp", &EnemyDisplay::myProp)
        .Field("paintFill", &EnemyDisplay::paintFill)
        .Field("myTank", &EnemyDisplay::myTank);
}

}  // namespace stackyard
