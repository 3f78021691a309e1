// Opponents choosing targets: eight opponents, each deciding every 0.1 s among
// 2,000 props in the level's prop list. No prop fits their gates' next piece, so
// every decision scans the whole list, the costliest steady state.
#include <benchmark/benchmark.h>

#include "game/carriers/EnemyDisplay.h"
#include "game/events/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/gates/GateDisplay.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/Engine.h"

namespace stackyard {
namespace {

void OpponentsChoosingTargets(benchmark::State& state) {
    Engine engine;
    engine.AddSystem<NavigationSystem>();
    SceneObject& managers = engine.scene.CreateObject("Managers");
    auto& game = managers.AttachComponent<GameManager>();
    auto& levels = managers.AttachComponent<LevelManager>();
    const int opponents = 8;
    const int props = static_cast<int>(state.range(0));
    for (int i = 0; i < opponents; ++i) {
        SceneObject& gateObject = engine.scene.CreateObject("Gate");
        gateObject.SetActiveFlag(false);
        auto& gate = gateObject.AttachComponent<GateDisplay>();
        gate.myIndex = 2 + i;
        for (int p = 0; p < 10; ++p) {
            SceneObject& piece = gateObject.AddChild("Piece");
            piece.transform.SetLocalPosition({0, static_cast<float>(p), 0});
            piece.AttachComponent<PropTyper>().myIndex = kMetal;
            gate.pieceList.emplace_back(piece);
        }
        gateObject.SetActiveFlag(true);
    }
    for (int i = 0; i < opponents; ++i) {
        SceneObject& body = engine.scene.CreateObject("Opponent");
        body.SetActiveFlag(false);
        body.AttachComponent<NavAgent>();
        body.AttachComponent<EnemyDisplay>().myIndex = 2 + i;
        body.transform.SetPosition({static_cast<float>(i), 0, 0});
        body.SetActiveFlag(true);
    }
    engine.RunFrame();  // the level manager's first-frame spawn empties the prop list
    for (int i = 0; i < props; ++i) {
        SceneObject& prop = engine.scene.CreateObject("Prop");
        prop.AttachComponent<PropTyper>().myIndex = i % 2 == 0 ? kBrick : kWood;
        prop.transform.SetPosition({static_cast<float>(i % 50), 0, static_cast<float>(i / 50)});
        levels.propList.emplace_back(prop);
    }
    engine.RunSeconds(0.5);  // first frames; the gates hide their pieces
    game.isGameRunning = true;
    engine.RunSeconds(0.2);
    for (auto _ : state) {
        engine.RunFrame();
    }
}
BENCHMARK(OpponentsChoosingTargets)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace stackyard
