/*
 * Plays an opponent: it picks props for its gate's next piece, carries them there and waits while
 * they are delivered. Movement is the routine that decides where to walk, while the overlap
 * callbacks do the actual taking and start the gate's OpenRoad. The two sides meet in shared
 * fields: `target`, the slots, paintFillValue and paintTakes_. The remaining overrides fill in the
 * steps that Carrier leaves open.
 */
#include "game/carriers/EnemyDisplay.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "game/carriers/PaintTank.h"
#include "game/events/GameManager.h"
#include "game/gates/GateDisplay.h"
#include "game/materials/LevelRegistry.h"
#include "game/materials/PropDisplay.h"
#include "platform/physics/Collider.h"
#include "platform/render/ColorTween.h"
#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"

namespace stackyard {

void EnemyDisplay::Describe(Describer<EnemyDisplay>& d) {
    // Range and AtLeast apply to the field described just before them.
    d.Field("movementSpeed", &EnemyDisplay::movementSpeed)
        .Field("myIndex", &EnemyDisplay::myIndex)
        .Field("isDead", &EnemyDisplay::isDead)
        .Field("_animator", &EnemyDisplay::_animator)
        .Field("_navmesh", &EnemyDisplay::_navmesh)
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
        .Field("myTank", &EnemyDisplay::myTank)
        .Field("hesitateChance", &EnemyDisplay::hesitateChance)
        .Range(0, 1)
        .Field("hesitateSeconds", &EnemyDisplay::hesitateSeconds)
        .AtLeast(0)
        .Field("wrongPickChance", &EnemyDisplay::wrongPickChance)
        .Range(0, 1)
        .Field("paintPerTrip", &EnemyDisplay::paintPerTrip)
        .Range(0, PaintTank::kOpponentPicksUpTo);
}

}  // namespace stackyard

namespace stackyard {

namespace {
// The pause between two rounds of Movement, and so the longest it usually takes to notice a
// change.
constexpr double kDecisionSeconds = 0.1;
constexpr double kUnloadSecondsPerUnit = 0.15;
constexpr float kStandTolerance = 0.2f;
// The draws take every value from 10 to 18 and from 65 to 99: with n units the
// chance to unload is (n - 10) / 9, certain from 19; with paint p, (p - 64) / 35,
// certain from 99. Range excludes its upper bound, hence the + 1.
constexpr int kUnloadDrawMin = 10;
constexpr int kUnloadDrawMax = 18 + 1;
constexpr int kPaintDrawMin = 65;
constexpr int kPaintDrawMax = 99 + 1;
// Painting counts as done at this level or below, so the opponent may leave with up to 2 steps in
// the tank.
constexpr int kPaintLeaveLevel = 2;
// One prop is worth five delivery steps, since TakePaintStep takes off 1 at a time.
constexpr int kPaintPerProp = 5;
constexpr float kTankColourSeconds = 1.0f;

bool Running(const Scene& scene) {
    GameManager* game = scene.TheOne<GameManager>();
    // A scene without a GameManager counts as not running.
    return game && game->isGameRunning;
}
}  // namespace

void EnemyDisplay::OnCreate() {
    enemyDisplay = this;
    _navmesh = FindComponent<NavAgent>();
    _animator = FindComponent<Animator>();
}

void EnemyDisplay::OnActivate() {
    StartRoutine(Movement());
}

void EnemyDisplay::OnFirstFrame() {
    // Movement idles for as long as this has not found a gate.
    GateChanger();
}

void EnemyDisplay::OnDispose() {
    StopAllRoutines();
}

void EnemyDisplay::CheckAuthored(AuthoredCheck& check) const {
    if (myCollectPos.empty()) {
        check.Error("myCollectPos needs at least one stack slot");
    }
    if (!myMesh) {
        check.Error("myMesh must name the body renderer");
    }
}

void EnemyDisplay::Run() {
    // The trigger is raised only on a change of state; Movement calls this round after round and
    // would otherwise keep raising it.
    if (!run) {
        run = true;
        if (Animator* animator = _animator.Get()) {
            animator->RaiseTrigger("Run");
        }
    }
}

void EnemyDisplay::Idle() {
    if (run) {
        run = false;
        if (Animator* animator = _animator.Get()) {
            animator->RaiseTrigger("Idle");
        }
    }
}

void EnemyDisplay::BeforeGateChoice() {
    engine().log.Debug("Gate Changer");
}

void EnemyDisplay::HoldGate(GateDisplay& gate) {
    gate._enemyDisplay = this;
}

void EnemyDisplay::BeforeCollect(const Ref<PropTyper>& taken) {
    // The prop has arrived, so it no longer counts as under way; its portion is added to the level
    // after this. The test keeps the count from going below zero.
    if (paint && paintTakes_ > 0) {
        --paintTakes_;
    }
    ShowPickUp(PickUpPoint(taken, sceneObject()));
}

float EnemyDisplay::AddPaintPortion() {
    paintFillValue += kPaintPerProp;
    return static_cast<float>(paintFillValue);
}

void EnemyDisplay::AfterPaintPortionAdded(const Color& paintColour) {
    if (MorphRenderer* tank = paintFill.Get()) {
        TweenColor(engine().tweens, tank->material(), paintColour, kTankColourSeconds);
    }
}

float EnemyDisplay::TakePaintStep() {
    paintFillValue -= 1;
    return static_cast<float>(paintFillValue);
}

void EnemyDisplay::GateCompleted() {
    // An opponent that completes its gate costs the player the level.
    if (GameManager* game = scene().TheOne<GameManager>()) {
        game->LevelFailAtFrameEnd();
    }
}

void EnemyDisplay::TookProp(SceneObject& prop) {
    // Frees the target only if it is this very prop, so that Movement chooses another one in its
    // next round.
    if (target == &prop) {
        target = nullptr;
    }
}

int EnemyDisplay::OccupiedSlots() const {
    int occupied = 0;
    for (const Ref<SceneObject>& slot : myCollectPos) {
        // An empty slot reference counts as unoccupied.
        occupied += slot && slot->activeFlag() ? 1 : 0;
    }
    return occupied;
}

SceneObject* EnemyDisplay::ChooseTarget(bool wrongKind) const {
    const GateDisplay* gate = myGate.Get();
    const LevelRegistry* levels = LevelRegistry::Of(engine());
    if (!gate || !levels) {
        return nullptr;
    }
    // The gate's next open piece decides which kind is wanted: by colour index for a paint gate,
    // by kind index otherwise.
    SceneObject* piece = gate->paint ? gate->NextPaintPiece() : gate->NextPiece();
    const PropTyper* wanted = piece ? piece->FindComponent<PropTyper>() : nullptr;
    if (!wanted) {
        return nullptr;
    }
    const glm::vec3 here = transform().position();
    SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Ref<SceneObject>& entry : levels->propList) {
        SceneObject* prop = entry.Get();
        if (!prop || !prop->activeInTree()) {
            continue;
        }
        const PropTyper* typer = prop->FindComponent<PropTyper>();
        if (!typer) {
            continue;
        }
        const bool matches = gate->paint ? typer->colorIndex == wanted->colorIndex
                                         : typer->myIndex == wanted->myIndex;
        // With wrongKind false this skips the props that don't match; with true it skips those
        // that do.
        if (matches == wrongKind) {
            continue;
        }
        // Straight-line distance, not the length of the walk.
        const float distance = glm::distance(here, prop->transform.position());
        if (distance < bestDistance) {  // strict: the earlier of equals wins
            bestDistance = distance;
            best = prop;
        }
    }
    return best;
}

bool EnemyDisplay::NearStandPoint() const {
    const GateDisplay* gate = myGate.Get();
    const SceneObject* stand = gate ? gate->myPersonPos.Get() : nullptr;
    if (!stand) {
        return true;  // nowhere to walk to: behave as if there
    }
    return glm::distance(transform().position(), stand->transform.position()) <= kStandTolerance;
}

int EnemyDisplay::PaintTripLevel() {
    if (paintPerTrip <= 0) {
        // Drawn afresh on each call, so the level that sends the opponent off changes from round
        // to round.
        return engine().random.Range(kPaintDrawMin, kPaintDrawMax);
    }
    // One unit paints one piece: no more than the gate still needs.
    int unpainted = 0;
    if (const GateDisplay* gate = myGate.Get()) {
        for (const Ref<SceneObject>& piece : gate->pieceList) {
            const PropTyper* typing = piece ? piece->FindComponent<PropTyper>() : nullptr;
            // Pieces without a PropTyper are not counted.
            unpainted += typing && !typing->painted ? 1 : 0;
        }
    }
    // With paintPerTrip 12 and 3 pieces unpainted, the trip level is 3. With none unpainted it is
    // 1, so an empty tank does not set off.
    return std::max(1, std::min(paintPerTrip, unpainted));
}

void EnemyDisplay::WalkTo(const glm::vec3& destination) {
    if (NavAgent* agent = _navmesh.Get()) {
        agent->SetGoal(destination);
    }
}

// Waits for the level to run, then loops: choose a target, walk to it, and go to the gate once the
// load is large enough. The fields can change during each wait, so gate, agent and target are
// looked up again afterwards.
Routine EnemyDisplay::Movement() {
    // Waiting for the level.
    while (!Running(scene())) {
        co_await WaitSeconds{kDecisionSeconds};
    }
    co_await NextPhysicsStep{};

    for (;;) {
        // Deciding.
        if (!Running(scene())) {
            // The level is decided: this opponent's pick-ups and deliveries end too.
            StopAllRoutines();
            Idle();
            if (NavAgent* agent = _navmesh.Get()) {
                // Switched off so that the agent does not go on towards its last goal.
                agent->SetEnabled(false);
            }
            co_return;
        }
        if (!myGate) {
            // No gate of its own on this floor: nothing to build, so it stands
            // still rather than reading a gate it does not have.
            Idle();
            co_await WaitSeconds{kDecisionSeconds};
            continue;
        }
        if (!target) {
            // The slips draw only when authored, so an opponent without them
            // draws exactly as before.
            const bool wrong = wrongPickChance > 0.0f && engine().random.Value() < wrongPickChance;
            target = ChooseTarget(wrong);
            // If no prop of a wrong kind is to be had, the slip is dropped and a right one is
            // sought.
            if (!target && wrong) {
                target = ChooseTarget();
            }
            if (target && hesitateChance > 0.0f && engine().random.Value() < hesitateChance) {
                // A moment of doubt: stop, then set off.
                Idle();
                // Making its own position the goal halts the agent. The target is kept, so doubt
                // is drawn once per choice and not again on the way.
                WalkTo(transform().position());
                // With hesitateSeconds at 2, the pause lasts between 1 and 3 seconds.
                co_await WaitSeconds{hesitateSeconds * engine().random.Range(0.5f, 1.5f)};
                continue;
            }
            co_await WaitSeconds{kDecisionSeconds};
            continue;
        }
        if (!paint) {
            const int occupied = OccupiedSlots();
            // A new draw is made in each round: 15 units beat the draws 10 to 14, which is 5
            // chances in 9, and the chance comes again next time.
            if (occupied > engine().random.Range(kUnloadDrawMin, kUnloadDrawMax)) {
                const int unloadCount = occupied;
                // Going to unload.
                while (!NearStandPoint()) {
                    if (GateDisplay* gate = myGate.Get(); gate && gate->myPersonPos) {
                        // Sent again on each pass until the opponent is within kStandTolerance of
                        // the stand point.
                        WalkTo(gate->myPersonPos->transform.position());
                    }
                    co_await WaitSeconds{kDecisionSeconds};
                }
                Idle();
                // The units are handed over by the routine OnOverlapBegin started; this one just
                // allows time for it, such as 3 seconds for 20 units.
                co_await WaitSeconds{unloadCount * kUnloadSecondsPerUnit};
                // Leaving the gate.
                Run();
                co_await WaitSeconds{kDecisionSeconds};
                continue;
            }
        } else if (paintFillValue >= PaintTripLevel()) {
            // Going to paint.
            while (!NearStandPoint()) {
                if (GateDisplay* gate = myGate.Get(); gate && gate->myPersonPos) {
                    WalkTo(gate->myPersonPos->transform.position());
                }
                // Arrival is checked at each physics step here, more often than on the way to
                // unload.
                co_await NextPhysicsStep{};
            }
            Idle();
            // Painting.
            while (paintFillValue > kPaintLeaveLevel) {
                // The level falls through TakePaintStep as the gate's delivery goes on; this loop
                // takes nothing off itself.
                co_await WaitSeconds{kDecisionSeconds};
            }
            Run();
            co_await WaitSeconds{kDecisionSeconds};
            continue;
        }
        Run();
        if (SceneObject* goal = target.Get()) {
            const glm::vec3 at = goal->transform.position();
            // The goal keeps the opponent's own height, so a prop lying higher or lower does not
            // alter it.
            WalkTo({at.x, transform().position().y, at.z});
        }
        co_await WaitSeconds{kDecisionSeconds};
    }
}

void EnemyDisplay::OnOverlapBegin(Collider& other) {
    SceneObject& object = other.sceneObject();
    if (object.HasTag("Collect")) {
        PropDisplay* prop = object.FindComponent<PropDisplay>();
        if (!prop) {
            return;
        }
        if (!paint) {
            // With every slot taken, the prop is left where it lies.
            if (OccupiedSlots() < static_cast<int>(myCollectPos.size())) {
                // The routine belongs to this opponent, so its StopAllRoutines ends the pick-up
                // too.
                StartRoutine(prop->Collected(this));
                // Cleared whichever prop was touched, so the next round chooses anew from where
                // the opponent now stands.
                target = nullptr;
            }
        } else if (paintFillValue <= PaintTank::kOpponentPicksUpTo &&
                   (paintPerTrip <= 0 ||
                    paintFillValue + kPaintPerProp * paintTakes_ < PaintTripLevel())) {
            // Paint under way counts towards the trip: with a trip level of 12, 5 held and one
            // prop coming make 10, so another is taken. At 15 no more are.
            if (!prop->collected) {
                ++paintTakes_;  // a prop mid-take by another carrier gives nothing
            }
            StartRoutine(prop->Collected(this));
        }
        return;
    }
    if (object.HasTag("Gate")) {
        GateDisplay* volume = object.FindComponent<GateDisplay>();
        // The gates of other carriers are ignored by index.
        if (!volume || volume->myIndex != myIndex) {
            return;
        }
        // Set before OpenRoad is started, because stillInside() answers from it.
        inside = true;
        // The count is fixed on entry: paint steps for a paint gate, occupied slots otherwise.
        // Props picked up later are not in it.
        const int count = paint ? paintFillValue : OccupiedSlots();
        if (GateDisplay* gate = myGate.Get()) {
            StartRoutine(gate->OpenRoad(count, this));
        }
    }
}

void EnemyDisplay::OnOverlapEnd(Collider& other) {
    SceneObject& object = other.sceneObject();
    if (!object.HasTag("Gate")) {
        return;
    }
    GateDisplay* volume = object.FindComponent<GateDisplay>();
    if (volume && volume->myIndex == myIndex) {
        // From here on stillInside() tells the delivery that the opponent has left.
        inside = false;
    }
}

}  // namespace stackyard
