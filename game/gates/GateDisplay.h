#pragma once

#include "game/materials/PropTyper.h"
#include "platform/scene/ComponentType.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"

namespace stackyard {

class EnemyDisplay;
class PlayerDisplay;

// A building site: the pieces a carrier fills bottom-up, its requirement labels
// and markers.
class GateDisplay : public Component {
    STACKYARD_COMPONENT(GateDisplay)
public:
    int myIndex = 0;
    bool paint = false;
    std::vector<Ref<GameObject>> pieceList;
    float boingDuration = 0.0f;
    glm::vec3 startScale{0.0f};
    int myFloor = 0;
    std::vector<AssetRef<Material>> myMaterialsList;
    Ref<PlayerDisplay> _playerDisplay;
    Ref<EnemyDisplay> _enemyDisplay;
    std::vector<Ref<GameObject>> myBlocksList;
    Ref<GameObject> goNextFloorPosition;
    Ref<GameObject> playerBlocker;
    Ref<GameObject> arrow;
    Ref<GameObject> myPersonPos;
    Ref<RichText> myBrickText;
    Ref<RichText> myMetalText;
    Ref<RichText> myWoodText;
    std::vector<Ref<GameObject>> myBrickList;
    std::vector<Ref<GameObject>> myMetalList;
    std::vector<Ref<GameObject>> myWoodList;
    Ref<Image> brick;
    Ref<Image> metal;
    Ref<Image> wood;
    std::vector<Ref<GameObject>> arrowList;
    Ref<PropTyper> prop;
    bool opening = false;
    float openingValue = 0.0f;

    static void Describe(Describer<GateDisplay>& d);
};

}  // namespace stackyard
