// Engine core figures: per-frame component calls, routine resumptions and
// template instantiation.
#include <benchmark/benchmark.h>

#include "platform/routines/Routine.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"

namespace stackyard {
namespace {

class Spinner : public Component {
    STACKYARD_COMPONENT(Spinner)
public:
    float angle = 0.0f;
    Ref<SceneObject> target;
    void OnFrame() override { angle += 1.0f; }
    Routine Tick() {
        for (;;) {
            co_await WaitSeconds{0.0};
            angle += 1.0f;
        }
    }
    static void Describe(Describer<Spinner>& d) {
        d.Field("angle", &Spinner::angle).Field("target", &Spinner::target);
    }
};

// One frame of N active objects, each with one per-frame component.
void FramePerComponent(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine.scene.CreateObject("o").AttachComponent<Spinner>();
    }
    engine.RunFrame();  // first frames
    for (auto _ : state) {
        engine.RunFrame();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FramePerComponent)->Arg(10000)->Unit(benchmark::kMicrosecond);

// N routines, each waiting for seconds and resumed every frame.
void RoutineResumption(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    SceneObject& object = engine.scene.CreateObject("o");
    object.SetActiveFlag(false);
    auto& spinner = object.AttachComponent<Spinner>();
    spinner.SetEnabled(false);  // keep its per-frame call out of the figure
    object.SetActiveFlag(true);
    for (int i = 0; i < count; ++i) {
        spinner.StartRoutine(spinner.Tick());
    }
    for (auto _ : state) {
        engine.RunFrame();
    }
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(RoutineResumption)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Instantiating a template of 100 objects (a root, 9 branches of 11), each with
// a component whose reference points inside the tree.
void InstantiateTemplate(benchmark::State& state) {
    Engine engine;
    Template tree("tree");
    SceneObject& root = tree.root();
    root.AttachComponent<Spinner>();
    int made = 1;
    while (made < 100) {
        SceneObject& branch = root.AddChild("branch");
        branch.AttachComponent<Spinner>().target = root;
        ++made;
        for (int i = 0; i < 10 && made < 100; ++i, ++made) {
            branch.AddChild("leaf").AttachComponent<Spinner>().target = branch;
        }
    }
    for (auto _ : state) {
        SceneObject& copy = engine.scene.Instantiate(root);
        benchmark::DoNotOptimize(&copy);
        state.PauseTiming();
        engine.scene.Destroy(copy);
        engine.scene.FlushDestroyed();
        state.ResumeTiming();
    }
}
BENCHMARK(InstantiateTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace stackyard
