#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/carriers/EnemyDisplay.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/gates/GateDisplay.h"
#include "game/materials/PropDisplay.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"

namespace stackyard::testing {

// The managers, one material gate of index 2 (pieces at heights 0, 1, 2...), and
// one opponent of index 2 with `slots` stack slots, built in code. Props are
// added to the level's prop list by hand.
class RaceWorld {
public:
    explicit RaceWorld(std::vector<int> pieceKinds = {kBrick, kWood}, int slots = 20,
                       bool paintGate = false) {
        engine.AddSystem<NavigationSystem>();
        GameObject& managers = engine.scene.CreateObject("Managers");
        game = &managers.AddComponent<GameManager>();
        levels = &managers.AddComponent<LevelManager>();
        levels->wallOpenCount = 1.0f;

        GameObject& gateObject = engine.scene.CreateObject("Gate");
        gateObject.SetActive(false);
        gateObject.tag = "Gate";
        gate = &gateObject.AddComponent<GateDisplay>();
        gate->myIndex = 2;
        gate->paint = paintGate;
        gate->boingDuration = 0.1f;
        gateObject.transform.SetPosition({0, 0, 10});
        for (size_t i = 0; i < pieceKinds.size(); ++i) {
            GameObject& piece = gateObject.AddChild("Piece" + std::to_string(i));
            piece.transform.SetLocalPosition({0, static_cast<float>(i), 0});
            auto& typer = piece.AddComponent<PropTyper>();
            typer.myIndex = pieceKinds[i];
            typer.colorIndex = pieceKinds[i];
            gate->pieceList.emplace_back(piece);
        }
        for (int i = 0; i < 3; ++i) {
            gate->arrowList.emplace_back(gateObject.AddChild("Arrow"));
        }
        gate->myPersonPos = gateObject.AddChild("Stand");
        gateObject.SetActive(true);

        GameObject& body = engine.scene.CreateObject("Opponent");
        body.SetActive(false);
        body.tag = "Enemy";
        body.AddComponent<NavMeshAgent>();
        body.AddComponent<Animator>();
        auto& mesh = body.AddComponent<MeshRenderer>();
        mesh.sharedMaterial = std::make_shared<Material>();
        mesh.sharedMaterial->color = Color{0, 0, 1, 1};
        enemy = &body.AddComponent<EnemyDisplay>();
        enemy->myIndex = 2;
        enemy->myMesh = mesh;
        for (int i = 0; i < slots; ++i) {
            GameObject& slot = body.AddChild("Slot" + std::to_string(i));
            slot.transform.SetLocalPosition({0, 1.0f + 0.1f * i, -0.5f});
            slot.AddComponent<PropTyper>();
            slot.AddComponent<MeshRenderer>();
            slot.SetActive(false);
            enemy->myCollectPos.emplace_back(slot);
        }
        body.SetActive(true);
        engine.RunFrame();  // first frames: the spawn clears the flag, the gate registers
    }

    // A prop of a kind (and colour) at a place, listed in the level's props.
    GameObject& AddProp(int kind, glm::vec3 at, int colorIndex = 0) {
        GameObject& prop = engine.scene.CreateObject("Prop");
        prop.SetActive(false);
        prop.tag = "Collect";
        auto& typer = prop.AddComponent<PropTyper>();
        typer.myIndex = kind;
        typer.colorIndex = colorIndex;
        prop.AddComponent<PropDisplay>();
        prop.transform.SetPosition(at);
        prop.SetActive(true);
        levels->propList.emplace_back(prop);
        return prop;
    }
    void Carry(int units) {
        for (int i = 0; i < units; ++i) {
            enemy->myCollectPos[static_cast<size_t>(i)]->SetActive(true);
        }
    }
    void Play() { game->isGameRunning = true; }
    NavMeshAgent& agent() { return *enemy->GetComponent<NavMeshAgent>(); }
    glm::vec3 standPoint() { return gate->myPersonPos->transform.position(); }

    Engine engine;
    GameManager* game = nullptr;
    LevelManager* levels = nullptr;
    GateDisplay* gate = nullptr;
    EnemyDisplay* enemy = nullptr;
};

}  // namespace stackyard::testing
