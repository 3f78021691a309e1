#pragma once

#include "game/materials/PropTyper.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavAgent.h"
#include "platform/render/MorphRenderer.h"
#include "platform/routines/Routine.h"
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
    Ref<NavAgent> _navmesh;
    Ref<GateDisplay> myGate;
    AssetRef<Material> myMaterial;
    Ref<EnemyDisplay> enemyDisplay;
    Ref<Renderer> myMesh;
    float myFillValue = 0.0f;
    int myFloor = 0;
    Ref<SceneObject> myFloorObject;
    int paintFillValue = 0;
    bool paint = false;
    std::vector<Ref<PropTyper>> paintTypeList;
    Ref<SceneObject> target;
    int chooseTarget = 0;
    bool run = false;
    bool onGate = false;
    float openingValue = 0.0f;
    bool nextFloor = false;
    std::vector<Ref<SceneObject>> myCollectPos;
    bool inside = false;
    Ref<SceneObject> myProp;
    Ref<MorphRenderer> paintFill;
    Ref<SceneObject> myTank;
    // Human slips, both off (0) unless authored: the chance, at each new
    // target, of standing still for about hesitateSeconds (half to one and a
    // half times) before setting off, and of going for the nearest prop of a
    // kind the gate does not need next.
    float hesitateChance = 0.0f;
    float hesitateSeconds = 0.0f;
    float wrongPickChance = 0.0f;

    // The carried load (stack slots and paint tank); only these two change it.
    void CollectEffect(AssetRef<Material> targetMaterial, Ref<PropTyper> takeProp, bool paint,
                       Color targetColor);
    void CloseMyBricks(bool paint, Ref<PropTyper> prop);

    // Chooses the gate if none is held, then takes on its colour and paint mode.
    void GateChanger();
    // The opponent's decisions, every 0.1 s once the level runs.
    Routine Movement();

    void OnCreate() override;
    void OnActivate() override;
    void OnFirstFrame() override;
    void OnDispose() override;
    void OnOverlapBegin(Collider& other) override;
    void OnOverlapEnd(Collider& other) override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<EnemyDisplay>& d);

private:
    void Run();
    void Idle();
    // The prop to walk to for the gate's next piece; none when nothing matches.
    // With `wrongKind`, the nearest prop of any other kind (colour) instead.
    SceneObject* ChooseTarget(bool wrongKind = false) const;
    int OccupiedSlots() const;
    bool NearStandPoint() const;
    void WalkTo(const glm::vec3& destination);
};

}  // namespace stackyard
