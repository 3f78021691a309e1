#include "platform/scene/Engine.h"

#include <algorithm>

#include "platform/store/MemoryStore.h"

namespace stackyard {

namespace {
// Frame times add up in doubles; 0.02 s owed must mean one step, not none.
constexpr double kStepEpsilon = 1e-9;
}  // namespace

Engine::Engine()
    : haptics(std::make_unique<Haptics>()),
      analytics(std::make_unique<MemoryAnalytics>()),
      store(std::make_unique<MemoryStore>()) {
    haptics->clock = [this] { return time.time; };
}

Engine::~Engine() {
    // Routines and tweens hold references into the scene; free them first, then
    // the objects, and only then the systems their components talk to.
    routines.Clear();
    tweens.Clear();
    scene.Teardown();
    systems_.clear();
}

void Engine::RunFrame(double realDeltaTime) {
    realDeltaTime = std::clamp(realDeltaTime, 0.0, time.maxFrameTime);
    ++time.frameNumber;
    time.realFrameTime = realDeltaTime;
    time.frameTime = realDeltaTime * time.timeFactor;
    time.time += time.frameTime;

    physicsOwed_ += time.frameTime;
    while (physicsOwed_ + kStepEpsilon >= time.physicsStep) {
        physicsOwed_ -= time.physicsStep;
        for (auto& system : systems_) {
            system->PhysicsStep(time.physicsStep);
        }
        routines.ResumePhysicsWaits();
    }

    scene.RunFirstFrames();
    scene.RunFrameCalls();

    routines.ResumeFrameWaits();
    tweens.Advance(time.frameTime);
    for (auto& system : systems_) {
        system->AfterRoutines(time.frameTime);
    }

    scene.FlushDestroyed();
    input.EndFrame();
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        RunFrame();
    }
}

void Engine::RunSeconds(double seconds) {
    const double end = time.time + seconds;
    while (time.time + kStepEpsilon < end) {
        RunFrame();
    }
}

}  // namespace stackyard
