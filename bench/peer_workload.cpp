// A fixed workload to set beside other engines: props on a grid that carriers
// run to and take, the way the game's carriers pick up its props.
//
// PeerWorkload/300/3: 300 trigger spheres (radius 0.4) on a 2 m grid; 3
// carriers, kinematic bodies with a solid capsule (radius 0.4) and a trigger
// sensor (radius 0.5) on a child, moving at 4 m/s. A sensor's enter takes the
// prop: its collider is disabled and enabled again 3 s later. Every carrier
// chooses its nearest available prop 10 times a second through ordinary
// component lookups and a grid of the props' places, searched outward from
// the carrier (the same choice as looking at every prop, ties to the first
// prop). 3,600 frames at 60 Hz, physics at 50 Hz. The other sizes are the
// same at 10x (3,000 props, 30 carriers) and 100x (30,000 props, 300
// carriers: one repetition). visit_ns is the frame's
// cost for each prop a choice looking at every prop would visit (it falls
// as the yard grows when the choice costs what is near, not what exists).
// trigger_visits is what meeting the static triggers costs each moving
// collider in a step: the cells of their grid and the triggers in them it
// looks at (flat as the yard grows at the same density).
//
// StaticPropScaling/N: N trigger props that never move or get taken and the 3
// carriers running circles among them; prop_ns is the frame's cost divided by
// N, which stays flat when nothing costs per unmoving prop.
//
//   build/release/bench/bench_peer_workload
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/CapsuleVolume.h"
#include "platform/physics/DynamicBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereVolume.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Engine.h"
#include "platform/scene/PlaneGrid.h"

namespace stackyard {
namespace {

constexpr int kFrames = 3600;
constexpr float kSpacing = 2.0f;
constexpr float kPropRadius = 0.4f;
constexpr float kSpeed = 4.0f;
constexpr double kChoiceInterval = 0.1;
constexpr double kBackAfter = 3.0;
constexpr float kGridCell = 2.0f * kSpacing;

// A prop to take: away for 3 s once taken.
class PeerProp : public Component {
    STACKYARD_COMPONENT(PeerProp)
public:
    bool available = true;
    int timesTaken = 0;

    void Take() {
        available = false;
        ++timesTaken;
        FindComponent<SphereVolume>()->SetEnabled(false);
        StartRoutine(ComeBack());
    }

private:
    Routine ComeBack() {
        co_await WaitSeconds{kBackAfter};
        FindComponent<SphereVolume>()->SetEnabled(true);
        available = true;
    }
};

// On a carrier's sensor: takes each available prop it runs into.
class PeerSensor : public Component {
    STACKYARD_COMPONENT(PeerSensor)
public:
    void OnOverlapBegin(Collider& other) override {
        if (PeerProp* prop = other.FindComponent<PeerProp>(); prop && prop->available) {
            prop->Take();
        }
    }
};

// Runs at 4 m/s to the nearest available prop, chosen again every 0.1 s.
class PeerCarrier : public Component {
    STACKYARD_COMPONENT(PeerCarrier)
public:
    double nextChoice = 0.0;  // staggered between carriers
    bool choosing = true;     // false: runs the circle below instead
    glm::vec3 circleCentre{0.0f};
    float circleRadius = 10.0f;
    float angle = 0.0f;
    // The yard's props, and their places in the order of the props.
    const std::vector<PeerProp*>* props = nullptr;
    const PlaneGrid* places = nullptr;

    void OnFrame() override {
        const float frameTime = static_cast<float>(engine().time.frameTime);
        Transform& own = transform();
        if (!choosing) {
            angle += kSpeed / circleRadius * frameTime;
            own.SetPosition(circleCentre +
                            circleRadius * glm::vec3(std::cos(angle), 0.0f, std::sin(angle)));
            return;
        }
        if (engine().time.time >= nextChoice) {
            nextChoice += kChoiceInterval;
            Choose();
        }
        if (!hasTarget_) {
            return;
        }
        const glm::vec3 position = own.position();
        glm::vec3 toTarget = target_ - position;
        toTarget.y = 0.0f;
        const float distance = glm::length(toTarget);
        const float step = kSpeed * frameTime;
        own.SetPosition(distance <= step ? glm::vec3(target_.x, position.y, target_.z)
                                         : position + toTarget * (step / distance));
    }

private:
    void Choose() {
        const glm::vec3 position = transform().position();
        const uint32_t nearest = places->Nearest({position.x, position.z}, [this](uint32_t i) {
            const PeerProp& prop = *(*props)[i];
            return prop.available && prop.sceneObject().activeInTree();
        });
        hasTarget_ = nearest != PlaneGrid::kNone;
        if (hasTarget_) {
            target_ = (*props)[nearest]->transform().position();
        }
    }

    glm::vec3 target_{0.0f};
    bool hasTarget_ = false;
};

class PeerYard {
public:
    PeerYard(int props, int carriers, bool choosing) {
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(props))));
        const float extent = static_cast<float>(side) * kSpacing;
        SceneObject& yard = engine.scene.CreateObject("Yard");
        for (int i = 0; i < props; ++i) {
            SceneObject& prop = yard.AddChild("Prop");
            prop.SetActiveFlag(false);
            prop.transform.SetPosition({static_cast<float>(i % side) * kSpacing + 1.0f, kPropRadius,
                                        static_cast<float>(i / side) * kSpacing + 1.0f});
            auto& sphere = prop.AttachComponent<SphereVolume>();
            sphere.SetRadius(kPropRadius);
            sphere.SetTrigger(true);
            this->props.push_back(&prop.AttachComponent<PeerProp>());
            const glm::vec3 at = prop.transform.position();
            places.Add({at.x, at.z});
            prop.SetActiveFlag(true);
        }
        for (int i = 0; i < carriers; ++i) {
            SceneObject& carrier = engine.scene.CreateObject("Carrier");
            carrier.SetActiveFlag(false);
            const float along = (static_cast<float>(i) + 0.5f) / static_cast<float>(carriers);
            carrier.transform.SetPosition({extent * along, 0.0f, extent * (1.0f - along)});
            auto& body = carrier.AttachComponent<DynamicBody>();
            body.kinematic = true;
            body.useGravity = false;
            auto& capsule = carrier.AttachComponent<CapsuleVolume>();
            capsule.SetRadius(0.4f);
            capsule.SetHeight(1.8f);
            capsule.SetCenter({0.0f, 0.9f, 0.0f});
            auto& runner = carrier.AttachComponent<PeerCarrier>();
            runner.nextChoice = kChoiceInterval * i / carriers;
            runner.choosing = choosing;
            runner.props = &this->props;
            runner.places = &places;
            runner.circleCentre = {extent * 0.5f, 0.0f, extent * 0.5f};
            runner.circleRadius = std::max(2.0f, extent * (0.1f + 0.35f * along));
            runner.angle = 2.0f * static_cast<float>(i);
            SceneObject& sensor = carrier.AddChild("Sensor");
            sensor.transform.SetLocalPosition({0.0f, kPropRadius, 0.0f});
            auto& sphere = sensor.AttachComponent<SphereVolume>();
            sphere.SetRadius(0.5f);
            sphere.SetTrigger(true);
            sensor.AttachComponent<PeerSensor>();
            carrier.SetActiveFlag(true);
        }
    }

    int taken() const {
        int count = 0;
        for (const PeerProp* prop : props) {
            count += prop->timesTaken;
        }
        return count;
    }

    // Before the engine: its objects point at them until they are gone.
    std::vector<PeerProp*> props;
    PlaneGrid places{kGridCell};
    Engine engine;
    PhysicsWorld& world = engine.AddSystem<PhysicsWorld>();
};

double Seconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

void PeerWorkload(benchmark::State& state) {
    const int props = static_cast<int>(state.range(0));
    const int carriers = static_cast<int>(state.range(1));
    const int frames = static_cast<int>(state.range(2));
    double frameSeconds = 0.0;
    int taken = 0;
    double triggerVisits = 0.0;
    for (auto _ : state) {
        auto yard = std::make_unique<PeerYard>(props, carriers, true);
        const auto start = std::chrono::steady_clock::now();
        yard->engine.RunFrames(frames);
        const double seconds = Seconds(std::chrono::steady_clock::now() - start);
        state.SetIterationTime(seconds);
        frameSeconds += seconds;
        taken = yard->taken();
        triggerVisits =
            static_cast<double>(yard->world.staticTriggerVisits()) /
            static_cast<double>(std::max<uint64_t>(1, yard->world.staticTriggerQueries()));
    }
    const double frameUs = frameSeconds * 1e6 / (frames * static_cast<double>(state.iterations()));
    state.counters["frame_us"] = frameUs;
    // Choices a frame (10 a second for each carrier at 60 frames a second)
    // times the props each looks at.
    const double visits = carriers / (60.0 * kChoiceInterval) * props;
    state.counters["visit_ns"] = frameUs * 1e3 / visits;
    state.counters["trigger_visits"] = triggerVisits;
    state.counters["taken"] = taken;  // the same every run: the workload is fixed
}
BENCHMARK(PeerWorkload)
    ->Args({300, 3, kFrames})
    ->Args({3000, 30, kFrames})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PeerWorkload)
    ->Args({30000, 300, kFrames})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void StaticPropScaling(benchmark::State& state) {
    const int props = static_cast<int>(state.range(0));
    PeerYard yard(props, 3, false);
    yard.engine.RunFrames(60);  // everything joins, the broadphase settles
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        yard.engine.RunFrame();
    }
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    state.counters["prop_ns"] =
        seconds * 1e9 / (static_cast<double>(props) * static_cast<double>(state.iterations()));
    state.counters["contacts"] = static_cast<double>(yard.world.contactCount());
}
BENCHMARK(StaticPropScaling)->Arg(1000)->Arg(30000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace stackyard
