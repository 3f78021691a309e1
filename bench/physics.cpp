// Physics figures: one step with a few moving bodies among many unmoving
// trigger colliders (props, gates, checkpoints), at 1x and 10x the triggers.
#include <cmath>

#include <benchmark/benchmark.h>

#include "platform/physics/BoxVolume.h"
#include "platform/physics/CapsuleVolume.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"

namespace stackyard {
namespace {

// N one-metre trigger boxes on a 2 m grid over a floor, and 4 characters
// running circles through them, so each overlaps a few triggers at a time.
struct Yard {
    explicit Yard(int triggers) {
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(triggers))));
        const float extent = static_cast<float>(side) * 2.0f;
        SceneObject& floor = engine.scene.CreateObject("floor");
        floor.transform.SetPosition({extent / 2, -0.5f, extent / 2});
        floor.AttachComponent<BoxVolume>().SetSize({extent + 20, 1, extent + 20});
        for (int i = 0; i < triggers; ++i) {
            SceneObject& prop = engine.scene.CreateObject("prop");
            prop.SetActiveFlag(false);
            prop.transform.SetPosition({static_cast<float>(i % side) * 2.0f + 1.0f, 0.5f,
                                        static_cast<float>(i / side) * 2.0f + 1.0f});
            prop.AttachComponent<BoxVolume>().SetTrigger(true);
            prop.SetActiveFlag(true);
        }
        for (int i = 0; i < 4; ++i) {
            SceneObject& runner = engine.scene.CreateObject("runner");
            runner.SetActiveFlag(false);
            runner.transform.SetPosition({extent * (0.2f + 0.2f * i), 0, extent / 2});
            auto& capsule = runner.AttachComponent<CapsuleVolume>();
            capsule.SetCenter({0, 1, 0});
            runners.push_back(&runner.AttachComponent<CharacterBody>());
            runner.SetActiveFlag(true);
        }
        world.PhysicsStep(0.02);  // everything joins
    }

    void Step() {
        angle += 0.02f;
        for (size_t i = 0; i < runners.size(); ++i) {
            const float a = angle + static_cast<float>(i);
            runners[i]->SetHorizontalVelocity({4 * std::cos(a), 0, 4 * std::sin(a)});
        }
        world.PhysicsStep(0.02);
    }

    Engine engine;
    PhysicsWorld& world = engine.AddSystem<PhysicsWorld>();
    std::vector<CharacterBody*> runners;
    float angle = 0;
};

void StepAmongTriggers(benchmark::State& state) {
    Yard yard(static_cast<int>(state.range(0)));
    for (int i = 0; i < 100; ++i) {
        yard.Step();  // settle the broadphase
    }
    for (auto _ : state) {
        yard.Step();
    }
    state.counters["contacts"] = static_cast<double>(yard.world.contactCount());
    state.counters["synced"] = static_cast<double>(yard.world.placementsSyncedLastStep());
}
BENCHMARK(StepAmongTriggers)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace stackyard
