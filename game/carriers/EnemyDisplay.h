#pragma once

#include "game/materials/PropTyper.h"
#include "platform/animation/Animator.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

class GateDisplay;

// An AI opponent: chooses props by what its gate needs next, carries and delivers.
class EnemyDisplay : public Component {
    STACKYARD_COMPONENT(EnemyDisplay)
public:
    float movementSpeed = 0.0f;
    int myIndex = 0;
    bool isDead = false;
    Ref<Animator> _animator;
    Ref<GateDisplay> myGate;
    AssetRef<Material> myMaterial;
    Ref<EnemyDisplay> enemyDisplay;
    Ref<Renderer> myMesh;
    float myFillValue = 0.0f;
    int myFloor = 0;
    Ref<GameObject> myFloorObject;
    int paintFillValue = 0;
    bool paint = false;
    std::vector<Ref<PropTyper>> paintTypeList;
    Ref<GameObject> target;
    int chooseTarget = 0;
    bool run = false;
    bool onGate = false;
    float openingValue = 0.0f;
    bool nextFloor = false;
    std::vector<Ref<GameObject>> myCollectPos;
    bool inside = false;
    Ref<GameObject> myProp;
    Ref<SkinnedMeshRenderer> paintFill;
    Ref<GameObject> myTank;

    // The carried load (stack slots and paint tank); only these two change it.
    void CollectEffect(AssetRef<Material> targetMaterial, Ref<PropTyper> takeProp, bool paint,
                       Color targetColor);
    void CloseMyBricks(bool paint, Ref<PropTyper> prop);

    static void Describe(Describer<EnemyDisplay>& d);
};

}  // namespace stackyard
