#pragma once

#include "game/carriers/Carrier.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavAgent.h"
#include "platform/routines/Routine.h"

namespace stackyard {

class GateDisplay;

// An AI opponent: chooses props by what its gate needs next, carries and delivers.
class EnemyDisplay : public Carrier {
    STACKYARD_COMPONENT(EnemyDisplay)
public:
    Ref<NavAgent> _navmesh;
    int paintFillValue = 0;
    Ref<SceneObject> target;
    int chooseTarget = 0;
    // Human slips, both off (0) unless authored: the chance, at each new
    // target, of standing still for about hesitateSeconds (half to one and a
    // half times) before setting off, and of going for the nearest prop of a
    // kind the gate does not need next.
    float hesitateChance = 0.0f;
    float hesitateSeconds = 0.0f;
    float wrongPickChance = 0.0f;
    // Paint for one trip to a paint gate, in tank units (one paints a piece):
    // with it authored the opponent sets off once its tank holds this much, or
    // what its gate still needs if that is less, so it paints in several trips
    // as a person would. 0: it fills the tank to a level drawn from 65 to 99.
    int paintPerTrip = 0;

    // The opponent's decisions, every 0.1 s once the level runs.
    Routine Movement();

    // An opponent's full gate loses the level; the prop it was heading for,
    // once taken, is its target no more.
    void GateCompleted() override;
    void TookProp(SceneObject& prop) override;
    float tankLevel() const override { return static_cast<float>(paintFillValue); }
    bool byPlayer() const override { return false; }

    void OnCreate() override;
    void OnActivate() override;
    void OnFirstFrame() override;
    void OnDispose() override;
    void OnOverlapBegin(Collider& other) override;
    void OnOverlapEnd(Collider& other) override;
    void CheckAuthored(AuthoredCheck& check) const override;

    static void Describe(Describer<EnemyDisplay>& d);

protected:
    // The opponent's paint comes 5 a prop (the tank tinted to it at once) and
    // goes 1 a step; its choice of gate is logged.
    void BeforeCollect(const Ref<PropTyper>& taken) override;
    float AddPaintPortion() override;
    void AfterPaintPortionAdded(const Color& paintColour) override;
    float TakePaintStep() override;
    void BeforeGateChoice() override;
    void HoldGate(GateDisplay& gate) override;
    AssetRef<Material> BodyMaterial(Renderer& body) const override { return body.assetMaterial; }

private:
    void Run();
    void Idle();
    // The prop to walk to for the gate's next piece; none when nothing matches.
    // With `wrongKind`, the nearest prop of any other kind (colour) instead.
    SceneObject* ChooseTarget(bool wrongKind = false) const;
    int OccupiedSlots() const;
    bool NearStandPoint() const;
    // The fill at which a paint trip heads for the gate.
    int PaintTripLevel();
    void WalkTo(const glm::vec3& destination);

    // Described (saved with the scene) but read only here.
    Ref<Animator> _animator;
    Ref<EnemyDisplay> enemyDisplay;
    bool run = false;
    bool onGate = false;

    // Paints being taken (a take hands over 0.2 s after the touch), so that a
    // trip stops taking once what it holds and is taking makes the trip.
    int paintTakes_ = 0;
};

}  // namespace stackyard
