#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/routines/RoutineScheduler.h"
#include "platform/scene/EngineSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneTweens.h"
#include "platform/services/Analytics.h"
#include "platform/services/Application.h"
#include "platform/services/Haptics.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/store/KeyValueStore.h"

namespace stackyard {

// Owns the scene, its routines and tweens, the services, and runs the frame:
//   1. input has been written by a backend before RunFrame
//   2. physics steps owed by the frame time, each followed by physics-step waits
//   3. first-frame calls, then every active component's per-frame call
//   4. routine waits that ended, tweens, then animation and navigation systems
//   5. end-of-frame destruction; input edges are cleared for the next frame
// In-memory store and analytics by default; the app swaps in durable ones.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time time;
    Input input;
    Log log;
    Random random;
    Application application;
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<KeyValueStore> store;
    RoutineScheduler routines{time};
    SceneTweens tweens{routines};
    Scene scene{*this};
    // False when nothing will ever draw this engine's frames (the headless
    // simulator): what only a picture shows (particles, the clocks of model
    // clips) is then not worked out. Set before the first frame.
    bool framesDrawn = true;

    // The frame time RunFrame() uses: 1/60 s unless set. Deterministic runs keep
    // it fixed; the window passes measured times to RunFrame(seconds).
    void SetFixedFrameTime(double seconds) { fixedFrameTime_ = seconds; }
    double fixedFrameTime() const { return fixedFrameTime_; }
    void RunFrame() { RunFrame(fixedFrameTime_); }
    void RunFrame(double realDeltaTime);
    void RunFrames(int count);
    // Fixed frames until at least `seconds` of scaled time have passed.
    void RunSeconds(double seconds);

    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        systems_.push_back(std::make_unique<T>(std::forward<Args>(args)...));
        return static_cast<T&>(*systems_.back());
    }
    template <class T>
    T* FindSystem() const {
        for (const auto& system : systems_) {
            if (auto* typed = dynamic_cast<T*>(system.get())) {
                return typed;
            }
        }
        return nullptr;
    }

private:
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    double fixedFrameTime_ = 1.0 / 60.0;
    double physicsOwed_ = 0.0;
};

}  // namespace stackyard
