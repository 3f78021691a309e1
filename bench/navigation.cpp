// Navigation figures: cutting the mesh of a 60 m x 60 m level with box
// obstacles (and building it again unchanged), and one crowd update of agents
// walking across it.
#include <algorithm>

#include <benchmark/benchmark.h>

#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavBlocker.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshGeometry.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxVolume.h"
#include "platform/scene/Engine.h"

namespace stackyard {
namespace {

constexpr float kSide = 60.0f;
constexpr float kSpacing = 70.0f;  // between the centres of side-by-side copies

// `copies` 60 m square floors side by side along x, each with `obstacles` boxes
// of 1 to 3 m scattered by the seeded random source, half of them marked as
// obstacles and half plain walls.
struct Level {
    explicit Level(int obstacles, int copies = 1) {
        engine.random.Seed(7);
        for (int copy = 0; copy < copies; ++copy) {
            const float cx = Centre(copy);
            SceneObject& floor = engine.scene.CreateObject("floor", &root);
            floor.transform.SetPosition({cx, -0.5f, 0});
            floor.AttachComponent<BoxVolume>().SetSize({kSide, 1, kSide});
            for (int i = 0; i < obstacles; ++i) {
                SceneObject& box = engine.scene.CreateObject("box", &root);
                box.transform.SetPosition({cx + engine.random.Range(-27.0f, 27.0f), 1,
                                           engine.random.Range(-27.0f, 27.0f)});
                box.transform.SetWorldEuler({0, engine.random.Range(0.0f, 90.0f), 0});
                box.AttachComponent<BoxVolume>().SetSize(
                    {engine.random.Range(1.0f, 3.0f), 2, engine.random.Range(1.0f, 3.0f)});
                if (i % 2 == 0) {
                    box.AttachComponent<NavBlocker>();
                }
            }
        }
    }

    static float Centre(int copy) { return static_cast<float>(copy) * kSpacing; }
    // Up to 20 m off along each axis, on the same copy.
    glm::vec3 PointNear(const glm::vec3& from, int copy) {
        const float cx = Centre(copy);
        const float x = std::clamp(from.x + engine.random.Range(-20.0f, 20.0f), cx - 28, cx + 28);
        const float z = std::clamp(from.z + engine.random.Range(-20.0f, 20.0f), -28.0f, 28.0f);
        return {x, 0, z};
    }

    Engine engine;
    NavigationSystem& navigation = engine.AddSystem<NavigationSystem>();
    SceneObject& root = engine.scene.CreateObject("level");
};

// One level with 50 or 500 (10x) obstacles, and ten levels' worth of ground:
// the geometry collected and cut with Recast every time.
void BuildNavMesh(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const NavMeshSettings settings;
    for (auto _ : state) {
        NavMeshBuilder builder(settings);
        NavMeshPtr mesh = builder.Build(NavMeshGeometry::Collect(level.root, settings.maxSlope));
        if (!mesh) {
            state.SkipWithError("no mesh");
            break;
        }
        benchmark::DoNotOptimize(mesh.get());
    }
}
BENCHMARK(BuildNavMesh)
    ->ArgNames({"obstacles", "copies"})
    ->Args({50, 1})
    ->Args({500, 1})
    ->Args({50, 10})
    ->Unit(benchmark::kMillisecond);

// The level built again with nothing changed: the tile cut the first time is
// copied (the geometry still collected and compared).
void RebuildUnchangedNavMesh(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)), 1);
    level.navigation.Build(level.root);
    for (auto _ : state) {
        if (!level.navigation.Build(level.root)) {
            state.SkipWithError("no mesh");
            break;
        }
    }
}
BENCHMARK(RebuildUnchangedNavMesh)
    ->ArgNames({"obstacles"})
    ->Arg(50)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond);

// Agents walking to random points nearby, one update a frame (1/60 s). 80
// agents on one level crowd each other ten times as much; 80 spread over ten
// copies of the level meet as many others as 8 on one.
void CrowdStep(benchmark::State& state) {
    const int agentCount = static_cast<int>(state.range(0));
    const int copies = static_cast<int>(state.range(1));
    Level level(50, copies);
    level.navigation.Build(level.root);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < agentCount; ++i) {
        SceneObject& object = level.engine.scene.CreateObject("agent");
        object.SetActiveFlag(false);
        glm::vec3 start;
        level.navigation.NearestPointOnMesh(
            level.PointNear({Level::Centre(i % copies), 0, 0}, i % copies), 3.0f, start);
        object.transform.SetPosition(start);
        agents.push_back(&object.AttachComponent<NavAgent>());
        object.SetActiveFlag(true);
    }
    auto walk = [&] {
        for (size_t i = 0; i < agents.size(); ++i) {
            if (!agents[i]->hasPath()) {
                agents[i]->SetGoal(level.PointNear(agents[i]->transform().position(),
                                                   static_cast<int>(i) % copies));
            }
        }
        level.navigation.AfterRoutines(1.0 / 60.0);
    };
    for (int i = 0; i < 120; ++i) {
        walk();  // everyone on their way
    }
    for (auto _ : state) {
        walk();
    }
}
BENCHMARK(CrowdStep)
    ->ArgNames({"agents", "copies"})
    ->Args({8, 1})
    ->Args({80, 1})
    ->Args({80, 10})
    ->Args({8, 10})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace stackyard
