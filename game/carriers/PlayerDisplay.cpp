#include "game/carriers/PlayerDisplay.h"

#include "game/gates/GateDisplay.h"

namespace stackyard {

void PlayerDisplay::Describe(Describer<PlayerDisplay>& d) {
    d.Field("movementSpeed", &PlayerDisplay::movementSpeed)
        .Field("sensivity", &PlayerDisplay::sensivity)
        .Field("myIndex", &PlayerDisplay::myIndex)
        .Field("myGate", &PlayerDisplay::myGate)
        .Field("isDead", &PlayerDisplay::isDead)
        .Field("myTank", &PlayerDisplay::myTank)
        .Field("paintFill", &PlayerDisplay::paintFill)
        .Field("myMaterial", &PlayerDisplay::myMaterial)
        .Field("myMesh", &PlayerDisplay::myMesh)
        .Field("myFillValue", &PlayerDisplay::myFillValue)
        .Field("player", &PlayerDisplay::player)
        .Field("myFloor", &PlayerDisplay::myFloor)
        .Field("nextFloor", &PlayerDisplay::nextFloor)
        .Field("_animatorDisplay", &PlayerDisplay::_animatorDisplay)
        .Field("myFloorObject", &PlayerDisplay::myFloorObject)
        .Field("paintTypeList", &PlayerDisplay::paintTypeList)
        .Field("myMoneyText", &PlayerDisplay::myMoneyText)
        .Field("paint", &PlayerDisplay::paint)
        .Field("moneyTextFollowOffset", &PlayerDisplay::moneyTextFollowOffset)
        .Field("firstMousePosition", &PlayerDisplay::firstMousePosition)
        .Field("lastMousePosition", &PlayerDisplay::lastMousePosition)
        .Field("deltaMousePosition", &PlayerDisplay::deltaMousePosition)
        .Field("movementVector", &PlayerDisplay::movementVector)
        .Field("waitInput", &PlayerDisplay::waitInput)
        .Field("openingValue", &PlayerDisplay::openingValue)
        .Field("fillExponent", &PlayerDisplay::fillExponent)
        .Field("myCollectPos", &PlayerDisplay::myCollectPos)
        .Field("maxCollectCount", &PlayerDisplay::maxCollectCount)
        .Field("paintFillValue", &PlayerDisplay::paintFillValue)
        .Field("inside", &PlayerDisplay::inside)
        .Field("myProp", &PlayerDisplay::myProp)
        .Field("confettiVfx", &PlayerDisplay::confettiVfx);
}

}  // namespace stackyard
