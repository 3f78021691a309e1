/*
 * Sets up a small race in code for the tests to act on. The constructor creates the managers
 * first, then the gate, then the opponent, and ends with one engine frame, so a test begins after
 * start-up has run. From there a test adds props, fills stack slots and switches the game on with
 * Play, then advances the engine itself. The engine owns the objects, and the public pointers
 * serve as shortcuts to them for as long as the RaceWorld lives.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/carriers/EnemyDisplay.h"
#include "game/events/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/gates/GateDisplay.h"
#include "game/materials/PropDisplay.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxVolume.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/scene/Engine.h"

namespace stackyard::testing {

// The managers, one material gate of index 2 (pieces at heights 0, 1, 2...), and
// one opponent of index 2 with `slots` stack slots, built in code. Props are
// added to the level's prop list by hand.
class RaceWorld {
public:
    // Kinds are listed from the lowest piece up. The slot count also limits what Carry may be
    // given, and a paint gate puts the opponent in paint mode too.
    explicit RaceWorld(std::vector<int> pieceKinds = {kBrick, kWood}, int slots = 20,
                       bool paintGate = false) {
        engine.AddSystem<NavigationSystem>();
        SceneObject& managers = engine.scene.CreateObject("Managers");
        game = &managers.AttachComponent<GameManager>();
        levels = &managers.AttachComponent<LevelManager>();
        levels->wallOpenCount = 1.0f;

        SceneObject& gateObject = engine.scene.CreateObject("Gate");
        // Inactive while it is filled in, so that activation finds the pieces, arrows and stand
        // already there.
        gateObject.SetActiveFlag(false);
        gateObject.tag = "Gate";
        gate = &gateObject.AttachComponent<GateDisplay>();
        gate->myIndex = 2;
        gate->paint = paintGate;
        // Kept short so the effect fits into the few tenths of a second that tests run.
        gate->boingDuration = 0.1f;
        gateObject.transform.SetPosition({0, 0, 10});
        for (size_t i = 0; i < pieceKinds.size(); ++i) {
            SceneObject& piece = gateObject.AddChild("Piece" + std::to_string(i));
            piece.transform.SetLocalPosition({0, static_cast<float>(i), 0});
            auto& typer = piece.AttachComponent<PropTyper>();
            typer.myIndex = pieceKinds[i];
            typer.colorIndex = pieceKinds[i];
            gate->pieceList.emplace_back(piece);
        }
        for (int i = 0; i < 3; ++i) {
            gate->arrowList.emplace_back(gateObject.AddChild("Arrow"));
        }
        // The stand has no offset of its own, so standPoint is the gate's position, (0, 0, 10).
        gate->myPersonPos = gateObject.AddChild("Stand");
        gateObject.SetActiveFlag(true);

        SceneObject& body = engine.scene.CreateObject("Opponent");
        body.SetActiveFlag(false);
        body.tag = "Enemy";
        body.AttachComponent<NavAgent>();
        body.AttachComponent<Animator>();
        auto& mesh = body.AttachComponent<ShapeRenderer>();
        mesh.assetMaterial = std::make_shared<Material>();
        mesh.assetMaterial->color = Color{0, 0, 1, 1};
        enemy = &body.AttachComponent<EnemyDisplay>();
        enemy->myIndex = 2;
        enemy->myMesh = mesh;
        for (int i = 0; i < slots; ++i) {
            SceneObject& slot = body.AddChild("Slot" + std::to_string(i));
            // Slots rise by 0.1 from height 1: slot 0 is at 1.0 and slot 19 at 2.9.
            slot.transform.SetLocalPosition({0, 1.0f + 0.1f * i, -0.5f});
            slot.AttachComponent<PropTyper>();
            slot.AttachComponent<ShapeRenderer>();
            // An active slot stands for one carried unit, so the opponent starts empty.
            slot.SetActiveFlag(false);
            enemy->myCollectPos.emplace_back(slot);
        }
        body.SetActiveFlag(true);
        engine.RunFrame();  // first frames: the spawn clears the flag, the gate registers
    }

    // A prop of a kind (and colour) at a place, listed in the level's props.
    SceneObject& AddProp(int kind, glm::vec3 at, int colorIndex = 0) {
        SceneObject& prop = engine.scene.CreateObject("Prop");
        prop.SetActiveFlag(false);
        prop.tag = "Collect";
        auto& typer = prop.AttachComponent<PropTyper>();
        typer.myIndex = kind;
        typer.colorIndex = colorIndex;
        prop.AttachComponent<PropDisplay>();
        prop.transform.SetPosition(at);
        prop.SetActiveFlag(true);
        levels->propList.emplace_back(prop);
        return prop;
    }
    // Switches on the first slots and never switches any off, so Carry(12) after Carry(5) gives
    // 12, not 17. The index is not checked: units must not exceed the slot count.
    void Carry(int units) {
        for (int i = 0; i < units; ++i) {
            enemy->myCollectPos[static_cast<size_t>(i)]->SetActiveFlag(true);
        }
    }
    // Only sets the flag, so nothing reacts until the engine runs again.
    void Play() { game->isGameRunning = true; }
    NavAgent& agent() { return *enemy->FindComponent<NavAgent>(); }
    glm::vec3 standPoint() { return gate->myPersonPos->transform.position(); }

    Engine engine;
    GameManager* game = nullptr;
    LevelManager* levels = nullptr;
    GateDisplay* gate = nullptr;
    EnemyDisplay* enemy = nullptr;
};

}  // namespace stackyard::testing
